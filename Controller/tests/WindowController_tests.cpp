/*
 * Drives the windows of the real Application, mostly by triggering an action found by its number
 * and checking the effect. The fixture creates one window per test and closes whatever windows are
 * open afterwards. Actions that open a modal dialog block inside trigger(), so a timer or script
 * must be ready beforehand to inspect and close it. Settings, environment, URL handlers and the
 * meter are shared by the process, so changes to them are undone. The press simulator test starts
 * a second program and follows it through /proc, and the last test compares the shown keys with
 * the English text file.
 */
#include "AppServices/tests/TestSupport.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextStackWidget.h"
#include "Controller/ExplorerController.h"
#include "Widgets/Labels.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowActionTable.h"
#include "Controller/WindowController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "View/DetectSpectroDialog.h"
#include "View/DropTargetWindow.h"
#include "View/KeywordsManagerDialog.h"
#include "View/MainWindow.h"
#include "View/tests/ModalScript.h"
#include "View/ProxyAction.h"
#include "View/SplashScreen.h"
#include "WindowTestSupport.h"
#include "Controller/PressSimulatorWindow.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <filesystem>
#include <fstream>
#include <sys/types.h>
#include <unistd.h>
#include <iterator>
#include <sstream>
#include <set>

#include <csignal>

namespace {

// Receives the URLs that the program hands to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        // Qt calls the handler by name, so open must stay a slot that takes a QUrl. While the
        // recorder lives, addresses with these three schemes land in urls instead of reaching the
        // desktop.
        QDesktopServices::setUrlHandler("https", this, "open");
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("file", this, "open");
    }
    ~UrlRecorder() override
    {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("file");
    }
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

class WindowControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { window = Application::instance()->createWindow(); }
    void TearDown() override
    {
        // Some tests write this key, and the check of the default address needs it absent.
        QSettings().remove(WindowController::kHelpContentsUrlKey);
        closeAllMainWindowsAndSettle();
    }
    QAction* action(int id) const { return window->actions()->action(id); }

    // Borrowed from Application; the fixture closes the window but does not delete the controller
    // itself.
    WindowController* window = nullptr;
};

TEST_F(WindowControllerTest, RegistersTheTwentyThreeWindowActionsWithTheirTexts)
{
    // The window's 23, and the 17 of its library; no explorer of a module
    // is registered in this test program.
    std::set<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 19, 20, 21, 22, 23, 24, 25, 26, 53, 54, 55};
    expected.insert({10, 11, 52, 48, 49, 50, 51, 31, 32, 30, 17, 56, 57, 58, 63, 64, 65});
    std::set<int> registered;
    // action() gives null for an unregistered number. The sets are compared whole, so a missing
    // number and an extra one both fail: 23 and 17 make 40 of the 72 probed. A number above 71
    // would go unnoticed, so this limit has to grow with the numbers.
    for (int id = 0; id <= 71; ++id)
        if (action(id))
            registered.insert(id);
    EXPECT_EQ(registered, expected);
    for (const WindowActionSpec& spec : windowActionTable()) {
        QAction* a = action(spec.id);
        // The pointers are used below, so a null ends the test here. The expected text is the key
        // itself, as this test program shows keys untranslated; a null statusTipKey means an empty
        // tip.
        ASSERT_NE(a, nullptr) << spec.id;
        ASSERT_NE(ActionId::textKey(spec.id), nullptr) << spec.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(ActionId::textKey(spec.id))) << spec.id;
        EXPECT_EQ(a->statusTip(), spec.statusTipKey ? QString::fromUtf8(spec.statusTipKey) : QString()) << spec.id;
        EXPECT_EQ(a->parent(), window->actions()) << spec.id;
    }
    EXPECT_EQ(action(0)->statusTip(), "EXIT TIP");
    EXPECT_EQ(action(7)->statusTip().left(30), "THIS WILL START UP AN APPLICAT");
}

TEST_F(WindowControllerTest, TheBoldOpenIsAProxyOfOpen)
{
    auto* bold = qobject_cast<ProxyAction*>(action(54));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->font().bold());
    EXPECT_FALSE(action(53)->font().bold());
    EXPECT_EQ(bold->text(), "OPEN");
    int opened = 0;
    QObject::connect(action(53), &QAction::triggered, [&] { ++opened; });
    // Without a handler the target starts disabled, and a disabled QAction ignores trigger(). The
    // proxy passes its trigger on, which is why the signals of 53 are counted and not those of 54.
    action(53)->setEnabled(true);
    bold->trigger();
    EXPECT_EQ(opened, 1);
    // It follows its target in everything but the weight of its font.
    action(53)->setEnabled(false);
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_TRUE(bold->font().bold());
    action(53)->setText("OPEN NOW");
    EXPECT_TRUE(bold->font().bold());
}

TEST_F(WindowControllerTest, ShortcutsAreTheProgramsOwnAndEditingKeysWorkApplicationWide)
{
    EXPECT_EQ(action(0)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Q")});
    EXPECT_EQ(action(4)->shortcut(), QKeySequence("Ctrl+Alt+I"));
    EXPECT_EQ(action(5)->shortcut(), QKeySequence("Ctrl+Alt+E"));
    EXPECT_EQ(action(6)->shortcut(), QKeySequence("Ctrl+N"));
    // Qt's bindings for these keys depend on the platform, so whole lists are compared instead of
    // fixed keys.
    const std::pair<int, QKeySequence::StandardKey> standard[] = {{19, QKeySequence::Undo},
                                                                  {20, QKeySequence::Redo},
                                                                  {21, QKeySequence::Copy},
                                                                  {22, QKeySequence::Paste},
                                                                  {23, QKeySequence::Delete}};
    for (const auto& [id, key] : standard) {
        EXPECT_EQ(action(id)->shortcuts(), QKeySequence::keyBindings(key)) << id;
        EXPECT_EQ(action(id)->shortcutContext(), Qt::ApplicationShortcut) << id;
    }
    // With the ids above, this covers 22 of the window's 23; the proxy 54 is left out.
    for (const int id : {1, 2, 3, 7, 8, 9, 12, 13, 24, 25, 26, 53, 55})
        EXPECT_TRUE(action(id)->shortcut().isEmpty()) << id;
}

TEST_F(WindowControllerTest, OnlyActionsWithAHandlerAreEnabled)
{
    // Exit, about, contents, preferences, new window, press simulator, drop
    // target, edit keywords, calibrate and reconnect have their handlers here;
    // the rest wait for the explorers, dialogs and contexts.
    const std::set<int> enabled = {0, 1, 2, 3, 6, 7, 8, 9, 12, 13};
    for (const WindowActionSpec& spec : windowActionTable())
        EXPECT_EQ(action(spec.id)->isEnabled(), enabled.count(spec.id) == 1) << spec.id;
    window->updateActions();
    for (const WindowActionSpec& spec : windowActionTable())
        EXPECT_EQ(action(spec.id)->isEnabled(), enabled.count(spec.id) == 1) << spec.id;
}

TEST_F(WindowControllerTest, ReconnectAsksTheMeterToReconnectWithoutWaiting)
{
    // The meter is shared and may have been reconnected by earlier tests, so only the difference
    // counts.
    const int before = Measure::Meter::instance()->reconnectCount();
    action(ActionId::Reconnect)->trigger();
    EXPECT_EQ(Measure::Meter::instance()->reconnectCount(), before + 1);
}

TEST_F(WindowControllerTest, CalibrateAlwaysRunsTheDetectionDialogOverTheMainWindow)
{
    Measure::Meter* meter = Measure::Meter::instance();
    // The dummy is chosen before the reconnect that puts it to use. The count is taken after that,
    // so this reconnect is not mistaken for one made by the action.
    meter->setDummy(Measure::Meter::Table);
    meter->reconnect(true);
    const int reconnects = meter->reconnectCount();
    QWidget* parent = nullptr;
    QString title;
    QTimer closer;
    // trigger() returns only once the dialog is closed, so the checks run from a timer inside the
    // dialog's event loop. It repeats every 10 ms because the dialog may not be up at the first
    // tick. Parent and title are copied before reject(), while the dialog surely exists.
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<DetectSpectroDialog*>(QApplication::activeModalWidget())) {
            parent = dialog->parentWidget();
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    closer.start();
    action(ActionId::Calibrate)->trigger();
    EXPECT_EQ(parent, window->mainWindow());
    EXPECT_EQ(title, QStringLiteral("CALIBRATE SPECTROPHOTOMETER"));
    EXPECT_EQ(meter->reconnectCount(), reconnects) << "a connected instrument is only calibrated";
    EXPECT_FALSE(meter->calibrating()) << "closing the dialog cancelled the calibration";
    // Takes the dummy away again, as later tests share this meter.
    meter->setDummy(0);
    meter->reconnect(true);
}

TEST_F(WindowControllerTest, AboutShowsTheAboutBoxUntilItIsClicked)
{
    SplashScreen* shown = nullptr;
    bool visible = false;
    // Fires while trigger() is still waiting in the about box; the mouse press sent below is what
    // lets it return.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<SplashScreen*>(w))
                shown = splash;
        if (!shown)
            return;
        // Read now, because the box is gone once trigger() returns. After that, shown may only be
        // compared with null.
        visible = shown->isVisible();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(shown, &press);
    });
    action(ActionId::About)->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(visible);
    // The box lived on the action's stack.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<SplashScreen*>(w), nullptr);
}

TEST_F(WindowControllerTest, ContentsOpensTheUserGuideFromTheSettings)
{
    UrlRecorder recorder;
    // Nothing is stored yet, so the default address opens. The second trigger opens the stored one
    // with its query intact, so the setting is read at each trigger.
    action(ActionId::Contents)->trigger();
    QSettings().setValue(WindowController::kHelpContentsUrlKey, "https://guide.example/start?x=1");
    action(ActionId::Contents)->trigger();
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], QUrl(WindowController::kDefaultHelpContentsUrl));
    EXPECT_EQ(recorder.urls[1], QUrl("https://guide.example/start?x=1"));
}

TEST_F(WindowControllerTest, ContentsRefusesAddressesThatAreNoWebPages)
{
    UrlRecorder recorder;
    ScopedRecordingLogger logger;
    for (const char* address :
         {"file:///usr/bin/xterm", "/tmp/guide.html", "javascript:alert(1)", "https://", "http:///etc/passwd"}) {
        QSettings().setValue(WindowController::kHelpContentsUrlKey, address);
        action(ActionId::Contents)->trigger();
    }
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(logger.log.errors.size(), 5u);
    EXPECT_TRUE(containsLine(logger.log.errors, "not a web address: file:///usr/bin/xterm"));
}

// The running program of that file whose environment holds the entry; 0
// when none runs.
pid_t runningProgram(const std::filesystem::path& program, const std::string& entry)
{
    std::error_code error;
    // With an error code given, an unreadable /proc yields an empty range instead of an exception,
    // and the result is 0.
    for (const auto& proc : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = proc.path().filename().string();
        // Processes are the entries whose names are all digits; others, such as self, are skipped.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code ignored;
        // canonical() returns an empty path when the link cannot be read, for instance because the
        // process has just ended, and that process is skipped. program must be canonical itself or
        // nothing matches.
        if (std::filesystem::canonical(proc.path() / "exe", ignored) != program)
            continue;
        std::ifstream environ(proc.path() / "environ", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
        // Entries in environ are separated by zero bytes. The first has none before it, so a zero
        // byte on either side is enough.
        if (text.find(entry + '\0') != std::string::npos || text.find('\0' + entry) != std::string::npos)
            return pid_t(std::stol(name));
    }
    return 0;
}

pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line reads "pid (name) state parent ...", and the name may itself hold spaces and
    // brackets. In "77 (a) b) S 12" the last bracket follows b, which leaves state S and parent
    // 12. For a process that is gone the text is empty, nothing is read and the result stays -1.
    const std::size_t close = text.rfind(')');
    std::istringstream rest(close == std::string::npos ? std::string() : text.substr(close + 1));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

TEST_F(WindowControllerTest, StartsThePressSimulatorOfTheProgramsFolderOnTheColourSettings)
{
    const QFileInfo program(WindowController::pressSimulatorProgram());
    EXPECT_EQ(program.fileName(), "PressEmulator");
    EXPECT_EQ(program.absolutePath(), QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
    ASSERT_TRUE(program.isExecutable()) << "built beside the program";

    // Colour settings whose press has a termination order waiting in its
    // hot folder: a running simulator takes it away at its first look.
    const std::filesystem::path dir = zq_test_scratch::MakeFolder("press-simulator-");
    std::filesystem::create_directories(dir / "cms" / "dfe");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the simulator starts.
    std::ofstream(dir / "cms" / "dfe" / "frontend.ini")
        << "[press WS-1]\nname = Press One\nhotfolder = file://" << (dir / "hot").string() << "\n";
    ASSERT_EQ(
        CMSDFE_WriteTerminationTicket(nullptr, "WS-1", CMSDFEConnect::TerminateJob, "77", (dir / "hot").string(), ""),
        0);
    const std::filesystem::path order = dir / "hot" / "json" / "77.terminate.xml";
    // The order has to be there now, or the later wait for its removal would succeed without any
    // simulator.
    ASSERT_TRUE(std::filesystem::exists(order));
    // The simulator gets the program's environment, which names them.
    const QByteArray before = qgetenv("ZQ_DATA_CMS_V010");
    // The folder is made for this test, so the entry also tells this simulator from another one
    // running on the machine.
    const std::string settings = "ZQ_DATA_CMS_V010=" + (dir / "cms").string();
    qputenv("ZQ_DATA_CMS_V010", QByteArray::fromStdString((dir / "cms").string()));

    ScopedRecordingLogger logger;
    action(ActionId::DigitalPressSimulator)->trigger();
    // The simulator got its copy of the environment when it was started, so the variable can be
    // put back at once.
    if (before.isNull())
        qunsetenv("ZQ_DATA_CMS_V010");
    else
        qputenv("ZQ_DATA_CMS_V010", before);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logger.log.errors.empty()) << logger.log.errors.front();
    const std::filesystem::path file = program.canonicalFilePath().toStdString();
    pid_t simulator = 0;
    // Keeps the pid of the successful try. Stopping here on 0 matters, because kill(0, SIGTERM)
    // below would signal the test's own process group.
    ASSERT_TRUE(waitUntil([&] { return (simulator = runningProgram(file, settings)) != 0; }));
    EXPECT_NE(parentOf(simulator), ::getpid()) << "started detached, not a child of the program";
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(order); })) << "the simulator watches the press";

    ASSERT_EQ(::kill(simulator, SIGTERM), 0);
    // The simulator must have ended before its settings and hot folder are removed.
    EXPECT_TRUE(waitUntil([&] { return runningProgram(file, settings) == 0; }));
    EXPECT_EQ(Application::instance()->windowCount(), 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(WindowControllerTest, NewWindowOpensASecondWindow)
{
    action(ActionId::NewWindow)->trigger();
    ASSERT_EQ(Application::instance()->windowCount(), 2u);
    WindowController* second = Application::instance()->window(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->mainWindow()->isVisible());
    EXPECT_NE(second->actions(), window->actions());
}

TEST_F(WindowControllerTest, ExitClosesEveryWindow)
{
    window->mainWindow()->show();
    action(ActionId::NewWindow)->trigger();
    ASSERT_EQ(Application::instance()->windowCount(), 2u);
    action(ActionId::Exit)->trigger();
    // The windows may leave the count only after events are handled, so the test waits. TearDown
    // does not touch window, which no longer counts by then.
    EXPECT_TRUE(waitUntil([] { return Application::instance()->windowCount() == 0; }));
}

TEST_F(WindowControllerTest, ClosingIsAnnouncedEachTimeTheWindowMayClose)
{
    int closing = 0;
    // Declared after the counter, so it disconnects before the counter goes. TearDown closes the
    // window later, and a slot still connected would write to a variable that no longer exists.
    boost::signals2::scoped_connection c = window->connectClosing([&] { ++closing; });
    EXPECT_TRUE(window->prepareClose());
    EXPECT_EQ(closing, 1);
}

TEST_F(WindowControllerTest, AGivenTrailShowsInTheBreadcrumbWithALinkBackToAllButTheLast)
{
    LibraryController* library = window->libraryController();
    ContextController* first = library->sectionExplorer(ProfilesSection);
    ContextController* second = library->sectionExplorer(InkBooksSection);
    // Two contexts give one link, for the first; the last is the end of the trail and gets none.
    window->showContextTrail({first, second});
    ContextStackWidget* breadcrumb = window->contextArea()->titleArea()->stackWidget();
    ASSERT_EQ(breadcrumb->links().size(), 1u);
    EXPECT_EQ(breadcrumb->links()[0]->link()->objectName().toStdString(), first->title());
    EXPECT_EQ(window->currentContext(),
              static_cast<ContextController*>(library->sectionExplorer(library->currentSection())))
        << "the trail is only shown";
}

TEST_F(WindowControllerTest, TheWarehouseStaysHiddenWhileNoContextHasContents)
{
    window->setWarehouseVisible(true);
    // The wish and the visible state are separate: the request is kept although there is nothing
    // to show.
    EXPECT_TRUE(window->isWarehouseWanted());
    EXPECT_FALSE(window->mainWindow()->isWarehouseVisible());
    window->setWarehouseVisible(false);
    EXPECT_FALSE(window->isWarehouseWanted());
}

TEST_F(WindowControllerTest, EditKeywordsRunsTheKeywordsManagerOverTheMainWindow)
{
    // A marker that is neither null nor a real widget, so a step that never ran cannot pass for a
    // dialog without a parent. It is compared, never dereferenced.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    bool modal = false;
    // Must exist before the trigger, which blocks until this step accepts the dialog.
    ModalScript script({{isModal<KeywordsManagerDialog>(), [&](QWidget* w) {
                             parent = w->parentWidget();
                             modal = w->isModal();
                             static_cast<QDialog*>(w)->accept();
                         }}});
    action(ActionId::EditKeywords)->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(parent, window->mainWindow());
    EXPECT_TRUE(modal);
}

TEST_F(WindowControllerTest, CreateDropTargetOpensAWindowOverTheMainWindowThatClosingDeletes)
{
    // The window class has no meta-object of its own: look by dynamic type.
    const auto dropTargets = [this] {
        std::vector<DropTargetWindow*> found;
        // The targets are direct children of the main window and still windows of their own, as
        // isWindow() confirms below.
        for (QWidget* child : window->mainWindow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (auto* target = dynamic_cast<DropTargetWindow*>(child))
                found.push_back(target);
        return found;
    };
    action(ActionId::CreateDropTarget)->trigger();
    action(ActionId::CreateDropTarget)->trigger();
    const std::vector<DropTargetWindow*> windows = dropTargets();
    ASSERT_EQ(windows.size(), 2u);
    QPointer<DropTargetWindow> first = windows.front();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
    first->close();
    // Closing only posts the deletion, and no event loop runs here to carry it out, so it is
    // delivered by hand. The QPointer then turns null instead of dangling.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(dropTargets().size(), 1u);
}

TEST_F(WindowControllerTest, ImportReportsThatItIsNotAvailableNamingTheFiles)
{
    ScopedRecordingLogger logger;
    window->importFiles({"/a/one.icc", "/b/two.cxf"});
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_TRUE(containsLine(logger.log.errors, "main window 0 did not import: /a/one.icc, /b/two.cxf"));
}

TEST(WindowTexts, EveryShownKeyHasAnEnglishText)
{
    const std::filesystem::path root = std::filesystem::path(ZQ_SOURCE_DIR).parent_path();
    std::ifstream in(root / "ChromacoreAssistant/Resources/Localization/en/Chromaplan.strings");
    ASSERT_TRUE(in);
    std::set<std::string> keys;
    // The key is what stands before the first tab; a line without a tab counts as a whole. Empty
    // lines and those starting with # are skipped.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            keys.insert(line.substr(0, line.find('\t')));
    std::vector<std::string> shown = {"CHROMAPLAN",    "CHROMAPLAN (%1)", "FILE (MENU)", "EDIT (MENU)",
                                      "WINDOW (MENU)", "KEYWORDS (MENU)", "HELP (MENU)", "LOG WINDOW",
                                      "VERSION %s",    "SKIP SYNCHRONIZE"};
    // A std::string is made from textKey(), so it must not be null for an id in the table.
    // statusTipKey may be null and then adds nothing.
    for (const WindowActionSpec& spec : windowActionTable()) {
        shown.push_back(ActionId::textKey(spec.id));
        if (spec.statusTipKey)
            shown.push_back(spec.statusTipKey);
    }
    for (const auto& key : shown)
        EXPECT_EQ(keys.count(key), 1u) << key;
}

} // namespace

#include "WindowController_tests.moc"
