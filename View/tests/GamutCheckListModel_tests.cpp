#include "View/GamutCheckItems.h"
#include "View/tests/GamutCheckStrategiesFixture.h"

#include "Models/InkModel.h"
#include "Widgets/ColumnDelegate.h"
#include "Preferences/ColorSettingsPreferences.h"

#include <QProgressBar>

namespace {

class GamutCheckListModelTest : public GamutCheckStrategiesFixture
{
protected:
    void SetUp() override
    {
        GamutCheckStrategiesFixture::SetUp();
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        red = findOrCreateInkModel("Spot", "Deep Red", false);
    }
    InkModelPtr sky, red;
};

TEST_F(GamutCheckListModelTest, LoadingInksReplacesTheRowsInOneRemovalAndOneInsertion)
{
    GamutCheckListModel model(offset);
    model.setColumns({boost::shared_ptr<ColumnDelegate>(new ColumnDelegate)});
    QProgressBar bar;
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
        EXPECT_EQ(record.missing, 0) << strategy->strategyName();
        EXPECT_EQ(record.values.size(), std::size_t(strategy->numOutputInks())) << strategy->strategyName();
    }

    int removed = 0, inserted = 0;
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
    ColorSettingsPreferences::instance()->setDifferenceFunction(2);
    GamutCheckListModel model(offset);
    EXPECT_EQ(model.deltaEFormula(), 2);
    model.setDeltaEFormula(4);
    EXPECT_EQ(model.deltaEFormula(), 4);
    ColorSettingsPreferences::instance()->setDifferenceFunction(0);

    ASSERT_TRUE(model.loadInks({offset}, {sky}, nullptr, nullptr));
    const auto row = boost::dynamic_pointer_cast<GamutCheckItemModel>(model.at(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->currentConversion().missing, 0);
    model.setStrategy(spot);
    EXPECT_EQ(row->currentStrategy(), spot);
    EXPECT_EQ(row->currentConversion().missing, 1);
    ASSERT_EQ(model.rowCount(), 1);
}

TEST_F(GamutCheckListModelTest, MeasuredLabIsReadOnceFromTheCurrentStrategysException)
{
    const double measured[3] = {52.0, 10.0, -30.0};
    std::vector<double> values(std::size_t(offset->exceptionValueCount()), 0.5);
    ASSERT_TRUE(offset->setException(sky, values.data(), 0, measured));
    GamutCheckListModel model(offset);
    GamutCheckItemModel row(&model, sky);
    const auto lab = row.measuredLab();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->kind, 0);
    EXPECT_EQ(lab->values, std::vector<double>({52.0, 10.0, -30.0}));
    // Kept for the row's lifetime, also when the strategy changes.
    model.setStrategy(spot);
    EXPECT_EQ(row.measuredLab(), lab);

    GamutCheckItemModel withoutException(&model, red);
    EXPECT_EQ(withoutException.measuredLab()->kind, 1);
    EXPECT_EQ(withoutException.measuredLab()->values, std::vector<double>(3, 0.0));
}

} // namespace
