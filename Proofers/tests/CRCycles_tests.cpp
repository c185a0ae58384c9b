#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/CRPrintPage.h"
#include "Proofers/CRResultPage.h"
#include "Proofers/CRSummaryPage.h"
#include "Proofers/CRWizardData.h"
#include "View/ProgressDialog.h"
#include "WizardParts/ChartInstance.h"
#include "AppServices/TextLookup.h"
#include "Proofers/CheckAndRecalibrateWizard.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "Proofers/tests/RecalibrationFixture.h"
#include "Proofers/tests/TextLayoutCheck.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Models/VynDeviceSettings.h"
#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/tests/KeyPresses.h"

#include "AppServices/ProcessHandles.h"
#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/Progress.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Models/DevicePreferencesModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/MeasurePageWizardPage.h"
#include "WizardParts/tests/MeasurePagesTestSupport.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

QString tr(const char* key) { return translateToQString(key); }

// A proofer with media and a proof folder that the wizard may register and
// lock.
class CyclesConnection : public RefinementTest::DeviceConnection
{
public:
    using DeviceConnection::DeviceConnection;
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
        printworld::setFolder((m_dir / "world").string());
        setProoferDrift(0.0);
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
        printworld::setFolder(std::string());
        RecalibrationTest::RecalibrationFixture::TearDown();
    }
    // The proofer in the print world: its profile, drifted by so much.
    void setProoferDrift(double drift)
    {
        printworld::DeviceSpec spec;
        spec.name = "Proofer One";
        spec.profile = (m_dir / "cms" / "profiles" / "Proof Paper.icc").string();
        spec.seed = 7;
        spec.drift = drift;
        printworld::World world;
        ASSERT_TRUE(world.setDevice(spec));
    }
    // There is no proof server here to send the print page's chart to: the
    // test writes the page's chart into the hot folder, plays the proof
    // server and prints the newest chart of the hot folder on the proofer.
    // A transform stands for the proof server's colour pipeline.
    void printCurrentChart(CheckAndRecalibrateWizard& wizard, printworld::InkTransform transform = nullptr)
    {
        auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
        ASSERT_TRUE(print && print->chartInstance());
        std::string error;
        ASSERT_FALSE(
            print->chartInstance()->write((m_dir / "hot").string(), print->chartInstance()->name(), &error).empty())
            << error;
        fs::path newest;
        for (const auto& entry : fs::directory_iterator(m_dir / "hot"))
            if (entry.path().extension() == ".tif"
                && (newest.empty() || fs::last_write_time(entry) >= fs::last_write_time(newest)))
                newest = entry.path();
        ASSERT_FALSE(newest.empty());
        printworld::World world;
        const auto chart = printworld::readChartFile(newest.string(), &error);
        ASSERT_TRUE(chart) << error;
        ASSERT_TRUE(printworld::printChart(world, "Proofer One", *chart, &error, transform)) << error;
        // The next chart may carry the same time stamp in its name.
        for (const auto& entry : fs::directory_iterator(m_dir / "hot"))
            fs::remove(entry.path());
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
        const QDeadlineTimer limit(30000);
        while (wizard.currentId() != result && !limit.hasExpired()) {
            wizard.next();
            processEventsWaiting(kEventWaitTickMs);
        }
        ASSERT_EQ(wizard.currentId(), result);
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

TEST_F(CRCyclesTest, CheckResultAtTheWizardsSizeDrawsEveryTextWholeAndApart)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(0.01));
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    printCurrentChart(wizard);
    nextToResult(wizard);
    auto* result = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(result);
    // The page settles (and the wizard takes its place on the screen)
    // before the size is fixed.
    processEventsWaiting(500);
    wizard.setFixedSize(QSize(1024, 768) - (wizard.frameGeometry().size() - wizard.size()));
    QApplication::processEvents();
    // The wizard keeps within the size asked for; its own bounds may make it
    // a little narrower.
    ASSERT_LE(wizard.frameGeometry().width(), 1024);
    ASSERT_GE(wizard.frameGeometry().width(), 960);
    ASSERT_EQ(wizard.frameGeometry().height(), 768);
    const QStringList overlaps = TextLayout::overlappingTexts(result);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join('\n').toStdString();
    const QStringList cut = TextLayout::cutTexts(result) + TextLayout::cutCells(result);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    const QStringList raw = TextLayout::rawKeys(&wizard);
    EXPECT_TRUE(raw.isEmpty()) << raw.join('\n').toStdString();
}

// Back from the tolerances dialog, the keyboard stands on the wizard's
// button that goes on, so that Return means Next rather than the link again.
TEST_F(CRCyclesTest, BackFromTheTolerancesDialogReturnGoesOn)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(0.01));
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    printCurrentChart(wizard);
    nextToResult(wizard);
    auto* result = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(result);
    QApplication::setActiveWindow(&wizard);
    auto* link = result->findChild<QLabel*>(QStringLiteral("CHANGE TOLERANCES"));
    ASSERT_TRUE(link);
    link->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), link);
    // The dialog is closed as soon as it is up.
    QString dialog;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != &wizard) {
            dialog = QString::fromLatin1(modal->metaObject()->className());
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        }
    });
    closer.start(10);
    Q_EMIT link->linkActivated(QStringLiteral("change tolerances"));
    closer.stop();
    EXPECT_FALSE(dialog.isEmpty());
    // The wizard's own focus widget: the one it gives the keyboard to as it
    // is active again.
    QWidget* focus = wizard.focusWidget();
    const QList<QAbstractButton*> goOn = {wizard.button(QWizard::CommitButton), wizard.button(QWizard::NextButton),
                                          wizard.button(QWizard::FinishButton)};
    ASSERT_TRUE(focus);
    EXPECT_TRUE(goOn.contains(focus)) << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    EXPECT_TRUE(focus->isVisible() && focus->isEnabled());
}

// By keys alone, on the check's print page and on the recalibration's one
// that Next leads to: each opens on its print button; Space sends the chart,
// the button turns into the print's cancel, and a Return pressed then (the
// key a user presses once more to make sure, or to go on) does not cancel
// it: no "Proofing was cancelled."; once sent, Return goes on.
TEST_F(CRCyclesTest, ByKeysEachPrintPageOpensOnItsButtonAndTheKeyThatPrintedNeverCancels)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(1.0));
    setProoferDrift(1.0);
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    processEventsWaiting(30);
    for (const int printPage : {207, 310}) {
        SCOPED_TRACE(printPage == 207 ? "the check's print page" : "the recalibration's print page");
        ASSERT_EQ(wizard.currentId(), printPage);
        auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
        ASSERT_TRUE(print);
        auto* widget = dynamic_cast<FeedBackPrintWidget*>(print->printWidget());
        ASSERT_TRUE(widget);
        QPushButton* button = widget->feedBackWidget()->button();
        EXPECT_EQ(KeyPresses::keyboardOf(wizard), button);
        // The rest holds whatever the page opened on.
        button->setFocus(Qt::OtherFocusReason);
        // The chart goes to the proof server as the test plays it.
        std::atomic<bool> keyed{false};
        std::atomic<bool> cancelled{false};
        print->printImplementation()->setPrintFunction(
            [&](Progress* progress, std::string&) {
                while (!keyed && !progress->isCancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                cancelled = progress->isCancelled();
            },
            true);
        QString buttonMeanwhile;
        QTimer::singleShot(0, [&] {
            buttonMeanwhile = button->text();
            KeyPresses::pressKeyIn(wizard, Qt::Key_Return);
            keyed = true;
        });
        KeyPresses::pressKey(button, Qt::Key_Space);
        EXPECT_EQ(buttonMeanwhile, tr("CANCEL"));
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text(), tr("CHART SUCCESSFULLY SENT TO PROOFER."));
        EXPECT_EQ(wizard.currentId(), printPage);
        printCurrentChart(wizard);
        ASSERT_EQ(KeyPresses::keyboardOf(wizard), wizard.button(QWizard::NextButton));
        KeyPresses::pressKeyIn(wizard, Qt::Key_Return);
        processEventsWaiting(30);
        ASSERT_NE(wizard.currentId(), printPage);
        nextToResult(wizard);
        ASSERT_FALSE(wizard.data()->cycleStatistics.back().allOnTarget);
        if (printPage == 207) {
            // Next starts recalibrating.
            wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
            KeyPresses::pressKeyIn(wizard, Qt::Key_Return);
            processEventsWaiting(30);
        }
    }
}

TEST_F(CRCyclesTest, CheckWithinToleranceRecordsTheCheckAndEndsWithoutRecalibrating)
{
    // As the program has them: the profiles' process inks come from the
    // loaded ink books, their monitor colours through the display link.
    colorObjectDatabaseModel()->inkBooks()->loadChildren(true, nullptr, nullptr);
    ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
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

    printCurrentChart(wizard);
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
    // The suggestion of further cycles stands on every result page.
    EXPECT_TRUE(result->recalibrationHint()->isVisible());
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

    // The details lie across the page: one row per ink of the proofer's
    // output profile, each named with a colon and showing its ink's swatch.
    auto* channels =
        dynamic_cast<ColorValueWidget*>(result->findChild<QWidget*>(QStringLiteral("REFINED COLOR VALUES")));
    ASSERT_TRUE(channels);
    const auto inks = proofer()->outputProfile()->inks();
    ASSERT_GE(inks.size(), 4u);
    ASSERT_EQ(channels->valueLabels().size(), inks.size());
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const QString row = QString::number(i + 1);
        EXPECT_TRUE(channels->findChild<QLabel*>(QStringLiteral("CHANNEL LABEL ") + row)->text().endsWith(':')) << i;
        const QImage icon = channels->findChild<QLabel*>(QStringLiteral("CHANNEL ICON ") + row)->pixmap().toImage();
        ASSERT_FALSE(icon.isNull()) << i;
        EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32),
                  colorObjectSwatchPixmap(inks[i]).toImage().convertToFormat(QImage::Format_RGB32))
            << i;
    }
    const QColor cyan =
        channels->findChild<QLabel*>(QStringLiteral("CHANNEL ICON 1"))->pixmap().toImage().pixelColor(8, 8);
    EXPECT_GT(cyan.blue(), cyan.red() + 50);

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
    setProoferDrift(1.0);
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    ASSERT_EQ(wizard.currentId(), 207);
    printCurrentChart(wizard);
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
    // The refinement's history, one entry per chart patch with the check's
    // reading of it.
    const auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(wizard.data()->recalibration());
    ASSERT_TRUE(session && session->procRefinement());
    const std::vector<CRChannelHistory>& history = wizard.data()->channelHistory;
    ASSERT_FALSE(history.empty());
    for (const CRChannelHistory& entry : history)
        EXPECT_EQ(entry.records.size(), 1u);
    const std::vector<RecalibrationSampleHistory> library = session->sampleHistories();
    ASSERT_EQ(library.size(), history.size());
    for (std::size_t k = 0; k < library[0].channels.size(); ++k)
        EXPECT_DOUBLE_EQ(history[0].curve[k], 1.0 - library[0].channels[k]);
    EXPECT_EQ(history[0].records.back().lab, library[0].steps.back().lab);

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
    printCurrentChart(wizard);
    nextToResult(wizard);
    auto* cycle = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->title(), tr("RESULT OF CHECK AND RECALIBRATE: ITERATION %1").arg(1));
    // Each recorded cycle adds the entry's latest step.
    for (std::size_t i = 0; i < history.size(); ++i) {
        ASSERT_EQ(history[i].records.size(), 2u) << i;
        EXPECT_EQ(history[i].value, session->sampleHistories()[i].state) << i;
    }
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

// The result page takes the cycle's measurements in on entry under its
// progress dialog, on the GUI thread, processing events at each update: a
// user's click on Cancel and Escape, given while it runs and before the
// dialog shows, wait until it has ended: the page stays, no question opens,
// and the measurements are in; the window's timers go on meanwhile (a timer
// of each round of events). Then the held input comes: the cancel's question, answered Yes,
// ends the run.
TEST_F(CRCyclesTest, TheUsersCancelAndEscapeWhileTheResultPageTakesTheMeasurementsInWaitUntilItHasEnded)
{
    const QString question = tr("YOUR WORK WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?");
    {
        m_messages.clear();
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(1.0));
        setProoferDrift(1.0);
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
        ASSERT_TRUE(wizard.setupPages(false));
        wizard.show();
        printCurrentChart(wizard);
        nextToResult(wizard);
        wizard.next();
        ASSERT_EQ(wizard.currentId(), 310);
        printCurrentChart(wizard);
        const int result = wizard.pageId(CycleResult);
        // At each round of events while a progress dialog is over the
        // page: the user's input at the first, the page's state at each.
        bool given = false, visibleDuring = false;
        int pageDuring = -1, roundsDuring = 0;
        std::size_t questionsDuring = 0;
        QTimer round;
        round.setInterval(0);
        QObject::connect(&round, &QTimer::timeout, [&] {
            QWidget* page = wizard.currentPage();
            if (!page || !page->findChild<ProgressDialog*>())
                return;
            if (!given) {
                given = true;
                QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
                QTest::keyClick(&wizard, Qt::Key_Escape);
            }
            pageDuring = wizard.currentId();
            visibleDuring = wizard.isVisible();
            questionsDuring = std::size_t(std::count(m_messages.begin(), m_messages.end(), question));
            ++roundsDuring;
        });
        round.start();
        {
            // As nextToResult, but with no round of events once the input
            // is given: the page's entry has it to hold.
            const QDeadlineTimer limit(30000);
            while (wizard.currentId() != result && !given && !limit.hasExpired()) {
                wizard.next();
                if (!given)
                    processEventsWaiting(kEventWaitTickMs);
            }
            round.stop();
            EXPECT_EQ(wizard.currentId(), result);
            EXPECT_EQ(wizard.data()->cycleStatistics.size(), 2u) << "the measurements were not taken in";
        }
        ASSERT_TRUE(given) << "the page's work ran without a progress dialog";
        EXPECT_EQ(pageDuring, result);
        EXPECT_TRUE(visibleDuring) << "the held input ended the run inside the work";
        EXPECT_EQ(questionsDuring, 0u) << "the held input asked its question inside the work";
        EXPECT_GE(roundsDuring, 1) << "the window's timers stood still";
        EXPECT_TRUE(waitUntil([&] { return !wizard.isVisible(); })) << "the held input did not come after";
        EXPECT_GE(std::count(m_messages.begin(), m_messages.end(), question), 1);
        wizard.hide();
    }
}

// A recalibration the user finishes while its last cycle is out of
// tolerance is saved, but no success: the summary says so instead of its
// congratulation, and the run's end is told why; a report the run could not
// write (a full disk) is told on the summary with its file and reason.
TEST_F(CRCyclesTest, ARecalibrationFinishedOutOfToleranceIsNoSuccessAndItsUnwrittenReportsAreTold)
{
    const fs::path reports = m_dir / "logs" / "checkandrecalibrate";
    fs::create_directories(reports);
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "reports on a full disk" : "reports written");
        std::unique_ptr<FullDisk> full;
        if (fullDisk) {
            full = std::make_unique<FullDisk>(reports.string());
            if (!full->available() || !full->fill()) {
                std::printf("not run here: a full disk\n");
                continue;
            }
        }
        ASSERT_EQ(TRECAL_Setup(reports.c_str()), 0);
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(0.01));
        setProoferDrift(1.0);
        m_proofer.reset();
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
        ASSERT_TRUE(wizard.setupPages(false));
        wizard.show();
        printCurrentChart(wizard);
        nextToResult(wizard);
        wizard.next();
        ASSERT_EQ(wizard.currentId(), 310);
        printCurrentChart(wizard);
        nextToResult(wizard);
        auto* cycle = dynamic_cast<CRResultPage*>(wizard.currentPage());
        ASSERT_TRUE(cycle);
        cycle->onFinishClicked();
        ASSERT_EQ(wizard.currentId(), 31000) << warningOf(cycle).toStdString();
        const auto* text = wizard.currentPage()->findChild<QLabel*>(QStringLiteral("SUMMARY TEXT"));
        ASSERT_TRUE(text);
        const QStringList lines = text->text().split('\n');
        EXPECT_EQ(lines.front(), tr("THE RECALIBRATION WAS SAVED, BUT IT FAILED ON ONE OR MORE THRESHOLDS."));
        const auto session = wizard.data()->recalibration();
        ASSERT_TRUE(session);
        const std::string outcome = outOfToleranceOutcome(*session);
        EXPECT_EQ(outcome.rfind("the recalibration failed on one or more thresholds after 1 recalibration cycle: ", 0),
                  0u)
            << outcome;
        EXPECT_NE(outcome.find(" over its limit 0.01"), std::string::npos) << outcome;
        const auto recalibration = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(session);
        ASSERT_TRUE(recalibration);
        if (!fullDisk) {
            EXPECT_EQ(lines.size(), 1) << text->text().toStdString();
            EXPECT_TRUE(recalibration->reportProblems().empty());
        } else {
            // The check's report and the cycle's, each with its file.
            ASSERT_EQ(recalibration->reportProblems().size(), 2u);
            ASSERT_EQ(lines.size(), 4) << text->text().toStdString();
            EXPECT_EQ(lines[1], QString());
            for (int k = 0; k < 2; ++k) {
                const std::string problem = recalibration->reportProblems()[std::size_t(k)];
                EXPECT_EQ(problem.rfind(reports.string() + "/Proofer One ", 0), 0u) << problem;
                EXPECT_NE(problem.find(k == 0 ? " Check.txt: " : " Cycle 2.txt: "), std::string::npos) << problem;
                EXPECT_EQ(problem.substr(problem.size() - std::strlen("No space left on device")),
                          "No space left on device");
                EXPECT_EQ(lines[2 + k], translateReplacingToQString("A REPORT OF THE RUN COULD NOT BE WRITTEN: %1",
                                                                    {"%1", problem}, std::string()));
                EXPECT_EQ(unwrittenReportSentence(problem), "the report " + problem.substr(0, problem.rfind(": "))
                                                                + " could not be written: No space "
                                                                  "left on device");
            }
        }
        wizard.hide();
        TRECAL_ForgetReportFolder();
    }
    // A check within tolerance finished: no failure.
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(50.0));
    setProoferDrift(0.0);
    m_proofer.reset();
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    printCurrentChart(wizard);
    nextToResult(wizard);
    ASSERT_TRUE(wizard.data()->recalibration());
    EXPECT_EQ(outOfToleranceOutcome(*wizard.data()->recalibration()), "");
    wizard.hide();
}

// The default tolerances, every one of them in use.
CAndRTolerances defaultTolerances()
{
    CAndRTolerances t;
    t.useAverageDE = t.useMaximumDE = t.useSubstrateDE = t.usePrimariesDE = t.useGreyDE = true;
    t.averageDE = 2.0;
    t.maximumDE = 4.0;
    t.substrateDE = 1.0;
    t.primariesDE = 2.0;
    t.greyDE = 2.0;
    return t;
}

TEST_F(CRCyclesTest, ADriftedProoferFailsItsCheckRecalibratesWithinToleranceAndFailsAgainWhenItDriftsFurther)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(defaultTolerances());
    setProoferDrift(0.5);
    // A check and, as long as the proofer is out of tolerance, recalibration
    // cycles, each chart printed on the proofer and measured; the check's
    // verdict and the number of cycles it took.
    auto checkAndRecalibrate = [this](bool recalibrate, std::vector<double>* averages) {
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
        EXPECT_TRUE(wizard.setupPages(false));
        wizard.show();
        printCurrentChart(wizard);
        nextToResult(wizard);
        const auto& statistics = wizard.data()->cycleStatistics;
        EXPECT_EQ(statistics.size(), 1u);
        const bool checkPassed = !statistics.empty() && statistics[0].allOnTarget;
        if (averages && !statistics.empty())
            averages->push_back(statistics.back().values[0]);
        while (recalibrate && !statistics.back().allOnTarget && statistics.size() <= 4) {
            wizard.next();
            EXPECT_TRUE(dynamic_cast<CRPrintPage*>(wizard.currentPage())) << wizard.currentId();
            printCurrentChart(wizard);
            nextToResult(wizard);
            if (averages)
                averages->push_back(statistics.back().values[0]);
        }
        const bool onTarget = statistics.back().allOnTarget;
        if (recalibrate && statistics.size() > 1) {
            // The finish button saves the recalibration as the proofer's.
            auto* result = dynamic_cast<CRResultPage*>(wizard.currentPage());
            EXPECT_TRUE(result);
            if (result)
                result->onFinishClicked();
            EXPECT_EQ(wizard.currentId(), 31000);
        }
        wizard.hide();
        return std::make_pair(checkPassed, onTarget ? int(statistics.size()) - 1 : -1);
    };
    std::vector<double> averages;
    const auto [firstCheck, cycles] = checkAndRecalibrate(true, &averages);
    EXPECT_FALSE(firstCheck);
    EXPECT_GE(cycles, 1) << "within every tolerance after so many cycles";
    EXPECT_LE(cycles, 4);
    ASSERT_GE(averages.size(), 2u);
    EXPECT_LT(averages[1], averages[0]) << "the first recalibration improves on the check";
    EXPECT_FALSE(proofer()->refinementName().empty());
    // The next check prints through the saved recalibration and passes.
    EXPECT_TRUE(checkAndRecalibrate(false, nullptr).first);
    // A month later the proofer has drifted further: its check fails again.
    printworld::World world;
    ASSERT_TRUE(world.age("Proofer One", 24.0 * 30.0));
    EXPECT_FALSE(checkAndRecalibrate(false, nullptr).first);
}

TEST_F(CRCyclesTest, AChartNeverPrintedReadsAsBlankPaperAndIsNotChecked)
{
    // The print job got lost: the instrument reads bare paper everywhere,
    // and the measure page takes none of it.
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(defaultTolerances());
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    const auto blankSaid = [&] {
        auto* page = dynamic_cast<MeasurePageWizardPage*>(wizard.currentPage());
        return page && page->label()->text().startsWith("THE SHEET READS AS BLANK PAPER");
    };
    const QDeadlineTimer limit(30000);
    while (!blankSaid() && !limit.hasExpired() && wizard.currentId() != wizard.pageId(CycleResult)) {
        wizard.next();
        processEventsWaiting(kEventWaitTickMs);
    }
    ASSERT_TRUE(blankSaid()) << wizard.currentId();
    processEventsWaiting(300);
    EXPECT_TRUE(blankSaid());
    EXPECT_NE(wizard.currentId(), wizard.pageId(CycleResult));
    EXPECT_TRUE(wizard.data()->cycleStatistics.empty());
    const auto model = wizard.data()->measureModel(true);
    ASSERT_TRUE(model);
    for (unsigned i = 0; i < unsigned(model->nrSamples()); ++i) {
        const double* lab = model->sample(i)->measurement(4)->measurement();
        ASSERT_TRUE(lab) << i;
        EXPECT_NEAR(lab[0], printworld::blankPaper().L, 0.5) << i;
    }
    wizard.hide();
}

// A host with no print world: the simulated instrument reads the session's
// own chart, so the check finds the proofer on target.
TEST_F(CRCyclesTest, WithoutAPrintWorldTheCheckReadsTheSessionsChart)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(defaultTolerances());
    printworld::setFolder((m_dir / "no world here").string());
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    nextToResult(wizard);
    ASSERT_EQ(wizard.data()->cycleStatistics.size(), 1u);
    EXPECT_TRUE(wizard.data()->cycleStatistics[0].allOnTarget);
    EXPECT_LT(wizard.data()->cycleStatistics[0].values[0], 0.5);
    // Read, not blank paper: the patches' colours reach the measure model.
    const auto model = wizard.data()->measureModel(true);
    ASSERT_TRUE(model);
    double darkest = 100.0;
    for (unsigned i = 0; i < unsigned(model->nrSamples()); ++i)
        if (const double* measured = model->sample(i)->measurement(4)->measurement())
            darkest = std::min(darkest, measured[0]);
    EXPECT_LT(darkest, printworld::blankPaper().L - 30.0);
    wizard.hide();
}

// The charts are printed in the proofer's inks: the measure pages take what
// its output profile says of their patches, for inks no ink book knows.
TEST_F(CRCyclesTest, TheMeasurePagesPredictTheChartByTheProofersOutputProfile)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(defaultTolerances());
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    const QDeadlineTimer limit(30000);
    while (!dynamic_cast<MeasurePageWizardPage*>(wizard.currentPage()) && !limit.hasExpired()
           && wizard.currentId() != wizard.pageId(CycleResult)) {
        wizard.next();
        processEventsWaiting(kEventWaitTickMs);
    }
    ASSERT_TRUE(dynamic_cast<MeasurePageWizardPage*>(wizard.currentPage())) << wizard.currentId();
    const auto params = wizard.data()->cycleMeasureParams();
    ASSERT_TRUE(params && params->model());
    EXPECT_TRUE(predictsAsProfile(params->patchPrediction(), proofer()->outputProfile()));
    wizard.hide();
}

// Strategies that are not the proofer's: one made for another channel
// order, one made for a proofer that lays down twice the ink.
std::vector<double> swappedChannels(const std::vector<double>& percent, void*)
{
    std::vector<double> out = percent;
    if (out.size() >= 2)
        std::swap(out[0], out[1]);
    return out;
}
std::vector<double> halvedInk(const std::vector<double>& percent, void*)
{
    std::vector<double> out = percent;
    for (double& v : out)
        v *= 0.5;
    return out;
}

TEST_F(CRCyclesTest, AChartPrintedThroughTheWrongStrategyFailsTheCheck)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(defaultTolerances());
    // Returns the check's statistics after printing its chart through the
    // pipeline given.
    auto check = [this](printworld::InkTransform transform) {
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
        EXPECT_TRUE(wizard.setupPages(false));
        wizard.show();
        printCurrentChart(wizard, transform);
        nextToResult(wizard);
        const auto statistics = wizard.data()->cycleStatistics;
        auto* result = dynamic_cast<CRResultPage*>(wizard.currentPage());
        EXPECT_TRUE(result);
        const QString instruction = result ? result->nextInstruction()->text() : QString();
        wizard.hide();
        return std::make_pair(statistics, instruction);
    };
    const QString next = tr("CLICK %1 TO START RECALIBRATING");
    const auto [right, rightText] = check(nullptr);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_TRUE(right[0].allOnTarget) << "average " << right[0].values[0];
    // clang-format off
    const struct { const char* fault; printworld::InkTransform transform; double atLeast; } cases[] = {
        {"channels swapped", &swappedChannels, 10.0},
        {"half the ink",     &halvedInk,       20.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto [wrong, text] = check(c.transform);
        ASSERT_EQ(wrong.size(), 1u) << c.fault;
        EXPECT_FALSE(wrong[0].allOnTarget) << c.fault;
        EXPECT_GT(wrong[0].values[0], c.atLeast) << c.fault;
        std::printf("check printed with %s: average dE %.2f (right strategy %.2f)\n", c.fault, wrong[0].values[0],
                    right[0].values[0]);
        EXPECT_TRUE(text.startsWith(next.left(next.indexOf("%1")))) << c.fault << ": " << text.toStdString();
    }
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
        // No proof-server connection in the test: no workflow to print with,
        // and no chart left in the folder.
        {"hot", false, localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED.", {"%1", "server"}, "")},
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
        if (!c.folder.empty())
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

// The program may have another window open (the log window) while the
// settings file's wizard runs: the launcher still returns when the wizard
// ends, with the wizard's answer.
TEST_F(CRCyclesTest, LauncherReturnsTheWizardsAnswerWhileAnotherWindowStaysOpen)
{
    QWidget other;
    other.show();
    ProoferPreferencesModel print;
    print.assign(true, 90, false, 1, 0.0);
    auto returned = std::make_shared<bool>(false);
    // The wizard is closed once it shows (its set-up waits for the server
    // with the events going first). Only an event loop that the closed
    // wizard did not end keeps the launcher running: a guard ends it after
    // many looks, so that the fault fails the test instead of hanging it.
    auto closed = std::make_shared<bool>(false);
    auto looks = std::make_shared<int>(0);
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [returned, closed, looks] {
        if (!*closed) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* wizard = dynamic_cast<CheckAndRecalibrateWizard*>(w); wizard && wizard->isVisible()) {
                    *closed = true;
                    wizard->reject();
                }
            return;
        }
        if (!*returned && ++*looks == 1000)
            QCoreApplication::exit(7);
    });
    watch.start();
    const int result = runCheckAndRecalibrateWizard(proofer(), false, print);
    *returned = true;
    watch.stop();
    EXPECT_TRUE(*closed) << "the wizard never showed";
    EXPECT_LT(*looks, 1000) << "the closed wizard did not end the launcher";
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(other.isVisible());
    // The guard may have come among the wizard's last events all the same:
    // its exit would end every later event loop of this test program at
    // once. An application loop of its own takes the exit back.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

namespace {

TEST_F(CRCyclesTest, TheRunsSessionTakesTheRunsTolerancesNotThePreferences)
{
    const CAndRTolerances preferred = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::LinearizationOnly);
    wizard.data()->relinearizationInkValues.assign(6, 3.0);
    CAndRTolerances run = preferred;
    run.averageDE = preferred.averageDE + 0.25;
    run.relinearizationDeltaH = preferred.relinearizationDeltaH + 1.5;
    wizard.data()->tolerances = run;
    ASSERT_TRUE(wizard.setupPages(true));
    wizard.show();
    auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(wizard.data()->recalibration());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->tolerances(), run);
    EXPECT_EQ(GeneralPreferences::instance()->checkAndRecalibrateTolerances(), preferred);
    wizard.hide();
}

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

namespace {

// The test proofer on a proof server of the test, which the test stops
// (SIGSTOP): the inline instrument, the connection check and the write of
// the proofer's refinement go to that server; the rest is the test's. The
// look-ups of the instrument are counted.
class StoppedServerConnection : public CyclesConnection
{
public:
    explicit StoppedServerConnection(const std::string& server)
        : CyclesConnection(server, boost::make_shared<VynDeviceSettingsInterface>(server))
    {}
    int inlineDeviceIdentification(const std::string& name) const override
    {
        ++lookups;
        return VynConnectionModel::inlineDeviceIdentification(name);
    }
    bool setRefinement(const std::string& name, const std::string& refinement) override
    {
        return VynConnectionModel::setRefinement(name, refinement);
    }
    mutable int lookups = 0;
};

// A proof server (proofsimd) the test stops; its client gives a request up
// after 2 s. Going on again at the end, so that the connection ends.
class CRStoppedServerTest : public CRCyclesTest
{
protected:
    void SetUp() override
    {
        CRCyclesTest::SetUp();
        ProofingTest::prepareEnvironment();
        setenv("COMPANEL_TIMEOUT_MS", "2000", 1);
        m_server = std::make_unique<ProofingTest::StoppableServer>();
        ASSERT_FALSE(m_server->name.empty());
        m_connection = boost::make_shared<StoppedServerConnection>(m_server->name);
        m_connection->folder = (m_dir / "hot").string();
        m_proofer = boost::shared_ptr<ProoferModel>(new ProoferModel(m_connection, "Proofer One"));
    }
    void TearDown() override
    {
        goOn();
        m_proofer.reset();
        m_connection.reset();
        m_server.reset();
        unsetenv("COMPANEL_TIMEOUT_MS");
        CRCyclesTest::TearDown();
    }
    void stop()
    {
        int status = 0;
        kill(m_server->pid, SIGSTOP);
        waitpid(m_server->pid, &status, WUNTRACED);
    }
    void goOn()
    {
        if (m_server)
            kill(m_server->pid, SIGCONT);
    }
    // Counts the GUI thread's 10-ms timer.
    struct Ticks
    {
        Ticks()
        {
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                ++count;
                if (onTick)
                    onTick();
            });
            timer.start();
        }
        QTimer timer;
        int count = 0;
        std::function<void()> onTick;
    };

    std::unique_ptr<ProofingTest::StoppableServer> m_server;
    boost::shared_ptr<StoppedServerConnection> m_connection;
};

// The wizard is set up while the proofer's proof server is stopped: its
// first page's session asks the server for the proofer's inline instrument
// with the window's events going on (the timer ticks), the server's silence
// ends at the client's bound, and the page then opens with its session and
// chart without asking the server again.
TEST_F(CRStoppedServerTest, SettingUpKeepsTheWindowsEventsGoingAndTheFirstPageOpensWithoutAskingTheServer)
{
    stop();
    CheckAndRecalibrateWizard wizard(nullptr, m_proofer, CheckAndRecalibrateWizard::FromExplorer);
    Ticks ticks;
    ASSERT_TRUE(wizard.setupPages(false));
    EXPECT_GT(ticks.count, 0) << "the window's events stood still while the stopped server was asked";
    EXPECT_EQ(m_connection->lookups, 1);
    ASSERT_TRUE(wizard.data()->recalibration());
    wizard.show();
    EXPECT_EQ(m_connection->lookups, 1) << "the page asked the server as it opened";
    auto* print = dynamic_cast<CRPrintPage*>(wizard.currentPage());
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->chartInstance()) << warningOf(print).toStdString();
    EXPECT_EQ(warningOf(print), QString());
    wizard.hide();
}

// A recalibration is finished while the proof server is stopped: the write
// of the proofer's new refinement waits with the window's events going on,
// a close of the window meanwhile neither asks the user nor ends the run,
// and once the connection check gives the silent server up the save is
// refused with its word, the wizard stays on the result page and the
// device history records nothing.
TEST_F(CRStoppedServerTest, FinishingARecalibrationKeepsTheWindowsEventsGoingAndIsRefusedWithItsWord)
{
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(tolerancesWithin(1.0));
    setProoferDrift(1.0);
    CheckAndRecalibrateWizard wizard(nullptr, m_proofer, CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    wizard.show();
    printCurrentChart(wizard);
    nextToResult(wizard);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), 310);
    printCurrentChart(wizard);
    nextToResult(wizard);
    auto* cycle = dynamic_cast<CRResultPage*>(wizard.currentPage());
    ASSERT_TRUE(cycle);
    const int result = wizard.currentId();
    stop();
    m_messages.clear();
    Ticks ticks;
    bool closeTried = false;
    ticks.onTick = [&] {
        if (!closeTried) {
            closeTried = true;
            wizard.close();
        }
    };
    cycle->onFinishClicked();
    EXPECT_GT(ticks.count, 0) << "the window's events stood still while the stopped server was written to";
    EXPECT_TRUE(closeTried);
    EXPECT_TRUE(wizard.isVisible()) << "a close during the save ended the run";
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();
    EXPECT_EQ(wizard.currentId(), result);
    EXPECT_EQ(warningOf(cycle), tr("ERROR APPLYING RECALIBRATION TO DEVICE"));
    LocalDateTime date;
    int kind = -1;
    bool within = true;
    EXPECT_TRUE(!m_proofer->lastSetupItem(date, kind, within) || kind != int(ProoferModel::Recalibration));
    wizard.hide();
}

} // namespace
