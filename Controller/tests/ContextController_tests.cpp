#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "Controller/ContextStackWidget.h"
#include "Controller/WindowController.h"
#include "Models/ContextContents.h"
#include "Models/RecentlyUsedRegistry.h"
#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"
#include "View/MainWindow.h"
#include "Widgets/Labels.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// A context that records its hooks, adds its own page to the context area
// and handles the actions it is told to.
class JournalContext : public ContextController
{
public:
    JournalContext(Controller* parent, std::string name, Journal& journal)
        : ContextController(parent), m_name(std::move(name)), m_journal(journal)
    {}

    bool leavable = true;
    std::vector<int> handles;
    int hits = 0;
    QSize minimumSize{-1, -1};
    std::function<void()> onSave;
    bool withBars = false;
    bool showsToolBand = true;
    bool titleBand = false;
    QLabel* page = nullptr;

    std::string title() const override { return m_name; }
    void initialize() override
    {
        page = new QLabel(QString::fromStdString(m_name));
        contextArea()->addWidget(page);
        setContextWidget(page);
        if (withBars) {
            auto* toolBar = new ContextToolBar(nullptr);
            contextArea()->toolArea()->addWidget(toolBar);
            setToolBar(toolBar);
            auto* titleBar = new ContextTitleBar(nullptr);
            contextArea()->titleArea()->addWidget(titleBar);
            setTitleBar(titleBar);
        }
    }
    void connectActions(Actions* actions, ActionBroker* broker) override
    {
        for (int id : handles)
            broker->connectTriggered(actions->action(id), boost::function<void()>([this] { ++hits; }));
    }
    void restoreSettings() override { note("restore"); }
    void showWidgets() override
    {
        note("show");
        ContextController::showWidgets();
    }
    void attachViews() override
    {
        note("attach");
        // Contexts show the bands they use themselves.
        contextArea()->titleArea()->setVisible(titleBand);
        if (withBars && showsToolBand)
            contextArea()->toolArea()->show();
    }
    void focusView() override { note("focus"); }
    bool canLeave() override
    {
        note("canLeave");
        return leavable;
    }
    void saveSettings() override
    {
        note("save");
        if (onSave)
            onSave();
    }
    void deactivate() override
    {
        note("deactivate");
        ContextController::deactivate();
    }
    void onPopped() override { note("popped"); }
    QSize minimumContentSize() const override { return minimumSize; }

private:
    void note(const char* what) { m_journal.push_back(std::string(what) + " " + m_name); }

    std::string m_name;
    Journal& m_journal;
};

// A window whose tree holds the test's contexts instead of a library.
class TestWindow : public WindowController
{
public:
    TestWindow() : WindowController(Application::instance(), 40) {}
    ~TestWindow() override
    {
        // The contexts go before the window they belong to.
        switchContext(nullptr);
        contexts.clear();
    }

    JournalContext* make(const std::string& name, Journal& journal)
    {
        auto context = boost::shared_ptr<JournalContext>(new JournalContext(this, name, journal));
        contexts.push_back(context);
        return context.get();
    }
    void initializeContexts()
    {
        for (const auto& c : contexts)
            c->ensureInitialized(this);
    }
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override
    {
        children.insert(children.end(), contexts.begin(), contexts.end());
    }

    std::vector<boost::shared_ptr<Controller>> contexts;
};

class ContextStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = window.make("A", journal);
        b = window.make("B", journal);
        c = window.make("C", journal);
        d = window.make("D", journal);
        x = window.make("X", journal);
        window.initializeContexts();
        library = window.currentContext();
    }
    // A window always has its library's explorer at the bottom of the stack.
    std::vector<ContextController*> stack(std::initializer_list<ContextController*> list)
    {
        std::vector<ContextController*> entries{library};
        entries.insert(entries.end(), list.begin(), list.end());
        return entries;
    }
    std::vector<ContextController*> exactly(std::initializer_list<ContextController*> list) { return list; }
    ContextStackWidget* breadcrumb() { return window.contextArea()->titleArea()->stackWidget(); }
    void walkTo(std::initializer_list<JournalContext*> path)
    {
        for (JournalContext* context : path)
            ASSERT_TRUE(window.activateContext(context));
        journal.clear();
    }

    Journal journal;
    TestWindow window;
    JournalContext *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *x = nullptr;
    ContextController* library = nullptr;
};

} // namespace

TEST_F(ContextStackTest, EnteringRestoresOnceShowsAttachesAndFocusesLeavingSavesEveryTime)
{
    ASSERT_NE(library, nullptr) << "the window opens on its library's explorer";
    ASSERT_EQ(window.contextStack(), stack({}));
    ASSERT_TRUE(window.switchContext(a));
    ASSERT_TRUE(window.switchContext(b));
    ASSERT_TRUE(window.switchContext(a));
    const Journal expected{"restore A",  "show A",   "attach A",     "focus A", //
                           "canLeave A", "save A",   "deactivate A",            //
                           "restore B",  "show B",   "attach B",     "focus B", //
                           "canLeave B", "save B",   "deactivate B",            //
                           "show A",     "attach A", "focus A"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(window.currentContext(), a);
    EXPECT_TRUE(a->isActive());
    EXPECT_FALSE(b->isActive());
    EXPECT_EQ(window.contextStack(), stack({})) << "a switch alone does not touch the stack";
}

TEST_F(ContextStackTest, ActivatingPushesNewContextsAndWalksBackPoppingFromTheTop)
{
    walkTo({a, b, c});
    EXPECT_EQ(window.contextStack(), stack({a, b, c}));
    EXPECT_EQ(window.previousContext(), b);
    EXPECT_EQ(breadcrumb()->contextStack(), stack({a, b, c}));
    EXPECT_EQ(breadcrumb()->links().size(), 3u);

    ASSERT_TRUE(window.activateContext(a));
    const Journal expected{"canLeave C", "save C",  "deactivate C", "show A",
                           "attach A",   "focus A", "popped C",     "popped B"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(window.contextStack(), stack({a}));
    EXPECT_EQ(window.previousContext(), library);
    EXPECT_EQ(breadcrumb()->contextStack(), stack({a}));
    EXPECT_EQ(breadcrumb()->links().size(), 1u);
}

TEST_F(ContextStackTest, ActivatingANewContextOnTopOfTheStackPushesIt)
{
    walkTo({a, b, c});
    ASSERT_TRUE(window.activateContext(d));
    EXPECT_EQ(window.contextStack(), stack({a, b, c, d}));
    EXPECT_EQ(window.currentContext(), d);
}

TEST_F(ContextStackTest, ActivatingTheCurrentContextChangesNothing)
{
    walkTo({a, b});
    const ContextWidget* link = breadcrumb()->links().at(1);
    EXPECT_TRUE(window.activateContext(b));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(breadcrumb()->links().at(1), link) << "not even the breadcrumb is rebuilt";
    EXPECT_FALSE(window.activateContext(nullptr));
    EXPECT_EQ(window.currentContext(), b);
}

TEST_F(ContextStackTest, ShowingALibraryContextPopsEveryEntryButTheOneJustLeft)
{
    walkTo({a, b, c});
    ASSERT_TRUE(window.showLibraryContext(x));
    const Journal expected{"canLeave C", "save C",  "deactivate C", "restore X", "show X",
                           "attach X",   "focus X", "popped B",     "popped A"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(window.contextStack(), exactly({x}));
    EXPECT_EQ(breadcrumb()->contextStack(), exactly({x}));
    EXPECT_EQ(x->librarySection(), ContextController::kNoLibrarySection);
}

TEST_F(ContextStackTest, AContextThatRefusesToBeLeftBlocksEverySwitchAndTheClose)
{
    walkTo({a, b, c});
    c->leavable = false;
    int closing = 0;
    const auto connection = window.connectClosing([&] { ++closing; });

    EXPECT_FALSE(window.switchContext(a));
    EXPECT_FALSE(window.activateContext(a));
    EXPECT_FALSE(window.activateContext(d));
    EXPECT_FALSE(window.showLibraryContext(x));
    EXPECT_FALSE(window.prepareClose());
    for (const std::string& entry : journal)
        EXPECT_EQ(entry, "canLeave C") << "nothing else happened";
    EXPECT_EQ(journal.size(), 5u);
    EXPECT_EQ(window.currentContext(), c);
    EXPECT_EQ(window.contextStack(), stack({a, b, c}));
    EXPECT_EQ(breadcrumb()->contextStack(), stack({a, b, c}));
    EXPECT_EQ(closing, 0);

    c->leavable = true;
    EXPECT_TRUE(window.prepareClose());
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(window.currentContext(), c) << "the close test leaves the stack as it is";
}

TEST_F(ContextStackTest, ASwitchAskedForWhileSwitchingIsRefused)
{
    ASSERT_TRUE(window.switchContext(a));
    bool inner = true;
    a->onSave = [&] { inner = window.switchContext(b); };
    ASSERT_TRUE(window.switchContext(c));
    EXPECT_FALSE(inner);
    EXPECT_EQ(window.currentContext(), c);
    a->onSave = nullptr;
    EXPECT_TRUE(window.switchContext(b)) << "the flag is cleared after the switch";
}

TEST_F(ContextStackTest, RefreshLeavesAndEntersTheCurrentContextAgain)
{
    walkTo({a, b});
    window.refreshActiveContext();
    const Journal expected{"canLeave B", "save B", "deactivate B", "show B", "attach B", "focus B"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(window.contextStack(), stack({a, b}));
}

TEST_F(ContextStackTest, EnteringMakesTheContextsWidgetsCurrentInTheAreas)
{
    ContextArea* area = window.contextArea();
    ASSERT_TRUE(window.activateContext(a));
    EXPECT_EQ(area->currentWidget(), a->page);
    EXPECT_EQ(area->titleArea()->currentWidget(), area->titleArea()->defaultTitleBar());

    JournalContext* barred = window.make("E", journal);
    barred->withBars = true;
    barred->ensureInitialized(&window);
    ASSERT_TRUE(window.activateContext(barred));
    EXPECT_EQ(area->currentWidget(), barred->page);
    EXPECT_EQ(area->toolArea()->currentWidget(), barred->toolBar());
    EXPECT_FALSE(area->toolArea()->isHidden());
    EXPECT_EQ(area->titleArea()->currentWidget(), barred->titleBar());

    ASSERT_TRUE(window.activateContext(a));
    EXPECT_EQ(area->currentWidget(), a->page);
    EXPECT_EQ(area->toolArea()->currentWidget(), barred->toolBar()) << "no tool bar leaves the last one";
    EXPECT_TRUE(area->toolArea()->isHidden()) << "a context without tools shows none of another's";
    EXPECT_EQ(area->titleArea()->currentWidget(), area->titleArea()->defaultTitleBar());
}

TEST_F(ContextStackTest, AContextsToolsShowAgainAfterAContextWithoutTools)
{
    ContextArea* area = window.contextArea();
    JournalContext* tooled = window.make("E", journal);
    tooled->withBars = true;
    tooled->showsToolBand = false; // leaves the band to the base
    tooled->ensureInitialized(&window);
    ASSERT_TRUE(window.activateContext(tooled));
    EXPECT_FALSE(area->toolArea()->isHidden());

    ASSERT_TRUE(window.activateContext(a));
    EXPECT_TRUE(area->toolArea()->isHidden());

    ASSERT_TRUE(window.activateContext(tooled));
    EXPECT_EQ(area->toolArea()->currentWidget(), tooled->toolBar());
    EXPECT_FALSE(area->toolArea()->isHidden()) << "the tools of a context that has them show again";
}

TEST_F(ContextStackTest, DeleteIsEnabledOnlyWhileAContextThatHandlesItIsCurrent)
{
    QAction* del = window.actions()->action(ActionId::Delete);
    ASSERT_NE(del, nullptr);
    a->handles = {ActionId::Delete};
    c->handles = {ActionId::Delete};
    EXPECT_FALSE(del->isEnabled());

    ASSERT_TRUE(window.activateContext(c));
    EXPECT_TRUE(del->isEnabled());
    ASSERT_TRUE(window.activateContext(b));
    EXPECT_FALSE(del->isEnabled());
    del->trigger();
    EXPECT_EQ(c->hits, 0);
    // A is earlier in the walk than C, which connected DELETE before.
    ASSERT_TRUE(window.activateContext(c));
    ASSERT_TRUE(window.activateContext(a));
    EXPECT_TRUE(del->isEnabled());
    del->trigger();
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(c->hits, 0) << "only the current context is reached";
}

TEST_F(ContextStackTest, ClickingALinkOfTheBreadcrumbWalksBackToItsContext)
{
    walkTo({a, b, c});
    window.mainWindow()->show();
    window.contextArea()->titleArea()->show();
    QApplication::processEvents();
    HyperLink* link = breadcrumb()->links().at(1)->link();
    ASSERT_TRUE(link->isVisible());
    // A real click: the breadcrumb is rebuilt from inside the link's own
    // mouse handler.
    const QPointF at(4, link->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(link, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &up);
    QApplication::processEvents();
    EXPECT_EQ(window.currentContext(), a);
    EXPECT_EQ(window.contextStack(), stack({a}));
    window.mainWindow()->hide();
}

TEST_F(ContextStackTest, RecentlyUsedListIsWrittenOnlyWhenAnObjectWasUsedWhileCurrent)
{
    QSettings().remove("Used");
    RecentlyUsedRegistry& registry = RecentlyUsedRegistry::instance();
    registry.entries().clear();
    ASSERT_TRUE(window.activateContext(a));
    ASSERT_TRUE(window.activateContext(b));
    EXPECT_FALSE(QSettings().contains("Used/size")) << "nothing used, nothing written";

    ASSERT_TRUE(window.activateContext(a));
    registry.markUsed(Keywords::ObjectKey(Keywords::ObjectKeyPath{"Profile"}, Keywords::ObjectKeyPath{"P1"}));
    EXPECT_TRUE(a->isRecentlyUsedChanged());
    ASSERT_TRUE(window.activateContext(b));
    EXPECT_FALSE(a->isRecentlyUsedChanged());
    EXPECT_EQ(QSettings().value("Used/size").toInt(), 1);

    // Used while another context is current: A is not told.
    registry.markUsed(Keywords::ObjectKey(Keywords::ObjectKeyPath{"Profile"}, Keywords::ObjectKeyPath{"P2"}));
    EXPECT_FALSE(a->isRecentlyUsedChanged());
    QSettings().remove("Used");
    registry.entries().clear();
}

TEST_F(ContextStackTest, WarehouseShowsOnlyWhileWantedAndTheContextOffersContents)
{
    class EmptyContents : public ContextContentsFactory
    {
    protected:
        void populate() override {}
    };
    ASSERT_TRUE(window.activateContext(a));
    window.setWarehouseVisible(true);
    EXPECT_FALSE(window.mainWindow()->isWarehouseVisible());
    a->setContextContentsFactory(boost::shared_ptr<ContextContentsFactory>(new EmptyContents));
    EXPECT_TRUE(window.mainWindow()->isWarehouseVisible());
    a->clearContextContentsFactory();
    EXPECT_FALSE(window.mainWindow()->isWarehouseVisible());
    window.setWarehouseVisible(false);
    a->setContextContentsFactory(boost::shared_ptr<ContextContentsFactory>(new EmptyContents));
    EXPECT_FALSE(window.mainWindow()->isWarehouseVisible()) << "not without the user asking";
    a->clearContextContentsFactory();
}

TEST_F(ContextStackTest, MinimumSizeFollowsTheHeightTheCurrentContextNeeds)
{
    MainWindow* main = window.mainWindow();
    main->resize(700, 500);
    main->show();
    QApplication::processEvents();
    ASSERT_TRUE(window.activateContext(a));
    EXPECT_EQ(main->minimumSize(), QSize(640, 480));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The menu, tool and status bars the window holds beside its context area.
    const int bars = main->height() - window.contextArea()->height();
    ASSERT_GT(bars, 0);
    b->minimumSize = QSize(300, screen.height() / 2 + 100);
    ASSERT_TRUE(window.activateContext(b));
    const int frame = main->frameGeometry().height() - main->geometry().height();
    EXPECT_EQ(main->minimumSize(), QSize(640, std::max(480, b->minimumSize.height() + bars + frame)))
        << "the width stays 640, the height follows the context";
    EXPECT_GE(main->height(), b->minimumSize.height() + bars) << "the window grew";
    QApplication::processEvents();
    EXPECT_GE(b->page->height(), b->minimumSize.height()) << "the context's page gets the height it needs";

    // A visible title band adds its height.
    d->minimumSize = QSize(300, screen.height() / 2);
    d->titleBand = true;
    ASSERT_TRUE(window.activateContext(d));
    const int band = window.contextArea()->titleArea()->height();
    ASSERT_GE(band, 35) << "at least the title bar's height";
    EXPECT_EQ(main->minimumSize().height(), std::max(480, d->minimumSize.height() + band + bars + frame));

    // A context wider than the window gets its width beside the navigator.
    QWidget* navigator = window.navigatorAreaWidget();
    ASSERT_TRUE(navigator && navigator->isVisibleTo(main));
    b->minimumSize = QSize(std::min(900, screen.width() - navigator->width() - 40), 400);
    ASSERT_TRUE(window.activateContext(b));
    EXPECT_GE(main->width(), b->minimumSize.width() + navigator->width()) << "the context gets its whole width";
    QApplication::processEvents();
    EXPECT_GE(b->page->width(), b->minimumSize.width());

    c->minimumSize = QSize(300, screen.height() + 1);
    ASSERT_TRUE(window.activateContext(c));
    EXPECT_EQ(main->minimumSize(), QSize(640, 480)) << "a context larger than the screen gets the default";
    main->hide();
}

TEST(ContextController, LibrarySectionIsTheParentContextsElseNone)
{
    class SectionContext : public ContextController
    {
    public:
        using ContextController::ContextController;
        int librarySection() const override { return section >= 0 ? section : ContextController::librarySection(); }
        int section = -1;
    };
    SectionContext explorer(nullptr);
    explorer.section = 3;
    SectionContext editor(&explorer);
    SectionContext loose(nullptr);
    EXPECT_EQ(editor.parentContext(), &explorer);
    EXPECT_EQ(editor.librarySection(), 3);
    EXPECT_EQ(loose.librarySection(), 11);
    EXPECT_EQ(loose.parentContext(), nullptr);
    EXPECT_TRUE(loose.isContextController());
    EXPECT_FALSE(loose.isActive()) << "outside a window no context is current";
    EXPECT_EQ(loose.minimumContentSize(), QSize(-1, -1));
    EXPECT_TRUE(loose.title().empty());
    EXPECT_FALSE(loose.canAdd());
    EXPECT_TRUE(loose.canLeave());
    EXPECT_NE(loose.connectionStore(), nullptr);
}
