/*
 * Runs the whole flow of making an ink limitation set, from the choice of configuration through
 * the wizard to the assignment. Each test sets up a script of modal windows first and then calls
 * createInkLimitationSet(), which blocks while the script answers the windows in order. The
 * results are then read from three places: the returned model, the set file and the configuration.
 * Checking that the script is done shows that every expected window appeared.
 */
#include "InkLimitations/NewInkLimitationSet.h"

#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/tests/PressFixture.h"
#include "View/SelectAssociateColorObjectDialog.h"
#include "View/tests/ModalScript.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts with a single set, "Limit 300", which serves as the taken name and as the limit that
// configuration 2 of the press already has.
class NewInkLimitationSetTest : public ModelsTest::PressTest
{
protected:
    void SetUp() override
    {
        PressTest::SetUp();
        fs::create_directories(m_dir / "cms" / "inklimit");
        std::ofstream(TCMSIL_InkLimitFile(m_library, "Limit 300")) << "inkset = 2\ntotal = 300\n";
        // The base fixture's database is there before the file is written, so the list has to be
        // reloaded to show the set.
        colorObjectDatabaseModel()->inkLimitations()->loadChildren(true, nullptr, nullptr);
        setPressDeviceHistory(&history);
    }
    // A file that cannot be opened reads as an empty string, so a missing set fails the comparison
    // instead of stopping the test.
    std::string setFileText(const std::string& name)
    {
        std::ifstream in(TCMSIL_InkLimitFile(m_library, name.c_str()));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ModelsTest::RecordingPressHistory history;
};

// Uses dynamic_cast because the wizard's class does not declare Q_OBJECT, which qobject_cast
// needs.
bool isWizard(QWidget* w) { return dynamic_cast<InkLimitationWizard*>(w) != nullptr; }
bool isMessage(QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }
bool isChooser(QWidget* w) { return dynamic_cast<SelectAssociateColorObjectDialog*>(w) != nullptr; }

// Names the set, sets its limit and finishes.
ModalScript::Step finishAs(const QString& name, int total)
{
    // Name and total are captured by value, since the step runs later, when the arguments of this
    // call are gone.
    return {isWizard, [name, total](QWidget* w) {
                auto* wizard = static_cast<InkLimitationWizard*>(w);
                wizard->nameEdit()->setText(name);
                wizard->totalSpinBox()->setValue(total);
                wizard->button(QWizard::FinishButton)->click();
            }};
}

// Writes through the pointer when the box appears, so the string has to live as long as the
// script.
ModalScript::Step answerOk(QString* text)
{
    return {isMessage, [text](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                *text = box->text();
                box->button(QMessageBox::Ok)->click();
            }};
}

} // namespace

TEST_F(NewInkLimitationSetTest, TheWizardsSetIsMadeAndAssignedToTheConfiguration)
{
    const auto target = configuration("WS-1", 3);
    ASSERT_NE(target, nullptr);
    ModalScript script({finishAs("Fresh Limit", 280)});
    const InkLimitationModelPtr made = createInkLimitationSet(nullptr, target);
    EXPECT_TRUE(script.done());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Fresh Limit");
    // The same object, not just the same name: the wizard hands out the model that the database
    // lists.
    EXPECT_EQ(findInkLimitation("Fresh Limit"), made);
    // The configuration's file is of the first numbering: its 2 is CMYK +
    // orange (3), which the model answers standardized (CMYK + red, 2).
    EXPECT_EQ(made->inkSetNumber(), 2);
    // The file keeps the number 3 together with the numbering it belongs to, while the model above
    // answers 2. The total is passed as a double but written without decimals.
    EXPECT_EQ(setFileText("Fresh Limit"), "inkset = 3\ninksetnumbering = 2\ntotal = 280\n");
    EXPECT_EQ(target->inkLimitationName(), "Fresh Limit");
}

TEST_F(NewInkLimitationSetTest, ATakenNameIsRefusedAndTheWizardStaysOpen)
{
    const auto target = configuration("WS-1", 3);
    QString warning;
    ModalScript script({
        {isWizard,
         [](QWidget* w) {
             auto* wizard = static_cast<InkLimitationWizard*>(w);
             // Differs from the existing "Limit 300" only in its capital, which is enough to be
             // refused. The third step finds the same wizard still open and finishes it under a
             // free name.
             wizard->nameEdit()->setText("limit 300");
             wizard->button(QWizard::FinishButton)->click();
         }},
        answerOk(&warning),
        finishAs("Limit 280", 280),
    });
    const InkLimitationModelPtr made = createInkLimitationSet(nullptr, target);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(warning.contains("limit 300")) << warning.toStdString();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Limit 280");
    // The refused attempt has not overwritten the existing set.
    EXPECT_EQ(setFileText("Limit 300"), "inkset = 2\ntotal = 300\n");
}

TEST_F(NewInkLimitationSetTest, CancellingTheWizardMakesNothingAndKeepsTheLimit)
{
    const auto target = configuration("WS-1", 2);
    // Makes sure there is a limit to lose, or the check after cancelling would prove nothing.
    ASSERT_EQ(target->inkLimitationName(), "Limit 300");
    ModalScript script({{isWizard, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
    EXPECT_EQ(createInkLimitationSet(nullptr, target), nullptr);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(target->inkLimitationName(), "Limit 300");
    // Only the set from SetUp() is left.
    EXPECT_EQ(colorObjectDatabaseModel()->inkLimitations()->numChildren(), 1);
}

TEST_F(NewInkLimitationSetTest, WithoutAConfigurationTheUserChoosesOneOfAPressWithInkLimitation)
{
    // Cancelling the choice ends the flow before any wizard.
    {
        // Only the chooser has a step, so a wizard opening after the cancelled choice would find
        // no answer.
        ModalScript script({{isChooser, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
        EXPECT_EQ(createInkLimitationSet(nullptr, nullptr), nullptr);
        EXPECT_TRUE(script.done());
    }
    // The first press's current configuration is preselected.
    std::string preselected;
    ModalScript script({
        {isChooser,
         [&](QWidget* w) {
             auto* chooser = static_cast<SelectAssociateColorObjectDialog*>(w);
             if (const auto selected = chooser->selectedColorObject())
                 preselected = selected->name();
             // Accepts without touching the selection, so the configuration used is the one the
             // flow preselected.
             chooser->accept();
         }},
        finishAs("Chosen Limit", 300),
    });
    const InkLimitationModelPtr made = createInkLimitationSet(nullptr, nullptr);
    EXPECT_TRUE(script.done());
    ASSERT_NE(made, nullptr);
    const auto current = press("WS-1")->currentCalibration();
    EXPECT_EQ(preselected, current->name());
    EXPECT_EQ(current->inkLimitationName(), "Chosen Limit");
}

TEST_F(NewInkLimitationSetTest, AFailedAssignmentIsReportedAndKeepsTheNewSet)
{
    const auto target = configuration("WS-1", 3);
    // Without the device history the front end refuses to record the change.
    setPressDeviceHistory(nullptr);
    QString report;
    // The second step answers the report that follows the wizard.
    ModalScript script({finishAs("Lost Limit", 300), answerOk(&report)});
    const InkLimitationModelPtr made = createInkLimitationSet(nullptr, target);
    EXPECT_TRUE(script.done());
    ASSERT_NE(made, nullptr);
    // The set was stored before the assignment was tried, so the failure does not take it away.
    EXPECT_EQ(findInkLimitation("Lost Limit"), made);
    EXPECT_TRUE(report.contains("Lost Limit")) << report.toStdString();
}
