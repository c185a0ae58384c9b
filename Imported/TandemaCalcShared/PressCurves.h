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

#include <memory>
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

// The aim of a synchronisation, numbered as the callers number it: the
// tone of each ink, tone and grey balance, or the grey balance.
enum EGreyBalanceAim {
    eGreyBalanceAimTone = 0,
    eGreyBalanceAimBoth = 1,
    eGreyBalanceAimGray = 2
};

class TDCALC_CTDCalcOptions
{
public:
    TDCALC_CTDCalcOptions(const EGreyBalanceAim& aim, int flags) : aim_(aim), flags_(flags) {}
    EGreyBalanceAim GetGreyBalanceAim() const { return aim_; }
    int GetFlags() const { return flags_; }

private:
    EGreyBalanceAim aim_;
    int flags_;
};

// What a calculation gave for one ink: the compensation as points
// (compensated tint, tint, 0) on the scale 0..1.
class TDCALC_CTDCalcResults
{
public:
    const std::vector<CCurvePoint>& GetPoints() const { return points_; }
    void SetPoints(std::vector<CCurvePoint> points) { points_ = std::move(points); }

private:
    std::vector<CCurvePoint> points_;
};

class TDCALC_CTDCurveSet;

// The calculator of kind 2 of a curve set: it evaluates the desired curves
// of the set's active setup at the sample points it is given, and computes
// the synchronisation of the process inks, the compensation c with
// press(c(x)) = aim(x) per ink of the set's strategy, where the press is the
// set's strategy and the aim the strategy handed over. A calculation's
// results are read only after the set's two-flag call has kept them.
class TDCALC_CTDCalculator
{
public:
    explicit TDCALC_CTDCalculator(const TDCALC_CTDCurveSet& set) : set_(set) {}
    int GetKind() const { return 2; }
    // Names the measurement data a calculation is for; kind 3 is the data
    // of a synchronisation. Each accepted entry adds its label to outputs.
    // 0, or 1 with a reason in error for lists of different lengths, an
    // empty name or another kind (the entries before stay registered).
    int RegisterData(const std::vector<std::string>& names, const std::vector<int>& kinds,
                     const std::vector<std::string>& labels, int flags, std::string& error,
                     std::vector<std::string>& outputs);
    const std::vector<std::pair<std::string, std::string>>& RegisteredData() const { return data_; }
    // The strategy the press is to print.
    void SetStrategy(const TDCALC_CTandemaStrategy& aim) { aim_ = aim; }
    // 0, or 1 for options with flags other than 0.
    int Calculate(const TDCALC_CTDCalcOptions& options);
    // The tints (first values, 0..1) at which a group's desired curve is
    // wanted; 0, or 1 for a group the active setup lacks.
    int SetSamplePoints(const std::string& group, const std::vector<CCurvePoint>& samples);
    // The group's desired curve at its sample points as (tint, value, 0);
    // 0, or 1 for a group without sample points.
    int GetCurvePoints(const std::string& group, std::vector<CCurvePoint>& points) const;
    // The group's desired curve at one tint as (tint, value, 0); (tint,
    // tint, 0) for a group the active setup lacks.
    CCurvePoint GetPointAt(const std::string& group, double tint) const;
    // [0] 1 when the active setup's flag is set (the set's desired curves
    // stand for a press that meets them), else 0; [1] the number of desired-
    // curve groups; [2] 1 while kept results can be read.
    std::vector<int> GetStatus() const;
    // The kept results of the last calculation for an ink; false when there
    // are none.
    bool GetResults(const TDCALC_CInk& ink, TDCALC_CTDCalcResults& results) const;
    int LastGreyBalanceAim() const { return lastAim_; }

private:
    friend class TDCALC_CTDCurveSet;
    // The set's two-flag call: keep (1) or drop (0) what was calculated;
    // the sample points and the registered data go in either case.
    void finish(bool keepResults);

    const TDCALC_CTDCurveSet& set_;
    std::vector<std::pair<std::string, std::string>> data_;
    TDCALC_CTandemaStrategy aim_;
    std::vector<std::pair<std::string, std::vector<double>>> samples_;
    int lastAim_ = -1;
    std::vector<std::pair<TDCALC_CInk, std::vector<CCurvePoint>>> pending_;
    std::vector<std::pair<TDCALC_CInk, std::vector<CCurvePoint>>> results_;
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
    // The set's calculator of a kind, asked for with (kind, 0): only kind 2
    // exists, and only once the set holds content (loaded or filled from a
    // template); null otherwise.
    TDCALC_CTDCalculator* GetCalculator(int kind, int flags);
    // Ends a piece of work with the calculator: (1, 1) keeps what was
    // calculated for reading and records its aim as the set's last one;
    // (0, 0) drops it. The sample points and the registered data go in
    // both cases. 0, or 1 for
    // other flags or a set without a calculator.
    int EndCalculation(int keepResults, int recordAim);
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
    std::unique_ptr<TDCALC_CTDCalculator> calculator_;
};

} // namespace TandemaCalculator
