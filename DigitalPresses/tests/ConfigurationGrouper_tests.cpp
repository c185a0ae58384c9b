/*
 * Checks how press configurations are grouped under one picture per press, and which set-up step
 * the button in a configuration's row offers. One test pins the plain lookup from vendor and model
 * numbers to a picture path. The next two reach the same pictures through a grouper, which is
 * shown each item with groupIdFor before its key is asked for a pixmap. Where a test needs another
 * model or maker, the fixture edits the settings on disk and reopens the database, so presses and
 * configurations are fetched after the edit.
 */
#include "DigitalPresses/ConfigurationGrouper.h"
#include "DigitalPresses/tests/ObjectRows.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"

#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class ConfigurationGrouperTest : public SessionTest
{
protected:
    // Replaces one line of the front end's settings and opens a fresh database.
    void editFrontEnd(const std::string& from, const std::string& to)
    {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(replaceInFile(m_dir / "cms" / "dfe" / "frontend.ini", from, to)) << from;
        openFrontEnd();
        releaseColorObjectDatabaseModel();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    QModelIndex row(const boost::shared_ptr<ColorObjectModel>& object) { return appendObjectRow(m_model, object); }
    // QPixmap has no equality operator, so pictures are compared as QImage.
    static QImage picture(const char* path) { return QPixmap(QString::fromLatin1(path)).toImage(); }
    // gtest builds a new fixture object per test, so rows added by row() pile up only within one
    // test.
    QStandardItemModel m_model;
};

// The model number is varied for vendor 2 alone: 0 to 5 have pictures of their own and 6 gets the
// general one.
TEST_F(ConfigurationGrouperTest, PicturesFollowMakerAndHpModelFamily)
{
    // clang-format off
    const struct { int vendor, model; const char* path; } cases[] = {
        {0, 6, ":/DigitalPressDurstGroupIcon.png"},
        {1, 6, ":/DigitalPressEpsonGroupIcon.png"},
        {2, 0, ":/20-000-ARAD-small-schema-frontGroupIcon.png"},
        {2, 1, ":/ARAVA-30000-front-viewGroupIcon.png"},
        {2, 2, ":/Gilboa-small-schema-002GroupIcon.png"},
        {2, 3, ":/Small-schema-Barkan-08GroupIcon.png"},
        {2, 4, ":/ws4500_R2R_TamoGroupIcon.png"},
        {2, 5, ":/WS4600GroupIcon.png"},
        {2, 6, ":/DigitalPressHPGroupIcon.png"},
        {3, 6, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // EXPECT_STREQ tells a null pointer from an empty string, so vendor 3 must yield "" and
        // not null.
        EXPECT_STREQ(pressGroupPicturePath(c.vendor, c.model), c.path) << c.vendor << ' ' << c.model;
        // A path can match and still name a picture that isn't built in, so each non-empty one
        // must also load.
        if (*c.path)
            EXPECT_FALSE(QPixmap(QString::fromLatin1(c.path)).isNull()) << c.path;
    }
}

TEST_F(ConfigurationGrouperTest, ConfigurationsOfOnePressShareOneGroup)
{
    DigitalPressCalibrationGrouper grouper;
    EXPECT_EQ(grouper.defaultGroupPixmap().toImage(), picture(":/DigitalPressHPGroupIcon.png"));
    const auto ws = press("WS-1");
    const ColorObjectItem first(configuration("WS-1", 1)), second(configuration("WS-1", 3));
    // The second item wraps the press itself, to show that anything but a configuration gets the
    // empty key.
    const ColorObjectItem other(configuration("OTHER-2", 5)), notConfiguration(ws);
    EXPECT_EQ(grouper.groupIdFor(&first).key, ws->name());
    EXPECT_EQ(grouper.groupIdFor(&first).title, QString::fromStdString(ws->name()));
    EXPECT_EQ(grouper.groupIdFor(&second).key, ws->name());
    EXPECT_EQ(grouper.groupIdFor(&other).key, press("OTHER-2")->name());
    EXPECT_EQ(grouper.groupIdFor(&notConfiguration).key, "");
    // Matches the three distinct keys returned above: the names of WS-1 and OTHER-2, and the empty
    // one.
    EXPECT_EQ(grouper.keys().size(), 3u);
    // WS-1 is an HP "ws6000" with the "ws6600" variant; OTHER-2 an Epson.
    EXPECT_EQ(grouper.groupPixmap(ws->name()).toImage(), picture(":/Small-schema-Barkan-08GroupIcon.png"));
    EXPECT_EQ(grouper.groupPixmap(press("OTHER-2")->name()).toImage(), picture(":/DigitalPressEpsonGroupIcon.png"));
    EXPECT_TRUE(grouper.pressPixmap("never met").isNull());
}

TEST_F(ConfigurationGrouperTest, ModelVariantAndOtherMakersChooseThePicture)
{
    // With ws6500 the same press moves from the Barkan picture of the previous test to the Gilboa
    // one.
    editFrontEnd("variant = ws6600", "variant = ws6500");
    editFrontEnd("vendor = Epson", "vendor = Acme");
    DigitalPressCalibrationGrouper grouper;
    const ColorObjectItem ws(configuration("WS-1", 1)), other(configuration("OTHER-2", 5));
    const std::string wsKey = grouper.groupIdFor(&ws).key, otherKey = grouper.groupIdFor(&other).key;
    EXPECT_EQ(grouper.groupPixmap(wsKey).toImage(), picture(":/Gilboa-small-schema-002GroupIcon.png"));
    // Another maker's press has no picture: not the default one either.
    EXPECT_TRUE(grouper.pressPixmap(otherKey).isNull());
    // pressPixmap is null here, yet groupPixmap still returns an image, whose corner pixel must be
    // fully transparent.
    const QImage shown = grouper.groupPixmap(otherKey).toImage();
    EXPECT_NE(shown, picture(":/DigitalPressHPGroupIcon.png"));
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
}

TEST_F(ConfigurationGrouperTest, RowButtonOffersTheNextSetUpStep)
{
    // WS-1 limits inks: WS-1 1 has no ink limitation yet, WS-1 2 has one.
    // OTHER-2 does not limit inks.
    const char* const inkLimits = "SET INK LIMITS...";
    const char* const profile = "SET PROFILE...";
    // clang-format off
    const struct { const char* what; boost::shared_ptr<ColorObjectModel> object; const char* text; const char* tip; } cases[] = {
        {"without ink limitation", configuration("WS-1", 1),    inkLimits, "SET INK LIMITATION TIP"},
        {"with ink limitation",    configuration("WS-1", 2),    profile,   "SET PROFILE TIP"},
        {"press: its current",     press("WS-1"),               profile,   "SET PROFILE TIP"},
        {"press without limits",   configuration("OTHER-2", 5), profile,   "SET PROFILE TIP"},
    };
    // clang-format on
    DigitalPressSubstrateItemButtonManager manager(nullptr, boost::shared_ptr<ColumnDelegate>(), 0);
    for (const auto& c : cases) {
        // Starting hidden and with a foreign text shows that updateButton both fills the button
        // and reveals it.
        QPushButton button(QStringLiteral("unchanged"));
        button.hide();
        manager.updateButton(&button, row(c.object));
        EXPECT_EQ(button.text(), translateToQString(c.text)) << c.what;
        EXPECT_EQ(button.toolTip(), translateToQString(c.tip)) << c.what;
        EXPECT_FALSE(button.isHidden()) << c.what;
    }
    // Rows without a configuration keep their button untouched: an empty
    // row, and a press without configurations.
    editFrontEnd("[configuration OTHER-2 5]", "[configuration GONE-3 5]");
    ASSERT_FALSE(press("OTHER-2")->currentCalibration());
    // Both elements need the same type for the braced list to be deduced, hence the explicit
    // conversions.
    for (const auto& object :
         {boost::shared_ptr<ColorObjectModel>(), boost::shared_ptr<ColorObjectModel>(press("OTHER-2"))}) {
        QPushButton button(QStringLiteral("unchanged"));
        button.hide();
        manager.updateButton(&button, row(object));
        EXPECT_EQ(button.text(), QStringLiteral("unchanged"));
        EXPECT_TRUE(button.isHidden());
    }
}

} // namespace
