/*
 * Checks the table model of the gamut check, in which a row stands for an ink and holds one
 * conversion per loaded strategy. The tests load inks, then read the row items, the cells, the
 * headers or the ink icon. Rows take their current strategy from the model, so setStrategy on the
 * model changes what existing rows report. Exceptions set on a strategy after loading are expected
 * to show at the next read, without another loadInks.
 */
#include "View/GamutCheckItems.h"
#include "View/tests/GamutCheckStrategiesFixture.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "View/GamutCheckColumns.h"
#include "Widgets/Style.h"
#include "Preferences/ColorSettingsPreferences.h"

#include <QProgressBar>

namespace {

class GamutCheckListModelTest : public GamutCheckStrategiesFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base preparation would not run without the
        // explicit call.
        GamutCheckStrategiesFixture::SetUp();
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        red = findOrCreateInkModel("Spot", "Deep Red", false);
    }
    InkModelPtr sky, red;
};

TEST_F(GamutCheckListModelTest, LoadingInksReplacesTheRowsInOneRemovalAndOneInsertion)
{
    GamutCheckListModel model(offset);
    QProgressBar bar;
    // QProgressBar ignores values outside its range. A maximum of 10 leaves room for the 2 x 2
    // conversions, so the value left at the end can be checked exactly.
    bar.setRange(0, 10);
    ASSERT_TRUE(model.loadInks({offset, spot}, {sky, red}, &bar, nullptr));
    EXPECT_EQ(bar.value(), 3);
    ASSERT_EQ(model.rowCount(), 2);
    const auto first = gamutCheckItemFromIndex(model.index(0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ink(), sky);
    EXPECT_EQ(gamutCheckItemFromIndex(model.index(1, 0))->ink(), red);
    for (const StrategyModelPtr& strategy : {offset, spot}) {
        const auto& record = first->conversion(strategy);
        // A missing of 0 means the conversion was loaded; a strategy that was not part of the load
        // gives 1, as the end of this test shows.
        EXPECT_EQ(record.missing, 0) << strategy->strategyName();
        EXPECT_EQ(record.values.size(), std::size_t(strategy->numOutputInks())) << strategy->strategyName();
    }

    int removed = 0, inserted = 0;
    // Connected after the first load, so only the second one is counted. Qt reports a contiguous
    // range with one signal, so removing both old rows together counts as 1, while removing them
    // singly would give 2.
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    ASSERT_TRUE(model.loadInks({offset}, {red}, nullptr, nullptr));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(model.rowCount(), 1);
    // A new row: the strategies of the earlier load are not in it.
    EXPECT_EQ(gamutCheckItemFromIndex(model.index(0, 0))->conversion(spot).missing, 1);
    EXPECT_FALSE(gamutCheckItemFromIndex(QModelIndex()));
}

TEST_F(GamutCheckListModelTest, CurrentConversionFollowsTheStrategyAndTheFormulaIsKept)
{
    // Set before the model is built, because the model is expected to start with the preferred
    // formula.
    ColorSettingsPreferences::instance()->setDifferenceFunction(2);
    GamutCheckListModel model(offset);
    EXPECT_EQ(model.deltaEFormula(), 2);
    model.setDeltaEFormula(4);
    EXPECT_EQ(model.deltaEFormula(), 4);
    // The preferences object is shared, so the 2 set above would otherwise outlast this test.
    ColorSettingsPreferences::instance()->setDifferenceFunction(0);

    ASSERT_TRUE(model.loadInks({offset}, {sky}, nullptr, nullptr));
    const auto row = boost::dynamic_pointer_cast<GamutCheckItemModel>(model.at(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->currentConversion().missing, 0);
    // Only offset was loaded, so the same row goes from missing 0 to 1 when spot becomes current.
    // The row stays in the model and the pointer held here remains usable.
    model.setStrategy(spot);
    EXPECT_EQ(row->currentStrategy(), spot);
    EXPECT_EQ(row->currentConversion().missing, 1);
    ASSERT_EQ(model.rowCount(), 1);
}

TEST_F(GamutCheckListModelTest, MeasuredLabIsReadOnceFromTheCurrentStrategysException)
{
    const double measured[3] = {52.0, 10.0, -30.0};
    // setException gets a bare pointer without a length, so the strategy's own count must size the
    // array. The 0.5 is filler; only the measured Lab is checked.
    std::vector<double> values(std::size_t(offset->exceptionValueCount()), 0.5);
    ASSERT_TRUE(offset->setException(sky, values.data(), 0, measured));
    GamutCheckListModel model(offset);
    // Built directly and never inserted by loadInks: the model passed in is enough for the row to
    // find the current strategy.
    GamutCheckItemModel row(&model, sky);
    const auto lab = row.measuredLab();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->kind, 0);
    EXPECT_EQ(lab->values, std::vector<double>({52.0, 10.0, -30.0}));
    // Kept for the row's lifetime, also when the strategy changes.
    model.setStrategy(spot);
    EXPECT_EQ(row.measuredLab(), lab);

    GamutCheckItemModel withoutException(&model, red);
    // Without an exception the result is still not null: kind 1 with three zeros. Callers have to
    // look at kind to tell this from a measured value, which has kind 0.
    EXPECT_EQ(withoutException.measuredLab()->kind, 1);
    EXPECT_EQ(withoutException.measuredLab()->values, std::vector<double>(3, 0.0));
}

QString headerTitle(const GamutCheckListModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

TEST_F(GamutCheckListModelTest, ColumnsAreTheInkItsBookEveryChannelAndTheState)
{
    GamutCheckListModel model(offset);
    const int channels = offset->numOutputInks();
    // With no channels the loop below would check nothing and at(0) would have no element to
    // return.
    ASSERT_GT(channels, 0);
    // Two columns stand before the channels and four after them. With 4 channels that makes 10:
    // channels in columns 2 to 5, then the fixed ones at 6, 7, 8 and 9.
    ASSERT_EQ(model.columnCount(), channels + 6);
    // clang-format off
    const struct { int column; const char* title; } fixed[] = {
        {0,            "INPUT INK"},
        {1,            "BOOK"},
        {channels + 2, "IN COLOR STRATEGY"},
        {channels + 3, "DELTA E"},
        {channels + 4, "INFO"},
        {channels + 5, ""},
    };
    // clang-format on
    for (const auto& c : fixed)
        EXPECT_EQ(headerTitle(model, c.column), QString::fromLatin1(c.title)) << c.column;
    for (int i = 0; i < channels; ++i)
        EXPECT_TRUE(headerTitle(model, 2 + i).startsWith(QStringLiteral("%   "))) << i;
    EXPECT_EQ(headerTitle(model, 2),
              QStringLiteral("%   ")
                  + QString::fromStdString(localizedInkAbbreviation(offset->outputInkAbbreviations().at(0))));
    ASSERT_TRUE(model.deltaEColumn());
    EXPECT_EQ(model.deltaEColumn()->headerPixmap().size(), QSize(14, 13));
}

TEST_F(GamutCheckListModelTest, CellsShowPercentsAndTheDeltaEOrTheInksState)
{
    GamutCheckListModel model(offset);
    ASSERT_TRUE(model.loadInks({offset}, {sky, red}, nullptr, nullptr));
    const int channels = offset->numOutputInks();
    const auto skyRow = gamutCheckItemFromIndex(model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString::fromStdString(sky->name()));
    // Conversion values are fractions and the cell shows percent: 0.5 is formatted as 50.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(),
              formatDouble(skyRow->currentConversion().values[0] * 100, 1, 0));
    // 0x82 is Qt::AlignRight (0x2) combined with Qt::AlignVCenter (0x80).
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), 0x82);
    bool isNumber = false;
    model.data(model.index(0, channels + 3)).toString().toDouble(&isNumber);
    EXPECT_TRUE(isNumber) << model.data(model.index(0, channels + 3)).toString().toStdString();

    // Kept in output: no channel values, the state instead of a difference.
    ASSERT_TRUE(offset->setException(red, nullptr, 1, nullptr));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("/"));
    EXPECT_EQ(model.data(model.index(1, channels + 3)).toString(), QStringLiteral("KEPT IN OUTPUT"));
    EXPECT_TRUE(model.data(model.index(1, channels + 3), Qt::ToolTipRole).toString().isEmpty());
    // Replaces state 1 on the same ink. Unlike that state, 4 also has a tooltip.
    ASSERT_TRUE(offset->setException(red, nullptr, 4, nullptr));
    EXPECT_EQ(model.data(model.index(1, channels + 3)).toString(), QStringLiteral("INK WAS NOT PROOFED."));
    EXPECT_EQ(model.data(model.index(1, channels + 3), Qt::ToolTipRole).toString(),
              QStringLiteral("INK WAS SET NOT TO BE IN OUTPUT."));

    // Texts that are no number sort first; tenths compare as integers.
    const auto& deltaE = *model.deltaEColumn();
    // Row 1 still holds the state text and row 0 a number. The result works as "sorts before", not
    // as a three-way comparison: 1 when the left cell comes first, 0 when it does not.
    EXPECT_EQ(deltaE.compare(model.index(1, channels + 3), model.index(0, channels + 3)), 1);
    EXPECT_EQ(deltaE.compare(model.index(0, channels + 3), model.index(1, channels + 3)), 0);
    skyRow->setAboveTolerance(offset, true);
    EXPECT_EQ(model.data(model.index(0, channels + 3), Qt::ToolTipRole).toString(),
              QStringLiteral("INK IS ABOVE SPECIFIED TOLERANCE."));
}

TEST_F(GamutCheckListModelTest, InkIconShowsTheReferenceBesideTheConversion)
{
    GamutCheckListModel model(offset);
    ASSERT_TRUE(model.loadInks({offset}, {sky, red}, nullptr, nullptr));
    ASSERT_TRUE(offset->setException(red, nullptr, 1, nullptr));
    const auto kept = gamutCheckItemFromIndex(model.index(1, 0));
    const QImage icon = makeGamutCheckInkIcon(*kept, 16).toImage();
    // Two squares of the given size lie side by side, so (8, 8) and (24, 8) are the centres of the
    // left and the right one. At size 20 the right centre moves to (30, 10).
    ASSERT_EQ(icon.size(), QSize(32, 16));
    // Kept in output: the right square is black.
    EXPECT_EQ(icon.pixelColor(24, 8), QColor(Qt::black));
    EXPECT_EQ(icon.pixelColor(8, 8).alpha(), 255);

    // Not in output at size 16: the missing icon instead of a colour; at
    // another size the conversion's colour.
    ASSERT_TRUE(offset->setException(red, nullptr, 4, nullptr));
    const QImage small = makeGamutCheckInkIcon(*kept, 16).toImage();
    const QImage large = makeGamutCheckInkIcon(*kept, 20).toImage();
    EXPECT_EQ(large.pixelColor(30, 10).alpha(), 255);
    EXPECT_NE(small.pixelColor(24, 8), QColor(Qt::black));
}

} // namespace
