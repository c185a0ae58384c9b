#include "Proofers/RecalibrationReportDialog.h"

#include "FakeRecalibration.h"

#include "Proofers/RelinDetailsWidget.h"

#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include "Imported/HueKernelShared/LabSpace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

using ProofersTest::cycleWith;
using ProofersTest::FakeRecalibration;

namespace {

RecalibrationSampleHistory history(std::vector<double> channels, int state, int steps, int lastAction = 1)
{
    RecalibrationSampleHistory h;
    h.channels = std::move(channels);
    h.target = {50, 10, -10};
    h.state = state;
    for (int j = 0; j < steps; ++j) {
        RecalibrationSampleHistory::Step step;
        step.channels = h.channels;
        step.lab = {50 + 4.0 / (j + 1), 10, -10};
        step.action = j + 1 == steps ? lastAction : 1;
        h.steps.push_back(step);
    }
    return h;
}

std::vector<QString> column(const QTreeWidget& tree, int c)
{
    std::vector<QString> out;
    for (int r = 0; r < tree.topLevelItemCount(); ++r)
        out.push_back(tree.topLevelItem(r)->text(c));
    return out;
}

std::vector<QString> headerTexts(const QTreeWidget& tree)
{
    std::vector<QString> out;
    for (int c = 0; c < tree.columnCount(); ++c)
        out.push_back(tree.headerItem()->text(c));
    return out;
}

// The texts of the labels in one grid or form, row by row.
std::vector<QString> labelTexts(const QWidget* page)
{
    std::vector<QString> out;
    for (const QLabel* label : page->findChildren<QLabel*>())
        out.push_back(label->text());
    return out;
}

bool contains(const std::vector<QString>& texts, const QString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ReportTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        session = boost::make_shared<FakeRecalibration>();
        session->proofer = boost::make_shared<ProoferModel>(nullptr, "Proofer One");
        session->profile.reset(new ProfileModel(createProfileModel("Offset CMYK")));
        session->toleranceBlock.usePrimariesDE = true;
        session->toleranceBlock.useGreyDE = false;
        session->cycles = {cycleWith(0, {3, 6, 1.5, 2.5, 1}, {false, false, true, false, true}),
                           cycleWith(1, {1.25, 3.5, 1, 2.25, 4}, {true, true, true, false, false})};
        session->channelMaxima = {{4, 5, 6, 7}, {2, 3, 4, 5}};
        session->channelAverages = {{1, 2, 3, 4}, {0.5, 1, 1.5, 2}};
        session->histories = {history({1, 1, 1, 1}, 0, 2), history({0.5, 1, 1, 1}, 1, 3, 4),
                              history({0.5, 0.55, 0.58, 1}, 2, 0), history({0.5, 0.5, 1, 1}, 1, 1)};
        session->histories[1].revertedChannels = {0.6, 1, 1, 1};
        RecalibrationSampleHistory::GridPoint near{{0.5005, 1, 1, 1}, {51, 10, -10}};
        RecalibrationSampleHistory::GridPoint off{{0.45, 0.99, 1, 1}, {49, 10, -10}};
        session->histories[1].steps[0].gridPoints = {near, off};
        session->correctionCurves = {{50}, {50}, {50}, {50}};
    }
    void TearDown() override
    {
        session.reset();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    boost::shared_ptr<FakeRecalibration> session;
};

} // namespace

TEST(SampleFilterTest, PassesSingleInksAndGreysAsTheyAreDefined)
{
    // clang-format off
    const struct { int kind; int ink; std::vector<double> channels; bool passes; } cases[] = {
        {0, -1, {0.3, 0.2},              true},
        {1, 0,  {0.5, 1, 1, 1},          true},
        {1, 0,  {0.5, 0.9, 1, 1},        false},
        {1, 0,  {1, 1, 1, 1},            false},
        {1, 2,  {1, 1, 0.2, 1},          true},
        {2, -1, {1, 1, 1, 1},            true},
        {2, -1, {0.50, 0.55, 0.58},      true},
        {2, -1, {0.50, 0.60},            false},
        {2, -1, {0.50, 0.55, 0.58, 0.9}, false},
        {2, -1, {},                      false},
        {7, -1, {1, 1},                  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SampleFilter filter{c.kind, c.ink};
        EXPECT_EQ(filter.accepts(c.channels), c.passes) << c.kind << "/" << c.ink << "/" << c.channels.size();
    }
    EXPECT_EQ(filterText(0), "ALL");
    EXPECT_EQ(filterText(1), "INK");
    EXPECT_EQ(filterText(2), "GREY");
    EXPECT_EQ(filterText(3), "");
}

TEST(TreeWidgetTest, AsksForTheSumOfTheWidthsItWasGiven)
{
    TreeWidget tree;
    tree.setColumnCount(4);
    tree.setColumnWidth(0, 60);
    tree.setColumnWidth(2, 40);
    tree.setColumnWidth(3, 80);
    EXPECT_EQ(tree.sizeHint(), QSize(60 + 40 + 80 + 20, 100));
    tree.setColumnHidden(3, true);
    EXPECT_EQ(tree.sizeHint().width(), 120);
}

TEST(RecalibrationCyclesViewTest, MarksEverySwitchedOnToleranceACycleMissed)
{
    RecalibrationCyclesView view;
    EXPECT_EQ(headerTexts(view),
              (std::vector<QString>{"CYCLE", "AVERAGE", "MAXIMUM", "SUBSTRATE", "PRIMARIES", "GREY", "RESULT"}));
    view.setDefaultColumnWidths();
    // At least the default widths, and each title whole.
    const int defaults[] = {40, 64, 64, 64, 64, 64, 40};
    int total = 0;
    for (int c = 0; c < 7; ++c) {
        EXPECT_GE(view.columnWidth(c), defaults[c]) << c;
        EXPECT_GE(view.columnWidth(c), view.header()->fontMetrics().horizontalAdvance(view.headerLabel(c))) << c;
        total += view.columnWidth(c);
    }
    EXPECT_GT(total, 40 + 5 * 64 + 40) << "the keys' titles need more than the defaults";
    EXPECT_EQ(view.sizeHint().width(), total + 20);
    // Until it is given tolerances, no switch is on: nothing fails.
    const auto unjudged = cycleWith(0, {9, 9, 9, 9, 9}, {false, false, false, false, false});
    bool unjudgedPassed = false;
    RecalibrationCyclesView fresh;
    fresh.addCycle(0, &unjudged, &unjudgedPassed);
    EXPECT_TRUE(unjudgedPassed);
    EXPECT_EQ(fresh.topLevelItem(0)->icon(6).cacheKey(), statusIcons().ok.cacheKey());
    CAndRTolerances tolerances;
    tolerances.useMaximumDE = false;
    view.setTolerances(tolerances);
    bool passed = true;
    const auto missed = cycleWith(0, {1, 12.346, 0, 0, 0}, {true, false, true, true, true});
    view.addCycle(0, &missed, &passed);
    EXPECT_TRUE(passed);
    const auto failed = cycleWith(1, {3, 1, 0, 0, 0}, {false, true, true, true, true});
    view.addCycle(1, &failed, &passed);
    EXPECT_FALSE(passed);
    view.addPlaceholderRow(false);
    EXPECT_EQ(column(view, 0), (std::vector<QString>{"1", "2", ""}));
    EXPECT_EQ(column(view, 2), (std::vector<QString>{" 12.35", "  1.00", "-"}));
    auto same = [](const QIcon& a, const QIcon& b) { return a.cacheKey() == b.cacheKey(); };
    // The maximum's switch is off: no fail icon whatever its verdict.
    EXPECT_TRUE(same(view.topLevelItem(0)->icon(2), statusIcons().blank));
    EXPECT_TRUE(same(view.topLevelItem(0)->icon(6), statusIcons().ok));
    EXPECT_TRUE(same(view.topLevelItem(1)->icon(1), statusIcons().nok));
    EXPECT_TRUE(same(view.topLevelItem(1)->icon(6), statusIcons().nok));
    EXPECT_TRUE(same(view.topLevelItem(2)->icon(6), statusIcons().nok));
    EXPECT_EQ(statusIcons().blank.pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 0);
}

TEST_F(ReportTest, CopiesTheRecalibrationOnce)
{
    RecalibrationReportData data(session);
    EXPECT_EQ(data.prooferName(), "Proofer One");
    ASSERT_EQ(data.cycles.size(), 2u);
    EXPECT_EQ(data.cycleStatistics(1)->values[0], 1.25);
    EXPECT_EQ(data.cycleStatistics(2), nullptr);
    EXPECT_EQ(data.channelStatistics(0).first, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(data.channelStatistics(0).second, (std::vector<double>{4, 5, 6, 7}));
    EXPECT_TRUE(data.channelStatistics(5).first.empty());
    EXPECT_EQ(data.inkAbbreviations().size(), 4u);
    EXPECT_EQ(data.inkNames().size(), 4u);
    session->cycles.clear();
    EXPECT_EQ(data.cycles.size(), 2u);

    const RecalibrationReportData empty(nullptr);
    EXPECT_TRUE(empty.inkNames().empty());
    EXPECT_FALSE(empty.tolerances.useAverageDE);
    EXPECT_EQ(empty.tolerances.relinearizationDeltaE, 4.0);
    EXPECT_EQ(empty.tolerances.maxNrInlineCycli, -1);
}

TEST_F(ReportTest, ShowsTheTabsTheCallerAsksFor)
{
    {
        RecalibrationReportDialog dialog(session, nullptr, true, true);
        ASSERT_EQ(dialog.tabs()->count(), 3);
        EXPECT_EQ(dialog.tabs()->tabText(0), "RELINEARIZATION RESULTS");
        EXPECT_EQ(dialog.tabs()->tabText(1), "OVERVIEW");
        EXPECT_EQ(dialog.tabs()->tabText(2), "SAMPLES");
        EXPECT_TRUE(dialog.tabs()->widget(0)->findChild<RelinDetailsWidget*>());
        EXPECT_EQ(dialog.windowTitle(), "CHECK AND RECALIBRATE REPORT Proofer One");
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    }
    RecalibrationReportDialog dialog(session, nullptr, true, false);
    EXPECT_TRUE(dialog.tabs()->isTabEnabled(0));
    EXPECT_FALSE(dialog.tabs()->isTabEnabled(1));
    EXPECT_FALSE(dialog.tabs()->isTabEnabled(2));
    RecalibrationReportDialog plain(session, nullptr, false, true);
    EXPECT_EQ(plain.tabs()->count(), 2);
    EXPECT_EQ(plain.tabs()->tabText(0), "OVERVIEW");
}

TEST_F(ReportTest, OverviewComparesTheLastCycleWithTheFirst)
{
    RecalibrationReportDialog dialog(session, nullptr, false, true);
    auto* cycleTabs = dialog.tabs()->widget(0)->findChild<QTabWidget*>();
    ASSERT_TRUE(cycleTabs);
    EXPECT_EQ(cycleTabs->tabText(0), "GENERAL");
    EXPECT_EQ(cycleTabs->tabText(1), "CHANNELS");
    EXPECT_EQ(cycleTabs->tabText(2), "CYCLES");
    const auto general = labelTexts(cycleTabs->widget(0));
    // clang-format off
    // Every figure but the substrate's with the first cycle's in brackets.
    for (const char* text : {"AVERAGE:", "  1.25 (  3.00)", "MAXIMUM:", "  3.50 (  6.00)", "SUBSTRATE:",
                             "  1.00", "PRIMARIES:", "  2.25 (  2.50)", "GREY:", "  4.00 (  1.00)"})
        EXPECT_TRUE(contains(general, text)) << text;
    // clang-format on
    EXPECT_FALSE(contains(general, "  1.00 (  1.50)"));
    // Only the primaries failed a switched-on tolerance in the last cycle.
    EXPECT_EQ(std::count(general.begin(), general.end(), "<img src=\":/status-nok-16h.png\">"), 1);

    auto* channels = qobject_cast<QTreeWidget*>(cycleTabs->widget(1));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->topLevelItemCount(), 4);
    EXPECT_EQ(channels->topLevelItem(0)->text(1), "  0.50 (  1.00)");
    EXPECT_EQ(channels->topLevelItem(0)->text(2), "  2.00 (  4.00)");
    // The fourth channel is judged by the grey tolerance (off), the others
    // by the primaries (failed).
    EXPECT_EQ(channels->topLevelItem(0)->icon(1).cacheKey(), statusIcons().nok.cacheKey());
    EXPECT_EQ(channels->topLevelItem(3)->icon(1).cacheKey(), statusIcons().blank.cacheKey());

    auto* cycles = dynamic_cast<RecalibrationCyclesView*>(cycleTabs->widget(2));
    ASSERT_TRUE(cycles);
    EXPECT_EQ(cycles->topLevelItemCount(), 2);

    const auto all = labelTexts(dialog.tabs()->widget(0));
    EXPECT_TRUE(contains(all, "1 (25%)"));
    EXPECT_TRUE(contains(all, "2 (50%)"));
    EXPECT_TRUE(contains(all, "Proofer One"));
    for (const QLabel* label : dialog.tabs()->widget(0)->findChildren<QLabel*>())
        if (label->text() == "Proofer One")
            EXPECT_EQ(label->textFormat(), Qt::PlainText);

    // The last cycle without channel figures: the values stay empty, no
    // earlier cycle's stand in for them.
    session->channelMaxima.resize(1);
    session->channelAverages.resize(1);
    RecalibrationReportDialog partial(session, nullptr, false, true);
    auto* partialChannels = qobject_cast<QTreeWidget*>(partial.tabs()->widget(0)->findChild<QTabWidget*>()->widget(1));
    ASSERT_TRUE(partialChannels);
    ASSERT_EQ(partialChannels->topLevelItemCount(), 4);
    EXPECT_EQ(partialChannels->topLevelItem(0)->text(1), "");
    EXPECT_EQ(partialChannels->topLevelItem(0)->text(2), "");

    // One cycle: no values of a first cycle in brackets.
    session->cycles.resize(1);
    RecalibrationReportDialog one(session, nullptr, false, true);
    const auto single = labelTexts(one.tabs()->widget(0)->findChild<QTabWidget*>()->widget(0));
    EXPECT_TRUE(contains(single, "  3.00"));
}

TEST_F(ReportTest, RoundsSummaryPercentagesToTheNearestWhole)
{
    // clang-format off
    const struct { std::vector<int> states; std::vector<const char*> texts; } cases[] = {
        {{0, 1, 1},                {"1 (33%)", "2 (67%)", "0 (0%)"}},
        {{0, 1, 1, 1, 1, 1, 1, 1}, {"1 (13%)", "7 (88%)"}},
        {{},                       {"0"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        session->histories.clear();
        for (int state : c.states)
            session->histories.push_back(history({1, 1, 1, 1}, state, 0));
        RecalibrationReportDialog dialog(session, nullptr, false, true);
        const auto texts = labelTexts(dialog.tabs()->widget(0));
        for (const char* text : c.texts)
            EXPECT_TRUE(contains(texts, text)) << text;
    }
}

TEST_F(ReportTest, ListsSamplesUnderTheChosenFilter)
{
    RecalibrationReportDialog dialog(session, nullptr, false, true);
    TreeWidget& samples = *dialog.samplesList();
    const auto inks = session->profile->inks();
    EXPECT_EQ(headerTexts(samples),
              (std::vector<QString>{"SAMPLE", "C", "M", "Y", "K", "INITIAL DE", "BEST DE", "CURRENT STATE"}));
    EXPECT_EQ(samples.sizeHint().width(), 60 + 4 * 40 + 60 + 60 + 80 + 20);
    EXPECT_EQ(column(samples, 0), (std::vector<QString>{"   1", "   2", "   3", "   4"}));
    EXPECT_EQ(column(samples, 2), (std::vector<QString>{"  0.0", "  0.0", " 45.0", " 50.0"}));
    EXPECT_EQ(column(samples, 7), (std::vector<QString>{"ON TARGET", "CAN BE REFINED",
                                                        "REFINEMENT STOPPED (CAN'T GET CLOSER)", "CAN BE REFINED"}));
    const double first = std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(
        std::vector<double>{54, 10, -10}.data(), std::vector<double>{50, 10, -10}.data(), 0));
    EXPECT_EQ(samples.topLevelItem(1)->text(5), QString("%1").arg(first, 6, 'f', 2));
    EXPECT_EQ(samples.topLevelItem(1)->text(6), "  1.33");
    // Without steps both differences are empty; with one they are equal.
    EXPECT_EQ(samples.topLevelItem(2)->text(5), "");
    EXPECT_EQ(samples.topLevelItem(3)->text(5), samples.topLevelItem(3)->text(6));
    EXPECT_EQ(dialog.selectedSample(), 0);

    QComboBox& filter = *dialog.filterBox();
    ASSERT_EQ(filter.count(), 6);
    EXPECT_EQ(filter.itemText(0), "ALL");
    EXPECT_EQ(filter.itemText(1), QString::fromStdString(inks[0]->displayName()));
    EXPECT_EQ(filter.itemText(5), "GREY");
    filter.setCurrentIndex(1);
    EXPECT_EQ(column(samples, 0), (std::vector<QString>{"   2"}));
    // Sample 1 does not pass: nothing is selected and the tree stays empty.
    EXPECT_EQ(dialog.selectedSample(), -1);
    EXPECT_EQ(dialog.iterationsTree()->topLevelItemCount(), 0);
    filter.setCurrentIndex(5);
    EXPECT_EQ(column(samples, 0), (std::vector<QString>{"   1", "   3"}));
    EXPECT_EQ(dialog.selectedSample(), 0);
    EXPECT_EQ(dialog.iterationsTree()->topLevelItemCount(), 3);
}

TEST_F(ReportTest, PadsSampleNumbersSoThatTenSortsAfterNine)
{
    session->histories.assign(11, history({1, 1, 1, 1}, 0, 0));
    RecalibrationReportDialog dialog(session, nullptr, false, true);
    dialog.samplesList()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(dialog.samplesList()->topLevelItem(0)->text(0), "  11");
    EXPECT_EQ(dialog.samplesList()->topLevelItem(2)->text(0), "   9");
}

TEST_F(ReportTest, ShowsTheIterationsOfTheSelectedSample)
{
    RecalibrationReportDialog dialog(session, nullptr, false, true);
    TreeWidget& tree = *dialog.iterationsTree();
    EXPECT_EQ(headerTexts(tree),
              (std::vector<QString>{"ITERATION", "C", "M", "Y", "K", "L", "a", "b", "DE", "ACTION"}));
    dialog.samplesList()->topLevelItem(1)->setSelected(true);
    dialog.samplesList()->topLevelItem(0)->setSelected(false);
    ASSERT_EQ(dialog.selectedSample(), 1);
    // Target, three steps and the row of the reverted channels.
    ASSERT_EQ(tree.topLevelItemCount(), 5);
    EXPECT_EQ(column(tree, 0), (std::vector<QString>{"", "1", "2", "3", "4"}));
    EXPECT_EQ(column(tree, 9), (std::vector<QString>{"TARGET", "REFINE", "REFINE", "REVERT", ""}));
    EXPECT_EQ(tree.topLevelItem(0)->text(5), " 50.00");
    EXPECT_EQ(tree.topLevelItem(0)->text(8), "");
    EXPECT_EQ(tree.topLevelItem(1)->text(1), " 50.0");
    EXPECT_EQ(tree.topLevelItem(1)->text(8), "  4.00");
    EXPECT_EQ(tree.topLevelItem(4)->text(1), " 40.0");
    EXPECT_EQ(tree.topLevelItem(4)->text(5), "");

    QTreeWidgetItem* step = tree.topLevelItem(1);
    ASSERT_EQ(step->childCount(), 2);
    EXPECT_EQ(step->child(0)->text(9), "(GRID POINT)");
    EXPECT_EQ(step->child(0)->foreground(0).color(), QColor(Qt::darkGray));
    // Within 0.001 of the step's channel: no red cell.
    EXPECT_EQ(step->child(0)->foreground(1).color(), QColor(Qt::darkGray));
    EXPECT_EQ(step->child(1)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(step->child(1)->foreground(2).color(), QColor(Qt::red));
    EXPECT_EQ(step->child(1)->foreground(3).color(), QColor(Qt::darkGray));

    dialog.samplesList()->clearSelection();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}
