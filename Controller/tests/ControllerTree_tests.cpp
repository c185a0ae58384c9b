/*
 * Builds small trees of recording controllers and checks how they create actions in the root's
 * table, connect them through their brokers and give them up again. Actions are created once by
 * ensureInitialized(); after that, each switch of context changes the active flags and calls
 * rebuild(), which disables unheld actions and then walks the tree to connect them anew. A
 * broker's first connection to an unlocked action takes a lock on it, and releasing that lock
 * restores the state the action had before. Many expectations therefore depend on the order of the
 * walk and on who holds the lock at each moment. The later tests exercise the broker and the
 * connection store by themselves, then the destruction of a controller.
 */
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Controller.h"
#include "View/ActionLock.h"
#include "AppServices/Signals.h"

#include <QAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// A controller whose hooks record themselves, create the actions it is told
// to and connect the ids it is told to handle.
class TestController : public Controller
{
public:
    // The journal is kept by reference and shared by the whole tree, so it must be declared before
    // the root and outlive every controller.
    TestController(Controller* parent, std::string name, Journal& journal)
        : Controller(parent), m_name(std::move(name)), m_journal(journal)
    {}

    // The parent keeps a shared pointer in kids, so callers may drop the returned one. Children
    // are met in the order they were added, which decides who registers or connects first.
    boost::shared_ptr<TestController> addChild(const std::string& name)
    {
        boost::shared_ptr<TestController> child(new TestController(this, name, m_journal));
        kids.push_back(child);
        return child;
    }

    bool active = true;
    std::vector<std::pair<int, QString>> creates;
    // What registerAction() returned for each id: true for the controller that got the id, false
    // when an earlier one already had it.
    std::map<int, bool> registered;
    // Read afresh on every connect pass, so a test may change it after initialization and the next
    // rebuild takes it up.
    std::vector<int> handles;
    std::map<int, int> hits;
    std::vector<boost::shared_ptr<Controller>> kids;

    bool isActive() const override { return active; }

    void createActions(Actions* actions) override
    {
        m_journal.push_back("create " + m_name);
        // Each action is made a QObject child of the table, which is why tests can count the
        // table's children to see how many actions exist.
        for (const auto& c : creates)
            registered[c.first] = actions->registerAction(c.first, new QAction(c.second, actions));
    }

    void initialize() override { m_journal.push_back("initialize " + m_name); }

    void connectActions(Actions* actions, ActionBroker* broker) override
    {
        m_journal.push_back("connect " + m_name);
        // The function type is spelled out because connectTriggered() has one overload for void()
        // and one for void(bool). The lambda holds a bare this, so the connection must not outlast
        // the controller.
        for (int id : handles)
            broker->connectTriggered(actions->action(id), boost::function<void()>([this, id] { ++hits[id]; }));
    }

    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override
    {
        // Appends to the list instead of replacing it, so entries the caller already has are kept.
        children.insert(children.end(), kids.begin(), kids.end());
    }

protected:
    std::string m_name;
    Journal& m_journal;
};

// Stands in for the window controller: the root that provides the table.
class TestRoot : public TestController
{
public:
    explicit TestRoot(Journal& journal) : TestController(nullptr, "window", journal) {}
    // As a member of the derived class, the table is destroyed before the base part that holds
    // kids. The actions it owns are thus gone while the child controllers still exist, and their
    // brokers must cope with that.
    std::unique_ptr<Actions> table = std::make_unique<Actions>(nullptr);

protected:
    // Only the root returns a table; a child reaches the same one through its parents, as the
    // first test checks with windowActions().
    Actions* providedActions() const override { return table.get(); }
};

// What the window controller does on every switch of the active context.
void rebuild(TestRoot& root)
{
    // Must come before the walk: it disables every action that nobody holds, and the walk then
    // enables those that an active controller connects. In the reverse order, an action connected
    // without a lock of the broker's own could be disabled again.
    root.table->disableFreeActions();
    root.connectActionsTree();
}

} // namespace

// Creation is a complete pass over the tree before the first initialize hook, so a hook can count
// on the actions of controllers that come later in the walk.
TEST(ControllerTree, everyControllerCreatesItsActionsBeforeAnyInitializeHookRuns)
{
    Journal journal;
    TestRoot root(journal);
    auto library = root.addChild("library");
    auto inks = library->addChild("inks");
    inks->addChild("ink book");
    library->addChild("profiles");

    root.ensureInitialized(nullptr);

    // Both passes go depth first, parent before children: "ink book" lies below "inks" and
    // therefore comes before "profiles", although "profiles" is a direct child of the library.
    const Journal expected{"create window",       "create library",     "create inks",        "create ink book",
                           "create profiles",     "initialize window",  "initialize library", "initialize inks",
                           "initialize ink book", "initialize profiles"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(root.isInitialized());
    EXPECT_TRUE(inks->isInitialized());
    EXPECT_NE(inks->actionBroker(), nullptr);
    EXPECT_EQ(inks->windowActions(), root.table.get()) << "children reach the root's table";
    EXPECT_EQ(inks->parentController(), library.get());
    EXPECT_EQ(inks->parent(), nullptr) << "the controller tree is no QObject tree";
}

TEST(ControllerTree, secondEnsureInitializedCreatesNothingAndRunsNoHooks)
{
    Journal journal;
    TestRoot root(journal);
    auto library = root.addChild("library");
    library->creates = {{ActionId::Name, "NAME"}};
    root.ensureInitialized(nullptr);
    // Remembered to show that the second call keeps the broker object and does not replace it,
    // which would drop the connections it holds.
    ActionBroker* broker = library->actionBroker();
    const Journal afterFirst = journal;

    root.ensureInitialized(nullptr);
    EXPECT_EQ(journal, afterFirst);
    EXPECT_EQ(library->actionBroker(), broker);
    EXPECT_EQ(root.table->children().size(), 1u) << "no second action was created";
}

TEST(ControllerTree, idRegisteredTwiceBelongsToTheControllerMetFirst)
{
    Journal journal;
    TestRoot root(journal);
    auto library = root.addChild("library");
    auto inks = library->addChild("inks");
    library->creates = {{ActionId::CompareInks, "COMPARE INKS"}};
    // The id shared with the library has a different text here, so the text found in the table
    // tells whose action was kept.
    inks->creates = {{ActionId::CompareInks, "COMPARE INKS..."}, {ActionId::AddLabColor, "ADD LAB COLOR..."}};
    root.ensureInitialized(nullptr);

    EXPECT_TRUE(library->registered[ActionId::CompareInks]);
    EXPECT_FALSE(inks->registered[ActionId::CompareInks]);
    EXPECT_TRUE(inks->registered[ActionId::AddLabColor]);
    EXPECT_EQ(root.table->action(ActionId::CompareInks)->text(), "COMPARE INKS");
    // The tool bar variant drops the trailing dots: "ADD LAB COLOR..." is expected as "ADD LAB
    // COLOR".
    EXPECT_EQ(root.table->toolBarAction(ActionId::AddLabColor)->text(), "ADD LAB COLOR");
}

TEST(ControllerTree, onlyActiveControllersConnectButChildrenOfInactiveOnesAreVisited)
{
    Journal journal;
    TestRoot root(journal);
    auto parent = root.addChild("explorer");
    auto child = parent->addChild("editor");
    root.ensureInitialized(nullptr);
    // Drops the create and initialize entries, so the comparison below sees the connect hooks
    // alone.
    journal.clear();

    parent->active = false;
    rebuild(root);
    // "connect explorer" is absent because that controller is inactive, yet "editor" below it is
    // still reached. Being inactive does not cut off a subtree.
    EXPECT_EQ(journal, (Journal{"connect window", "connect editor"}));
}

// The window with a library and three contexts; one context is current.
class ContextSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = root.addChild("library");
        root.creates = {{ActionId::Delete, "DELETE"}, {ActionId::Rename, "RENAME"}, {ActionId::Copy, "COPY"}};
        // The library stays active through every switch, so COPY stands for an action that must
        // survive all rebuilds.
        library->handles = {ActionId::Copy};
        first = library->addChild("first");
        second = library->addChild("second");
        third = library->addChild("third");
        root.ensureInitialized(nullptr);
        deleteAction = root.table->action(ActionId::Delete);
        ASSERT_NE(deleteAction, nullptr);
    }

    // Leaves exactly one of the three contexts active, then performs the switch. The library and
    // the root are not touched.
    void makeCurrent(const boost::shared_ptr<TestController>& current)
    {
        for (const auto& c : {first, second, third})
            c->active = c == current;
        // Entering a context rebuilds once and the switch that follows again.
        rebuild(root);
        rebuild(root);
    }

    Journal journal;
    // Built from the journal above it, so the order of these two members must stay.
    TestRoot root{journal};
    boost::shared_ptr<TestController> library, first, second, third;
    QAction* deleteAction = nullptr;
};

TEST_F(ContextSwitchTest, deleteIsEnabledOnlyWhileTheCurrentContextHandlesIt)
{
    first->handles = {ActionId::Delete};
    third->handles = {ActionId::Delete};

    makeCurrent(first);
    EXPECT_TRUE(deleteAction->isEnabled());
    deleteAction->trigger();
    EXPECT_EQ(first->hits[ActionId::Delete], 1);

    makeCurrent(second);
    EXPECT_FALSE(deleteAction->isEnabled());
    // A disabled QAction ignores trigger(), so the count cannot rise here. That the connection is
    // really gone shows further down, where DELETE is enabled for the third context and the first
    // still counts 1.
    deleteAction->trigger();
    EXPECT_EQ(first->hits[ActionId::Delete], 1) << "the old context is disconnected";

    makeCurrent(third);
    EXPECT_TRUE(deleteAction->isEnabled());
    deleteAction->trigger();
    EXPECT_EQ(third->hits[ActionId::Delete], 1);
    EXPECT_EQ(first->hits[ActionId::Delete], 1) << "only the new context is reached";
}

TEST_F(ContextSwitchTest, oneRebuildAlreadyDisablesWhatTheOldContextConnected)
{
    first->handles = {ActionId::Delete};
    makeCurrent(first);
    first->active = false;
    second->active = true;
    // DELETE is still locked when the free actions are disabled, so that step skips it. The walk
    // then clears the inactive first context, whose lock puts back the disabled state it had
    // found, and the second context claims nothing.
    rebuild(root);
    EXPECT_FALSE(deleteAction->isEnabled());
    EXPECT_FALSE(ActionLock::isLocked(deleteAction));
}

TEST_F(ContextSwitchTest, switchToAnEarlierContextHandlingTheSameActionEndsEnabled)
{
    // The earlier context in the walk connects DELETE while the later one
    // still holds its lock; the second rebuild of the switch puts it right.
    first->handles = {ActionId::Delete};
    third->handles = {ActionId::Delete};
    makeCurrent(third);

    first->active = true;
    third->active = false;
    rebuild(root);
    EXPECT_FALSE(deleteAction->isEnabled()) << "the old lock's release disabled it again";
    // In the first rebuild, the first context connected DELETE without a lock, because the third
    // still held one, and the third's release then disabled it. Now nobody holds DELETE, so the
    // first context reconnects, takes the lock and leaves it enabled.
    rebuild(root);
    EXPECT_TRUE(deleteAction->isEnabled());
    EXPECT_TRUE(ActionLock::isLocked(deleteAction));
    deleteAction->trigger();
    EXPECT_EQ(first->hits[ActionId::Delete], 1);
    EXPECT_EQ(third->hits[ActionId::Delete], 0);
}

TEST_F(ContextSwitchTest, actionsOfAlwaysActiveControllersStayConnected)
{
    QAction* copy = root.table->action(ActionId::Copy);
    // Two switches of two rebuilds each make four connect passes. If a pass did not drop the
    // library's old connection, the single trigger below would count 4 instead of 1.
    makeCurrent(first);
    makeCurrent(second);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(library->hits[ActionId::Copy], 1) << "one connection, not one per rebuild";
    EXPECT_FALSE(root.table->action(ActionId::Rename)->isEnabled()) << "nobody handles RENAME";
}

TEST_F(ContextSwitchTest, actionHeldByAForeignLockIsConnectedButNeitherDisabledNorLockedAgain)
{
    QAction* rename = root.table->action(ActionId::Rename);
    // Disabled before the lock is taken, so this is the state that comes back when the lock is
    // released at the end.
    rename->setEnabled(false);
    auto dialogLock = ActionLock::acquire(rename);
    dialogLock->setText("RENAME INK BOOK");

    second->handles = {ActionId::Rename};
    makeCurrent(second);
    EXPECT_TRUE(rename->isEnabled());
    EXPECT_EQ(rename->text(), "RENAME INK BOOK");
    // The broker connects to an action that someone else has locked but takes no lock of its own,
    // so it has nothing to restore when it is cleared.
    EXPECT_EQ(second->actionBroker()->lockCount(), 0u);
    rename->trigger();
    EXPECT_EQ(second->hits[ActionId::Rename], 1);

    makeCurrent(first);
    EXPECT_TRUE(rename->isEnabled()) << "disableFreeActions leaves a held action alone";
    // The action is enabled this time, so the unchanged count does prove that the second context's
    // connection was removed.
    rename->trigger();
    EXPECT_EQ(second->hits[ActionId::Rename], 1) << "but its connection is gone";

    // Releasing the lock undoes both things at once: the dialog's text and the enabled state.
    dialogLock.reset();
    EXPECT_EQ(rename->text(), "RENAME");
    EXPECT_FALSE(rename->isEnabled());
}

// Each kind of connection accepts a null action and records nothing, neither a connection nor a
// lock, so callers need no check of their own.
TEST(ActionBroker, connectingANullActionDoesNothing)
{
    ActionBroker broker;
    broker.connectTriggered(nullptr, boost::function<void()>([] {}));
    broker.connectTriggered(nullptr, boost::function<void(bool)>([](bool) {}));
    broker.connectHovered(nullptr, boost::function<void()>([] {}));
    broker.connectToggled(nullptr, boost::function<void(bool)>([](bool) {}));
    EXPECT_EQ(broker.connectionCount(), 0u);
    EXPECT_EQ(broker.lockCount(), 0u);
}

TEST(ActionBroker, eachSignalReachesItsFunctionWithItsArgument)
{
    QAction action("GAMUT VIEW");
    // Without this, trigger() would not change a checked state and toggled would never be emitted.
    // Starting unchecked, one trigger gives true.
    action.setCheckable(true);
    action.setEnabled(false);
    ActionBroker broker;
    std::vector<std::string> calls;
    broker.connectTriggered(&action, boost::function<void()>([&] { calls.push_back("triggered"); }));
    broker.connectTriggered(&action, boost::function<void(bool)>([&](bool on) {
        calls.push_back(on ? "triggered(true)" : "triggered(false)");
    }));
    broker.connectToggled(&action, boost::function<void(bool)>(
                                       [&](bool on) { calls.push_back(on ? "toggled(true)" : "toggled(false)"); }));
    broker.connectHovered(&action, boost::function<void()>([&] { calls.push_back("hovered"); }));
    EXPECT_TRUE(action.isEnabled());
    EXPECT_EQ(broker.connectionCount(), 4u);
    EXPECT_EQ(broker.lockCount(), 1u) << "only the first connection gets the lock";

    action.trigger();
    action.hover();
    // Sorting keeps the test independent of the order in which the action emits its signals; only
    // the set of calls and their arguments count.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"hovered", "toggled(true)", "triggered", "triggered(true)"}));
}

TEST(ActionBroker, clearBreaksTheConnectionsAndRestoresTheActions)
{
    QAction action("DUPLICATE");
    // The first lock finds the action disabled, so clear() must return it to disabled. Before the
    // second connection it is enabled by hand, so the destructor must leave it enabled: what is
    // restored is the state found, not a fixed one.
    action.setEnabled(false);
    int hits = 0;
    {
        ActionBroker broker;
        broker.connectTriggered(&action, boost::function<void()>([&] { ++hits; }));
        action.trigger();
        EXPECT_EQ(hits, 1);
        broker.clear();
        EXPECT_FALSE(action.isEnabled());
        EXPECT_FALSE(ActionLock::isLocked(&action));
        EXPECT_EQ(broker.connectionCount(), 0u);
        // Enabled by hand so that the trigger really emits; on a disabled action the unchanged
        // count would say nothing about the connection.
        action.setEnabled(true);
        action.trigger();
        EXPECT_EQ(hits, 1);

        broker.connectTriggered(&action, boost::function<void()>([&] { ++hits; }));
    }
    EXPECT_TRUE(action.isEnabled()) << "the destroyed broker put back the state it found";
    action.trigger();
    EXPECT_EQ(hits, 1);
}

TEST(ActionBroker, actionDestroyedWhileConnectedIsHarmless)
{
    auto action = std::make_unique<QAction>("DELETE");
    ActionBroker broker;
    broker.connectTriggered(action.get(), boost::function<void()>([] {}));
    // The action dies while the broker still has a connection and a lock on it. clear() afterwards
    // must drop both without touching the deleted object.
    action.reset();
    broker.clear();
    EXPECT_EQ(broker.lockCount(), 0u);
}

TEST(ScopedConnectionStore, keepsSignals2ConnectionsUntilCleared)
{
    boost::signals2::signal<void()> signal;
    int hits = 0;
    ScopedConnectionStore store;
    store.add(signal.connect([&] { ++hits; }));
    signal();
    EXPECT_EQ(hits, 1);
    store.clear();
    signal();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(store.connectionCount(), 0u);

    {
        // The signal outlives this store, so emitting after the block shows whether the store's
        // destructor disconnected the slot.
        ScopedConnectionStore scoped;
        scoped.add(signal.connect([&] { ++hits; }));
    }
    signal();
    EXPECT_EQ(hits, 1) << "the destructor disconnects too";
}

// The broker goes with its controller, so after the block the action must be unlocked and back in
// its earlier state even though nobody called clear().
TEST(Controller, destroyingAControllerReleasesItsConnectionsAndLocks)
{
    Journal journal;
    QAction* action = nullptr;
    {
        TestRoot root(journal);
        root.creates = {{ActionId::Undo, "UNDO"}};
        root.handles = {ActionId::Undo};
        root.ensureInitialized(nullptr);
        action = root.table->action(ActionId::Undo);
        // Keep the action alive past the root, which owns the table.
        action->setParent(nullptr);
        rebuild(root);
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(ActionLock::isLocked(action));
    }
    EXPECT_FALSE(ActionLock::isLocked(action));
    // The rebuild disabled the still unheld action before the root connected it, so disabled is
    // the state the lock had found and now restores.
    EXPECT_FALSE(action->isEnabled());
    // Detached from the table above, the action has no owner left and must be deleted by hand.
    delete action;
}
