// Curve library: compensation resources, record databases of screen rules
// and curves read through the record-database library.
#include "Imported/ToneCurveShared/ToneCurve.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/RecordBaseShared/RecordBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Made once, on the first call, and kept for the life of the process. The process locale is
    // left alone; under one with a decimal comma, plain strtod would stop at the dot of "0.5" and
    // parseNumber would refuse the text.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

} // namespace

// Settings shared by the calls of one user of the library. Resources keep no pointer to it, so
// closing a context does not touch the resources opened with it.
struct CCurveContext
{
    std::string root;
    int logLevel = 0;
    bool pressCurves = false;
    CCurveLogFunction log = nullptr;
    void* logUser = nullptr;

    void message(int type, const std::string& text) const
    {
        // A higher level lets lower types through: level 1 passes type 2, level 2 also type 1,
        // level 3 also type 0. In this file failures are sent as type 2 and a successful read as
        // type 0.
        if (log && logLevel > 0 && type >= 3 - logLevel)
            log(logUser, type, text.c_str());
    }
};

namespace {

// One line of choice for a compensation name. The patterns start as "*", so an item left out of
// the topic matches everything.
struct Rule
{
    std::string colour = "*", group = "*", dot = "*", ruling = "*", angle = "*";
    std::string ct, lw;
    // Tells an empty lw from a missing one: an empty lw is a valid answer for kind 2, while a
    // missing one falls back to ct.
    bool hasLw = false;
};

} // namespace

// Holds what was read from a file or built from measured values. The caller owns it until
// CCurveResourceClose. The inputs in curve must rise strictly, because curveAt searches them by
// halving and divides by their distance.
struct CCurveResource
{
    std::string fileName;
    int isReference = 0;
    std::vector<Rule> rules;
    std::vector<std::pair<double, double>> curve; // (in, out) percent, in rising
    bool pressCurve = false;
    // Read while measured values are being added, so it has to be set before them.
    bool optimize = false;
    double smoothingFactor = 0.0;
    // The aim of a measured curve: with one, measured values make the curve
    // that brings the measured behaviour onto the reference.
    std::vector<std::pair<double, double>> reference;
};

namespace {

std::string trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    // Blank text ends here; without this, substr would be called with npos and throw.
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool anyOrEqual(const std::string& pattern, const char* value)
{
    // A null value counts as empty text, so it fits a pattern of "*" or an empty pattern but no
    // named one. Letter case is ignored.
    return pattern == "*" || pattern.empty() || strcasecmp(pattern.c_str(), value ? value : "") == 0;
}

bool parseNumber(const std::string& s, double& v)
{
    // Needed because strtod on empty text stops at the end mark, which the test below would take
    // for a fully read number 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    v = cStrtod(s.c_str(), &end);
    // The whole text must be used up, so "12%" is refused, as are infinity and not-a-number. The
    // output is written even when the result is false.
    return end && *end == '\0' && std::isfinite(v);
}

bool rulingFits(const std::string& pattern, double ruling)
{
    if (pattern == "*" || pattern.empty())
        return true;
    // The search starts at the second character, so a leading minus stays a sign and is not taken
    // for a range.
    const size_t dash = pattern.find('-', 1);
    double lo = 0, hi = 0;
    if (dash == std::string::npos) {
        if (!parseNumber(pattern, lo))
            return false;
        // A single number allows half a unit either way: "150" fits 149.5 to 150.5. A range such
        // as "133-150" has exact ends, both included.
        return std::fabs(ruling - lo) <= 0.5;
    }
    if (!parseNumber(trim(pattern.substr(0, dash)), lo) || !parseNumber(trim(pattern.substr(dash + 1)), hi))
        return false;
    return ruling >= lo && ruling <= hi;
}

bool angleFits(const std::string& pattern, double angle)
{
    double a = 0;
    if (pattern == "*" || pattern.empty())
        return true;
    if (!parseNumber(pattern, a))
        return false;
    // Whole turns drop out, and the shorter way round is compared. Pattern 0 and angle 359.8
    // differ by 359.8 one way and 0.2 the other, so they fit.
    double diff = std::fmod(std::fabs(angle - a), 360.0);
    diff = std::min(diff, 360.0 - diff);
    return diff <= 0.5;
}

// "x:y x:y ..." with x rising within 0..100.
bool parsePoints(const std::string& text, std::vector<std::pair<double, double>>& out)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t b = text.find_first_not_of(" \t,", pos);
        if (b == std::string::npos)
            break;
        size_t e = text.find_first_of(" \t,", b);
        if (e == std::string::npos)
            e = text.size();
        const std::string item = text.substr(b, e - b);
        const size_t colon = item.find(':');
        double x = 0, y = 0;
        // The last point already in the output is part of the check, so inputs must go on rising
        // across several items. Equal inputs are refused too, which keeps curveAt from dividing by
        // zero. Outputs may be any finite number.
        if (colon == std::string::npos || !parseNumber(item.substr(0, colon), x)
            || !parseNumber(item.substr(colon + 1), y) || x < 0 || x > 100 || (!out.empty() && x <= out.back().first))
            return false;
        out.emplace_back(x, y);
        pos = e;
    }
    // A blank item passes if earlier items gave points, but a curve cannot begin with one. After a
    // failure the points already added stay in the output, so callers give up the whole resource.
    return !out.empty();
}

// Samples of press curves: enough that the linear pieces stay within a
// hundredth of a percent of the power curve.
constexpr int kPressCurveSamples = 201;

// The starting midpoint of -1 and the empty family are both refused by pressCurvePoints, so a
// topic must state these two. Without min and max the full range applies.
struct PressCurve
{
    std::string family;
    double midpoint = -1, low = 0, high = 100;
};

// Family "E": a power curve through (50, midpoint) over the tone 0..100,
// scaled into [min, max]; "E" with midpoint 50 is the straight line.
bool pressCurvePoints(const PressCurve& p, std::vector<std::pair<double, double>>& out)
{
    // The midpoint must lie strictly inside the range: 0 would need the logarithm of zero, and 100
    // would give exponent 0, a flat line.
    if (strcasecmp(p.family.c_str(), "E") != 0 || !(p.midpoint > 0 && p.midpoint < 100) || !(p.low >= 0)
        || !(p.high <= 100) || !(p.low < p.high))
        return false;
    // Solves 0.5 to the power e = midpoint / 100. Midpoint 50 gives 1, the straight line; 65 gives
    // about 0.62. With min 10 and max 90, midpoint 65 yields 10 + 80 * 0.65 = 62 at tone 50, so
    // the midpoint is relative to the range.
    const double exponent = std::log(p.midpoint / 100.0) / std::log(0.5);
    out.clear();
    for (int i = 0; i < kPressCurveSamples; ++i) {
        // The 201 samples lie half a percent apart and include both ends, so the curve starts at
        // min and finishes at max.
        const double x = 100.0 * i / (kPressCurveSamples - 1);
        out.emplace_back(x, p.low + (p.high - p.low) * std::pow(x / 100.0, exponent));
    }
    return true;
}

// The resource's topics through the record-database reader: "rule..."
// topics in file order, the "curve" topic; a value may end in a " #" comment.
bool readResource(const std::string& path, CCurveResource& res)
{
    std::string text, why;
    // Anything but a regular file within the reader's size limit ends the read. On any failure
    // here the resource may be partly filled, and callers discard it.
    if (WideFile::ReadRegularFile(path, rdb::kMaxFileBytes, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    const std::optional<rdb::Document> doc = rdb::parse(text.data(), text.size());
    if (!doc)
        return false;
    for (const rdb::Topic& topic : doc->topics) {
        // The first four letters are enough, so "rule1" and "Rule_black" are both rules. Topics of
        // other names are passed over, although an item without a value in any topic refuses the
        // file.
        const bool rule = strncasecmp(topic.name.c_str(), "rule", 4) == 0;
        const bool curve = strcasecmp(topic.name.c_str(), "curve") == 0;
        const bool press = strcasecmp(topic.name.c_str(), "presscurve") == 0;
        PressCurve pc;
        if (rule)
            res.rules.emplace_back();
        for (const rdb::Item& item : topic.items) {
            if (!item.value)
                return false;
            const std::string key = trim(item.key);
            std::string value = trim(*item.value);
            // The blank before the sign is required: "Coated #1" is cut to "Coated", while
            // "Coated#1" stays whole.
            const size_t hash = value.find(" #");
            if (hash != std::string::npos)
                value = trim(value.substr(0, hash));
            if (rule) {
                Rule& r = res.rules.back();
                // Keys are compared with their exact case, unlike topic names. Unknown keys are
                // ignored.
                if (key == "color")
                    r.colour = value;
                else if (key == "colorgroup")
                    r.group = value;
                else if (key == "dot")
                    r.dot = value;
                else if (key == "ruling")
                    r.ruling = value;
                else if (key == "angle")
                    r.angle = value;
                else if (key == "ct")
                    r.ct = value;
                else if (key == "lw") {
                    r.lw = value;
                    r.hasLw = true;
                }
            } else if (curve && key == "points") {
                // Long curves go over several items: each continues the last.
                if (!parsePoints(value, res.curve))
                    return false;
            } else if (press) {
                // Points at the field a numeric key fills, and is null for "family" and for
                // unknown keys, which therefore skip the number check.
                double* number = key == "midpoint" ? &pc.midpoint
                                 : key == "min"    ? &pc.low
                                 : key == "max"    ? &pc.high
                                                   : nullptr;
                if (key == "family")
                    pc.family = value;
                else if (number && !parseNumber(value, *number))
                    return false;
            }
        }
        // Evaluated after the whole topic, as its items may come in any order. The samples replace
        // points from an earlier curve topic. They end at input 100, so curve points that follow
        // cannot rise any further and refuse the file.
        if (press) {
            if (!pressCurvePoints(pc, res.curve))
                return false;
            res.pressCurve = true;
        }
    }
    // A file without a curve is still a success here. Callers that need points have to look for an
    // empty curve themselves.
    return true;
}

// Straight-line interpolation between the neighbouring points. The curve must not be empty, so
// callers test that first. Inputs beyond either end get the value of that end.
double curveAt(const std::vector<std::pair<double, double>>& c, double x)
{
    if (x <= c.front().first)
        return c.front().second;
    if (x >= c.back().first)
        return c.back().second;
    // Finds the first point whose input is greater than x. The two returns above have dealt with
    // the ends, so there is a point on both sides. With (0,0), (50,65) and x = 25, the share is
    // 0.5 and the result 32.5.
    const auto hi = std::upper_bound(c.begin(), c.end(), x,
                                     [](double v, const std::pair<double, double>& p) { return v < p.first; });
    const auto lo = hi - 1;
    const double t = (x - lo->first) / (hi->first - lo->first);
    return lo->second + t * (hi->second - lo->second);
}

// The input at which a piecewise-linear curve reaches a value: the first
// crossing, else the end nearer to it.
double inputAt(const std::vector<std::pair<double, double>>& c, double value)
{
    for (size_t i = 1; i < c.size(); ++i) {
        const double y0 = c[i - 1].second, y1 = c[i].second;
        // Flat pieces are skipped, since dividing by their height would fail; their value is still
        // met at the end of a sloping neighbour. Falling pieces are handled as well. With (0,0),
        // (50,65) the value 32.5 gives input 25.
        if (y0 != y1 && ((y0 <= value && value <= y1) || (y1 <= value && value <= y0)))
            return c[i - 1].first + (value - y0) / (y1 - y0) * (c[i].first - c[i - 1].first);
    }
    // Reached when the value lies outside everything the curve covers, or when the curve has a
    // single point or is flat.
    return std::fabs(value - c.front().second) <= std::fabs(value - c.back().second) ? c.front().first : c.back().first;
}

// For each input the one whose measured value the reference asks for.
std::vector<std::pair<double, double>> compensationOf(const std::vector<std::pair<double, double>>& measured,
                                                      const std::vector<std::pair<double, double>>& reference)
{
    // Turns the measured curve round against the reference, at every whole percent. If 50 prints
    // as 65 on a straight piece from zero and the reference asks for 50 at 50, the entry at 50
    // becomes 50 / 65 * 50, about 38.5.
    std::vector<std::pair<double, double>> points;
    for (int x = 0; x <= 100; ++x)
        points.emplace_back(double(x), std::clamp(inputAt(measured, curveAt(reference, double(x))), 0.0, 100.0));
    return points;
}

bool climbsOut(const std::string& name)
{
    size_t pos = 0;
    // Runs up to and including the length, so a last piece after a closing slash is looked at too.
    while (pos <= name.size()) {
        size_t e = name.find('/', pos);
        if (e == std::string::npos)
            e = name.size();
        // Only a whole piece of two dots counts: "a/../b" climbs, "a..b/c" does not.
        if (name.compare(pos, e - pos, "..") == 0 && e - pos == 2)
            return true;
        pos = e + 1;
    }
    return false;
}

} // namespace

CCurveContext* CCurveInitByRootDir(const char* rootDir)
{
    if (!rootDir || !*rootDir)
        return nullptr;
    // Just the root is given, so logging and press curves start switched off. The caller releases
    // the context with CCurveExit. The folder itself is not looked at here.
    return new CCurveContext{rootDir};
}

CCurveContext* CCurveInit()
{
    std::string root;
    // Without this logical name there is no default root and the result is null, as it is when the
    // name stands for empty text.
    if (!lognam("ZQ_DATA_DGC", root))
        return nullptr;
    return CCurveInitByRootDir(root.c_str());
}

void CCurveExit(CCurveContext* context) { delete context; }

int CCurveGetRootDir(CCurveContext* context, char* buffer, int capacity)
{
    if (!context || !buffer || capacity < 1)
        return kCCurveBadArgument;
    // Equality is too long as well, because the end mark needs a byte: a root of 10 characters
    // needs a capacity of 11. The buffer is untouched in that case.
    if (context->root.size() >= static_cast<std::size_t>(capacity))
        return kCCurveNameTooLong;
    std::memcpy(buffer, context->root.c_str(), context->root.size() + 1);
    return 0;
}

int CCurveSetTandemaSupport(CCurveContext* context, int enable)
{
    if (!context)
        return kCCurveBadArgument;
    // Consulted when CCurveResourceOpenOld opens a resource, so resources already open are not
    // affected.
    context->pressCurves = enable != 0;
    return 0;
}

void CCurveSetLogLevel(CCurveContext* context, int level)
{
    if (context)
        context->logLevel = level;
}

void CCurveSetLogFunction(CCurveContext* context, CCurveLogFunction function, void* user)
{
    if (!context)
        return;
    // The user pointer is handed back unchanged with each message, so it has to stay valid as long
    // as the function is set. A null function turns messages off.
    context->log = function;
    context->logUser = user;
}

CCurveResource* CCurveResourceOpenOld(CCurveContext* context, const char* name)
{
    if (!context || !name || !*name)
        return nullptr;
    std::string path = name;
    // A name starting with a slash is used as it is. Other names are taken below the root and may
    // not contain a ".." piece.
    if (path[0] != '/') {
        if (climbsOut(path)) {
            context->message(2, std::string("resource name leaves the root folder: ") + name);
            return nullptr;
        }
        path = context->root + "/" + path;
    }
    const size_t slash = path.rfind('/');
    // Looks for a dot from the last slash onwards, so one in a folder name does not count:
    // "/data/v1.2/offset" still gets the ending, while "offset.dgc" keeps its own.
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        path += ".scrdgc";
    auto* res = new CCurveResource;
    if (!readResource(path, *res)) {
        delete res;
        context->message(2, "cannot read resource " + path);
        return nullptr;
    }
    // Can be tested only after reading, because the topics in the file tell whether it is a press
    // curve. The object is still owned here and must be deleted before returning.
    if (res->pressCurve && !context->pressCurves) {
        delete res;
        context->message(2, "press curves are not enabled: " + path);
        return nullptr;
    }
    context->message(0, "resource " + path + " read");
    return res;
}

void CCurveResourceClose(CCurveContext*, CCurveResource* resource) { delete resource; }

int CCurveResourceGetCompensationName(CCurveContext* context, CCurveResource* resource, char* out, const char* colour,
                                      const char* colourGroup, const char* dot, double ruling, double angle, int kind)
{
    if (!context || !resource || !out || (kind != 1 && kind != 2))
        return kCCurveBadArgument;
    // Cleared before the search, so when no rule fits the caller gets an empty name together with
    // the success code 0.
    out[0] = '\0';
    // The first rule that fits in all five patterns wins, in file order, so narrow rules have to
    // stand above general ones in the resource.
    for (const Rule& r : resource->rules) {
        if (!anyOrEqual(r.colour, colour) || !anyOrEqual(r.group, colourGroup) || !anyOrEqual(r.dot, dot)
            || !rulingFits(r.ruling, ruling) || !angleFits(r.angle, angle))
            continue;
        const std::string& name = kind == 2 && r.hasLw ? r.lw : r.ct;
        // There is no capacity argument: the caller must supply 256 bytes. A longer name is
        // refused and not cut, as a shortened name could be that of another compensation.
        if (name.size() > 255)
            return kCCurveNameTooLong;
        std::snprintf(out, 256, "%s", name.c_str());
        return 0;
    }
    return 0;
}

int CCurveResourceGetCompensationTable(CCurveContext* context, CCurveResource* resource, int n, double* out,
                                       const char*, const char*, const char*, int, int, int, int, int)
{
    // At least two entries are needed, as the step divides by n - 1.
    if (!context || !resource || !out || n < 2)
        return kCCurveBadArgument;
    if (resource->curve.empty())
        return kCCurveNoCurve;
    // Spreads n inputs evenly over 0 to 100 with both ends included; n = 5 gives 0, 25, 50, 75 and
    // 100. The unnamed arguments have no influence on the result.
    for (int i = 0; i < n; ++i)
        out[i] = curveAt(resource->curve, double(i) * 100.0 / double(n - 1));
    return 0;
}

int CCurveResourceGetCompensationTableAdvanced(CCurveContext* context, CCurveResource* resource, int n,
                                               const double* in, double* out, const char*, const char*, const char*,
                                               int, int, int, int, int)
{
    if (!context || !resource || !in || !out || n < 2)
        return kCCurveBadArgument;
    if (resource->curve.empty())
        return kCCurveNoCurve;
    // The inputs are percentages chosen by the caller, in any order. Those beyond the curve's ends
    // get the value of the nearer end.
    for (int i = 0; i < n; ++i)
        out[i] = curveAt(resource->curve, in[i]);
    return 0;
}

namespace {

standin::CallJournal& dgcJournal()
{
    // A single journal for the whole process, created on first use and shared by all contexts.
    static standin::CallJournal j;
    return j;
}

// Records the call; true when a test asked it to fail.
bool dgcEnter(const char* function, const std::string& argument) { return dgcJournal().enter(function, argument); }

} // namespace

CCurveResource* CCurveDGCOpen(CCurveContext* context, const char* path, int referenceKind)
{
    // The journal comes first in the condition, so calls with bad arguments are recorded as well.
    // The later functions that use it keep the same order.
    if (dgcEnter("CCurveDGCOpen", path ? path : "") || !context || !path || !*path)
        return nullptr;
    const std::string file = path;
    auto res = std::make_unique<CCurveResource>();
    // A file holding just rules is a failure here, because this call promises a curve. The path is
    // used as given, without adding the root or an ending.
    if (!readResource(file, *res) || res->curve.empty()) {
        context->message(2, "cannot read curve " + file);
        return nullptr;
    }
    const size_t slash = file.find_last_of('/');
    res->fileName = slash == std::string::npos ? file : file.substr(slash + 1);
    // With 0 or 1 the caller decides. Any other number leaves it to the name of the folder holding
    // the file: "/data/refdgc/a.dgc" is a reference, "/data/a.dgc" is not.
    if (referenceKind == 0 || referenceKind == 1) {
        res->isReference = referenceKind;
    } else {
        const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
        const size_t up = folder.find_last_of('/');
        res->isReference = (up == std::string::npos ? folder : folder.substr(up + 1)) == "refdgc" ? 1 : 0;
    }
    // Ownership passes to the caller. Until this point the smart pointer frees the object on the
    // early returns.
    return res.release();
}

CCurveResource* CCurveDGCNewFromASCIIFile(CCurveContext* context, const char* path, int referenceKind, int decimalPoint)
{
    // Numbers are read with a dot, so no other decimal sign is accepted. This refusal comes before
    // the journal and leaves no entry there.
    if (decimalPoint != '.')
        return nullptr;
    return CCurveDGCOpen(context, path, referenceKind);
}

namespace {

// The curve's points as a ".dgc" resource, beside the target first and then
// renamed over it.
int writeCurveFile(const CCurveResource& curve, const std::string& target)
{
    // Checked before anything is written, so an empty curve leaves an existing target as it was.
    if (curve.curve.empty())
        return kCCurveNoCurve;
    std::ostringstream out;
    // The classic locale writes a decimal dot and no digit grouping, which is the form parseNumber
    // reads back. Seventeen digits are enough to return the same double after reading.
    out.imbue(std::locale::classic());
    out.precision(17);
    out << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]";
    // An item holds at most 255 bytes: a few points per item.
    constexpr size_t kPointsPerItem = 5;
    for (size_t i = 0; i < curve.curve.size(); ++i) {
        // Starts a new item after every fifth point, so 101 points fill 21 items. readResource
        // joins them again, which works because the points are written in rising order.
        if (i % kPointsPerItem == 0)
            out << "\npoints =";
        out << ' ' << curve.curve[i].first << ':' << curve.curve[i].second;
    }
    out << '\n';
    // Lies in the target's own folder, so the rename stays within one file system and replaces the
    // old file in one step.
    const std::string temporary = target + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        // Forces the text out before the state is tested, so a full disk shows up here and not
        // after the rename. A file that could not be opened is caught by the same test.
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return kCCurveBadArgument;
        }
    }
    // The block above has closed the file by now. If the rename fails, the old target is still
    // whole and the temporary file is removed. Failed writes return the same code as bad
    // arguments.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return kCCurveBadArgument;
    }
    return 0;
}

} // namespace

int CCurveDGCSaveAsASCII(CCurveContext* context, CCurveResource* curve, const char* path, int decimalPoint)
{
    // A failure requested through the journal returns kCCurveNoCurve, the code an empty curve also
    // gives.
    if (dgcEnter("CCurveDGCSaveAsASCII", path ? path : ""))
        return kCCurveNoCurve;
    if (!context || !curve || !path || !*path || decimalPoint != '.')
        return kCCurveBadArgument;
    return writeCurveFile(*curve, path);
}

int CCurveDGCSaveAsRef(CCurveContext* context, CCurveResource* curve, const char* name)
{
    if (dgcEnter("CCurveDGCSaveAsRef", name ? name : ""))
        return kCCurveNoCurve;
    // One plain name inside the store's reference folder.
    if (!context || !curve || !name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0
        || std::strcmp(name, "..") == 0)
        return kCCurveBadArgument;
    // Adds a slash unless the root already ends in one, so both "/data" and "/data/" lead to
    // "/data/refdgc".
    const std::string folder =
        context->root + (context->root.empty() || context->root.back() == '/' ? "" : "/") + "refdgc";
    ::mkdir(folder.c_str(), 0777);
    // The result of mkdir is not looked at, since the folder normally exists already; any other
    // trouble shows when the file is written. CCurveDGCSetReference searches this same place
    // first.
    return writeCurveFile(*curve, folder + "/" + name + ".dgc");
}

int CCurveDGCIsRef(CCurveContext* context, CCurveResource* resource, int* isReference)
{
    if (dgcEnter("CCurveDGCIsRef", resource ? resource->fileName : ""))
        return kCCurveNoCurve;
    // The flag was settled when the resource was opened. A curve made by CCurveDGCNew has 0, and
    // saving it as a reference does not change that.
    if (!context || !resource || !isReference)
        return kCCurveBadArgument;
    *isReference = resource->isReference;
    return 0;
}

int CCurveResourceGetName(CCurveContext* context, CCurveResource* resource, char* buffer, int capacity)
{
    if (dgcEnter("CCurveResourceGetName", resource ? resource->fileName : ""))
        return kCCurveNoCurve;
    if (!context || !resource || !buffer || capacity <= 0)
        return kCCurveBadArgument;
    // Room for the end mark is counted, as in CCurveGetRootDir, and a name that does not fit is
    // not cut.
    if (resource->fileName.size() >= static_cast<size_t>(capacity))
        return kCCurveNameTooLong;
    std::memcpy(buffer, resource->fileName.c_str(), resource->fileName.size() + 1);
    return 0;
}

int CCurveResourceGetCompensationValue(CCurveContext* context, CCurveResource* resource, double inPercent,
                                       double* outPercent, const char*, const char*, const char*, int, int, int)
{
    if (dgcEnter("CCurveResourceGetCompensationValue", resource ? resource->fileName : ""))
        return kCCurveNoCurve;
    // Written as a negated range so that not-a-number is refused too. Values outside 0 to 100 are
    // an error here, where the table functions hold them at the ends.
    if (!context || !resource || !outPercent || !(inPercent >= 0.0 && inPercent <= 100.0))
        return kCCurveBadArgument;
    if (resource->curve.empty())
        return kCCurveNoCurve;
    *outPercent = curveAt(resource->curve, inPercent);
    return 0;
}

CCurveResource* CCurveResourceOpen(CCurveContext* context, const char* path)
{
    if (dgcEnter("CCurveResourceOpen", path ? path : "") || !context || !path || !*path)
        return nullptr;
    auto res = std::make_unique<CCurveResource>();
    // An empty curve is accepted, so a resource made of rules alone can be opened this way. The
    // functions that read values report the missing curve later.
    if (!readResource(path, *res))
        return nullptr;
    const std::string file = path;
    const size_t slash = file.find_last_of('/');
    res->fileName = slash == std::string::npos ? file : file.substr(slash + 1);
    return res.release();
}

char** CCurveListResources(CCurveContext* context, int kind)
{
    if (dgcEnter("CCurveListResources", std::to_string(kind)) || !context || kind != 3)
        return nullptr;
    std::vector<std::string> names;
    std::error_code ec;
    // Looks at the root folder itself and not at folders below it. With the error code argument, a
    // root that cannot be opened yields no entries instead of an exception, and the result is
    // null.
    for (const auto& entry : std::filesystem::directory_iterator(context->root, ec))
        if (entry.path().extension() == ".dgc" && entry.is_regular_file(ec))
            names.push_back(entry.path().filename().string());
    if (names.empty())
        return nullptr;
    // The order of a directory listing is not defined, so sorting gives callers a stable one.
    std::sort(names.begin(), names.end());
    // One block: the pointers, their null end, then the texts.
    size_t bytes = (names.size() + 1) * sizeof(char*);
    for (const auto& n : names)
        bytes += n.size() + 1;
    // Allocated with malloc in one piece, so the caller releases pointers and texts together with
    // a single free. Two names of five letters need three pointers and twelve bytes of text.
    auto** list = static_cast<char**>(std::malloc(bytes));
    if (!list)
        return nullptr;
    // The texts start behind the null entry. Keeping the pointers in front leaves them correctly
    // aligned.
    char* text = reinterpret_cast<char*>(list + names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(text, names[i].c_str(), names[i].size() + 1);
        list[i] = text;
        text += names[i].size() + 1;
    }
    list[names.size()] = nullptr;
    return list;
}

std::vector<std::string> CCurveCallJournal() { return dgcJournal().lines(); }
void CCurveClearCallJournal() { dgcJournal().clear(); }
void CCurveFailCall(const char* function, int n) { dgcJournal().failCall(function, n); }

CCurveResource* CCurveDGCNew(CCurveContext* context, const char* name)
{
    if (dgcEnter("CCurveDGCNew", name ? name : "") || !context || !name || !*name)
        return nullptr;
    // Nothing is written to disk. The curve has no points until measured values are added, and
    // saving it or reading from it before that returns kCCurveNoCurve.
    auto res = std::make_unique<CCurveResource>();
    res->fileName = std::string(name) + ".dgc";
    return res.release();
}

int CCurveDGCAddMeasuredValues(CCurveContext* context, CCurveResource* curve, int count, const double* inputs,
                               const double* outputs, int flags)
{
    if (dgcEnter("CCurveDGCAddMeasuredValues", curve ? curve->fileName : ""))
        return kCCurveNoCurve;
    if (!context || !curve || count < 1 || !inputs || !outputs || flags != 0)
        return kCCurveBadArgument;
    // The map sorts the inputs and gathers repeated ones, which provides the strictly rising order
    // curveAt needs. Measurements 50:64, 0:0 and 50:66 become (0,0) and (50,65).
    std::map<double, std::pair<double, int>> sums;
    for (int i = 0; i < count; ++i) {
        // A single bad value refuses the whole call, and the curve held so far stays as it was.
        if (!(inputs[i] >= 0.0 && inputs[i] <= 100.0) || !std::isfinite(outputs[i]))
            return kCCurveBadArgument;
        auto& [sum, n] = sums[inputs[i]];
        sum += outputs[i];
        ++n;
    }
    std::vector<std::pair<double, double>> points;
    for (const auto& [in, sum] : sums)
        points.emplace_back(in, sum.first / sum.second);
    if (curve->optimize) {
        // Pool adjacent violators: blocks of (mean, weight) that never fall.
        std::vector<std::pair<double, int>> blocks;
        for (const auto& point : points) {
            blocks.emplace_back(point.second, 1);
            // Repeats because a merge lowers the block and may put it below the one before.
            // Outputs 35, 40, 20 first join 40 and 20 to 30, then 35 and 30 with weights 1 and 2
            // to about 31.7.
            while (blocks.size() > 1 && blocks[blocks.size() - 2].first > blocks.back().first) {
                // A copy, because pop_back destroys the element it was taken from.
                const auto last = blocks.back();
                blocks.pop_back();
                auto& previous = blocks.back();
                previous.first = (previous.first * previous.second + last.first * last.second)
                                 / double(previous.second + last.second);
                previous.second += last.second;
            }
        }
        // Writes each block's mean back to the points it covers. The weights add up to the number
        // of points, so the index stays within range.
        size_t i = 0;
        for (const auto& [mean, weight] : blocks)
            for (int k = 0; k < weight; ++k)
                points[i++].second = mean;
    }
    // Comes after the smoothing into a rising curve, because inputAt takes the first crossing and
    // dips would give it several. The reference therefore has to be set before the values are
    // added.
    if (!curve->reference.empty())
        points = compensationOf(points, curve->reference);
    // Replaces the whole curve: values from an earlier call are not combined with these.
    curve->curve = std::move(points);
    return 0;
}

int CCurveDGCSetReference(CCurveContext* context, CCurveResource* curve, const char* name)
{
    if (dgcEnter("CCurveDGCSetReference", name ? name : ""))
        return kCCurveNoCurve;
    // Accepts the same plain names as CCurveDGCSaveAsRef, without the ending, which is added
    // below.
    if (!context || !curve || !name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0
        || std::strcmp(name, "..") == 0)
        return kCCurveBadArgument;
    const std::string root = context->root + (context->root.empty() || context->root.back() == '/' ? "" : "/");
    // The reference folder goes before the root, so of two files with the same name the one in
    // refdgc is used. One that cannot be read or has no points lets the search go on.
    for (const std::string& path : {root + "refdgc/" + name + ".dgc", root + name + ".dgc"}) {
        // Fresh for each path, so a partly read first file leaves nothing behind for the second.
        CCurveResource found;
        if (readResource(path, found) && !found.curve.empty()) {
            // A copy of the points, so later changes to the file have no effect. The curve already
            // held is not recalculated; the reference counts from the next call that adds values.
            curve->reference = found.curve;
            return 0;
        }
    }
    context->message(2, std::string("no reference curve ") + name);
    return kCCurveNoCurve;
}

int CCurveDGCGetDotGainTableAdvanced(CCurveContext* context, CCurveResource* curve, int count, const double* inputs,
                                     double* outputs)
{
    if (dgcEnter("CCurveDGCGetDotGainTableAdvanced", curve ? curve->fileName : ""))
        return kCCurveNoCurve;
    // One input is enough here, unlike in the compensation tables, as nothing is divided by the
    // count.
    if (!context || !curve || count < 1 || !inputs || !outputs)
        return kCCurveBadArgument;
    if (curve->curve.empty())
        return kCCurveNoCurve;
    for (int i = 0; i < count; ++i)
        outputs[i] = curveAt(curve->curve, inputs[i]);
    return 0;
}

int CCurveDGCSetOptimize(CCurveContext* context, CCurveResource* curve, int optimize)
{
    if (dgcEnter("CCurveDGCSetOptimize", curve ? curve->fileName : ""))
        return kCCurveNoCurve;
    if (!context || !curve)
        return kCCurveBadArgument;
    // Takes effect the next time measured values are added and leaves the present points alone.
    curve->optimize = optimize != 0;
    return 0;
}

int CCurveDGCSetSmoothingFactor(CCurveContext* context, CCurveResource* curve, double factor)
{
    if (dgcEnter("CCurveDGCSetSmoothingFactor", curve ? curve->fileName : ""))
        return kCCurveNoCurve;
    // The negated comparison turns away not-a-number along with negative factors.
    if (!context || !curve || !(factor >= 0.0))
        return kCCurveBadArgument;
    curve->smoothingFactor = factor;
    return 0;
}
