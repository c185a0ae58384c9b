/*
 * Exercises the dialog that switches output channels off, first by itself and then through the
 * input/output section that opens it. Tests toggle check boxes by channel index, where 3 is black
 * and, with six channels, 4 is orange and 5 is green. Questions open as modal boxes that block the
 * caller, so answers are queued with answerBoxes before the toggle or accept that raises them. The
 * fixture keeps the strategy opened last, and its ink helpers read from that one.
 */
#include "Strategies/InkSetDisablerDialog.h"
#include "Strategies/SEInputOutputSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Widgets/Labels.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QLabel>

#include <functional>

namespace {

// Answers the next modal boxes in turn, each by the object name of the
// button to click, keeping the text each showed.
void answerBoxes(std::vector<std::string> buttons, std::vector<QString>& texts)
{
    // Ends the recursion once the last answer has been used.
    if (buttons.empty())
        return;
    // The zero timer fires inside the event loop that the box runs, which is why this is called
    // before the action that opens the box. The lambda owns its copy of buttons but refers to the
    // caller's texts, so that vector must outlive the boxes.
    QTimer::singleShot(0, [buttons, &texts]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no question for " << buttons.front();
            return;
        }
        texts.push_back(box->text());
        auto* button = box->findChild<QAbstractButton*>(QString::fromStdString(buttons.front()));
        if (!button) {
            ADD_FAILURE() << "no button " << buttons.front();
            // Closes the box so that the blocked caller returns and the test fails instead of
            // hanging. The remaining answers are dropped.
            box->reject();
            return;
        }
        // The next answer is queued before the click, because the click can let the caller go
        // straight on to the next box, whose event loop then has to find the timer waiting.
        buttons.erase(buttons.begin());
        answerBoxes(buttons, texts);
        button->click();
    });
}

class InkSetDisablerTest : public StrategiesTest::StrategiesTest
{
protected:
    // Replaces m_strategy, so ink() and inkNames() refer to the newest strategy even while an
    // older dialog is alive. EXPECT is used because ASSERT cannot appear in a function that
    // returns a value.
    std::unique_ptr<InkSetDisablerDialog> open(const std::string& name, const std::string& text)
    {
        m_strategy = addStrategy(name, text);
        EXPECT_TRUE(m_strategy) << name;
        return std::make_unique<InkSetDisablerDialog>(m_strategy);
    }
    static std::vector<bool> states(const InkSetDisablerDialog& dialog)
    {
        std::vector<bool> out;
        for (auto* box : dialog.channelCheckBoxes())
            out.push_back(box->isChecked());
        return out;
    }
    // Joins the display names from channel from up to the last one, in the form the questions use.
    // With six channels, inkNames(4) gives the two names after black.
    QString inkNames(std::size_t from) const
    {
        QStringList names;
        const auto inks = m_strategy->profileInks();
        for (std::size_t i = from; i < inks.size(); ++i)
            names << QString::fromStdString(inks[i]->displayName());
        return names.join(QStringLiteral(", "));
    }
    // Uses at(), so a channel beyond the strategy's inks throws instead of reading out of range.
    InkModelPtr ink(std::size_t channel) const { return m_strategy->profileInks().at(channel); }

    StrategyModelPtr m_strategy;
};

// Gives six output channels. Tests append further lines to it, which is why it ends with a
// newline.
const char* const kSix = "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n";
const char* const kNoDevices = "CURRENTLY YOU HAVE NO DEVICES THAT SUPPORT EPM.";

TEST_F(InkSetDisablerTest, FourChannelsSwitchBlackWithoutQuestionsAndShowTheEpmInformation)
{
    auto dialog = open("Four", "type=3\nsource=Proof Paper\ndestination=Offset CMYK\n");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("SELECT OUTPUT CHANNELS"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("DISABLE INKS DIALOG LABEL"))->text(),
              QStringLiteral("SELECT WHICH OUTPUT CHANNELS TO USE FOR CONVERSIONS:"));
    ASSERT_EQ(dialog->channelCheckBoxes().size(), 4u);
    // With four channels black alone can be toggled; the other three boxes are disabled.
    const std::vector<bool> editable{false, false, false, true};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->channelCheckBoxes()[i]->isEnabled(), editable[i]) << i;
    // The dialog is not shown in this test, so isVisible() would be false throughout. isHidden()
    // reports the label's own state.
    EXPECT_TRUE(dialog->epmInfoLabel()->isHidden());
    dialog->channelCheckBoxes()[3]->setChecked(false);
    EXPECT_FALSE(dialog->epmInfoLabel()->isHidden());
    EXPECT_EQ(dialog->epmWarning()->label()->text(), QString::fromLatin1(kNoDevices));
    EXPECT_TRUE(dialog->epmInfoLabel()->text().startsWith(
        QStringLiteral("THIS COLOR STRATEGY IS CONFIGURED FOR ENHANCED PRODUCTIVITY (EPM) MODE.\n\nEHANCED ")));
    dialog->channelCheckBoxes()[3]->setChecked(true);
    EXPECT_TRUE(dialog->epmInfoLabel()->isHidden());
    EXPECT_TRUE(dialog->epmWarning()->label()->text().isEmpty());
}

TEST_F(InkSetDisablerTest, BlackOffTakesTheChannelsAfterItAlong)
{
    struct Case
    {
        const char* answer;
        std::vector<bool> states;
    };
    // CONTINUE clears black together with channels 4 and 5. CANCEL also checks black again, which
    // restores the starting state.
    const Case cases[] = {
        {"CONTINUE", {true, true, true, false, false, false}},
        {"CANCEL", {true, true, true, true, true, true}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own strategy name, "Six 0" and then "Six 1".
        auto dialog = open("Six " + std::to_string(n++), kSix);
        ASSERT_EQ(dialog->channelCheckBoxes().size(), 6u);
        std::vector<QString> texts;
        answerBoxes({c.answer}, texts);
        dialog->channelCheckBoxes()[3]->setChecked(false);
        // Exactly one question: clearing channels 4 and 5 along with black must not raise more.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], QStringLiteral("WHEN THE BLACK CHANNEL IS SWITCHED OFF, THESE CHANNELS MUST ALSO BE "
                                           "SWITCHED OFF: %1.\n\nDO YOU WANT TO CONTINUE?")
                                .arg(inkNames(4)));
        EXPECT_EQ(states(*dialog), c.states) << c.answer;
    }
}

TEST_F(InkSetDisablerTest, AChannelAfterBlackOnTakesBlackAlong)
{
    struct Case
    {
        const char* answer;
        std::vector<bool> states;
    };
    // Green is the box being checked. CONTINUE turns on black and green but leaves orange off, as
    // black does not need it. CANCEL unchecks green again.
    const Case cases[] = {
        {"CONTINUE", {true, true, true, true, false, true}},
        {"CANCEL", {true, true, true, false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Switched off in the strategy: unchecked from the start, without a question.
        auto dialog =
            open("Off " + std::to_string(n++), std::string(kSix) + "mc=process/black;process/orange;process/green\n");
        ASSERT_EQ(states(*dialog), (std::vector<bool>{true, true, true, false, false, false}));
        std::vector<QString> texts;
        answerBoxes({c.answer}, texts);
        dialog->channelCheckBoxes()[5]->setChecked(true);
        ASSERT_EQ(texts.size(), 1u);
        // The question names both channels after black, not just the one that was checked.
        EXPECT_EQ(texts[0], QStringLiteral("WHEN ONE OF THESE CHANNELS IS SWITCHED ON: %1, THE BLACK CHANNEL MUST "
                                           "ALSO BE SWITCHED ON.\n\nDO YOU WANT TO CONTINUE?")
                                .arg(inkNames(4)));
        EXPECT_EQ(states(*dialog), c.states) << c.answer;
    }
}

TEST_F(InkSetDisablerTest, OtherTogglesAskNothing)
{
    auto dialog = open("Quiet", kSix);
    // A question here would block the test.
    dialog->channelCheckBoxes()[4]->setChecked(false);
    // With 4 and 5 already off, switching black off has nothing to take along, so it needs no
    // question. Switching black on again leaves them off, as the final states show.
    dialog->channelCheckBoxes()[5]->setChecked(false);
    dialog->channelCheckBoxes()[3]->setChecked(false);
    dialog->channelCheckBoxes()[3]->setChecked(true);
    EXPECT_EQ(states(*dialog), (std::vector<bool>{true, true, true, true, false, false}));
}

TEST_F(InkSetDisablerTest, AStrategyWithoutChannelsOffersNone)
{
    auto dialog = open("None", "type=3\nsource=\ndestination=\n");
    EXPECT_TRUE(dialog->channelCheckBoxes().empty());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("DISABLE INKS DIALOG LABEL"))->text(),
              QStringLiteral("NO INK CHANNELS AVAILABLE TO TURN OFF"));
    EXPECT_TRUE(dialog->epmInfoLabel()->isHidden());
    // An empty channel list can still be accepted and yields an empty set.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->switchedOffInks().empty());
}

TEST_F(InkSetDisablerTest, AcceptWithoutExceptionsAsksNothing)
{
    auto unchanged = open("Same", std::string(kSix) + "mc=process/green\n");
    unchanged->accept();
    EXPECT_EQ(unchanged->result(), QDialog::Accepted);
    // Must be checked before the next open(), which replaces the strategy that ink() reads.
    EXPECT_EQ(unchanged->switchedOffInks(), InkSetDisablerDialog::InkSet{ink(5)});
    // With no question asked, the answer stays at true.
    EXPECT_TRUE(unchanged->recalculateExceptions());

    auto changed = open("Changed", kSix);
    changed->channelCheckBoxes()[4]->setChecked(false);
    // The set differs from the strategy's this time, but there are no exceptions to recalculate,
    // so accept() still returns without a box.
    changed->accept();
    EXPECT_EQ(changed->result(), QDialog::Accepted);
    EXPECT_EQ(changed->switchedOffInks(), InkSetDisablerDialog::InkSet{ink(4)});
}

TEST_F(InkSetDisablerTest, AcceptWithExceptionsAsksAboutInksSwitchedOffAndOn)
{
    // Green starts switched off and one exception exists, so turning orange off and green on makes
    // accept() ask both questions.
    const std::string withException = std::string(kSix) + "mc=process/green\nexception.0=0|Spot|Sky Blue||\n";
    struct Case
    {
        // The first answer decides whether the dialog closes, the second whether exceptions are
        // recalculated.
        std::vector<std::string> answers;
        bool accepted;
        bool recalculate;
        bool orangeOff; // else the strategy's set stays
    };
    // clang-format off
    const Case cases[] = {
        {{"CONTINUE", "RECALCULATE"},       true,  true,  true},
        {{"CONTINUE", "DON'T RECALCULATE"}, true,  false, true},
        {{"CANCEL",   "RECALCULATE"},       false, true,  false},
    };
    // clang-format on
    int n = 0;
    // In the third case the second question still comes after CANCEL, and its answer is kept
    // although the dialog stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        auto dialog = open("Exceptions " + std::to_string(n++), withException);
        ASSERT_GE(m_strategy->numExceptions(), 1);
        // Needed for the isVisible() check below: a dialog that was not shown would look closed
        // even after CANCEL.
        dialog->show();
        // Orange off, green on again.
        dialog->channelCheckBoxes()[4]->setChecked(false);
        // Black is on, so this toggle asks nothing. That matters because no answers are queued
        // yet.
        dialog->channelCheckBoxes()[5]->setChecked(true);
        std::vector<QString> texts;
        answerBoxes(c.answers, texts);
        dialog->accept();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], QStringLiteral("AN OUTPUT INK WILL BE SWITCHED OFF. ANY EXCEPTIONS WHICH CONTAIN THAT INK "
                                           "WILL BE RECALCULATED. DO YOU WANT TO CONTINUE?"));
        EXPECT_EQ(texts[1], QStringLiteral("AN OUTPUT INK WILL BE SWITCHED ON. DO YOU WANT TO RECALCULATE THE "
                                           "CONVERSION VALUES FOR EXCEPTIONS WHICH COULD USE THAT INK?"));
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog->isVisible(), !c.accepted);
        EXPECT_EQ(dialog->recalculateExceptions(), c.recalculate);
        // After acceptance just orange is off, as green came back on. After CANCEL the dialog
        // still reports the strategy's own set, green, whatever the boxes show.
        EXPECT_EQ(dialog->switchedOffInks(),
                  c.orangeOff ? InkSetDisablerDialog::InkSet{ink(4)} : InkSetDisablerDialog::InkSet{ink(5)});
    }
}

TEST_F(InkSetDisablerTest, InputOutputSectionAppliesTheChosenChannels)
{
    m_strategy = addStrategy("Applied", kSix);
    boost::shared_ptr<ColorObjectContextModel> contextModel(new ColorObjectContextModel);
    StrategyEditorWidget editor(nullptr, contextModel, m_strategy);
    // Unchecked cast that relies on the input/output section being the first one.
    auto* section = static_cast<SEInputOutputSection*>(editor.sections()[0]);
    EXPECT_TRUE(section->turnOffLink()->isHidden());
    editor.startEditing();
    EXPECT_FALSE(section->turnOffLink()->isHidden());
    int changes = 0;
    editor.model()->strategyChanged.connect([&] { ++changes; });
    // onTurnOffChannels() blocks while the dialog is open, so the clicks are queued first. Orange
    // is not black and the strategy has no exceptions, so neither the toggle nor OK raises a
    // question.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<InkSetDisablerDialog*>(QApplication::activeModalWidget());
        // Returns from the lambda alone, not from the test.
        ASSERT_TRUE(dialog);
        dialog->channelCheckBoxes()[4]->setChecked(false);
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    section->onTurnOffChannels();
    EXPECT_EQ(m_strategy->inksForMC(), InkSetDisablerDialog::InkSet{ink(4)});
    // One signal for the whole change, counted from after startEditing() so that entering edit
    // mode is not included.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(editor.isModified());

    // Closing the dialog on the set the strategy already has changes nothing.
    StrategyEditorWidget again(nullptr, contextModel, m_strategy);
    // This editor shares the strategy changed above, so its dialog starts with orange already off,
    // and OK hands back an equal set.
    again.startEditing();
    int changesAgain = 0;
    again.model()->strategyChanged.connect([&] { ++changesAgain; });
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<InkSetDisablerDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    static_cast<SEInputOutputSection*>(again.sections()[0])->onTurnOffChannels();
    EXPECT_EQ(changesAgain, 0);
    EXPECT_FALSE(again.isModified());
    EXPECT_EQ(m_strategy->inksForMC(), InkSetDisablerDialog::InkSet{ink(4)});

    // The channels of an ICC output cannot be switched.
    const StrategyModelPtr icc = addStrategy("To ICC", "type=3\nsource=Proof Paper\ndestination=Offset CMYK\n");
    // The text matches the four-channel test, where a dialog built directly lets black be toggled.
    // Here the section keeps its link hidden even while editing, so that dialog is not offered.
    StrategyEditorWidget iccEditor(nullptr, contextModel, icc);
    iccEditor.startEditing();
    EXPECT_TRUE(static_cast<SEInputOutputSection*>(iccEditor.sections()[0])->turnOffLink()->isHidden());
}

} // namespace
