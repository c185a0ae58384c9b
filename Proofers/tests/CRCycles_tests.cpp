#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/CRPrintPage.h"
#include "Proofers/CRResultPage.h"
#include "Proofers/CRSummaryPage.h"
#include "Proofers/CRWizardData.h"
#include "Proofers/ChartInstance.h"
#include "Proofers/CheckAndRecalibrateWizard.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "Proofers/tests/RecalibrationFixture.h"

#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DevicePreferencesModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <lcms2.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

QString tr(const char* key) { return translateToQString(key); }

// A proofer with media and a proof folder that the wizard may register and
// lock.
class CyclesConnection : public RefinementTest::DeviceConnection
{
public:
    std::string folder;
    bool registerDevice(const std::string&) override { return true; }
    bool lockFree = true;
    bool lock(const std::string&) override { return lockFree; }
    bool unlock(const std::string&) override { return true; }
    bool hasDryingTime(const std::string&) const override { return true; }
    std::string proofFolder() const override { return folder; }
    bool setRefinement(const std::string&, const std::string& name) override
    {
        refinement = name;
        return true;
    }
    std::pair<double, double> mediaSize(const std::string&) const override { return {420.0, 297.0}; }
};

CAndRTolerances tolerancesWithin(double limit)
{
    CAndRTolerances t;
    t.useAverageDE = t.useMaximumDE = t.useSubstrateDE = t.usePrimariesDE = t.useGreyDE = true;
    t.averageDE = t.maximumDE = t.substrateDE = t.primariesDE = t.greyDE = limit;
    return t;
}

class CRCyclesTest : public RecalibrationTest::RecalibrationFixture
{
protected:
    void SetUp() override
    {
        RecalibrationTest::RecalibrationFixture::SetUp();
        fs::create_directories(m_dir / "layouts");
        fs::create_directories(m_dir / "hot");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        connection->folder = (m_dir / "hot").string();
        m_saved = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
        Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
        Measure::Meter::instance()->reconnect(true);
    }
    void TearDown() override
    {
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(m_saved);
        huemeasure::setLayoutFolder(std::string());
        RecalibrationTest::RecalibrationFixture::TearDown();
    }
    boost::shared_ptr<ProoferModel> proofer()
    {
        if (!m_proofer)
            m_proofer = boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
        return m_proofer;
    }
    // Next through the measure pages up to the cycle's result page; the
    // simulated meter reads each page when Next asks for it.
    static void nextToResult(CheckAndRecalibrateWizard& wizard)
    {
        const int result = wizard.pageId(CycleResult);
        QElapsedTimer waited;
        waited.start();
        while (wizard.currentId() != result && waited.elapsed() < 30000) {
            wizard.next();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_EQ(wizard.currentId(), result);
    }
    // The simulated meter of the current cycle reads the chart lighter than
    // the profile promises: a proofer that has drifted.
    static void driftMeter(CheckAndRecalibrateWizard& wizard, double lightness)
    {
        const auto pages = wizard.cycleMeasurePages(wizard.cycleCount());
        ASSERT_TRUE(pages && wizard.data()->chart);
        const std::string& text = wizard.data()->chart->GetText();
        cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
        ASSERT_TRUE(it8);
        const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
        const int fields[3] = {cmsIT8FindDataFormat(it8, "LAB_L"), cmsIT8FindDataFormat(it8, "LAB_A"),
                               cmsIT8FindDataFormat(it8, "LAB_B")};
        std::ostringstream out;
        out << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
            << "NUMBER_OF_SETS " << rows << "\nBEGIN_DATA\n";
        for (int row = 0; row < rows; ++row)
            out << cmsIT8GetDataRowCol(it8, row, 0) << ' ' << cmsIT8GetDataRowColDbl(it8, row, fields[0]) + lightness
                << ' ' << cmsIT8GetDataRowColDbl(it8, row, fields[1]) << ' '
                << cmsIT8GetDataRowColDbl(it8, row, fields[2]) << '\n';
        out << "END_DATA\n";
        cmsIT8Free(it8);
        pages->setDummyMeasurements(boost::make_shared<TCgats>(TCgats::FromText(out.str())));
    }
    // WarningWidget has no meta-object of its own: looked for by cast.
    static QString warningOf(QWizardPage* page)
    {
        QStringList texts;
        for (auto* child : page->findChildren<QWidget*>())
            if (auto* w = dynamic_cast<WarningWidget*>(child); w && w->hasWarning())
                texts << w->label()->text();
        return texts.join(" | ");
    }

    boost::shared_ptr<CyclesConnection> connection = boost::make_shared<CyclesConnection>();
    boost::shared_ptr<ProoferModel> m_proofer;
    CAndRTolerances m_saved;
};

TEST_F(CRCyclesTest, CheckWithinToleranceRecordsTheCheckAndEndsWithoutRecalibrating)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(50.0));
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    ASSERT_EQ(wizard.currentId(), 207);
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print);
    EXPECT_EQ(print->title(), tr("PROOF CHECK CHART"));
    auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(wizard.data()->recalibration());
    ASSERT_TRUE(session) << warningOf(print).toStdString();
    EXPECT_EQ(session->mode(), int(ProoferRecalibrationSession::WizardSession));
    ASSERT_TRUE(print->chartInstance()) << warningOf(print).toStdString();
    EXPECT_EQ(print->chartInstance()->name(), "Check and Recalibrate Chart");
    EXPECT_EQ(print->chartInstance()->description().title, "Proofer One\nCheck Chart");
    EXPECT_EQ(wizard.data()->chart, session->generateChart(nullptr));
    const auto model = wizard.data()->measureModel(true);
    ASSERT_TRUE(model) << warningOf(print).toStdString();
    EXPECT_EQ(print->preview()->model(), model);
    EXPECT_EQ(model->nrSamples(), wizard.data()->chart->GetNrSamples(0));
    EXPECT_EQ(print->nextId(), 208);
    EXPECT_TRUE(wizard.page(208));
    // Re-entering the page keeps the session and its chart.
    print->initializePage();
    EXPECT_EQ(wizard.data()->recalibration(), session);

    nextToResult(wizard);
    auto* result = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->warningWidget()->hasWarning()) << warningOf(result).toStdString();
    EXPECT_TRUE(result->isProcessed());
    ASSERT_EQ(wizard.data()->cycleStatistics.size(), 1u);
    EXPECT_TRUE(wizard.data()->cycleStatistics[0].allOnTarget);
    EXPECT_EQ(result->title(), tr("RESULT OF CHECK AND RECALIBRATE: CHECK ITERATION"));
    const QString next = wizardButtonName(&wizard, QWizard::NextButton);
    EXPECT_EQ(result->nextInstruction()->text(),
              tr("CLICK %1 TO LEAVE THE WIZARD. NO RECALIBRATION WILL BE PERFORMED.").arg(next));
    EXPECT_TRUE(result->finishInstruction()->text().isEmpty());
    EXPECT_FALSE(result->finishButton()->isVisible());
    EXPECT_EQ(result->nextId(), 31000);
    // Nothing to improve: no suggestion of further cycles.
    EXPECT_FALSE(result->recalibrationHint()->isVisible());
    // The samples view with its contents label; the chart view highlights.
    EXPECT_EQ(result->stackedWidget()->currentWidget(), result->statisticsWidget());
    EXPECT_EQ(result->contentsLabel()->text(), tr("CONTENTS:"));
    result->viewComboBox()->setCurrentIndex(0);
    EXPECT_EQ(result->contentsLabel()->text(), tr("HIGHLIGHT:"));
    EXPECT_EQ(result->stackedWidget()->currentWidget(), result->measureView());
    result->viewComboBox()->setCurrentIndex(1);
    EXPECT_EQ(result->contentsLabel()->text(), tr("CONTENTS:"));
    result->highlightComboBox()->setCurrentIndex(3); // substrate
    EXPECT_FALSE(result->measureView()->highlightedPatches().empty());
    result->setHighlightIndex(9); // outside the lists: nothing changes
    EXPECT_FALSE(result->measureView()->highlightedPatches().empty());
    EXPECT_EQ(result->pageSpinBox()->isEnabled(), model->nrPages(0) > 1);

    // Entering again does not hand the measurements over a second time.
    result->initializePage();
    EXPECT_EQ(session->processedCount(), 1);

    wizard.next();
    ASSERT_EQ(wizard.currentId(), 31000) << warningOf(result).toStdString();
    EXPECT_EQ(wizard.currentPage()->title(), tr("CHECK COMPLETE"));
    LocalDateTime date;
    int kind = -1;
    bool within = false;
    ASSERT_TRUE(proofer()->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, int(ProoferModel::Check));
    EXPECT_TRUE(within);
    wizard.hide();
}

TEST_F(CRCyclesTest, CheckOutOfToleranceRunsRecalibrationCyclesAndSavesTheLast)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(1.0));
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    ASSERT_EQ(wizard.currentId(), 207);
    driftMeter(wizard, 3.0);
    nextToResult(wizard);
    auto* check = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(check);
    ASSERT_EQ(wizard.data()->cycleStatistics.size(), 1u);
    EXPECT_FALSE(wizard.data()->cycleStatistics[0].allOnTarget);
    const QString next = wizardButtonName(&wizard, QWizard::NextButton);
    EXPECT_EQ(check->nextInstruction()->text(), tr("CLICK %1 TO START RECALIBRATING").arg(next));
    EXPECT_EQ(check->finishInstruction()->text(),
              tr("CLICK %1 TO LEAVE THE WIZARD. NO RECALIBRATION WILL BE PERFORMED.").arg(tr("FINISH CHECK")));
    EXPECT_TRUE(check->finishButton()->isVisible());
    EXPECT_EQ(check->finishButton()->text(), tr("FINISH CHECK"));
    EXPECT_EQ(check->nextId(), 207);
    EXPECT_TRUE(check->recalibrationHint()->isVisible());

    // Next adds the first recalibration iteration and goes to its print page.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 310);
    EXPECT_EQ(wizard.cycleCount(), 1);
    EXPECT_FALSE(check->finishButton()->isVisible());
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print);
    EXPECT_EQ(print->title(), tr("PROOF RECALIBRATION CHART") + ": " + tr("ITERATION %1").arg(1));
    EXPECT_EQ(print->chartInstance()->description().title, "Proofer One\nRecalibration Chart - Iteration 1");
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled());
    driftMeter(wizard, 3.0);
    nextToResult(wizard);
    auto* cycle = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->title(), tr("RESULT OF CHECK AND RECALIBRATE: ITERATION %1").arg(1));
    EXPECT_EQ(cycle->finishInstruction()->text(),
              tr("CLICK %1 TO SAVE THE RECALIBRATION AND LEAVE THE WIZARD.").arg(tr("FINISH")));
    // The finish button saves: the best measured state under a new name.
    cycle->onFinishClicked();
    ASSERT_EQ(wizard.currentId(), 31000) << warningOf(cycle).toStdString();
    EXPECT_EQ(wizard.currentPage()->title(), tr("CHECK AND RECALIBRATE COMPLETE"));
    LocalDateTime date;
    int kind = -1;
    bool within = true;
    ASSERT_TRUE(proofer()->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, int(ProoferModel::Recalibration));
    EXPECT_FALSE(proofer()->refinementName().empty());
    wizard.hide();
}

TEST_F(CRCyclesTest, PrintingNeedsTheHotFolderAndRemovesCancelledFiles)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(2.0));
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print && print->chartInstance());
    const auto files = [this] {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(m_dir / "hot"))
            out.push_back(entry.path().filename().string());
        return out;
    };
    // clang-format off
    const struct { std::string folder; bool cancel; std::string error; } cases[] = {
        {"", false, "Could not get mounted hot folder"},
        {"hot", true, ""},
        // No proof-server connection in the test: no workflow to print with.
        {"hot", false, "Could not create temporary workflow"},
    };
    // clang-format on
    for (const auto& c : cases) {
        connection->folder = c.folder.empty() ? std::string() : (m_dir / c.folder).string();
        Progress progress;
        if (c.cancel)
            progress.cancel();
        std::string error;
        try {
            EXPECT_TRUE(print->printChart(&progress, std::string()));
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.folder << " nrproc=" << print->chartInstance()->cgats()->GetNrProcessColors(0)
                                  << " valid=" << print->chartInstance()->cgats()->GetErrorCode();
        if (c.cancel)
            EXPECT_TRUE(files().empty()) << files().front();
    }
    wizard.hide();
}

TEST_F(CRCyclesTest, MissingProfileLeavesNoSessionAndRefusesNext)
{
    connection->profile = "";
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print);
    EXPECT_FALSE(wizard.data()->recalibration());
    EXPECT_EQ(warningOf(print), tr("COULD NOT FIND RECALIBRATION"));
    EXPECT_FALSE(print->validatePage());
    wizard.next();
    EXPECT_EQ(wizard.currentId(), 207);
    wizard.hide();
}

} // namespace

namespace {

TEST(CRLaunchTest, RefusalNamesTheProoferForEachReadinessCode)
{
    // clang-format off
    const struct { int code; const char* key; } cases[] = {
        {0, "ERROR: DEVICE %1 IS CURRENTLY LOCKED"},
        {1, "ERROR: DEVICE %1 IS CURRENTLY DISABLED"},
        {2, "ERROR: DEVICE %1 IS USING AN OLD XYZ PROFILE"},
        {8, "ERROR: DEVICE %1 HAS AN EXISTING RECALIBRATION THAT CANNOT BE LOADED"},
        {3, "ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1"},
        {-1, "ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(recalibrationRefusalMessage(c.code, "Proofer One"), tr(c.key).arg("Proofer One")) << c.code;
}

TEST_F(CRCyclesTest, LauncherDoesNotShowAWizardItCannotLock)
{
    connection->lockFree = false;
    ProoferPreferencesModel print;
    print.assign(true, 90, false, 1, 0.0);
    EXPECT_EQ(runCheckAndRecalibrateWizard(proofer(), false, print), -1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].startsWith(tr("UNABLE TO GET A LOCK ON THE OUTPUT DEVICE %1.").arg("'Proofer One'")));
}

} // namespace

namespace {

TEST_F(CRCyclesTest, LinearizationRunMakesTheWedgeChartOnItsFirstPage)
{
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::LinearizationOnly);
    wizard.data()->relinearizationInkValues.assign(6, 3.0);
    ASSERT_TRUE(wizard.setupPages(true));
    wizard.show();
    ASSERT_EQ(wizard.currentId(), 0);
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->isCycle());
    EXPECT_EQ(print->title(), tr("PROOF RELINEARIZATION CHART"));
    auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(wizard.data()->recalibration());
    ASSERT_TRUE(session) << warningOf(print).toStdString();
    EXPECT_EQ(session->mode(), int(ProoferRecalibrationSession::LinearizationSession));
    ASSERT_TRUE(print->chartInstance()) << warningOf(print).toStdString();
    EXPECT_EQ(print->chartInstance()->name(), "Relinearization Chart");
    EXPECT_EQ(print->chartInstance()->description().title, "Proofer One\nRelinearization Chart");
    EXPECT_EQ(wizard.data()->chart, session->relinearizationChart());
    EXPECT_TRUE(wizard.data()->measureModel(false));
    EXPECT_EQ(print->nextId(), 1);
    EXPECT_TRUE(wizard.page(1));
    wizard.hide();
}

} // namespace
