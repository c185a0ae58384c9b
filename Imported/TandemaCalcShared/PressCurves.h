// Press curves and press-curve sets of the press-curve calculator.
//
// A press curve of family 'E' is the power curve through the midpoint:
// value(t) = minimum + (maximum - minimum) * t^g with 0.5^g = midpoint / 100,
// t and the value on the scale 0..1; 'E' with midpoint 50 is the straight
// line. A curve set ("<name>.tdmset", a text file of this library) holds a
// strategy (one press curve per ink) and an optional active setup of desired
// curves: named groups of inks, each with a metric code and its desired
// curve as (tint, value) points.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TandemaCalculator {

class CErrorHandler
{
public:
    explicit CErrorHandler(int level) : level_(level) {}
    int level() const { return level_; }

private:
    int level_;
};

// Three values on the scale 0..1; which is the input the caller states.
struct CCurvePoint
{
    CCurvePoint(double a = 0.0, double b = 0.0, double c = 0.0) : x(a), y(b), z(c) {}
    double x;
    double y;
    double z;
};

class TDCALC_CTandemaCurve
{
public:
    explicit TDCALC_CTandemaCurve(CErrorHandler* handler);
    // Family 'E' only, midpoint 1..99, 0 <= minimum <= maximum <= 1.
    bool SetTandemaParameters(char family, int midpoint, double minimum, double maximum);
    bool SetTDAdvancedParameters(double highlightAmount, int start, double shadowAmount, int end);
    // False when the curve has no advanced values.
    bool GetTDAdvancedParameters(double& highlightAmount, int& start, double& shadowAmount, int& end) const;
    // Least-squares fit of family, midpoint, minimum and maximum through
    // points (value, tint, weight unused). Mode 2 fits the plain curve;
    // mode 12 also keeps the advanced values set before. 0, or non-zero for
    // another mode, fewer than two points or values outside 0..1.
    int FitTandemaCurveToPoints(const std::vector<CCurvePoint>& points, int mode, double& residual);
    char GetTDFamily() const { return family_; }
    int GetTDMidpoint() const { return midpoint_; }
    double GetTDMinimum() const { return minimum_; }
    double GetTDMaximum() const { return maximum_; }
    // The value at tint t (0..1).
    double Evaluate(double t) const;

private:
    char family_ = 'E';
    int midpoint_ = 50;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    bool advanced_ = false;
    double advancedHighlight_ = 0.0;
    int advancedStart_ = 0;
    double advancedShadow_ = 0.0;
    int advancedEnd_ = 0;
};

class TDCALC_CInk
{
public:
    TDCALC_CInk(const std::string& book, const std::string& name, const std::string& name2);
    // The ink that stands for every ink a set does not name.
    static const TDCALC_CInk& OtherInks();
    const char* GetInkName() const { return name_.c_str(); }
    const char* GetInkBookName() const { return book_.c_str(); }
    bool operator==(const TDCALC_CInk& other) const;

private:
    std::string book_;
    std::string name_;
};

class TDCALC_CTandemaStrategy
{
public:
    bool HasInk(const TDCALC_CInk& ink) const;
    // The ink's curve; a straight line for an ink the strategy lacks.
    TDCALC_CTandemaCurve& GetTandemaCurve(const TDCALC_CInk& ink);
    // 0, or 1 for an ink the strategy lacks.
    int SetTandemaCurve(const TDCALC_CInk& ink, const TDCALC_CTandemaCurve& curve);
    int SetAllTDCurvesLinear();
    void AddInk(const TDCALC_CInk& ink);
    const std::vector<std::pair<TDCALC_CInk, TDCALC_CTandemaCurve>>& Curves() const { return curves_; }

private:
    std::vector<std::pair<TDCALC_CInk, TDCALC_CTandemaCurve>> curves_;
    TDCALC_CTandemaCurve linear_{nullptr};
};

struct TDCALC_CDesiredCurveGroup
{
    std::vector<TDCALC_CInk> inks;
    int metric = 1;
    int curveType = 1;
    std::string curveName;
    // (tint, value) on the scale 0..1, tints rising.
    std::vector<std::pair<double, double>> points;
    // The desired value at a tint, linear between the points.
    double ValueAt(double tint) const;
};

struct TDCALC_CSetup
{
    bool flag = false;
    std::string name;
    std::vector<std::pair<std::string, TDCALC_CDesiredCurveGroup>> groups;
    void GetGroupNames(std::vector<std::string>& names) const;
    // Null for a name the setup lacks.
    const TDCALC_CDesiredCurveGroup* GetGroup(const std::string& name) const;
};

class TDCALC_CTDCurveSet
{
public:
    explicit TDCALC_CTDCurveSet(CErrorHandler& handler);
    // Resources (templates), curve sets, two unused folders, resources again.
    int SetFilePaths(const char* resources, const char* curveSets, const char* second, const char* third,
                     const char* resources2) const;
    // The set file of that file name in the curve-set folder: 0 when it loads.
    int LoadCurveSet(const std::string& fileName);
    // The set of that name ("<name>.tdmset"); negative when it cannot load.
    int LoadByName(const std::string& name);
    // Copies a template of the resources folder; non-zero on failure.
    int FillFromTemplate(const std::string& templateFile, int flags);
    void GetListOfTDCurveSets(std::vector<std::string>& names, std::string& filter, std::string& folder) const;
    // Null when the set has no active setup.
    const TDCALC_CSetup* GetActiveSetup() const { return hasSetup_ ? &setup_ : nullptr; }
    TDCALC_CTandemaStrategy GetStrategy() const { return strategy_; }
    void SetStrategy(const TDCALC_CTandemaStrategy& strategy, const std::string& author, const std::string& note);
    int AddInk(const TDCALC_CInk& ink);
    // Checks the strategy before it is used or saved: 0 when every curve holds
    // valid parameters; the flag must be 1.
    int Validate(int flag);
    // Writes "<name>.tdmset" into the curve-set folder (beside it first, then
    // renamed); 0 or non-zero.
    int SaveCurveSet(const std::string& name, int a, int b, int c);
    // 1 for a set read from a file, 2 for a set made from a template.
    int GetKindCode() const { return kind_; }
    // Synchronisation of the process inks: the set's own strategy is the
    // press as it prints, aim what it should print. Per ink the result is
    // the compensation c with press(c(x)) = aim(x), the monotone inverse of
    // the press curve taken at the aim, as 51 points (c(x), x, 0). The data
    // name is kept for the results only; 0.
    int CalculateSynchronisation(const std::string& dataName, const TDCALC_CTandemaStrategy& aim, int greyBalanceAim);
    // The points of the last synchronisation for one ink; false when it has none.
    bool GetSynchronisationResults(const TDCALC_CInk& ink, std::vector<CCurvePoint>& points) const;
    int LastGreyBalanceAim() const { return lastAim_; }
    const std::string& Author() const { return author_; }
    const std::string& Note() const { return note_; }

private:
    bool read(const std::string& path);

    CErrorHandler& handler_;
    mutable std::string resources_;
    mutable std::string curveSets_;
    int kind_ = 0;
    TDCALC_CTandemaStrategy strategy_;
    bool hasSetup_ = false;
    TDCALC_CSetup setup_;
    std::string author_;
    std::string note_;
    int lastAim_ = -1;
    std::vector<std::pair<TDCALC_CInk, std::vector<CCurvePoint>>> results_;
};

} // namespace TandemaCalculator
