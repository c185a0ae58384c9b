// Captions as key and translation, and the factories that make the program's
// widgets: each widget gets its Qt parent, its caption and an object name
// (the untranslated key or a fixed upper-case name), so that tests and style
// rules find it whatever language the interface shows.
#pragma once

#include "Widgets/ColorValueWidget.h"

#include <QPixmap>
#include <QString>

#include <string>

class DoubleSpinBox;
class HyperLink;
class KeywordsListEdit;
class LabValueWidget;
class PixmapButton;
class PlusMinusButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;
class RevertingLineEdit;
class SearchWidget;

// The UTF-8 characters up to the first NUL byte.
QString qStringFromUtf8(const std::string& text);

class TranslatedText
{
public:
    // Looks the key up afresh on every construction.
    explicit TranslatedText(const std::string& key);
    // Looks nothing up: the text stays null.
    explicit TranslatedText(const QString& key);

    QString key() const { return m_key; }
    QString text() const { return m_text; }

private:
    QString m_key;
    QString m_text;
};

// The owner's object name, a slash and the name.
QString qualifiedObjectName(const QObject* owner, const QString& name);

QWidget* newWidget(const QString& name, QWidget* parent);
QPushButton* newPushButton(const TranslatedText& text, QWidget* parent);
QRadioButton* newRadioButton(const TranslatedText& text, QWidget* parent);
QCheckBox* newCheckBox(const TranslatedText& text, QWidget* parent);
QLabel* newLabel(const TranslatedText& text, QWidget* parent);
QLabel* newLabelDefaultSize(const TranslatedText& text, QWidget* parent);
QComboBox* newComboBox(const QString& name, QWidget* parent);
QGroupBox* newGroupBox(const QString& name, QWidget* parent);
QLineEdit* newLineEdit(const QString& name, QWidget* parent);
QPlainTextEdit* newPlainTextEdit(const QString& name, QWidget* parent);
QSpinBox* newSpinBox(const QString& name, QWidget* parent);
QToolButton* newToolButton(const QString& name, QWidget* parent);
DoubleSpinBox* newDoubleSpinBox(const QString& name, QWidget* parent);
SearchWidget* newSearchWidget(const QString& name, QWidget* parent);
KeywordsListEdit* newKeywordsListEdit(const QString& name, QWidget* parent);
PixmapButton* newPixmapButton(const QString& name, const QPixmap& pixmap, QWidget* parent);
// Without a parent: the caller's layout or widget takes it over.
RevertingLineEdit* newRevertingLineEdit(const QString& name);
HyperLink* newHyperLink(const std::string& key, const std::string& link, QWidget* parent);
HyperLink* newHyperLink(const QString& name, const QString& text, const std::string& link, QWidget* parent);
// The buttons are named name + " PLUS BUTTON" and name + " MINUS BUTTON".
PlusMinusButton* newPlusMinusButton(const QString& name, QWidget* parent);

// Layout 1 puts one column per channel, layout 2 one row per channel. The
// value label of channel i is named name + " CHANNEL i VALUE".
ColorValueWidget* newColorValueWidget(const QString& name, QWidget* parent, int channelCount,
                                      const ColorValueWidget::TitleOptions& options, int layout);
// Only the L, a and b value labels are named (" L VALUE", " A VALUE",
// " B VALUE"); the chroma and hue rows keep unnamed labels.
LabValueWidget* newLabValueWidget(const QString& name, QWidget* parent, const ColorValueWidget::TitleOptions& options,
                                  int layout);
