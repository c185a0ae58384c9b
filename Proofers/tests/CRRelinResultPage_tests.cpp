/*
 * Drives the relinearization result page against a fake recalibration session and checks its ink
 * list, curve display, gamut reduction and save paths. SetUp fills the session with curves whose
 * results can be worked out by hand; a test adjusts it, calls makePage for a wizard mode and then
 * initializePage. Test and wizard data share the session, so its counters and last arguments tell
 * what the page asked for. Message boxes and dialogs block the caller, so a ModalScript that
 * answers them has to exist before the call that opens one.
 */
#include "Proofers/CRRelinResultPage.h"

#include "FakeRecalibration.h"

#include "Proofers/LinearizationInkList.h"
#include "Proofers/RelinearizationCurves.h"
#include "Proofers/SelectGamutReductionDialog.h"

#include "View/tests/ModalScript.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"

#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Models/VynDeviceSettings.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>

#include <csignal>
#include <sys/wait.h>

using ProofersTest::FakeRecalibration;
using ProofersTest::headers;
using ProofersTest::ramp;

namespace {

// Builds one script step that waits for a message box, reads its text and clicks the given button.
// The text is taken first because the click ends the box. The step keeps just the pointer, so the
// QString has to outlive the script; null skips the reading. The box must offer the button, since
// Qt's button() returns null for one it lacks.
ModalScript::Step answer(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return {isModal<QMessageBox>(), [button, text](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                if (text)
                    *text = box->text();
                box->button(button)->click();
            }};
}

// Holds the objects one test works on. A test may change the session even after makePage, because
// the wizard data shares it and the page reads it again on a refresh.
class RelinResultPageTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        session = boost::make_shared<FakeRecalibration>();
        session->profile.reset(new ProfileModel(createProfileModel("Offset CMYK")));
        session->inkSet = 0;
        // Ink 0 is corrected to 50 at input 50; ink 1 has values 49 and 51
        // equally near 50 at inputs 49 and 51.
        session->correctionCurves = {ramp(0), ramp(0), ramp(10), ramp(-20)};
        // A dot gain is the input at which a curve comes nearest to 50. Inputs 49 and 51 both miss
        // by 1 while input 50 gives 60, so the tie has to go to the lower input, 49.
        session->correctionCurves[1][49] = 49;
        session->correctionCurves[1][50] = 60;
        session->correctionCurves[1][51] = 51;
        session->measuredCurves = {ramp(1), ramp(2), ramp(3), ramp(4)};
        // Around the middle, ramp(n) lies n above its input, so ramp(5) reaches 50 at 45 and
        // ramp(-5) at 55. The list test expects these as the old dot gains of inks 0 and 1.
        session->oldCurves = {ramp(5), ramp(-5), ramp(0), ramp(0)};
        // One state per ink, in ink order. The list shows 1 to 4 as ON TARGET, CORRECTED, DENSITY
        // ERROR and HUE SHIFT, and the substrate's 0 as ERROR.
        session->channelStates = {1, 2, 3, 4};
        session->substrateState = 0;
        session->recommendation = "ONE OR MORE CHANNELS WERE NOT ON TARGET.";
    }
    void TearDown() override
    {
        // The page goes first because it was built on a raw pointer to the data, which must still
        // exist while the page is destroyed. Resetting here ends them all before the base
        // fixture's TearDown; member destructors would run after it.
        page.reset();
        wizard.reset();
        data.reset();
        session.reset();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    // Builds the page for one wizard mode but does not fill it, so a test can still add a chart or
    // a proofer before initializePage. The mode affects the title, the columns, the boxes shown
    // and whether leaving the page saves.
    void makePage(int mode)
    {
        wizard = std::make_unique<WizardWithHistory>();
        data = std::make_unique<CRWizardData>(wizard.get(), mode);
        data->setRecalibration(session);
        data->setPageIds({0, 1, 2, 3, 4, 5, 6, 77});
        data->setGamutReduction({3, 3, 3, 3});
        page = std::make_unique<CRRelinResultPage>(data.get());
    }
    // A measured relinearization chart: the paper and the solids of cyan
    // and magenta.
    void addMeasurements()
    {
        const auto path = m_dir / "relin.it8";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the layout is read back from the same path.
        std::ofstream(path) << "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\n"
                               "BEGIN_DATA\nP1 0 0 0 0\nP2 100 0 0 0\nP3 0 100 0 0\nEND_DATA\n";
        auto model = Measure::Model::newFromLayout(path.string(), std::string());
        // Inside a helper, ASSERT returns from the helper alone: after a load error the chart
        // model stays unset and the calling test runs on.
        ASSERT_FALSE(model->loadError()) << model->loadErrorText();
        // One Lab triple per patch, in the order of the layout. They come back in list rows 0, 1
        // and 2, so the -37 of cyan is found in row(1)->measuredLab[1].
        const double labs[3][3] = {{95, 0.5, -2}, {55, -37, -50}, {48, 74, -3}};
        for (int i = 0; i < 3; ++i)
            model->pageIterator(2, 0)[std::size_t(i)]->measurement(4)->set(labs[i]);
        data->setChartModel(false, model);
    }
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return page->inkListModel()->index(row, column).data(role).toString();
    }
    // Reaches the item behind the list model, for flags and Lab values that tests read or set
    // directly. Row 0 is the substrate and row r is ink r - 1. The result is null if the row holds
    // another item type.
    InkLinearizationDataItem* row(int r) const
    {
        return dynamic_cast<InkLinearizationDataItem*>(page->inkListModel()->source()->rawItemAt(r));
    }
    // Flattens the curve display to its visibility flags. Entries go ink by ink, each with its
    // measured, correction and old curve, so ink i starts at 3 * i: ink 1 has entries 3, 4 and 5.
    std::vector<bool> visibleEntries() const
    {
        std::vector<bool> out;
        for (const CurveEntry& e : page->curveDisplay()->curves())
            out.push_back(e.visible);
        return out;
    }

    boost::shared_ptr<FakeRecalibration> session;
    std::unique_ptr<WizardWithHistory> wizard;
    std::unique_ptr<CRWizardData> data;
    std::unique_ptr<CRRelinResultPage> page;
};

} // namespace

TEST_F(RelinResultPageTest, ListsTheSubstrateAndEveryInkWithDotGainsAndStates)
{
    makePage(CRWizardData::ExplorerMode);
    page->initializePage();
    EXPECT_EQ(page->title(), "RELINEARIZATION RESULTS");
    EXPECT_EQ(headers(*page->inkListModel()), (std::vector<QString>{"", "INK", "DOT GAIN", "OLD DOT GAIN", "STATUS"}));
    const auto& columns = page->inkListModel()->columns();
    const int widths[] = {40, 124, 87, 87, 87};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(columns[c]->width(), widths[c]) << c;
        EXPECT_EQ(columns[c]->resizeMode(), 2) << c;
    }
    const auto inks = session->profile->inks();
    ASSERT_EQ(page->inkListModel()->rowCount(), 5);
    // clang-format off
    const struct { QString name; const char* dotGain; const char* oldDotGain; const char* state; } rows[] = {
        {"SUBSTRATE",                                         "N/A", "N/A", "ERROR"},
        {QString::fromStdString(inks[0]->displayName()),     "50",  "45",  "ON TARGET"},
        {QString::fromStdString(inks[1]->displayName()),     "49",  "55",  "CORRECTED"},
        {QString::fromStdString(inks[2]->displayName()),     "40",  "50",  "DENSITY ERROR"},
        {QString::fromStdString(inks[3]->displayName()),     "70",  "50",  "HUE SHIFT"},
    };
    // clang-format on
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(r, 1), rows[r].name) << r;
        // The correction ramps put ink 2 at 40, where 40 + 10 = 50, and ink 3 at 70, where 70 - 20
        // = 50. The substrate has no curve and reads N/A.
        EXPECT_EQ(cell(r, 2), rows[r].dotGain) << r;
        EXPECT_EQ(cell(r, 3), rows[r].oldDotGain) << r;
        EXPECT_EQ(cell(r, 4), rows[r].state) << r;
    }
    // The substrate has no check box; the inks start selected.
    EXPECT_FALSE(page->inkListModel()->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(page->inkListModel()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(page->inkListView()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(page->inkListHeader()->isSectionChecked(0));
    EXPECT_EQ(page->recommendation()->label()->text(), "ONE OR MORE CHANNELS WERE NOT ON TARGET.");
    // isHidden tells whether a child widget was hidden explicitly. isVisible would be false for
    // all of them here, because neither the page nor the wizard has been shown.
    EXPECT_FALSE(page->recommendationBox()->isHidden());
    EXPECT_TRUE(page->settingsWidget()->isHidden());
    EXPECT_FALSE(wizard->button(QWizard::CustomButton3)->isHidden());
    EXPECT_EQ(wizard->button(QWizard::CustomButton3)->text(), "FINISH");

    // Three entries per ink; only the correction curves show at first.
    ASSERT_EQ(page->curveDisplay()->curves().size(), 12u);
    // Looking at ink 1 exposes entries ordered by kind instead of by ink: entry 3 would then be
    // the measured curve of ink 3.
    const CurveEntry& measured = page->curveDisplay()->curves()[3];
    EXPECT_EQ(measured.values, session->measuredCurves[1]);
    EXPECT_FALSE(measured.connected);
    EXPECT_EQ(measured.name, inks[1]->name());
    // The curves of one ink share its base colour. Qt takes these factors as percentages, so the
    // correction curve is darkened by 3.5 and the old one lightened by 2.5.
    EXPECT_EQ(page->curveDisplay()->curves()[4].colour, inkCurveColour(inks[1], 0).darker(350));
    EXPECT_EQ(page->curveDisplay()->curves()[5].colour, inkCurveColour(inks[1], 0).lighter(250));
    EXPECT_EQ(visibleEntries(),
              (std::vector<bool>{false, true, false, false, true, false, false, true, false, false, true, false}));
}

TEST_F(RelinResultPageTest, LeavesOutOldDotGainsWithoutOldCurves)
{
    // Without old curves there is nothing to compare with: the column is dropped, and box 2, which
    // would show those curves, is both hidden and disabled.
    session->oldCurves.clear();
    makePage(CRWizardData::LauncherMode);
    page->initializePage();
    EXPECT_EQ(headers(*page->inkListModel()), (std::vector<QString>{"", "INK", "DOT GAIN", "STATUS"}));
    EXPECT_TRUE(page->showBox(2)->isHidden());
    EXPECT_FALSE(page->showBox(2)->isEnabled());
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(row(r)->oldDotGain, 0u);

    // Without correction curves the list stays empty.
    session->correctionCurves.clear();
    // The list was filled by initializePage, so the refresh has to remove the rows and not merely
    // add none.
    page->refreshRelinearization();
    EXPECT_EQ(page->inkListModel()->rowCount(), 0);
}

TEST_F(RelinResultPageTest, ShowsCurvesOfSelectedInksForTheCheckedKinds)
{
    makePage(CRWizardData::ExplorerMode);
    page->initializePage();
    auto& model = *page->inkListModel();
    // Unselecting ink 1 hides its entries whatever the boxes say.
    ASSERT_TRUE(model.setData(model.index(2, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_FALSE(row(2)->selected);
    // Box 0 stands for the measured curves. Inks 0, 2 and 3 gain their first entry, while entries
    // 3 to 5 stay off: an entry shows when its ink is selected and its kind is checked.
    page->showBox(0)->setChecked(true);
    EXPECT_EQ(visibleEntries(),
              (std::vector<bool>{true, true, false, false, false, false, true, true, false, true, true, false}));
    ASSERT_TRUE(model.setData(model.index(2, 0), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(visibleEntries(),
              (std::vector<bool>{true, true, false, true, true, false, true, true, false, true, true, false}));
    // With the correction curves off, entries 0, 3, 6 and 9 remain, the measured curve of each
    // ink.
    page->showBox(1)->setChecked(false);
    EXPECT_EQ(visibleEntries(),
              (std::vector<bool>{true, false, false, true, false, false, true, false, false, true, false, false}));

    // The header's box selects or clears every ink, never the substrate.
    page->inkListHeader()->sectionChecked(0, false);
    for (int r = 1; r < 5; ++r)
        EXPECT_FALSE(row(r)->selected) << r;
    EXPECT_TRUE(row(0)->selected);
    EXPECT_EQ(visibleEntries(), std::vector<bool>(12, false));
    // Turned off by hand to test the other direction: selecting all inks must leave the substrate
    // at false, just as clearing them left it at true.
    row(0)->selected = false;
    page->inkListHeader()->sectionChecked(0, true);
    EXPECT_FALSE(row(0)->selected);
    EXPECT_EQ(visibleEntries(),
              (std::vector<bool>{true, false, false, true, false, false, true, false, false, true, false, false}));

    // Sorting by the old dot gain orders by its value.
    const auto& columns = model.columns();
    // The comparison works as less-than: 45 for ink 0 comes before 55 for ink 1, which gives 1
    // this way round and 0 the other.
    EXPECT_EQ(columns[3]->compare(model.index(1, 3), model.index(2, 3)), 1);
    EXPECT_EQ(columns[3]->compare(model.index(2, 3), model.index(1, 3)), 0);
    EXPECT_EQ(columns[0]->compare(model.index(1, 0), model.index(2, 0)), 0);
}

TEST_F(RelinResultPageTest, RecomputesWithMeasurementsAndShowsTheirLab)
{
    makePage(CRWizardData::ExplorerMode);
    // The chart has to be in place before initializePage, which has the session compute the curves
    // from it, once.
    addMeasurements();
    page->initializePage();
    ASSERT_EQ(session->curveComputations, 1);
    EXPECT_TRUE(session->lastApply);
    EXPECT_EQ(session->lastReduction, (std::vector<double>{3, 3, 3, 3}));
    EXPECT_FALSE(row(0)->measuredLabUnknown);
    EXPECT_EQ(row(0)->measuredLab[0], 95);
    EXPECT_EQ(row(1)->measuredLab[1], -37);
    EXPECT_EQ(row(2)->measuredLab[1], 74);
    // No yellow solid was measured.
    EXPECT_TRUE(row(3)->measuredLabUnknown);
    EXPECT_FALSE(row(1)->profileLabUnknown);
    // The measured end of the tool tip is known from addMeasurements. The profile's Lab depends on
    // the profile data, so just its label is checked.
    EXPECT_TRUE(cell(0, 1, Qt::ToolTipRole).endsWith("\nMEASURED LAB: 95.0, 0.5,-2.0"))
        << cell(0, 1, Qt::ToolTipRole).toStdString();
    EXPECT_TRUE(cell(0, 1, Qt::ToolTipRole).startsWith("PROFILE LAB: "));
    // section skips the first line, the profile's Lab. An unmeasured ink prints zeros, so code
    // that needs to tell it from a real value has to look at measuredLabUnknown.
    EXPECT_EQ(cell(3, 1, Qt::ToolTipRole).section('\n', 1), "MEASURED LAB: 0.0, 0.0,0.0");
    const auto& columns = page->inkListModel()->columns();
    const auto swatch = columns[1]->defaultData(page->inkListModel()->index(1, 1), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(swatch.size(), QSize(32, 16));
}

TEST_F(RelinResultPageTest, RefreshesOnlyWhenTheGamutReductionChanges)
{
    makePage(CRWizardData::CreateLinearizationMode);
    addMeasurements();
    page->initializePage();
    ASSERT_EQ(session->curveComputations, 1);
    {
        ModalScript script({{isModal<SelectGamutReductionDialog>(), [](QWidget* w) {
                                 auto* dialog = static_cast<SelectGamutReductionDialog*>(w);
                                 EXPECT_EQ(dialog->values(), (std::vector<double>{3, 3, 3, 3}));
                                 dialog->okButton()->click();
                             }}});
        // Emitting the signal does what a click on the link would do. The dialog runs inside this
        // call, so its script is finished when the call returns.
        page->settingsWidget()->gamutReductionLink()->linkActivated("gamut");
        EXPECT_TRUE(script.done());
    }
    // OK with untouched values is no change, so nothing is computed again.
    EXPECT_EQ(session->curveComputations, 1);
    {
        ModalScript script({{isModal<SelectGamutReductionDialog>(), [](QWidget* w) {
                                 auto* dialog = static_cast<SelectGamutReductionDialog*>(w);
                                 // Editing the third ink alone turns 3, 3, 3, 3 into 3, 3, 7, 3,
                                 // both in the wizard data and in what the session receives.
                                 dialog->inputs()[2]->setText("7");
                                 dialog->okButton()->click();
                             }}});
        page->settingsWidget()->gamutReductionLink()->linkActivated("gamut");
    }
    EXPECT_EQ(session->curveComputations, 2);
    EXPECT_EQ(data->gamutReduction(), (std::vector<double>{3, 3, 7, 3}));
    EXPECT_EQ(session->lastReduction, (std::vector<double>{3, 3, 7, 3}));
    EXPECT_TRUE(session->lastApply);
    // The apply box recomputes with its state.
    page->settingsWidget()->applyLinearization()->setChecked(false);
    EXPECT_EQ(session->curveComputations, 3);
    EXPECT_FALSE(session->lastApply);
}

TEST_F(RelinResultPageTest, CreatingALinearizationSavesOnNext)
{
    makePage(CRWizardData::CreateLinearizationMode);
    page->initializePage();
    EXPECT_EQ(page->title(), "Linearization Results");
    EXPECT_TRUE(page->recommendationBox()->isHidden());
    EXPECT_FALSE(page->settingsWidget()->isHidden());
    EXPECT_TRUE(wizard->button(QWizard::CustomButton3)->isHidden());
    EXPECT_EQ(headers(*page->inkListModel()), (std::vector<QString>{"", "INK", "DOT GAIN", "OLD DOT GAIN"}));
    // The inks of the proofer's ink set, not of a profile.
    EXPECT_EQ(page->inkListModel()->rowCount(), 5);

    // Saving needs the proofer; without one the save fails and says so.
    QString text;
    ModalScript script({answer(QMessageBox::Ok, &text)});
    // QWizard calls validatePage on Next, and false keeps the user on the page after the failed
    // save.
    EXPECT_FALSE(page->validatePage());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(text, "ERROR SAVING RECALIBRATION.");
    // The save gives up before the session is asked to finalize anything.
    EXPECT_TRUE(session->finalized.empty());
}

TEST_F(RelinResultPageTest, FinishAsksWhetherToSave)
{
    makePage(CRWizardData::ExplorerMode);
    page->initializePage();
    QAbstractButton* finish = wizard->button(QWizard::CustomButton3);
    {
        QString text;
        ModalScript script({answer(QMessageBox::Cancel, &text)});
        finish->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(text, "DO YOU WANT TO SAVE THE LINEARIZATION DATA?");
    }
    // Cancel keeps the button working; No closes the wizard unsaved.
    wizard->show();
    {
        ModalScript script({answer(QMessageBox::No)});
        finish->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(session->finalized.empty());
    // The connection is gone after an answer.
    bool asked = false;
    {
        // Should a box come up after all, it is noted and rejected, so the test ends in a failed
        // expectation instead of blocking.
        ModalScript script({{isModal<QMessageBox>(), [&](QWidget* w) {
                                 asked = true;
                                 static_cast<QMessageBox*>(w)->reject();
                             }}});
        finish->click();
        QApplication::processEvents();
    }
    EXPECT_FALSE(asked);

    // Leaving forward hides the button and needs no save.
    page->initializePage();
    // In explorer mode saving is left to the finish button, whereas the same call in
    // CreateLinearizationMode saves.
    EXPECT_TRUE(page->validatePage());
    EXPECT_TRUE(finish->isHidden());
}

TEST_F(RelinResultPageTest, ReportsAFailedSaveAfterTheSessionOrTheRegistration)
{
    makePage(CRWizardData::ExplorerMode);
    // A proofer without a proof-server connection cannot take the new
    // linearization, so its registration fails after the session saved.
    data->setProofer(boost::make_shared<ProoferModel>(nullptr, "Proofer One"));
    // Two ways to fail with one message: first the session saves and the registration fails, then
    // the session itself fails.
    for (bool sessionFails : {false, true}) {
        session->finalized.clear();
        session->finalizeFails = sessionFails;
        QString text;
        ModalScript script({answer(QMessageBox::Ok, &text)});
        EXPECT_FALSE(page->saveLinearization());
        EXPECT_TRUE(script.done());
        EXPECT_EQ(text, "ERROR SAVING RECALIBRATION.");
        // The fake session records the call even when it is told to fail, so both rounds find one
        // entry; the clear above keeps the count per round.
        ASSERT_EQ(session->finalized.size(), 1u);
        // Saved (not reverted) under the proofer's new name, with the flag.
        EXPECT_EQ(session->finalized[0].rfind("_-1_"), 0u) << session->finalized[0];
        // The suffix has 7 characters. The size is tested first because it is unsigned: with 6
        // characters, size() - 7 would wrap to a huge position and compare would throw.
        EXPECT_TRUE(session->finalized[0].size() > 6
                    && session->finalized[0].compare(session->finalized[0].size() - 7, 7, " save 1") == 0)
            << session->finalized[0];
    }
}

namespace {

// A proofer's connection to a proof server of the test, with the device
// settings read from it.
class ServerConnection : public VynConnectionModel
{
public:
    explicit ServerConnection(const std::string& server)
        : VynConnectionModel(server, boost::make_shared<VynDeviceSettingsInterface>(server))
    {}
};

// The linearization is saved while the proofer's proof server is stopped
// (SIGSTOP): the write of the proofer's refinement waits with the window's
// events going on (the timer ticks before the refusal's box comes up), and
// once the connection check gives the silent server up the save is told as
// failed.
TEST_F(RelinResultPageTest, SavingOnAStoppedProofServerKeepsTheWindowsEventsGoingUntilItIsRefused)
{
    ProofingTest::prepareEnvironment();
    setenv("COMPANEL_TIMEOUT_MS", "2000", 1);
    ProofingTest::StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const auto connection = boost::make_shared<ServerConnection>(server.name);
    // Its destructor runs on every return after this point, a failed ASSERT included. Being
    // declared after server, it is destroyed before it, so the process is continued first; a
    // stopped process does not act on a signal such as SIGTERM until it gets SIGCONT.
    const struct Ends
    {
        pid_t pid;
        ~Ends()
        {
            kill(pid, SIGCONT);
            unsetenv("COMPANEL_TIMEOUT_MS");
        }
    } ends{server.pid};
    makePage(CRWizardData::CreateLinearizationMode);
    data->setProofer(boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Sim Proofer 24")));
    // Filled while the server still runs, so the stop affects the save alone.
    page->initializePage();
    int status = 0;
    kill(server.pid, SIGSTOP);
    // kill just sends the signal. With WUNTRACED, waitpid returns once the child has really
    // stopped, so the save cannot reach a server that is still running.
    waitpid(server.pid, &status, WUNTRACED);

    // The -1 marks a box that did not come, and 0 one that came before the first tick; both fail
    // the check below.
    int ticks = 0, ticksAtTheBox = -1;
    // The timer fires only while this thread processes events. validatePage blocks the test, so
    // ticks counted by the time the box opens come from events handled during the save.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QString text;
    ModalScript script({{isModal<QMessageBox>(),
                         [&](QWidget* w) {
                             ticksAtTheBox = ticks;
                             auto* box = static_cast<QMessageBox*>(w);
                             text = box->text();
                             box->button(QMessageBox::Ok)->click();
                         }}},
                       120000);
    EXPECT_FALSE(page->validatePage());
    EXPECT_TRUE(script.done());
    EXPECT_GT(ticksAtTheBox, 0) << "the window's events stood still while the stopped server was written to";
    EXPECT_EQ(text, "ERROR SAVING RECALIBRATION.");
    // The session finalized once, so the failure reported is that of the proofer's registration.
    ASSERT_EQ(session->finalized.size(), 1u);
}

} // namespace
