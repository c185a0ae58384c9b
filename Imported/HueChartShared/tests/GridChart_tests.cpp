/*
 * Builds grid charts from one set of default arguments and checks their patch values, sizes, page
 * layout and written PDF output. Tests start from a fresh GridArgs, change only the fields a case
 * is about and call create(). The charts then go straight to the assertions or through
 * TCMS_MergedChartNew, whose pages are written to a counting writer or to disk. Ink values run
 * backwards throughout: 1 is no ink, 0 is full ink, and below 0 is ink past full strength.
 */
#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The arguments of one grid-chart call, with sensible defaults: two
// channels at 40 % and 70 % ink on an A4 page.
struct GridArgs
{
    int channels = 2;
    const char* names[2] = {"Cyan", "Orange"};
    const char* books[2] = {"process", "Spot"};
    const char* mask = "++";
    // Indices of the channels that may go past full ink. Empty by default, which create() passes
    // as a count of 0 and a null pointer.
    std::vector<int> doubleStrike;
    double patch = 10.0;
    double label = 5.0;
    double width = 210.0;
    double height = 297.0;
    int numAxes = 2;
    // One channel index per axis, -1 for an axis that varies nothing. Entries at or past numAxes
    // have no effect.
    int axes[3] = {0, 1, -1};
    // Indexed by channel, whereas up, down and steps go by axis. With the defaults axis 0 runs
    // from 0.6 - 2 x 0.02 = 0.56 to 0.6 + 0.02 = 0.62.
    double values[2] = {0.6, 0.3};
    int up[3] = {2, 1, 1};
    int down[3] = {1, 1, 1};
    double steps[3] = {0.02, 0.05, 0.1};
    int vertical = 0;
    const char* title = "Title";

    std::vector<std::shared_ptr<TChart>> create() const
    {
        return TCMS_GridChartCreate("dummyFileName", "dummyLogoFileName", channels, names, books, mask,
                                    int(doubleStrike.size()), doubleStrike.empty() ? nullptr : doubleStrike.data(),
                                    nullptr, patch, label, width, height, 10.0, 10.0, 10.0, 10.0, "Orange", numAxes,
                                    axes, values, up, down, steps, vertical, nullptr, 3, "Sans", title);
    }
};

// The distinct values one channel takes over all patches. Rounding to thousandths removes the
// error of repeated steps, so the set compares equal to plain literals. Being a set, it hides
// duplicates; check patches.size() where the number matters.
std::set<double> channelValues(const TChart& chart, std::size_t channel)
{
    std::set<double> values;
    for (const auto& patch : chart.patches)
        values.insert(std::round(patch.values[channel] * 1000.0) / 1000.0);
    return values;
}

// Draws nothing: it counts pages and patches and keeps texts in the order they are drawn. Every
// callback returns 0, so the writer itself never reports a failure.
class CountingWriter : public VEDEvive::TChartWriterInterface
{
public:
    int pages = 0;
    int patches = 0;
    int setupPage(int, double, double, double, double, const char*) override { return 0; }
    int beginPage() override { return ++pages, 0; }
    int endPage() override { return 0; }
    int setOrigin(double, double) override { return 0; }
    int setPatchSize(double, double) override { return 0; }
    int drawPatch(const double*, double, double) override { return ++patches, 0; }
    int drawText(const char* text, int, double, double, int, int, bool) override
    {
        // Stored as a string of its own, so it does not depend on how long the caller's pointer
        // lives.
        texts.push_back(text);
        return 0;
    }
    int drawLine(double, double, double, double, double) override { return 0; }
    int drawPolygon(int, const double*, const double*, bool, const double*) override { return 0; }
    int drawBarcode(const char*, double, double, double, double) override { return 0; }
    int drawImage(const char*, double, double, double, double) override { return 0; }
    std::vector<std::string> texts;
};

TEST(GridChart, TwoAxesMakeOneGridOfEveryStepCombination)
{
    GridArgs args;
    const auto charts = args.create();
    ASSERT_EQ(charts.size(), 1u);
    const TChart& chart = *charts[0];
    // Axis 0 has two steps up, one down and the start value, so 4; axis 1 has 1 + 1 + 1 = 3.
    EXPECT_EQ(chart.patches.size(), 4u * 3u);
    // A step up adds ink: the value (1 = no ink) goes down.
    EXPECT_EQ(channelValues(chart, 0), (std::set<double>{0.56, 0.58, 0.6, 0.62}));
    EXPECT_EQ(channelValues(chart, 1), (std::set<double>{0.25, 0.3, 0.35}));
    EXPECT_EQ(chart.channels, 2);
    // One 5 mm label beside four 10 mm patches: axis 0 runs across, axis 1 down.
    EXPECT_DOUBLE_EQ(chart.width, 5.0 + 4 * 10.0);
    EXPECT_DOUBLE_EQ(chart.height, 8.0 + 5.0 + 3 * 10.0);
    double w = 0, h = 0;
    EXPECT_EQ(TCMS_ChartGetSize(charts[0].get(), &w, &h), 0);
    EXPECT_DOUBLE_EQ(w, 45.0);

    // Vertical swaps the axes' directions: three patches across and four down, 35 x 53 mm instead
    // of 45 x 43.
    args.vertical = 1;
    const auto vertical = args.create();
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_DOUBLE_EQ(vertical[0]->width, 5.0 + 3 * 10.0);
    EXPECT_DOUBLE_EQ(vertical[0]->height, 8.0 + 5.0 + 4 * 10.0);
}

TEST(GridChart, ThirdAxisGivesAGridPerStepAndUnusedAxesStayFixed)
{
    GridArgs args;
    args.channels = 2;
    args.numAxes = 3;
    // Axis 1 idles and axis 2 moves channel 1 through 0.2, 0.3 and 0.4, one grid each. An idle
    // axis counts as a single step although up[1] and down[1] are still set, so a grid holds 4 x 1
    // patches.
    args.axes[1] = -1;
    args.axes[2] = 1;
    const auto charts = args.create();
    ASSERT_EQ(charts.size(), 3u);
    for (const auto& chart : charts)
        EXPECT_EQ(chart->patches.size(), 4u);

    args.numAxes = 1; // the other axes do not vary
    const auto one = args.create();
    ASSERT_EQ(one.size(), 1u);
    // axes[2] still names channel 1 but now lies past numAxes, so the channel keeps its start
    // value.
    EXPECT_EQ(channelValues(*one[0], 1), std::set<double>{0.3});
}

TEST(GridChart, StepsBeyondFullInkNeedDoubleStrike)
{
    GridArgs args;
    args.numAxes = 1;
    args.values[0] = 0.02; // 98 %: two steps up of 2 % reach 102 %
    // The steps give -0.02, 0, 0.02 and 0.04; without double strike on channel 0 the one below 0
    // is missing.
    EXPECT_EQ(channelValues(*args.create()[0], 0), (std::set<double>{0.0, 0.02, 0.04}));
    args.doubleStrike = {0};
    EXPECT_EQ(channelValues(*args.create()[0], 0), (std::set<double>{-0.02, 0.0, 0.02, 0.04}));
    args.doubleStrike = {-1};
    // An index that matches no channel permits nothing extra. Counting patches also shows that the
    // step past full ink is dropped: clamped to 0, it would make a fourth patch that channelValues
    // cannot show.
    EXPECT_EQ(args.create()[0]->patches.size(), 3u);
}

TEST(GridChart, NonsenseIsRefusedWithAReason)
{
    struct Case
    {
        const char* what;
        void (*spoil)(GridArgs&);
    };
    // Each entry breaks one argument. The default grid is 45 mm wide, so the last case shows that
    // a page must hold more than the bare grid: 50 mm is still refused.
    const Case cases[] = {
        {"no channels", [](GridArgs& a) { a.channels = 0; }},
        {"no patch size", [](GridArgs& a) { a.patch = 0.0; }},
        {"value out of range", [](GridArgs& a) { a.values[0] = 1.5; }},
        {"negative steps", [](GridArgs& a) { a.up[0] = -1; }},
        {"too large for the page", [](GridArgs& a) { a.width = 50.0; }},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that no earlier spoiling carries over and the refusal has
        // one cause.
        GridArgs args;
        c.spoil(args);
        EXPECT_TRUE(args.create().empty()) << c.what;
    }
}

TEST(GridChart, KeepsItsLastCallForInspection)
{
    GridArgs args;
    args.mask = nullptr;
    // The charts are dropped, as only the recorded arguments matter here. Values are kept as
    // passed, not turned into ink amounts, and the null mask shows as hasInkMask being false.
    args.create();
    const TGridChartCall call = TCMS_GridChartLastCall();
    EXPECT_FALSE(call.hasInkMask);
    EXPECT_EQ(call.inkNames, (std::vector<std::string>{"Cyan", "Orange"}));
    EXPECT_EQ(call.inkBookNames, (std::vector<std::string>{"process", "Spot"}));
    EXPECT_EQ(call.values, (std::vector<double>{0.6, 0.3}));
    EXPECT_EQ(call.title, "Title");
    EXPECT_EQ(call.labelTextSize, 3);
}

TEST(MergedChart, LaysChartsOutOnPagesAndNamesTheirFiles)
{
    GridArgs args; // 45 x 43 mm each
    std::vector<std::shared_ptr<TChart>> many;
    for (int i = 0; i < 6; ++i)
        many.push_back(args.create()[0]);
    // 120 x 80 mm: two charts a row, one row a page.
    const auto pages = TCMS_MergedChartNew(many, "/tmp/variations", 120.0, 80.0);
    // Two charts take 90 of the 120 mm and a third would need 135; a second row would need 86 of
    // the 80 mm. Six charts therefore fill three pages of 2 x 12 patches. With several pages, each
    // file name carries its page number, counted from 1.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->patches.size(), 24u);
    EXPECT_EQ(TCMS_ChartGetFileList(pages[1].get()), std::vector<std::string>{"/tmp/variations - 2.pdf"});
    double w = 0, h = 0;
    ASSERT_EQ(TCMS_ChartGetSize(pages[2].get(), &w, &h), 0);
    EXPECT_DOUBLE_EQ(w, 120.0);
    EXPECT_DOUBLE_EQ(h, 80.0);

    // The nested vector type is spelled out to select the overload that takes groups of charts.
    // Both groups share one page here, and a lone page gets no number in its file name.
    const auto single = TCMS_MergedChartNew(std::vector<std::vector<std::shared_ptr<TChart>>>{{many[0]}, {many[1]}},
                                            "/tmp/both", 297.0, 210.0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(TCMS_ChartGetFileList(single[0].get()), std::vector<std::string>{"/tmp/both.pdf"});

    CountingWriter writer;
    EXPECT_EQ(TCMS_ChartWriteToInterface(single[0].get(), &writer, nullptr, {}), 0);
    EXPECT_EQ(writer.pages, 1);
    EXPECT_EQ(writer.patches, 24);

    // A chart larger than the page gets a page of its own.
    const auto large = TCMS_MergedChartNew(many, "big", 40.0, 40.0);
    // At 45 x 43 mm no chart fits a 40 x 40 page, yet each is placed rather than refused. Only a
    // page without a usable size gives an empty result.
    EXPECT_EQ(large.size(), 6u);
    EXPECT_TRUE(TCMS_MergedChartNew(many, "none", 0.0, 80.0).empty());
}

TEST(MergedChart, APageShowsTheTitlesOfItsChartsAndIsNamedByItsCaller)
{
    GridArgs first;
    GridArgs second;
    second.title = "Second";
    const auto pages =
        TCMS_MergedChartNew(std::vector<std::vector<std::shared_ptr<TChart>>>{first.create(), second.create()},
                            "/tmp/out/merged", 297.0, 210.0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TCMS_ChartGetFileList(pages[0].get()), std::vector<std::string>{"/tmp/out/merged.pdf"});
    CountingWriter writer;
    ASSERT_EQ(TCMS_ChartWriteToInterface(pages[0].get(), &writer, nullptr, {}), 0);
    EXPECT_EQ(writer.texts, (std::vector<std::string>{"Title", "Second"}));

    // The written page carries the same texts and no path.
    const std::filesystem::path folder = std::filesystem::path(ZQ_BIN_DIR) / "GridChartTitles";
    // Emptied first, so that a PDF from an earlier run cannot satisfy the checks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto written =
        TCMS_MergedChartNew(std::vector<std::vector<std::shared_ptr<TChart>>>{first.create(), second.create()},
                            (folder / "merged").string(), 297.0, 210.0);
    ASSERT_EQ(TCMS_ChartWrite(written[0].get(), nullptr, false, {}), 0);
    std::ifstream in(folder / "merged.pdf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> shown;
    // Tj is the PDF operator that shows a string, so each hit ends one text and the nearest "("
    // before it starts it: "(Title) Tj" yields "Title". This needs an uncompressed content stream
    // and texts without parentheses of their own.
    for (std::size_t at = bytes.find(") Tj"); at != std::string::npos; at = bytes.find(") Tj", at + 1))
        shown.push_back(bytes.substr(bytes.rfind('(', at) + 1, at - bytes.rfind('(', at) - 1));
    EXPECT_EQ(shown, (std::vector<std::string>{"Title", "Second"}));
}

TEST(MergedChart, PagesAreWrittenAsPdfFilesOfThePageSize)
{
    const std::filesystem::path folder = std::filesystem::path(ZQ_BIN_DIR) / "GridChartWrite";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    GridArgs args;
    const auto pages = TCMS_MergedChartNew(args.create(), (folder / "variations").string(), 297.0, 210.0);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(TCMS_ChartWrite(pages[0].get(), nullptr, false, {}), 0);
    const auto files = TCMS_ChartGetFileList(pages[0].get());
    ASSERT_EQ(files, std::vector<std::string>{(folder / "variations.pdf").string()});
    int count = 0;
    double w = 0, h = 0;
    ASSERT_EQ(TCMS_ChartFileGetSize(files[0].c_str(), &count, &w, &h), 0);
    EXPECT_EQ(count, 1);
    // PDF stores page sizes in points, so the millimetres read back may differ slightly.
    EXPECT_NEAR(w, 297.0, 0.01);
    EXPECT_NEAR(h, 210.0, 0.01);
    EXPECT_FALSE(std::filesystem::exists(files[0] + ".part"));

    // A folder that is not there: nothing half-written is left.
    const auto lost = TCMS_MergedChartNew(args.create(), (folder / "missing" / "v").string(), 297.0, 210.0);
    // Laying out pages succeeds without the folder; the write is what fails, and it must not
    // create the folder either.
    EXPECT_NE(TCMS_ChartWrite(lost[0].get(), nullptr, false, {}), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

} // namespace
