// The toolkit's style values (colours, row height, widths, font sizes), its
// one text-lookup hook, and small helpers for formatting and widgets.
#pragma once

#include <QColor>
#include <QModelIndex>
#include <QString>

#include <boost/function.hpp>

#include <string>

class QAbstractItemModel;
class QComboBox;
class QDateTime;
class QWidget;

// Colours: each call gives a fresh opaque colour.
QColor lineColor();
QColor gridLineColor();
QColor borderColor();
QColor viewBackgroundColor();
QColor highlightColor();
QColor darkTextColor();
QColor selectionDarkColor();
QColor selectionLightColor();
QColor sourceListBackgroundColor();

// The program's style sheet: the push buttons' size, and a frame around a
// tool button that has the keyboard focus, which the base style leaves
// unmarked, so that Tab shows where it is.
QString applicationStyleSheet();

int rowHeight();
int defaultColumnWidth();
int pageHeaderSpacing();

// Point sizes derived from the application font, read on every call.
int defaultFontPointSize();
int smallFontPointSize();
int largeFontPointSize();

using TranslatorFunction = boost::function<QString(const std::string&)>;

// Installs the process-wide text lookup; an empty function uninstalls it.
void setTranslator(const TranslatorFunction& translator);
// The installed lookup's text for the key, or the key itself (Latin-1).
QString translate(const std::string& key);

// Fills the widget's background with a solid colour.
void setBackgroundColor(QWidget* widget, const QColor& color);
// The palette of the program's lists and trees: lines in the line colour,
// disabled rows grey on white.
void setItemViewPalette(QWidget* view);

// Fixed notation in the default locale; mode 1 truncates towards minus
// infinity, any other mode rounds. A negative zero loses its sign.
QString formatDouble(double value, int decimals, int mode);
std::string formatDoubleStd(double value, int decimals, int mode);
// The same in the C form (a decimal point in every locale), for what is
// written to files rather than shown.
std::string formatDoubleC(double value, int decimals, int mode);
// Style 1 is the locale's long format, anything else its short format.
QString formatDateTime(const QDateTime& dateTime, bool withTime, int style);

// Keep family, weight and style; change only the point size.
void resetFontSize(QWidget* widget);
void setSmallFont(QWidget* widget);
void setLargeFont(QWidget* widget);

// Enabling acts on selectable and enabled together; out-of-range indexes
// and null boxes are ignored (and read as not enabled).
void setComboItemEnabled(QComboBox* box, int index, bool enabled);
bool isComboItemEnabled(QComboBox* box, int index);

// An index of a proxy's source mapped into the proxy; anything else unchanged.
QModelIndex mapIndexToModel(QAbstractItemModel* model, const QModelIndex& index);
