// The settings keys every reader and writer of a view setting takes.
#include "AppServices/NameConstants.h"

#include <gtest/gtest.h>

namespace {

TEST(NameConstants, SettingsKeysAsTheSettingsFileHoldsThem)
{
    const struct
    {
        const QString& key;
        const char* text;
    } cases[] = {
        {kWarehouseWidthKey, "Warehouse/Width"},
        {kInkBooksZoomKey, "InkBooks/IconView/ZoomValue"},
        {kLiveInkBooksZoomKey, "LiveInkBooks/IconView/ZoomValue"},
        {kInkBookViewTypeKey, "InkBook/InkBookViewType"},
        {kInkBookZoomKey, "InkBook/IconView/ZoomValue"},
        {kDigitalPressesZoomKey, "DigitalPresses/IconView/ZoomValue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, QString::fromLatin1(c.text));
}

} // namespace
