// Simulated proofer: builds a CMYK->Lab output profile from a simple
// subtractive ink model, saves it as an ICC file, measures strips through it
// with Little CMS and adds a seeded per-printer offset and per-patch noise.
#include "Peers/ProofServer/SimProofer.h"

#include "Imported/ComPanel/ComPanelFiles.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/ProfileFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <locale.h>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace proofsim {

// Plain Euclidean distance in Lab. It is symmetric, unlike the CMC and CIE94 formulas below, and
// differences() also uses it as the total from which the hue part is split off.
double deltaE76(const Lab& x, const Lab& y)
{
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Created once, on the first call, and kept for the life of the process. Under a locale with a
    // decimal comma, plain strtod would stop at the point of "12.5" and return 12.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}
double square(double v) { return v * v; }

// Lightness, chroma and hue differences of a sample against its reference.
struct Differences
{
    double dL, dC, dH2, C1, h1;
};
// Splits the total difference into lightness, chroma and hue parts. The order of arguments
// matters: C1 and h1 come from the reference r alone, and the weights of both formulas depend on
// them.
Differences differences(const Lab& r, const Lab& s)
{
    Differences d;
    d.C1 = std::hypot(r.a, r.b);
    d.dL = r.L - s.L;
    d.dC = d.C1 - std::hypot(s.a, s.b);
    // Hue is what remains of the squared total once lightness and chroma are taken out, and it
    // stays squared because both formulas use it so. For (50, 30, 0) against (50, 0, 30) the total
    // is 1800 and dC is 0, so dH2 is 1800. Rounding can push the remainder slightly below 0 for
    // equal hues, hence the max.
    d.dH2 = std::max(0.0, square(deltaE76(r, s)) - square(d.dL) - square(d.dC));
    // atan2 gives -180 to 180 degrees; negative angles are moved up by 360 because the CMC hue
    // test works on 0 to 360.
    d.h1 = std::atan2(r.b, r.a) * 180.0 / M_PI;
    if (d.h1 < 0)
        d.h1 += 360.0;
    return d;
}

// CIE94 with the graphic-arts weights, the reference's chroma weighting.
double deltaE94(const Lab& r, const Lab& s)
{
    Differences d = differences(r, s);
    // The more chroma the reference has, the less a chroma or hue difference counts. With a
    // reference of (50, 40, 0) and a sample of (50, 44, 0), sc is 1 + 0.045 * 40 = 2.8, so the
    // result is 4 / 2.8, about 1.43, where CIE76 gives 4.
    double sc = 1.0 + 0.045 * d.C1, sh = 1.0 + 0.015 * d.C1;
    return std::sqrt(square(d.dL) + square(d.dC / sc) + d.dH2 / square(sh));
}

// CMC l:c, weighted by the reference.
double deltaECmc(const Lab& r, const Lab& s, double l, double c)
{
    Differences d = differences(r, s);
    // The two branches meet at about 0.511 for L = 16, so there is no jump there, and the fixed
    // value keeps the divisor well above 0 for very dark references.
    double sl = r.L < 16.0 ? 0.511 : 0.040975 * r.L / (1.0 + 0.01765 * r.L);
    double sc = 0.0638 * d.C1 / (1.0 + 0.0131 * d.C1) + 0.638;
    double t = d.h1 >= 164.0 && d.h1 <= 345.0 ? 0.56 + std::abs(0.2 * std::cos((d.h1 + 168.0) * M_PI / 180.0))
                                              : 0.36 + std::abs(0.4 * std::cos((d.h1 + 35.0) * M_PI / 180.0));
    double c4 = square(square(d.C1));
    // f fades the hue-dependent term in with chroma: it is 0 for a neutral reference, where the
    // hue angle means nothing and sh becomes sc, and approaches 1 for strong colours.
    double f = std::sqrt(c4 / (c4 + 1900.0));
    double sh = sc * (f * t + 1.0 - f);
    return std::sqrt(square(d.dL / (l * sl)) + square(d.dC / (c * sc)) + d.dH2 / square(sh));
}
} // namespace

double deltaE(int mode, const Lab& reference, const Lab& sample)
{
    // The reference must come first: modes 2 and 3 weight by it, so swapping the two colours
    // changes the result.
    switch (mode) {
    case 2: return deltaECmc(reference, sample, 2.0, 1.0);
    case 3: return deltaE94(reference, sample);
    case 4: {
        cmsCIELab r{reference.L, reference.a, reference.b};
        cmsCIELab s{sample.L, sample.a, sample.b};
        return cmsCIE2000DeltaE(&r, &s, 1.0, 1.0, 1.0);
    }
    default: return deltaE76(reference, sample);
    }
}

// ------------------------------------------------------------ CGATS

int CgatsTable::column(const std::string& name) const
{
    // The match is exact, case included, and the first of several equal names wins. Callers test
    // for a result of 0 or more before they use it as an index.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == name)
            return static_cast<int>(i);
    return -1;
}

namespace {
// Splits one line at blanks, tabs and carriage returns outside quotes and drops the quotes, so the
// line "Patch 1" 50 gives the two tokens Patch 1 and 50. No token is ever empty, which is what
// lets parseCgats look at t[0][0] once it knows that there is a token.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (!cur.empty())
                out.push_back(cur), cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}
} // namespace

bool readCgats(const fs::path& file, CgatsTable& out, std::string& error, size_t maxRows)
{
    // When reading fails, parseCgats is not called and out keeps its former content; once parsing
    // starts, out is cleared first.
    auto text = companel::readRegularFile(file, size_t(4) << 20, error);
    return text && parseCgats(*text, file.string(), out, error, maxRows);
}

// Walks the lines through Header, Format, back to Header, then Data and Done. Other header lines
// are ignored, and reading stops at the first END_DATA, so later tables in the text are not read.
// After a false return, out may hold the fields and rows read so far.
bool parseCgats(const std::string& text, const std::string& name, CgatsTable& out, std::string& error, size_t maxRows)
{
    std::istringstream in(text);
    enum {
        Header,
        Format,
        Data,
        Done
    } state = Header;
    std::string line;
    int lineNo = 0;
    out = CgatsTable{};
    while (std::getline(in, line)) {
        ++lineNo;
        auto t = tokens(line);
        if (t.empty() || t[0][0] == '#')
            continue;
        if (state == Header) {
            if (t[0] == "BEGIN_DATA_FORMAT")
                state = Format;
        } else if (state == Format) {
            if (t[0] == "END_DATA_FORMAT") {
                state = Header;
                if (out.fields.empty()) {
                    error = "line " + std::to_string(lineNo) + ": empty data format";
                    return false;
                }
                continue;
            }
            // Fields are appended, so a format may be spread over several lines.
            out.fields.insert(out.fields.end(), t.begin(), t.end());
        } else if (state == Data) {
            if (t[0] == "END_DATA") {
                state = Done;
                break;
            }
            // This check guarantees that each stored row has exactly one value per field. The
            // measuring code relies on it when it indexes a row with a column number without a
            // further bounds check.
            if (t.size() != out.fields.size()) {
                error = "line " + std::to_string(lineNo) + ": expected " + std::to_string(out.fields.size())
                        + " values, found " + std::to_string(t.size());
                return false;
            }
            // Tested before the row is added: with the default limit, the 10000th row is accepted
            // and the 10001st ends the reading.
            if (out.rows.size() >= maxRows) {
                error = "line " + std::to_string(lineNo) + ": more than " + std::to_string(maxRows) + " rows";
                return false;
            }
            out.rows.push_back(std::move(t));
        }
        // The state must be tested before t[0]: a data row has just been moved out of t, which may
        // now be empty. Requiring a format first also means that the Data state is never entered
        // without fields.
        if (state == Header && t[0] == "BEGIN_DATA") {
            if (out.fields.empty()) {
                error = "line " + std::to_string(lineNo) + ": data before its format";
                return false;
            }
            state = Data;
        }
    }
    // Text that ends before END_DATA is refused even if its rows were good, so a truncated strip
    // is not measured as a shorter one. A complete section without rows is accepted.
    if (state != Done) {
        error = "'" + name + "' has no complete data section";
        return false;
    }
    return true;
}

// ------------------------------------------------------------ profile

namespace {

// Reflectance of red, green and blue light for ink coverages 0..1.
void inkModel(const double cmyk[4], double rgb[3])
{
    static const double absorb[4][3] = {
        {0.88, 0.30, 0.12}, // cyan
        {0.10, 0.88, 0.45}, // magenta
        {0.03, 0.10, 0.90}, // yellow
        {0.95, 0.95, 0.95}, // black
    };
    // Each ink takes its share out of the light that the paper and the other inks leave. The
    // exponent 0.9 darkens the midtones: a coverage of 0.5 acts like about 0.54.
    for (int ch = 0; ch < 3; ++ch) {
        double r = 0.88; // paper
        for (int ink = 0; ink < 4; ++ink)
            r *= 1.0 - absorb[ink][ch] * std::pow(cmyk[ink], 0.9);
        // The floor bounds the darkest colours. With all four inks full, green works out at about
        // 0.0033 and blue at about 0.0021, and both become 0.004.
        rgb[ch] = std::max(r, 0.004);
    }
}

// Takes coverages of 0 to 1, not percent. Bare paper gives 0.88 in all three channels, hence Y =
// 0.88 and a nearly neutral Lab with L of about 95.2.
cmsCIELab modelLab(const double cmyk[4])
{
    double rgb[3];
    inkModel(cmyk, rgb);
    // Linear RGB (D50-adapted sRGB primaries) to XYZ.
    cmsCIEXYZ xyz;
    xyz.X = 0.4361 * rgb[0] + 0.3851 * rgb[1] + 0.1431 * rgb[2];
    xyz.Y = 0.2225 * rgb[0] + 0.7169 * rgb[1] + 0.0606 * rgb[2];
    xyz.Z = 0.0139 * rgb[0] + 0.0971 * rgb[1] + 0.7141 * rgb[2];
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    return lab;
}

// Little CMS calls this for the nodes of the colour table, with 16-bit inks where 65535 is full
// coverage. cmsFloat2LabEncoded writes the version 4 Lab encoding, which must agree with the
// profile version set in writeProfile. Returning 0 would stop the sampling.
int sampler(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    double cmyk[4];
    for (int i = 0; i < 4; ++i)
        cmyk[i] = in[i] / 65535.0;
    cmsCIELab lab = modelLab(cmyk);
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

// Builds the whole profile in memory before touching the disk. Failures are gathered in ok, so
// that every Little CMS object is released on the way down, and are thrown only at the end.
void writeProfile(const fs::path& file, const fs::path& temporaries)
{
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    if (!p)
        throw std::runtime_error("cannot create the proofer profile");
    cmsSetProfileVersion(p, 4.3);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // Nine grid points for each of four inks make 9^4 = 6561 nodes; colours between them are
    // interpolated, so the profile only approximates modelLab there.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    // A successful insert hands the stage to the pipeline, which frees it later. Until then it
    // belongs to this function, which is why it is freed by hand only when ok is false.
    bool ok = lut && clut && cmsStageSampleCLut16bit(clut, sampler, nullptr, 0)
              && cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    if (!ok && clut)
        cmsStageFree(clut);
    // The A-to-B form needs identity curves around the table.
    for (auto [where, channels] : {std::pair{cmsAT_BEGIN, 4u}, std::pair{cmsAT_END, 3u}}) {
        // Passing no curves makes Little CMS create identity ones. Four channels go in front of
        // the table for the inks and three behind it for Lab. Once ok is false, the remaining
        // round allocates nothing.
        cmsStage* curves = ok ? cmsStageAllocToneCurves(nullptr, channels, nullptr) : nullptr;
        ok = curves && cmsPipelineInsertStage(lut, where, curves);
        if (!ok && curves)
            cmsStageFree(curves);
    }
    ok = ok && cmsWriteTag(p, cmsSigAToB0Tag, lut) && cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* desc = cmsMLUalloc(nullptr, 1);
    if (desc) {
        cmsMLUsetASCII(desc, "en", "US", "Simulated proofer");
        ok = ok && cmsWriteTag(p, cmsSigProfileDescriptionTag, desc);
        cmsMLUfree(desc);
    }
    // cmsWriteTag keeps its own copy of the pipeline, so this one can go before the profile is
    // saved.
    if (lut)
        cmsPipelineFree(lut);
    cmsUInt32Number size = 0;
    std::string bytes;
    // The first call, without a buffer, only reports the size needed; the second fills the buffer.
    if (ok && cmsSaveProfileToMem(p, nullptr, &size) && size > 0) {
        bytes.resize(size);
        ok = cmsSaveProfileToMem(p, bytes.data(), &size) != 0;
    } else {
        ok = false;
    }
    cmsCloseProfile(p);
    std::string error;
    // When building failed, the write is skipped and error stays empty, so the message then
    // carries no reason after the file name.
    if (!ok || !companel::writeFileAtomically(file, bytes, error, temporaries))
        throw std::runtime_error("cannot write the proofer profile '" + file.string() + "'"
                                 + (error.empty() ? "" : ": " + error));
}

// Deterministic pseudo-random value in [-1, 1] from a few integers.
double hashUnit(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Each argument has its own multiplier, so swapping two of them gives a different value. No
    // state is kept: the same four integers give the same result in any order of calls, which
    // makes measurements repeatable.
    uint64_t x = (uint64_t(a) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(b) * 0xC2B2AE3D27D4EB4Full)
                 ^ (uint64_t(c) * 0x165667B19E3779F9ull) ^ (uint64_t(d) * 0x27D4EB2F165667C5ull);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    // The top 53 bits fill a double's mantissa exactly, giving 0 up to just below 1, which is then
    // stretched to -1 up to just below 1.
    return (static_cast<double>(x >> 11) / static_cast<double>(1ull << 53)) * 2.0 - 1.0;
}

bool toDouble(const std::string& s, double& v)
{
    char* end = nullptr;
    v = cStrtod(s.c_str(), &end);
    // The whole token must be a number: "12x" fails at the x, and "nan" or an overflowing "1e400"
    // fails the finite test. v is overwritten even when the result is false.
    return !s.empty() && *end == '\0' && std::isfinite(v);
}

} // namespace

SimProofer::SimProofer(uint32_t seed, double toneDrift) : seed_(seed), toneDrift_(toneDrift) {}

SimProofer::~SimProofer()
{
    // The object is the sole owner of the handle, as copying is disabled, so it is deleted once.
    if (transform_)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void SimProofer::load(const fs::path& profileFile, const fs::path& temporaries)
{
    // An existing file is used as it stands, so a change to the ink model takes effect only where
    // the profile file is absent.
    if (!fs::exists(profileFile))
        writeProfile(profileFile, temporaries);
    cmsHPROFILE device = printworld::openProfileFile(profileFile.string());
    if (!device)
        throw std::runtime_error("cannot read the proofer profile '" + profileFile.string() + "'");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Doubles for CMYK mean ink percent, 0 to 100. The profile has only an AToB0 table, which
    // Little CMS falls back to for this intent. Without the cache, running the transform does not
    // change it, so const methods can share it between threads.
    cmsHTRANSFORM t =
        cmsCreateTransform(device, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    // The transform does not need its profiles once built, so both are closed here, before the
    // check, and are released on failure too.
    cmsCloseProfile(device);
    cmsCloseProfile(lab);
    if (!t)
        throw std::runtime_error("cannot build the proofer transform from '" + profileFile.string() + "'");
    // The old transform is dropped only after the new one exists: a load that throws leaves the
    // previous transform and profileFile_ in use. The swap takes no lock, so load must not run
    // alongside a measurement.
    if (transform_)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
    transform_ = t;
    profileFile_ = profileFile;
}

printworld::ChartTable SimProofer::inksForColours(const printworld::DeviceSpec& spec, const std::vector<Lab>& colours,
                                                  const std::string& name) const
{
    // The search runs on a copy without drift, so the drift of the real device still shows as an
    // error when the strip is printed.
    printworld::DeviceSpec undrifted = spec;
    undrifted.drift = 0.0;
    const printworld::PrintingModel model(undrifted);
    // A device without inks of its own prints its profile's channels, else
    // the usual four process inks.
    const std::size_t channels =
        std::clamp<std::size_t>(!undrifted.inks.empty()       ? undrifted.inks.size()
                                : model.profileChannels() > 0 ? std::size_t(model.profileChannels())
                                                              : 4,
                                1, 15);
    printworld::ChartTable chart;
    chart.id = printworld::chartId(std::string(), name);
    // The device's own ink names come first. Without them, four channels become CMYK_C to CMYK_K,
    // and a six-channel profile gives INK_1 to INK_6.
    for (std::size_t k = 0; k < channels; ++k)
        chart.inks.push_back(k < undrifted.inks.size() ? undrifted.inks[k]
                             : channels == 4           ? std::string("CMYK_") + "CMYK"[k]
                                                       : "INK_" + std::to_string(k + 1));
    // The ink values whose colour on the undrifted device is nearest each
    // colour: damped least-squares steps through the device's model, the
    // smallest change of inks that closes the difference.
    const auto difference = [&](const std::vector<double>& inks, const Lab& target) {
        const printworld::Lab c = model.colour(inks);
        return std::array<double, 3>{target.L - c.L, target.a - c.a, target.b - c.b};
    };
    // Each colour is solved on its own, and the results are appended in the order of colours, so
    // sample i belongs to colour i.
    for (const Lab& colour : colours) {
        std::vector<double> inks(channels, 20.0);
        for (int step = 0; step < 60; ++step) {
            const std::array<double, 3> e = difference(inks, colour);
            // Close enough: a distance below 0.05 in Lab ends the search early; otherwise at most
            // 60 steps are made.
            if (std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) < 0.05)
                break;
            // Jacobian by central differences, then J^T (J J^T + damping)^-1 e.
            std::vector<std::array<double, 3>> jacobian(channels);
            // Near a limit the difference becomes one-sided, and h follows it: an ink at 20 is
            // probed at 19.5 and 20.5 with h = 1, an ink at 0 at 0 and 0.5 with h = 0.5.
            for (std::size_t k = 0; k < channels; ++k) {
                std::vector<double> up = inks, down = inks;
                up[k] = std::min(100.0, up[k] + 0.5);
                down[k] = std::max(0.0, down[k] - 0.5);
                const printworld::Lab a = model.colour(up), b = model.colour(down);
                const double h = up[k] - down[k];
                jacobian[k] = h > 0 ? std::array<double, 3>{(a.L - b.L) / h, (a.a - b.a) / h, (a.b - b.b) / h}
                                    : std::array<double, 3>{0, 0, 0};
            }
            // The matrix is 3 by 3 however many inks there are, because the system is solved in
            // Lab and only then carried back to inks. The small diagonal term keeps it invertible
            // when the inks hardly move the colour.
            double m[3][3] = {};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) {
                    for (std::size_t k = 0; k < channels; ++k)
                        m[r][c] += jacobian[k][std::size_t(r)] * jacobian[k][std::size_t(c)];
                    if (r == c)
                        m[r][c] += 1e-3;
                }
            const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                               - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                               + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            // Written as a negated comparison so that a determinant that is not a number also ends
            // the search.
            if (!(std::fabs(det) > 1e-12))
                break;
            double y[3];
            // Cramer's rule: column r of the matrix is replaced by the difference e, and the
            // determinant of the result is divided by det.
            for (int r = 0; r < 3; ++r) {
                double t[3][3];
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        t[a][b] = b == r ? e[std::size_t(a)] : m[a][b];
                y[r] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1])
                        - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0])
                        + t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]))
                       / det;
            }
            // A step of at most 10 % per ink, halved until it brings the
            // colour nearer.
            std::vector<double> change(channels);
            double largest = 0.0;
            for (std::size_t k = 0; k < channels; ++k) {
                change[k] = jacobian[k][0] * y[0] + jacobian[k][1] * y[1] + jacobian[k][2] * y[2];
                largest = std::max(largest, std::fabs(change[k]));
            }
            const double now = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
            bool better = false;
            // With a largest change of 25 the scale starts at 0.4, which makes that change 10,
            // then goes to 0.2, 0.1 and so on. The loop ends at the first improvement or once the
            // scale is no longer above 0.001.
            for (double scale = largest > 10.0 ? 10.0 / largest : 1.0; scale > 1e-3 && !better; scale *= 0.5) {
                std::vector<double> tried(channels);
                for (std::size_t k = 0; k < channels; ++k)
                    tried[k] = std::clamp(inks[k] + scale * change[k], 0.0, 100.0);
                const std::array<double, 3> d = difference(tried, colour);
                // Only a strictly smaller distance is accepted, so the error never grows from step
                // to step.
                if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < now) {
                    inks = std::move(tried);
                    better = true;
                }
            }
            // No step helps any more, as for a colour the device cannot print; the inks reached so
            // far are kept as the answer.
            if (!better)
                break;
        }
        chart.samples.push_back(std::to_string(chart.samples.size() + 1));
        chart.values.push_back(std::move(inks));
    }
    return chart;
}

void SimProofer::ensureDevice(printworld::World& world, const std::string& device, int32_t printerId,
                              const std::string& profileFile) const
{
    // A device already in the world is left untouched, so the profile, seed and drift given here
    // count only for the first call with that name.
    if (world.hasDevice(device))
        return;
    printworld::DeviceSpec spec;
    spec.name = device;
    // The fallback is the path that load() stored, so load() must have succeeded before a device
    // without its own profile is added.
    spec.profile = profileFile.empty() ? profileFile_.string() : profileFile;
    spec.inks = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    // Wraps modulo 2^32. Different printer ids under one seed always give different device seeds:
    // seed 1 and printer 3 give 2654435764.
    spec.seed = seed_ * 2654435761u + static_cast<uint32_t>(printerId);
    spec.drift = toneDrift_;
    world.setDevice(spec);
}

SimProofer::Measurement SimProofer::measureOnDevice(printworld::World& world, const std::string& text,
                                                    const std::string& name, int numPatches, const std::string& device,
                                                    int32_t printerId, int32_t jobId, const std::string& sheetJob) const
{
    // Must come first: the device is looked up by name further down, both for its spec and for
    // printing.
    ensureDevice(world, device, printerId);
    printworld::ChartTable chart;
    std::vector<Lab> given;
    bool hasLab = false;
    if (!text.empty()) {
        std::string error;
        // The text is read twice: readChart supplies the device values to print, parseCgats the
        // LAB columns to judge by. Either kind is enough, but the text must pass parseCgats in any
        // case.
        auto read = printworld::readChart(text, name, &error);
        CgatsTable table;
        if (!parseCgats(text, name, table, error))
            throw std::runtime_error(error);
        const int l = table.column("LAB_L"), a = table.column("LAB_A"), b = table.column("LAB_B");
        hasLab = l >= 0 && a >= 0 && b >= 0;
        if (!read && !hasLab)
            throw std::runtime_error("'" + name + "' has neither device nor LAB columns");
        if (read)
            chart = *read;
        // given gets one entry per row, also without LAB columns, where the entries stay zero and
        // are not used. It is later paired with the chart's samples by index, so both must keep
        // the same row order.
        for (const auto& row : table.rows) {
            Lab v;
            if (hasLab
                && (!toDouble(row[static_cast<size_t>(l)], v.L) || !toDouble(row[static_cast<size_t>(a)], v.a)
                    || !toDouble(row[static_cast<size_t>(b)], v.b)))
                throw std::runtime_error("'" + name + "' has a bad Lab value");
            given.push_back(v);
        }
    } else {
        const int n = std::clamp(numPatches, 1, 10000);
        chart.id = "ramp";
        chart.inks = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        for (int i = 0; i < n; ++i) {
            std::vector<double> v(4, 0.0);
            // One ink per patch, in turn, while the value climbs over the whole ramp: five patches
            // are C 0, M 25, Y 50, K 75 and C 100. A single patch is bare paper, which also avoids
            // dividing by 0.
            v[static_cast<size_t>(i % 4)] = n == 1 ? 0.0 : 100.0 * i / (n - 1);
            chart.samples.push_back("R" + std::to_string(i + 1));
            chart.values.push_back(v);
        }
    }
    // A strip of Lab values only is printed as the server prints colours:
    // through the device's profile into its inks, so it is judged against
    // what the device put on paper, drift included.
    const bool fromColours = !text.empty() && chart.inks.empty();
    if (fromColours) {
        chart = inksForColours(world.device(device), given, name);
        for (std::size_t i = 0; i < chart.samples.size(); ++i)
            chart.samples[i] = std::to_string(i + 1);
    }
    // The strip is printed on this job's sheet.
    chart.id += "#job" + std::to_string(jobId) + "@" + device;
    std::string error;
    // By now the chart id carries the job and the device, as in "ramp#job7@" followed by the
    // device name, so strips of different jobs do not share an id.
    const auto sheet = printworld::printJobChart(world, device, chart, sheetJob, &error);
    if (!sheet)
        throw std::runtime_error("the control strip could not be printed: " + error);
    // Taken from the world rather than from this proofer, because a device known earlier may have
    // another profile or other inks.
    printworld::DeviceSpec undrifted = world.device(device);
    undrifted.drift = 0.0;
    const printworld::PrintingModel model(undrifted);
    Measurement m;
    m.source = text.empty() ? "ramp" : fromColours ? "it8-lab" : "it8-device";
    for (size_t i = 0; i < chart.samples.size(); ++i) {
        const printworld::Lab read = world.measure(*sheet, chart.samples[i]);
        m.measured.push_back(Lab{read.L, read.a, read.b});
        if (hasLab) {
            m.reference.push_back(given[i]);
        } else {
            const printworld::Lab ref = model.colour(chart.values[i]);
            m.reference.push_back(Lab{ref.L, ref.a, ref.b});
        }
    }
    return m;
}

// Clamps to 0 to 100 percent and uses the loaded profile. Before load() it falls back to the ink
// formula, which wants 0 to 1, so the values are divided by 100 on that path only.
Lab SimProofer::deviceToLab(const std::array<double, 4>& cmyk) const
{
    double in[4];
    for (int i = 0; i < 4; ++i)
        in[i] = std::clamp(cmyk[static_cast<size_t>(i)], 0.0, 100.0);
    cmsCIELab lab{};
    if (transform_) {
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), in, &lab, 1);
    } else {
        double unit[4];
        for (int i = 0; i < 4; ++i)
            unit[i] = in[i] / 100.0;
        lab = modelLab(unit);
    }
    return Lab{lab.L, lab.a, lab.b};
}

std::array<double, 4> SimProofer::drifted(const std::array<double, 4>& cmyk, int32_t printerId) const
{
    if (toneDrift_ <= 0.0)
        return cmyk;
    auto p = static_cast<uint32_t>(printerId);
    std::array<double, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        auto ink = static_cast<uint32_t>(i);
        // The draws depend on seed, printer and ink but not on the job, so a printer drifts the
        // same way each time. With toneDrift 0.1 and both draws at 0.5, gamma is 1.05 and gain
        // 1.015, and 50 percent becomes about 49.0.
        double gamma = 1.0 + toneDrift_ * hashUnit(seed_, p, 20 + ink, 7);
        double gain = 1.0 + 0.3 * toneDrift_ * hashUnit(seed_, p, 30 + ink, 7);
        double v = std::clamp(cmyk[i], 0.0, 100.0) / 100.0;
        out[i] = std::clamp(100.0 * gain * std::pow(v, gamma), 0.0, 100.0);
    }
    return out;
}

Lab SimProofer::printerOffset(int32_t printerId) const
{
    auto p = static_cast<uint32_t>(printerId);
    // The last argument keeps the random streams apart: 0 here, 7 for tone drift, 11 and up for
    // noise. A new use needs a value of its own, or its numbers would be tied to one of these.
    return Lab{0.8 * hashUnit(seed_, p, 1, 0), 0.6 * hashUnit(seed_, p, 2, 0), 0.6 * hashUnit(seed_, p, 3, 0)};
}

Lab SimProofer::noise(int32_t printerId, int32_t jobId, int patch) const
{
    auto p = static_cast<uint32_t>(printerId);
    auto j = static_cast<uint32_t>(jobId);
    auto k = static_cast<uint32_t>(patch);
    // Three consecutive numbers per patch: patch 0 uses 11 to 13, patch 1 uses 14 to 16, so no two
    // patches share a draw. The job id takes part, so another job on the same printer gets other
    // noise.
    return Lab{0.25 * hashUnit(seed_, p, j, k * 3 + 11), 0.2 * hashUnit(seed_, p, j, k * 3 + 12),
               0.2 * hashUnit(seed_, p, j, k * 3 + 13)};
}

SimProofer::Measurement SimProofer::measure(const std::string& referenceFile, int numPatches, int32_t printerId,
                                            int32_t jobId) const
{
    // With a file, its rows decide the number of patches and numPatches is ignored. This path
    // computes the readings directly, without a print world.
    if (!referenceFile.empty()) {
        std::string error;
        auto text = companel::readRegularFile(referenceFile, size_t(4) << 20, error);
        if (!text)
            throw std::runtime_error(error);
        return measureStrip(*text, referenceFile, printerId, jobId);
    }
    return measureFrom({}, {}, numPatches, printerId, jobId);
}

SimProofer::Measurement SimProofer::measureStrip(const std::string& text, const std::string& name, int32_t printerId,
                                                 int32_t jobId) const
{
    // measureFrom takes an empty name as the request for a ramp, so an unnamed strip would have
    // its text ignored without notice.
    if (name.empty())
        throw std::runtime_error("a control strip needs a name");
    return measureFrom(text, name, 0, printerId, jobId);
}

// A ramp of numPatches patches when referenceFile is empty.
SimProofer::Measurement SimProofer::measureFrom(const std::string& text, const std::string& referenceFile,
                                                int numPatches, int32_t printerId, int32_t jobId) const
{
    Measurement m;
    if (!referenceFile.empty()) {
        CgatsTable table;
        std::string error;
        if (!parseCgats(text, referenceFile, table, error))
            throw std::runtime_error(error);
        int c = table.column("CMYK_C"), mg = table.column("CMYK_M"), y = table.column("CMYK_Y"),
            k = table.column("CMYK_K");
        int l = table.column("LAB_L"), a = table.column("LAB_A"), b = table.column("LAB_B");
        // Each set of columns counts only when complete. With both present, the CMYK values are
        // printed and the LAB values serve as the reference.
        bool device = c >= 0 && mg >= 0 && y >= 0 && k >= 0;
        bool lab = l >= 0 && a >= 0 && b >= 0;
        if (!device && !lab)
            throw std::runtime_error("'" + referenceFile + "' has neither CMYK nor LAB columns");
        m.source = device ? "it8-device" : "it8-lab";
        for (const auto& row : table.rows) {
            Lab given, printed;
            if (lab
                && (!toDouble(row[static_cast<size_t>(l)], given.L) || !toDouble(row[static_cast<size_t>(a)], given.a)
                    || !toDouble(row[static_cast<size_t>(b)], given.b)))
                throw std::runtime_error("'" + referenceFile + "' has a bad Lab value");
            if (device) {
                std::array<double, 4> v{};
                const int cols[4] = {c, mg, y, k};
                for (size_t i = 0; i < 4; ++i)
                    if (!toDouble(row[static_cast<size_t>(cols[i])], v[i]))
                        throw std::runtime_error("'" + referenceFile + "' has a bad device value");
                printed = deviceToLab(drifted(v, printerId));
                if (!lab)
                    given = deviceToLab(v);
            } else {
                // Without ink values tone drift cannot be applied, so these patches differ from
                // their reference only by the offset and noise added below.
                printed = given;
            }
            // The strip is judged against its given Lab values when it has
            // them, else against what the undrifted proofer would print.
            m.reference.push_back(given);
            m.measured.push_back(printed);
        }
    } else {
        int n = std::clamp(numPatches, 1, 10000);
        m.source = "ramp";
        for (int i = 0; i < n; ++i) {
            double t = n == 1 ? 0.0 : 100.0 * i / (n - 1);
            std::array<double, 4> v{};
            v[static_cast<size_t>(i % 4)] = t;
            // The same ramp as in measureOnDevice, with the undrifted colour as reference and the
            // drifted one as reading.
            m.reference.push_back(deviceToLab(v));
            m.measured.push_back(deviceToLab(drifted(v, printerId)));
        }
    }
    // The offset is drawn once and shifts all patches alike, while noise differs per patch. Only
    // the readings are changed, never the references; in L the two together stay within 0.8 + 0.25
    // = 1.05.
    Lab off = printerOffset(printerId);
    for (size_t i = 0; i < m.measured.size(); ++i) {
        Lab nz = noise(printerId, jobId, static_cast<int>(i));
        m.measured[i].L += off.L + nz.L;
        m.measured[i].a += off.a + nz.a;
        m.measured[i].b += off.b + nz.b;
    }
    return m;
}

} // namespace proofsim
