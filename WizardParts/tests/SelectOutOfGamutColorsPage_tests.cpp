#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/SelectOutOfGamutColorsPage.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "View/ColorObjectListView.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/Style.h"

#include <QLabel>

#include <boost/make_shared.hpp>

namespace {

// Ticks rows and keeps what the page stores, as the wizards' pages do.
class TestOutOfGamutPage : public SelectOutOfGamutColorsPage
{
public:
    TestOutOfGamutPage() : SelectOutOfGamutColorsPage(nullptr, 0) {}
    void storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks) override
    {
        stored = inks;
        ++stores;
    }
    void setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked) override
    {
        boost::static_pointer_cast<SpotConversionItem>(item)->setChecked(checked);
    }
    std::vector<boost::shared_ptr<InkModel>> stored;
    int stores = 0;
};

class OutOfGamutPageTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        model.setStrategy(findStrategyByName("Map Test"), false, nullptr, nullptr, nullptr);
        for (const char* name : {"Sky Blue", "Deep Red", "Screen Green"})
            rows.push_back(
                boost::make_shared<SpotConversionItem>(boost::make_shared<InkRefinementModel>(&model, ink(name))));
    }
    std::vector<ItemModelPtr> items() const { return {rows.begin(), rows.end()}; }
    QAbstractItemModel* shown(TestOutOfGamutPage& page) { return page.listView()->QTableView::model(); }
    void tick(TestOutOfGamutPage& page, int row, bool on)
    {
        page.listModel()->setData(page.listModel()->index(row, 0), on ? 2 : 0, Qt::CheckStateRole);
    }

    RefinementTest::TestWizardModel model;
    std::vector<boost::shared_ptr<SpotConversionItem>> rows;
};

TEST_F(OutOfGamutPageTest, ListsTheRowsByDeltaEWithOneDecimal)
{
    TestOutOfGamutPage page;
    page.setItems(items());
    EXPECT_TRUE(page.findChild<ColorObjectListView*>(QStringLiteral("SPOT COLOR LIST VIEW")));
    auto* view = shown(page);
    ASSERT_EQ(view->rowCount(), 3);
    double previous = -2.0;
    for (int r = 0; r < 3; ++r) {
        const QString text = view->index(r, 1).data().toString();
        const double value = text.toDouble();
        EXPECT_GE(value, previous) << r;
        previous = value;
        EXPECT_EQ(view->index(r, 1).data(Qt::TextAlignmentRole).toInt(), 130);
        EXPECT_EQ(view->index(r, 0).data(Qt::TextAlignmentRole).toInt(), 132);
    }
    EXPECT_EQ(view->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DELTA E"));
    EXPECT_EQ(view->headerData(2, Qt::Horizontal).toString(), QStringLiteral("SPOT COLOR"));
    const double dE = rows[0]->refinementItem()->roundTripDeltaE();
    EXPECT_EQ(page.listModel()->index(0, 1).data().toString().toStdString(), formatDoubleStd(dE, 1, 0));
    EXPECT_EQ(formatDoubleStd(3.456, 1, 0), "3.5");
}

TEST_F(OutOfGamutPageTest, TicksStoreTheSelectionAndDriveTheHeaderBox)
{
    TestOutOfGamutPage page;
    page.setItems(items());
    EXPECT_FALSE(page.header()->isSectionChecked(0));
    tick(page, 0, true);
    EXPECT_EQ(page.stores, 1);
    EXPECT_EQ(page.stored, std::vector<InkModelPtr>{rows[0]->refinementItem()->ink()});
    EXPECT_FALSE(page.header()->isSectionChecked(0));
    tick(page, 1, true);
    EXPECT_FALSE(page.header()->isSectionChecked(0));
    tick(page, 2, true);
    EXPECT_TRUE(page.header()->isSectionChecked(0));
    EXPECT_EQ(page.checkedColors().size(), 3u);
    tick(page, 1, false);
    EXPECT_FALSE(page.header()->isSectionChecked(0));

    // A change that starts in another column stores nothing.
    const int stores = page.stores;
    Q_EMIT page.listModel()->dataChanged(page.listModel()->index(0, 1), page.listModel()->index(2, 2));
    EXPECT_EQ(page.stores, stores);
}

TEST_F(OutOfGamutPageTest, HeaderBoxTicksOrUnticksEveryRow)
{
    TestOutOfGamutPage page;
    for (const auto& row : rows)
        row->setChecked(true);
    page.setItems(items());
    EXPECT_TRUE(page.header()->isSectionChecked(0));
    page.header()->sectionChecked(0, false);
    EXPECT_TRUE(page.stored.empty());
    EXPECT_GT(page.stores, 0);
    for (const auto& row : rows)
        EXPECT_FALSE(row->isChecked());
    page.header()->sectionChecked(0, true);
    EXPECT_EQ(page.stored.size(), 3u);
    EXPECT_TRUE(page.header()->isSectionChecked(0));
}

TEST_F(OutOfGamutPageTest, ShowsTheFormulaFromThePreferences)
{
    TestOutOfGamutPage page;
    auto* formula = page.findChild<QLabel*>(QStringLiteral("DELTA E FORMULA LABEL"));
    ASSERT_TRUE(formula);
    EXPECT_TRUE(formula->text().startsWith(QStringLiteral("DELTA E FORMULA: ")));
    EXPECT_EQ(formula->toolTip(), QStringLiteral("TAKEN FROM PREFERENCES."));
}

} // namespace
