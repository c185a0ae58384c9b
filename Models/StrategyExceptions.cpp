// Exceptions of a colour strategy: reading, adding, changing, removing and
// recalculating them, and the Lab of output-ink values.
#include "Models/StrategyExceptions.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/StrategyProgress.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/SpotConversion.h"
#include "Imported/HueCoreShared/StrategyExceptions.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// The library stores at most this many values per exception; reads go into
// a buffer of this size whatever the strategy's ink count.
const int kMaxExceptionValues = 64;

} // namespace

// The handle belongs to the strategy; nothing in this class closes it. It may be null, which the
// methods answer with an empty or failing result.
TColTransf* StrategyExceptions::handle() const { return m_strategy.handle(); }

// The upper limit keeps loops over this count inside the fixed buffers of kMaxExceptionValues, and
// a negative ink count becomes 0. Arrays passed to exceptionValues and setException must have room
// for this many doubles.
int StrategyExceptions::exceptionValueCount() const
{
    return handle() ? std::clamp(m_strategy.numOutputInks(), 0, kMaxExceptionValues) : 0;
}

// A negative count from the library is turned into 0, so loops over the exceptions simply do not
// run.
int StrategyExceptions::numExceptions() const
{
    const int n = handle() ? TCMS_ColTransfAdvItemGetCount(handle()) : 0;
    return n < 0 ? 0 : n;
}

// A negative result means that the ink has no exception; addException and setException rely on
// this to decide whether to add one.
int StrategyExceptions::exceptionInkIndex(const InkModelPtr& ink) const
{
    if (!handle() || !ink)
        return -1;
    return TCMS_ColTransfAdvItemGetInkIndex(handle(), ink->inkName().c_str(), ink->bookName().c_str());
}

// Null for an index out of range as well as for names that cannot be read. setExceptionOptionIndex
// depends on this for its own checks of handle and index.
InkModelPtr StrategyExceptions::exceptionInk(int index) const
{
    if (!handle() || index < 0 || index >= numExceptions())
        return InkModelPtr();
    char ink[256] = {}, book[256] = {};
    if (TCMS_ColTransfAdvItemGetInkName(handle(), index, ink) != 0
        || TCMS_ColTransfAdvItemGetBookName(handle(), index, book) != 0)
        return InkModelPtr();
    return findOrCreateInkModel(book, ink, false);
}

// Exceptions whose ink cannot be had are skipped, so a position in the result need not be the
// exception's index: if exception 1 of three fails, result[1] belongs to exception 2.
std::vector<InkModelPtr> StrategyExceptions::exceptionInks() const
{
    std::vector<InkModelPtr> inks;
    for (int i = 0; i < numExceptions(); ++i)
        if (InkModelPtr ink = exceptionInk(i))
            inks.push_back(ink);
    return inks;
}

// Without a handle the result is 8, the same code as for an option outside the table.
ExceptionType StrategyExceptions::exceptionOption(int index) const
{
    return handle() ? fromColTransfInkOption(TCMS_ColTransfAdvItemGetOption(handle(), index)) : 8;
}

// A null text is kept as an empty string and not dropped, because the position in this list is
// what setExceptionOptionIndex passes to the library.
std::vector<std::string> StrategyExceptions::exceptionOptionNames(int index) const
{
    std::vector<std::string> names;
    int count = 0;
    const char* const* list = handle() ? TCMS_ColTransfAdvItemGetOptionList(handle(), index, &count) : nullptr;
    for (int i = 0; list && i < count; ++i)
        names.push_back(list[i] ? list[i] : "");
    return names;
}

// This is a position in the list of exceptionOptionNames, not the type code that exceptionOption
// returns.
int StrategyExceptions::exceptionOptionIndex(int index) const
{
    return handle() ? TCMS_ColTransfAdvItemGetOptionGUI(handle(), index) : -1;
}

// The position may be -1 or lie beyond the list, so it is checked on both sides before use; the
// name is then empty.
std::string StrategyExceptions::exceptionOptionName(int index) const
{
    const std::vector<std::string> names = exceptionOptionNames(index);
    const int position = exceptionOptionIndex(index);
    return position >= 0 && position < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(position)]
                                                                      : std::string();
}

// Gives ink amounts where 1.0 is 100 %; double strike may exceed it. Library option 9 (type 5
// here) is converted afresh from the spot colour, while other options are read from the stored
// values.
bool StrategyExceptions::exceptionValues(int index, double* values, Progress* parent) const
{
    Progress child(parent);
    struct Finish
    {
        // The destructor brings the progress to 100 on each way out, early returns included.
        // finish is declared after child and so is destroyed before it.
        Progress& p;
        ~Finish() { p.setValue(100); }
    } finish{child};
    if (!handle() || !values)
        return false;
    if (TCMS_ColTransfAdvItemGetOption(handle(), index) == 9) {
        const InkModelPtr ink = exceptionInk(index);
        if (!ink) {
            logErrorStream() << "Could not get ink for exception at index: " << index << '\n';
            return false;
        }
        // The conversion reports failure by throwing; here that becomes a log entry and false, as
        // with the other failures of this method.
        try {
            std::vector<double> converted;
            m_strategy.convertSpotColor(ink, std::set<InkModelPtr>(), converted, &child);
            // The smaller count protects both the converted vector and the caller's array. If
            // fewer values were converted, the remaining entries of the array are not written.
            const std::size_t n = std::min(converted.size(), std::size_t(exceptionValueCount()));
            std::copy(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(n), values);
        } catch (const std::exception& e) {
            logErrorStream() << "Could not convert spot color: " << e.what() << '\n';
            return false;
        }
        return true;
    }
    double stored[kMaxExceptionValues] = {};
    if (TCMS_ColTransfAdvItemGetValues(handle(), index, stored) != 0) {
        logErrorStream() << "Could not get exception values at index: " << index << '\n';
        return false;
    }
    const int n = exceptionValueCount();
    // The library stores percent: 150 becomes 1.5.
    for (int k = 0; k < n; ++k)
        values[k] = stored[k] / 100.0;
    return true;
}

// On failure the Lab stays 0, 0, 0 and kind stays 1. Callers must look at kind, since 0, 0, 0 is
// also a valid colour.
ExceptionMeasuredLab StrategyExceptions::exceptionMeasuredLab(int index) const
{
    ExceptionMeasuredLab result;
    double lab[3] = {0, 0, 0};
    if (handle() && TCMS_ColTransfAdvItemGetMeasuredLab(handle(), index, lab) == 0) {
        result.lab.assign(lab, lab + 3);
        result.kind = 0;
    }
    return result;
}

// Appends at the current count and returns that index. An ink that already has an exception gives
// -1 just like a failure, so this method does not add a second one for the same ink.
int StrategyExceptions::addException(const InkModelPtr& ink) const
{
    if (!handle() || !ink || exceptionInkIndex(ink) >= 0)
        return -1;
    const int index = TCMS_ColTransfAdvItemGetCount(handle());
    return TCMS_ColTransfAdvItemAdd(handle(), index, ink->inkName().c_str(), ink->bookName().c_str(), 0, 0, nullptr,
                                    nullptr)
                   == 0
               ? index
               : -1;
}

bool StrategyExceptions::removeException(int index) const
{
    return handle() && TCMS_ColTransfAdvItemDelete(handle(), index) == 0;
}

// position counts within exceptionOptionNames(index). No ink values are sent with the change: the
// value count is 0 and both arrays are null.
bool StrategyExceptions::setExceptionOptionIndex(int index, int position, Progress* progress) const
{
    const InkModelPtr ink = exceptionInk(index);
    if (!ink)
        return false;
    if (progress)
        progress->setValue(100);
    if (TCMS_ColTransfAdvItemChange(handle(), index, ink->inkName().c_str(), ink->bookName().c_str(), position, 0,
                                    nullptr, nullptr)
        != 0) {
        logErrorStream() << "Could not set custom exception in strategy: " << m_strategy.strategyName() << '\n';
        return false;
    }
    return true;
}

// The text must match exactly, case included, and comes from the same list that
// exceptionOptionNames returns. If a name occurs twice, the first one is taken.
bool StrategyExceptions::setExceptionOptionByName(int index, const std::string& option, Progress* progress) const
{
    const std::vector<std::string> names = exceptionOptionNames(index);
    const auto found = std::find(names.begin(), names.end(), option);
    return found != names.end() && setExceptionOptionIndex(index, static_cast<int>(found - names.begin()), progress);
}

// Finds the ink's exception or adds one, then writes option, values and measured Lab in a single
// library change. A failure after the adding does not remove the new exception again.
bool StrategyExceptions::setException(const InkModelPtr& ink, const double* values, ExceptionType type,
                                      const double* measuredLab) const
{
    const bool customValues = exceptionTypeHasCustomValues(type);
    // Only types with custom values need the array. For the others values may be null, and zeros
    // are sent in its place.
    if (!handle() || !ink || (customValues && !values))
        return false;
    const int n = exceptionValueCount();
    const std::string inkName = ink->inkName(), bookName = ink->bookName();
    int index = exceptionInkIndex(ink);
    if (index < 0) {
        index = TCMS_ColTransfAdvItemGetCount(handle());
        if (TCMS_ColTransfAdvItemAdd(handle(), index, inkName.c_str(), bookName.c_str(), 0, 0, nullptr, nullptr) != 0) {
            logErrorStream() << "Could not add exception in strategy: " << m_strategy.strategyName() << '\n';
            return false;
        }
    }
    std::vector<double> percent(static_cast<std::size_t>(n), 0.0);
    if (customValues)
        for (int i = 0; i < n; ++i)
            percent[static_cast<std::size_t>(i)] = values[i] * 100.0;
    // For type -1 it is enough that the exception exists: a new one stays as it was added, and an
    // existing one keeps its option and values.
    if (type == -1)
        return true;
    const int option = toColTransfInkOption(type);
    // The library's change call expects a position in this exception's option list, so the option
    // code is translated first. A negative position means the list does not offer it.
    int position = TCMS_ColTransfAdvItemMapOption(handle(), index, option);
    if (position < 0) {
        logErrorStream() << "Could not map exception type option in strategy:" << m_strategy.strategyName() << '\n';
        return false;
    }
    // The list of options may change with the change itself; the option is
    // written again at its new position when it moved.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (TCMS_ColTransfAdvItemChange(handle(), index, inkName.c_str(), bookName.c_str(), position, n, percent.data(),
                                        measuredLab)
            != 0) {
            logErrorStream() << "Could not set custom exception in strategy: " << m_strategy.strategyName() << '\n';
            return false;
        }
        const int again = TCMS_ColTransfAdvItemMapOption(handle(), index, option);
        // If the option was written at position 2 and is then found at 4, the second pass writes
        // it at 4. That pass returns without comparing again, so the loop cannot go on for ever.
        if (again == position || attempt == 1)
            return true;
        position = again;
    }
    return true;
}

// Collects what exceptionLab needs from the strategy, so that a caller converting many sets of
// values can fetch it once. The result must be used with the same strategy and fetched again after
// its profile or ink count changes.
StrategyExceptions::LabLookups StrategyExceptions::labLookups() const
{
    return LabLookups{exceptionValueCount(), handle() ? m_strategy.effectiveProfile() : ProfileModelPtr()};
}

bool StrategyExceptions::exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink) const
{
    return exceptionLab(values, lab, ink, labLookups());
}

// Prefers the measured Lab of the ink's exception when the values are still the stored ones;
// otherwise the colour is calculated through the profile. A null ink goes straight to the
// calculation.
bool StrategyExceptions::exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink,
                                      const LabLookups& lookups) const
{
    const int n = std::min(lookups.valueCount, static_cast<int>(values.size()));
    if (!handle() || !lab)
        return false;
    if (const int i = exceptionInkIndex(ink); ink && i >= 0) {
        double stored[kMaxExceptionValues] = {};
        bool same = TCMS_ColTransfAdvItemGetValues(handle(), i, stored) == 0;
        for (int k = 0; same && k < n; ++k)
            same = std::fabs(values[static_cast<std::size_t>(k)] * 100.0 - stored[k]) < 0.1;
        // Equal values alone are not enough: an exception without a measured Lab falls through to
        // the profile.
        if (same && TCMS_ColTransfAdvItemGetMeasuredLab(handle(), i, lab) == 0)
            return true;
    }
    const ProfileModelPtr& profile = lookups.profile;
    if (!profile || !profile->handle())
        return false;
    const std::vector<double> used(values.begin(), values.begin() + n);
    const DeviceToLab toLab = [&profile](const std::vector<double>& device, double* out) {
        // The profile reads one value per ink of its own: missing ones are
        // no ink.
        std::vector<double> padded(device);
        if (padded.size() < static_cast<std::size_t>(profile->numInks()))
            padded.resize(static_cast<std::size_t>(profile->numInks()), 1.0);
        if (TCMS_ProcToLAB(profile->handle(), false, padded.data(), out, nullptr, 1, nullptr) == 0)
            return true;
        logErrorStream() << "Could not convert ink values to Lab" << '\n';
        return false;
    };
    // Without double strike one conversion is enough. The profile counts the other way round, so
    // an ink amount of 0.3 becomes the device value 0.7. With no values at all the padding above
    // yields bare paper.
    if (std::all_of(used.begin(), used.end(), [](double v) { return v <= 1.0; })) {
        std::vector<double> device(used.size());
        std::transform(used.begin(), used.end(), device.begin(), [](double v) { return 1.0 - v; });
        return toLab(device, lab);
    }
    return layeredInkValuesToLab(used, toLab, lab);
}

// active is a named local so that it lasts through the library call, during which the callback
// receives progress; a temporary would be gone before the call began.
bool StrategyExceptions::recalculateAllExceptions(int mode, Progress* progress) const
{
    if (!handle())
        return false;
    ActiveStrategyProgress active(progress);
    return TCMS_ColTransfAdvItemUpdateAll(handle(), mode, strategyProgressCallback, progress) == 0;
}

// Like recalculateAllExceptions, but for the given exception indices only.
bool StrategyExceptions::recalculateExceptions(const std::vector<int>& indices, int mode, Progress* progress) const
{
    if (!handle())
        return false;
    ActiveStrategyProgress active(progress);
    return TCMS_ColTransfAdvItemUpdate(handle(), indices, mode, strategyProgressCallback, progress) == 0;
}
