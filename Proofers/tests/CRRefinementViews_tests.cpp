/*
 * Drives a sample statistics list, a table of metrics per calibration cycle and a wizard page, and
 * compares what they show with fixed expectations. For the list, records go from fill() into a
 * CRWizardData, setRecalibrationData() turns them into row items, and the tests read those back
 * through the list model or through the view's proxy. The fixture's session, profile and search
 * field are shared with the list widget under test, so setup and teardown follow a fixed order.
 * The filter tests change the highlights or the search text and call refilter() before they read
 * the rows. The cycle table needs no session: it gets its cycles and tolerances straight from
 * setCycles().
 */
#include "Proofers/CRRefinementViews.h"

#include "FakeRecalibration.h"

#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/SearchModel.h"
#include "Widgets/SearchWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <memory>

using ProofersTest::cycleWith;
using ProofersTest::FakeRecalibration;
using ProofersTest::headers;

namespace {

// Column 0 of every row the view shows, top to bottom.
std::vector<QString> shownNumbers(ListView& view)
{
    std::vector<QString> out;
    // Filtering shows in the proxy's row count, so the rows are counted and read there and not in
    // the list model.
    for (int r = 0; r < view.proxy()->rowCount(); ++r)
        out.push_back(view.proxy()->index(r, 0).data().toString());
    return out;
}

// The reference is the same for every record, so a measurement of {50, 0, 0} has no difference
// from it, and any other triple has one.
CRSampleRecord sample(std::vector<double> channels, std::vector<std::vector<double>> measured, int state)
{
    CRSampleRecord r;
    r.channels = std::move(channels);
    r.reference = {50, 0, 0};
    r.measured = std::move(measured);
    r.state = state;
    return r;
}

// Gives each test a session with two cycles and a four-ink profile, wizard data bound to that
// session, and a list widget attached to a search field. The list starts without samples; a test
// calls fill() or inserts items itself.
class StatisticsWidgetTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        session = boost::make_shared<FakeRecalibration>();
        session->profile.reset(new ProfileModel(createProfileModel("Offset CMYK")));
        session->cycles = {cycleWith(0, {1, 2, 3, 4, 5}, {true, true, true, true, true}),
                           cycleWith(1, {1, 2, 3, 4, 5}, {true, true, true, true, true})};
        data.setRecalibration(session);
        search = std::make_unique<SearchWidget>(nullptr, "SEARCH");
        // The widget takes a plain pointer to the search field, so the field has to exist first.
        // Both are created without a parent, which leaves their deletion to the two unique_ptrs.
        widget = std::make_unique<CheckAndRecalibrateStatisticsWidget>(nullptr, search.get());
    }
    void fill(int samples)
    {
        std::vector<CRSampleRecord> records;
        // Sample i is measured twice: once with i as the third coordinate and once exactly on the
        // reference. States repeat from 0 to 4, so sample 6 gets {50, 0, 6} and state 1.
        for (int i = 0; i < samples; ++i)
            records.push_back(sample({0.5, 1.0}, {{50, 0, double(i)}, {50, 0, 0}}, i % 5));
        // This stores the records in the wizard data; the list shows them after
        // setRecalibrationData().
        data.setSamples(records);
    }
    void TearDown() override
    {
        // Reverse order of SetUp(): the widget goes while the search field it was given is still
        // alive, and the base fixture is torn down last.
        widget.reset();
        search.reset();
        session.reset();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    // The abbreviations are lower case here, while the column titles are expected in upper case:
    // "c" becomes "% C".
    const std::vector<SampleInkColumn> fourInks{
        {"c", "Cyan", {}}, {"m", "Magenta", {}}, {"y", "Yellow", {}}, {"k", "Black", {}}};
    boost::shared_ptr<FakeRecalibration> session;
    CRWizardData data{nullptr, 0};
    std::unique_ptr<SearchWidget> search;
    std::unique_ptr<CheckAndRecalibrateStatisticsWidget> widget;
};

} // namespace

TEST_F(StatisticsWidgetTest, BuildsOneColumnPerInkAndMeasurementBetweenNameAndState)
{
    EXPECT_EQ(widget->listView()->objectName(), "SPOT CONVERSIONS LIST VIEW");
    // Two leading columns, four inks, two differences, the state and the filler make ten columns,
    // so the inks start at index 2 and the differences at 6.
    widget->setupColumns(&fourInks, 2);
    // clang-format off
    const std::vector<QString> titles = {"SAMPLE", "", "% C", "% M", "% Y", "% K",
                                         "DELTA E (1)", "DELTA E (2)", "STATE", ""};
    const std::vector<int> widths     = {60, 40, 60, 60, 60, 60, 50, 50, 250, 0};
    // clang-format on
    EXPECT_EQ(headers(*widget->listModel()), titles);
    const auto& columns = widget->listModel()->columns();
    // Stops the test on a wrong column count, because the loop below indexes the columns by the
    // length of widths.
    ASSERT_EQ(columns.size(), widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c)
        EXPECT_EQ(columns[c]->width(), widths[c]) << c;
    EXPECT_EQ(columns[2]->toolTip(), "Cyan");
    EXPECT_EQ(columns[2]->alignment(), int(Qt::AlignRight));
    EXPECT_EQ(columns[2]->resizeMode(), 2);

    // Abbreviations of more than one letter keep their case; missing ones
    // leave the title bare.
    const std::vector<SampleInkColumn> spot{{"Or", "Orange", {}}, {"", "Unnamed", {}}};
    // With zero measurements no difference column appears, and the state follows the last ink
    // directly.
    widget->setupColumns(&spot, 0);
    EXPECT_EQ(headers(*widget->listModel()), (std::vector<QString>{"SAMPLE", "", "% Or", "% ", "STATE", ""}));

    // The profile's inks give the ink columns.
    widget->setupColumns(session->profile, 1);
    EXPECT_EQ(headers(*widget->listModel()),
              (std::vector<QString>{"SAMPLE", "", "% C", "% M", "% Y", "% K", "DELTA E (1)", "STATE", ""}));
    // Inks start at column 2, so column 3 belongs to the profile's ink with index 1.
    EXPECT_EQ(widget->listModel()->columns()[3]->toolTip(),
              QString::fromStdString(session->profile->inks()[1]->name()));
    EXPECT_FALSE(widget->listModel()->columns()[3]->headerPixmap().isNull());

    // Without a profile the list has no columns at all.
    widget->setupColumns(boost::shared_ptr<ProfileModel>(), 3);
    EXPECT_EQ(widget->listModel()->columnCount(), 0);
}

// The filler at the end takes the room the other columns leave, and none
// where they leave none, so a list that holds them shows every column whole.
TEST_F(StatisticsWidgetTest, TheFillerColumnTakesOnlyTheRoomTheOtherColumnsLeave)
{
    widget->setupColumns(&fourInks, 2);
    fill(3);
    QTableView* view = widget->listView();
    widget->show();
    // Pending show and layout events have to run before the column widths are read.
    QCoreApplication::processEvents();
    int others = 0;
    for (int column = 0; column < 9; ++column)
        others += view->columnWidth(column);
    // The nominal widths add up to 690. The check is a lower bound, since a column may come out
    // wider than its nominal width.
    ASSERT_GE(others, 60 + 40 + 4 * 60 + 2 * 50 + 250);
    for (const int room : {others + 40, others + 300}) {
        // The frame takes its width on both sides, so it is added twice to make the viewport
        // exactly as wide as room. The assertion below confirms this before the filler is
        // measured.
        widget->resize(room + 2 * view->frameWidth(), 300);
        widget->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(view->viewport()->width(), room);
        // A header as long as the viewport means that nothing is cut off and no gap remains. With
        // 40 to spare the filler gets 40, with 300 it gets 300.
        EXPECT_EQ(view->horizontalHeader()->length(), room) << room;
        EXPECT_EQ(view->columnWidth(9), room - others) << room;
    }
}

TEST_F(StatisticsWidgetTest, ShowsPercentagesDifferencesAndStatesOfEverySample)
{
    widget->setupColumns(&fourInks, 2);
    std::vector<ItemModelPtr> rows;
    // clang-format off
    const struct { std::vector<double> channels; std::vector<double> differences; int state;
                   // The texts leave out columns 1 and 9. Channels are fractions shown as
                   // percentages: 0.123 gives "12.3", while 1.0 and 2.0 give "100" and "200"
                   // without a decimal. A row with fewer channels or differences than there are
                   // columns stays blank in the rest, and state 7 has no text.
                   std::vector<const char*> texts; } cases[] = {
        {{1.0, 0.5, 2.0, 0.123}, {1.234, 0.5}, 0, {"1", "100", "50.0", "200", "12.3", "1.23", "0.50", "ON TARGET"}},
        {{0.0, 0.25},            {2.0},        1, {"2", "0.0", "25.0", "",    "",     "2.00", "",     "CAN BE IMPROVED"}},
        {{},                     {},           2, {"3", "",    "",     "",    "",     "",     "",     "CANNOT BE IMPROVED"}},
        {{0.1},                  {},           3, {"4", "10.0", "",    "",    "",     "",     "",     "UNKNOWN"}},
        {{0.1},                  {},           7, {"5", "10.0", "",    "",    "",     "",     "",     ""}},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases)
        rows.emplace_back(new MeasuredSampleItem(session, n++, c.differences, c.channels, {50, 0, 0}, {}, c.state));
    // The items go straight into the source model, so the test can use states and list lengths
    // that fill() does not produce.
    widget->listModel()->source()->insertItems(0, rows);
    const QAbstractItemModel& model = *widget->listModel();
    const int columns[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int r = 0; r < int(std::size(cases)); ++r)
        for (std::size_t i = 0; i < std::size(columns); ++i)
            EXPECT_EQ(model.index(r, columns[i]).data().toString(), cases[r].texts[i]) << r << "/" << columns[i];
    // 0x82 is Qt::AlignRight (0x02) combined with Qt::AlignVCenter (0x80).
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), 0x82);
    EXPECT_EQ(model.index(0, 6).data(Qt::TextAlignmentRole).toInt(), 0x82);
    // An invalid variant also converts to an empty string, so the text loop above cannot tell it
    // from an empty text.
    EXPECT_FALSE(model.index(4, 8).data().isValid());
    EXPECT_TRUE(model.index(0, 8).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.index(1, 8).data(Qt::FontRole).value<QFont>().bold());
    const auto& cols = widget->listModel()->columns();
    // clang-format off
    const struct { int state; const char* icon; } icons[] = {
        {0, ":/status-ok-16h.png"}, {1, ":/status-ready2merge-16h.png"}, {2, ":/status-nok-16h.png"},
        {3, ":/status-new-16h.png"},
    };
    // clang-format on
    for (const auto& i : icons) {
        // The first four cases have states 0 to 3 in row order, so the state also serves as the
        // row number.
        const QPixmap shown = cols[8]->defaultData(model.index(i.state, 8), Qt::DecorationRole).value<QPixmap>();
        // If the icon resource were missing, both sides of the comparison below would be null
        // images and compare equal; this assertion rules that out.
        ASSERT_FALSE(shown.isNull()) << i.icon;
        EXPECT_EQ(shown.toImage(), QPixmap(i.icon).toImage()) << i.icon;
    }
    // Row 4 has state 7, which has no icon: the column answers with a transparent pixmap of 16 x
    // 16 and not with a null one.
    const QPixmap none = cols[8]->defaultData(model.index(4, 8), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(none.size(), QSize(16, 16));
    EXPECT_EQ(none.toImage().pixelColor(3, 3).alpha(), 0);
    EXPECT_FALSE(model.index(0, 9).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model.index(0, 9).data().toString(), "");
}

TEST_F(StatisticsWidgetTest, SortsByNumberDifferenceAndChannelWithMissingValuesNeverLess)
{
    widget->setupColumns(&fourInks, 1);
    std::vector<ItemModelPtr> rows;
    // The three rows hold differences 3.0, 1.0 and none, first channels 0.9, 0.1 and none, and
    // states 2, 0 and 1. With one measurement the difference is column 6 and the state column 7.
    rows.emplace_back(new MeasuredSampleItem(session, 0, {3.0}, {0.9}, {}, {}, 2));
    rows.emplace_back(new MeasuredSampleItem(session, 1, {1.0}, {0.1}, {}, {}, 0));
    rows.emplace_back(new MeasuredSampleItem(session, 2, {}, {}, {}, {}, 1));
    widget->listModel()->source()->insertItems(0, rows);
    const auto& model = *widget->listModel();
    const auto& cols = model.columns();
    // A result of 1 means that row a sorts before row b, and 0 that it does not. The rows are
    // model rows, untouched by the view's sorting.
    auto less = [&](int column, int a, int b) {
        return cols[std::size_t(column)]->compare(model.index(a, column), model.index(b, column));
    };
    // Name, icon and state order by sample number, whatever the state says.
    for (int column : {0, 1, 7}) {
        // Row 0 has state 2 and row 1 has state 0, so a comparison by state would give the
        // opposite result in column 7.
        EXPECT_EQ(less(column, 0, 1), 1) << column;
        EXPECT_EQ(less(column, 1, 0), 0) << column;
    }
    EXPECT_EQ(less(2, 1, 0), 1);
    EXPECT_EQ(less(2, 0, 1), 0);
    EXPECT_EQ(less(6, 1, 0), 1);
    EXPECT_EQ(less(6, 0, 1), 0);
    // Row 2 has neither a channel nor a difference. Compared with row 0 it yields 0 in both
    // directions, so a missing value does not count as zero.
    for (int column : {2, 6}) {
        EXPECT_EQ(less(column, 2, 0), 0) << column;
        EXPECT_EQ(less(column, 0, 2), 0) << column;
    }
}

TEST_F(StatisticsWidgetTest, FillsFromTheSessionAndSelectsTheFirstSampleOnce)
{
    fill(3);
    std::vector<boost::shared_ptr<MeasuredSampleItem>> signalled;
    // Connected before the list is filled, because the selection signal comes out of
    // setRecalibrationData() itself.
    QObject::connect(widget.get(), &CheckAndRecalibrateStatisticsWidget::sampleSelected,
                     [&](boost::shared_ptr<MeasuredSampleItem> s) { signalled.push_back(s); });
    widget->setRecalibrationData(&data);
    // Three rows go in, but the first selection is signalled a single time.
    ASSERT_EQ(signalled.size(), 1u);
    const auto selected = signalled[0];
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->sampleNumber, 0);
    EXPECT_EQ(selected->measured.size(), 2u);
    EXPECT_EQ(selected->colourDifferences.size(), 2u);
    EXPECT_EQ(selected->session, session);
    EXPECT_EQ(shownNumbers(*widget->listView()), (std::vector<QString>{"1", "2", "3"}));

    // A later filling replaces the rows of the earlier one.
    fill(2);
    widget->setRecalibrationData(&data);
    EXPECT_EQ(shownNumbers(*widget->listView()), (std::vector<QString>{"1", "2"}));

    // No data, or data without session, changes nothing.
    widget->setRecalibrationData(nullptr);
    CRWizardData empty(nullptr, 0);
    widget->setRecalibrationData(&empty);
    EXPECT_EQ(widget->listModel()->rowCount(), 2);

    // Clearing the selection is signalled too, with an empty pointer, so receivers of
    // sampleSelected have to accept null.
    widget->listView()->clearSelection();
    EXPECT_FALSE(widget->selectedSample());
    EXPECT_FALSE(signalled.back());
}

TEST_F(StatisticsWidgetTest, ShowsHighlightedSamplesUnlessASearchTextIsTyped)
{
    fill(12);
    widget->setRecalibrationData(&data);
    // Highlights use sample numbers counted from 0, while the list shows them from 1: 2 and 5
    // appear as "3" and "6".
    widget->setHighlightedSamples({2, 5});
    widget->listView()->refilter();
    EXPECT_EQ(shownNumbers(*widget->listView()), (std::vector<QString>{"3", "6"}));

    // The text replaces the highlights and is not combined with them: samples "3" and "6"
    // disappear, and the unhighlighted numbers containing a 1 appear.
    widget->searchModel()->setText("1");
    widget->listView()->refilter();
    EXPECT_EQ(shownNumbers(*widget->listView()), (std::vector<QString>{"1", "10", "11", "12"}));

    widget->searchModel()->setText("");
    // Passing the widget its own set back must leave that set intact, as the next checks show.
    widget->setHighlightedSamples(widget->highlightedSamples());
    widget->listView()->refilter();
    EXPECT_EQ(widget->highlightedSamples(), (std::set<int>{2, 5}));
    EXPECT_EQ(shownNumbers(*widget->listView()), (std::vector<QString>{"3", "6"}));

    // An empty set means no highlight restriction, so all 12 rows return; it does not hide
    // everything.
    widget->setHighlightedSamples({});
    widget->listView()->refilter();
    EXPECT_EQ(widget->listView()->proxy()->rowCount(), 12);
}

TEST_F(StatisticsWidgetTest, RecomputesDifferencesWithTheSessionsCurrentFormula)
{
    fill(1);
    widget->setRecalibrationData(&data);
    auto* item = dynamic_cast<MeasuredSampleItem*>(widget->listModel()->source()->rawItemAt(0));
    ASSERT_TRUE(item);
    // 99 is planted in both entries, so a refresh that left either one alone would be noticed.
    item->colourDifferences = {99, 99};
    widget->refreshColourDifferences();
    ASSERT_EQ(item->colourDifferences.size(), 2u);
    // The second measurement equals the reference.
    EXPECT_EQ(item->colourDifferences[1], 0);
    EXPECT_NE(item->colourDifferences[0], 99);
}

TEST(CRWizardPageTest, ShowsTheWizardsThirdCustomButtonAsFinish)
{
    WizardWithHistory wizard;
    CRWizardData data(&wizard, 0);
    CRWizardPage page(&data);
    EXPECT_EQ(page.wizardData(), &data);
    // The page hands out the wizard's own button, not a copy, so a text set through the page
    // changes the wizard's button.
    EXPECT_EQ(page.finishButton(), wizard.button(QWizard::CustomButton3));
    // When the button is shown, an empty title selects the default text "FINISH".
    page.showFinishButton(true, QString());
    EXPECT_EQ(page.finishButton()->text(), "FINISH");
    page.showFinishButton(true, "SAVE");
    EXPECT_EQ(page.finishButton()->text(), "SAVE");
    // With false the empty title is ignored and the earlier "SAVE" stays; the default applies only
    // when showing.
    page.showFinishButton(false, QString());
    EXPECT_EQ(page.finishButton()->text(), "SAVE");
}

namespace {

// One table setup: how many cycles go in, whether the limit is on, and the column titles expected,
// with the untitled name column first.
struct MetricsCase
{
    int cycles;
    bool limit;
    std::vector<QString> titles;
};

// The first two figures grow with the cycle and the other three stay fixed. The first verdict
// passes for even i and the third fails throughout: i = 1 gives 1.5, 2.0, 0.125, 2, 3 and a failed
// first verdict.
std::vector<ProoferRecalibrationStatistics> cycles(int n)
{
    std::vector<ProoferRecalibrationStatistics> out;
    for (int i = 0; i < n; ++i)
        out.push_back(cycleWith(i, {i + 0.5, i + 1.0, 0.125, 2, 3}, {i % 2 == 0, true, false, true, true}));
    return out;
}

} // namespace

TEST(CycleMetricsWidgetTest, ShowsTheFirstAndTheLatestCyclesUnderTheLimit)
{
    // clang-format off
    const MetricsCase cases[] = {
        {7, true,  {"", "1", "4", "5", "6", "7"}},
        {3, true,  {"", "1", "2", "3", ""}},
        {7, false, {"", "1", "2", "3", "4", "5", "6", "7"}},
        {0, true,  {"", "1", ""}},
        {5, true,  {"", "1", "2", "3", "4", "5"}},
        {4, true,  {"", "1", "2", "3", "4", ""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh widget for each case, so the check that the limit is on by default is not
        // affected by the case before.
        CheckAndRecalibrateCycleMetricsWidget widget;
        EXPECT_EQ(widget.listView()->objectName(), "RECALIBRATION CYCLE VIEW");
        EXPECT_TRUE(widget.limitCycles());
        widget.setLimitCycles(c.limit);
        EXPECT_EQ(widget.listView()->horizontalScrollBarPolicy(),
                  c.limit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        widget.setCycles(cycles(c.cycles), CAndRTolerances());
        // The limit keeps cycle 1 and the latest four: seven cycles give 1, 4, 5, 6, 7. With fewer
        // than five an untitled column follows, and with none a column "1" is still there.
        EXPECT_EQ(headers(*widget.listModel()), c.titles) << c.cycles << c.limit;
        // The five metric rows are present whatever the number of cycles, even with none.
        EXPECT_EQ(widget.listModel()->rowCount(), 5);
        EXPECT_TRUE(widget.listView()->selectionModel()->isRowSelected(0, QModelIndex()));
    }
}

TEST(CycleMetricsWidgetTest, ShowsEveryMetricWithItsVerdictWhenTested)
{
    CheckAndRecalibrateCycleMetricsWidget widget;
    CAndRTolerances tolerances;
    // Turning the substrate test off affects its verdict icon, not its figure: the row still shows
    // 0.13 for 0.125.
    tolerances.useSubstrateDE = false;
    widget.setCycles(cycles(2), tolerances);
    const QAbstractItemModel& model = *widget.listModel();
    // clang-format off
    const struct { const char* name; const char* first; const char* second; } rows[] = {
        {"AVERAGE DELTA E:",   "0.50", "1.50"},
        {"MAXIMUM DELTA E:",   "1.00", "2.00"},
        {"SUBSTRATE DELTA E:", "0.13", "0.13"},
        {"PRIMARIES DELTA H:", "2.00", "2.00"},
        {"GREY DELTA E:",      "3.00", "3.00"},
    };
    // clang-format on
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(model.index(r, 0).data().toString(), rows[r].name);
        EXPECT_EQ(model.index(r, 1).data().toString(), rows[r].first);
        EXPECT_EQ(model.index(r, 2).data().toString(), rows[r].second);
        // 0x81 is Qt::AlignLeft (0x01) combined with Qt::AlignVCenter (0x80). The cells answer
        // with this although the column's own alignment, checked at the end, is centred.
        EXPECT_EQ(model.index(r, 1).data(Qt::TextAlignmentRole).toInt(), 0x81);
    }
    const auto& cols = widget.listModel()->columns();
    auto icon = [&](int row, int column) {
        return cols[std::size_t(column)]->defaultData(model.index(row, column), Qt::DecorationRole).value<QPixmap>();
    };
    // The average passed in cycle 1 and failed in cycle 2; the substrate is
    // not tested and shows a transparent 18 x 16 pixmap in every cycle.
    EXPECT_EQ(icon(0, 1).toImage(), QPixmap(":/status-ok-16h.png").toImage());
    EXPECT_EQ(icon(0, 2).toImage(), QPixmap(":/status-nok-16h.png").toImage());
    EXPECT_EQ(icon(2, 1).size(), QSize(18, 16));
    EXPECT_EQ(icon(2, 1).toImage().pixelColor(5, 5).alpha(), 0);

    // A failed verdict sorts before a passed one.
    EXPECT_EQ(cols[2]->compare(model.index(0, 2), model.index(1, 2)), 1);
    EXPECT_EQ(cols[2]->compare(model.index(1, 2), model.index(0, 2)), 0);
    EXPECT_EQ(cols[0]->compare(model.index(0, 0), model.index(1, 0)), 1);
    // The name column is at least 87 wide and holds the longest name whole.
    EXPECT_GE(cols[0]->width(), 87);
    // The widths are measured in the application font, so these checks depend on the font in use
    // where the test runs.
    const QFontMetrics metrics(QApplication::font());
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_GT(cols[0]->width(), metrics.horizontalAdvance(model.index(row, 0).data().toString())) << row;
    // A cycle's column holds its verdict icon beside a figure of three digits
    // and two decimals whole.
    EXPECT_EQ(cols[1]->width(), 72);
    // 18 for the icon and 8 to spare leave 46 of the 72 pixels for "100.00".
    EXPECT_GE(cols[1]->width(), 18 + metrics.horizontalAdvance("100.00") + 8);
    EXPECT_EQ(cols[1]->alignment(), int(Qt::AlignHCenter));
}

TEST(CycleMetricsWidgetTest, LeavesNamesEmptyAndCellsBlankWithoutCycles)
{
    CheckAndRecalibrateCycleMetricsWidget widget;
    widget.setCycles({}, CAndRTolerances());
    const QAbstractItemModel& model = *widget.listModel();
    for (int r = 0; r < 5; ++r) {
        // The rows exist but carry no names until there is a cycle. The cells in column 1 go
        // further and return invalid data, not blank text or a transparent icon.
        EXPECT_EQ(model.index(r, 0).data().toString(), "");
        EXPECT_FALSE(model.index(r, 1).data().isValid());
        EXPECT_FALSE(model.index(r, 1).data(Qt::DecorationRole).isValid());
    }
}

TEST_F(StatisticsWidgetTest, LeavesTheSearchFieldWithoutItsHighlightFilterWhenDestroyed)
{
    widget->setHighlightedSamples({1});
    ASSERT_TRUE(search->searchModel());
    EXPECT_TRUE(search->searchModel()->baseFilter());
    // The search field outlives the widget here. TearDown() later resets the same pointer, which
    // is then already empty, so nothing is deleted twice.
    widget.reset();
    // The field keeps the search model; nothing in it reads the gone widget.
    EXPECT_FALSE(search->searchModel()->baseFilter());
}
