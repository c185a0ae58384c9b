/*
 * Checks the device links that the database model reads from the "links" folder of the test's
 * settings, where each product has a subfolder. The links are listed by product, found by name,
 * sorted into groups and refreshed one at a time. Names that lead to no link get a shared
 * placeholder. The expected lists depend on the links that the settings builder writes, so a
 * change there has to be followed here.
 */
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/RecentlyUsedRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ModelsTest;

namespace {

class DeviceLinksTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        links = colorObjectDatabaseModel()->deviceLinks();
    }
    // Gives each link as "product/name" in the order of the model, so one comparison covers both
    // the content and the order.
    std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (int i = 0; i < links->numDeviceLinks(); ++i)
            out.push_back(links->deviceLink(i)->productCode() + "/" + links->deviceLink(i)->linkName());
        return out;
    }
    boost::shared_ptr<DeviceLinksModel> links;
};

} // namespace

TEST_F(DeviceLinksTest, ListsOpeningLinksOfListedProductsOnly)
{
    // "GCR" in capitals is no listed product; "Broken" names a missing profile.
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"gcr/Heavy Black", "coltrfrmpl/Offset Preview", "zq2400/Offset on Proof",
                                        "octavane/Press to Proof", "qrnu/Press to Proof", "scan/Scanner In"}));
    EXPECT_EQ(links->name(), "DEVICE LINKS");
    EXPECT_EQ(links->iconPath(), ":/SmallDeviceLinksIcon.png");
    auto first = links->deviceLink(0);
    links->loadChildren(true, nullptr, nullptr);
    // Loading again keeps the link objects, so pointers held by others stay valid as the listed
    // ones.
    EXPECT_EQ(links->deviceLink(0), first);
    EXPECT_EQ(first->key(), deviceLinkKey("gcr", "Heavy Black"));
}

TEST_F(DeviceLinksTest, FindsByNameAndOptionalProduct)
{
    // Name and product match whatever their case. An empty product takes the first link of that
    // name in list order: "Press to Proof" exists for octavane and qrnu, and octavane is listed
    // earlier.
    const struct
    {
        const char* name;
        const char* product;
        const char* found; // product of the link found, null for none
    } cases[] = {
        {"press to proof", "octavane", "octavane"},
        {"Press to Proof", "QRNU", "qrnu"},
        {"Press to Proof", "", "octavane"},
        {"Press to Proof", "gcr", nullptr},
        {"Shouting", "GCR", nullptr},
        {"Nowhere", "", nullptr},
    };
    for (const auto& c : cases) {
        auto link = links->findDeviceLink(c.name, c.product);
        if (c.found) {
            ASSERT_TRUE(link) << c.name << " " << c.product;
            EXPECT_EQ(link->productCode(), c.found);
        } else {
            EXPECT_FALSE(link) << c.name << " " << c.product;
        }
    }
    // "Shouting" lies under a product that is not listed. The lookup answers null as it does for
    // "Nowhere", so only this line tells the two apart.
    EXPECT_TRUE(logged("Failed to find device link which exists: Shouting GCR"));
    EXPECT_EQ(findOrCreateMissingDeviceLink("press to proof", "qrnu"), links->findDeviceLink("Press to Proof", "qrnu"));
    EXPECT_EQ(findDeviceLink("press to proof", "qrnu"), links->findDeviceLink("Press to Proof", "qrnu"));
    // Unlike findOrCreateMissingDeviceLink, this lookup gives null and makes no placeholder.
    EXPECT_EQ(findDeviceLink("Nowhere", "qrnu"), nullptr);
}

TEST_F(DeviceLinksTest, MissingLinksShareOnePlaceholderWhileItIsHeld)
{
    auto first = findOrCreateMissingDeviceLink("Nowhere", "qrnu");
    EXPECT_EQ(first->flags(), 0x11u);
    // The placeholder's key leaves the product empty, which is why asking for "Nowhere" under
    // "scan" below gives the same object.
    EXPECT_EQ(first->key(), deviceLinkKey("", "Nowhere"));
    EXPECT_FALSE(first->handle());
    EXPECT_TRUE(logged("Failed to open device link:  Nowhere"));
    auto second = findOrCreateMissingDeviceLink("Nowhere", "scan");
    EXPECT_EQ(second, first);
    // A plain address is kept for the comparison, since another shared pointer would itself keep
    // the placeholder alive.
    const ColorObjectModel* address = first.get();
    first.reset();
    EXPECT_EQ(missingDeviceLink("Nowhere").get(), address); // still held by second
    second.reset();
    // With the last holder gone a new placeholder is made. Its address is not compared with the
    // old one, because the memory may be used again.
    auto fresh = missingDeviceLink("Nowhere");
    EXPECT_TRUE(fresh->isMissing());
    EXPECT_FALSE(fresh->isProofingLink());
    EXPECT_FALSE(fresh->isOctavaneLink());
    EXPECT_EQ(fresh->productCode(), "");
}

TEST_F(DeviceLinksTest, TypeNamesFollowTheKind)
{
    const struct
    {
        const char* kind;
        const char* name;
        const char* text;
    } cases[] = {
        {"zq2400", "Offset on Proof", "VIEWING DEVICE LINK"}, {"octavane", "Press to Proof", "OCTAVANE DEVICE LINK"},
        {"qrnu", "Press to Proof", "PROOFING DEVICE LINK"},   {"gcr", "Heavy Black", "TORVANE DEVICE LINK"},
        {"scan", "Scanner In", "RGB->CMYK DEVICE LINK"},      {"sep2sep", "Any", "INKSWITCH DEVICE LINK"},
        {"coltrfrmpl", "Offset Preview", "DEVICE LINK"},
    };
    for (const auto& c : cases) {
        // The text follows the product code in the key, so "sep2sep" has a type name although no
        // such link is listed.
        DeviceLinkModel link(deviceLinkKey(c.kind, c.name));
        EXPECT_EQ(link.typeName(), c.text) << c.kind;
        EXPECT_EQ(link.iconPath(), ":/SmallProfileIcon-Vantrel.png");
    }
    DeviceLinkModel preview(deviceLinkKey("coltrfrmpl", "Offset Preview"));
    EXPECT_TRUE(preview.isColorTransformLink());
    EXPECT_FALSE(preview.isProofingLink());
    // Once unloaded, the handle is not fetched again on demand, and the kind that was read through
    // it becomes false.
    preview.unloadHandle();
    EXPECT_FALSE(preview.handle());
    EXPECT_FALSE(preview.isColorTransformLink());
}

TEST_F(DeviceLinksTest, GroupsShowProofingAndExtendedGamutLinks)
{
    auto proofing = links->proofingDeviceLinks();
    EXPECT_EQ(links->proofingDeviceLinks(), proofing);
    // Of the six listed links just the qrnu one counts as proofing; the zq2400 link is a viewing
    // link in spite of its name.
    ASSERT_EQ(proofing->numChildren(), 1);
    EXPECT_EQ(boost::static_pointer_cast<DeviceLinkModel>(proofing->child(0))->productCode(), "qrnu");
    EXPECT_EQ(proofing->name(), "PROOFING DEVICE LINKS");
    auto octavane = links->octavaneDeviceLinks();
    ASSERT_EQ(octavane->numChildren(), 1);
    EXPECT_TRUE(boost::static_pointer_cast<DeviceLinkModel>(octavane->child(0))->isOctavaneLink());
    EXPECT_FALSE(proofing->accepts(ColorObjectModelPtr()));
}

TEST_F(DeviceLinksTest, RefreshAddsAndRemovesExactlyTheNamedLink)
{
    const int n = links->numDeviceLinks();
    const auto folder = m_dir / "cms" / "links";
    // A copied ini file in the product's folder is enough for a new link, which takes its name
    // from the file.
    std::filesystem::copy_file(folder / "qrnu" / "Press to Proof.ini", folder / "qrnu" / "Second Proof.ini");
    auto added = links->refreshDeviceLink("Second Proof", "qrnu");
    ASSERT_TRUE(added);
    EXPECT_EQ(links->numDeviceLinks(), n + 1);
    // A link just made shows among the recently used ones.
    EXPECT_TRUE(added->isRecentlyUsed());
    // The registry is shared by the whole program, so the entry is taken out again before it can
    // show up in other tests.
    RecentlyUsedRegistry::instance().entries().erase(added->key());
    // A second refresh, even in another case, returns the link already listed and adds no
    // duplicate.
    EXPECT_EQ(links->refreshDeviceLink("second proof", "qrnu"), added);

    std::filesystem::remove(folder / "qrnu" / "Press to Proof.ini");
    EXPECT_EQ(links->refreshDeviceLink("press to proof", "qrnu"), nullptr); // other case: kept
    EXPECT_EQ(links->numDeviceLinks(), n + 1);
    // Both refreshes of the deleted link return null, so the count is what shows the difference: n
    // + 1 after the name in the wrong case, n after the exact one.
    EXPECT_EQ(links->refreshDeviceLink("Press to Proof", "qrnu"), nullptr);
    EXPECT_EQ(links->numDeviceLinks(), n);
    // The link of the same name under another product is left alone.
    EXPECT_TRUE(links->findDeviceLink("Press to Proof", "octavane"));
}
