// Small helpers that the views, dialogs and wizard pages share: eliding
// labels, font sizes and colours of widgets, conversions between Qt and
// standard strings, transparent icon placeholders, HTML images for rich tool
// tips, bringing a window to the front, the colour objects of model indexes
// and the local paths of dropped files.
#pragma once

#include "Widgets/WidgetHolder.h"

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class ElidingLabel;
class QMimeData;
class QWidget;

// Labels that elide their text at the right; the DefaultSize forms use the
// default point size, the Bold forms a bold font.
ElidingLabel* newElidingLabel(QWidget* parent, const QString& text);
ElidingLabel* newElidingLabelDefaultSize(QWidget* parent, const QString& text);
ElidingLabel* newBoldElidingLabel(QWidget* parent, const QString& text);
ElidingLabel* newBoldElidingLabelDefaultSize(QWidget* parent, const QString& text);

// Fonts and colours.
void applySmallFontSize(QWidget* widget);
void applyDefaultFontSize(QWidget* widget);
void applyDefaultFontSizeTwin(QWidget* widget);
void applyLargeFontSize(QWidget* widget);
void setWidgetBackgroundColor(QWidget* widget, const QColor& colour);
void setWidgetForegroundColor(QWidget* widget, const QColor& colour);

// Strings. Both UTF-8 conversions end at the first zero byte.
QString qStringFromStdString(const std::string& text);
std::string qStringToStdString(const QString& text);
QString qStringFromWString(const std::wstring& text);
// first, a line feed and second; only second when first is empty.
QString joinWithNewline(const QString& first, const QString& second);

// Images.
// An HTML <img> element whose source is the pixmap as a PNG data URL.
QString pixmapToHtmlImage(const QPixmap& pixmap);
// Fully transparent placeholders of 14 x 16, 16 x 16 and 18 x 16 pixels;
// every call returns a copy of the same process-wide pixmap.
QPixmap emptyNarrowIconPixmap();
QPixmap emptyIconPixmap();
QPixmap emptyWideIconPixmap();

// Windows. forceTopmost briefly makes the window stay on top so that the
// window manager lifts it over other programs' windows.
void bringWindowToFront(QWidget* window, bool forceTopmost);

// Colour objects of indexes: the object of the ColorObjectItem under role
// 33, null without one; and, in order, the selectable objects of the
// indexes (indexes without an object are skipped).
boost::shared_ptr<ColorObjectModel> colorObjectFromIndex(const QModelIndex& index);
std::vector<boost::shared_ptr<ColorObjectModel>> selectableColorObjectsOfIndexes(const QList<QModelIndex>& indexes);

// Dropped paths as they are: the local path of each URL in order, folders
// included; URLs that name no local file are skipped.
QStringList localPathsOfMimeData(const QMimeData* data);
// Dropped files: the local path (native separators, UTF-8) of each URL in
// order; a folder contributes the regular files directly inside it instead
// of itself. URLs that name no local file are skipped.
std::vector<std::string> localFilePathsOfMimeData(const QMimeData* data);
