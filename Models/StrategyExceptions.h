// The spot-colour exceptions of a colour strategy: reading, adding,
// changing, removing and recalculating them, and the Lab of output-ink
// values. Ink values are fractions (1.0 = 100 %), stored by the library in
// percent.
#pragma once

#include "Models/StrategyExceptionTypes.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
class ProfileModel;
using ProfileModelPtr = boost::shared_ptr<ProfileModel>;
class Progress;
class StrategyModel;
struct TColTransf;

// The exceptions live in the library's object behind the strategy's
// handle: the setters change that object, not the model.
class StrategyExceptions
{
public:
    explicit StrategyExceptions(const StrategyModel& strategy) : m_strategy(strategy) {}

    int numExceptions() const;
    int exceptionInkIndex(const InkModelPtr& ink) const;
    InkModelPtr exceptionInk(int index) const;
    std::vector<InkModelPtr> exceptionInks() const;
    ExceptionType exceptionOption(int index) const;
    std::vector<std::string> exceptionOptionNames(int index) const;
    int exceptionOptionIndex(int index) const;
    std::string exceptionOptionName(int index) const;
    // The values of an exception, one per output ink: its stored ones, or
    // for converted values (type 5) its ink converted afresh.
    bool exceptionValues(int index, double* values, Progress* parent) const;
    ExceptionMeasuredLab exceptionMeasuredLab(int index) const;
    bool setException(const InkModelPtr& ink, const double* values, ExceptionType type,
                      const double* measuredLab) const;
    int addException(const InkModelPtr& ink) const;
    bool removeException(int index) const;
    bool setExceptionOptionIndex(int index, int position, Progress* progress) const;
    bool setExceptionOptionByName(int index, const std::string& option, Progress* progress) const;
    // The Lab of output-ink values: an exception's measured Lab when they
    // are its own values, else through the effective profile (layered for
    // values above 1.0).
    bool exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink) const;
    // What exceptionLab looks up in the library for every call: the output
    // inks' count and the effective profile. A caller converting many values
    // of an unchanged strategy in one go takes them once.
    struct LabLookups
    {
        int valueCount = 0;
        ProfileModelPtr profile;
    };
    LabLookups labLookups() const;
    bool exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink,
                      const LabLookups& lookups) const;
    // The number of output inks an exception holds values for.
    int exceptionValueCount() const;
    // mode is the library's recalculation mode, passed on; false when the
    // library could not recalculate (or was stopped).
    bool recalculateAllExceptions(int mode, Progress* progress) const;
    bool recalculateExceptions(const std::vector<int>& indices, int mode, Progress* progress) const;

private:
    TColTransf* handle() const;

    const StrategyModel& m_strategy;
};
