/*
 * Checks how a colour object context gets its contents from a factory, keeps them and passes on
 * their change signals. A factory fills its contents through populate() on first demand and hands
 * out the same object afterwards. The context listens to the contents of its current factory and
 * reports their changes as its own. The last test needs the colour settings and the database
 * model, because its tab lists real ink books.
 */
#include "Models/ContextContents.h"
#include "Models/InkBooksModel.h"

#include "Models/tests/ColourSettingsFixture.h"
#include "Models/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace ModelsTest;

namespace {

// A factory that counts how often it builds its contents.
class CountingFactory : public ContextContentsFactory
{
public:
    int populations = 0;

protected:
    void populate() override
    {
        ++populations;
        // Each run adds a tab, so the single child expected after two contents() calls also rules
        // out a second run on the same model.
        contentsModel().addChild(leaf("tab"));
    }
};

} // namespace

TEST(ContextContents, WithoutAFactoryThereAreNoContents)
{
    ColorObjectContextModel context;
    int signals = 0;
    // The scoped connection is declared after the counter and so is destroyed before it, which
    // keeps the lambda from ever writing to a dead variable.
    boost::signals2::scoped_connection c = context.changed.connect([&](ColorObjectContextModel&) { ++signals; });
    EXPECT_FALSE(context.contents());
    EXPECT_EQ(signals, 0);
}

TEST(ContextContents, FactoryBuildsItsContentsOnce)
{
    boost::shared_ptr<CountingFactory> factory(new CountingFactory);
    auto first = factory->contents();
    EXPECT_EQ(factory->contents(), first);
    EXPECT_EQ(factory->populations, 1);
    EXPECT_EQ(first->name(), "");
    EXPECT_EQ(first->numChildren(), 1);
}

TEST(ContextContents, ContextFollowsOnlyItsLatestContents)
{
    ColorObjectContextModel context;
    int signals = 0;
    boost::signals2::scoped_connection c = context.changed.connect([&](ColorObjectContextModel& m) {
        EXPECT_EQ(&m, &context);
        ++signals;
    });
    boost::shared_ptr<CountingFactory> oldFactory(new CountingFactory), newFactory(new CountingFactory);
    context.setContentsFactory(oldFactory);
    EXPECT_EQ(signals, 1);
    auto oldContents = context.contents();
    oldContents->notifyChanged();
    EXPECT_EQ(signals, 2);

    context.setContentsFactory(newFactory);
    EXPECT_EQ(signals, 3);
    auto newContents = context.contents();
    EXPECT_NE(newContents, oldContents);
    // The old contents are still alive, held here and by their factory, so the unchanged count
    // shows that the context has disconnected from them.
    oldContents->notifyChanged();
    EXPECT_EQ(signals, 3);
    newContents->notifyChanged();
    EXPECT_EQ(signals, 4);

    context.setContentsFactory(ContextContentsFactoryPtr());
    EXPECT_FALSE(context.contents());
    newContents->notifyChanged();
    EXPECT_EQ(signals, 5); // the reset itself, then nothing
}

TEST(ContextContents, ProvidersGiveOneTabEachInOrder)
{
    auto a = leaf("A"), b = leaf("B");
    auto factory = makeContextContentsFactoryFromProviders(
        {makeColorObjectsProviderFromColorObjects(a), makeColorObjectsProviderFromFunction([b] { return b; })});
    auto contents = factory->contents();
    ASSERT_EQ(contents->numChildren(), 2);
    // The children are compared as pointers: the tabs are the provided objects themselves, not
    // copies.
    EXPECT_EQ(contents->child(0), a);
    EXPECT_EQ(contents->child(1), b);
    EXPECT_EQ(makeContextContentsFactoryFromProviders({})->contents()->numChildren(), 0);
}

namespace {

class InksContentsTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // The model is made after the base SetUp has put the library in the context. The base
        // TearDown releases it, so none is needed here.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
};

} // namespace

TEST_F(InksContentsTest, InksContentsHoldOneTabOfInkBooks)
{
    auto contents = makeInksContextContentsFactory(ColorObjectFilter())->contents();
    ASSERT_EQ(contents->numChildren(), 1);
    auto tab = contents->childCollection(0);
    EXPECT_EQ(tab->name(), "INKS");
    EXPECT_EQ(tab->numChildren(), colorObjectDatabaseModel()->inkBooks()->numChildren());

    // A filter that refuses each ink book empties the tab but does not remove it, so
    // childCollection(0) can still be used.
    auto none = makeInksContextContentsFactory([](const ColorObjectModelPtr&) { return false; })->contents();
    EXPECT_EQ(none->childCollection(0)->numChildren(), 0);
}
