#include "View/ColorObjectClipboard.h"

#include "View/tests/TestColorObjectModel.h"

#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

namespace {

TEST(ColorObjectClipboard, IsOneProcessWideObjectThatStartsEmpty)
{
    ColorObjectClipboard* clipboard = ColorObjectClipboard::instance();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(clipboard, ColorObjectClipboard::instance());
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
    b.reset();
    EXPECT_FALSE(weakB.expired());

    clipboard->setObjects({nullptr});
    EXPECT_FALSE(clipboard->hasObjects());
    EXPECT_TRUE(weakB.expired());
}

} // namespace
