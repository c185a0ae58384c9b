/*
 * Exercises the clipboard for colour objects, a single instance shared by the whole process.
 * Objects go in through setObjects() and are held as an array of keys; objects() derives the list
 * to paste from them. Because the instance outlives each test, a test has to set or clear the
 * content before it relies on it.
 */
#include "View/ColorObjectClipboard.h"

#include "View/ColorObjectKeys.h"
#include "View/tests/ColorObjectTestModels.h"
#include "View/tests/TestColorObjectModel.h"

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

namespace {

TEST(ColorObjectClipboard, IsOneProcessWideObjectThatStartsEmpty)
{
    ColorObjectClipboard* clipboard = ColorObjectClipboard::instance();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard, ColorObjectClipboard::instance());
    // Tests that ran earlier in the process may have left objects behind.
    clipboard->clear();
    EXPECT_FALSE(clipboard->hasObjects());
    EXPECT_TRUE(clipboard->objects().empty());
}

TEST(ColorObjectClipboard, SettingObjectsReplacesThemInOrderAndDropsNulls)
{
    ColorObjectClipboard* clipboard = ColorObjectClipboard::instance();
    auto a = makeNamedColorObject("a");
    auto b = makeNamedColorObject("b");
    clipboard->setObjects({a, nullptr, b});
    ASSERT_EQ(clipboard->objectCount(), 2u);
    EXPECT_EQ(clipboard->objects().front(), a);
    EXPECT_EQ(clipboard->objects().back(), b);

    clipboard->setObjects({b});
    ASSERT_EQ(clipboard->objectCount(), 1u);
    EXPECT_EQ(clipboard->objects().front()->name(), "b");

    // The clipboard keeps its objects alive after their owner let go.
    auto weakB = boost::weak_ptr<ColorObjectModel>(b);
    // The clipboard now holds the last strong reference, so replacing its content below must
    // destroy the object.
    b.reset();
    EXPECT_FALSE(weakB.expired());

    clipboard->setObjects({nullptr});
    EXPECT_FALSE(clipboard->hasObjects());
    EXPECT_TRUE(weakB.expired());
}

} // namespace

TEST(ColorObjectClipboard, HoldsTheObjectsAsAKeyArray)
{
    ColorObjectClipboard* clipboard = ColorObjectClipboard::instance();
    const InkModelPtr ink = RowTest::rgbInk("R");
    const auto filled = RowTest::entry(ink);
    const auto empty = RowTest::entry(InkModelPtr());
    clipboard->setObjects({filled, empty});
    const ColorObjectKeyArrayMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{colorObjectKeyArrayMimeType()});
    ASSERT_EQ(data->keys().size(), 2u);
    // The key keeps the ink-book position itself; it is resolved to an ink only when objects() is
    // asked.
    EXPECT_EQ(data->keys()[0]->inkBookEntry(), filled);
    // A filled ink-book position pastes as its ink, an empty one as itself.
    const ColorObjectClipboard::ObjectList expected{ink, empty};
    EXPECT_EQ(clipboard->objects(), expected);
    clipboard->clear();
    EXPECT_EQ(clipboard->mimeData(), nullptr);
}
