/*
 * Checks the functions that create named child widgets, and the text type that pairs a translation
 * key with its translation. The key becomes the object name and the translation the visible
 * caption, so a widget can be found by the same name whatever language is shown. Composite widgets
 * pass their name on to their parts with a suffix, which the later tests spell out in full.
 */
#include "View/KeywordsListEdit.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/SearchWidget.h"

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
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TranslatedText, KeepsKeyAndLooksUpItsTranslation)
{
    // The type of the argument decides: a std::string key is looked up at once, while a QString is
    // kept as a key only and its text stays null.
    const TranslatedText fromUtf8(std::string("CHECK CONNECTION"));
    EXPECT_EQ(fromUtf8.key(), QStringLiteral("CHECK CONNECTION"));
    EXPECT_EQ(fromUtf8.text(), translateToQString("CHECK CONNECTION"));
    EXPECT_FALSE(fromUtf8.text().isNull());

    const TranslatedText fromQString(QStringLiteral("CHECK"));
    EXPECT_EQ(fromQString.key(), QStringLiteral("CHECK"));
    EXPECT_TRUE(fromQString.text().isNull());
}

TEST(TranslatedText, CutsUtf8KeysAtTheFirstNulByte)
{
    // The length 9 covers "OK", the zero byte and "HIDDEN", so the cut is made by the conversion
    // and not by the literal.
    const std::string key("OK\0HIDDEN", 9);
    EXPECT_EQ(TranslatedText(key).key(), QStringLiteral("OK"));
    EXPECT_EQ(qStringFromUtf8(key), QStringLiteral("OK"));
    EXPECT_EQ(qStringFromUtf8("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
}

TEST(WidgetFactories, QualifiesObjectNamesWithTheOwnersName)
{
    QWidget window;
    window.setObjectName(QStringLiteral("MAIN WINDOW 0"));
    EXPECT_EQ(qualifiedObjectName(&window, QStringLiteral("PROOFERS EXPLORER LIST VIEW")),
              QStringLiteral("MAIN WINDOW 0/PROOFERS EXPLORER LIST VIEW"));
    // An owner without a name still contributes the slash, so the result is "/X" and not "X".
    QObject unnamed;
    EXPECT_EQ(qualifiedObjectName(&unnamed, QStringLiteral("X")), QStringLiteral("/X"));
}

TEST(WidgetFactories, CaptionedWidgetsShowTheTranslationUnderTheKey)
{
    QWidget parent;
    const TranslatedText check(std::string("CHECK"));
    const QString shown = translateToQString("CHECK");
    struct Case
    {
        QWidget* widget;
        QString caption;
    };
    QPushButton* push = newPushButton(check, &parent);
    QRadioButton* radio = newRadioButton(check, &parent);
    QCheckBox* box = newCheckBox(check, &parent);
    QLabel* label = newLabel(check, &parent);
    QLabel* sized = newLabelDefaultSize(check, &parent);
    // The captions are read here, while the concrete types are known, because QWidget has no text
    // function for the loop to call.
    const Case cases[] = {
        {push, push->text()},   {radio, radio->text()}, {box, box->text()},
        {label, label->text()}, {sized, sized->text()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.widget->parent(), &parent);
        EXPECT_EQ(c.widget->objectName(), QStringLiteral("CHECK"));
        EXPECT_EQ(c.caption, shown);
        // The five widgets share one object name, so this only shows that the key finds one of
        // them from the parent.
        EXPECT_EQ(parent.findChild<QWidget*>(QStringLiteral("CHECK")) != nullptr, true);
    }
    QPushButton* untranslated = newPushButton(TranslatedText(QStringLiteral("RAW KEY")), &parent);
    // With no translation the caption stays empty instead of falling back to the key, which is
    // still used as the object name.
    EXPECT_TRUE(untranslated->text().isEmpty());
    EXPECT_EQ(untranslated->objectName(), QStringLiteral("RAW KEY"));
}

TEST(WidgetFactories, NamedWidgetsCarryTheGivenNameAndParent)
{
    QWidget parent;
    const QString n = QStringLiteral("L EDIT");
    // clang-format off
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> cases = {
        {"QWidget",          [&] { return newWidget(n, &parent); }},
        {"QComboBox",        [&] { return newComboBox(n, &parent); }},
        {"QGroupBox",        [&] { return newGroupBox(n, &parent); }},
        {"QLineEdit",        [&] { return newLineEdit(n, &parent); }},
        {"QPlainTextEdit",   [&] { return newPlainTextEdit(n, &parent); }},
        {"QSpinBox",         [&] { return newSpinBox(n, &parent); }},
        {"QToolButton",      [&] { return newToolButton(n, &parent); }},
        {"QDoubleSpinBox",   [&] { return newDoubleSpinBox(n, &parent); }},
        {"SearchWidget",     [&] { return newSearchWidget(n, &parent); }},
        {"KeywordsListEdit", [&] { return newKeywordsListEdit(n, &parent); }},
        {"PixmapButton",     [&] { return newPixmapButton(n, QPixmap(8, 8), &parent); }},
        {"HyperLink",        [&] { return newHyperLink(n, QStringLiteral("shown"), "https://example.invalid/", &parent); }},
    };
    // clang-format on
    for (const auto& [kind, make] : cases) {
        // The widget is created inside the loop, and the returned pointer is checked directly: a
        // search by name would be ambiguous, since the siblings share it.
        QWidget* w = make();
        EXPECT_EQ(w->objectName(), n) << kind;
        EXPECT_EQ(w->parent(), &parent) << kind;
        // A widget can have a parent and still be a window of its own; these have to be embedded
        // in the parent.
        EXPECT_FALSE(w->isWindow()) << kind;
    }
    // The type picks the group box out of the widgets with the same name. Its name must not turn
    // up as a visible title.
    EXPECT_TRUE(parent.findChild<QGroupBox*>(n)->title().isEmpty());
}

TEST(WidgetFactories, HyperLinkFromKeyIsNamedByTheKey)
{
    QWidget parent;
    HyperLink* link = newHyperLink("CONTENTS", "https://example.invalid/guide", &parent);
    EXPECT_EQ(link->objectName(), QStringLiteral("CONTENTS"));
    // Only containment is checked, because the label's text holds the address as well as the
    // caption.
    EXPECT_TRUE(link->text().contains(translateToQString("CONTENTS")));
    EXPECT_TRUE(link->text().contains(QStringLiteral("https://example.invalid/guide")));
}

TEST(WidgetFactories, RevertingLineEditHasNoParentUntilPlaced)
{
    // With no parent to delete it, the line edit belongs to the caller, here the unique_ptr.
    std::unique_ptr<RevertingLineEdit> edit(newRevertingLineEdit(QStringLiteral("NAME EDIT")));
    EXPECT_EQ(edit->parent(), nullptr);
    EXPECT_EQ(edit->objectName(), QStringLiteral("NAME EDIT"));
}

TEST(WidgetFactories, NamesThePlusAndMinusButtons)
{
    QWidget parent;
    PlusMinusButton* button = newPlusMinusButton(QStringLiteral("INKS"), &parent);
    EXPECT_EQ(button->objectName(), QStringLiteral("INKS"));
    // Index 0 is the plus button and index 1 the minus button; each name is the widget's own name
    // with a suffix.
    EXPECT_EQ(button->buttonAt(0)->objectName(), QStringLiteral("INKS PLUS BUTTON"));
    EXPECT_EQ(button->buttonAt(1)->objectName(), QStringLiteral("INKS MINUS BUTTON"));
}

TEST(WidgetFactories, NamesTheValueLabelOfEveryChannel)
{
    QWidget parent;
    ColorValueWidget* w = newColorValueWidget(QStringLiteral("PERCENTAGES"), &parent, 4, {}, 2);
    EXPECT_EQ(w->objectName(), QStringLiteral("PERCENTAGES"));
    const std::vector<QLabel*> labels = w->valueLabels();
    // Stops the test before the loop below could index past the end.
    ASSERT_EQ(labels.size(), 4u);
    // Channels are counted from 0 in the names, so four of them run from "PERCENTAGES CHANNEL 0
    // VALUE" to "PERCENTAGES CHANNEL 3 VALUE".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels[std::size_t(i)]->objectName(), QStringLiteral("PERCENTAGES CHANNEL %1 VALUE").arg(i));
}

TEST(WidgetFactories, NamesOnlyTheLabRowsOfALabWidget)
{
    QWidget parent;
    LabValueWidget* w = newLabValueWidget(QStringLiteral("TARGET LAB VALUES"), &parent, {}, 2);
    const std::vector<QLabel*> labels = w->valueLabels();
    // Indexes 0 to 2 take names built from the widget's own name. Indexes 3 and 4 keep names that
    // count from 1, hence the endings 4 and 5.
    ASSERT_EQ(labels.size(), 5u);
    // Chroma and hue keep the names the toolkit gives every value label.
    // clang-format off
    const char* const expected[] = {
        "TARGET LAB VALUES L VALUE", "TARGET LAB VALUES A VALUE", "TARGET LAB VALUES B VALUE",
        "CHANNEL VALUE TEXT 4", "CHANNEL VALUE TEXT 5",
    };
    // clang-format on
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(labels[i]->objectName(), QString::fromLatin1(expected[i])) << i;
}

} // namespace
