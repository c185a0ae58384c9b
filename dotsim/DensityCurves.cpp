// Density curves of screens (the dot-gain and gamma module). The curve a
// model gives is made strictly growing from 0 before anyone inverts it.
#include "dotsim/DensityCurves.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "dotsim/Feedback.h"
#include "dotsim/GaussJordan.h"
#include "dotsim/ScreenMessages.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <strings.h>

namespace dotsim {

namespace {

// Works out the density, from 0 to the number of levels, that each step of a screen prints with.
// densityCurve is the way in: densityMethod picks a square-root formula, a straight line, an
// inverted measured table or a model of the dot's shape. The models take four coefficients,
// decoded from the gamma value or fitted to a calibration string, and add them, weighted by the
// geometry of each level, to the dot's area. Only model curves pass through enforceGrowing. Areas
// are in device pixels of one screen cell, and the results are error codes or 0.
constexpr double kPi = 3.14159265358979323846;

// Turns the area that a round dot leaves free in its bounding square into a count of inner
// corners; 0 gives 0 and the count grows with the area.
double V(double x) { return x / (0.52 * x + 1) * 1.3 + 0.35 * x; }

double W(double x) { return 1.45 * x / (0.25 * x + 1) + 0.1 * x; }

// Geometry of a round dot of area x. A circle of radius r has 4r of vertical edge and as much
// horizontal edge, and e * e / 4 is its bounding square. For r = 2 the area is 12.57, e is 8, the
// square 16, the free area 3.43, giving about 2.8 inner and 6.8 outer corners. A closed outline on
// a pixel grid has four more outer corners than inner ones.
void smallDot(double x, double out[4])
{
    double e = 4 * std::sqrt(x / kPi);
    out[0] = out[1] = e;
    out[2] = V(e * e / 4 - x);
    out[3] = out[2] + 4;
}

// Leaves value alone when the name is not defined, so callers can load their default first.
bool envDouble(const char* name, double& value)
{
    char v[80];
    if (lognam(name, v, sizeof v) <= 0)
        return false;
    value = convad(v);
    return true;
}

bool envSet(const char* name) { return lognamDefined(name); }

// Room for n values of a curve or table; false when it cannot be had, for
// want of memory or because n is beyond any screen's step count.
bool allocateSteps(std::vector<double>& v, long long n)
{
    // Checked before the cast, since a negative count would turn into a huge size. Callers add 1
    // in long long so that the largest int does not overflow on the way here.
    if (n < 0 || n > kMaxDensitySteps)
        return false;
    try {
        v.assign(size_t(n), 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

// An allocation failure of the module, logged with the place it failed.
#define DGCGAM_NO_MEMORY()                                                                                             \
    ::dotsim::reportModuleMessage(2, 6, &::dotsim::kDgcgamModule, "DGCGAM", "(File %s line %d dd %s)",                 \
                                  ::dotsim::kDgcgamModule.name, __LINE__, __DATE__)

namespace {

// Step i covers u of the P pixels and gains sqrt(u * q), or loses it in dgcMode. With P = M = 100,
// 255 levels and a gamma value of 100, q is 1: step 25 gives 25 + 5 = 30 pixels, or 76.5. In
// dgcMode it gives 20 pixels, or 51.
int formula(const DensityInputs& in, int M, std::vector<double>& curve)
{
    const double q = in.gammaValue / 100.0;
    const double L = in.levels;
    double h = 2;
    double forced;
    if (envDouble("GAMMA_HIGHLIGHT_MINIMUM", forced)) {
        // A forced value of 0 switches the highlight ramp off: neither test against h below can
        // then hold, so the division by h is not reached.
        h = std::clamp(forced, 0.0, L / 4);
        logf(FEEDBACK_INFO, 0, "Gamma compensation highlight correction forced ");
    }
    if (M < 2)
        return kDensityTooFewSteps;
    const double P = in.gamPix > 0 ? in.gamPix : 1;
    if (!allocateSteps(curve, (long long)M + 1)) {
        DGCGAM_NO_MEMORY();
        return kDensityNoMemory;
    }
    for (int i = 0; i <= M; ++i) {
        const double u = double(i) * P / M;
        double v;
        // Past the middle the gain follows the white area that is left, so it shrinks to nothing
        // at the full tone: step 75 of the example above gives 75 + 5 = 80. With gamType 1 the
        // gain keeps growing with u and the clip to P ends it.
        if (i > M / 2 && in.gamType != 1) {
            // The sign of q is carried in w here, while the branch for negative q below keeps w
            // positive and swaps the two signs instead. Both make a negative gamma value thin the
            // dot outside dgcMode.
            double w = q >= 0 ? std::sqrt((P - u) * q) : -std::sqrt(-(P - u) * q);
            v = in.dgcMode ? u - w : u + w;
        } else if (q >= 0) {
            double w = std::sqrt(u * q);
            if (in.dgcMode)
                v = u - w;
            else if (u < h)
                v = u;
            else if (u < 2 * h)
                v = std::sqrt(2 * h * q) * (u - h) / h + u;
            else
                v = u + w;
        } else {
            double w = std::sqrt(-u * q);
            v = in.dgcMode ? u + w : u - w;
        }
        // Clipped to 0..P before scaling, so the result stays within 0..L. In dgcMode small dots
        // do go negative: u = 0.25 with q = 1 gives -0.25.
        if (v < 0)
            v = 0;
        curve[size_t(i)] = L * std::min(P, v) / P;
        if (in.debug > 1 && i % std::max(1, M / 1000) == 0)
            SCREEN_TRACE("DGCGAM", "screenstep %d dens %f", i, curve[size_t(i)]);
    }
    return 0;
}

int linear(const DensityInputs& in, int M, std::vector<double>& curve)
{
    if (M < 2)
        return kDensityTooFewSteps;
    if (!allocateSteps(curve, (long long)M + 1)) {
        DGCGAM_NO_MEMORY();
        return kDensityNoMemory;
    }
    for (int i = 0; i <= M; ++i)
        curve[size_t(i)] = double(in.levels) * i / M;
    return 0;
}

void interpolate(std::vector<double>& c, int from, int to)
{
    // Both ends keep their values. For neighbours the loop does not run, which enforceGrowing
    // relies on when it finds nothing to repair.
    for (int k = from + 1; k < to; ++k)
        c[size_t(k)] = c[size_t(from)] + (c[size_t(to)] - c[size_t(from)]) * (k - from) / double(to - from);
}

// Makes the curve start at 0 and grow strictly (by more than 0.001 per
// accepted level): levels that overshoot the top one are brought down to a
// line from the last level below it, then flat or falling stretches are
// interpolated over.
void enforceGrowing(std::vector<double>& c, int debug)
{
    const int count = int(c.size()) - 1;
    const double top = c[size_t(count)];
    // Walks down from the top to the last level clearly below it. In 0, 40, 90, 105, 100 the top
    // is 100, t stops at 90, and 105 becomes 95. If no level is below the top, t ends at -1 and
    // nothing is changed here.
    int t = count - 1;
    while (t >= 0 && c[size_t(t)] >= top - 0.001)
        --t;
    if (t >= 0 && t < count - 1) {
        interpolate(c, t, count);
        if (debug > 8)
            for (int k = t + 1; k < count; ++k)
                SCREEN_TRACE("DGCGAM", "Correcting maxpixels overshoot: level %d dens %G", k, c[size_t(k)]);
    }
    // A dip below the top in the middle of an overshoot leaves values above
    // it before t; no level may print darker than the top one.
    for (double& v : c)
        v = std::min(v, top);
    // o is the last accepted level and i the next one more than 0.001 above it. In 0, 30, 20, 25,
    // 50 the search from 30 passes 20 and 25 and stops at 50, and the two between become 36.7 and
    // 43.3.
    int o = 0;
    while (o < count) {
        int i = o + 1;
        while (i <= count && c[size_t(i)] <= c[size_t(o)] + 0.001)
            ++i;
        if (i > count)
            break;
        interpolate(c, o, i);
        if (debug > 8)
            for (int k = o + 1; k < i; ++k)
                SCREEN_TRACE("DGCGAM", "Enforcing strictly growing: level %d dens %G", k, c[size_t(k)]);
        o = i;
    }
    // Reached when nothing after o rises enough. No level is above the last one after the clamp,
    // so this closing line cannot fall, though it may be all but flat.
    if (o < count)
        interpolate(c, o, count);
    for (int l = 1; l <= count; ++l)
        if (c[size_t(l)] < c[size_t(l - 1)])
            std::printf("software error, density curve not growing l %d dens[l-1] %f dens [l] %f \n", l,
                        c[size_t(l - 1)], c[size_t(l)]);
    if (debug > 6)
        for (int l = 0; l <= count; ++l)
            SCREEN_TRACE("DGCGAM", "Corrected dens curve: level %d dens %G", l, c[size_t(l)]);
    if (debug > 1) {
        static const int kPercents[] = {0, 1, 2, 3, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 98, 99};
        for (int p : kPercents) {
            const int step = p * count / 100;
            SCREEN_TRACE("DGCGAM", "%d percent: screenstep %d dens %f densperc %f", p, step, c[size_t(step)],
                         c[size_t(step)] / 2.55);
        }
    }
    if (debug > 2)
        for (int l = 0; l <= count; ++l)
            SCREEN_TRACE("DGCGAM", "screenstep %d dens %f", l, c[size_t(l)]);
}

int32_t wordAt(const unsigned char* p)
{
    // Little-endian whatever the host. The bytes are widened to unsigned first, so that a high top
    // byte is not shifted into a sign bit; FE FF FF FF reads as -2.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The per-level data of GAMTYPE 3 screens, or the level count M over P
// pixels without it. 0 or an error code.
int levelSource(const DensityInputs& in, int M, LevelData& data, int& count, double& N)
{
    // A generated screen must have exactly M records, whereas a screen file brings its own count,
    // which replaces M. The builders therefore size the curve by count and not by M.
    if (in.gamType == 3 && in.generated) {
        // A generated screen's records cover its levels 1..MAXLEVEL.
        if (in.generated->records.empty() || int(in.generated->records.size()) != M || !(in.generated->pixels > 0)) {
            DGCGAM_ERROR("Screen data of a generated screen (%d levels) missing (File %s line %d dd %s)", M);
            return kDensityNoLevelData;
        }
        data = *in.generated;
        count = int(data.records.size());
        N = data.pixels;
    } else if (in.gamType == 3) {
        if (int rc = readLevelData(in.screenFile, data); rc != 0)
            return rc;
        count = int(data.records.size());
        N = data.pixels;
    } else {
        count = M;
        N = in.gamPix > 0 ? in.gamPix : 1;
    }
    if (in.debug > 2)
        SCREEN_TRACE("DGCGAM", "maxlevel %d npix %d", count, int(N));
    return count < 2 ? kDensityTooFewSteps : 0;
}

// Each level's density is its area plus the coefficients times its edge lengths and corner counts,
// scaled from N pixels to the levels. An area of 34 in a cell of 169 with edges 12 and 16 and edge
// coefficients of 0.5 gives 34 + 14 = 48 pixels, or 72.4 of 255.
int classicBuilder(const DensityInputs& in, int M, const double s[4], std::vector<double>& curve)
{
    if (!(in.debug < 1 && in.dot == "k"))
        SCREEN_TRACE("DGCGAM", "VANTRELCAL Calibration: Sv %G Sh %G Si %G So %G", s[0], s[1], s[2], s[3]);
    LevelData data;
    int count = 0;
    double N = 1;
    if (int rc = levelSource(in, M, data, count, N); rc != 0)
        return rc;
    if (!allocateSteps(curve, (long long)count + 1)) {
        DGCGAM_NO_MEMORY();
        return kModelNoMemory;
    }
    for (int k = 1; k <= count; ++k) {
        // Without records the levels are taken to grow the dot evenly. A record replaces this with
        // its measured area and geometry, and record k - 1 belongs to level k because level 0 has
        // none.
        double a = double(k) * N / count;
        double g[4];
        if (!data.records.empty()) {
            const auto& r = data.records[size_t(k) - 1];
            a = r[0];
            for (int i = 0; i < 4; ++i)
                g[i] = r[size_t(i) + 1];
        } else {
            classicGeometry(in.dot, a, N, in.isb, in.dgcMode, g);
        }
        // In dgcMode the effect is taken away, and the corner coefficients change places: an inner
        // corner of the dot is an outer corner of the white around it.
        double density = in.dgcMode ? a - (s[0] * g[0] + s[1] * g[1] + s[2] * g[3] + s[3] * g[2])
                                    : a + s[0] * g[0] + s[1] * g[1] + s[2] * g[2] + s[3] * g[3];
        curve[size_t(k)] = density * in.levels / N;
        if (in.debug > 8)
            SCREEN_TRACE("DGCGAM", "level %d periv %G perih %G inang %G outang %G dens %G", k, g[0], g[1], g[2], g[3],
                         curve[size_t(k)]);
    }
    // enforceGrowing starts from this value, so levels that the model puts at or below zero are
    // lifted onto a line from 0 to the first level that rises above it.
    curve[0] = 0;
    enforceGrowing(curve, in.debug);
    return 0;
}

// Indexed like the measured values: 0 to 100 are tone percentages and 101 to 107 the named patches
// of parseCalibration. The fields hold edge lengths, corner counts and areas in pixels of the
// cell; calibrationSetup marks entries without a reference with -1.
struct Reference
{
    double periv[108], perih[108], inang[108], outang[108], area[108];
};

// The fixed reference of the 169-pixel "k" cell.
void kReference(Reference& r)
{
    // The first column is the index, the others follow the order of the fields in Reference.
    // Indices that have no row are not written, so their content is whatever the caller put there.
    static const double kRows[][6] = {// clang-format off
        {1, 2, 2, 0, 4, 1},           {2, 4, 4, 1, 5, 3},           {3, 6, 4, 1, 5, 5},
        {5, 6, 6, 1, 5, 8},           {10, 6, 12, 1, 5, 17},        {20, 12, 16, 6, 10, 34},
        {30, 18, 20, 14, 18, 50},     {40, 20, 22, 16, 20, 68},     {50, 20, 26, 20, 20, 84},
        {60, 22, 24, 21, 17, 101},    {70, 18, 18, 17, 13, 118},    {80, 14, 14, 11, 7, 135},
        {90, 6, 12, 5, 1, 152},       {95, 6, 6, 4, 0, 160},        {98, 4, 4, 4, 0, 165},
        {99, 4, 2, 4, 0, 167},        {101, 6, 6, 0, 4, 9},         {102, 6, 12, 0, 4, 18},
        {103, 18, 20, 12, 16, 66},    {104, 6, 12, 4, 0, 151},      {105, 33.8, 33.8, 2.35, 31.45, 33.8},
                                      // clang-format on
                                      {106, 67.77, 67.59, 54.06, 3.19, 84.5},
                                      {107, 33.8, 33.8, 33.8, 0, 135.2}};
    for (const auto& row : kRows) {
        int i = int(row[0]);
        r.periv[i] = row[1];
        r.perih[i] = row[2];
        r.inang[i] = row[3];
        r.outang[i] = row[4];
        r.area[i] = row[5];
    }
}

// Vantrelcal_setup: the five reference tables; the cell area, or -1.
double calibrationSetup(const std::string& dot, double ruling, double resolution, int dgcMode, int isb, Reference& r,
                        int& unknowns)
{
    for (int i = 0; i < 108; ++i)
        r.periv[i] = r.perih[i] = r.inang[i] = r.outang[i] = r.area[i] = -1;
    if (dot == "k") {
        kReference(r);
        unknowns = 4;
        return 169;
    }
    // Ruling and resolution are divided here, so a screen without them is refused; the dot "k" has
    // returned above and needs neither. In that failure unknowns is not set.
    if (ruling < 1e-10 || resolution < 1e-10)
        return -1;
    // Cell area in device pixels: 2400 dots per inch at 150 lines gives 16 * 16 = 256.
    const double B = (resolution / ruling) * (resolution / ruling);
    unknowns = 3;
    static const int kPercent[] = {1, 2, 3, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 98, 99};
    for (int p : kPercent) {
        double g[4];
        const double a = p * B / 100;
        classicGeometry(dot, a, B, isb, dgcMode, g);
        r.periv[p] = g[0];
        r.perih[p] = g[1];
        r.inang[p] = g[2];
        r.outang[p] = g[3];
        r.area[p] = a;
        // Vertical and horizontal edges can only get a coefficient each if they differ somewhere;
        // equal columns would leave the equations without a single solution. classicGeometry sets
        // both edges alike in every branch, so dots other than "k" are fitted with three unknowns.
        if (std::fabs(g[0] - g[1]) > 0.01)
            unknowns = 4;
    }
    return B;
}

std::string stripSpaces(std::string s)
{
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    return s;
}

// Parses "key=value|..." into measured values (fractions) at 0..107; false
// for a token without '='.
bool parseCalibration(const std::string& text, double measured[108], std::map<std::string, std::string>& keys)
{
    // -1 stands for not measured, which keeps a patch measured as 0 apart from one that is absent.
    for (int i = 0; i < 108; ++i)
        measured[i] = -1;
    static const std::pair<const char*, int> kSpecial[] = {{"P9", 101},  {"P18", 102}, {"P66", 103}, {"P151", 104},
                                                           {"M20", 105}, {"M50", 106}, {"M80", 107}};
    size_t pos = 0;
    // Splits at the bars and skips blank tokens. "50=62|P9=7|LPI=150" stores 0.62 at index 50,
    // 0.07 at index 101 and "150" under "lpi". After the last token pos is put past the end, which
    // ends the loop.
    while (pos <= text.size()) {
        size_t bar = text.find('|', pos);
        std::string token = text.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
        pos = bar == std::string::npos ? text.size() + 1 : bar + 1;
        if (stripSpaces(token).empty())
            continue;
        size_t eq = token.find('=');
        if (eq == std::string::npos)
            return false;
        std::string key = stripSpaces(token.substr(0, eq)), value = stripSpaces(token.substr(eq + 1));
        bool special = false;
        for (const auto& s : kSpecial)
            if (strcasecmp(s.first, key.c_str()) == 0) {
                measured[s.second] = convad(value.c_str()) / 100;
                special = true;
            }
        if (special)
            continue;
        // Only whole percentages count as measurements, and those over 100 are dropped. A key such
        // as "12.5" is not all digits, so it lands among the named keys and plays no part in the
        // fit.
        if (!key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); })) {
            int k = std::atoi(key.c_str());
            if (k >= 0 && k <= 100)
                measured[k] = convad(value.c_str()) / 100;
            continue;
        }
        std::string lower = key;
        for (char& c : lower)
            c = char(std::tolower((unsigned char)c));
        keys[lower] = value;
    }
    return true;
}

} // namespace

// Fills out with vertical edge, horizontal edge, inner corners and outer corners of a dot of area
// a in a cell of b pixels. Only the first letter of the dot's name counts. Most shapes have three
// zones: a round dot, a round hole in the black, and a stretch between where dots join, blended so
// that the values do not jump.
void classicGeometry(const std::string& dot, double a, double b, int isb, int g, double out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    // An empty or a full cell has no outline, so all four stay 0.
    if (a < 0.0001 || a > b - 0.0001)
        return;
    const char first = dot.empty() ? '\0' : dot[0];
    if (first == 'c') {
        // Area at which the dots begin to join. With b = 169 and isb and g at 0 it is (0.642 -
        // 0.16) * 169 = 81.4, with g set 0.692 * 169 = 116.9. The joining zone is one square root
        // of b wide, here 13 pixels.
        const double J = b
                         * (std::max(0.52, 0.78 - (isb ? 2.8 : 1.8) / std::sqrt(b))
                            + (g ? 0.05 * 169 / b : -0.16 * std::sqrt(169 / b)));
        const double K = J + std::sqrt(b);
        if (a < J) {
            smallDot(a, out);
        } else if (a > K) {
            out[0] = out[1] = 1.84 * std::pow(b - a, 0.66666);
            // Here the outline is that of the white hole, so the two corner counts trade roles and
            // the inner ones are four more.
            out[3] = W(out[0] * out[0] / 4 - (b - a));
            out[2] = out[3] + 4;
        } else {
            double sJ[4];
            smallDot(J, sJ);
            const double pK = 1.84 * std::pow(b - K, 0.66666);
            const double wK = W(pK * pK / 4 - (b - K));
            const double t = (a - J) / (K - J);
            // t = 0 gives the round dot at J and t = 1 the hole formula at K, so both borders
            // match. The inner corners go from four fewer than the outer ones to four more.
            out[0] = out[1] = sJ[0] + t * (pK - sJ[0]);
            out[2] = sJ[2] + t * (wK + 4 - sJ[2]);
            out[3] = sJ[2] + 4 + t * (wK - (sJ[2] + 4));
        }
        return;
    }
    if (first == 'h' || first == 'g') {
        out[0] = out[1] = 2.4 * std::sqrt(a);
        out[3] = 0.8 * out[0];
        out[2] = out[3] - 4;
        return;
    }
    double O, U;
    if (first == 'e' || first == 'd') {
        O = (0.4 - 8 / b) * b;
        U = (0.6 + 8 / b) * b;
    } else if (first == 's') {
        O = (0.5 - 4 / b) * b;
        U = (0.5 + 4 / b) * b;
    } else {
        // O and U bound the joining zone. For b = 169 these are 72.5 and 96.5, against 59.6 and
        // 109.4 for "e" and "d", and 80.5 and 88.5 for "s".
        O = (0.5 - 12 / b) * b;
        U = (0.5 + 12 / b) * b;
    }
    if (a < O) {
        smallDot(a, out);
    } else if (a > U) {
        double e = 4 * std::sqrt((b - a) / kPi);
        out[0] = out[1] = e;
        // The hole takes the smallDot formulas for the white area b - a, with inner and outer
        // corners exchanged.
        out[3] = V(e * e / 4 - (b - a));
        out[2] = out[3] + 4;
    } else {
        const double t = U > O ? (a - O) / (U - O) : 0;
        const double pO = 4 * std::sqrt(O / kPi), pU = 4 * std::sqrt((b - U) / kPi);
        const double vO = V(4 * O / kPi - O), vU = V(4 * (b - U) / kPi - (b - U));
        out[0] = out[1] = pO + t * (pU - pO);
        out[2] = vO + t * (vU + 4 - vO);
        out[3] = vO + 4 + t * (vU - (vO + 4));
    }
}

void codedCoefficients(int c, double s[4])
{
    // A value below 8000000 is one overall strength: 1600 gives f = 1 and coefficients 1, 1,
    // 0.3333 and -0.3333. The V/H ratio is split as a square root over both edges, so changing it
    // keeps their product at f * f.
    if (c < 8000000) {
        double f = c >= 0 ? std::sqrt(c / 1600.0) : -std::sqrt(-c / 1600.0);
        double rVH = 1.0, rI = 0.3333, rO = -0.3333;
        envDouble("MAKGAM_FORCE_RATIO_VH", rVH);
        envDouble("MAKGAM_FORCE_RATIO_I", rI);
        envDouble("MAKGAM_FORCE_RATIO_O", rO);
        s[0] = f * std::sqrt(rVH);
        s[1] = f / std::sqrt(rVH);
        s[2] = f * rI;
        s[3] = f * rO;
        return;
    }
    // From 8000000 up the value packs four numbers in base 200, each with 100 as its zero.
    // 804030100 splits into 100, 100, 150 and 100.
    const int digits[4] = {c / 8000000, (c % 8000000) / 40000, ((c % 8000000) % 40000) / 200,
                           ((c % 8000000) % 40000) % 200};
    for (int i = 0; i < 4; ++i) {
        double x = (digits[i] - 100) / 100.0;
        // Dividing by e - 1 makes a digit 100 away from the zero give exactly 6, with finer steps
        // near the middle. For 150, x is 0.5 and the coefficient about 0.99.
        double S = 6 * (std::exp(x * x) - 1) / 1.71828182845905;
        s[i] = x < 0 ? -S : S;
    }
}

namespace {

// A calibration string read: its measurements and the screen it describes
// (the caller's values where the string names none).
struct Calibration
{
    double measured[108];
    std::string dot;
    double ruling = 0, resolution = 0;
    bool rev = false;
};

// A screen named in the string wins over the caller's, value by value, because the fit must use
// the geometry of the screen that was measured. rev is set by the value 1 only.
bool readCalibration(const std::string& text, const std::string& dot, double ruling, double resolution, Calibration& c)
{
    std::map<std::string, std::string> keys;
    if (!parseCalibration(text, c.measured, keys))
        return false;
    c.ruling = keys.count("lpi") ? convad(keys["lpi"].c_str()) : ruling;
    c.resolution = keys.count("res") ? convad(keys["res"].c_str()) : resolution;
    c.dot = keys.count("dot") ? keys["dot"] : dot;
    c.rev = keys.count("rev") && std::atoi(keys["rev"].c_str()) == 1;
    return true;
}

} // namespace

// Least squares over the measured patches: the pixels printed beyond a patch's own area are to
// equal its geometry times s. For the dot "k", 50 percent measured as 62 means 0.62 * 169 - 84 =
// 20.78 extra pixels, to be explained by edges 20 and 26 and corners 20 and 20. The sums form the
// normal equations that gaussjordan solves in place.
int fitClassicCalibration(const std::string& calibration, const std::string& dot, double ruling, double resolution,
                          int dgcMode, int debug, double s[4])
{
    Calibration cal;
    if (!readCalibration(calibration, dot, ruling, resolution, cal)) {
        std::printf("illegal calibinfo string \n");
        return kIllegalCalibration;
    }
    const double* measured = cal.measured;
    const std::string& d = cal.dot;
    const bool rev = cal.rev;
    Reference r;
    int unknowns = 4;
    const double B = calibrationSetup(d, cal.ruling, cal.resolution, dgcMode, 0, r, unknowns);
    if (B < 0) {
        std::printf("vantrelcal setup failed, calibinfo string probably incorrect or incomplete \n");
        return kCalibrationSetupFailed;
    }
    const int from = (d == "m" || d == "ys") ? 10 : 0, to = (d == "m" || d == "ys") ? 107 : 104;
    double ata[4][4] = {}, aty[4] = {};
    std::vector<int> used;
    for (int j = from; j <= to; ++j) {
        if (measured[j] < 0 || r.periv[j] < 0)
            continue;
        double row[4];
        if (unknowns == 4) {
            row[0] = r.periv[j];
            row[1] = r.perih[j];
            row[2] = r.inang[j];
            row[3] = r.outang[j];
        } else {
            // With three unknowns both edges share a coefficient, so their lengths are added into
            // one column and the result is written to s[0] and s[1] below.
            row[0] = r.periv[j] + r.perih[j];
            row[1] = r.inang[j];
            row[2] = r.outang[j];
        }
        const double y = measured[j] * B - r.area[j];
        for (int p = 0; p < unknowns; ++p) {
            for (int q = 0; q < unknowns; ++q)
                ata[p][q] += row[p] * row[q];
            aty[p] += row[p] * y;
        }
        used.push_back(j);
    }
    double* rows[4] = {ata[0], ata[1], ata[2], ata[3]};
    double rhs[4][1] = {{aty[0]}, {aty[1]}, {aty[2]}, {aty[3]}};
    double* rrows[4] = {rhs[0], rhs[1], rhs[2], rhs[3]};
    // Too few independent patches leave the equations unsolvable. The error is passed on with s
    // not filled, so the caller must look at the result before using s.
    int result = gaussjordan(rows, unknowns, rrows, 1, 0);
    if (result != 0)
        return result;
    if (unknowns == 4) {
        s[0] = rhs[0][0];
        s[1] = rhs[1][0];
        s[2] = rhs[2][0];
        s[3] = rhs[3][0];
    } else {
        s[0] = s[1] = rhs[0][0];
        s[2] = rhs[1][0];
        s[3] = rhs[2][0];
    }
    // Turns the coefficients of a reversed measurement round: all signs flip and the corner terms
    // change places, the same exchange classicBuilder makes in dgcMode. The old values are saved
    // first because s[2] and s[3] are each written from the other.
    if (rev) {
        const double si = s[2], so = s[3];
        s[0] = -s[0];
        s[1] = -s[1];
        s[2] = -so;
        s[3] = -si;
    }
    if (debug >= 0) {
        SCREEN_TRACE("DGCGAM", "VANTRELCAL Calibration info");
        SCREEN_TRACE("DGCGAM", "gamv %f gamh %f gami %f gamo %f ", s[0], s[1], s[2], s[3]);
        double sum = 0;
        for (int j : used) {
            const double calc =
                r.area[j] + s[0] * r.periv[j] + s[1] * r.perih[j] + s[2] * r.inang[j] + s[3] * r.outang[j];
            const double m = measured[j] * 100, c = calc / B * 100;
            SCREEN_TRACE("DGCGAM", "Measurement %d measured %g calculated %g difference %g", j, m, c, m - c);
            sum += (m - c) * (m - c);
        }
        if (used.size() > 1)
            SCREEN_TRACE("DGCGAM", "std deviation %f ", std::sqrt(sum / double(used.size() - 1)));
    }
    return 0;
}

namespace {

double envDoubleOr(const char* name, double fallback)
{
    double v = fallback;
    envDouble(name, v);
    return v;
}

// Below the joining point of a round dot, without a join size.
void naturalSmall(double a, double R, int g, double out[4])
{
    // Total outline of a circle of area a, both directions together, hence twice the edge of
    // smallDot. The four values here are perimeter, touchings, lowlaser and fillin; those not set
    // keep the caller's zeros.
    out[0] = 8 * std::sqrt(a / kPi);
    if (g) {
        out[1] = 1;
        out[3] = a < 20 ? 1 - a / 20 : 0;
    } else {
        // Fades out with size: with R = 60 a dot of 15 pixels gets 0.75 and one of 60 or more gets
        // 0.
        out[2] = a < R ? 1 - a / R : 0;
    }
}

// Above the joining point, without a join size; peri is the caller's.
void naturalLarge(double a, double b, double R, int g, double touchingsWithoutG, double out[4])
{
    // The mirror image of naturalSmall in the white area w: what faded out as the dot grew now
    // comes in as the hole closes.
    const double w = b - a;
    if (g) {
        out[2] = a > b - R ? 1 - w / R : 0;
    } else {
        out[1] = touchingsWithoutG;
        out[3] = a > b - 20 ? 1 - w / 20 : 0;
    }
}

// The "k" rules at area A of a 169-pixel cell: touchings, lowlaser, fillin.
void kRules(double A, int g, double out[4])
{
    // With g the rules look at the white area instead. A = 84 gives touchings (84 - 75) / 15 =
    // 0.6; with g it becomes 85 and gives 0.67. Between 60 and 75 all three are 0, and A = 160 has
    // fillin 1 - 9 / 20 = 0.55. out[0] is left to the caller.
    if (g)
        A = 169 - A;
    out[1] = out[2] = out[3] = 0;
    if (A < 60)
        out[2] = 1 - A / 60;
    else if (A >= 75 && A < 90)
        out[1] = (A - 75) / 15;
    else if (A >= 90)
        out[1] = 1;
    if (A >= 149)
        out[3] = 1 - (169 - A) / 20;
}

bool usesLevelData(const std::string& dot) { return dot == "k" || dot == "m" || dot == "ys"; }

int naturalBuilder(const DensityInputs& in, int M, const double s[4], std::vector<double>& curve)
{
    if (!(in.debug < 1 && in.dot == "k"))
        SCREEN_TRACE("DGCGAM", "VANTRELCAL Calibration: Sv %G Sh %G Si %G So %G", s[0], s[1], s[2], s[3]);
    // The dots "k", "m" and "ys" are modelled from per-level data only: a
    // screen without it fails rather than guess.
    if (usesLevelData(in.dot) && in.gamType != 3)
        return kDensityNoLevelData;
    LevelData data;
    int count = 0;
    double N = 1;
    if (int rc = levelSource(in, M, data, count, N); rc != 0)
        return rc;
    const int g = in.dgcMode;
    if (!allocateSteps(curve, (long long)count + 1)) {
        DGCGAM_NO_MEMORY();
        return kModelNoMemory;
    }
    for (int k = 1; k <= count; ++k) {
        double a = double(k) * N / count;
        double n[4] = {0, 0, 0, 0};
        if (usesLevelData(in.dot)) {
            const auto& r = data.records[size_t(k) - 1];
            a = r[0];
            if (in.dot == "k") {
                // A level without outline must have no effect at all. kRules alone would not see
                // to that: at area 0 it gives lowlaser 1, at 169 touchings and fillin of 1.
                if (r[1] + r[2] != 0) {
                    n[0] = double(r[1]) + r[2];
                    // The limits in kRules count pixels of a 169-pixel cell, so the area is scaled
                    // to that size first.
                    kRules(a * 169 / N, g, n);
                }
            } else {
                n[0] = double(r[1]) + r[2];
                // Inner corners stand for touchings, and their excess over the outer ones for
                // fillin. Counts of 20 and 6 give 3 and 2.1; with g the two counts change places.
                // fitNaturalCalibration builds its M patches with the same factors, and the two
                // must stay alike or the fitted coefficients no longer suit the curve.
                n[1] = 0.15 * (g ? r[4] : r[3]);
                n[3] = std::max(0.0, 0.15 * (g ? r[4] - r[3] : r[3] - r[4]));
            }
        } else {
            naturalGeometry(in.dot, a, N, g, n);
        }
        const double effect = s[0] * n[0] + s[1] * n[1] + s[2] * n[2] + s[3] * n[3];
        curve[size_t(k)] = (g ? a - effect : a + effect) * in.levels / N;
        if (in.debug > 8)
            SCREEN_TRACE("DGCGAM", "level %d peri %G touchings %G lowlaser %G fillin %G dens %G", k, n[0], n[1], n[2],
                         n[3], curve[size_t(k)]);
    }
    curve[0] = 0;
    enforceGrowing(curve, in.debug);
    return 0;
}

} // namespace

// Reads a 256-byte header and then count records of five 32-bit words: the area of a level, its
// two edges and its two corner counts. out is emptied first and again on failure, so a caller gets
// all the records or none.
int readLevelData(const std::string& path, LevelData& out)
{
    out = LevelData{};
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Missing;
    std::string why;
    std::FILE* f = path.empty() ? nullptr : WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (!f) {
        if (opened == WideFile::RegularFileRead::Missing)
            DGCGAM_ERROR("Screen data file %s not found (File %s line %d dd %s)", path.c_str());
        else
            DGCGAM_ERROR("Screen data file %s (File %s line %d dd %s)",
                         WideFile::RegularFileProblem(path, opened, why).c_str());
        return kDensityNoLevelData;
    }
    unsigned char head[256];
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    const int32_t count = ok ? wordAt(head + 32) : 0;
    // Multiplied in 64 bits, since the product of two 32-bit sizes from the file may not fit in
    // 32.
    const int64_t pixels = ok ? int64_t(wordAt(head + 24)) * wordAt(head + 28) : 0;
    const int32_t offset = ok ? wordAt(head + 128) : 0;
    // Counts and offsets come from the file: bounded before anything is
    // allocated or read.
    constexpr int32_t kMaxRecords = 1 << 20;
    ok = ok && count > 0 && count <= kMaxRecords && pixels > 0 && offset >= 256 && std::fseek(f, offset, SEEK_SET) == 0;
    if (ok) {
        std::vector<unsigned char> bytes(size_t(count) * 20);
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (ok) {
            out.pixels = double(pixels);
            out.records.resize(size_t(count));
            for (size_t k = 0; k < out.records.size(); ++k)
                for (size_t w = 0; w < 5; ++w)
                    out.records[k][w] = wordAt(bytes.data() + k * 20 + w * 4);
        }
    }
    std::fclose(f);
    if (!ok) {
        out = LevelData{};
        DGCGAM_ERROR("Screen data file %s unreadable (File %s line %d dd %s)", path.c_str());
        return kDensityNoLevelData;
    }
    return 0;
}

// The counterpart of classicGeometry for the other model: fills out with perimeter, touchings,
// lowlaser and fillin. Its constants are tuned to a cell of 169 pixels and scaled by r.
void naturalGeometry(const std::string& dot, double a, double b, int g, double out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    if (a < 0.0001 || a > b - 0.0001)
        return;
    const double r = b / 169;
    // Area over which the lowlaser term fades. A cell of 676 pixels has r = 4, so R is 240 with g
    // and 480 without.
    const double R = g ? 60 * r : 60 * r * std::sqrt(r);
    const double w = b - a;
    const char first = dot.empty() ? '\0' : dot[0];
    if (first == 'c') {
        // The size may follow the name: "cs" means 25, "cs40" means 40, and a "c" dot without the
        // s has none and takes the natural rules.
        const double s = dot.size() >= 2 && dot[1] == 's' ? (dot.size() == 2 ? 25.0 : std::atoi(dot.c_str() + 2)) : 0.0;
        const double C = g ? 0.78 : 0.78 - 2.8 / std::sqrt(b);
        const double j = g ? 1.8 / std::sqrt(b) : envDoubleOr("VANTRELCAL_CIRCULAR_JOINSHIFT", 0.08);
        // For b = 169 without g the joining starts at (0.565 - 0.08) * 169 = 81.9 and ends 13
        // pixels later, at 94.9. The logical name moves this start only when g is not set.
        const double J = (C - j) * b, K = J + std::sqrt(b);
        if (a < J) {
            if (s > 0) {
                // Below the given size the perimeter grows in a straight line, and at a = s it
                // equals that of the circle, so the two halves meet.
                out[0] = a > s ? 8 * std::sqrt(a / kPi) : 8 * std::sqrt(s / kPi) * a / s;
                out[1] = g ? 1 : 0;
            } else {
                naturalSmall(a, R, g, out);
            }
        } else if (a > K) {
            if (s > 0) {
                out[0] = a < b - s ? 3.68 * std::pow(w, 0.66666) : 3.68 * std::pow(b - s, 0.66666) * a / s;
                out[1] = g ? 0 : 1;
            } else {
                out[0] = 3.68 * std::pow(w, 0.66666);
                // Touchings fall from 1.3 at K to 0.9 at the full cell; the blend below ends at
                // 1.3, so the value is continuous at K.
                naturalLarge(a, b, R, g, 1.3 - 0.4 * (a - K) / (b - K), out);
            }
        } else {
            const double t = (a - J) / (K - J);
            const double E = 8 * std::sqrt(J / kPi);
            out[0] = E + t * (3.68 * std::pow(b - K, 0.66666) - E);
            out[1] = g ? 1 - t : 1.3 * t;
        }
    } else if (first == 'h' || first == 'g') {
        out[0] = 4.8 * std::sqrt(a);
        if (g)
            out[2] = a < b - R ? 1 - w / R : 0;
        else
            out[2] = a < R ? 1 - a / R : 0;
    } else {
        double t0, t1;
        if (first == 'e' || first == 'd') {
            t0 = 0.4 - 8 / b;
            t1 = 0.6 + 8 / b;
        } else if (first == 's') {
            t0 = 0.5 - 4 / b;
            t1 = 0.5 + 4 / b;
        } else {
            // The limits keep the joining zone within 30 to 70 percent for cells under 60 pixels,
            // where 12 / b exceeds 0.2.
            t0 = std::max(0.3, 0.5 - 12 / b);
            t1 = std::min(0.7, 0.5 + 12 / b);
        }
        // The zone begins earlier without g and later with it: for b = 169 and t0 = 0.429 at 59.0
        // or 81.0 pixels, while its end stays at 96.5.
        const double I = g ? b * (t0 + 0.05 * 169 / b) : b * (t0 - 0.08);
        const double U = t1 * b;
        if (a < I) {
            naturalSmall(a, R, g, out);
        } else if (a > U) {
            out[0] = 8 * std::sqrt(w / kPi);
            naturalLarge(a, b, R, g, 1, out);
        } else {
            const double t = U > I ? (a - I) / (U - I) : 0;
            const double pI = 8 * std::sqrt(I / kPi);
            out[0] = pI + t * (8 * std::sqrt((b - U) / kPi) - pI);
            out[1] = g ? 1 - t : t;
        }
    }
    if (envSet("VANTRELCAL_NO_LOWLASER")) {
        out[2] = 0;
    } else {
        // Larger cells get a stronger lowlaser term: r = 4 multiplies it by about 1.58, and 2 is
        // the ceiling. A power of 0 or less leaves the term as computed, without the ceiling.
        const double p = envDoubleOr("VANTRELCAL_LOWLASER_POWER", 0.33);
        if (p > 0)
            out[2] = std::min(2.0, out[2] * std::pow(r, p));
    }
}

// The same least squares as fitClassicCalibration, on the rows of the natural model. It solves for
// four coefficients in all cases; the count of unknowns from calibrationSetup is not used.
int fitNaturalCalibration(const std::string& calibration, const std::string& dot, double ruling, double resolution,
                          int dgcMode, int debug, double s[4])
{
    Calibration cal;
    if (!readCalibration(calibration, dot, ruling, resolution, cal)) {
        DGCGAM_ERROR("Illegal calibinfo string %s  (File %s line %d dd %s)", calibration.c_str());
        return kIllegalCalibration;
    }
    const double* measured = cal.measured;
    const std::string& d = cal.dot;
    const bool rev = cal.rev;
    Reference r;
    int unknowns = 4;
    const double B = calibrationSetup(d, cal.ruling, cal.resolution, dgcMode, 0, r, unknowns);
    if (B < 0) {
        DGCGAM_ERROR("Vantrelcal_setup failed, probably illegal calibinfo string  %s  (File %s line %d dd %s)",
                     calibration.c_str());
        return kCalibrationSetupFailed;
    }
    const bool special = d == "m" || d == "ys";
    int from = special ? 101 : 1;
    const int to = special ? 107 : 104;
    // Light patches that were not measured, or printed nothing, are left out. With 1 and 2 percent
    // both at 0 the fit starts at 3; with only 1 percent at 0 it starts at 2.
    if (!special && !rev && measured[1] < 0.00001)
        from = measured[2] < 0.00001 ? 3 : 2;
    // The special patches are tiles of the 169-pixel cell whatever the
    // screen: the dots "m" and "ys" take them from its reference, each
    // measured against the tile it covers.
    Reference tiles;
    // Filled for these dots only. The loop reads it just at 101 to 107, which all have a row; the
    // other entries hold no usable value.
    if (special)
        kReference(tiles);
    double ata[4][4] = {}, aty[4] = {};
    struct Used
    {
        int index;
        double row[4], area, cell;
    };
    std::vector<Used> used;
    for (int j = from; j <= to; ++j) {
        const Reference& ref = special && j > 100 ? tiles : r;
        if (measured[j] < 0 || ref.area[j] < 0)
            continue;
        // The cell is kept per patch because tiles count in 169 pixels while other patches count
        // in B; the extra pixels and the trace must each divide or multiply by the right one.
        Used u{j, {}, ref.area[j], special && j > 100 ? 169.0 : B};
        if (d == "k" || (j > 100 && j <= 104)) {
            u.row[0] = ref.periv[j] + ref.perih[j];
            kRules(ref.area[j], dgcMode, u.row);
        } else if (j > 104) {
            // M20, M50 and M80: touchings and fillin from the corner counts,
            // as the per-level records of these dots give them to the curve.
            const double inner = rev ? ref.outang[j] : ref.inang[j], outer = rev ? ref.inang[j] : ref.outang[j];
            u.row[0] = ref.periv[j] + ref.perih[j];
            u.row[1] = 0.15 * inner;
            u.row[3] = std::max(0.0, 0.15 * (inner - outer));
        } else {
            naturalGeometry(d, ref.area[j], B, dgcMode, u.row);
        }
        const double y = measured[j] * u.cell - u.area;
        for (int p = 0; p < 4; ++p) {
            for (int q = 0; q < 4; ++q)
                ata[p][q] += u.row[p] * u.row[q];
            aty[p] += u.row[p] * y;
        }
        used.push_back(u);
    }
    double* rows[4] = {ata[0], ata[1], ata[2], ata[3]};
    double rhs[4][1] = {{aty[0]}, {aty[1]}, {aty[2]}, {aty[3]}};
    double* rrows[4] = {rhs[0], rhs[1], rhs[2], rhs[3]};
    if (gaussjordan(rows, 4, rrows, 1, 0) != 0) {
        // Unlike the classic fit this does not fail: with all coefficients 0 the model adds
        // nothing and the curve follows the plain dot areas.
        SCREEN_TRACE("DGCGAM", "Not enough measurements for VantrelCal, VantrelCal is disabled");
        s[0] = s[1] = s[2] = s[3] = 0;
    } else {
        for (int p = 0; p < 4; ++p)
            s[p] = rev ? -rhs[p][0] : rhs[p][0];
    }
    if (debug >= 0) {
        SCREEN_TRACE("DGCGAM", "VANTRELCAL_NATURAL Calibration info");
        SCREEN_TRACE("DGCGAM", "gam %f gamt %f gaml %f gamf %f ", s[0], s[1], s[2], s[3]);
    }
    if (debug == 1) {
        for (const Used& u : used) {
            const double percent = measured[u.index] * 100;
            switch (u.index) {
            case 101: SCREEN_TRACE("DGCGAM", "Measurement P9 measured %g percent", percent); break;
            case 102: SCREEN_TRACE("DGCGAM", "Measurement P18 measured %g percent", percent); break;
            case 103: SCREEN_TRACE("DGCGAM", "Measurement P66 measured %g percent", percent); break;
            case 104: SCREEN_TRACE("DGCGAM", "Measurement P151 measured %g percent", percent); break;
            case 105: SCREEN_TRACE("DGCGAM", "Measurement M20 measured %g percent", percent); break;
            case 106: SCREEN_TRACE("DGCGAM", "Measurement M50 measured %g percent", percent); break;
            case 107: SCREEN_TRACE("DGCGAM", "Measurement M80 measured %g percent", percent); break;
            default: SCREEN_TRACE("DGCGAM", "Measurement %d Perc measured %g percent", u.index, percent); break;
            }
        }
    }
    if (debug > 1) {
        double sum = 0, bias = 0;
        for (const Used& u : used) {
            const double calc = u.area + s[0] * u.row[0] + s[1] * u.row[1] + s[2] * u.row[2] + s[3] * u.row[3];
            const double m = measured[u.index] * 100, c = calc / u.cell * 100;
            SCREEN_TRACE("DGCGAM", "Measurement %d  measured %g calculated %g difference %g", u.index, m, c, m - c);
            sum += (m - c) * (m - c);
            bias += m - c;
        }
        // The test value is the mean difference: a fit off to one side shows there.
        if (used.size() > 1)
            SCREEN_TRACE("DGCGAM", "std deviation %f test %f", std::sqrt(sum / double(used.size() - 1)),
                         bias / double(used.size()));
    }
    return 0;
}

namespace {

// The measured compensation curve of the block, inverted: the tone each
// screen step prints with. Without a compensation name for the block, the
// formula.
int measuredCurve(const DensityInputs& in, int M, std::vector<double>& curve)
{
    char v[1024];
    std::string file = lognam("GAMMA_SCRDGC", v, sizeof v) > 0 ? std::string(v) : std::string();
    const size_t slash = file.rfind('/');
    // Looks for a dot only after the last slash, so "a.b/curve" still gets the ending.
    if (file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        file += ".scrdgc";
    if (in.debug > 2)
        SCREEN_TRACE("DGCGAM", "getscrdgcnam_gamma scrdgc %s dot %s lin %d ang %d", file.c_str(), in.dot.c_str(),
                     int(in.ruling), int(in.angle));
    CCurveResource* rules = CCurveResourceOpenOld(in.curves, file.c_str());
    if (!rules) {
        DGCGAM_ERROR("Cannot open DGC, SCRDGC or Lumaset file %s (File %s line %d dd %s)", file.c_str());
        return kMeasuredResourceNotOpened;
    }
    char name[256] = "";
    const int rc = CCurveResourceGetCompensationName(in.curves, rules, name, "k", "process", in.dot.c_str(), in.ruling,
                                                     in.angle, in.dgcMode ? 2 : 1);
    CCurveResourceClose(in.curves, rules);
    // A rule that cannot be read gives the block no name, so the formula.
    if (rc != 0) {
        DGCGAM_ERROR("Error while reading %s (dot %s, lpi %g, ang %g) (File %s line %d dd %s)", file.c_str(),
                     in.dot.c_str(), in.ruling, in.angle);
        name[0] = '\0';
    }
    if (!*name || strcasecmp(name, "none") == 0 || strcasecmp(name, "<none>") == 0)
        return formula(in, M, curve);
    if (M < 1)
        return kMeasuredBadMaxLevel;
    if (in.debug > 0)
        SCREEN_TRACE("DGCGAM", "Gamma compensation based on measurements");
    const int L = in.levels;
    std::vector<double> table;
    if (!allocateSteps(table, (long long)L + 1)) {
        DGCGAM_NO_MEMORY();
        return kMeasuredTableNoMemory;
    }
    CCurveResource* res = CCurveResourceOpenOld(in.curves, name);
    if (!res) {
        DGCGAM_ERROR("Cannot open DGC, SCRDGC or Lumaset file %s (File %s line %d dd %s)", name);
        return kMeasuredResourceNotOpened;
    }
    const int read =
        CCurveResourceGetCompensationTable(in.curves, res, L + 1, table.data(), "k", "process", "r", 0, 0, 0, 0, 0);
    CCurveResourceClose(in.curves, res);
    if (read != 0)
        return kMeasuredTableUnreadable;
    // The table comes in percent and is brought to levels: with L = 255 an entry of 50 becomes
    // 127.5.
    if (L != 100)
        for (double& t : table)
            t *= double(L) / 100.0;
    if (!allocateSteps(curve, (long long)M + 1)) {
        DGCGAM_NO_MEMORY();
        return kMeasuredCurveNoMemory;
    }
    int i = 0;
    for (int j = 0; j <= M; ++j) {
        const double d = double(j) * L / M;
        // Inverts the table in one pass: i never goes back, since d grows with j. It stops at the
        // first entry that reaches d, so the entry before is below d and the divisor further down
        // is positive. Entries 120 and 122 at 100 and 101 give 100.5 for d = 121.
        while (i <= L && table[size_t(i)] < d)
            ++i;
        if (i > L)
            curve[size_t(j)] = L; // the table never reaches this tone: the full tone
        else if (i == 0)
            curve[size_t(j)] = 0;
        else
            curve[size_t(j)] = (i - 1) + (d - table[size_t(i) - 1]) / (table[size_t(i)] - table[size_t(i) - 1]);
        if (in.debug > 8)
            SCREEN_TRACE("DGCGAM", "dens %f", curve[size_t(j)]);
    }
    return 0;
}

} // namespace

// A compensation name together with a block beats everything, the forced formula and the override
// included. Next comes the override, then a calibration string. Without any of these a gamType of
// 0 or 1 with a value below 8000000 takes the formula, and the rest the coded coefficients.
int densityMethod(const DensityInputs& in)
{
    int m = in.methodOverride;
    if (envSet("GAMMA_FORCE_FORMULA"))
        m = 1;
    if (envSet("GAMMA_SCRDGC") && in.hasBlock)
        return 3;
    if (m == 0) {
        if (!in.calibration.empty())
            return envSet("VANTRELCAL_FORCE_NONATURAL") ? 4 : 6;
        return in.gamType < 2 && in.gammaValue < 8000000 ? 1 : 2;
    }
    return m;
}

int densityCurve(const DensityInputs& in, std::vector<double>& curve)
{
    // Without a block there is no level count, and the curve gets 256 entries, 0 to 255.
    const int M = in.hasBlock ? in.maxLevel : 255;
    const int method = densityMethod(in);
    // Out of memory anywhere in a method gives that method's code.
    int step = method == 1 || method == 5 ? kDensityNoMemory : method == 3 ? kMeasuredTableNoMemory : kModelNoMemory;
    try {
        switch (method) {
        case 1: return formula(in, M, curve);
        case 2: {
            double s[4];
            codedCoefficients(in.gammaValue, s);
            return classicBuilder(in, M, s, curve);
        }
        case 4: {
            double s[4];
            // step follows the work, so that memory running out during the fit is reported as a
            // calibration failure and later as one of the model. It has to be set before the call
            // it describes.
            step = kCalibrationNoMemory;
            int result =
                fitClassicCalibration(in.calibration, in.dot, in.ruling, in.resolution, in.dgcMode, in.debug, s);
            step = kModelNoMemory;
            return result ? result : classicBuilder(in, M, s, curve);
        }
        case 3: return measuredCurve(in, M, curve);
        case 5: return linear(in, M, curve);
        case 6: {
            double s[4];
            step = kCalibrationNoMemory;
            int result =
                fitNaturalCalibration(in.calibration, in.dot, in.ruling, in.resolution, in.dgcMode, in.debug, s);
            step = kModelNoMemory;
            // A failed fit ends here with its own code, and the builder does not run on
            // coefficients that were not filled.
            return result ? result : naturalBuilder(in, M, s, curve);
        }
        default: return kDensityUnknownMethod;
        }
    } catch (const std::bad_alloc&) {
        DGCGAM_NO_MEMORY();
        return step;
    }
}

} // namespace dotsim
