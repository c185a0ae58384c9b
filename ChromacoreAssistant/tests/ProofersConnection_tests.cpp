// The proofers explorer in a main window of the started program follows the
// proof-server connection: the list while the control runs, the
// "NO CONNECTION" notice while it does not, and only while it is the
// window's current context.
#include "ChromacoreAssistant/tests/StartedProgramFixture.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WindowController.h"
#include "Controller/tests/MainWindowsTestSupport.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ProgressDialog.h"
#include "Proofers/ProoferReadiness.h"
#include "Proofers/ProofersExplorerController.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "Widgets/tests/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <utility>

#include <sys/wait.h>

namespace {

using namespace ProofingTest;

class ProofersConnectionTest : public StartedProgramTest
{
protected:
    ProofersExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer =
            dynamic_cast<ProofersExplorerController*>(window->libraryController()->sectionExplorer(ProofersSection));
        if (explorer)
            window->libraryController()->setSection(ProofersSection);
        return explorer;
    }
    QWidget* shown() const { return window->contextArea()->currentWidget(); }
    // The control goes, as when the preferences switch the proof server off.
    static void disconnect()
    {
        VynConnectControl::destroy();
        announceProofServerConnected(false);
    }
};

TEST_F(ProofersConnectionTest, TheCurrentExplorerSwitchesBetweenListAndNoticeWithTheConnection)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(window->currentContext(), explorer);
    EXPECT_EQ(shown(), explorer->listView());

    disconnect();
    EXPECT_TRUE(waitUntil([&] { return shown() == explorer->noticeLabel(); }));
    EXPECT_EQ(explorer->itemView(), nullptr);

    ASSERT_TRUE(VynConnectControl::create(server.name()));
    EXPECT_TRUE(waitUntil([&] { return shown() == explorer->listView(); }));
    EXPECT_EQ(explorer->itemView(), explorer->listView());
}

TEST_F(ProofersConnectionTest, TheListSortsTheProofersByNameAtFirst)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const QHeaderView* header = explorer->listView()->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ProofersConnectionTest, TheListAsksRoomForTwoRows)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ColorObjectListView* list = explorer->listView();
    EXPECT_EQ(list->visibleRowCount(), 2);
    EXPECT_EQ(list->sizeHint().height(), list->heightForRows(2));
}

TEST_F(ProofersConnectionTest, AnExplorerThatIsNotCurrentIsLeftAlone)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    window->libraryController()->setSection(InkBooksSection);
    ContextController* other = window->currentContext();
    ASSERT_NE(other, explorer);
    QWidget* otherView = shown();

    disconnect();
    processEventsFor(200);
    EXPECT_EQ(window->currentContext(), other);
    EXPECT_EQ(shown(), otherView);
    // Shown again, it finds the control gone.
    window->libraryController()->setSection(ProofersSection);
    EXPECT_EQ(shown(), explorer->noticeLabel());
}

TEST_F(ProofersConnectionTest, TheNoticeOffersTheRefreshOnARightClick)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    disconnect();
    ASSERT_TRUE(waitUntil([&] { return shown() == explorer->noticeLabel(); }));
    EXPECT_EQ(explorer->noticeLabel()->contextMenuPolicy(), Qt::CustomContextMenu);

    QStringList offered;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                offered << action->text();
            menu->close();
        }
    });
    reader.start(20);
    Q_EMIT explorer->noticeLabel()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(offered, QStringList{window->actions()->action(ActionId::RefreshProofers)->text()});
}

// The proof server of the settings goes away while the list shows its
// proofers: Refresh Proofers says in the list's place that it cannot be
// reached, and logs it; once it answers again, the refresh lists them again.
TEST_F(ProofersConnectionTest, ALostProofServerIsToldInTheListsPlaceAndTheProofersComeBackOnceItAnswers)
{
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_EQ(shown(), explorer->listView());
    ASSERT_TRUE(waitUntil([&] { return explorer->listView()->model()->rowCount() > 0; }));
    const int listed = explorer->listView()->model()->rowCount();
    QAction* refresh = window->actions()->action(ActionId::RefreshProofers);
    ASSERT_NE(refresh, nullptr);
    ASSERT_TRUE(refresh->isEnabled());

    const uint16_t port = server.port();
    server.stop();
    refresh->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown() == explorer->noticeLabel(); }));
    const QString said = explorer->noticeLabel()->text();
    EXPECT_TRUE(said.contains(QString::fromStdString(server.name()))) << said.toStdString();
    EXPECT_TRUE(said.contains("cannot be reached")) << said.toStdString();
    EXPECT_TRUE(log->hasError("Proofers: the proof server " + server.name()
                              + " of the settings cannot be reached; no proofers are listed\n"));
    EXPECT_TRUE(refresh->isEnabled());

    ProofServerPeer again(port);
    refresh->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown() == explorer->listView(); }));
    EXPECT_TRUE(waitUntil([&] { return explorer->listView()->model()->rowCount() == listed; }));
}

} // namespace

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "Models/ProoferModel.h"
#include "View/TranslatedTexts.h"

#include <QItemSelectionModel>

#include <filesystem>

#include <boost/make_shared.hpp>

namespace {

TEST_F(ProofersConnectionTest, RefineInksOnAProoferWithAnUnfinishedTaskSaysSoInItsToolTip)
{
    // The demo proofer with a linearization file gets the demo proof profile.
    ASSERT_TRUE(
        server.sim().write(7, 1, "Output/Prn/Config/Profile", -1, companel::WireValue::ofString("Proof Paper")));
    ProofersExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_NE(incompleteWorkModel(), nullptr);
    ColorObjectListView* view = explorer->listView();
    ASSERT_TRUE(waitUntil([&] { return view->model() && view->model()->rowCount() > 0; }));
    QItemSelectionModel* selection = view->selectionModel();
    bool refinable = false;
    for (int row = 0; row < view->model()->rowCount() && !refinable; ++row) {
        selection->select(view->model()->index(row, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        refinable = explorer->canRefineInks();
    }
    ASSERT_TRUE(refinable);
    QAction* refine = window->actions()->action(ActionId::RefineInks);
    ASSERT_TRUE(waitUntil([&] { return refine->isEnabled(); }));
    const QString plain = refine->toolTip();
    const QString line = translateToQString("UNFINISHED REFINE INKS TASK.");
    EXPECT_FALSE(plain.contains(line));

    const auto proofer = explorer->selectedProofer();
    std::filesystem::create_directories(std::filesystem::path(folders.cms) / "w");
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime(2024, 5, 6, 70));
    record->StationId = proofer->stationId();
    record->CmsId = proofer->deviceId();
    record->StrategyName = "Offset to Proof";
    incompleteWorkModel()->storeRefineInksRecord(ProoferLookup{[] { return 0; }, [] { return 0; }}, record, {}, {});
    ASSERT_TRUE(explorer->hasUnfinishedTask());

    // Selected again, the action carries the task's line; without a proofer
    // it is given back as it was.
    const QModelIndex current = selection->selectedRows().value(0);
    selection->clearSelection();
    selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(waitUntil([&] { return refine->toolTip() == plain + "\n" + line; })) << refine->toolTip().toStdString();
    selection->clearSelection();
    EXPECT_TRUE(waitUntil([&] { return refine->toolTip() == plain; })) << refine->toolTip().toStdString();
    incompleteWorkModel()->removeRefineInksRecord(
        ProoferLookup{[proofer] { return proofer->stationId(); }, [proofer] { return proofer->deviceId(); }});
}

} // namespace

namespace {

// A settings file naming a proofer the server does not have: both
// recalibration launchers refuse with the name asked for and the ones there
// are, and show no wizard.
TEST_F(StartedProgramTest, TheRecalibrationLaunchersNameTheProoferNotFoundAndTheProofersThereAre)
{
    const std::string path = dir.path().toStdString() + "/recalibrate.ini";
    std::ofstream(path) << "[Wizard]\nType=2\nLogPath=" << dir.path().toStdString()
                        << "\n[Recalibration]\nProoferName=No Such Proofer\n";
    WizardInitializationSettings settings(path);
    ASSERT_TRUE(settings.loadFromFile());
    QStringList names;
    for (int i = 0; i < colorObjectDatabaseModel()->proofers()->numProofers(); ++i)
        names << QString::fromStdString(colorObjectDatabaseModel()->proofers()->proofer(i)->prooferName());
    ASSERT_FALSE(names.isEmpty());
    // The program's texts are translated: each sentence is the catalogue's.
    const QString expected =
        "3|" + translateToQString("INITIALIZATION ERROR") + "|" + translateToQString("PROOFER NOT FOUND") + " "
        + translateToQString("THE SETTINGS FILE NAMES THE PROOFER \"%1\".").arg("No Such Proofer") + " "
        + translateToQString("THE PROOF SERVER HAS: %1. PUT ONE OF THEM AS PROOFERNAME IN THE SECTION "
                             "[RECALIBRATION] OF THE SETTINGS FILE.")
              .arg(names.join(", "));
    using Launcher = int (*)(WizardInitializationSettings&, ProgressDialog&);
    const Launcher launchers[] = {&ChromacoreAssistantApplication::runCheckAndRecalibrate,
                                  &ChromacoreAssistantApplication::runInlineCheckAndRecalibrate};
    for (const Launcher launch : launchers) {
        ProgressDialog dialog(nullptr, QStringLiteral("INITIALIZING CHECK AND RECALIBRATE WIZARD"), QString(), nullptr);
        const int before = int(alerts().size());
        EXPECT_EQ(launch(settings, dialog), -1);
        ASSERT_EQ(alerts().size(), before + 1);
        EXPECT_EQ(alerts().back().toStdString(), expected.toStdString());
    }
}

} // namespace

namespace {

// A proof server gone before the inline run is the reason given, not the
// proofer's readiness.
TEST_F(StartedProgramTest, TheInlineLauncherSaysTheProofServerCannotBeReachedWhenItIsGone)
{
    ASSERT_GT(colorObjectDatabaseModel()->proofers()->numProofers(), 0);
    const std::string name = colorObjectDatabaseModel()->proofers()->proofer(0)->prooferName();
    const std::string path = dir.path().toStdString() + "/recalibrate.ini";
    std::ofstream(path) << "[Wizard]\nType=3\nLogPath=" << dir.path().toStdString()
                        << "\n[Recalibration]\nProoferName=" << name << "\n";
    WizardInitializationSettings settings(path);
    ASSERT_TRUE(settings.loadFromFile());
    const std::string serverName = server.name();
    server.stop();
    ProgressDialog dialog(nullptr, QStringLiteral("INITIALIZING CHECK AND RECALIBRATE WIZARD"), QString(), nullptr);
    EXPECT_EQ(ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(settings, dialog), -1);
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().back().toStdString(),
              ("3|" + translateToQString("INITIALIZATION ERROR") + "|"
               + translateReplacingToQString("THE PROOF SERVER %1 CANNOT BE REACHED. START THE CHECK AGAIN.",
                                             Placeholder("%1", serverName), std::string()))
                  .toStdString());
}

} // namespace

namespace {

// A proofer without an output profile is refused with what the user can do.
TEST_F(StartedProgramTest, TheInlineLauncherSaysWhatToDoWithAProoferWithoutAnOutputProfile)
{
    const auto proofers = colorObjectDatabaseModel()->proofers();
    boost::shared_ptr<ProoferModel> plain;
    for (int i = 0; !plain && i < proofers->numProofers(); ++i)
        if (const auto p = proofers->proofer(i); p && prooferRecalibrationReadiness(p) == 3)
            plain = p;
    ASSERT_TRUE(plain);
    const std::string path = dir.path().toStdString() + "/recalibrate.ini";
    std::ofstream(path) << "[Wizard]\nType=3\nLogPath=" << dir.path().toStdString()
                        << "\n[Recalibration]\nProoferName=" << plain->prooferName() << "\n";
    WizardInitializationSettings settings(path);
    ASSERT_TRUE(settings.loadFromFile());
    ProgressDialog dialog(nullptr, QStringLiteral("INITIALIZING CHECK AND RECALIBRATE WIZARD"), QString(), nullptr);
    EXPECT_EQ(ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(settings, dialog), -1);
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().back().toStdString(),
              ("3|" + translateToQString("INITIALIZATION ERROR") + "|"
               + translateToQString("ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1")
                     .arg(QString::fromStdString(plain->prooferName()))
               + " "
               + translateToQString("THE PROOFER HAS NO OUTPUT PROFILE. SET ONE WITH SET PROFILE IN THE PROOFERS "
                                    "SECTION OF THE MAIN WINDOW."))
                  .toStdString());
}

} // namespace

namespace {

// The started program on a proof server in a process of its own, which a
// test stops (SIGSTOP) as an operator or a hung machine does. Its replies
// are given up after three seconds.
class StartedProgramOnAStoppableServerTest : public ProofingTest::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        ProofingTest::prepareEnvironment();
        ASSERT_FALSE(server.name.empty());
        setenv("COMPANEL_TIMEOUT_MS", "3000", 1);
        setLoggingFolder(dir.path().toStdString());
        const std::string path = dir.path().toStdString() + "/wizard.ini";
        std::ofstream(path) << "[Wizard]\nType=1\nLogPath=" << dir.path().toStdString()
                            << "\n[Paths]\nColorSettings=" << folders.cms << "\nCurves=" << folders.dgc
                            << "\nProofServer=" << server.name << "\n";
        WizardInitializationSettings settings(path);
        ASSERT_TRUE(settings.loadFromFile());
        app()->setSettings(settings);
        SpectroPreferences::instance()->setUseDummySpectro(true);
        Progress progress;
        ASSERT_EQ(app()->initialize(&progress), 0);
        ASSERT_TRUE(VynConnectControl::isInitialized());
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__());
    }
    void TearDown() override
    {
        resume();
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        closeAllMainWindows();
        shutDownStartedAssistant();
        unsetenv("COMPANEL_TIMEOUT_MS");
        LoggedTest::TearDown();
    }
    static ChromacoreAssistantApplication* app()
    {
        return static_cast<ChromacoreAssistantApplication*>(Application::instance());
    }
    void stop()
    {
        int status = 0;
        kill(server.pid, SIGSTOP);
        waitpid(server.pid, &status, WUNTRACED);
    }
    void resume()
    {
        int status = 0;
        kill(server.pid, SIGCONT);
        waitpid(server.pid, &status, WCONTINUED | WNOHANG);
    }

    QTemporaryDir dir;
    ProofingTest::ColourSettingsFolders folders;
    ProofingTest::StoppableServer server;
};

// The settings file's proofer, looked up by the inline launcher while the
// proof server is stopped and the proofers were not read since: the server
// is asked with the launch's events going (a timer resumes it), and the
// proofer found is judged, not reported missing.
TEST_F(StartedProgramOnAStoppableServerTest, TheInlineLauncherLooksTheProoferUpOnAStoppedServerWithTheEventsGoing)
{
    const auto proofers = colorObjectDatabaseModel()->proofers();
    boost::shared_ptr<ProoferModel> plain;
    for (int i = 0; !plain && i < proofers->numProofers(); ++i)
        if (const auto p = proofers->proofer(i); p && prooferRecalibrationReadiness(p) == 3)
            plain = p;
    ASSERT_TRUE(plain);
    const std::string path = dir.path().toStdString() + "/recalibrate.ini";
    std::ofstream(path) << "[Wizard]\nType=3\nLogPath=" << dir.path().toStdString()
                        << "\n[Recalibration]\nProoferName=" << plain->prooferName() << "\n";
    WizardInitializationSettings settings(path);
    ASSERT_TRUE(settings.loadFromFile());

    stop();
    proofers->unloadChildren();
    bool stopped = true;
    int resumedInsideALookUp = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (stopped && !QApplication::activeModalWidget()) {
            resume();
            stopped = false;
            ++resumedInsideALookUp;
        }
    });
    timer.start();
    ProgressDialog dialog(nullptr, QStringLiteral("INITIALIZING CHECK AND RECALIBRATE WIZARD"), QString(), nullptr);
    EXPECT_EQ(ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(settings, dialog), -1);
    EXPECT_EQ(resumedInsideALookUp, 1) << "the launch's events stood still while the stopped server was asked";
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().back().toStdString(),
              ("3|" + translateToQString("INITIALIZATION ERROR") + "|"
               + translateToQString("ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1")
                     .arg(QString::fromStdString(plain->prooferName()))
               + " "
               + translateToQString("THE PROOFER HAS NO OUTPUT PROFILE. SET ONE WITH SET PROFILE IN THE PROOFERS "
                                    "SECTION OF THE MAIN WINDOW."))
                  .toStdString());
}

} // namespace
