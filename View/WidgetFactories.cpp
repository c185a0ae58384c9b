// The widget factories: create, name, return; the Qt parent owns the result.
#include "View/WidgetFactories.h"

#include "View/KeywordsListEdit.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "Widgets/Labels.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Returns the pointer with its concrete type, so a factory can create, name and return a widget in
// one expression. The widget must not be null.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

QString qStringFromUtf8(const std::string& text) { return qStringFromStdString(text); }

// The key itself is kept untranslated beside the looked-up text, because the factories use it as
// the object name.
TranslatedText::TranslatedText(const std::string& key)
    : m_key(qStringFromUtf8(key)), m_text(translateToQString(key, std::string()))
{}

// A widget made from such a text gets its object name from the key but an empty caption, which
// suits captions that are filled in later.
TranslatedText::TranslatedText(const QString& key) : m_key(key) {}

// An owner named "VIEW" and the name "LIST" give "VIEW/LIST". The owner must not be null and needs
// its name beforehand: the result is a plain string that does not follow a later renaming, and an
// unnamed owner gives "/LIST".
QString qualifiedObjectName(const QObject* owner, const QString& name)
{
    return owner->objectName() + QLatin1Char('/') + name;
}

QWidget* newWidget(const QString& name, QWidget* parent) { return named(new QWidget(parent, Qt::WindowFlags()), name); }

QPushButton* newPushButton(const TranslatedText& text, QWidget* parent)
{
    return named(new QPushButton(text.text(), parent), text.key());
}

QRadioButton* newRadioButton(const TranslatedText& text, QWidget* parent)
{
    return named(new QRadioButton(text.text(), parent), text.key());
}

QCheckBox* newCheckBox(const TranslatedText& text, QWidget* parent)
{
    return named(new QCheckBox(text.text(), parent), text.key());
}

QLabel* newLabel(const TranslatedText& text, QWidget* parent)
{
    return named(new QLabel(text.text(), parent, Qt::WindowFlags()), text.key());
}

// Builds on newLabel for caption and name, then changes nothing but the font size.
QLabel* newLabelDefaultSize(const TranslatedText& text, QWidget* parent)
{
    QLabel* label = newLabel(text, parent);
    applyDefaultFontSize(label);
    return label;
}

QComboBox* newComboBox(const QString& name, QWidget* parent) { return named(new QComboBox(parent), name); }

QGroupBox* newGroupBox(const QString& name, QWidget* parent) { return named(new QGroupBox(parent), name); }

QLineEdit* newLineEdit(const QString& name, QWidget* parent) { return named(new QLineEdit(parent), name); }

QPlainTextEdit* newPlainTextEdit(const QString& name, QWidget* parent)
{
    return named(new QPlainTextEdit(parent), name);
}

// Creates a WholeNumberSpinBox, although callers see it only as a QSpinBox.
QSpinBox* newSpinBox(const QString& name, QWidget* parent) { return named(new WholeNumberSpinBox(parent), name); }

QToolButton* newToolButton(const QString& name, QWidget* parent) { return named(new QToolButton(parent), name); }

DoubleSpinBox* newDoubleSpinBox(const QString& name, QWidget* parent) { return named(new DoubleSpinBox(parent), name); }

SearchWidget* newSearchWidget(const QString& name, QWidget* parent)
{
    return named(new SearchWidget(parent, QString()), name);
}

KeywordsListEdit* newKeywordsListEdit(const QString& name, QWidget* parent)
{
    return named(new KeywordsListEdit(parent), name);
}

PixmapButton* newPixmapButton(const QString& name, const QPixmap& pixmap, QWidget* parent)
{
    auto* button = new PixmapButton(pixmap);
    // The constructor is given just the pixmap, so the parent is set in a second step; without it
    // no Qt parent would own the button.
    button->setParent(parent);
    return named(button, name);
}

// Nothing deletes the line edit until it is put under a parent, so a caller that drops the pointer
// leaks it.
RevertingLineEdit* newRevertingLineEdit(const QString& name) { return named(new RevertingLineEdit(nullptr), name); }

// The key serves twice: translated it is the visible text, untranslated the object name. The link
// is passed on without translation.
HyperLink* newHyperLink(const std::string& key, const std::string& link, QWidget* parent)
{
    auto* label = named(new HyperLink(parent, translateToQString(key, std::string()), qStringFromUtf8(link)),
                        qStringFromUtf8(key));
    resetFontSize(label);
    return label;
}

// For text that is already final: it is shown as given, and the object name comes separately
// because there is no key to take it from.
HyperLink* newHyperLink(const QString& name, const QString& text, const std::string& link, QWidget* parent)
{
    auto* label = named(new HyperLink(parent, text, qStringFromUtf8(link)), name);
    resetFontSize(label);
    return label;
}

PlusMinusButton* newPlusMinusButton(const QString& name, QWidget* parent)
{
    auto* button = named(new PlusMinusButton(parent), name);
    // The pair as a whole keeps the plain name, while its parts get derived ones: "KEYWORDS" leads
    // to "KEYWORDS PLUS BUTTON" and "KEYWORDS MINUS BUTTON".
    button->setButtonObjectNames(name + QStringLiteral(" PLUS BUTTON"), name + QStringLiteral(" MINUS BUTTON"));
    return button;
}

ColorValueWidget* newColorValueWidget(const QString& name, QWidget* parent, int channelCount,
                                      const ColorValueWidget::TitleOptions& options, int layout)
{
    // Layout 1 (channels side by side) and 2 (one row each) are Qt's
    // horizontal and vertical orientations.
    const Qt::Orientation orientation = layout == 1 ? Qt::Horizontal : Qt::Vertical;
    // Any layout value other than 1 ends up vertical, not just 2.
    auto* widget = named(new ColorValueWidget(parent, channelCount, options, orientation), name);
    const std::vector<QLabel*> labels = widget->valueLabels();
    // Channels count from 0, so three labels under the name "RGB" become "RGB CHANNEL 0 VALUE" to
    // "RGB CHANNEL 2 VALUE". The arg() call applies to the literal alone, so a percent sign in the
    // name is left untouched.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setObjectName(name + QStringLiteral(" CHANNEL %1 VALUE").arg(int(i), 0, 10, QLatin1Char(' ')));
    return widget;
}

LabValueWidget* newLabValueWidget(const QString& name, QWidget* parent, const ColorValueWidget::TitleOptions& options,
                                  int layout)
{
    const Qt::Orientation orientation = layout == 1 ? Qt::Horizontal : Qt::Vertical;
    auto* widget = named(new LabValueWidget(parent, options, orientation), name);
    const std::vector<QLabel*> labels = widget->valueLabels();
    // The suffixes are matched to the labels by position, so valueLabels() has to return L, a and
    // b first and in this order.
    const char* const suffixes[] = {" L VALUE", " A VALUE", " B VALUE"};
    // Stops at three suffixes or at the end of the labels, whichever comes first; further labels
    // are not touched.
    for (std::size_t i = 0; i < 3 && i < labels.size(); ++i)
        labels[i]->setObjectName(name + QLatin1String(suffixes[i]));
    return widget;
}
