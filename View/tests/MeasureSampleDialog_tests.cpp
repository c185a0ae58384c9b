/*
 * Drives the measuring dialog with a simulated instrument, from opening to the accepted or
 * forgotten reading. The fixture points the print world at an empty folder, switches the dummy
 * preference on and connects a calibrated meter. Since measure() holds the caller in a modal loop,
 * a case first gives its clicks to a ModalScript, which carries them out on the open dialog, and
 * checks the result after measure() returns. A reading comes from the simulated reader when it
 * delivers a colour; otherwise it is blank paper, or the reference values when the print world's
 * folder does not exist.
 */
#include "View/MeasureSampleDialog.h"
#include "View/SpectroActions.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ModalScript.h"
#include "View/tests/ShownWhole.h"

#include "AppServices/tests/EventLoop.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The simulated table instrument, connected, with the dummy preference on.
class MeasureSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A print world where nothing was printed, unless a test takes it away.
        ASSERT_TRUE(m_world.isValid());
        // The value is copied at once, because the setenv() that follows may invalidate the
        // pointer from getenv(). The optional tells a variable that was unset from one that was
        // set to an empty text, so TearDown() can restore either state.
        if (const char* saved = std::getenv("ZQ_PRINT_WORLD"))
            m_savedWorld = saved;
        useWorld(m_world.path().toStdString());
        m_savedDummy = SpectroPreferences::instance()->useDummySpectro();
        SpectroPreferences::instance()->setUseDummySpectro(true);
        // Comes last, when the folder and the preference that the simulation depends on are in
        // place.
        connectMeter(Measure::Meter::Table, Measure::Meter::M1);
    }
    void TearDown() override
    {
        if (m_savedWorld)
            useWorld(*m_savedWorld);
        else
            ::unsetenv("ZQ_PRINT_WORLD");
        // The check is static and would outlast the case, while the functions the cases install
        // may capture their locals by reference.
        MeasureSampleDialog::setSpectroReadyCheck({});
        SpectroPreferences::instance()->setUseDummySpectro(m_savedDummy);
        // Leaves the meter disconnected, so that the next case starts from its own connection.
        Measure::finalize();
    }
    // The last argument makes setenv() replace a value that is already there.
    static void useWorld(const std::string& folder) { ::setenv("ZQ_PRINT_WORLD", folder.c_str(), 1); }
    QTemporaryDir m_world;
    std::optional<std::string> m_savedWorld;

    // Makes the simulated meter one of the given class and condition. The reconnection comes after
    // both settings, and the calibration after that, because a reconnected meter is not ready to
    // listen until it has been calibrated.
    static void connectMeter(int type, int condition)
    {
        auto* meter = Measure::Meter::instance();
        meter->setDummy(type);
        meter->setPreferredMeasurementCondition(condition);
        meter->reconnect(true);
        calibrateMeter();
    }
    // The simulated calibration: its reference request comes from the event
    // loop, then the user "measures" the reference.
    static void calibrateMeter()
    {
        auto* meter = Measure::Meter::instance();
        meter->calibrate();
        // Lets the reference request arrive; continuing before it would answer a request that has
        // not been made.
        processEventsFor(50);
        meter->continueCalibration();
        waitUntil([&] { return meter->calibrated(); }, 60000);
        // A failed ASSERT leaves this helper only. The failure is recorded, but the calling case
        // runs on.
        ASSERT_TRUE(meter->calibrated());
    }
    // The cast is unchecked, so the widget must be a MeasureSampleDialog; the scripts ensure this
    // by matching the dialog's type first. The button exists only in a dialog built while the
    // dummy preference was on.
    static void clickSimulate(QWidget* w) { static_cast<MeasureSampleDialog*>(w)->simulateButton()->click(); }

    bool m_savedDummy = false;
};

// A simulated instrument that reads this printed colour.
MeasureSampleDialog::SimulatedReader printedColour(std::array<double, 3> lab)
{
    // The colour is captured by value, so the reader can be called long after this function has
    // returned.
    return [lab] { return std::optional<std::array<double, 3>>(lab); };
}

// An array lets a case compare all three values at once. The comparison is exact, which works
// because a colour from the simulated reader comes through unchanged.
std::array<double, 3> labOf(const Measure::Measurement& m)
{
    const auto lab = m.lab();
    return {lab.l(), lab.a(), lab.b()};
}

} // namespace

TEST_F(MeasureSampleTest, BuildsItsButtonsAndHidesTheConfirmation)
{
    // The last argument is the measurement condition the caller expects; -1 means that there is no
    // expectation and so no warning.
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    EXPECT_EQ(dialog.windowTitle(), translateToQString("MEASURE SAMPLE"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_GE(dialog.minimumWidth(), 450);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.okButton()->objectName(), "OK");
    EXPECT_EQ(dialog.cancelButton()->objectName(), "CANCEL");
    ASSERT_NE(dialog.simulateButton(), nullptr);
    EXPECT_TRUE(dialog.confirmationLabel()->isHidden());
    ASSERT_NE(dialog.actionsWidget(), nullptr);
    EXPECT_TRUE(dialog.actionsWidget()->actionMask() & SpectroActionsWidget::CalibrateOnReconnect);
    // The sentence quotes the OK button by its actual text, so the two have to stay in step.
    EXPECT_EQ(dialog.confirmationLabel()->text(),
              translateToQString(
                  "IF YOU ARE HAPPY WITH THE MEASUREMENT, CLICK %1. TO MEASURE AGAIN, FOLLOW THE INSTRUCTIONS ABOVE.")
                  .arg(dialog.okButton()->text()));
    EXPECT_TRUE(dialog.preview()->labWidget()->isHidden());
    dialog.addQuitLaterButton();
    dialog.addQuitLaterButton();
    // OK, cancel, simulate and one quit-later button: the second call added nothing.
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->buttons().size(), 4);
    EXPECT_GE(dialog.minimumWidth(), 650);

    // The preference counts when a dialog is built, so it takes a new dialog to see the simulate
    // button missing.
    SpectroPreferences::instance()->setUseDummySpectro(false);
    MeasureSampleDialog real(nullptr, Qt::WindowFlags(), -1);
    EXPECT_EQ(real.simulateButton(), nullptr);
}

TEST_F(MeasureSampleTest, InstructionsDependOnTheInstrumentClass)
{
    const QString placeholder = translateToQString("THE SAMPLE (LOWERCASE)");
    const QString table = translateToQString("PLACE %1 ON THE MEASUREMENT TABLE, MOVE THE SPECTROPHOTOMETER TO %2 AND "
                                             "PRESS THE MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    const QString other =
        translateToQString("PLACE THE SPECTROPHOTOMETER ON %1 AND PRESS THE MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    // The table wording has two gaps, one for the sample and one for its place. Without a
    // description both are filled with the placeholder.
    EXPECT_EQ(dialog.instructionLabel()->text(), table.arg(placeholder, placeholder));
    dialog.setSampleDescription("the ink", "patch 3");
    EXPECT_EQ(dialog.instructionLabel()->text(), table.arg("the ink", "patch 3"));
    connectMeter(Measure::Meter::Handheld, Measure::Meter::M0);
    // The description is set again after the change of instrument, as this is what words the
    // instruction anew.
    dialog.setSampleDescription("the ink", "");
    // The wording for other instruments has a gap for the place only. "the ink" is therefore not
    // used, and the empty place falls back to the placeholder.
    EXPECT_EQ(dialog.instructionLabel()->text(), other.arg(placeholder));
}

// Described while no instrument was connected, the sample is described
// again for the instrument that measuring connects.
TEST_F(MeasureSampleTest, MeasuringWordsTheInstructionForTheInstrumentItConnects)
{
    const QString table = translateToQString("PLACE %1 ON THE MEASUREMENT TABLE, MOVE THE SPECTROPHOTOMETER TO %2 AND "
                                             "PRESS THE MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    const QString other =
        translateToQString("PLACE THE SPECTROPHOTOMETER ON %1 AND PRESS THE MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    // Undoes the connection made in SetUp(), so that the dialog is described with no instrument
    // present.
    Measure::finalize();
    ASSERT_FALSE(Measure::Meter::instance()->connected());
    // Stands in for the step that gets an instrument ready: it connects a table instrument in the
    // middle of measure() and reports success.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) {
        connectMeter(Measure::Meter::Table, Measure::Meter::M1);
        return true;
    });
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    dialog.setSampleDescription("the ink", "patch 3");
    // With nothing connected the wording for other instruments applies, and it names the place.
    EXPECT_EQ(dialog.instructionLabel()->text(), other.arg("patch 3"));
    QString shown;
    ModalScript script({
        {isModal<MeasureSampleDialog>(),
         [&](QWidget* w) {
             // Read while the dialog is open, since this is the text the user would see.
             shown = dialog.instructionLabel()->text();
             static_cast<QDialog*>(w)->reject();
         }},
    });
    // True although the dialog was rejected: the return value says that the dialog was run, and
    // result() says how it ended.
    EXPECT_TRUE(dialog.measure());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, table.arg("the ink", "patch 3"));
}

TEST_F(MeasureSampleTest, AnInstrumentThatIsNotReadyRejectsWithoutShowing)
{
    int asked = 0;
    MeasureSampleDialog::setSpectroReadyCheck([&](QWidget*, int mode, bool force) {
        ++asked;
        EXPECT_EQ(mode, 2);
        EXPECT_FALSE(force);
        return false;
    });
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    // Starts from the opposite result, so the rejection has to be set by measure() itself.
    dialog.setResult(QDialog::Accepted);
    EXPECT_FALSE(dialog.measure());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(Measure::Meter::instance()->listeningForMeasurement());
}

TEST_F(MeasureSampleTest, SimulatedMeasurementsAreShownAndTheLastOneIsAccepted)
{
    // Expects the condition that the fixture's meter has, so no warning box gets between the
    // scripted steps.
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), Measure::Meter::M1);
    bool listened = false;
    ModalScript script({
        {isModal<MeasureSampleDialog>(),
         [&](QWidget* w) {
             // Has to be noted inside the modal loop, because the listening is over by the time
             // measure() returns.
             listened = Measure::Meter::instance()->listeningForMeasurement();
             dialog.setSimulatedReader(printedColour({40.0, 20.0, 10.0}));
             clickSimulate(w);
             EXPECT_TRUE(dialog.okButton()->isEnabled());
             EXPECT_FALSE(dialog.confirmationLabel()->isHidden());
             // The second reading replaces the first without a confirmation in between, so 60, -5,
             // 30 is what OK accepts.
             dialog.setSimulatedReader(printedColour({60.0, -5.0, 30.0}));
             clickSimulate(w);
             // The values show whole: the dialog grew to fit them at its
             // width (its size hint is that of a narrower dialog, whose
             // wrapped texts take more lines).
             QCoreApplication::processEvents();
             const LabValueWidget* values = dialog.preview()->labWidget();
             EXPECT_GE(values->height(), values->minimumSizeHint().height());
             EXPECT_GE(dialog.height(), dialog.heightForWidth(dialog.width()));
             const QStringList faults = ShownWhole::faultsOf(&dialog);
             EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
             dialog.okButton()->click();
         }},
    });
    EXPECT_TRUE(dialog.measure());
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(listened);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(labOf(dialog.measurement()), (std::array<double, 3>{60.0, -5.0, 30.0}));
    EXPECT_FALSE(dialog.preview()->labWidget()->isHidden());
    EXPECT_FALSE(dialog.preview()->swatch()->pixmap().isNull());
    EXPECT_FALSE(Measure::Meter::instance()->listeningForMeasurement());
}

TEST_F(MeasureSampleTest, AnotherConditionWarnsAndStillTakesTheMeasurement)
{
    // The instrument is set to M2 while the dialog expects M1, which brings up the warning.
    connectMeter(Measure::Meter::Table, Measure::Meter::M2);
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), Measure::Meter::M1);
    dialog.setSimulatedReader(printedColour({50.0, 0.0, 0.0}));
    QString warning;
    // The steps run in order, each on the modal window of its type: the click takes the reading,
    // the box is answered, and only then is the dialog on top again for its OK button.
    ModalScript script({
        {isModal<MeasureSampleDialog>(), clickSimulate},
        {isModal<QMessageBox>(),
         [&](QWidget* w) {
             warning = static_cast<QMessageBox*>(w)->text();
             static_cast<QMessageBox*>(w)->accept();
         }},
        {isModal<MeasureSampleDialog>(), [&](QWidget*) { dialog.okButton()->click(); }},
    });
    dialog.measure();
    EXPECT_TRUE(script.done());
    // The first gap takes the instrument's present condition, 2, and the second the expected one,
    // 1. Swapping them would still give a plausible sentence.
    EXPECT_EQ(warning, translateToQString("THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS CURRENTLY "
                                          "M%1 WHILE IT WAS M%2 WHEN THE PROFILE WAS MEASURED.")
                           .arg(2)
                           .arg(1));
    EXPECT_FALSE(dialog.measurement().empty());
}

TEST_F(MeasureSampleTest, ANegativeExpectedConditionNeverWarns)
{
    connectMeter(Measure::Meter::Table, Measure::Meter::M3);
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    dialog.setConfirmMeasurement(false);
    dialog.setSimulatedReader(printedColour({50.0, 0.0, 0.0}));
    // One click is the whole script: neither a warning box nor a confirmation is expected to need
    // an answer.
    ModalScript script({{isModal<MeasureSampleDialog>(), clickSimulate}});
    dialog.measure();
    // Without confirmation the first measurement accepts the dialog at once.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.measurement().empty());
}

TEST_F(MeasureSampleTest, CancelForgetsTheMeasurementAndQuitLaterAccepts)
{
    {
        // The inner block ends this dialog and its script before the second pair is created.
        MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
        dialog.setSimulatedReader(printedColour({50.0, 0.0, 0.0}));
        ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                                 clickSimulate(w);
                                 // A reading has been taken by now, so the empty measurement below
                                 // shows that cancelling discards it.
                                 dialog.cancelButton()->click();
                             }}});
        dialog.measure();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.measurement().empty());
    }
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    dialog.addQuitLaterButton();
    // Quits without taking a reading. The dialog still ends as accepted, so a caller has to ask
    // quitLaterRequested() before relying on a measurement.
    ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget*) { dialog.quitLaterButton()->click(); }}});
    dialog.measure();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.quitLaterRequested());
    EXPECT_TRUE(dialog.measurement().empty());
}

// Enter goes on with the work: with the simulated instrument it takes the
// reading, then it accepts the reading; it never leaves the wizard through
// "Quit now and continue later".
TEST_F(MeasureSampleTest, EnterMeasuresThenAcceptsAndNeverQuits)
{
    // sendEvent() delivers the key at once; the pass through the event loop afterwards handles
    // what the key press has queued.
    const auto pressEnter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QCoreApplication::processEvents();
    };
    // Names the visible default button by its object name, or by its text when it has none.
    // Without such a button the result is empty.
    const auto defaultButton = [](QWidget* w) {
        QString found;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->isDefault())
                found = b->objectName().isEmpty() ? b->text() : b->objectName();
        return found;
    };
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    dialog.addQuitLaterButton();
    dialog.setSimulatedReader(printedColour({61.0, 12.0, -4.0}));
    QString before, afterReading;
    bool measuredByEnter = false;
    ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                             // A user's dialog is active, its first button focused, long
                             // before the reading; on a loaded machine the offscreen
                             // activation could come after it, and a focused button
                             // that turns default then takes the second Enter.
                             QApplication::setActiveWindow(w);
                             static_cast<MeasureSampleDialog*>(w)->simulateButton()->setFocus(Qt::TabFocusReason);
                             QCoreApplication::processEvents();
                             before = defaultButton(w);
                             pressEnter(w);
                             // The reading arrives through the event loop; a loaded
                             // machine takes longer than one pass.
                             waitUntil([&] { return !dialog.measurement().empty(); }, 60000);
                             // Asks for the dialog to be visible as well, because a first Enter
                             // that took the reading and accepted it in one go would otherwise
                             // pass.
                             measuredByEnter = !dialog.measurement().empty() && dialog.isVisible();
                             // By now the default must have moved from the simulate button to OK,
                             // or the second Enter would measure again instead of accepting.
                             afterReading = defaultButton(w);
                             pressEnter(w);
                         }}});
    dialog.measure();
    EXPECT_EQ(before.toStdString(), "SIMULATE MEASUREMENT");
    EXPECT_TRUE(measuredByEnter);
    EXPECT_EQ(afterReading.toStdString(), "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.quitLaterRequested());
    EXPECT_EQ(labOf(dialog.measurement()), (std::array<double, 3>{61.0, 12.0, -4.0}));
    // Neither way out is taken by Enter when it has the focus.
    for (QPushButton* away : {dialog.quitLaterButton(), dialog.cancelButton()})
        EXPECT_FALSE(away->autoDefault()) << away->text().toStdString();
}

TEST_F(MeasureSampleTest, AReconnectionDuringTheDialogListensAgain)
{
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    bool listeningAfter = false;
    // Both flags start with the opposite of what is expected, so the checks fail if the scripted
    // step did not run.
    bool listeningBeforeCalibration = true;
    ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget*) {
                             // A forced reconnection loses the calibration, and with it the
                             // listening. calibrateMeter() then runs the event loop within this
                             // step, and the open dialog has to start listening again without a
                             // click.
                             Measure::Meter::instance()->reconnect(true);
                             listeningBeforeCalibration = Measure::Meter::instance()->listeningForMeasurement();
                             calibrateMeter();
                             listeningAfter = Measure::Meter::instance()->listeningForMeasurement();
                             dialog.reject();
                         }}});
    dialog.measure();
    EXPECT_FALSE(listeningBeforeCalibration);
    EXPECT_TRUE(listeningAfter);
}

// Exposes the simulated measurement of the dialog.
class SimulatingDialog : public MeasureSampleDialog
{
public:
    // The using declaration below lets a case take a reading directly, with neither measure() nor
    // a modal loop.
    SimulatingDialog() : MeasureSampleDialog(nullptr, Qt::WindowFlags(), -1) {}
    using MeasureSampleDialog::simulatedMeasurement;
};

TEST_F(MeasureSampleTest, TheSimulatedInstrumentReadsWhatWasPrinted)
{
    SimulatingDialog dialog;
    // The reference differs from the printed colour in all three values and has a spectrum, so a
    // reading mixed up with it would show.
    dialog.setReferenceValues(50.0, 20.0, -15.0);
    dialog.setReferenceSpectrum(std::vector<double>(36, 0.5));
    dialog.setSimulatedReader(printedColour({47.5, 3.25, -1.5}));
    const Measure::Measurement read = dialog.simulatedMeasurement();
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(labOf(read), (std::array<double, 3>{47.5, 3.25, -1.5}));
    // The reference's reflectance is not the printed sample's.
    EXPECT_TRUE(read.labMeasurement()->GetSpectrum().empty());
    EXPECT_EQ(read.name(), "");
    double white[3];
    read.labMeasurement()->GetWhite(white);
    // The white is scaled so that its second component is 1, not 100.
    EXPECT_NEAR(white[1], 1.0, 1e-9);
}

// A host with no print world at all: the simulated instrument reads the
// caller's reference, with its reflectance when the caller gave one; a
// reader that finds a print still wins.
TEST_F(MeasureSampleTest, WithoutAPrintWorldTheSimulatedInstrumentReadsTheReference)
{
    // The variable is set but names a folder that is not created. This differs from the fixture's
    // folder, which exists and is empty and so stands for a world where nothing was printed.
    useWorld((m_world.path() + "/never made").toStdString());
    std::vector<double> spectrum;
    for (int i = 0; i < 36; ++i)
        spectrum.push_back(0.1 + 0.02 * i);
    // clang-format off
    const struct { const char* what; std::vector<double> spectrum; bool printed; } cases[] = {
        {"Lab only",        {},       false},
        {"with a spectrum", spectrum, false},
        {"printed",         spectrum, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the case's name to failures inside the loop, which would otherwise all point to the
        // same lines.
        SCOPED_TRACE(c.what);
        SimulatingDialog dialog;
        dialog.setReferenceValues(50.0, 20.0, -15.0);
        dialog.setReferenceSpectrum(c.spectrum);
        if (c.printed)
            dialog.setSimulatedReader(printedColour({47.5, 3.25, -1.5}));
        const Measure::Measurement read = dialog.simulatedMeasurement();
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(labOf(read),
                  c.printed ? (std::array<double, 3>{47.5, 3.25, -1.5}) : (std::array<double, 3>{50.0, 20.0, -15.0}));
        const std::vector<double> kept = read.labMeasurement()->GetSpectrum();
        // A printed reading carries no spectrum, even though the reference had one; a reading of
        // the reference keeps exactly what the caller gave, including nothing.
        EXPECT_EQ(kept, c.printed ? std::vector<double>() : c.spectrum);
        EXPECT_EQ(read.name(), "");
    }
}

TEST_F(MeasureSampleTest, ReferencesStartEmpty)
{
    const MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    // Zeros are also valid Lab values, so they do not tell a caller whether a reference has been
    // set.
    EXPECT_EQ(dialog.referenceValues(), (std::array<double, 3>{0.0, 0.0, 0.0}));
    EXPECT_TRUE(dialog.referenceSpectrum().empty());
}

// A sample nothing printed (no reader, or a reader that finds no print)
// reads as blank paper with the instrument's repeatability, never as the
// colour the caller expects of it, with or without its reflectance.
TEST_F(MeasureSampleTest, WithNothingPrintedTheSimulatedInstrumentReadsBlankPaper)
{
    // Runs from 0.2 to 0.55 over its 36 values, so a spectrum copied from the reference could not
    // pass for an empty one.
    std::vector<double> spectrum;
    for (int i = 0; i < 36; ++i)
        spectrum.push_back(0.2 + 0.01 * i);
    struct Case
    {
        const char* what;
        bool reader;
        std::vector<double> spectrum;
    };
    // A reader that finds no print has to behave like no reader at all, so each kind of reference
    // is tried with both.
    const Case cases[] = {
        {"no reader, Lab only", false, {}},
        {"nothing printed, Lab only", true, {}},
        {"no reader, spectral", false, spectrum},
        {"nothing printed, spectral", true, spectrum},
    };
    // The print world's paper, L 95 a 0 b -2, within the instrument's noise.
    const auto nearPaper = [](const std::array<double, 3>& lab) {
        // Adding 2 measures the distance from a b of -2. A reading of 94.8, 0.1, -2.2 passes,
        // being at most 0.2 away, while the reference 50, 20, -15 misses by 45 in L alone.
        return std::fabs(lab[0] - 95.0) < 0.5 && std::fabs(lab[1]) < 0.5 && std::fabs(lab[2] + 2.0) < 0.5;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatingDialog dialog;
        dialog.setReferenceValues(50.0, 20.0, -15.0);
        dialog.setReferenceSpectrum(c.spectrum);
        // Returns an empty optional: the reader is there but has no colour to give.
        if (c.reader)
            dialog.setSimulatedReader([] { return std::optional<std::array<double, 3>>(); });
        ASSERT_NE(dialog.simulateButton(), nullptr);
        EXPECT_TRUE(dialog.simulateButton()->isEnabled());
        const Measure::Measurement read = dialog.simulatedMeasurement();
        ASSERT_FALSE(read.empty());
        EXPECT_TRUE(nearPaper(labOf(read)));
        EXPECT_TRUE(read.labMeasurement()->GetSpectrum().empty());
        EXPECT_EQ(read.name(), "");
    }
    // Clicked in the running dialog, the paper is shown and accepted.
    MeasureSampleDialog dialog(nullptr, Qt::WindowFlags(), -1);
    dialog.setReferenceValues(50.0, 20.0, -15.0);
    ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                             clickSimulate(w);
                             EXPECT_TRUE(dialog.okButton()->isEnabled());
                             dialog.okButton()->click();
                         }}});
    EXPECT_TRUE(dialog.measure());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Compared with a tolerance, because a paper reading varies within the noise and is not an
    // exact colour.
    EXPECT_TRUE(nearPaper(labOf(dialog.measurement())));
    EXPECT_FALSE(dialog.preview()->labWidget()->isHidden());
}

// Each caller opens the dialog its own way: its title, how it describes the
// sample, whether the reading waits for OK, whether the user may quit for
// later, and what it shows beside the values. Every way shows the dialog
// whole in the user's English, as opened and with the values read: the
// heading above them, each row at its own height, the title in the bar,
// all on a 1024 x 768 screen.
TEST_F(MeasureSampleTest, EveryCallersWayShowsTheDialogWhole)
{
    // Comes before the first translation, as the texts below are looked up at once and have to be
    // in the language whose lengths are being tested.
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    QPixmap swatch(12, 12);
    swatch.fill(Qt::darkYellow);
    // The swatch goes into the text as an image, so this sample's instruction is laid out as rich
    // text and not as plain words.
    const QString spotSample = translateReplacingToQString("THE SAMPLE OF SPOT COLOR %1 '%2' (LOWERCASE)",
                                                           {"%1", pixmapToHtmlImage(swatch).toStdString()},
                                                           {"%2", "Designer Orange"}, std::string());
    const QString patch = translateToQString("THE SELECTED SAMPLE (LOWERCASE)");
    const QString page = translateToQString("PAGE %1 OF CHART '%2' (LOWERCASE)").arg(2).arg("Demo Press Chart");
    struct Way
    {
        const char* caller;
        const char* title; // null: the dialog's own
        int instrument;
        // When both are empty the dialog is not described at all and shows its placeholder.
        QString sample, place;
        bool confirm;
        bool quitLater;
        bool chartView;
    };
    // clang-format off
    const Way ways[] = {
        {"compare inks, add",          "ADD NEW MEASUREMENT",          Measure::Meter::Table,    {}, {}, true, false, false},
        {"compare inks, replace",      "REPLACE INK WITH MEASUREMENT", Measure::Meter::Table,    {}, {}, true, false, false},
        {"ink book, measure",          "MEASURE INK FOR INKBOOK",      Measure::Meter::Table,    {}, {}, true, false, false},
        {"ink book, remeasure",        "REMEASURE INK FOR INKBOOK",    Measure::Meter::Handheld, {}, {}, true, false, false},
        {"spot colour, table",         nullptr, Measure::Meter::Table,    spotSample, {}, false, true, false},
        {"spot colour, hand-held",     nullptr, Measure::Meter::Handheld, {}, spotSample, false, true, false},
        {"spot colour, last cycle",    nullptr, Measure::Meter::Table,    spotSample, {}, false, false, false},
        {"patch again",                "MEASURE PATCH AGAIN", Measure::Meter::Table, patch, page, true, false, true},
    };
    // clang-format on
    for (const Way& way : ways) {
        SCOPED_TRACE(way.caller);
        // Connected again for each way, because the instrument's class decides which instruction,
        // and so how much text, has to fit.
        connectMeter(way.instrument, Measure::Meter::M1);
        MeasureSampleDialog dialog(nullptr, Qt::Sheet, -1);
        if (way.title)
            dialog.setWindowTitle(translateToQString(way.title));
        dialog.setConfirmMeasurement(way.confirm);
        if (way.quitLater)
            dialog.addQuitLaterButton();
        if (!way.sample.isEmpty() || !way.place.isEmpty())
            dialog.setSampleDescription(way.sample, way.place);
        if (way.chartView)
            dialog.setExtraWidget(new Measure::View(nullptr));
        dialog.setReferenceValues(50.0, 20.0, -15.0);
        // Signs, three-digit numbers and decimals make these values wide, which puts the layout to
        // a harder test than short ones.
        dialog.setSimulatedReader(printedColour({47.25, -108.5, 101.75}));
        QStringList opened, read;
        bool readingShown = false;
        ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                                 QCoreApplication::processEvents();
                                 // The layout is checked before the click too, because the reading
                                 // adds the values and the confirmation and so changes the
                                 // heights.
                                 opened = ShownWhole::faultsOf(w);
                                 clickSimulate(w);
                                 // Without confirmation the click has already closed the dialog,
                                 // so there is no second layout to look at and no OK to press.
                                 if (!dialog.isVisible())
                                     return; // accepted with the reading
                                 QCoreApplication::processEvents();
                                 readingShown = !dialog.preview()->labWidget()->isHidden()
                                                && !dialog.confirmationLabel()->isHidden();
                                 read = ShownWhole::faultsOf(w);
                                 dialog.okButton()->click();
                             }}});
        ASSERT_TRUE(dialog.measure());
        ASSERT_TRUE(script.done());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(opened.isEmpty()) << "as opened: " << opened.join("; ").toStdString();
        // The other ways leave before these two are filled in, so their starting values say
        // nothing.
        if (way.confirm) {
            EXPECT_TRUE(readingShown);
            EXPECT_TRUE(read.isEmpty()) << "with the reading: " << read.join("; ").toStdString();
            EXPECT_EQ(dialog.preview()->labWidget()->titleLabel()->text(), translateToQString("MEASUREMENT"));
        }
    }
}

// The dialog grows to what it holds up to the screen, its title bar
// included: a content that needs the whole screen gets it, one a pixel
// taller is held to the screen.
TEST_F(MeasureSampleTest, TheDialogGrowsToItsContentUpToTheScreen)
{
    // Opens the dialog with an extra widget of the given height and returns the height it was
    // shown at. It also reports the height its content needs at that width, and the room the
    // screen leaves below a title bar.
    const auto shownHeight = [](int extraHeight, int* needed, int* room) {
        MeasureSampleDialog dialog(nullptr, Qt::Sheet, -1);
        auto* extra = new QWidget;
        // The width stays the same in every run, so that only the height changes what the dialog
        // needs.
        extra->setFixedSize(300, extraHeight);
        dialog.setExtraWidget(extra);
        // Stays at -1 when the scripted step does not run, which no expected height can match.
        int shown = -1;
        ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                                 QCoreApplication::processEvents();
                                 shown = w->height();
                                 *needed = w->heightForWidth(w->width());
                                 // Zero when the window has no frame around it; the style's title
                                 // bar height is then used for the room instead.
                                 const int bar = w->frameGeometry().height() - w->height();
                                 *room = w->screen()->availableGeometry().height()
                                         - (bar > 0 ? bar : w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
                                 static_cast<QDialog*>(w)->reject();
                             }}});
        dialog.measure();
        return shown;
    };
    int needed = 0, room = 0;
    shownHeight(100, &needed, &room);
    // The dialog must have space left to grow, or there would be no taller content that still
    // fits.
    ASSERT_GT(room, needed);
    // The content's height beyond the extra widget's stays the same.
    const int fitting = 100 + (room - needed);
    EXPECT_EQ(shownHeight(fitting, &needed, &room), room);
    EXPECT_EQ(needed, room);
    EXPECT_EQ(shownHeight(fitting + 1, &needed, &room), room);
    // The content really asks for one pixel more than there is, so the unchanged height above
    // comes from the limit and not from a smaller need.
    EXPECT_EQ(needed, room + 1);
}

TEST(MeasureSamplePreviewWidget, ShowsASwatchAndValuesOrNothing)
{
    MeasureSamplePreviewWidget preview(nullptr);
    preview.setLab(std::array<double, 3>{50.0, 0.0, 0.0});
    EXPECT_FALSE(preview.labWidget()->isHidden());
    ASSERT_FALSE(preview.swatch()->pixmap().isNull());
    EXPECT_EQ(preview.swatch()->pixmap().size(), QSize(64, 64));
    // Clearing has to remove both parts, or the colour of an earlier reading would remain beside
    // hidden values.
    preview.setLab(std::nullopt);
    EXPECT_TRUE(preview.labWidget()->isHidden());
    EXPECT_TRUE(preview.swatch()->pixmap().isNull());
}
