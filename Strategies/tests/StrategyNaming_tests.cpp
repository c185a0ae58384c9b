/*
 * Tests the rules for naming strategies, first as plain functions for new and renamed strategies,
 * then through the dialog that creates one. The functions answer 0 for an accepted name, 1 when
 * the user confirms the warning with OK, and 2 when the name is refused without a parent or the
 * warning is cancelled. Warnings are modal, so the answer to a box is queued before the call that
 * shows it. The dialog tests build on the same fixture, find their widgets by object name and
 * check the outcome in the dialog and among the strategies.
 */
#include "Strategies/CreateStrategyDialog.h"
#include "Strategies/StrategyNames.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "View/ProfileSelectorWidget.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

namespace {

using StrategiesTest::answerNextMessageBox;
using StrategiesTest::SeenBox;

// Adds nothing to the base fixture; it gives these tests a suite name and the dialog fixtures a
// common base.
class StrategyNamingTest : public StrategiesTest::StrategiesTest
{};

// %1 takes the name as it was typed and not as the existing strategy spells it, which the cases
// with changed capitals rely on.
const char* const taken = "A COLOR STRATEGY WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.";

// Without a parent a refused name must give 2 straight away. No answer is queued here, so a box
// would leave the test waiting. The cases show that white space counts at either end but not
// inside, that existing names are compared without regard to case, and that signs such as / : < >
// are allowed.
TEST_F(StrategyNamingTest, NewNameRulesWithoutAParentAnswerWithoutAWarning)
{
    struct Case
    {
        std::string name;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"",                    2},
        {"   ",                 2},
        {" Lead",               2},
        {"Tail\t",              2},
        {"Tail\n",              2},
        {"\rLead",              2},
        {"Tail\xC2\xA0",        0}, // a non-breaking space is no white space here
        {"Offset to Proof",     2},
        {"offset TO proof",     2},
        {"Fresh / new: <name>", 0},
        {"Inner  spaces",       0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(validateNewStrategyName(nullptr, c.name), c.expected) << '"' << c.name << '"';
}

TEST_F(StrategyNamingTest, NewNameWarningTextsAndAnswers)
{
    // Never shown; it is there because a warning needs a parent.
    QWidget parent;
    struct Case
    {
        std::string name;
        QMessageBox::StandardButton answer;
        // Follows from the answer in the same case: OK gives 1 and Cancel gives 2, though the name
        // is refused in both.
        int expected;
        QString text;
    };
    const Case cases[] = {
        {"", QMessageBox::Ok, 1, QStringLiteral("PLEASE ENTER A NAME")},
        {"  x", QMessageBox::Cancel, 2, QStringLiteral("COLOR STRATEGY NAMES CANNOT START OR END WITH SPACES.")},
        {"OFFSET to proof", QMessageBox::Ok, 1, QString::fromLatin1(taken).arg(QStringLiteral("OFFSET to proof"))},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that a box seen earlier cannot pass for this one.
        SeenBox seen;
        answerNextMessageBox(seen, c.answer);
        EXPECT_EQ(validateNewStrategyName(&parent, c.name), c.expected);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("CREATE COLOR STRATEGY"));
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // OK as the default means that Enter takes the user back to the name rather than giving
        // up.
        EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
    }
}

TEST_F(StrategyNamingTest, RenameAcceptsTheOwnNameAndRefusesACaseChange)
{
    const StrategyModelPtr renamed = strategy("Offset to Proof");
    // The exact name it already has is let through, although a strategy with that name exists.
    EXPECT_EQ(validateStrategyRename(nullptr, renamed, "Offset to Proof"), 0);
    EXPECT_EQ(validateStrategyRename(nullptr, renamed, "Another Name"), 0);
    // The exception holds for the exact spelling alone. With other capitals the name matches the
    // existing strategy, which is the renamed one itself, and is refused as taken.
    EXPECT_EQ(validateStrategyRename(nullptr, renamed, "offset to proof"), 2);
    EXPECT_EQ(validateStrategyRename(nullptr, renamed, "Spot to Proof"), 2);
    // The rule on white space at the ends holds for renaming too, so one space after its own name
    // is enough to refuse it.
    EXPECT_EQ(validateStrategyRename(nullptr, renamed, "Offset to Proof "), 2);

    QWidget parent;
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    EXPECT_EQ(validateStrategyRename(&parent, renamed, "OFFSET TO PROOF"), 1);
    // The text is shared with the creation of strategies, but the title has to tell that this is a
    // renaming.
    EXPECT_EQ(seen.title, QStringLiteral("RENAME COLOR STRATEGY"));
    EXPECT_EQ(seen.text, QString::fromLatin1(taken).arg(QStringLiteral("OFFSET TO PROOF")));
    EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
}

// Gives the dialog tests their access to the child widgets. The helpers return null for a widget
// that is not there.
class CreateStrategyDialogTest : public StrategyNamingTest
{
protected:
    static QPushButton* button(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QLineEdit* nameEdit(QDialog& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("COLOR STRATEGY NAME"));
    }
    static ProfileSelectorWidget* selector(QDialog& dialog)
    {
        // The name alone may fit widgets of other types, so the first one that really is a profile
        // selector is taken.
        for (auto* widget : dialog.findChildren<QWidget*>(QStringLiteral("OUTPUT PROFILE")))
            if (auto* found = dynamic_cast<ProfileSelectorWidget*>(widget))
                return found;
        return nullptr;
    }
};

TEST_F(CreateStrategyDialogTest, ProposedNameBecomesTheFirstFreeVariant)
{
    // With "Proof" and "Proof_(2)" both in use, the first free variant is "Proof_(3)".
    addStrategy("Proof", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    addStrategy("Proof_(2)", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    struct Case
    {
        std::string proposed;
        QString shown;
    };
    // The second case shows that a number already in the name is counted on: "Proof_(2)" becomes
    // "Proof_(3)" and not a name with two suffixes. Free and empty proposals are left as they are.
    const Case cases[] = {
        {"Proof", QStringLiteral("Proof_(3)")},
        {"Proof_(2)", QStringLiteral("Proof_(3)")},
        {"Brand New", QStringLiteral("Brand New")},
        {"", QString()},
    };
    for (const Case& c : cases) {
        CreateStrategyDialog dialog(nullptr, c.proposed, 0);
        EXPECT_EQ(nameEdit(dialog)->text(), c.shown) << c.proposed;
    }
}

TEST_F(CreateStrategyDialogTest, BuildsItsWidgetsByOption)
{
    CreateStrategyDialog plain(nullptr, "", 0);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("CREATE COLOR STRATEGY"));
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowContextHelpButtonHint);
    // Without the option the box is not created at all, and openForEditing has to answer false
    // without it.
    EXPECT_FALSE(plain.findChild<QCheckBox*>(QStringLiteral("OPEN COLOR STRATEGY FOR EDITING")));
    EXPECT_FALSE(plain.openForEditing());
    ASSERT_TRUE(button(plain, "OK") && button(plain, "CANCEL") && nameEdit(plain) && selector(plain));
    EXPECT_GE(nameEdit(plain)->minimumWidth(), 400);

    CreateStrategyDialog withBox(nullptr, "", CreateStrategyDialog::ShowOpenForEditing);
    auto* box = withBox.findChild<QCheckBox*>(QStringLiteral("OPEN COLOR STRATEGY FOR EDITING"));
    ASSERT_TRUE(box);
    // The box starts checked, so the answer is yes until the user takes the mark away, and it
    // follows the box from then on.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(withBox.openForEditing());
    box->setChecked(false);
    EXPECT_FALSE(withBox.openForEditing());
}

// Print profiles of seven and eight inks beside the folder's own: the
// six-ink profile's bytes with the colour space of its header (bytes 16 to
// 19) naming seven or eight channels, which is where the ink count is read.
class CreateStrategyDialogInksTest : public CreateStrategyDialogTest
{
protected:
    // The profiles are added first because setColourSpace changes files that must already exist.
    void prepareFolder() override
    {
        // Six names; one more makes the seven of the first profile and two more the eight of the
        // second.
        const std::string six =
            "process/cyan;process/magenta;process/yellow;process/black;process/orange;process/green";
        addProfile("Seven Inks", "Proof Paper", "icc", six + ";process/violet");
        addProfile("Eight Inks", "Proof Paper", "icc", six + ";process/violet;process/red");
        setColourSpace("Seven Inks", "7CLR");
        setColourSpace("Eight Inks", "8CLR");
    }
    // The array has room for the four characters and their end mark, but four bytes alone are
    // written, as the header field is that long.
    void setColourSpace(const std::string& profile, const char signature[5])
    {
        // Opening for both reading and writing keeps the file's content; for writing alone it
        // would be emptied. Binary mode keeps the bytes from being changed on the way.
        std::fstream icc((m_dir / "cms" / "profiles" / (profile + ".icc")).string(),
                         std::ios::in | std::ios::out | std::ios::binary);
        icc.seekp(16);
        icc.write(signature, 4);
        // Also fails if the file could not be opened, so a wrong profile name shows here and not
        // later as a wrong ink count.
        ASSERT_TRUE(icc.good()) << profile;
    }
};

TEST_F(CreateStrategyDialogInksTest, OffersOnlyCompletePrintOrProofProfilesOfFourToSevenInks)
{
    CreateStrategyDialog dialog(nullptr, "", 0);
    // The filter is taken out of the selector and asked directly, so no list has to be opened.
    const auto accepts = selector(dialog)->acceptFilter();
    struct Case
    {
        const char* profile;
        bool offered;
    };
    // clang-format off
    const Case cases[] = {
        {"Offset CMYK",    true},  // print, 4 inks
        {"Proof Paper",    true},  // proofing, 6 inks
        {"sRGB",           false}, // monitor, 3 inks
        {"calibrator",     false}, // monitor
        {"Unused Press",   false}, // incomplete
        {"Seven Inks",     true},  // print, 7 inks
        {"Eight Inks",     false}, // print, 8 inks
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(accepts(profile(c.profile)), c.offered) << c.profile;
    // The two profiles lie on either side of the upper limit. These checks show that the changed
    // headers were really read, and that the eight-ink profile is refused for its count and not
    // for being incomplete.
    EXPECT_EQ(profile("Seven Inks")->numInks(), 7);
    EXPECT_EQ(profile("Eight Inks")->numInks(), 8);
    EXPECT_TRUE(profile("Eight Inks")->isComplete());
    // The filter may be handed objects other than profiles and has to refuse them.
    EXPECT_FALSE(accepts(strategy("Offset to Proof")));
}

TEST_F(CreateStrategyDialogTest, OkFollowsTheChosenProfileWhenNoneWasGiven)
{
    CreateStrategyDialog dialog(nullptr, "", 0);
    QPushButton* ok = button(dialog, "OK");
    EXPECT_FALSE(ok->isEnabled());
    // Setting the object and then announcing it stands for a choice made by the user; OK is
    // checked after both steps.
    selector(dialog)->setColorObject(profile("Offset CMYK"));
    selector(dialog)->notifyColorObjectChosen();
    EXPECT_TRUE(ok->isEnabled());
    // An emptied selector must switch OK off again, not just leave it as the last valid choice had
    // it.
    selector(dialog)->setColorObject(nullptr);
    selector(dialog)->notifyColorObjectChosen();
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(CreateStrategyDialogTest, GivenProfileEnablesOkAndIsLockedWithTheOption)
{
    CreateStrategyDialog locked(profile("Proof Paper"), "", CreateStrategyDialog::LockProfile);
    // OK is enabled from the start, with no announcement from the selector, since the profile came
    // with the call.
    EXPECT_TRUE(button(locked, "OK")->isEnabled());
    EXPECT_TRUE(selector(locked)->isReadOnly());
    EXPECT_EQ(selector(locked)->profile()->profileName(), "Proof Paper");

    CreateStrategyDialog open(profile("Proof Paper"), "", 0);
    EXPECT_FALSE(selector(open)->isReadOnly());
    // The dialog follows the selector only when it was made without a profile.
    open.findChild<QLineEdit*>(QStringLiteral("COLOR STRATEGY NAME"))->setText(QStringLiteral("Made"));
    // The same steps that switch OK off in a dialog made without a profile must have no effect
    // here.
    selector(open)->setColorObject(nullptr);
    selector(open)->notifyColorObjectChosen();
    EXPECT_TRUE(button(open, "OK")->isEnabled());
}

TEST_F(CreateStrategyDialogTest, RefusedNamesKeepTheDialogOpenWithOneWarning)
{
    struct Case
    {
        QString typed;
        QString text;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("PLEASE ENTER A NAME")},
        {QStringLiteral("offset TO PROOF"), QString::fromLatin1(taken).arg(QStringLiteral("offset TO PROOF"))},
    };
    for (const Case& c : cases) {
        CreateStrategyDialog dialog(profile("Offset CMYK"), "", 0);
        // Shown without blocking, so the test can go on; the check that it is still visible would
        // mean nothing for a dialog that was never shown.
        dialog.show();
        nameEdit(dialog)->setText(c.typed);
        SeenBox seen;
        answerNextMessageBox(seen, QMessageBox::Ok);
        button(dialog, "OK")->click();
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("CREATE COLOR STRATEGY"));
        EXPECT_EQ(seen.text, c.text);
        EXPECT_TRUE(dialog.isVisible());
        // A dialog also starts with this result, so it shows that the name was not accepted, while
        // the visibility shows that the dialog is still open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST_F(CreateStrategyDialogTest, CreatesADigitalStrategyThroughTheProfile)
{
    // Leading and trailing white space is not checked by the dialog.
    for (const std::string name : {"Made Here", "   "}) {
        CreateStrategyDialog dialog(profile("Proof Paper"), "", CreateStrategyDialog::LockProfile);
        dialog.show();
        nameEdit(dialog)->setText(QString::fromStdString(name));
        button(dialog, "OK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << '"' << name << '"';
        EXPECT_EQ(dialog.strategyName(), name);
        // Looking the strategy up by name shows that it was really created and that the dialog did
        // not merely report success.
        const StrategyModelPtr made = findStrategyByName(name);
        ASSERT_TRUE(made) << '"' << name << '"';
        EXPECT_TRUE(made->isDigitalStrategy());
        ASSERT_TRUE(made->destinationProfileOrNull());
        EXPECT_EQ(made->destinationProfileOrNull()->profileName(), "Proof Paper");
    }
}

TEST_F(CreateStrategyDialogTest, FailedCreationKeepsTheEntriesAndShowsTheReason)
{
    CreateStrategyDialog dialog(nullptr, "", 0);
    dialog.show();
    nameEdit(dialog)->setText(QStringLiteral("Will Fail"));
    selector(dialog)->setColorObject(profile("Offset CMYK"));
    selector(dialog)->notifyColorObjectChosen();
    // Makes saving fail while the dialog creates the strategy, so the entries themselves are valid
    // and the error comes from below. It is switched off right after the click, so that the checks
    // and later tests are not affected.
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    button(dialog, "OK")->click();
    TCMS_FailCall("TCMS_ColTransfSave", 0);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("ERROR CREATING COLOR STRATEGY (")));
    EXPECT_TRUE(seen.text.endsWith(QLatin1Char(')')));
    // Longer than the same text with empty brackets, so a reason must stand between them.
    EXPECT_GT(seen.text.size(), QStringLiteral("ERROR CREATING COLOR STRATEGY ()").size());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("Will Fail"));
    EXPECT_EQ(selector(dialog)->profile()->profileName(), "Offset CMYK");
    EXPECT_FALSE(findStrategyByName("Will Fail"));
    // The text before the reason is 31 characters long, and with the closing bracket 32 are not
    // part of it: a text of 40 characters leaves a reason of 8. The log must carry that same
    // reason.
    EXPECT_TRUE(logged("Error in StrategiesModel::createStrategy() : "
                       + seen.text.mid(31, seen.text.size() - 32).toStdString()));
}

TEST_F(CreateStrategyDialogTest, NameFieldFocusTakesTheDefaultFromOkAndCancel)
{
    CreateStrategyDialog dialog(profile("Offset CMYK"), "", 0);
    QPushButton* ok = button(dialog, "OK");
    QPushButton* cancel = button(dialog, "CANCEL");
    // OK is made the default beforehand, so there is a state to take away and to give back.
    ok->setDefault(true);
    // Noted and not assumed, so the last check asks for the earlier value, whichever it was.
    const bool cancelAuto = cancel->autoDefault();
    QFocusEvent in(QEvent::FocusIn);
    // Sending the event directly runs the handling at once and does not depend on the window being
    // active, as real keyboard focus would.
    QCoreApplication::sendEvent(nameEdit(dialog), &in);
    EXPECT_FALSE(ok->isDefault() || ok->autoDefault() || cancel->isDefault() || cancel->autoDefault());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(nameEdit(dialog), &out);
    // Leaving the field must restore what entering it took away, or Enter would no longer reach
    // OK.
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->autoDefault(), cancelAuto);
}

} // namespace
