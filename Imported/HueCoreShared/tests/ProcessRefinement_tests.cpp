// Process refinement against a known drift: a printer that lays down its
// inks with another tone than the profile promises. The refinement learns
// the drift from measurements and converts device values so that printing
// them gives the profile's colours again.
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueCoreShared/ProcessRefinementHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using RefPtr = std::unique_ptr<TProcRefinement, void (*)(TProcRefinement*)>;

// The simulated printer: each ink's coverage through its own power curve.
constexpr double kGamma[4] = {0.75, 1.3, 0.85, 1.15};

// Owns proc and releases it at the end of the test; the helpers take the printer by reference.
// Both methods go through the same profile, so their results differ by the simulated drift alone.
struct Printer
{
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    ~Printer() { TCMS_ProcKill(proc); }
    // Lab of printing device values (fractions, 1 no ink).
    std::array<double, 3> print(const std::array<double, 4>& device) const
    {
        std::array<double, 4> drifted{};
        // The power acts on the ink coverage, which is 1 minus the device value. Cyan at 0.5
        // becomes 1 - 0.5^0.75, about 0.41, so more ink; magenta at 0.5 becomes 1 - 0.5^1.3, about
        // 0.59, so less. Coverage 0 and 1 stay as they are, so paper and solids do not drift.
        for (size_t k = 0; k < 4; ++k)
            drifted[k] = 1.0 - std::pow(1.0 - device[k], kGamma[k]);
        std::array<double, 3> lab{};
        TCMS_ProcToLAB(proc, drifted.data(), 1, lab.data(), nullptr);
        return lab;
    }
    std::array<double, 3> expected(const std::array<double, 4>& device) const
    {
        std::array<double, 3> lab{};
        TCMS_ProcToLAB(proc, device.data(), 1, lab.data(), nullptr);
        return lab;
    }
};

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Gives 24 patches: five steps for each of the four inks, three patches of equal cyan, magenta and
// yellow, and one mixed patch. The order matters, since the history test expects cyan at 0.5 at
// index 2. Bare paper is not among them.
std::vector<std::array<double, 4>> patches()
{
    std::vector<std::array<double, 4>> out;
    for (int k = 0; k < 4; ++k)
        for (double v : {0.9, 0.75, 0.5, 0.3, 0.0}) {
            std::array<double, 4> d{1, 1, 1, 1};
            d[size_t(k)] = v;
            out.push_back(d);
        }
    for (double v : {0.8, 0.5, 0.3})
        out.push_back({v, v, v, 1.0});
    out.push_back({0.6, 0.8, 0.4, 0.9});
    return out;
}

// Sends one pixel through the refinement as bytes. Bytes count ink, so 255 is solid, the reverse
// of device values. The result is therefore a multiple of 1/255 even where nothing is corrected:
// 0.5 becomes byte 128 and comes back as about 0.498.
std::array<double, 4> convert(TProcRefinement* r, const std::array<double, 4>& device)
{
    unsigned char in[4], out[4];
    const unsigned char* inRows[4];
    unsigned char* outRows[4];
    for (int k = 0; k < 4; ++k) {
        in[k] = static_cast<unsigned char>(std::lround((1.0 - device[size_t(k)]) * 255.0));
        // The rows are planar, with one pointer per ink, and here a row is a single byte long.
        inRows[k] = &in[k];
        outRows[k] = &out[k];
    }
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. The
    // conversion is ended before returning, so none is open when a caller goes on to Generate or
    // Iterate.
    EXPECT_EQ(TCMS_ProcRefinementInitConvert(r, 0, 255, 1), 0);
    EXPECT_EQ(TCMS_ProcRefinementConvert(r, inRows, outRows), 0);
    TCMS_ProcRefinementEndConvert(r);
    std::array<double, 4> result{};
    for (size_t k = 0; k < 4; ++k)
        result[k] = 1.0 - out[k] / 255.0;
    return result;
}

// Mean Lab distance between the print of the converted patch and the colour the profile gives for
// the unconverted one, which is the error that remains after correction.
double meanError(TProcRefinement* r, const Printer& printer)
{
    double sum = 0;
    auto list = patches();
    for (const auto& d : list)
        sum += distance(printer.print(convert(r, d)), printer.expected(d));
    return sum / double(list.size());
}

// Prints the chart as currently corrected and hands in the measurements. Generate gets the patch
// as the chart names it, not the converted values that were printed, so a later cycle measures
// what the correction so far has left over. An ASSERT that fails here leaves this helper but not
// the calling test.
void learnCycle(TProcRefinement* r, const Printer& printer)
{
    for (const auto& d : patches()) {
        auto lab = printer.print(convert(r, d));
        ASSERT_EQ(TCMS_ProcRefinementGenerate(r, d.data(), lab.data()), 0);
    }
    // Generate only takes in the measurements; the cycle is closed by one Iterate after the whole
    // chart.
    ASSERT_EQ(TCMS_ProcRefinementIterate(r, false), 0);
}

TEST(ProcessRefinement, LearnsAToneDriftAndCorrectsIt)
{
    Printer printer;
    ASSERT_NE(printer.proc, nullptr);
    RefPtr r(TCMS_ProcRefinementNew(4, "test", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
             TCMS_ProcRefinementKill);
    ASSERT_TRUE(r);
    const double before = meanError(r.get(), printer);
    // Guards the checks below: with hardly any drift to begin with, halving the error would show
    // nothing.
    EXPECT_GT(before, 3.0) << "the drift is visible";
    learnCycle(r.get(), printer);
    const double once = meanError(r.get(), printer);
    learnCycle(r.get(), printer);
    const double twice = meanError(r.get(), printer);
    EXPECT_LT(once, before / 2);
    // An absolute bound, so the second cycle is not required to beat the first, only to end close
    // to the aim.
    EXPECT_LT(twice, 1.5);
    EXPECT_EQ(TCMS_ProcRefinementGetNrIterations(r.get()), 2);
    // Measurements add up over the cycles and are not dropped by Iterate: 2 x 24 = 48.
    EXPECT_EQ(TCMS_ProcRefinementGetNrMeasurements(r.get()), int(2 * patches().size()));
    // No ink stays no ink.
    auto paper = convert(r.get(), {1, 1, 1, 1});
    // Exact comparison works here because an output byte of 0 gives exactly 1.0.
    for (double v : paper)
        EXPECT_EQ(v, 1.0);
}

// The history holds each chart patch once, in chart order, with its aim and
// one step per cycle of what was printed and measured.
TEST(ProcessRefinement, KeepsEachPatchsCyclesInItsHistory)
{
    Printer printer;
    RefPtr r(TCMS_ProcRefinementNew(4, "test", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
             TCMS_ProcRefinementKill);
    ASSERT_TRUE(r);
    std::vector<TCMS::TProcRefinementPairHistory> history;
    // A null refinement is an error, whereas a new one without measurements succeeds with an empty
    // list.
    EXPECT_EQ(TCMS_ProcRefinementGetHistory(nullptr, history), -1);
    ASSERT_EQ(TCMS_ProcRefinementGetHistory(r.get(), history), 0);
    EXPECT_TRUE(history.empty());

    std::vector<std::array<double, 4>> list = patches();
    // Paper goes in last, at index 24, because patches() has none.
    list.push_back({1, 1, 1, 1});
    std::vector<std::vector<std::array<double, 3>>> measured;
    for (int cycle = 0; cycle < 3; ++cycle) {
        measured.emplace_back();
        for (const auto& d : list) {
            // Kept as measured[cycle][patch], to be compared with steps[cycle] of the entry at the
            // same patch index. Converting again in each cycle prints the patch with the
            // corrections learnt so far.
            measured.back().push_back(printer.print(convert(r.get(), d)));
            ASSERT_EQ(TCMS_ProcRefinementGenerate(r.get(), d.data(), measured.back().back().data()), 0);
        }
        ASSERT_EQ(TCMS_ProcRefinementIterate(r.get(), false), 0);
    }
    ASSERT_EQ(TCMS_ProcRefinementGetHistory(r.get(), history), 0);
    // 75 measurements give 25 entries: the same patch in a later cycle becomes a further step of
    // its entry and not a new entry.
    ASSERT_EQ(history.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& entry = history[i];
        EXPECT_EQ(entry.channels, std::vector<double>(list[i].begin(), list[i].end()));
        EXPECT_EQ(entry.revertedChannels, entry.channels);
        const auto aim = printer.expected(list[i]);
        ASSERT_EQ(entry.target.size(), 3u);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(entry.target[c], aim[c], 1e-6);
        ASSERT_EQ(entry.steps.size(), 3u);
        // The Lab values must come back exactly as they were handed in, while the aim above is
        // computed from the profile and gets a small tolerance.
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_EQ(entry.steps[s].lab, std::vector<double>(measured[s][i].begin(), measured[s][i].end()));
        EXPECT_TRUE(entry.state >= 0 && entry.state <= 2);
    }
    // Paper prints as paper: on target from the first cycle, and kept.
    const auto paper = std::find(list.begin(), list.end(), std::array<double, 4>{1, 1, 1, 1}) - list.begin();
    // find gives the end of the list when nothing matches, which would be an index one past the
    // last entry.
    ASSERT_LT(std::size_t(paper), list.size());
    EXPECT_EQ(history[std::size_t(paper)].state, 0);
    EXPECT_EQ(history[std::size_t(paper)].steps.front().action, 0);
    // The drifted cyan at 50 % is refined in the first cycle and comes
    // closer to its aim.
    const auto& cyan = history[2];
    // Makes sure that index 2 still is cyan at 0.5, should the order in patches() change.
    ASSERT_EQ(cyan.channels[0], 0.5);
    EXPECT_EQ(cyan.steps.front().action, 1);
    const auto off = [&](const std::vector<double>& lab) {
        return distance({lab[0], lab[1], lab[2]}, {cyan.target[0], cyan.target[1], cyan.target[2]});
    };
    EXPECT_LT(off(cyan.steps.back().lab), off(cyan.steps.front().lab));
    // What was printed is the corrected patch, not the patch itself.
    EXPECT_EQ(cyan.steps.front().channels, cyan.channels);
    // The first cycle was printed before any Iterate, so its channels equal the patch. By the
    // third, two rounds of learning have moved them.
    EXPECT_NE(cyan.steps.back().channels, cyan.channels);

    // A chart that prints one patch twice keeps two entries for it.
    RefPtr twice(TCMS_ProcRefinementNew(4, "test", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
                 TCMS_ProcRefinementKill);
    const std::array<double, 4> grey{0.5, 0.5, 0.5, 1.0};
    const auto lab = printer.print(grey);
    // No Iterate comes between the two calls, so both belong to one cycle and the second is a
    // repeat on the chart. That makes two entries of one step, where the same patch in a later
    // cycle would have added a step to the first.
    for (int n = 0; n < 2; ++n)
        ASSERT_EQ(TCMS_ProcRefinementGenerate(twice.get(), grey.data(), lab.data()), 0);
    ASSERT_EQ(TCMS_ProcRefinementGetHistory(twice.get(), history), 0);
    // The vector still held the 25 entries of the other refinement, so the call must replace its
    // contents and not add to them.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].steps.size(), 1u);
    EXPECT_EQ(history[1].steps.size(), 1u);
}

// The printer's drift is a tone curve per ink, which the single-ink ramps
// measure: a patch of several inks, learnt in the same cycle, is then
// corrected by those curves alone and not a second time by its own share of
// the same tone error.
TEST(ProcessRefinement, CorrectsPatchesOfSeveralInksByTheChannelCurvesTheyShare)
{
    Printer printer;
    RefPtr r(TCMS_ProcRefinementNew(4, "test", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
             TCMS_ProcRefinementKill);
    ASSERT_TRUE(r);
    // The ramps and a grid of patches of several inks, as a check chart has.
    std::vector<std::array<double, 4>> chart = patches();
    // Adds 27 x 2 = 54 patches to the 24 of patches(), half of them without black and half with 40
    // % black.
    for (double c : {0.75, 0.5, 0.25})
        for (double m : {0.75, 0.5, 0.25})
            for (double y : {0.75, 0.5, 0.25})
                for (double k : {1.0, 0.6})
                    chart.push_back({c, m, y, k});
    for (const auto& d : chart) {
        // Printed without converting first, as this is the first cycle and nothing has been learnt
        // yet.
        const auto lab = printer.print(d);
        ASSERT_EQ(TCMS_ProcRefinementGenerate(r.get(), d.data(), lab.data()), 0);
    }
    ASSERT_EQ(TCMS_ProcRefinementIterate(r.get(), false), 0);
    double worst = 0.0;
    for (const auto& d : chart) {
        const std::array<double, 4> both = convert(r.get(), d);
        // Converts each ink of the patch on its own, with the other three at no ink, and compares
        // it with the same ink converted within the patch.
        for (size_t k = 0; k < 4; ++k) {
            std::array<double, 4> alone{1, 1, 1, 1};
            alone[k] = d[k];
            worst = std::max(worst, std::fabs(both[k] - convert(r.get(), alone)[k]));
        }
    }
    // Both sides are multiples of 1/255, about 0.0039, so the limit lets two byte steps pass
    // (0.0078) and fails at three (0.0118).
    EXPECT_LT(worst, 0.01) << "a patch of several inks is corrected unlike its inks alone";
}

TEST(ProcessRefinement, SavedRefinementConvertsAlikeWhenReadBack)
{
    Printer printer;
    RefPtr r(TCMS_ProcRefinementNew(4, "test", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
             TCMS_ProcRefinementKill);
    ASSERT_TRUE(r);
    learnCycle(r.get(), printer);
    const fs::path file = fs::temp_directory_path() / ("refinement-" + std::to_string(::getpid()) + ".ref");
    const fs::path report = fs::temp_directory_path() / ("refinement-" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(TCMS_ProcRefinementSave(r.get(), file.c_str()), 0);
    ASSERT_EQ(TCMS_ProcRefinementSaveReport(r.get(), report.c_str()), 0);
    EXPECT_GT(fs::file_size(report), 0u);
    RefPtr back(TCMS_ProcRefinementDBNew(file.c_str()), TCMS_ProcRefinementKill);
    ASSERT_TRUE(back);
    // The last argument names a saved refinement to start from, so this new one must convert like
    // the one that was saved.
    RefPtr started(TCMS_ProcRefinementNew(4, "again", "Inline", "", "crom_offs", "", 0, "kind", 4, file.c_str()),
                   TCMS_ProcRefinementKill);
    ASSERT_TRUE(started);
    for (const auto& d : patches()) {
        auto a = convert(r.get(), d), b = convert(back.get(), d), c = convert(started.get(), d);
        for (size_t k = 0; k < 4; ++k) {
            // One step of a byte is the most the results may differ by.
            EXPECT_NEAR(a[k], b[k], 1.0 / 255.0);
            EXPECT_NEAR(a[k], c[k], 1.0 / 255.0);
        }
    }
    RefPtr wrongInks(TCMS_ProcRefinementNew(3, "x", "Inline", "", "gray_cmy.icc", "", 0, "kind", 1, file.c_str()),
                     TCMS_ProcRefinementKill);
    EXPECT_FALSE(wrongInks) << "a refinement of four inks for a three-ink process";
    fs::remove(file);
    fs::remove(report);
}

TEST(ProcessRefinement, RefusesBrokenRefinementFiles)
{
    const fs::path file = fs::temp_directory_path() / ("refinement-bad-" + std::to_string(::getpid()));
    // In turn: an empty file, one without a process, an observation of three numbers for four
    // inks, an ink count out of range, and a wrong first line.
    for (const char* text :
         {"", "HUECORE-REFINEMENT 1\ninks=4\n", "HUECORE-REFINEMENT 1\ninks=4\nprocess=crom_offs\nobs 0 1 2\n",
          "HUECORE-REFINEMENT 1\ninks=99\nprocess=crom_offs\n", "something else\n"}) {
        std::ofstream(file) << text;
        EXPECT_EQ(TCMS_ProcRefinementDBNew(file.c_str()), nullptr) << text;
    }
    fs::remove(file);
    EXPECT_EQ(TCMS_ProcRefinementDBNew("/nonexistent/refinement"), nullptr);
}

TEST(ProcessRefinement, ChoosesPaperSolidsAndGreysFirstForTheBaseChart)
{
    std::vector<double> grid;
    // Builds the full grid of three steps in four inks, 3^4 = 81 patches with the values 0, 50 and
    // 100.
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 3; ++m)
            for (int y = 0; y < 3; ++y)
                for (int k = 0; k < 3; ++k)
                    for (int v : {c, m, y, k})
                        grid.push_back(v * 50.0);
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(TCMS_CGATSNew(grid.data(), 100, 81, 4, nullptr, nullptr, 4),
                                                     TCMS_CGATSKill);
    RefPtr r(TCMS_ProcRefinementNew(4, "t", "Inline", "", "crom_offs", "", 0, "kind", 4, nullptr),
             TCMS_ProcRefinementKill);
    ASSERT_EQ(TCMS_ProcRefinementSetBaseChart(r.get(), chart.get(), 20), 0);
    const TCGATS* base = TCMS_ProcRefinementGetBaseChart(r.get());
    ASSERT_EQ(TCMS_CGATSGetNrSamples(base), 20);
    std::vector<double> v;
    TCMS_CGATSGetSampleList(base, v);
    int paper = 0, single = 0;
    for (int i = 0; i < 20; ++i) {
        int inked = 0;
        // A value below 0.995 counts as ink, so 1 means no ink here too, with a little room for
        // rounding.
        for (int k = 0; k < 4; ++k)
            inked += v[size_t(i * 4 + k)] < 0.995 ? 1 : 0;
        paper += inked == 0;
        single += inked == 1;
    }
    EXPECT_EQ(paper, 1);
    // These are all the single-ink patches in the grid, four inks in two steps each. With the one
    // paper patch they fill 9 of the 20 places, so none may be passed over for a mixed patch.
    EXPECT_EQ(single, 8);
    std::vector<int> indices;
    EXPECT_EQ(TCMS_ProcRefinementGetIndicesToRefine(r.get(), indices), 0);
    // Nothing has been measured yet, so the whole base chart is still to be refined.
    EXPECT_EQ(indices.size(), 20u);
    EXPECT_EQ(TCMS_ProcRefinementSetBaseChart(r.get(), chart.get(), 0), -1);
}

} // namespace

// A refinement file written before it named its numbering keeps the ink set
// it stored (2 was CMYK + orange) and is written back in today's numbers.
TEST(ProcessRefinement, AnEarlierFileKeepsTheInkSetItStored)
{
    const fs::path file = fs::temp_directory_path() / ("refinement-earlier-" + std::to_string(::getpid()));
    const fs::path again = file.string() + ".saved";
    // clang-format off
    const struct { const char* stored; const char* written; } cases[] = {
        {"inkset=2\n", "\ninkset=3\ninksetnumbering=2\n"},
        {"inkset=15\n", "\ninkset=18\ninksetnumbering=2\n"},
        {"inkset=2\ninksetnumbering=2\n", "\ninkset=2\ninksetnumbering=2\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The file has no observations and is still accepted, so a refinement that has learnt
        // nothing can be read and saved.
        std::ofstream(file) << "HUECORE-REFINEMENT 1\nname=r\nprocess=crom_offs\nkind=print\ninks=4\n" << c.stored;
        TProcRefinement* r = TCMS_ProcRefinementDBNew(file.c_str());
        ASSERT_NE(r, nullptr) << c.stored;
        ASSERT_EQ(TCMS_ProcRefinementSave(r, again.c_str()), 0);
        TCMS_ProcRefinementKill(r);
        std::ifstream in(again);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading line break ties the match to the start of a line and the final one to the
        // end of the number, so inkset=3 is not found in a longer value. The numbering must follow
        // on the very next line.
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
    }
    fs::remove(file);
    fs::remove(again);
}
