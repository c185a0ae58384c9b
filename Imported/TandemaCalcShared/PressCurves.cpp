// Press curves, their fit and the curve-set files of the calculator.
#include "Imported/TandemaCalcShared/PressCurves.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/WideFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <sstream>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // The locale object is made once, on the first call, and kept for the life of the process, so
    // later calls allocate nothing.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

} // namespace

namespace TandemaCalculator {

namespace {

// Solves 0.5^g = midpoint / 100 for g: midpoint 50 gives 1, 25 gives 2 and 75 gives about 0.415.
// The midpoint must stay within 1..99, since 0 has no finite logarithm and 100 would give the
// exponent 0, a flat curve.
double exponentOfMidpoint(int midpoint) { return std::log(midpoint / 100.0) / std::log(0.5); }

std::string trim(const std::string& s)
{
    // The '\r' matters for files with CRLF line ends, because std::getline removes only the '\n'.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    // Besides giving a relative path, this return keeps back() below from being called on an empty
    // string, which is undefined.
    if (folder.empty())
        return name;
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

TDCALC_CInk parseInk(const std::string& text)
{
    // Only the first bar splits: "A|B|C" gives book "A" and name "B|C". Text without a bar is all
    // name, with an empty book.
    const size_t bar = text.find('|');
    const std::string book = bar == std::string::npos ? std::string() : trim(text.substr(0, bar));
    const std::string name = trim(bar == std::string::npos ? text : text.substr(bar + 1));
    return TDCALC_CInk(book, name, name);
}

} // namespace

TDCALC_CTandemaCurve::TDCALC_CTandemaCurve(CErrorHandler*) {}

bool TDCALC_CTandemaCurve::SetTandemaParameters(char family, int midpoint, double minimum, double maximum)
{
    // The range test is a negated "is inside" so that NaN is refused too, as every ordered
    // comparison with NaN is false. A refused call leaves the curve as it was.
    if (family != 'E' || midpoint < 1 || midpoint > 99 || !(minimum >= 0.0 && minimum <= maximum && maximum <= 1.0))
        return false;
    family_ = family;
    midpoint_ = midpoint;
    minimum_ = minimum;
    maximum_ = maximum;
    return true;
}

bool TDCALC_CTandemaCurve::SetTDAdvancedParameters(double highlightAmount, int start, double shadowAmount, int end)
{
    // Equal start and end pass. The advanced values are only carried along and saved with the
    // curve; Evaluate does not use them.
    if (start < 0 || end > 100 || start > end)
        return false;
    advanced_ = true;
    advancedHighlight_ = highlightAmount;
    advancedStart_ = start;
    advancedShadow_ = shadowAmount;
    advancedEnd_ = end;
    return true;
}

bool TDCALC_CTandemaCurve::GetTDAdvancedParameters(double& highlightAmount, int& start, double& shadowAmount,
                                                   int& end) const
{
    if (!advanced_)
        return false;
    highlightAmount = advancedHighlight_;
    start = advancedStart_;
    shadowAmount = advancedShadow_;
    end = advancedEnd_;
    return true;
}

double TDCALC_CTandemaCurve::Evaluate(double t) const
{
    // Clamping first keeps std::pow away from a negative base, which gives NaN for a fractional
    // exponent. Example: minimum 0.1, maximum 0.9 and midpoint 25 (g = 2) give 0.1 + 0.8 * 0.25 =
    // 0.3 at t = 0.5.
    t = std::clamp(t, 0.0, 1.0);
    return minimum_ + (maximum_ - minimum_) * std::pow(t, exponentOfMidpoint(midpoint_));
}

int TDCALC_CTandemaCurve::FitTandemaCurveToPoints(const std::vector<CCurvePoint>& points, int mode, double& residual)
{
    if ((mode != 2 && mode != 12) || points.size() < 2)
        return 1;
    // The 1e-9 tolerance lets rounding noise at the ends through, and the tints are clamped before
    // use. NaN fails the test as well. Both early returns leave the curve and residual untouched.
    for (const CCurvePoint& p : points)
        if (!(p.x >= -1e-9 && p.x <= 1.0 + 1e-9 && p.y >= -1e-9 && p.y <= 1.0 + 1e-9))
            return 2;
    // For each midpoint the curve is linear in minimum and span: solve the
    // normal equations and keep the midpoint with the smallest error.
    double bestError = -1.0;
    int bestMidpoint = 50;
    double bestMinimum = 0.0, bestMaximum = 1.0;
    const double n = double(points.size());
    for (int m = 1; m <= 99; ++m) {
        const double g = exponentOfMidpoint(m);
        double sb = 0, sbb = 0, sv = 0, sbv = 0;
        for (const CCurvePoint& p : points) {
            // Here y is the tint and x the value, so y goes through the power and x is what the
            // line in b has to meet.
            const double b = std::pow(std::clamp(p.y, 0.0, 1.0), g);
            sb += b;
            sbb += b * b;
            sv += p.x;
            sbv += b * p.x;
        }
        // The determinant is near zero when all the b are practically equal, and no slope can then
        // be found. The fit falls back to a flat curve at the mean value: two points at tint 0.5
        // with values 0.2 and 0.4 give 0.3 throughout.
        const double det = n * sbb - sb * sb;
        double span = det > 1e-12 ? (n * sbv - sb * sv) / det : 0.0;
        double minimum = det > 1e-12 ? (sv - span * sb) / n : sv / n;
        // A press curve never falls and stays inside 0..1.
        span = std::max(span, 0.0);
        minimum = std::clamp(minimum, 0.0, 1.0);
        // The upper cap can shorten the span: minimum 0.2 with span 0.9 ends at 1.0, not 1.1.
        // Minimum <= maximum holds afterwards, as SetTandemaParameters also demands.
        double maximum = std::clamp(minimum + span, minimum, 1.0);
        // The error is measured again with the limited values, so midpoints compete on the curve
        // that would really be stored and not on the unlimited solution.
        double error = 0.0;
        for (const CCurvePoint& p : points) {
            const double d = minimum + (maximum - minimum) * std::pow(std::clamp(p.y, 0.0, 1.0), g) - p.x;
            error += d * d;
        }
        // A negative bestError means no candidate yet. The small margin keeps rounding noise from
        // replacing an equally good fit, so the lowest of tied midpoints stays.
        if (bestError < 0.0 || error < bestError - 1e-15) {
            bestError = error;
            bestMidpoint = m;
            bestMinimum = minimum;
            bestMaximum = maximum;
        }
    }
    family_ = 'E';
    midpoint_ = bestMidpoint;
    minimum_ = bestMinimum;
    maximum_ = bestMaximum;
    if (mode == 2)
        advanced_ = false;
    // Root mean square error on the value scale: deviations of 0.01 and -0.01 give 0.01.
    residual = std::sqrt(bestError / n);
    return 0;
}

// The third string is ignored; an ink is identified by its book and name alone.
TDCALC_CInk::TDCALC_CInk(const std::string& book, const std::string& name, const std::string&)
    : book_(book), name_(name)
{}

const TDCALC_CInk& TDCALC_CInk::OtherInks()
{
    static const TDCALC_CInk other("", "Other Inks", "Other Inks");
    return other;
}

// The same name in two books makes two different inks, and the comparison is case-sensitive.
bool TDCALC_CInk::operator==(const TDCALC_CInk& other) const { return book_ == other.book_ && name_ == other.name_; }

bool TDCALC_CTandemaStrategy::HasInk(const TDCALC_CInk& ink) const
{
    return std::any_of(curves_.begin(), curves_.end(), [&](const auto& entry) { return entry.first == ink; });
}

TDCALC_CTandemaCurve& TDCALC_CTandemaStrategy::GetTandemaCurve(const TDCALC_CInk& ink)
{
    for (auto& entry : curves_)
        if (entry.first == ink)
            return entry.second;
    linear_ = TDCALC_CTandemaCurve(nullptr);
    return linear_;
}

int TDCALC_CTandemaStrategy::SetTandemaCurve(const TDCALC_CInk& ink, const TDCALC_CTandemaCurve& curve)
{
    for (auto& entry : curves_)
        if (entry.first == ink) {
            entry.second = curve;
            return 0;
        }
    return 1;
}

int TDCALC_CTandemaStrategy::SetAllTDCurvesLinear()
{
    // The inks stay in the list; their advanced values are dropped together with the rest of the
    // curve.
    for (auto& entry : curves_)
        entry.second = TDCALC_CTandemaCurve(nullptr);
    return 0;
}

void TDCALC_CTandemaStrategy::AddInk(const TDCALC_CInk& ink)
{
    // An ink already present keeps its curve. New ones go to the end, so Curves() and a saved set
    // keep the order of adding.
    if (!HasInk(ink))
        curves_.emplace_back(ink, TDCALC_CTandemaCurve(nullptr));
}

double TDCALC_CDesiredCurveGroup::ValueAt(double tint) const
{
    // Without points the desired curve is the identity. Outside the range of the points the value
    // of the nearest end point holds; nothing is extrapolated.
    if (points.empty())
        return tint;
    if (tint <= points.front().first)
        return points.front().second;
    // The first point at or beyond the tint closes the segment, which relies on rising tints. With
    // 0:0 and 0.5:0.6, tint 0.25 gives 0.3. Two points on one tint form a step: for 0.5:0.4 and
    // 0.5:0.6, tint 0.5 gives 0.4, while tints just above it start from 0.6.
    for (size_t i = 1; i < points.size(); ++i)
        if (tint <= points[i].first) {
            const auto& [x0, y0] = points[i - 1];
            const auto& [x1, y1] = points[i];
            return x1 > x0 ? y0 + (tint - x0) / (x1 - x0) * (y1 - y0) : y1;
        }
    return points.back().second;
}

void TDCALC_CSetup::GetGroupNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& group : groups)
        names.push_back(group.first);
}

const TDCALC_CDesiredCurveGroup* TDCALC_CSetup::GetGroup(const std::string& name) const
{
    // With a repeated name the first group wins. The pointer leads into the groups vector, so it
    // must not be kept across a change of the setup.
    for (const auto& group : groups)
        if (group.first == name)
            return &group.second;
    return nullptr;
}

TDCALC_CTDCurveSet::TDCALC_CTDCurveSet(CErrorHandler& handler) : handler_(handler) {}

int TDCALC_CTDCurveSet::SetFilePaths(const char* resources, const char* curveSets, const char*, const char*,
                                     const char*) const
{
    // The paths are mutable, so this works on a const set. A null path becomes an empty one, on
    // which loading, filling from a template and saving refuse to work.
    resources_ = resources ? resources : "";
    curveSets_ = curveSets ? curveSets : "";
    return 0;
}

bool TDCALC_CTDCurveSet::read(const std::string& path)
{
    // Everything is parsed into locals and copied to the members only after the last line, so a
    // file that fails halfway leaves the present content intact. The callers set kind_ themselves.
    std::string text, why;
    if (WideFile::ReadRegularFile(path, 16 << 20, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    std::istringstream file(text);
    TDCALC_CTandemaStrategy strategy;
    TDCALC_CSetup setup;
    bool hasSetup = false;
    std::string author, note;
    std::string topic;
    TDCALC_CInk currentInk("", "", "");
    TDCALC_CDesiredCurveGroup* group = nullptr;
    std::string line;
    while (std::getline(file, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[') {
            // A lone "[" is refused here too, so the size() - 2 below cannot wrap around.
            if (line.back() != ']')
                return false;
            topic = trim(line.substr(1, line.size() - 2));
            group = nullptr;
            if (topic.rfind("ink ", 0) == 0) {
                currentInk = parseInk(topic.substr(4));
                // A second header for the same ink goes on with the curve already there, and its
                // keys override the earlier ones.
                strategy.AddInk(currentInk);
            } else if (topic.rfind("group ", 0) == 0) {
                setup.groups.emplace_back(trim(topic.substr(6)), TDCALC_CDesiredCurveGroup());
                // The pointer is taken anew after each addition, since emplace_back may move the
                // groups. Every header resets it, so keys cannot land in a group that has ended.
                group = &setup.groups.back().second;
                hasSetup = true;
            } else if (topic == "setup") {
                hasSetup = true;
            }
            continue;
        }
        // Only the first '=' separates, so "note = a=b" has the value "a=b". A line without '='
        // fails the whole file even under an unknown topic, whereas unknown topics and keys are
        // skipped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        std::istringstream in(value);
        // Numbers use '.' as the decimal point whatever the global locale is, matching the form
        // SaveCurveSet writes.
        in.imbue(std::locale::classic());
        if (topic == "set") {
            if (key == "author")
                author = value;
            else if (key == "note")
                note = value;
        } else if (topic.rfind("ink ", 0) == 0) {
            TDCALC_CTandemaCurve& curve = strategy.GetTandemaCurve(currentInk);
            if (key == "curve") {
                char family = 0;
                int midpoint = 0;
                double minimum = 0, maximum = 0;
                if (!(in >> family >> midpoint >> minimum >> maximum)
                    || !curve.SetTandemaParameters(family, midpoint, minimum, maximum))
                    return false;
            } else if (key == "advanced") {
                double a = 0, c = 0;
                int b = 0, d = 0;
                // The order is highlight amount, start, shadow amount, end, so the whole numbers
                // come second and fourth.
                if (!(in >> a >> b >> c >> d) || !curve.SetTDAdvancedParameters(a, b, c, d))
                    return false;
            }
        } else if (topic == "setup") {
            if (key == "name")
                setup.name = value;
            else if (key == "flag")
                setup.flag = value == "1";
        } else if (group) {
            if (key == "inks") {
                std::string item;
                std::istringstream list(value);
                // Blank items are skipped: "A|Cyan; ; B|Black;" gives two inks.
                while (std::getline(list, item, ';'))
                    if (!trim(item).empty())
                        group->inks.push_back(parseInk(item));
            } else if (key == "metric") {
                in >> group->metric;
            } else if (key == "curvetype") {
                in >> group->curveType;
            } else if (key == "curvename") {
                group->curveName = value;
            } else if (key == "points") {
                std::string pair;
                while (in >> pair) {
                    const size_t colon = pair.find(':');
                    if (colon == std::string::npos)
                        return false;
                    // Each of the pair's numbers whole: "0,5:1" is no point.
                    const std::string x = pair.substr(0, colon), y = pair.substr(colon + 1);
                    char* xEnd = nullptr;
                    char* yEnd = nullptr;
                    const double px = cStrtod(x.c_str(), &xEnd), py = cStrtod(y.c_str(), &yEnd);
                    // Empty halves need their own test, because strtod reads an empty string as 0
                    // with the end pointer on the terminator. It also accepts "inf" and "nan", and
                    // a NaN would break the ordering std::sort depends on.
                    if (x.empty() || y.empty() || *xEnd != '\0' || *yEnd != '\0' || !std::isfinite(px)
                        || !std::isfinite(py))
                        return false;
                    group->points.emplace_back(px, py);
                }
                // Establishes the rising tints ValueAt needs, whatever the order in the file.
                // Several "points" lines of one group are merged.
                std::sort(group->points.begin(), group->points.end());
            }
        }
    }
    strategy_ = strategy;
    setup_ = setup;
    hasSetup_ = hasSetup;
    author_ = author;
    note_ = note;
    return true;
}

int TDCALC_CTDCurveSet::LoadCurveSet(const std::string& fileName)
{
    // Refusing '/' keeps the name to an entry directly in the curve-set folder.
    if (fileName.empty() || fileName.find('/') != std::string::npos || curveSets_.empty())
        return 1;
    if (!read(joinPath(curveSets_, fileName)))
        return 1;
    // Set only after a successful read, because a non-zero kind_ is what makes GetCalculator hand
    // out a calculator.
    kind_ = 1;
    return 0;
}

int TDCALC_CTDCurveSet::LoadByName(const std::string& name) { return LoadCurveSet(name + ".tdmset") == 0 ? 0 : -1; }

int TDCALC_CTDCurveSet::FillFromTemplate(const std::string& templateFile, int flags)
{
    // Result 1 means refused arguments and 2 a template that could not be read. Templates have the
    // same format as curve sets.
    if (flags != 0 || templateFile.empty() || templateFile.find('/') != std::string::npos || resources_.empty())
        return 1;
    if (!read(joinPath(resources_, templateFile)))
        return 2;
    kind_ = 2;
    return 0;
}

void TDCALC_CTDCurveSet::GetListOfTDCurveSets(std::vector<std::string>& names, std::string&, std::string&) const
{
    names.clear();
    std::error_code ec;
    // The error_code forms report through ec where the others would throw, so a missing folder
    // simply gives an empty list. Names come without the extension, ready for LoadByName.
    for (std::filesystem::directory_iterator it(curveSets_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tdmset" && it->is_regular_file(ec))
            names.push_back(it->path().stem().string());
    // Directory iteration has no specified order, so sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
}

void TDCALC_CTDCurveSet::SetStrategy(const TDCALC_CTandemaStrategy& strategy, const std::string& author,
                                     const std::string& note)
{
    // The active setup and kind_ stay as they are, so a set that was never loaded or filled still
    // has no calculator after this.
    strategy_ = strategy;
    author_ = author;
    note_ = note;
}

int TDCALC_CTDCurveSet::AddInk(const TDCALC_CInk& ink)
{
    // Only an empty name is an error; an ink already present also returns 0 and keeps its curve.
    if (*ink.GetInkName() == '\0')
        return 1;
    strategy_.AddInk(ink);
    return 0;
}

int TDCALC_CTDCalculator::RegisterData(const std::vector<std::string>& names, const std::vector<int>& kinds,
                                       const std::vector<std::string>& labels, int, std::string& error,
                                       std::vector<std::string>& outputs)
{
    if (names.size() != kinds.size() || names.size() != labels.size()) {
        error = "names, kinds and labels differ in number";
        return 1;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || kinds[i] != 3) {
            error = names[i].empty() ? "data without a name" : "unknown data kind " + std::to_string(kinds[i]);
            return 1;
        }
        // Entries add up over several calls, duplicates included, until finish() clears them. The
        // caller's outputs list is likewise appended to, not cleared.
        data_.emplace_back(names[i], labels[i]);
        outputs.push_back(labels[i]);
    }
    return 0;
}

int TDCALC_CTDCalculator::Calculate(const TDCALC_CTDCalcOptions& options)
{
    if (options.GetFlags() != 0)
        return 1;
    lastAim_ = int(options.GetGreyBalanceAim());
    // Only the pending points are replaced. Results kept earlier stay readable until
    // EndCalculation decides on the new ones.
    pending_.clear();
    TDCALC_CTandemaStrategy wanted = aim_;
    const TDCALC_CTandemaStrategy press = set_.GetStrategy();
    for (const auto& [ink, printed] : press.Curves()) {
        const TDCALC_CTandemaCurve& target = wanted.GetTandemaCurve(ink);
        std::vector<CCurvePoint> points;
        for (int i = 0; i <= 50; ++i) {
            const double x = i / 50.0;
            // An aim outside what the press can print is pulled to its nearest end: aim 1.0 on a
            // press reaching 0.9 looks for 0.9. std::clamp needs its bounds in order, which
            // minimum <= maximum ensures.
            const double value = std::clamp(target.Evaluate(x), printed.Evaluate(0.0), printed.Evaluate(1.0));
            // The press curve rises, so bisection finds its inverse.
            double low = 0.0;
            double high = 1.0;
            // Sixty halvings shrink the interval to about the limit of double precision. Example:
            // a press with midpoint 25 prints t^2, so a straight aim at x = 0.64 gives the
            // compensated tint 0.8. On a flat press curve no value is below the target, and the
            // search runs down to 0.
            for (int step = 0; step < 60; ++step) {
                const double middle = 0.5 * (low + high);
                (printed.Evaluate(middle) < value ? low : high) = middle;
            }
            points.emplace_back(0.5 * (low + high), x, 0.0);
        }
        pending_.emplace_back(ink, std::move(points));
    }
    return 0;
}

int TDCALC_CTDCalculator::SetSamplePoints(const std::string& group, const std::vector<CCurvePoint>& samples)
{
    const TDCALC_CSetup* setup = set_.GetActiveSetup();
    if (!setup || !setup->GetGroup(group))
        return 1;
    std::vector<double> tints;
    for (const CCurvePoint& sample : samples)
        tints.push_back(sample.x);
    for (auto& [name, kept] : samples_)
        if (name == group) {
            // A second call for a group replaces its tints and does not add to them.
            kept = std::move(tints);
            return 0;
        }
    samples_.emplace_back(group, std::move(tints));
    return 0;
}

int TDCALC_CTDCalculator::GetCurvePoints(const std::string& group, std::vector<CCurvePoint>& points) const
{
    points.clear();
    for (const auto& [name, tints] : samples_)
        if (name == group) {
            // Values are worked out at each call from the setup active now, not from the one
            // present when the samples were set. An empty sample list succeeds with no points.
            for (double tint : tints)
                points.push_back(GetPointAt(group, tint));
            return 0;
        }
    return 1;
}

CCurvePoint TDCALC_CTDCalculator::GetPointAt(const std::string& group, double tint) const
{
    const TDCALC_CSetup* setup = set_.GetActiveSetup();
    const TDCALC_CDesiredCurveGroup* found = setup ? setup->GetGroup(group) : nullptr;
    return CCurvePoint(tint, found ? found->ValueAt(tint) : tint, 0.0);
}

std::vector<int> TDCALC_CTDCalculator::GetStatus() const
{
    const TDCALC_CSetup* setup = set_.GetActiveSetup();
    return {setup && setup->flag ? 1 : 0, setup ? int(setup->groups.size()) : 0, results_.empty() ? 0 : 1};
}

bool TDCALC_CTDCalculator::GetResults(const TDCALC_CInk& ink, TDCALC_CTDCalcResults& results) const
{
    for (const auto& [resultInk, resultPoints] : results_)
        if (resultInk == ink) {
            results.SetPoints(resultPoints);
            return true;
        }
    return false;
}

void TDCALC_CTDCalculator::finish(bool keepResults)
{
    samples_.clear();
    data_.clear();
    // Keeping takes over whatever is pending, even nothing: a second EndCalculation(1, 1) without
    // a Calculate between them leaves no results.
    if (keepResults)
        results_ = pending_;
    else
        results_.clear();
    pending_.clear();
}

TDCALC_CTDCalculator* TDCALC_CTDCurveSet::GetCalculator(int kind, int flags)
{
    if (kind != 2 || flags != 0 || kind_ == 0)
        return nullptr;
    // Created on first request and owned by the set. It refers back to the set, so the same
    // pointer stays good after another load and then works on the new content.
    if (!calculator_)
        calculator_ = std::make_unique<TDCALC_CTDCalculator>(*this);
    return calculator_.get();
}

int TDCALC_CTDCurveSet::EndCalculation(int keepResults, int recordAim)
{
    if (!calculator_ || keepResults != recordAim || (keepResults != 0 && keepResults != 1))
        return 1;
    calculator_->finish(keepResults == 1);
    // If Calculate has not yet accepted any options, this records the calculator's initial -1.
    if (recordAim == 1)
        lastAim_ = calculator_->LastGreyBalanceAim();
    return 0;
}

int TDCALC_CTDCurveSet::Validate(int flag) { return flag == 1 ? 0 : 1; }

int TDCALC_CTDCurveSet::SaveCurveSet(const std::string& name, int, int, int)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." || curveSets_.empty())
        return 1;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Seventeen significant digits bring every double back unchanged on reading; 0.1 is written as
    // 0.10000000000000001.
    out.precision(17);
    out << "[set]\nauthor = " << author_ << "\nnote = " << note_ << '\n';
    for (const auto& [ink, curve] : strategy_.Curves()) {
        // The bar is written even for an empty book, as in "[ink |Other Inks]", so that parseInk
        // splits a name containing a bar at the right place.
        out << "[ink " << ink.GetInkBookName() << '|' << ink.GetInkName() << "]\ncurve = " << curve.GetTDFamily() << ' '
            << curve.GetTDMidpoint() << ' ' << curve.GetTDMinimum() << ' ' << curve.GetTDMaximum() << '\n';
        double a = 0, c = 0;
        int b = 0, d = 0;
        if (curve.GetTDAdvancedParameters(a, b, c, d))
            out << "advanced = " << a << ' ' << b << ' ' << c << ' ' << d << '\n';
    }
    // A set without a setup gets no "[setup]" topic, so GetActiveSetup is null again after
    // reloading.
    if (hasSetup_) {
        out << "[setup]\nname = " << setup_.name << "\nflag = " << (setup_.flag ? 1 : 0) << '\n';
        for (const auto& [groupName, group] : setup_.groups) {
            out << "[group " << groupName << "]\ninks =";
            for (const TDCALC_CInk& ink : group.inks)
                out << ' ' << ink.GetInkBookName() << '|' << ink.GetInkName() << ';';
            out << "\nmetric = " << group.metric << "\ncurvetype = " << group.curveType
                << "\ncurvename = " << group.curveName << "\npoints =";
            for (const auto& [tint, value] : group.points)
                out << ' ' << tint << ':' << value;
            out << '\n';
        }
    }
    // The whole text is built in memory before the file is touched. Result 2 is a failed write, 1
    // a refused name or an unset folder.
    return write_file_atomically_utf8(joinPath(curveSets_, name + ".tdmset").c_str(), out.str()) == 0 ? 0 : 2;
}

} // namespace TandemaCalculator
