// The desktop recalibration sessions over the colour library's profiles
// and process refinements.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSession.h"

#include "Imported/HueDeviceRegistryUi_RecalShared/RecalReports.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>

namespace {

// Patch groups of the check chart.
enum Group {
    Substrate,
    Primary,
    Overprint,
    Grey,
    Sample
};

struct Patch
{
    std::vector<double> coverage; // 0 no ink .. 1 solid
    // The Lab the profile promises for this coverage, computed once by add() and the target of
    // every later comparison.
    std::array<double, 3> lab{};
    Group group = Sample;
};

struct Cycle
{
    std::vector<double> deltas; // per patch
    // Average, maximum, substrate average, largest hue difference of the primaries, grey average.
    // The use and limits arrays of TRecalibration are indexed in the same order.
    double values[5] = {0, 0, 0, 0, 0};
};

double deltaE(const double* a, const double* b, int formula)
{
    // The library hands back the squared difference. The floor at zero keeps the root from turning
    // into NaN.
    return std::sqrt(std::max(0.0, TLabSpace::CalcSquareDeltaEConvertedStatic(a, b, formula)));
}

// The hue difference of two Lab values.
double deltaH(const double* a, const double* b)
{
    // Hue is what remains of the squared distance once lightness and chroma are taken out. For
    // (50, 3, 4) against (50, 5, 0) the square is 20, both chromas are 5, and the result is the
    // root of 20, about 4.47.
    const double de2 = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    const double dl = a[0] - b[0];
    const double dc = std::hypot(a[1], a[2]) - std::hypot(b[1], b[2]);
    return std::sqrt(std::max(0.0, de2 - dl * dl - dc * dc));
}

std::string fieldName(int channels, int k)
{
    // Four channels take the CMYK names, so k must stay below 4 there. Other counts are numbered
    // from 1: the first of six channels is "6CLR_1".
    static const char* cmyk[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    if (channels == 4)
        return cmyk[k];
    return std::to_string(channels) + "CLR_" + std::to_string(k + 1);
}

// CGATS text of patches: device values in percent, Lab when given.
std::string chartText(const std::vector<std::vector<double>>& coverages, const std::vector<std::array<double, 3>>* labs,
                      int inkSet)
{
    // The first row sets the number of device fields for the whole table, so every row must have
    // the same length. When labs is given it needs one entry per row.
    const int n = coverages.empty() ? 0 : int(coverages.front().size());
    std::ostringstream out;
    out.precision(10);
    // The field count must match the names that follow: sample number, n device fields and three
    // Lab fields, which makes 8 for CMYK with Lab.
    out << "CGATS.17\nORIGINATOR \"recalibration\"\n"
        << CgatsInkSetLines(inkSet) << "NUMBER_OF_FIELDS " << (1 + n + (labs ? 3 : 0))
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int k = 0; k < n; ++k)
        out << ' ' << fieldName(n, k);
    if (labs)
        out << " LAB_L LAB_A LAB_B";
    out << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << coverages.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < coverages.size(); ++i) {
        out << (i + 1);
        for (double v : coverages[i])
            out << ' ' << v * 100.0;
        if (labs)
            for (double v : (*labs)[i])
                out << ' ' << v;
        out << '\n';
    }
    out << "END_DATA\n";
    return out.str();
}

} // namespace

struct TRecalibration
{
    TCMSLibraryPtr library;
    std::string proofer, profile;
    // Owned by the session. It stays null in a linearization session, which therefore must not
    // reach labOf().
    TProc* proc = nullptr;
    int channels = 0, inkSet = -1, patchesPerPage = 0;
    bool startsWithCheck = true, linearization = false;
    std::vector<double> inkValues;
    void* progressContext = nullptr;
    TRecalProgressFunction progress = nullptr;
    void* statusContext = nullptr;
    TRecalStatusFunction status = nullptr;
    int formula = 0;
    // The switches and limits share the index order of Cycle::values. These defaults hold until
    // TRECAL_SetThresholds replaces them.
    bool use[5] = {true, true, true, true, true};
    double limits[5] = {2, 4, 1, 2, 2};
    double relinDeltaH = 4, relinDeltaE = 4;
    // Cleared when a chart is generated or measurements are processed, so it only counts when set
    // while such an operation runs.
    bool cancelled = false;
    // Built once at creation and not reordered afterwards: the position of a patch is its sample
    // index in the charts, the measurements and the deltas of each cycle.
    std::vector<Patch> patches;
    std::unique_ptr<TCgats> chart, relinearizationChart;
    std::vector<Cycle> cycles;
    // Owned, like best. This one goes on learning with each cycle, while best is a separate copy
    // taken at the lowest average so far.
    TProcRefinement* refinement = nullptr;
    TProcRefinement* best = nullptr;
    // Negative while no cycle has been kept as best. A real average is never below zero.
    double bestAverage = -1;
    std::string reportStem;    // the file names of this session's cycle reports
    std::string reportProblem; // why the last cycle's report was not written

    ~TRecalibration()
    {
        TCMS_ProcRefinementKill(refinement);
        TCMS_ProcRefinementKill(best);
        TCMS_ProcKill(proc);
    }

    void report(int percent, const char* key)
    {
        // The callbacks run inside this call, so one of them can call TRECAL_Cancel and the caller
        // sees the flag as soon as report() returns. A null key leaves the status text as it was.
        if (progress)
            progress(progressContext, percent);
        if (key && status)
            status(statusContext, key);
    }

    std::array<double, 3> labOf(const std::vector<double>& coverage) const
    {
        std::vector<double> device;
        // The profile counts the other way round, with 1 for no ink and 0 for solid: a coverage of
        // 0.25 goes in as 0.75. Values outside 0 to 1 are clamped first.
        for (double v : coverage)
            device.push_back(1.0 - std::clamp(v, 0.0, 1.0));
        std::array<double, 3> lab{};
        TCMS_ProcToLAB(proc, device.data(), 1, lab.data(), nullptr);
        return lab;
    }

    void add(std::vector<double> coverage, Group group)
    {
        Patch p;
        // The Lab has to be computed before the next line moves the coverage away.
        p.lab = labOf(coverage);
        p.coverage = std::move(coverage);
        p.group = group;
        patches.push_back(std::move(p));
    }

    // Paper, solids, overprints of two solids, greys of the first three
    // inks, two tints of each ink, then an even walk through the profile.
    void buildCheckPatches()
    {
        // With four inks the fixed patches are 1 paper, 4 solids, 3 overprints, 3 greys and 8
        // tints, 19 in all. The walk then fills up to the wanted number.
        const auto n = std::size_t(channels);
        add(std::vector<double>(n, 0.0), Substrate);
        for (std::size_t k = 0; k < n; ++k) {
            std::vector<double> c(n, 0.0);
            c[k] = 1.0;
            add(c, Primary);
        }
        // Only pairs among the first three inks are overprinted, so a fourth ink and those beyond
        // it get no overprint patch.
        for (std::size_t a = 0; a < n && a < 3; ++a)
            for (std::size_t b = a + 1; b < n && b < 3; ++b) {
                std::vector<double> c(n, 0.0);
                c[a] = c[b] = 1.0;
                add(c, Overprint);
            }
        if (n >= 3)
            for (double v : {0.25, 0.5, 0.75}) {
                std::vector<double> c(n, 0.0);
                // The second and third ink run at four fifths of the first: the middle grey is
                // 0.5, 0.4, 0.4. Inks after the third stay empty.
                c[0] = v;
                c[1] = c[2] = v * 0.8;
                add(c, Grey);
            }
        // The tone of each ink alone, so that a cycle corrects each
        // channel's curve where it was measured and not only its solid.
        for (std::size_t k = 0; k < n; ++k)
            for (double v : {1.0 / 3.0, 2.0 / 3.0}) {
                std::vector<double> c(n, 0.0);
                c[k] = v;
                add(c, Sample);
            }
        // This is a total to fill up to and not an upper limit: the fixed patches stay even when
        // fewer are wanted, so 10 with four inks still gives 19. Zero means 40.
        const int wanted = patchesPerPage > 0 ? patchesPerPage : 40;
        for (int i = 0; int(patches.size()) < wanted && i < 4096; ++i) {
            std::vector<double> c(n);
            for (std::size_t k = 0; k < n; ++k)
                c[k] = double((i * (2 * k + 3) + int(k) * 7) % 5) / 4.0;
            add(c, Sample);
        }
    }

    // The device values to print: the patches through the refinement
    // learnt so far (no ink is 1 in the refinement's terms).
    std::vector<std::vector<double>> printedCoverages()
    {
        std::vector<std::vector<double>> out;
        for (const auto& p : patches)
            out.push_back(p.coverage);
        // With nothing learnt yet the patches print at their plain coverages. A refinement loaded
        // from a file that already has iterations is applied from the first chart on.
        if (!refinement || TCMS_ProcRefinementGetNrIterations(refinement) == 0 || out.empty())
            return out;
        const auto n = std::size_t(channels);
        // The converter takes one plane per channel, so the table is turned from patch by channel
        // to channel by patch and back again at the end.
        std::vector<std::vector<unsigned char>> in(n), conv(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Coverage is carried in 8 bits, so refined values fall on steps of 1/255: 0.25
            // becomes 63.75, is rounded to 64 and reads back as about 0.251 if the refinement
            // leaves it alone.
            for (const auto& c : out)
                in[k].push_back(static_cast<unsigned char>(std::lround(c[k] * 255.0)));
            conv[k].resize(out.size());
        }
        std::vector<const unsigned char*> inPtr;
        std::vector<unsigned char*> outPtr;
        for (std::size_t k = 0; k < n; ++k) {
            // These pointers stay valid because the planes are filled and sized above and not
            // resized again before the conversion.
            inPtr.push_back(in[k].data());
            outPtr.push_back(conv[k].data());
        }
        if (TCMS_ProcRefinementInitConvert(refinement, 0, 255, int(out.size())) != 0)
            return out;
        // If the conversion fails the plain coverages are returned. EndConvert runs on either
        // outcome, to match the InitConvert that succeeded.
        if (TCMS_ProcRefinementConvert(refinement, inPtr.data(), outPtr.data()) == 0)
            for (std::size_t i = 0; i < out.size(); ++i)
                for (std::size_t k = 0; k < n; ++k)
                    out[i][k] = conv[k][i] / 255.0;
        TCMS_ProcRefinementEndConvert(refinement);
        return out;
    }

    Cycle judge(const std::vector<std::array<double, 3>>& measured) const
    {
        // Expects one reading per patch in patch order, which TRECAL_ProcessChartMeasurements
        // checks beforehand. Nothing in the session changes here, so the caller decides when the
        // cycle is stored.
        Cycle c;
        double sums[5] = {0, 0, 0, 0, 0};
        int counts[5] = {0, 0, 0, 0, 0};
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const double de = deltaE(measured[i].data(), patches[i].lab.data(), formula);
            c.deltas.push_back(de);
            sums[0] += de;
            ++counts[0];
            c.values[1] = std::max(c.values[1], de);
            if (patches[i].group == Substrate) {
                sums[2] += de;
                ++counts[2];
            } else if (patches[i].group == Primary) {
                // Primaries are judged by hue alone and by the worst of them, so a solid that is
                // only too light or too dark does not raise this figure. It still counts in the
                // average and maximum.
                c.values[3] = std::max(c.values[3], deltaH(measured[i].data(), patches[i].lab.data()));
            } else if (patches[i].group == Grey) {
                sums[4] += de;
                ++counts[4];
            }
        }
        // Maximum and primaries are already final, so only the three averages are divided. A group
        // without patches gives 0 and so passes any limit: a two-ink profile has no greys.
        for (int m : {0, 2, 4})
            c.values[m] = counts[m] ? sums[m] / counts[m] : 0.0;
        return c;
    }
};

namespace {

// The measured cycle's report in the folder of TRECAL_Setup, when there is
// one; a report that cannot be written costs the session nothing, and the
// caller may ask why it was not.
void writeCycleReport(TRecalibration& s, const Cycle& c, const std::vector<std::array<double, 3>>& measured)
{
    // Cleared before the folder is looked at, so a problem of an earlier cycle does not linger
    // once no folder is set.
    s.reportProblem.clear();
    const std::string folder = TRECAL_ReportFolder();
    if (folder.empty())
        return;
    // The stem is chosen at the first report and kept, so all cycles of a session share one name
    // even though the folder is asked for anew each time.
    if (s.reportStem.empty())
        s.reportStem = recalReportStem(folder, s.proofer);
    RecalCycleReport r;
    r.proofer = s.proofer;
    r.profile = s.profile;
    // The number of cycles stored so far is this cycle's index, which is right only while the
    // caller stores the cycle after this call: the first report gets 0.
    r.cycle = int(s.cycles.size());
    r.formula = s.formula;
    for (std::size_t m = 0; m < 5; ++m) {
        r.values[m] = c.values[m];
        r.used[m] = s.use[m];
        r.limits[m] = s.limits[m];
    }
    // Recomputed instead of remembered, so this must run before the refinement learns from the
    // cycle. Afterwards the values would be those of the next chart.
    r.printed = s.printedCoverages();
    for (const auto& p : s.patches)
        r.reference.push_back(p.lab);
    r.measured = measured;
    r.deltas = c.deltas;
    writeRecalCycleReport(folder, s.reportStem, r, &s.reportProblem);
}

} // namespace

TRecalibration* TRECAL_CreateSession(const TCMSLibraryPtr& library, const char* proofer, const char* profile,
                                     const char* refinementPath, int patchesPerPage, bool, int, bool startsWithCheck)
{
    if (!library || !profile || !*profile)
        return nullptr;
    auto s = std::make_unique<TRecalibration>();
    s->library = library;
    s->proofer = proofer ? proofer : "";
    s->profile = profile;
    s->proc = TCMS_ProcDBNew(library, profile);
    if (!s->proc)
        return nullptr;
    s->channels = TCMS_ProcGetChannels(s->proc);
    s->inkSet = TCMSDB_ProcGetInkSetNumber(profile);
    s->patchesPerPage = std::max(0, patchesPerPage);
    s->startsWithCheck = startsWithCheck;
    // Returning here also closes the profile, through the destructor of the session.
    if (s->channels <= 0)
        return nullptr;
    // A saved refinement of the proofer is where the cycles start from.
    s->refinement = TCMS_ProcRefinementNew(
        s->channels, "recalibration", s->proofer.c_str(), "", profile, "", 0, "recalibration", s->inkSet,
        refinementPath && *refinementPath ? TCMS_ProcRefinementFile(library, refinementPath).c_str() : nullptr);
    // When the saved refinement cannot be opened, the session starts from an empty one instead of
    // failing.
    if (!s->refinement)
        s->refinement = TCMS_ProcRefinementNew(s->channels, "recalibration", s->proofer.c_str(), "", profile, "", 0,
                                               "recalibration", s->inkSet, nullptr);
    // Comes after the profile and channel count are set, because each patch asks the profile for
    // its Lab.
    s->buildCheckPatches();
    return s.release();
}

TRecalibration* TRECAL_CreateLinearizationSession(const TCMSLibraryPtr& library, const char* proofer, int inkSet,
                                                  const std::vector<double>& inkValues, int patchesPerPage, bool, int)
{
    if (!library || inkSet <= 0)
        return nullptr;
    auto s = std::make_unique<TRecalibration>();
    s->library = library;
    s->proofer = proofer ? proofer : "";
    s->inkSet = inkSet;
    // The ink values alone give the channel count, as no profile is opened. No patches are built
    // either, so the check chart calls refuse this session and the wedge chart is what it serves.
    s->channels = int(inkValues.size());
    s->inkValues = inkValues;
    s->patchesPerPage = std::max(0, patchesPerPage);
    s->linearization = true;
    return s.release();
}

void TRECAL_KillSession(TRecalibration* session) { delete session; }

int TRECAL_SetProgressCallback(TRecalibration* session, void* context, TRecalProgressFunction callback)
{
    if (!session)
        return -1;
    session->progressContext = context;
    session->progress = callback;
    return 0;
}

int TRECAL_SetStatusCallback(TRecalibration* session, void* context, TRecalStatusFunction callback)
{
    if (!session)
        return -1;
    session->statusContext = context;
    session->status = callback;
    return 0;
}

int TRECAL_SetThresholds(TRecalibration* session, int formula, bool useAverage, bool useMaximum, bool useSubstrate,
                         bool usePrimaries, bool useGrey, double average, double maximum, double substrate,
                         double primaries, double grey, double relinearizationDeltaH, double relinearizationDeltaE)
{
    // All checks come before the first assignment, so a rejected call leaves the old thresholds
    // whole. The negated comparison turns away NaN as well as negative limits.
    const double limits[5] = {average, maximum, substrate, primaries, grey};
    if (!session || formula < 0 || formula > 4
        || std::any_of(std::begin(limits), std::end(limits), [](double v) { return !(v >= 0.0); }))
        return -1;
    session->formula = formula;
    const bool use[5] = {useAverage, useMaximum, useSubstrate, usePrimaries, useGrey};
    std::copy(std::begin(use), std::end(use), session->use);
    std::copy(std::begin(limits), std::end(limits), session->limits);
    session->relinDeltaH = relinearizationDeltaH;
    session->relinDeltaE = relinearizationDeltaE;
    return 0;
}

int TRECAL_Cancel(TRecalibration* session)
{
    if (!session)
        return -1;
    // Only raises the flag. It is looked at once per operation, just after the first progress
    // report, and past that point the operation runs to its end.
    session->cancelled = true;
    return 0;
}

const TCgats* TRECAL_GenerateChart(TRecalibration* session, int& error)
{
    // Failure is the assumed outcome, so the early returns below need not set it.
    error = 2;
    if (!session || session->linearization || session->patches.empty())
        return nullptr;
    // A cancel stops the operation that runs when it comes.
    session->cancelled = false;
    session->report(0, "GENERATING CHART");
    if (session->cancelled) {
        error = 1;
        return nullptr;
    }
    auto labs = std::vector<std::array<double, 3>>();
    for (const auto& p : session->patches)
        labs.push_back(p.lab);
    // Lab fields give the reading the profile promises.
    auto chart =
        std::make_unique<TCgats>(TCgats::FromText(chartText(session->printedCoverages(), &labs, session->inkSet)));
    // The session takes the new chart only when it is valid. A failure up to here leaves an
    // earlier chart in place and still usable for measurements.
    if (!chart->IsValid())
        return nullptr;
    // Frees the chart handed out before, so a caller must drop the old pointer after generating
    // again.
    session->chart = std::move(chart);
    session->report(100, nullptr);
    error = 0;
    return session->chart.get();
}

TCgats* TRECAL_GenerateReferenceChart(TRecalibration* session, int& error)
{
    error = 2;
    if (!session || session->patches.empty())
        return nullptr;
    std::vector<std::vector<double>> coverages;
    std::vector<std::array<double, 3>> labs;
    // Uses the nominal coverages, whereas TRECAL_GenerateChart writes the refined ones. The Lab
    // targets are the same in both.
    for (const auto& p : session->patches) {
        coverages.push_back(p.coverage);
        labs.push_back(p.lab);
    }
    auto chart = std::make_unique<TCgats>(TCgats::FromText(chartText(coverages, &labs, session->inkSet)));
    if (!chart->IsValid())
        return nullptr;
    error = 0;
    return chart.release();
}

int TRECAL_ProcessChartMeasurements(TRecalibration* session, const TCgats* measurements)
{
    // A chart must have been generated since the last processing, and the sample count must match
    // it. Since processing drops the chart, one set of measurements cannot be learnt from twice by
    // accident.
    if (!session || !measurements || !session->chart || measurements->GetNrSamples(0) != int(session->patches.size()))
        return -1;
    std::vector<std::array<double, 3>> measured(session->patches.size());
    // All readings are fetched before anything in the session changes, so one missing Lab value
    // refuses the whole set and the call can be repeated.
    for (std::size_t i = 0; i < measured.size(); ++i)
        if (measurements->GetLab(0, int(i), measured[i].data()) != 0)
            return -1;
    // A cancel stops the operation that runs when it comes.
    session->cancelled = false;
    session->report(0, "PROCESSING MEASUREMENTS");
    if (session->cancelled)
        return 1;
    // The order from here on matters: judge, report, keep the best and only then learn, because
    // the first three concern the refinement that printed this chart.
    Cycle cycle = session->judge(measured);
    writeCycleReport(*session, cycle, measured);
    // The best cycle so far is what a revert goes back to.
    if (session->refinement && (session->bestAverage < 0 || cycle.values[0] < session->bestAverage)) {
        TCMS_ProcRefinementKill(session->best);
        // Copied before the learning below, so the copy belongs to the average it is filed under.
        // With averages of 3.0, 1.8 and 2.4 the copy from the second cycle stays; a tie keeps the
        // earlier one.
        session->best = TCMS_ProcRefinementCopy(session->refinement, nullptr, nullptr, 0, nullptr);
        session->bestAverage = cycle.values[0];
    }
    if (session->refinement) {
        for (std::size_t i = 0; i < measured.size(); ++i) {
            // The refinement is taught with the nominal coverage of the patch, turned so that 1 is
            // no ink, and not with the refined values that were printed.
            std::vector<double> device;
            for (double v : session->patches[i].coverage)
                device.push_back(1.0 - v);
            TCMS_ProcRefinementGenerate(session->refinement, device.data(), measured[i].data());
        }
        // Runs once per cycle, after every patch has been handed over. The flag is false here and
        // true only in TRECAL_FinalizeAndSave.
        TCMS_ProcRefinementIterate(session->refinement, false);
    }
    session->cycles.push_back(std::move(cycle));
    // Ends the life of the pointer from TRECAL_GenerateChart and makes a new chart necessary
    // before the next measurements.
    session->chart.reset();
    session->report(100, nullptr);
    return 0;
}

std::string TRECAL_GetReportProblem(const TRecalibration* session)
{
    return session ? session->reportProblem : std::string();
}

int TRECAL_GetStatistics(const TRecalibration* session, int cycle, std::vector<bool>& flags, int& patchCount,
                         double& average, double& maximum, double& substrate, double& primaries, double& grey)
{
    // The cycles count from 0; the number of processed sets means the last.
    if (!session || session->cycles.empty())
        return -1;
    // With three cycles stored, 3 or more is read as 2, the last one. A negative index is still
    // refused.
    if (cycle >= int(session->cycles.size()))
        cycle = int(session->cycles.size()) - 1;
    if (cycle < 0)
        return -1;
    const auto& c = session->cycles[std::size_t(cycle)];
    // Judged by the thresholds in force now: changed tolerances judge a
    // cycle again.
    flags.clear();
    // A value equal to its limit passes: an average of 2.0 against a limit of 2 sets the flag.
    for (int m = 0; m < 5; ++m)
        flags.push_back(!session->use[m] || c.values[m] <= session->limits[m]);
    patchCount = int(c.deltas.size());
    average = c.values[0];
    maximum = c.values[1];
    substrate = c.values[2];
    primaries = c.values[3];
    grey = c.values[4];
    return 0;
}

int TRECAL_GetHighlights(const TRecalibration* session, int cycle, bool, std::set<unsigned>& aboveAverage,
                         std::set<unsigned>& worst, std::set<unsigned>& substrate, std::set<unsigned>& primaries,
                         std::set<unsigned>& greys, std::set<unsigned>& maximum)
{
    if (!session || cycle < 0 || cycle >= int(session->cycles.size()))
        return -1;
    const auto& c = session->cycles[std::size_t(cycle)];
    for (auto* s : {&aboveAverage, &worst, &substrate, &primaries, &greys, &maximum})
        s->clear();
    // Patch indices sorted from the largest difference down. The stable sort keeps equal
    // differences in chart order, so the worst tenth is the same on each call.
    std::vector<unsigned> order(c.deltas.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return c.deltas[a] > c.deltas[b]; });
    // A tenth rounded up and at least one: 40 patches give 4, 41 give 5.
    const std::size_t tenth = std::max<std::size_t>(1, (order.size() + 9) / 10);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const unsigned p = order[i];
        if (c.deltas[p] > c.values[0])
            aboveAverage.insert(p);
        if (i < tenth)
            worst.insert(p);
        // Exact comparison works because the maximum was picked from these very numbers. Patches
        // that tie for it are all marked.
        if (c.deltas[p] == c.values[1])
            maximum.insert(p);
        // The group sets list every patch of the group whatever its difference, so one patch can
        // be in several sets at once.
        const Group g = session->patches[p].group;
        if (g == Substrate)
            substrate.insert(p);
        else if (g == Primary)
            primaries.insert(p);
        else if (g == Grey)
            greys.insert(p);
    }
    return int(c.deltas.size());
}

int TRECAL_GetChannels(const TRecalibration* session, int cycle, std::vector<double>* maxima,
                       std::vector<double>* averages)
{
    if (!session || cycle < 0 || cycle >= int(session->cycles.size()))
        return -1;
    const auto& c = session->cycles[std::size_t(cycle)];
    const auto n = std::size_t(session->channels);
    std::vector<double> most(n, 0.0), sum(n, 0.0);
    std::vector<int> count(n, 0);
    // A patch counts in full for each ink it carries, so the difference of an overprint goes to
    // both its inks and that of the paper to none.
    for (std::size_t i = 0; i < c.deltas.size(); ++i)
        for (std::size_t k = 0; k < n; ++k)
            if (session->patches[i].coverage[k] > 0.0) {
                most[k] = std::max(most[k], c.deltas[i]);
                sum[k] += c.deltas[i];
                ++count[k];
            }
    // The sums become averages in place, and an ink without any patch stays at 0.
    for (std::size_t k = 0; k < n; ++k)
        sum[k] = count[k] ? sum[k] / count[k] : 0.0;
    if (maxima)
        *maxima = most;
    if (averages)
        *averages = sum;
    return 0;
}

TProcRefinement* TRECAL_GetProcRefinement(const TRecalibration* session)
{
    return session ? session->refinement : nullptr;
}

namespace {

// Saves under a bare name of the colour settings only: a path or a name
// that climbs out is refused.
int saveRefinement(TRecalibration* session, const TProcRefinement* refinement, const char* name)
{
    if (!session || !refinement || !name || !*name)
        return -1;
    const std::string bare = name;
    if (bare.find_first_of("/\\") != std::string::npos || bare == "." || bare == "..")
        return -1;
    const std::string file = TCMS_ProcRefinementFile(session->library, name);
    if (file.empty())
        return -1;
    // The error code keeps a failed creation from throwing. It is not looked at, and the result of
    // the save alone is returned.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return TCMS_ProcRefinementSave(refinement, file.c_str());
}

} // namespace

int TRECAL_Revert(TRecalibration* session, const char* name)
{
    if (!session)
        return -1;
    // Before the first measured cycle there is no best copy, so the current refinement is saved.
    // The session itself is not rolled back: later cycles go on from what was learnt.
    return saveRefinement(session, session->best ? session->best : session->refinement, name);
}

int TRECAL_FinalizeAndSave(TRecalibration* session, const char* name, bool)
{
    if (!session || !session->refinement)
        return -1;
    // This last iteration changes the session's own refinement. The best copy, when there is one,
    // is untouched, so TRECAL_Revert can still save it afterwards.
    TCMS_ProcRefinementIterate(session->refinement, true);
    return saveRefinement(session, session->refinement, name);
}

const TCgats* TRECAL_CreateRelinearizationChart(TRecalibration* session, int inkSet, int steps)
{
    if (!session || steps < 2 || session->channels <= 0)
        return nullptr;
    const auto n = std::size_t(session->channels);
    // Paper is the first sample and shared by all inks, so each wedge starts at step 1. Five steps
    // give 0.25, 0.5, 0.75 and 1 per ink, which for four inks makes 17 samples.
    std::vector<std::vector<double>> coverages{std::vector<double>(n, 0.0)};
    for (std::size_t k = 0; k < n; ++k)
        for (int s = 1; s < steps; ++s) {
            std::vector<double> c(n, 0.0);
            c[k] = double(s) / double(steps - 1);
            coverages.push_back(c);
        }
    auto chart = std::make_unique<TCgats>(TCgats::FromText(chartText(coverages, nullptr, inkSet)));
    if (!chart->IsValid())
        return nullptr;
    // Replaces and frees the wedge chart made before, including the one
    // TRECAL_GetRelinearizationChart returned.
    session->relinearizationChart = std::move(chart);
    return session->relinearizationChart.get();
}

const TCgats* TRECAL_GetRelinearizationChart(const TRecalibration* session)
{
    return session ? session->relinearizationChart.get() : nullptr;
}

std::vector<int> TRECAL_GetRelinearizationChannelStates(const TRecalibration* session)
{
    // Until a measured wedge is processed every channel is on target.
    return session ? std::vector<int>(std::size_t(std::max(0, session->channels)), 0) : std::vector<int>();
}

int TRECAL_GetRelinearizationWhiteState(const TRecalibration* session) { return session ? 0 : -1; }
