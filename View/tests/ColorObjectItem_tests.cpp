/*
 * Checks what a ColorObjectItem shows for the object it wraps: texts, small and big icons, swatch
 * colour and tool tip. Most tests build an object with the RowTest helpers, wrap it with
 * makeColorObjectItem and compare the answer with a resource picture or with single pixels. Others
 * check that the item travels through a Qt model under its own role, and that a change of the
 * object reaches the item's listeners and the rows of a ListQtModel. The swatch helpers are also
 * tested directly, including with null inks.
 */
#include "View/ColorObjectItem.h"

#include "ColorObjectTestModels.h"

#include "View/TranslatedTexts.h"

#include "Models/KeywordsDatabase.h"
#include "Models/tests/ModelTestSupport.h"
#include "Widgets/ListQtModel.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace RowTest;

namespace {

// A path that is not in the resources gives a null pixmap. Tests therefore assert that the
// expected picture is not null before comparing, or two null pictures could pass as equal.
QPixmap resource(const char* path) { return QPixmap(QString::fromLatin1(path)); }

// The item shows the large icon its object names; which kind names which
// icon is the models' own answer.
ColorObjectModelPtr withBigIcon(const boost::shared_ptr<KindObject>& object, const char* path)
{
    // Changes the given object itself and hands the same object back as a base pointer, so the
    // call can stand inside a table of cases.
    object->bigIcon = path;
    return object;
}

} // namespace

// Item data

TEST(ColorObjectItem, TravelsUnderRole33AsColorObjectItemPtr)
{
    EXPECT_EQ(ColorObjectItemRole, Qt::UserRole + 1);
    // Comes before the lookup below, because QMetaType::fromName finds a type only by a name that
    // is registered.
    registerColorObjectItemPtrMetaType();
    EXPECT_EQ(QMetaType::fromName("ColorObjectItemPtr"), QMetaType::fromType<ColorObjectItemPtr>());

    const auto o = object("Coated");
    QStandardItemModel model;
    fillRows(model, {o});
    const ColorObjectItemPtr item = colorObjectItemFromIndex(model.index(0, 0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->colorObject(), o);

    // No item, another type under the role, or an invalid index: null.
    model.setData(model.index(0, 0), QString("text"), ColorObjectItemRole);
    // The role now holds a QString. The value has to be the item pointer type; text is not
    // converted into an item.
    EXPECT_FALSE(colorObjectItemFromIndex(model.index(0, 0)));
    model.setData(model.index(0, 0), QVariant(), ColorObjectItemRole);
    EXPECT_FALSE(colorObjectItemFromIndex(model.index(0, 0)));
    EXPECT_FALSE(colorObjectItemFromIndex(QModelIndex()));
}

TEST(ColorObjectItem, TextsComeFromTheModel)
{
    // The two escaped bytes are the UTF-8 form of one letter. The second escape ends before the n,
    // as n is not a hexadecimal digit. Reading the name as Latin-1 would give two wrong letters
    // instead.
    const boost::shared_ptr<KindObject> o(new KindObject("Gr\xC3\xBCn", Plain, "OUTPUT PROFILE"));
    const ColorObjectItemPtr item = makeColorObjectItem(o);
    EXPECT_EQ(item->nameString(), QString::fromUtf8("Gr\xC3\xBCn"));
    EXPECT_EQ(item->kindString(), QString("OUTPUT PROFILE"));
    // The keyword database is closed: the record is empty.
    EXPECT_TRUE(item->createdDateString().isEmpty());
    EXPECT_TRUE(item->modifiedDateString().isEmpty());
    EXPECT_TRUE(item->keywordsString().isEmpty());
    EXPECT_TRUE(item->descriptionString().isEmpty());
}

TEST(ColorObjectItem, RecordTextsComeFromTheKeywordDatabase)
{
    // Lives to the end of the test, so the texts below are read while the keyword database is
    // open. The test before this one shows the same texts empty without it.
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = object("Coated");
    o->setFlag(ColorObjectModel::Catalogued, true);
    Keywords::ObjectMetaData record;
    // Given out of order on purpose: the item shows them sorted and joined by a comma and a space.
    record.setKeywords({"proof", "gloss", "a4"});
    record.setDescription("for the press room");
    // Two different dates, so that an item that mixes up creation and modification fails below.
    const Keywords::DateTime created(2020, 12, 31, 86399), modified(2021, 5, 4, 3725);
    record.setCreationDate(created);
    record.setModificationDate(modified);
    ASSERT_EQ(o->storeKeywordsAndCollections(record, false), 0);
    ASSERT_FALSE(o->creationDate().isNull());

    const ColorObjectItemPtr item = makeColorObjectItem(o);
    EXPECT_EQ(item->keywordsString(), QString("a4, gloss, proof"));
    EXPECT_EQ(item->descriptionString(), QString("for the press room"));
    // The expected text comes from the same formatter, so this checks which date is shown and with
    // which arguments, not how a date is written.
    EXPECT_EQ(item->modifiedDateString(), formatRecordDateTime(modified, true, 0));
    EXPECT_EQ(item->createdDateString(), formatRecordDateTime(created, true, 0));
}

// Icons

TEST(ColorObjectItem, MissingObjectShowsTheMissingIconAsSmallAndBigIcon)
{
    const QPixmap missing = resource(":/SmallMissingIcon.png");
    ASSERT_FALSE(missing.isNull());
    for (const ColorObjectModelPtr& o :
         std::vector<ColorObjectModelPtr>{object("Gone", IccProfile, ColorObjectModel::Missing), rgbInk("R")}) {
        // The first object already carries the flag; the ink gets it only here. For the ink this
        // shows that a missing object loses its colour square and shows the missing icon.
        o->setFlag(ColorObjectModel::Missing, true);
        const ColorObjectItemPtr item = makeColorObjectItem(o);
        EXPECT_TRUE(sameImage(item->smallIconPixmap(), missing)) << o->name();
        EXPECT_TRUE(sameImage(item->bigIconPixmap(), missing)) << o->name();
    }
}

TEST(ColorObjectItem, BigIconsByKind)
{
    struct Case
    {
        ColorObjectModelPtr object;
        const char* resource;
    };
    // The two ink books get their picture without naming one, while the last three objects carry
    // the path in bigIcon. The expected picture and the path therefore agree by construction for
    // those three.
    const Case cases[] = {
        {inkBook("tressel", 1), ":/PantoneInkBookIcon.png"},
        {inkBook("live", 2), ":/BigPantoneLiveIcon.png"},
        {withBigIcon(object("Vantrel", VantrelProfile), ":/BigProfileIcon.png"), ":/BigProfileIcon.png"},
        {withBigIcon(object("ICC", IccProfile), ":/BigProfileIcon-ICC.png"), ":/BigProfileIcon-ICC.png"},
        {withBigIcon(object("Strategy", Strategy), ":/BigStrategyIcon.png"), ":/BigStrategyIcon.png"},
    };
    for (const Case& c : cases) {
        const QPixmap expected = resource(c.resource);
        ASSERT_FALSE(expected.isNull()) << c.resource;
        EXPECT_TRUE(sameImage(makeColorObjectItem(c.object)->bigIconPixmap(), expected)) << c.resource;
        EXPECT_EQ(makeColorObjectItem(c.object)->bigIconSize(), QSize(126, 126)) << c.resource;
    }

    // Anything else: a white 126 x 126 square.
    const QPixmap other = makeColorObjectItem(object("Curve"))->bigIconPixmap();
    EXPECT_EQ(other.size(), QSize(126, 126));
    EXPECT_EQ(pixel(other, 0, 0), qRgb(255, 255, 255));
    // Pixel 125 is the last one of 126, so both opposite corners are checked.
    EXPECT_EQ(pixel(other, 125, 125), qRgb(255, 255, 255));
}

TEST(ColorObjectItem, SmallIconIsTheModelsResourceOrNone)
{
    const boost::shared_ptr<KindObject> withIcon(new KindObject("A", Plain, "KIND", ":/SmallMissingIcon.png"));
    EXPECT_TRUE(sameImage(makeColorObjectItem(withIcon)->smallIconPixmap(), resource(":/SmallMissingIcon.png")));
    // No resource means no small icon at all, unlike the big icon, which falls back to a white
    // square.
    EXPECT_TRUE(makeColorObjectItem(object("B"))->smallIconPixmap().isNull());
}

TEST(ColorObjectItem, InksShowTheirDisplayColour)
{
    const ColorObjectItemPtr red = makeColorObjectItem(rgbInk("R"));
    EXPECT_TRUE(red->isInk());
    EXPECT_EQ(red->swatchColor(), QColor(255, 0, 0));
    const QPixmap small = red->smallIconPixmap();
    // Both corners are red, so this icon is filled to the edge. The black and white frame belongs
    // to makeSwatchPixmap only.
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(pixel(small, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(small, 15, 15), qRgb(255, 0, 0));
    const QPixmap big = red->bigIconPixmap();
    EXPECT_EQ(big.size(), QSize(75, 75));
    EXPECT_EQ(pixel(big, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(red->bigIconSize(), QSize(75, 75));
}

TEST(ColorObjectItem, ProfiledInkGetsAWhiteBorderAndAWhiteSwatch)
{
    // Without a display link the ink's colour is black, which tells the
    // border from the square.
    const ColorObjectItemPtr item = makeColorObjectItem(definedInk("Profiled", 5));
    EXPECT_EQ(item->swatchColor(), QColor(Qt::white));
    // Reports the colour square without its border: the picture below is 75 + 2 x 5 = 85 pixels
    // wide.
    EXPECT_EQ(item->bigIconSize(), QSize(75, 75));
    const QPixmap big = item->bigIconPixmap();
    ASSERT_EQ(big.size(), QSize(85, 85));
    // The border covers pixels 0 to 4 and 80 to 84, the square 5 to 79. The probes sit on both
    // sides of each change, so a shift by one pixel fails.
    EXPECT_EQ(pixel(big, 4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(big, 5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(pixel(big, 79, 79), qRgb(0, 0, 0));
    EXPECT_EQ(pixel(big, 80, 80), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(big, 84, 42), qRgb(255, 255, 255));

    // Types 0 to 2 have no border and show their own colour as swatch. Types 3 and 4 below get the
    // border, like type 5 above.
    for (int type : {0, 1, 2}) {
        const ColorObjectItemPtr plain = makeColorObjectItem(definedInk("Plain", type));
        EXPECT_EQ(plain->bigIconPixmap().size(), QSize(75, 75)) << type;
        EXPECT_EQ(plain->swatchColor(), QColor(0, 0, 0)) << type;
    }
    for (int type : {3, 4})
        EXPECT_EQ(makeColorObjectItem(definedInk("Bordered", type))->bigIconPixmap().size(), QSize(85, 85)) << type;
}

TEST(ColorObjectItem, InkBookEntriesShowTheirInkOrTheSharedWhiteSquare)
{
    const ColorObjectItemPtr empty = makeColorObjectItem(entry(InkModelPtr()));
    // Here the reported size is the larger one, 85 against a picture of 75, the other way round
    // from the profiled ink. Code that lays out entries must not take one for the other.
    EXPECT_EQ(empty->bigIconSize(), QSize(85, 85));
    const QPixmap first = empty->bigIconPixmap();
    ASSERT_EQ(first.size(), QSize(75, 75));
    EXPECT_EQ(pixel(first, 37, 37), qRgb(255, 255, 255));
    // Copies of a QPixmap share their cache key, while two pictures drawn separately would have
    // different ones.
    EXPECT_EQ(makeColorObjectItem(entry(InkModelPtr()))->bigIconPixmap().cacheKey(), first.cacheKey())
        << "one process-wide picture";

    const QPixmap green = makeColorObjectItem(entry(rgbInk("G")))->bigIconPixmap();
    ASSERT_EQ(green.size(), QSize(75, 75));
    EXPECT_EQ(pixel(green, 10, 10), qRgb(0, 255, 0));
    // A null entry gives no picture, whereas an entry without an ink gives the white square.
    EXPECT_TRUE(inkBookEntryBigPixmap(boost::shared_ptr<InkBookEntryModel>()).isNull());
}

// Tool tips

TEST(ColorObjectItem, ToolTipTellsTheObjectsState)
{
    const QString live = "THIS INK BOOK IS DEFINED IN PANTONE LIVE";
    const QString locked = "THIS OUTPUT PROFILE IS NOT EDITABLE.";
    const QString building = "THIS OUTPUT PROFILE IS UNDER CONSTRUCTION.";
    // Write protection wins over incompleteness, so both flags together give only the "not
    // editable" line. For a live ink book the live line comes first, followed by a line break, but
    // the incomplete flag alone replaces it.
    const std::uint32_t wp = ColorObjectModel::WriteProtected, inc = ColorObjectModel::Incomplete;
    struct Case
    {
        Kind kind;
        std::uint32_t flags;
        QString expected;
    };
    // clang-format off
    const Case cases[] = {
        {Plain,       0,        ""},
        {Plain,       wp,       locked},
        {Plain,       inc,      building},
        {Plain,       wp | inc, locked},
        {LiveInkBook, 0,        live},
        {LiveInkBook, inc,      building},
        {LiveInkBook, wp,       live + "\n" + locked},
        {LiveInkBook, wp | inc, live + "\n" + locked},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(makeColorObjectItem(object("X", c.kind, c.flags))->toolTipText(), c.expected)
            << c.kind << " " << c.flags;
}

TEST(ColorObjectItem, DownloadedLiveInkBookCountsAsLiveLibraryBook)
{
    // Two ways lead to a live book: an ink book of type 2 and an object of the LiveInkBook kind.
    // Type 1 and other objects do not count.
    EXPECT_TRUE(isLiveLibraryInkBook(*inkBook("live", 2)));
    EXPECT_FALSE(isLiveLibraryInkBook(*inkBook("tressel", 1)));
    EXPECT_TRUE(isLiveLibraryInkBook(*object("service", LiveInkBook)));
    EXPECT_FALSE(isLiveLibraryInkBook(*object("other")));
}

// Changes

TEST(ColorObjectItem, ConnectChangedFollowsTheModelWhileTheConnectionLives)
{
    const auto o = object("A");
    const ColorObjectItemPtr item = makeColorObjectItem(o);
    int calls = 0;
    {
        // Leaving the block destroys the connection and so ends the subscription. The third
        // notification then leaves the count at 2.
        boost::signals2::scoped_connection connection;
        item->connectChanged([&calls] { ++calls; }, connection);
        o->notifyChanged();
        o->notifyChanged();
        EXPECT_EQ(calls, 2);
    }
    o->notifyChanged();
    EXPECT_EQ(calls, 2);

    const ItemModel* told = nullptr;
    boost::signals2::scoped_connection watch;
    // The listener is handed the item, not the colour object, so one listener can serve many items
    // and still tell which one changed.
    item->watchChanges([&told](const ItemModel* changed) { told = changed; }, &watch);
    o->notifyChanged();
    EXPECT_EQ(told, item.get());
}

// Swatch helpers

TEST(ColorObjectItem, ChannelScalingTruncates)
{
    // Products are cut, not rounded: 0.5 x 255 = 127.5 gives 127, and 1.0 x 255.9999 gives 255.
    // Results outside the range are clamped, so -0.2 gives 0 and 1.5 x 255 = 382.5 gives 255.
    struct Case
    {
        double channel, scale;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {1.0, 255.0,      255}, {1.0, 255.9999, 255}, {1.0, 255.999999, 255},
        {0.5, 255.0,      127}, {0.5, 255.999999, 127},
        {0.0, 255.0,      0},   {-0.2, 255.0,     0},  {1.5, 255.0,      255},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(displayChannelValue(c.channel, c.scale), c.expected) << c.channel << " x " << c.scale;
    // All three channels use the one scale, and the colour is fully opaque.
    EXPECT_EQ(displayColor({1.0, 0.5, 0.0}, 255.0), QColor(255, 127, 0, 255));
}

TEST(ColorObjectItem, SwatchPixmapHasABlackEdgeAWhiteRingAndTheColour)
{
    const QPixmap swatch = makeSwatchPixmap(QColor(10, 20, 30));
    ASSERT_EQ(swatch.size(), QSize(16, 16));
    struct Probe
    {
        int x, y;
        QRgb expected;
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), colour = qRgb(10, 20, 30);
    // In each direction pixels 0 and 15 are black, 1 and 14 white, and 2 to 13 carry the colour.
    // At (14,2) the column decides: x = 14 lies in the white ring although y = 2 would be colour.
    const Probe probes[] = {{0, 0, black},   {15, 15, black}, {0, 8, black},  {1, 1, white},
                            {14, 14, white}, {1, 8, white},   {2, 2, colour}, {13, 13, colour},
                            {8, 8, colour},  {14, 2, white},  {15, 2, black}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(swatch, p.x, p.y), p.expected) << p.x << "," << p.y;

    EXPECT_EQ(pixel(colorObjectSwatchPixmap(rgbInk("B")), 8, 8), qRgb(0, 0, 255));
}

TEST(ColorObjectItem, NullInksGiveInvalidColourAndNoPictures)
{
    EXPECT_FALSE(inkDisplayColor(InkModelPtr()).isValid());
    EXPECT_TRUE(inkBigPixmap(InkModelPtr()).isNull());
    // The small picture keeps its 16 x 16 size for a null ink and is transparent, so callers still
    // get a pixmap of the usual size.
    const QPixmap small = inkSmallPixmap(InkModelPtr());
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(pixel(small, 3, 3)), 0);
}

TEST(ColorObjectItem, ListRowsRepaintWhenTheirObjectChanges)
{
    const auto a = object("A"), b = object("B");
    ListQtModel model(0);
    // One plain column is enough, as the test looks only at the row numbers in dataChanged.
    model.setColumns({boost::shared_ptr<ColumnDelegate>(new ColumnDelegate)});
    model.appendItem(makeColorObjectItem(a));
    model.appendItem(makeColorObjectItem(b));
    std::vector<int> changedRows;
    QObject::connect(
        &model, &QAbstractItemModel::dataChanged,
        [&changedRows](const QModelIndex& first, const QModelIndex&) { changedRows.push_back(first.row()); });
    // Notified in reverse order, so the expected {1, 0} shows that each signal carries the row of
    // its own object.
    b->notifyChanged();
    a->notifyChanged();
    EXPECT_EQ(changedRows, (std::vector<int>{1, 0}));
    model.removeAt(0);
    // Drops whatever the removal itself may have signalled, so only a late reaction to the
    // object's change could fill the list again.
    changedRows.clear();
    a->notifyChanged();
    EXPECT_TRUE(changedRows.empty()) << "a removed row no longer follows its object";
}
