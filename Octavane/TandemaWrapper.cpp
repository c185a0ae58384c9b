// Press-curve sets through the press-curve library.
#include "Octavane/TandemaWrapper.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Resources.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/TandemaCalcShared/PressCurves.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/CurveNames.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <stdexcept>

using namespace TandemaCalculator;

namespace {

// Drives one press-curve set of the library. The constructor points the set at its folders and
// loads it or fills it from the template; the query methods then work through the set's calculator
// or its active setup, storeCurves changes the set in memory and saveAs writes it out. Inks go to
// the library by book and name and come back as ink-database models, which are compared by
// pointer. The free functions at the end open, list and name sets, the last two with short-lived
// set objects of their own.
const char kTemplate[] = "3ck_GRAColG7.tdmset";

// Empty when the library cannot tell its root folder; saveAs then returns false and leaves the
// file path unset.
std::string curveFolder()
{
    char buffer[4096] = {0};
    if (CCurveGetRootDir(curveLibraryHandle(), buffer, int(sizeof buffer)) != 0)
        return {};
    return buffer;
}

// Has to run before a set is loaded, filled or listed, so the code here calls it straight after
// building the set. The resource folder takes the first and last place, the curve folder the three
// between.
void setCurveSetFilePaths(const TDCALC_CTDCurveSet& set)
{
    const std::string resources = resourcePath("Tonalis");
    const std::string curves = curveFolder();
    set.SetFilePaths(resources.c_str(), curves.c_str(), curves.c_str(), curves.c_str(), resources.c_str());
}

// A null model becomes an ink with empty book and names instead of a crash. The one ink name fills
// both name arguments.
TDCALC_CInk libraryInk(const boost::shared_ptr<InkModel>& ink)
{
    const std::string name = ink ? ink->inkName() : std::string();
    return TDCALC_CInk(ink ? ink->bookName() : std::string(), name, name);
}

// The ink database's own model of a given ink, by its ink-set ink.
std::vector<boost::shared_ptr<InkModel>> databaseInks(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    std::vector<boost::shared_ptr<InkModel>> result;
    const auto ids = inkSetInksOfInks(inks);
    // One result per input ink, null where the ink has no ink-set ink, so callers can index both
    // lists with the same i.
    for (size_t i = 0; i < inks.size(); ++i) {
        if (i < ids.size() && ids[i].ink >= 0)
            result.push_back(findInk(TIDB_GetInkBookFromInkSetInk(ids[i]), TIDB_GetInkNameFromInkSetInk(ids[i])));
        else
            result.push_back(nullptr);
    }
    return result;
}

} // namespace

std::string metricLabel(int metric)
{
    switch (metric) {
    case 0: return "density";
    case 1: return "%DotArea";
    case 2: return localize("DELTA E", "") + "-P";
    case 3: return "%" + localize("DELTA E", "") + "-SP";
    default: return {};
    }
}

// Example for metric 0 with d0 = 0.1 and d1 = 1.1: a density of 0.4 gives (1 - 10^-0.3) * 100 / (1
// - 10^-1) = 49.9 / 0.9, about 55.4 percent dot area. For metric 2 a value of 30 with d1 = 60
// gives 50.
double desiredCurveOutput(int metric, double value, double d0, double d1)
{
    switch (metric) {
    case 0: {
        // Zero when both end densities are equal; the test below then returns 0 rather than divide
        // by it.
        const double denominator = 1.0 - std::pow(10.0, d0 - d1);
        if (std::fabs(denominator) < 1e-12)
            return 0.0;
        // A density above d1 would come out over 100 percent, hence the cap.
        return std::min((1.0 - std::pow(10.0, d0 - value)) * 100.0 / denominator, 100.0);
    }
    case 1:
    case 3: return value * 100.0;
    case 2: return std::fabs(d1) < 1e-12 ? 0.0 : value * 100.0 / d1;
    default: logErrorStream() << "Unkown metric requested" << std::endl; return value;
    }
}

struct TandemaWrapper::Private
{
    // The handler outlives the set that is built on it.
    CErrorHandler handler{0};
    TDCALC_CTDCurveSet set{handler};
};

TandemaWrapper::TandemaWrapper(const std::string& name, int mode) : d(std::make_unique<Private>()), m_name(name)
{
    setCurveSetFilePaths(d->set);
    if (mode == 0) {
        // Exceptions from the library and negative results end in the same runtime_error. Zero and
        // positive results both count as loaded, unlike the template call below, where anything
        // but 0 is a failure.
        int result = -1;
        try {
            result = d->set.LoadByName(name);
        } catch (...) {
            result = -1;
        }
        if (result < 0)
            throw std::runtime_error("Failed to load existing curve set: " + name);
    } else if (mode == 1) {
        // The name does not go to the library here; it stays in m_name, where saveAs takes it as
        // the default.
        if (d->set.FillFromTemplate(kTemplate, 0) != 0)
            throw std::runtime_error("Could not create new curve set: " + name);
    } else {
        throw std::runtime_error("Unrecognised mode");
    }
}

// Defaulted here and not in the header because unique_ptr can delete Private only where the type
// is complete.
TandemaWrapper::~TandemaWrapper() = default;

bool TandemaWrapper::hasActiveSetup() const { return d->set.GetActiveSetup() != nullptr; }

// Kind code 2 answers at once, without a calculator. Otherwise the first status value decides, and
// a missing calculator or an empty status means false.
bool TandemaWrapper::curveSetStatusFlag()
{
    if (d->set.GetKindCode() == 2)
        return true;
    TDCALC_CTDCalculator* calculator = d->set.GetCalculator(2, 0);
    if (!calculator)
        return false;
    // Copied into a vector of its own, so it can still be read after EndCalculation.
    const std::vector<int> status = calculator->GetStatus();
    d->set.EndCalculation(0, 0);
    return !status.empty() && status[0] != 0;
}

std::vector<TandemaWrapper::DefinitionPtr> TandemaWrapper::desiredCurveDefinitions(DefinitionPtr& otherInks)
{
    // Done before the early returns, so the caller has a definition for other inks even when the
    // set has no setup or calculator.
    if (!otherInks)
        otherInks = boost::make_shared<DesiredCurveDefinition>();
    std::vector<DefinitionPtr> result;
    const TDCALC_CSetup* setup = d->set.GetActiveSetup();
    if (!setup)
        return result;
    TDCALC_CTDCalculator* calculator = d->set.GetCalculator(2, 0);
    if (!calculator)
        return result;
    std::vector<CCurvePoint> samples;
    // 51 tints from 0 to 1 in steps of 0.02.
    for (int i = 0; i <= 50; ++i)
        samples.emplace_back(2.0 * i / 100.0, 0.0, 0.0);
    std::vector<std::string> groupNames;
    setup->GetGroupNames(groupNames);
    for (const std::string& groupName : groupNames) {
        // The calculator's desired curve at the samples and at both ends;
        // the first value is the tint, the second the desired value.
        calculator->SetSamplePoints(groupName, samples);
        std::vector<CCurvePoint> points;
        calculator->GetCurvePoints(groupName, points);
        const CCurvePoint p0 = calculator->GetPointAt(groupName, 0.0);
        const CCurvePoint p1 = calculator->GetPointAt(groupName, 1.0);
        const TDCALC_CDesiredCurveGroup* group = setup->GetGroup(groupName);
        if (!group)
            continue;
        const double d0 = p0.y;
        const double d1 = p1.y;
        // The table runs from the point at tint 0 through the library's points to the one at tint
        // 1, with tints in percent: 0.42 is stored as 42.
        std::vector<double> inputs{p0.x}, outputs{d0};
        for (const CCurvePoint& point : points) {
            inputs.push_back(point.x * 100.0);
            outputs.push_back(point.y);
        }
        inputs.push_back(p1.x * 100.0);
        outputs.push_back(d1);
        // d0 and d1 are copies, so the scale holds while outputs is rewritten in place. With
        // metric 0 and two different end densities, the first entry becomes 0 and the last 100.
        for (double& value : outputs)
            value = desiredCurveOutput(group->metric, value, d0, d1);
        for (const TDCALC_CInk& ink : group->inks) {
            std::string curveName = group->curveName;
            if ((group->curveType == 2 || group->curveType == 6) && setup->flag)
                curveName = setup->name;
            const std::string label = curveName + "  (" + metricLabel(group->metric) + ")";
            // Each ink of a group gets a library curve of its own from the same table, so a group
            // of three inks makes three reference curves.
            const std::string name = makeUniqueCurveName("tmp_OVX_DGC_");
            CCurveResource* handle = CCurveDGCNew(curveLibraryHandle(), name.c_str());
            CCurveDGCAddMeasuredValues(curveLibraryHandle(), handle, int(inputs.size()), inputs.data(), outputs.data(),
                                       0);
            CCurveDGCSaveAsRef(curveLibraryHandle(), handle, name.c_str());
            // The stored reference curve stays in the store under its name;
            // the model holds the curve in memory, which has no file.
            CurveModelPtr curve = handle ? makeCurveModel(handle, CurveModel::Temporary) : CurveModelPtr();
            if (curve)
                curve->setReferenceName(name);
            // The shared definition is filled in place and kept out of the result. If several
            // groups hold this ink, the last one wins.
            if (ink == TDCALC_CInk::OtherInks()) {
                otherInks->curve = curve;
                otherInks->label = label;
                otherInks->metric = group->metric;
                continue;
            }
            auto definition = boost::make_shared<DesiredCurveDefinition>();
            definition->ink = findInk(ink.GetInkBookName(), ink.GetInkName());
            definition->curve = curve;
            definition->label = label;
            definition->metric = group->metric;
            result.push_back(definition);
        }
    }
    // Closed only after the last group, since the loop keeps asking the calculator.
    d->set.EndCalculation(0, 0);
    return result;
}

// Looks for each ink by its own pointer, then by its database counterpart, and falls back on the
// definition for other inks, so no map value is null. An ink listed twice gives one entry.
std::map<TandemaWrapper::InkPtr, TandemaWrapper::DefinitionPtr>
TandemaWrapper::desiredCurvesOfInks(const std::vector<InkPtr>& inks)
{
    DefinitionPtr other;
    const std::vector<DefinitionPtr> definitions = desiredCurveDefinitions(other);
    const std::vector<InkPtr> database = databaseInks(inks);
    std::map<InkPtr, DefinitionPtr> result;
    for (size_t i = 0; i < inks.size(); ++i) {
        // The null test matters: a definition whose ink the database lacks holds a null ink, which
        // a null search would otherwise match.
        auto byInk = [&](const InkPtr& ink) {
            return std::find_if(definitions.begin(), definitions.end(),
                                [&](const DefinitionPtr& definition) { return ink && definition->ink == ink; });
        };
        auto found = byInk(inks[i]);
        if (found == definitions.end() && database[i] && database[i] != inks[i])
            found = byInk(database[i]);
        result[inks[i]] = found != definitions.end() ? *found : other;
    }
    return result;
}

std::string TandemaWrapper::checkInkCoverage(const std::vector<InkPtr>& inks)
{
    const TDCALC_CSetup* setup = d->set.GetActiveSetup();
    if (!setup)
        return "Error getting active setup";
    std::vector<InkPtr> setInks;
    for (const auto& [groupName, group] : setup->groups) {
        // Groups for other inks name no particular ink, so they must not count as inks the profile
        // has to contain.
        if (groupName.find("Other Inks") != std::string::npos)
            continue;
        for (const TDCALC_CInk& ink : group.inks) {
            InkPtr found = findInk(ink.GetInkBookName(), ink.GetInkName());
            if (!found)
                return "Error finding ink";
            setInks.push_back(found);
        }
    }
    // From here on, each profile ink has a database model; a single one without it ends the check
    // with an error text instead of a warning.
    const std::vector<InkPtr> database = databaseInks(inks);
    if (std::find(database.begin(), database.end(), nullptr) != database.end())
        return "Error finding ink";
    size_t matched = 0;
    std::string message;
    auto isSetInk = [&](const InkPtr& ink) { return std::find(setInks.begin(), setInks.end(), ink) != setInks.end(); };
    // An ink matches by its own pointer or by its database model. The message is assigned, not
    // appended, so several unmatched inks still give one sentence.
    for (size_t i = 0; i < inks.size(); ++i) {
        if (isSetInk(inks[i]) || (database[i] != inks[i] && isSetInk(database[i])))
            ++matched;
        else
            message = localize("SOME INKS IN THE PROFILE DO NOT HAVE AN EQUIVALENT IN THE CURVE SET. THE SETTINGS "
                               "FOR `OTHER INKS` WILL BE USED FOR THESE.",
                               "");
    }
    // Example with distinct inks: a set of cyan, magenta, yellow and black against a profile of
    // cyan, magenta and yellow matches 3 of 4 and adds this warning. Add orange to the profile and
    // both warnings appear, split by a line break.
    if (matched < setInks.size()) {
        if (!message.empty())
            message += "\n";
        message += localize("THE CURVE SET CONTAINS SETTINGS FOR INKS NOT PRESENT IN THE INK SET OF THE PROFILE. THE "
                            "SETTINGS FOR THESE INKS WILL NOT BE USED IN MAKING THE PROFILE.",
                            "");
    }
    return message;
}

bool TandemaWrapper::storeCurves(const std::vector<std::pair<InkPtr, TandemaCurveParameters>>& curves)
{
    // Missing inks are added first, so that the strategy fetched further down already knows them
    // when their curves are set.
    for (const auto& entry : curves) {
        const TDCALC_CInk ink = libraryInk(entry.first);
        if (!d->set.GetStrategy().HasInk(ink) && d->set.AddInk(ink) != 0)
            return false;
    }
    if (d->set.Validate(1) != 0)
        return false;
    // Edits gather in this local strategy and reach the set through SetStrategy at the end. A
    // failure in the loop returns before that, but inks added above stay in the set.
    TDCALC_CTandemaStrategy strategy = d->set.GetStrategy();
    for (const auto& [model, parameters] : curves) {
        const TDCALC_CInk ink = libraryInk(model);
        TDCALC_CTandemaCurve curve = strategy.GetTandemaCurve(ink);
        if (!curve.SetTandemaParameters(parameters.family, parameters.midpoint, parameters.minimum, parameters.maximum))
            return false;
        if (parameters.hasAdvancedParameters
            && !curve.SetTDAdvancedParameters(parameters.advanced1, parameters.advanced2, parameters.advanced3,
                                              parameters.advanced4))
            return false;
        if (strategy.SetTandemaCurve(ink, curve) != 0)
            return false;
    }
    d->set.SetStrategy(strategy, localize("CHROMAPLAN", ""),
                       localize("CURVES DERIVED DURING THE MAKING OF OCTAVANE STRATEGY.", ""));
    return true;
}

// The refused characters are slash, backslash and the NUL byte; the explicit length 3 keeps the
// NUL in the search string, which would otherwise end before it.
bool TandemaWrapper::saveAs(std::string name, std::string* file, int* systemError)
{
    const std::string folder = curveFolder();
    d->set.Validate(1);
    if (name.empty())
        name = m_name;
    // One file name in the curve-settings folder, never a path: a name that
    // reached elsewhere could find another file there and pass for saved.
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    // Cleared so that a value found after a failed save does not stem from an earlier call.
    errno = 0;
    if (d->set.SaveCurveSet(name, 1, 1, 0) != 0) {
        // Read at once, because building the path below may change errno.
        const int error = errno;
        if (file && !folder.empty())
            *file = (std::filesystem::u8path(folder) / (name + ".tdmset")).string();
        if (systemError)
            *systemError = error;
        return false;
    }
    // The library's success is not enough: the file must also be there. The error_code form gives
    // false where the other would throw.
    std::error_code ec;
    return !folder.empty()
           && std::filesystem::is_regular_file(std::filesystem::u8path(folder) / (name + ".tdmset"), ec);
}

TandemaWrapperPtr makeTandemaWrapper(const std::string& name)
{
    try {
        return boost::make_shared<TandemaWrapper>(name, 0);
    } catch (const std::exception&) {
        return {};
    }
}

// The name is not compared with existing sets here; makeUniqueCurveSetName finds a free one.
TandemaWrapperPtr makeNewTandemaWrapper(const std::string& name)
{
    try {
        return boost::make_shared<TandemaWrapper>(name, 1);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> listTandemaCurveSets()
{
    // Declared before the set that is built on it, so it is destroyed after it.
    CErrorHandler handler(0);
    TDCALC_CTDCurveSet set(handler);
    setCurveSetFilePaths(set);
    std::vector<std::string> names;
    std::string filter, folder;
    set.GetListOfTDCurveSets(names, filter, folder);
    return names;
}

std::string makeUniqueCurveSetName(const std::string& base)
{
    std::string candidate = base;
    // A name counts as taken when its set loads. With X and X_(1) present, the third round returns
    // X_(2). Each round uses a fresh set, so nothing loaded earlier lingers.
    for (int n = 1;; ++n) {
        CErrorHandler handler(0);
        TDCALC_CTDCurveSet set(handler);
        setCurveSetFilePaths(set);
        if (set.LoadCurveSet(candidate + ".tdmset") != 0)
            return candidate;
        candidate = base + "_(" + std::to_string(n) + ")";
    }
}

std::vector<CCurveResource*> TandemaWrapper::synchronize(const boost::shared_ptr<ProfileModel>& profile,
                                                         int greyBalanceAim, bool makeCurves)
{
    static const char* const kProcessInks[] = {"cyan", "magenta", "yellow", "black"};
    std::vector<CCurveResource*> curves;
    TDCALC_CTDCalculator* calculator = d->set.GetCalculator(2, 0);
    if (!calculator)
        return curves;
    std::string error;
    std::vector<std::string> outputs;
    calculator->RegisterData({profile ? profile->profileName() : std::string()}, {3}, {"synchronized_data"}, 0, error,
                             outputs);
    // Any negative aim, Unknown included, becomes Gray (2).
    const int aim = greyBalanceAim >= 0 ? greyBalanceAim : int(Gray);
    // All curves are made linear and this strategy goes to the calculator, so the result does not
    // build on curves the set already holds.
    TDCALC_CTandemaStrategy linear = d->set.GetStrategy();
    linear.SetAllTDCurvesLinear();
    calculator->SetStrategy(linear);
    calculator->Calculate(TDCALC_CTDCalcOptions(static_cast<EGreyBalanceAim>(aim), 0));
    d->set.EndCalculation(1, 1);
    if (!makeCurves)
        return curves;
    // The order of kProcessInks fixes the order of the returned list: index 0 is cyan, 3 black.
    for (int i = 0; i < 4; ++i) {
        TDCALC_CTDCalcResults results;
        calculator->GetResults(TDCALC_CInk("process", kProcessInks[i], kProcessInks[i]), results);
        const std::vector<CCurvePoint>& points = results.GetPoints();
        // Here the second value is the input and the first the output.
        std::vector<double> inputs;
        std::vector<double> outputs;
        // Example: the point (0.4, 0.5) is stored as input 50 with output 40.
        for (const CCurvePoint& point : points) {
            inputs.push_back(point.y * 100.0);
            outputs.push_back(point.x * 100.0);
        }
        const std::string name = makeUniqueCurveName("tmp_OVX_Synchr_DGC_" + std::to_string(i));
        CCurveResource* curve = CCurveDGCNew(curveLibraryHandle(), name.c_str());
        CCurveDGCSetOptimize(curveLibraryHandle(), curve, 1);
        CCurveDGCSetSmoothingFactor(curveLibraryHandle(), curve, 0.0);
        // Unlike the desired curves, these are not saved as references; the bare handles go to the
        // caller.
        CCurveDGCAddMeasuredValues(curveLibraryHandle(), curve, int(inputs.size()), inputs.data(), outputs.data(), 0);
        curves.push_back(curve);
    }
    return curves;
}
