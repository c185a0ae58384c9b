// The question before measuring in a mode the proofer profile was not made
// for: when it is asked, what it shows, and which answers go on.
#include "WizardParts/MeasurementModeQuestion.h"

#include "Imported/HueMeasureUiShared/Meter.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected texts are named by their key and translated here, so a comparison does not depend on
// the wording a translation gives.
QString tr(const char* key) { return translateToQString(key); }

// The name shown for a condition given by its number, the same number the question takes: 1 for
// M1, 2 for M2.
QString conditionName(int condition)
{
    return QString::fromStdString(
        Measure::Meter::getMeasureConditionGUIName(Measure::Meter::MeasurementCondition(condition)));
}

// What the box showed, and the answer given to it.
struct SeenQuestion
{
    bool asked = false;
    QString title, text, defaultButton;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowFlags flags;
};

enum class Answer {
    Yes,
    No,
    Close
};

// Returns whether the measurement may go on. The question blocks in its box until it is answered,
// so the script has to be in place before the call. When no box comes up, seen keeps its defaults,
// and asked stays false.
bool askWith(int profileCondition, int instrumentCondition, Answer answer, SeenQuestion& seen)
{
    ModalScript script({{isModal<QMessageBox>(), [&seen, answer](QWidget* w) {
                             auto* box = static_cast<QMessageBox*>(w);
                             seen.asked = true;
                             seen.title = box->windowTitle();
                             seen.text = box->text();
                             seen.icon = box->icon();
                             seen.flags = box->windowFlags();
                             if (QPushButton* d = box->defaultButton())
                                 seen.defaultButton = d->text();
                             for (QAbstractButton* b : box->buttons())
                                 seen.buttons << b->text();
                             // Sorted, so that the comparison does not hang on the order in which
                             // the box lists its buttons.
                             seen.buttons.sort();
                             for (QAbstractButton* b : box->buttons()) {
                                 const QString wanted = answer == Answer::Yes ? tr("YES") : tr("NO");
                                 if (answer != Answer::Close && b->text() == wanted) {
                                     b->click();
                                     // The click has answered the box; going on would also reach
                                     // the close below.
                                     return;
                                 }
                             }
                             // Reached for Answer::Close, and also when no button has the wanted
                             // text, so that a missing button ends the box instead of leaving it
                             // open.
                             box->close();
                         }}});
    return confirmMeasurementModes(nullptr, profileCondition, instrumentCondition);
}

// The digits 0 to 3 right after a capital M count, and what follows them is ignored, as in "M1
// (D50)". Another digit, a small m, an empty text and null all give -1, the unknown mode.
TEST(MeasurementModeQuestion, ConditionTextsGiveTheirDigit)
{
    // clang-format off
    const struct { const char* text; int condition; } cases[] = {
        {"M0", 0}, {"M1", 1}, {"M2", 2}, {"M3", 3}, {"M1 (D50)", 1}, {"M4", -1}, {"m1", -1}, {"X1", -1},
        {"M", -1}, {"", -1}, {nullptr, -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(measurementConditionOfText(c.text), c.condition) << (c.text ? c.text : "null");
    EXPECT_EQ(measurementConditionOfProfile(nullptr), -1);
}

// The rows where no box is expected carry the answer No: a box asked wrongly would be answered No
// and the result would be false, so goesOn true shows that none stood in the way. Closing the box
// counts as No.
TEST(MeasurementModeQuestion, AskedOnlyWhenBothModesAreKnownAndDiffer)
{
    // clang-format off
    const struct { int profile, instrument; Answer answer; bool asked, goesOn; } cases[] = {
        {-1, 1,  Answer::No,    false, true},
        {2,  -1, Answer::No,    false, true},
        {-1, -1, Answer::No,    false, true},
        {1,  1,  Answer::No,    false, true},
        {1,  2,  Answer::Yes,   true,  true},
        {1,  2,  Answer::No,    true,  false},
        {3,  0,  Answer::Close, true,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // New for each case, as nothing sets asked back to false.
        SeenQuestion seen;
        EXPECT_EQ(askWith(c.profile, c.instrument, c.answer, seen), c.goesOn) << c.profile << " " << c.instrument;
        EXPECT_EQ(seen.asked, c.asked) << c.profile << " " << c.instrument;
    }
}

TEST(MeasurementModeQuestion, ShowsBothModesInTheProgramsWording)
{
    SeenQuestion seen;
    ASSERT_FALSE(askWith(1, 2, Answer::No, seen));
    ASSERT_TRUE(seen.asked);
    EXPECT_EQ(seen.title, tr("CHROMAPLAN"));
    // The profile's mode fills %1 and the instrument's %2. The modes differ, M1 and M2, so names
    // in the wrong order would show.
    EXPECT_EQ(seen.text, tr("THE MEASUREMENT MODES OF THE PROOFER PROFILE (%1) AND THE CONNECTED SPECTRO (%2) DON`T "
                            "MATCH. DO YOU WANT TO CONTINE?")
                             .arg(conditionName(1), conditionName(2)));
    // A translation without %1 or %2 would leave the name out of both sides of the comparison
    // above; these two look for the names themselves.
    EXPECT_TRUE(seen.text.contains(conditionName(1)));
    EXPECT_TRUE(seen.text.contains(conditionName(2)));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    QStringList buttons{tr("NO"), tr("YES")};
    buttons.sort();
    EXPECT_EQ(seen.buttons, buttons);
    EXPECT_EQ(seen.defaultButton, tr("YES"));
    EXPECT_TRUE(seen.flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

} // namespace
