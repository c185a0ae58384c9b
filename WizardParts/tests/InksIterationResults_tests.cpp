/*
 * Checks how verification entries are divided into pages and how refinement results are displayed.
 * Simulated refinements with a chosen number of iterations are given to the list widget, whose
 * rows carry the entries, and to the info group, which shows a single entry. Headers, cells and
 * labels are then compared with values taken from the same refinement. Replacing or dropping the
 * refinement, and clearing the display, are covered as well.
 */
#include "WizardParts/InksIterationResults.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/Progress.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QAbstractItemView>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page holds rows times columns entries. With 25 entries on 4 by 5, the first page takes 20 and
// 5 remain. One row would need 5 columns, which is not below the limit of 5, so the page gets 2
// rows of 3. Likewise 10 entries with a limit of 10 become 2 rows of 5. A full page keeps the
// given grid, and zero entries give no page.
TEST(VerificationPages, FullPagesThenTheFewestRowsBelowTheColumnLimit)
{
    // clang-format off
    const struct { int entries, rows, columns; std::vector<std::vector<int>> pages; } cases[] = {
        // first, count, rows, columns per page
        {25, 4, 5, {{0, 20, 4, 5}, {20, 5, 2, 3}}},
        {10, 4, 10, {{0, 10, 2, 5}}},
        {3, 4, 5, {{0, 3, 1, 3}}},
        {20, 4, 5, {{0, 20, 4, 5}}},
        {0, 4, 5, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto pages = verificationPages(c.entries, c.rows, c.columns);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(pages.size(), c.pages.size()) << c.entries;
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ((std::vector<int>{pages[i].first, pages[i].count, pages[i].rows, pages[i].columns}), c.pages[i])
                << c.entries << " page " << i;
    }
}

class RefinedInkViewsTest : public RefinementTest::SimulatedProoferTest
{
protected:
    static QAbstractItemModel* shown(const InksRefinementListWidget& list)
    {
        // Goes through the view's base class, so the tests read the model that is really
        // displayed.
        return static_cast<QAbstractItemView*>(list.view())->model();
    }
    static QStringList titles(const InksRefinementListWidget& list)
    {
        QStringList out;
        const auto* model = shown(list);
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
};

TEST_F(RefinedInkViewsTest, CompactListHidesTheMiddleIterationsBehindOneEllipsis)
{
    auto refinement = refined({"Deep Red", "Leaf"}, 7);
    ASSERT_EQ(refinement->iterationCount(), 7u);
    // Declared before the list, which keeps to its address, so that it is destroyed after the
    // list.
    SearchWidget search(nullptr, QStringLiteral("SEARCH FIELD"));
    InksRefinementListWidget list(nullptr, &search);
    EXPECT_TRUE(InksRefinementListWidget::needsEllipsis(refinement));
    list.setRefinement(refinement);
    const QStringList head = {"", "INK NAME", "INKBOOK", "GAMUT"};
    const QStringList iterations = {"DELTA E (1)", "DELTA E (2)", "DELTA E (3)", "...",
                                    "DELTA E (5)", "DELTA E (6)", "DELTA E (7)", "STATE"};
    // Four leading columns, iterations 1 to 3, the ellipsis in place of the fourth, iterations 5
    // to 7 and the state: 12 columns.
    EXPECT_EQ(titles(list), head + iterations);
    list.setCompact(false);
    // The refinement is set again after the mode change, so the columns are built for the full
    // layout. At seven iterations this also makes 12, as the ellipsis replaced exactly one column.
    list.setRefinement(refinement);
    EXPECT_EQ(titles(list).size(), 4 + 7 + 1);
    EXPECT_EQ(list.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    list.setCompact(true);
    EXPECT_EQ(list.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // One row per entry, the first selected, each carrying its entry.
    ASSERT_EQ(shown(list)->rowCount(), 2);
    ASSERT_EQ(list.selectedRows().size(), 1);
    const auto item = InksRefinementListWidget::itemOf(list.selectedRows().front());
    ASSERT_TRUE(item);
    // The compact view hides columns only; the entry still carries its complete history.
    EXPECT_EQ(item->entry().history.size(), 7u);
    // Column 11 is the state, the last of the 12 columns.
    const QModelIndex state = shown(list)->index(list.selectedRows().front().row(), 4 + 7);
    EXPECT_EQ(state.data().toString().toStdString(), inkRefinementStateText(item->state()));

    // The cells paint with their pictures: colour pair, gamut warning, icons.
    list.resize(1200, 200);
    // Grabbing renders the widget into a pixmap, which runs the cell painting without a window on
    // screen.
    EXPECT_FALSE(list.grab().isNull());

    // A null refinement is allowed and empties the list.
    list.setRefinement(nullptr);
    EXPECT_EQ(shown(list)->rowCount(), 0);
}

// The wizard replaces its refinement before the result page refills its
// list; the list shown meanwhile still reads every cell safely.
TEST_F(RefinedInkViewsTest, ListOutlivesTheRefinementItShows)
{
    auto refinement = refined({"Deep Red", "Leaf"}, 2);
    InksRefinementListWidget list(nullptr, nullptr);
    list.setRefinement(refinement);
    const QAbstractItemModel* model = shown(list);
    ASSERT_EQ(model->rowCount(), 2);
    const auto item = InksRefinementListWidget::itemOf(model->index(0, 0));
    ASSERT_TRUE(item);
    // Remembered while the refinement is certainly alive, to compare with the same call after it
    // is released.
    const double before = item->historyDeltaE(1);
    ASSERT_GE(before, 0.0);
    // The test gives up its reference here. From now on the list and the item depend on what they
    // hold themselves.
    refinement.reset();
    // The values are discarded; what matters is that each cell can still be read.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            model->index(r, c).data(Qt::DisplayRole);
    EXPECT_DOUBLE_EQ(item->historyDeltaE(1), before);
}

TEST_F(RefinedInkViewsTest, SixIterationsNeedNoEllipsis)
{
    // Six is the boundary: every iteration still has its own column, while seven already bring in
    // the ellipsis.
    auto refinement = refined({"Deep Red"}, 6);
    EXPECT_FALSE(InksRefinementListWidget::needsEllipsis(refinement));
    InksRefinementListWidget list(nullptr, nullptr);
    list.setRefinement(refinement);
    EXPECT_FALSE(titles(list).contains(QStringLiteral("...")));
    EXPECT_EQ(titles(list).size(), 4 + 6 + 1);
}

TEST_F(RefinedInkViewsTest, InfoGroupShowsAnEntryAndClears)
{
    auto refinement = refined({"Deep Red"}, 1);
    InkRefinementInfoGroup group(nullptr);
    // The strategy comes first because it determines the value labels, one for each ink of its
    // effective profile, which showEntry then fills.
    group.setStrategy(m_strategy, {});
    ASSERT_TRUE(group.refinedValues());
    EXPECT_EQ(int(group.refinedValues()->valueLabels().size()), m_strategy->effectiveProfile()->numInks());
    group.showEntry(refinement, 0);
    const InkRefinementEntry& e = refinement->entry(0);
    EXPECT_EQ(group.findChild<QLabel*>("SPOT COLOR NAME VALUE")->text().toStdString(), e.ink->name());
    EXPECT_EQ(group.findChild<QLabel*>("STATE VALUE")->text().toStdString(), inkRefinementStateText(e.state));
    // The expected difference is between the target and the last measurement in the history, the
    // state after the final iteration.
    EXPECT_EQ(group.findChild<QLabel*>("TARGET VS MEASURED DELTA E VALUE")->text(),
              formatDouble(refinement->deltaE(e.targetLab.values.data(), e.history.back().lab.values.data()), 2, 0));
    // Refined values are stored as fractions and shown multiplied by 100, so 0.25 appears as 25.
    EXPECT_EQ(group.refinedValues()->valueLabels()[0]->text(), formatDouble(e.refinedValues.values[0] * 100.0, 1, 0));
    group.clear();
    for (const char* name : {"SPOT COLOR NAME VALUE", "STATE VALUE", "CURRENT DELTA E VALUE"})
        EXPECT_EQ(group.findChild<QLabel*>(name)->text(), QStringLiteral("-")) << name;
    // The two vertical one-pixel separators of the group's own row, in the
    // border colour.
    std::vector<const LineWidget*> separators;
    // Width fixed at one pixel singles out vertical lines. The grandparent condition keeps those
    // in the group's own row and leaves out lines nested more deeply.
    for (const LineWidget* line : group.findChildren<LineWidget*>())
        if (line->minimumWidth() == 1 && line->maximumWidth() == 1 && line->parentWidget()
            && line->parentWidget()->parentWidget() == &group)
            separators.push_back(line);
    ASSERT_EQ(separators.size(), 2u);
    for (const LineWidget* line : separators)
        EXPECT_EQ(line->color(), QColor(220, 220, 220));
}

} // namespace
