// The one access point to press-curve sets: opens or creates a set, turns
// its desired-curve setup into definitions per ink with reference curves,
// maps a profile's inks onto them, and writes press-curve parameters back.
// Kept free of the ink-set and section types so that the task records'
// name tables can include it.
#pragma once

#include "Octavane/PressCurveFitting.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CurveModel;
class InkModel;
class ProfileModel;
struct CCurveResource;

class TandemaWrapper
{
public:
    // The grey-balance aim of the synchronisation; Unknown counts as Gray.
    enum ToneAndGraySetting : int {
        Unknown = -1,
        Tone = 0,
        Both = 1,
        Gray = 2,
    };

    struct DesiredCurveDefinition
    {
        // The set's ink in the ink database; empty when the database lacks
        // it and in the "Other Inks" definition.
        boost::shared_ptr<InkModel> ink;
        // Temporary reference curve made from the set's desired curve.
        boost::shared_ptr<CurveModel> curve;
        // 0 density, 1 %DotArea, 2 DELTA E-P, 3 %DELTA E-SP.
        int metric = 0;
        // The curve name, two blanks and the metric label in parentheses.
        std::string label;
    };
    using DefinitionPtr = boost::shared_ptr<DesiredCurveDefinition>;
    using InkPtr = boost::shared_ptr<InkModel>;

    // Mode 0 opens the set of that name, mode 1 makes a new set from the
    // template; std::runtime_error on failure.
    TandemaWrapper(const std::string& name, int mode);
    virtual ~TandemaWrapper();
    TandemaWrapper(const TandemaWrapper&) = delete;
    TandemaWrapper& operator=(const TandemaWrapper&) = delete;

    const std::string& name() const { return m_name; }
    bool hasActiveSetup() const;
    // True: the desired curves come from the set's first variant (workflow 1).
    bool curveSetStatusFlag();
    // Groups in setup order, inks in group order; "Other Inks" goes to
    // otherInks (a default definition when the set has none).
    std::vector<DefinitionPtr> desiredCurveDefinitions(DefinitionPtr& otherInks);
    std::map<InkPtr, DefinitionPtr> desiredCurvesOfInks(const std::vector<InkPtr>& inks);
    // Empty when the profile's inks and the set correspond; else warnings.
    std::string checkInkCoverage(const std::vector<InkPtr>& inks);
    // The chooser's names for the three tests above.
    bool hasDesiredCurves() const { return hasActiveSetup(); }
    bool isWorkflowOneSet() { return curveSetStatusFlag(); }
    std::string inkMismatchText(const std::vector<InkPtr>& inks) { return checkInkCoverage(inks); }
    // Changes the set in memory only.
    bool storeCurves(const std::vector<std::pair<InkPtr, TandemaCurveParameters>>& curves);
    // Saves under name (the wrapper's own when empty); true when the file is
    // there afterwards. A file that could not be written leaves its path in
    // file and the system's error number in systemError.
    bool saveAs(std::string name, std::string* file = nullptr, int* systemError = nullptr);
    // Computes the compensation curves that make the press of this set
    // follow a linear aim for the profile, with the grey-balance aim
    // (negative: Gray). With makeCurves, the in-memory curves of cyan,
    // magenta, yellow and black (percent, owned by the caller, not saved);
    // otherwise an empty list after the calculation.
    std::vector<CCurveResource*> synchronize(const boost::shared_ptr<ProfileModel>& profile, int greyBalanceAim,
                                             bool makeCurves);

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::string m_name;
};

using TandemaWrapperPtr = boost::shared_ptr<TandemaWrapper>;

// Empty pointers where construction throws.
TandemaWrapperPtr makeTandemaWrapper(const std::string& name);
TandemaWrapperPtr makeNewTandemaWrapper(const std::string& name);
std::vector<std::string> listTandemaCurveSets();
// base, else base_(1), base_(2), ... : the first name without a set file.
std::string makeUniqueCurveSetName(const std::string& base);
// The output of a desired curve as the reference curve stores it: metric 0
// turns densities into dot area (Murray-Davies against d0 and d1), 1 and 3
// scale to percent, 2 scales so that d1 becomes 100. Other metrics leave
// the value and log "Unkown metric requested".
double desiredCurveOutput(int metric, double value, double d0, double d1);
// "density", "%DotArea", "<DELTA E>-P", "%<DELTA E>-SP"; "" otherwise.
std::string metricLabel(int metric);
