#include "AppServices/tests/TestSupport.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/PressSimulatorWindow.h"
#include "View/LogWindow.h"
#include "Controller/WindowActionTable.h"
#include "Controller/WindowController.h"
#include "View/ActionLock.h"
#include "View/ColorObjectClipboard.h"
#include "View/ColorObjectStore.h"
#include "View/MainWindow.h"
#include "Models/ColorObjectModel.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct CloseEventCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};

// The controller links the real colour-object model, so the tests use it (a
// stand-in class of the same name would be a second definition).
boost::shared_ptr<ColorObjectModel> object(const char* name)
{
    return boost::shared_ptr<ColorObjectModel>(new ColorObjectModel(Keywords::ObjectKey({"Ink"}, {name})));
}

// A focusable view that takes part in copy and paste.
class StoreEdit : public QLineEdit, public ColorObjectStore
{
public:
    explicit StoreEdit(QWidget* parent) : QLineEdit(parent) {}
    ColorObjectList toCopy;
    bool accepts = true;
    bool pasteNow = true;
    ColorObjectList pasted;
    int storeCalls = 0;

protected:
    ColorObjectList doObjectsToCopy() override { return toCopy; }
    bool doAcceptsObjects(const ColorObjectList&) override { return accepts; }
    bool doCanPasteNow() override { return pasteNow; }
    void doStorePasted(ColorObjectList& objects) override
    {
        pasted = objects;
        ++storeCalls;
    }
};

class ApplicationWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = Application::instance();
        QSettings().remove("WindowGeometry");
        QSettings().remove("WindowPosition");
        ColorObjectClipboard::instance()->clear();
    }
    void TearDown() override
    {
        closeAllMainWindowsAndSettle();
        ColorObjectClipboard::instance()->clear();
        QSettings().remove("WindowGeometry");
        QSettings().remove("WindowPosition");
    }
    // Shows the window, makes it the active one and gives the focus to a
    // widget in it (an empty window has nothing to take the focus, and the
    // application follows the focus).
    static bool activate(WindowController* controller, QWidget* focus = nullptr)
    {
        MainWindow* window = controller->mainWindow();
        if (!focus) {
            focus = window->centralWidget()->findChild<QLineEdit*>();
            if (!focus)
                focus = new QLineEdit(window->centralWidget());
        }
        window->show();
        QApplication::setActiveWindow(window);
        focus->setFocus();
        return waitUntil(
            [&] { return QApplication::activeWindow() == window && QApplication::focusWidget() == focus; });
    }

    Application* app = nullptr;
};

TEST_F(ApplicationWindowsTest, ANewWindowTakesTheLowestFreeIndex)
{
    WindowController* w0 = app->createWindow();
    WindowController* w1 = app->createWindow();
    WindowController* w2 = app->createWindow();
    EXPECT_EQ(w0->windowIndex(), 0);
    EXPECT_EQ(w1->windowIndex(), 1);
    EXPECT_EQ(w2->windowIndex(), 2);
    EXPECT_EQ(app->windowCount(), 3u);

    w1->mainWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return app->windowCount() == 2; }));
    EXPECT_EQ(app->window(1), nullptr);
    WindowController* again = app->createWindow();
    EXPECT_EQ(again->windowIndex(), 1);
    EXPECT_EQ(app->window(1), again);
    EXPECT_TRUE(again->mainWindow()->windowTitle().startsWith("CHROMAPLAN (2) - "));
    EXPECT_EQ(app->createWindow()->windowIndex(), 3);
}

TEST_F(ApplicationWindowsTest, TheFirstWindowIsTheCurrentOneUntilAnotherIsActivated)
{
    EXPECT_EQ(app->currentWindow(), nullptr);
    int changes = 0;
    auto c = QObject::connect(app, &Application::windowsChanged, [&] { ++changes; });
    WindowController* w0 = app->createWindow();
    EXPECT_EQ(app->currentWindow(), w0);
    const int afterFirst = changes;
    EXPECT_GE(afterFirst, 2); // its window action, then the window list
    WindowController* w1 = app->createWindow();
    EXPECT_EQ(app->currentWindow(), w0);
    EXPECT_EQ(changes, afterFirst + 1); // only its window action
    QObject::disconnect(c);
    ASSERT_TRUE(activate(w1));
    EXPECT_EQ(app->currentWindow(), w1);
    ASSERT_TRUE(activate(w0));
    EXPECT_EQ(app->currentWindow(), w0);
}

TEST_F(ApplicationWindowsTest, FocusChecksTheActiveWindowsActionAndRebuildsItsActions)
{
    WindowController* w0 = app->createWindow();
    WindowController* w1 = app->createWindow();
    QAction* rename1 = w1->actions()->action(ActionId::Rename);
    rename1->setEnabled(true); // free: the rebuild on activation disables it
    QObject* previous = nullptr;
    QObject* current = nullptr;
    auto c = QObject::connect(app, &Application::activeWindowChanged, [&](QWidget* p, QWidget* n) {
        previous = p;
        current = n;
    });
    ASSERT_TRUE(activate(w0));
    ASSERT_TRUE(activate(w1));
    EXPECT_TRUE(w1->mainWindow()->windowAction()->isChecked());
    EXPECT_FALSE(w0->mainWindow()->windowAction()->isChecked());
    EXPECT_EQ(current, w1->mainWindow());
    EXPECT_EQ(previous, w0->mainWindow());
    EXPECT_FALSE(rename1->isEnabled());
    ASSERT_TRUE(activate(w0));
    EXPECT_TRUE(w0->mainWindow()->windowAction()->isChecked());
    EXPECT_FALSE(w1->mainWindow()->windowAction()->isChecked());
    QObject::disconnect(c);
}

// The first window opens where the last one was left, at every start,
// its frame where the frame was; one opened beside it is offset, so that it
// does not hide it.
TEST_F(ApplicationWindowsTest, TheFirstWindowOpensWhereItWasLeftAtEveryStartAndAnotherOffsetFromIt)
{
    const QPoint left(60, 40);
    for (int start = 0; start < 3; ++start) {
        WindowController* first = app->openNewWindow();
        MainWindow* window = first->mainWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        if (start == 0) {
            window->resize(640, 480);
            window->move(left);
            ASSERT_TRUE(waitUntil([&] { return window->pos() == left; }));
        }
        EXPECT_EQ(window->pos(), left) << "start " << start;
        EXPECT_EQ(window->size(), QSize(640, 480)) << "start " << start;
        if (start == 2) {
            WindowController* second = app->openNewWindow();
            EXPECT_EQ(second->mainWindow()->size(), QSize(640, 480));
            EXPECT_EQ(second->mainWindow()->pos(), left + QPoint(16, 16));
        }
        closeAllMainWindowsAndSettle();
        ASSERT_EQ(app->windowCount(), 0u);
    }
}

// A geometry saved on a larger screen is brought within the screen's
// available area, title bar included, at the area's top left; the new
// window's offset does not push it out again.
TEST_F(ApplicationWindowsTest, AStoredGeometryLargerThanTheScreenIsBroughtWithinIt)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget reference;
    reference.setGeometry(available.left() + 50, available.top() + 40, available.width() + 900,
                          available.height() + 700);
    QSettings().setValue("WindowGeometry", reference.saveGeometry());
    MainWindow* window = app->createWindow()->mainWindow();
    EXPECT_LE(window->width(), available.width());
    EXPECT_LT(window->height(), available.height());
    EXPECT_EQ(window->pos(), available.topLeft());

    // A window at the screen's bottom right corner stays on the screen.
    reference.setGeometry(available.left() + available.width() - 700, available.top() + available.height() - 540, 700,
                          500);
    QSettings().setValue("WindowGeometry", reference.saveGeometry());
    MainWindow* offset = app->openNewWindow()->mainWindow();
    EXPECT_LE(offset->x() + offset->width(), available.left() + available.width());
    EXPECT_LE(offset->y() + offset->height(), available.top() + available.height());
}

TEST_F(ApplicationWindowsTest, ClosingTheLastWindowSavesItsGeometryClosesTheLogWindowAndQuits)
{
    LogWindow* log = LogWindow::instance();
    // The user had the log window open: it closes as through its own close
    // button before it goes.
    CloseEventCounter closes;
    QPointer<LogWindow> logAlive(log);
    if (log) {
        log->show();
        log->installEventFilter(&closes);
    }
    WindowController* only = app->createWindow();
    MainWindow* window = only->mainWindow();
    window->setGeometry(40, 50, 900, 700);
    window->show();
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    EXPECT_EQ(app->exec(), 0);
    safety.stop();
    EXPECT_EQ(app->windowCount(), 0u);
    EXPECT_EQ(LogWindow::instance(), nullptr);
    if (log) {
        EXPECT_TRUE(app->windowActions(2).empty());
        EXPECT_EQ(closes.count, 1);
        EXPECT_TRUE(logAlive.isNull());
    }
    QWidget restored;
    ASSERT_TRUE(QSettings().contains("WindowGeometry"));
    restored.restoreGeometry(QSettings().value("WindowGeometry").toByteArray());
    EXPECT_EQ(restored.size(), QSize(900, 700));
}

TEST_F(ApplicationWindowsTest, ClosingTheLastWindowClosesThePressSimulatorWindow)
{
    int closed = 0;
    setPressSimulatorWindowCloser([&closed] { ++closed; });
    WindowController* first = app->createWindow();
    WindowController* second = app->createWindow();
    first->mainWindow()->show();
    second->mainWindow()->show();
    QTimer::singleShot(0, first->mainWindow(), [first] { first->mainWindow()->close(); });
    QTimer::singleShot(0, second->mainWindow(), [second, &closed] {
        EXPECT_EQ(closed, 0) << "not while a main window is left";
        second->mainWindow()->close();
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    EXPECT_EQ(app->exec(), 0);
    safety.stop();
    EXPECT_EQ(app->windowCount(), 0u);
    EXPECT_EQ(closed, 1);
    setPressSimulatorWindowCloser({});
}

TEST_F(ApplicationWindowsTest, AWindowAnnouncedTwiceIsDestroyedOnceAndTheSecondIsReported)
{
    ScopedRecordingLogger logger;
    app->createWindow();
    WindowController* w1 = app->createWindow();
    w1->prepareClose();
    w1->prepareClose();
    ASSERT_TRUE(waitUntil([&] { return app->windowCount() == 1; }));
    processEventsFor(50);
    EXPECT_EQ(logger.log.errors, std::vector<std::string>{"Could not find WindowController to destroy: 1\n"});
    // Its window left the Window menus with it.
    EXPECT_EQ(app->windowActions(0).size(), 1u);
}

TEST_F(ApplicationWindowsTest, OpenRequestsGoToTheMostRecentlyActiveWindow)
{
    ScopedRecordingLogger logger;
    WindowController* w0 = app->createWindow();
    WindowController* w1 = app->createWindow();
    ASSERT_TRUE(activate(w1));
    ASSERT_TRUE(activate(w0));
    ASSERT_TRUE(activate(w1));
    Q_EMIT app->_messageFromUniqueWindow("OPEN /x/a^^b.icc^0/y/c.cxf^0");
    EXPECT_EQ(app->pendingFilesToOpen(), (QStringList{"/x/a^b.icc", "/y/c.cxf"}));
    ASSERT_TRUE(waitUntil([&] { return !logger.log.errors.empty(); }, 60000));
    EXPECT_EQ(logger.log.errors,
              std::vector<std::string>{"Importing is not available in this build; main window 1 did not import: "
                                       "/x/a^b.icc, /y/c.cxf\n"});
    EXPECT_TRUE(app->pendingFilesToOpen().isEmpty());
}

TEST_F(ApplicationWindowsTest, OpenRequestsWaitForAWindow)
{
    ScopedRecordingLogger logger;
    Q_EMIT app->_messageFromUniqueWindow("OPEN /x/a.icc^0");
    processEventsFor(1300); // the timer fired once and started again
    EXPECT_TRUE(logger.log.errors.empty());
    EXPECT_EQ(app->pendingFilesToOpen(), QStringList{"/x/a.icc"});
    app->createWindow();
    ASSERT_TRUE(waitUntil([&] { return !logger.log.errors.empty(); }, 60000));
    EXPECT_TRUE(containsLine(logger.log.errors, "main window 0 did not import: /x/a.icc\n"));
    EXPECT_TRUE(app->pendingFilesToOpen().isEmpty());
}

class CopyPasteTest : public ApplicationWindowsTest
{
protected:
    void SetUp() override
    {
        ApplicationWindowsTest::SetUp();
        controller = app->createWindow();
        // A page of the window's context area, as a context would show.
        auto* central = new QWidget;
        controller->contextArea()->addWidget(central);
        controller->contextArea()->setCurrentWidget(central);
        auto* layout = new QVBoxLayout(central);
        store = new StoreEdit(central);
        store->setCopySource(true);
        store->setPasteTarget(true);
        plain = new QLineEdit(central);
        layout->addWidget(store);
        layout->addWidget(plain);
        copy = controller->actions()->action(ActionId::Copy);
        paste = controller->actions()->action(ActionId::Paste);
        ASSERT_TRUE(activate(controller, plain));
    }
    bool focus(QWidget* widget)
    {
        widget->setFocus();
        return waitUntil([&] { return QApplication::focusWidget() == widget; });
    }

    WindowController* controller = nullptr;
    StoreEdit* store = nullptr;
    QLineEdit* plain = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
};

TEST_F(CopyPasteTest, CopyAndPasteFollowTheFocusedStoreAndTheClipboard)
{
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    store->toCopy = {object("ink 1")};
    ASSERT_TRUE(focus(store));
    EXPECT_EQ(app->currentStore(), store);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled()); // nothing on the clipboard
    EXPECT_TRUE(store->copyActionLock());
    EXPECT_TRUE(store->pasteActionLock());

    copy->trigger();
    ASSERT_EQ(ColorObjectClipboard::instance()->objectCount(), 1u);
    EXPECT_EQ(ColorObjectClipboard::instance()->objects().front()->name(), "ink 1");
    EXPECT_TRUE(paste->isEnabled());

    paste->trigger();
    EXPECT_EQ(store->storeCalls, 1);
    ASSERT_EQ(store->pasted.size(), 1u);
    EXPECT_EQ(store->pasted.front()->name(), "ink 1");
}

TEST_F(CopyPasteTest, PasteIsOfferedOnlyWhatTheStoreTakes)
{
    struct Case
    {
        const char* name;
        int clipboardObjects;
        bool pasteNow;
        bool accepts;
        bool enabled;
    };
    const Case cases[] = {
        {"empty clipboard", 0, true, true, false},
        {"one object", 1, true, true, true},
        {"several objects", 3, true, true, true},
        {"several objects, one at a time", 3, false, true, false},
        {"one object, one at a time", 1, false, true, true},
        {"objects refused", 1, true, false, false},
    };
    ASSERT_TRUE(focus(store));
    for (const Case& c : cases) {
        ColorObjectList objects;
        for (int i = 0; i < c.clipboardObjects; ++i)
            objects.push_back(object("x"));
        ColorObjectClipboard::instance()->setObjects(objects);
        store->pasteNow = c.pasteNow;
        store->accepts = c.accepts;
        store->emitChanged(); // the store asks for a new evaluation
        EXPECT_EQ(paste->isEnabled(), c.enabled) << c.name;
        const int before = store->storeCalls;
        paste->trigger();
        EXPECT_EQ(store->storeCalls, before + (c.enabled ? 1 : 0)) << c.name;
    }
}

TEST_F(CopyPasteTest, CopyIsDisabledWhileTheStoreHasNothingToCopy)
{
    ASSERT_TRUE(focus(store));
    EXPECT_FALSE(copy->isEnabled());
    copy->trigger();
    EXPECT_FALSE(ColorObjectClipboard::instance()->hasObjects());
    store->toCopy = {object("a"), object("b")};
    store->emitChanged();
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(ColorObjectClipboard::instance()->objectCount(), 2u);
}

TEST_F(CopyPasteTest, TheActionsAreRestoredWhenTheFocusLeavesTheStore)
{
    store->toCopy = {object("a")};
    ColorObjectClipboard::instance()->setObjects({object("b")});
    ASSERT_TRUE(focus(store));
    ASSERT_TRUE(copy->isEnabled());
    ASSERT_TRUE(paste->isEnabled());
    store->copyActionLock()->setText("COPY 1 INK");
    EXPECT_EQ(copy->text(), "COPY 1 INK");

    ASSERT_TRUE(focus(plain));
    EXPECT_EQ(app->currentStore(), nullptr);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(copy->text(), "COPY");
    EXPECT_FALSE(store->copyActionLock());
    EXPECT_FALSE(ActionLock::isLocked(copy));
    EXPECT_FALSE(ActionLock::isLocked(paste));
    const int before = store->storeCalls;
    paste->trigger();
    EXPECT_EQ(store->storeCalls, before);
}

TEST_F(CopyPasteTest, OpeningAMenuKeepsTheBinding)
{
    store->toCopy = {object("a")};
    ASSERT_TRUE(focus(store));
    QMenu menu;
    app->onFocusChanged(store, &menu);
    EXPECT_EQ(app->currentStore(), store);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(ActionLock::isLocked(copy));
    copy->trigger();
    EXPECT_EQ(ColorObjectClipboard::instance()->objectCount(), 1u);
}

TEST_F(CopyPasteTest, ClosingTheWindowOfTheBoundStoreReleasesTheActions)
{
    WindowController* other = app->createWindow();
    store->toCopy = {object("a")};
    ASSERT_TRUE(focus(store));
    ASSERT_TRUE(ActionLock::isLocked(copy));
    controller->mainWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return app->windowCount() == 1; }));
    EXPECT_EQ(app->currentStore(), nullptr);
    EXPECT_FALSE(ActionLock::isLocked(copy));
    EXPECT_FALSE(copy->isEnabled()); // the table outlives its window
    EXPECT_EQ(app->currentWindow(), other);
}

TEST_F(CopyPasteTest, AStoreThatIsNoPasteTargetLeavesPasteAlone)
{
    store->setPasteTarget(false);
    ColorObjectClipboard::instance()->setObjects({object("b")});
    ASSERT_TRUE(focus(store));
    EXPECT_FALSE(ActionLock::isLocked(paste));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_FALSE(store->pasteActionLock());
    EXPECT_TRUE(ActionLock::isLocked(copy));
}

TEST_F(CopyPasteTest, ADestroyedStoreIsNeverCalled)
{
    store->toCopy = {object("a")};
    ColorObjectClipboard::instance()->setObjects({object("b")});
    ASSERT_TRUE(focus(store));
    ASSERT_TRUE(paste->isEnabled());
    delete store;
    store = nullptr;
    paste->trigger();
    copy->trigger();
    EXPECT_EQ(ColorObjectClipboard::instance()->objects().front()->name(), "b");
    ASSERT_TRUE(focus(plain));
    EXPECT_FALSE(ActionLock::isLocked(copy));
}

// The log window lives once per process: a suite of its own.
class ApplicationLogWindowTest : public ApplicationWindowsTest
{};

TEST_F(ApplicationLogWindowTest, ListsTheLogWindowAmongItsToolWindowsUntilItIsDestroyed)
{
    LogWindow* log = LogWindow::instance();
    ASSERT_NE(log, nullptr);
    const auto tools = app->windowActions(2);
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].window, log);
    EXPECT_EQ(tools[0].action, log->windowAction());
    EXPECT_TRUE(app->windowActions(0).empty());
    // Its window action brings the hidden window to the front.
    tools[0].action->trigger();
    EXPECT_TRUE(log->isVisible());
    LogWindow::destroyInstance();
    EXPECT_TRUE(app->windowActions(2).empty());
}

} // namespace
