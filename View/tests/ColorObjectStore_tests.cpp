/*
 * Tests the copy and paste sides of a ColorObjectStore, each guarded by its own switch, together
 * with its changed signal and the action locks it holds. A recording subclass says yes in its
 * hooks and logs them, so a refusal can be traced to a switch, and the order of the paste steps
 * can be compared as a list. The plain class is tested as well, to fix what the default hooks
 * answer once a switch is on.
 */
#include "View/ColorObjectStore.h"

#include "View/ActionLock.h"
#include "View/tests/TestColorObjectModel.h"

#include <QAction>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

boost::shared_ptr<ColorObjectModel> object(const std::string& name) { return makeNamedColorObject(name); }

std::vector<std::string> namesOf(const ColorObjectList& list)
{
    std::vector<std::string> names;
    // A null entry becomes "<null>", so a hole in a list shows up in the comparison instead of
    // crashing the test.
    for (const auto& o : list)
        names.push_back(o ? o->name() : std::string("<null>"));
    return names;
}

// A view whose hooks all say yes and record what reaches them.
class EagerStore : public ColorObjectStore
{
public:
    ColorObjectList offered{object("A"), object("B")};
    // Hook names in the order they ran; an empty log means that the call was stopped before it
    // reached a hook.
    std::vector<std::string> calls;
    ColorObjectList stored;

protected:
    bool doCanCopy() override
    {
        calls.push_back("canCopy");
        return true;
    }
    ColorObjectList doObjectsToCopy() override
    {
        calls.push_back("objectsToCopy");
        return offered;
    }
    bool doAcceptsObjects(const ColorObjectList&) override
    {
        calls.push_back("accepts");
        return true;
    }
    bool doCanPasteAny() override
    {
        calls.push_back("canPasteAny");
        return true;
    }
    bool doCanPasteNow() override
    {
        calls.push_back("canPasteNow");
        return true;
    }
    // Works in place on the list it gets, so the caller's list stays intact only if the store
    // passes a copy.
    void doConvertPasted(ColorObjectList& objects) override
    {
        calls.push_back("convert");
        // Conversion replaces the first object with a converted one.
        if (!objects.empty())
            objects.front() = object(objects.front()->name() + "'");
    }
    void doStorePasted(ColorObjectList& objects) override
    {
        calls.push_back("store");
        stored = objects;
    }
};

} // namespace

TEST(ColorObjectStore, switchesAreOffAtConstruction)
{
    ColorObjectStore store;
    EXPECT_FALSE(store.isCopySource());
    EXPECT_FALSE(store.isPasteTarget());
    EXPECT_FALSE(store.copyActionLock());
    EXPECT_FALSE(store.pasteActionLock());
}

TEST(ColorObjectStore, viewWithoutSwitchesNeitherOffersNorTakesObjects)
{
    // The hooks here would all agree, so each refusal below must come from a switch.
    EagerStore store;
    const ColorObjectList incoming{object("X")};
    EXPECT_FALSE(store.canCopyNow());
    EXPECT_TRUE(store.objectsToCopy().empty());
    EXPECT_FALSE(store.acceptsObjects(incoming));
    EXPECT_FALSE(store.canPasteAny());
    EXPECT_FALSE(store.canPasteNow());
    store.pasteObjects(incoming);
    EXPECT_TRUE(store.stored.empty());
    EXPECT_TRUE(store.calls.empty()) << "no hook runs while the switches are off";
}

TEST(ColorObjectStore, switchedOnViewAnswersThroughItsHooks)
{
    EagerStore store;
    store.setCopySource(true);
    store.setPasteTarget(true);
    EXPECT_TRUE(store.canCopyNow());
    EXPECT_EQ(namesOf(store.objectsToCopy()), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(store.acceptsObjects({object("X")}));
    EXPECT_TRUE(store.canPasteAny());
    EXPECT_TRUE(store.canPasteNow());
}

TEST(ColorObjectStore, eachSwitchGuardsOnlyItsOwnSide)
{
    EagerStore copyOnly;
    copyOnly.setCopySource(true);
    EXPECT_TRUE(copyOnly.canCopyNow());
    EXPECT_FALSE(copyOnly.canPasteAny());
    EXPECT_FALSE(copyOnly.acceptsObjects({object("X")}));

    EagerStore pasteOnly;
    pasteOnly.setPasteTarget(true);
    EXPECT_FALSE(pasteOnly.canCopyNow());
    EXPECT_TRUE(pasteOnly.objectsToCopy().empty());
    EXPECT_TRUE(pasteOnly.canPasteAny());

    // Switching off takes effect on the next question, also after the side has been on.
    pasteOnly.setPasteTarget(false);
    EXPECT_FALSE(pasteOnly.canPasteAny());
}

TEST(ColorObjectStore, copySourceWithoutHooksCanCopyButOffersNothing)
{
    ColorObjectStore store;
    store.setCopySource(true);
    // A yes here does not promise a non-empty list, so a caller must still handle having nothing
    // to copy.
    EXPECT_TRUE(store.canCopyNow());
    EXPECT_TRUE(store.objectsToCopy().empty());
}

TEST(ColorObjectStore, pasteTargetWithoutHooksTakesNothing)
{
    ColorObjectStore store;
    store.setPasteTarget(true);
    // The default hooks differ: pasting is possible in general, but not now and not for a given
    // list.
    EXPECT_TRUE(store.canPasteAny());
    EXPECT_FALSE(store.canPasteNow());
    EXPECT_FALSE(store.acceptsObjects({object("X")}));
    store.pasteObjects({object("X")}); // default hooks: nothing happens
}

TEST(ColorObjectStore, pasteConvertsAndStoresACopyOfTheList)
{
    EagerStore store;
    store.setPasteTarget(true);
    const ColorObjectList incoming{object("X"), object("Y")};
    store.pasteObjects(incoming);
    // Exactly two entries: pasteObjects asks neither accepts nor canPasteNow, so a caller that
    // needs those answers must ask first.
    EXPECT_EQ(store.calls, (std::vector<std::string>{"convert", "store"}));
    EXPECT_EQ(namesOf(store.stored), (std::vector<std::string>{"X'", "Y"}));
    EXPECT_EQ(namesOf(incoming), (std::vector<std::string>{"X", "Y"})) << "the caller's list is left as it was";
}

TEST(ColorObjectStore, changedSignalReachesConnectedSlots)
{
    ColorObjectStore store;
    int count = 0;
    // Declared after count, so it disconnects before the variable that the slot captures by
    // reference goes away.
    boost::signals2::scoped_connection c = store.connectChanged([&count] { ++count; });
    store.emitChanged();
    store.emitChanged();
    EXPECT_EQ(count, 2);
}

TEST(ColorObjectStore, destructionEndsTheConnectionsOfTheChangedSignal)
{
    auto store = std::make_unique<ColorObjectStore>();
    // A plain connection does not disconnect by itself, so the later change can only come from the
    // destroyed store.
    boost::signals2::connection c = store->connectChanged([] {});
    EXPECT_TRUE(c.connected());
    store.reset();
    EXPECT_FALSE(c.connected());
}

TEST(ColorObjectStore, keepsTheActionLocksItIsHanded)
{
    // The actions are declared before the store and so outlive the locks it holds on them.
    QAction copy("COPY"), paste("PASTE");
    ColorObjectStore store;
    store.setCopyActionLock(ActionLock::acquire(&copy));
    store.setPasteActionLock(ActionLock::acquire(&paste));
    ASSERT_TRUE(store.copyActionLock());
    EXPECT_EQ(store.copyActionLock()->action(), &copy);
    EXPECT_EQ(store.pasteActionLock()->action(), &paste);
    store.copyActionLock()->setText("COPY 2 INKS");
    // An empty pointer gives up the store's lock; the paste lock is held separately and stays in
    // force.
    store.setCopyActionLock(boost::shared_ptr<ActionLock>());
    EXPECT_EQ(copy.text(), "COPY") << "dropping the lock restores the action";
    EXPECT_TRUE(ActionLock::isLocked(&paste));
}
