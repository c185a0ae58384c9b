/*
 * Presents the output devices of the connected server as proofers and keeps their calibration
 * history in the device manager. A ProoferModel asks its connection for nearly everything by
 * device name and itself holds only the output profile, which refreshOutputProfile and the profile
 * setters renew. The record methods change the setup first, then add a history item and save the
 * registry; restoreSetupForProfile and lastSetupItem read that history back from the newest item.
 * ProofersModel lists the devices, reading them on the spot or off the GUI thread, and a read
 * counter makes sure that a late answer cannot replace a newer one.
 */
#include "AppServices/TextLookup.h"
#include "Models/ProoferModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PostToGuiThread.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/TextUtilities.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Preferences/GeneralPreferences.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The name is looked up in the library's own list, whose length is checked first; an action
// outside it gives an empty string, not a read past the end.
const char* actionName(int action)
{
    int count = 0;
    const char* const* names = TDM_GetActionListGUI(&count);
    return action >= 0 && action < count ? names[action] : "";
}

// Releases the device manager's records after use.
struct InfoDeleter
{
    void operator()(TDM_LinearizationInfo* p) const { TDM_LinearizationInfoKill(p); }
};
struct StatisticsDeleter
{
    void operator()(TDM_RefineStatistics* p) const { TDM_RefineStatisticsKill(p); }
};
struct ThresholdsDeleter
{
    void operator()(TDM_RefineThresholds* p) const { TDM_RefineThresholdsKill(p); }
};

// Cycles count from 0 in CycleStatistics and from 1 in the history, so cycle 0 is stored as 1. The
// result may be null, which addItem tests before using it.
std::unique_ptr<TDM_RefineStatistics, StatisticsDeleter> statisticsObject(const CycleStatistics& s)
{
    const std::string formula = deltaEMethodName(s.formula);
    return std::unique_ptr<TDM_RefineStatistics, StatisticsDeleter>(
        TDM_RefineStatisticsNew(s.cycle + 1, s.averageDE.first, s.maximumDE.first, s.substrateDE.first,
                                s.primariesDH.first, s.greyDE.first, formula.c_str()));
}

std::unique_ptr<TDM_RefineThresholds, ThresholdsDeleter> thresholdsObject(const CAndRTolerances& t)
{
    // Held in a local so that the c_str() pointer stays valid for the whole library call.
    const std::string formula = deltaEMethodName(t.differenceFunction);
    return std::unique_ptr<TDM_RefineThresholds, ThresholdsDeleter>(TDM_RefineThresholdsNew(
        t.maxNrInlineCycli, t.useAverageDE, t.useMaximumDE, t.useSubstrateDE, t.usePrimariesDE, t.useGreyDE,
        t.averageDE, t.maximumDE, t.substrateDE, t.primariesDE, t.greyDE, formula.c_str()));
}

struct RawDate
{
    int v[6] = {0, 0, 0, 0, 0, 0};
    bool operator==(const RawDate& o) const = default;
};

// minute, hour, day, -, month, year into a date; the month correction is
// the caller's.
LocalDateTime dateOf(const RawDate& d, int monthOffset)
{
    // Picks the fields by position: the raw values 30, 14, 5, x, 2 with a month offset of 1 become
    // day 5 of month 3, 14:30, with x ignored and the seconds set to 0.
    return LocalDateTime(d.v[5], d.v[4] + monthOffset, d.v[2], d.v[1], d.v[0], 0);
}

bool isNullDate(const LocalDateTime& d)
{
    // Month 1 has to count as empty too: an all-zero raw date comes out of dateOf with offset 1 as
    // month 1, day 0.
    return d.year == 0 && d.hour == 0 && d.minute == 0 && d.second == 0 && d.month <= 1 && d.day <= 1;
}

} // namespace

Keywords::ObjectKey makeProoferKey(const std::string& serverName, const std::string& deviceName)
{
    // The server is part of the key, so devices of the same name on two servers remain different
    // objects.
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"Proofer"}, Keywords::ObjectKeyPath{serverName, deviceName});
}

ProoferModel::ProoferModel(const VynConnectionModelPtr& connection, const std::string& deviceName)
    : ColorObjectWithChildrenAsVectorModel(makeProoferKey(connection ? connection->serverName() : "", deviceName)),
      m_connection(connection)
{
    // Must come after m_connection is set, since the profile's name is asked from the connection.
    refreshOutputProfile();
}

ProoferModel::~ProoferModel()
{
    m_outputProfile.reset();
    m_connection.reset();
}

bool ProoferModel::isProofer() const { return true; }
bool ProoferModel::isCatalogued() const { return false; }
void ProoferModel::fillChildren(Progress*) {}
std::string ProoferModel::doName() const { return prooferName(); }
std::string ProoferModel::doIconPath() const { return ":/SmallProoferIcon.png"; }
std::string ProoferModel::doTypeName() const { return localizeKey("PROOFER"); }

// Without a connection both numbers are -1, and the history methods below take a negative number
// as a reason to give up before they ask the registry.
int ProoferModel::stationId() const { return m_connection ? m_connection->stationId() : -1; }
int ProoferModel::deviceId() const { return m_connection ? m_connection->deviceId(prooferName()) : -1; }
std::string ProoferModel::outputProfileName() const
{
    return m_connection ? m_connection->outputProfileName(prooferName()) : std::string();
}

// The profile is looked up here and then kept, so a change made on the server shows only after the
// next call. It becomes null when no profile is attached and also when the attached name is not in
// the model tree.
ProfileModelPtr ProoferModel::refreshOutputProfile()
{
    const std::string name = outputProfileName();
    m_outputProfile = name.empty() ? ProfileModelPtr() : findProfile(name);
    return m_outputProfile;
}

bool ProoferModel::isReadyForPrinting() const
{
    // Tests the kept profile, not the server's current name: a device whose profile could not be
    // found is not ready, whatever the connection says.
    return m_connection && m_connection->isReadyForPrinting(prooferName()) && m_outputProfile;
}

int ProoferModel::inkSetNumber() const { return m_connection ? m_connection->inkSetNumber(prooferName()) : -1; }
std::string ProoferModel::qlfFileName() const { return m_connection ? m_connection->qlfFileName(prooferName()) : ""; }
std::string ProoferModel::refinementName() const
{
    return m_connection ? m_connection->refinementName(prooferName()) : "";
}
std::string ProoferModel::mediaSetName(std::string* inlineMediaSize) const
{
    // Without a connection inlineMediaSize is left untouched, so the caller should set it
    // beforehand.
    return m_connection ? m_connection->mediaSetName(prooferName(), inlineMediaSize) : "";
}
std::pair<double, double> ProoferModel::outputDeviceDimensions() const
{
    return m_connection ? m_connection->mediaSize(prooferName()) : std::pair<double, double>(0.0, 0.0);
}
// Runs the chart's patches through the refinement attached to the device and builds a new chart
// from the result. Whatever goes wrong, the chart passed in is returned, so the caller gets null
// only for a null chart; it can tell that nothing was converted by comparing the pointers.
boost::shared_ptr<TCGATS> ProoferModel::applyRefinement(const boost::shared_ptr<TCGATS>& chart) const
{
    const std::string name = refinementName();
    if (name.empty() || name == "None" || !chart)
        return chart;
    const std::unique_ptr<TProcRefinement, void (*)(TProcRefinement*)> refinement(
        TCMS_ProcRefinementDBNew(colorLibrary(), name.c_str()), TCMS_ProcRefinementKill);
    if (!refinement) {
        logErrorStream() << "Recalibration " << name << " attached to device " << prooferName()
                         << "not found or invalid" << '\n';
        return chart;
    }
    std::vector<double> values;
    const int samples = TCMS_CGATSGetNrSamples(chart.get());
    const int channels = TCMS_CGATSGetNrChannels(chart.get());
    // The loops below index values by sample and channel without further tests, so its size must
    // be exactly samples times channels: 10 samples of 4 channels need 40 values.
    if (TCMS_CGATSGetSampleList(chart.get(), values) != 0 || samples <= 0 || channels <= 0
        || values.size() != std::size_t(samples) * std::size_t(channels)) {
        logErrorStream() << "Invalid cgats specified for recalibration on device " << prooferName() << ": "
                         << lastErrorText() << '\n';
        return chart;
    }
    const std::size_t n = std::size_t(samples), m = std::size_t(channels);
    // The chart lists the channels of a sample side by side, while the conversion takes one row
    // per channel. With 4 channels, channel 1 of sample 2 is values[2 * 4 + 1], that is values[9],
    // and goes to in[1][2].
    std::vector<std::vector<unsigned char>> in(m, std::vector<unsigned char>(n)),
        out(m, std::vector<unsigned char>(n, 0));
    std::vector<const unsigned char*> inRows(m);
    std::vector<unsigned char*> outRows(m);
    for (std::size_t c = 0; c < m; ++c) {
        // Fractions become inverted bytes, with 0.5 added so that the cast rounds: 0.25 gives
        // 191.75 and is stored as 191. A value of 0 gives 255.5, which the clamp brings back to
        // 255 before the cast.
        for (std::size_t s = 0; s < n; ++s)
            in[c][s] = static_cast<unsigned char>(std::clamp((1.0 - values[s * m + c]) * 255.0 + 0.5, 0.0, 255.0));
        inRows[c] = in[c].data();
        outRows[c] = out[c].data();
    }
    TCMS_ProcRefinementInitConvert(refinement.get(), 0, 255, samples);
    const int converted = TCMS_ProcRefinementConvert(refinement.get(), inRows.data(), outRows.data());
    // Called before the result is tested, so that a failed conversion is ended as well.
    TCMS_ProcRefinementEndConvert(refinement.get());
    if (converted != 0)
        return chart;
    std::vector<double> percent(n * m);
    // Back to sample order and to a scale of 100, as passed to TCMS_CGATSNew: byte 51 becomes 20
    // and byte 255 becomes 100.
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t c = 0; c < m; ++c)
            percent[s * m + c] = out[c][s] / 2.55;
    TCGATS* refined = TCMS_CGATSNew(percent.data(), 100, samples, channels, nullptr, nullptr, 0);
    // The new chart gets the library's own release function as its deleter; a plain delete would
    // not fit an object made by TCMS_CGATSNew.
    return refined ? boost::shared_ptr<TCGATS>(refined, TCMS_CGATSKill) : chart;
}

std::string ProoferModel::proofFolder() const { return m_connection ? m_connection->proofFolder() : ""; }
int ProoferModel::whitePrintingMode() const
{
    return m_connection ? m_connection->whitePrintingMode(prooferName()) : 3;
}
bool ProoferModel::hasDryingTime() const { return m_connection && m_connection->hasDryingTime(prooferName()); }
bool ProoferModel::hasInlineMeasurementDevice() const
{
    return m_connection && m_connection->hasInlineMeasurementDevice(prooferName());
}
int ProoferModel::inlineDeviceIdentification() const
{
    return m_connection ? m_connection->inlineDeviceIdentification(prooferName()) : -1;
}
bool ProoferModel::isOutputDeviceDisabled() const
{
    // The one yes-or-no answer here that is true without a connection: an unreachable device
    // counts as disabled.
    return !m_connection || m_connection->isOutputDeviceDisabled(prooferName());
}
bool ProoferModel::isDevicePresent() { return m_connection && m_connection->isDevicePresent(prooferName()); }
bool ProoferModel::registerDevice() { return m_connection && m_connection->registerDevice(prooferName()); }
bool ProoferModel::isLocked() { return m_connection && m_connection->isLocked(prooferName()); }
bool ProoferModel::lock() { return m_connection && m_connection->lock(prooferName()); }
bool ProoferModel::unlock() { return m_connection && m_connection->unlock(prooferName()); }

std::string ProoferModel::newRefinementName() const
{
    LocalDateTime now;
    getLocalDateTime(now);
    char stamp[32];
    // Fixed widths with leading zeros, so hour 9, minute 5 is written 0905 and the names for one
    // device sort in order of time. The 15 characters fit the buffer.
    std::snprintf(stamp, sizeof stamp, "%04i%02i%02i-%02i%02i%02i", int(now.year), int(now.month), int(now.day),
                  int(now.hour), int(now.minute), int(now.second));
    return (m_connection ? m_connection->hostName() : std::string()) + "_" + std::to_string(deviceId()) + "_" + stamp;
}

// Adds one history item for this device, with or without figures, and reports whether the library
// took it. It does not save: the callers follow with TDM_Save. When statistics is given,
// tolerances must be given too, as it is dereferenced without a test.
bool ProoferModel::addItem(const char* action, const std::string& profile, const std::string& refinement,
                           const CycleStatistics* statistics, const CAndRTolerances* tolerances, const char* comment)
{
    std::unique_ptr<TDM_LinearizationInfo, InfoDeleter> info(
        TDM_LinearizationInfoNew(prooferName().c_str(), profile.c_str(), qlfFileName().c_str()));
    if (!info)
        return false;
    TDM_Registry* registry = deviceManagerHandle();
    if (!statistics)
        return TDM_AddHistoryItem(registry, stationId(), deviceId(), action, prooferName().c_str(), profile.c_str(),
                                  refinement.c_str(), info.get(), nullptr, comment)
               == 0;
    // Both objects are owned here until the return, after the library call that reads them; if
    // either could not be made, no item is added.
    const auto s = statisticsObject(*statistics);
    const auto t = thresholdsObject(*tolerances);
    if (!s || !t)
        return false;
    return TDM_AddHistoryItemRefine(registry, stationId(), deviceId(), action, prooferName().c_str(), profile.c_str(),
                                    refinement.c_str(), info.get(), nullptr, s.get(), t.get(), comment)
           == 0;
}

bool ProoferModel::recordRelinearization(const std::string& refinement)
{
    // The refinement is attached before the item is written, so history never names one the
    // connection refused. A failure further down returns false but leaves the refinement attached.
    if (!m_connection || !m_connection->setRefinement(prooferName(), refinement))
        return false;
    const std::string profile = m_outputProfile ? m_outputProfile->profileName() : "";
    if (!addItem(actionName(TDM_REFINEACTION_RELINEARIZE), profile, refinement, nullptr, nullptr, "relinearization"))
        return false;
    return TDM_Save(deviceManagerHandle(), 0) == 0;
}

// A check changes no setup: the item names the refinement already attached and stores the
// tolerances of the moment, by which isWithinTolerance can later judge it.
bool ProoferModel::recordCheck(const CycleStatistics& statistics, const CAndRTolerances& tolerances)
{
    const std::string profile = m_outputProfile ? m_outputProfile->profileName() : "";
    if (!addItem(actionName(TDM_REFINEACTION_CHECK), profile, refinementName(), &statistics, &tolerances, "check"))
        return false;
    return TDM_Save(deviceManagerHandle(), 0) == 0;
}

// The number of cycles decides which figures are needed: 0 writes no check item, 1 writes the
// check, and 2 or more also write a recalibration with the figures of the last cycle. So check
// must be given from 1 cycle on and last from 2; a missing one ends in false without a save.
bool ProoferModel::recordCheckAndRecalibration(const std::string& refinement, const CycleStatistics* check,
                                               const CycleStatistics* last, int cycles,
                                               const CAndRTolerances& tolerances, bool relinearized)
{
    if (!m_connection || !m_connection->setRefinement(prooferName(), refinement))
        return false;
    const std::string profile = m_outputProfile ? m_outputProfile->profileName() : "";
    bool ok = true;
    if (relinearized && m_outputProfile && m_outputProfile->versionNumber())
        ok =
            addItem(actionName(TDM_REFINEACTION_RELINEARIZE), profile, refinement, nullptr, nullptr, "relinearization");
    if (cycles >= 1) {
        if (!check)
            return false;
        ok = addItem(actionName(TDM_REFINEACTION_CHECK), profile, refinementName(), check, &tolerances, "check");
    }
    if (cycles <= 1)
        return ok && TDM_Save(deviceManagerHandle(), 0) == 0;
    if (!ok || !last)
        return false;
    ok = addItem(actionName(TDM_REFINEACTION_RECALIBRATE), profile, refinement, last, &tolerances, "recalibration");
    return ok && TDM_Save(deviceManagerHandle(), 0) == 0;
}

bool ProoferModel::setOutputProfile(const ProfileModelPtr& profile)
{
    const std::string name = profile ? profile->profileName() : "";
    if (!m_connection || !m_connection->setOutputProfile(prooferName(), name))
        return false;
    // Set only once the connection has accepted the name, so the model does not show a profile
    // that the device refused. Null detaches the profile by sending an empty name.
    m_outputProfile = profile;
    // Lists and menus show the new profile without a refresh.
    notifyChanged();
    // From here on false means that the history was not written; the device already has the new
    // profile.
    if (!addItem(actionName(TDM_REFINEACTION_PROFILECHANGE), name, "", nullptr, nullptr, "change profile"))
        return false;
    return TDM_Save(deviceManagerHandle(), 0) == 0;
}

// Attaches the profile and then brings back the newest setup recorded for it that was within
// tolerance. False can therefore also mean that the profile was attached but no setup restored,
// for instance when the device has no history.
bool ProoferModel::restoreSetupForProfile(const ProfileModelPtr& profile)
{
    if (!profile || !m_connection || !m_connection->setOutputProfile(prooferName(), profile->profileName()))
        return false;
    m_outputProfile = profile;
    notifyChanged();
    TDM_Registry* registry = deviceManagerHandle();
    const int station = stationId(), device = deviceId();
    if (station < 0 || device < 0 || TDM_GetNrHistoryItems(registry, station, device) <= 0)
        return false;
    // Items are numbered from the oldest, so counting down meets the newest setup first.
    for (int item = TDM_GetNrHistoryItems(registry, station, device) - 1; item >= 0; --item) {
        const char* itemProfile = nullptr;
        if (TDM_HistoryItemGetDeviceInfo(registry, station, device, item, nullptr, &itemProfile, nullptr) != 0
            || strcmp_ci(itemProfile ? itemProfile : "", profile->profileName().c_str()) != 0)
            continue;
        const char* action = TDM_HistoryItemGetActionName(registry, station, device, item);
        const int kind = historyActionKind(action ? action : "");
        // The restore comes last in the chain: it is tried only for an item that passed the other
        // tests, and if the library refuses it, the search goes on with the next older item.
        if ((kind == Check || kind == Recalibration || kind == Relinearization)
            && isWithinTolerance(station, device, item)
            && TDM_RestoreHistoryItem(registry, station, device, item, prooferName().c_str()) == 0)
            return TDM_Save(registry, 0) == 0;
    }
    return false;
}

// Turns the action name stored with an item into one of this class's kinds, without regard to
// case. The names come from the library's list, the same source addItem's callers use, so written
// items are recognised again. An unknown name gives None.
int ProoferModel::historyActionKind(const std::string& name)
{
    const struct
    {
        int action;
        int kind;
    } order[] = {{TDM_REFINEACTION_PROFILECHANGE, ProfileChange},
                 {TDM_REFINEACTION_RECALIBRATE, Recalibration},
                 {TDM_REFINEACTION_RELINEARIZE, Relinearization},
                 {TDM_REFINEACTION_CHECK, Check},
                 {TDM_REFINEACTION_RESTORE, Restore}};
    for (const auto& o : order)
        if (strcmp_ci(name.c_str(), actionName(o.action)) == 0)
            return o.kind;
    return None;
}

LocalDateTime ProoferModel::historyItemDate(int station, int device, int item) const
{
    RawDate d;
    if (TDM_HistoryItemGetDate(deviceManagerHandle(), station, device, item, &d.v[0], &d.v[1], &d.v[2], &d.v[3],
                               &d.v[4], &d.v[5])
        != 0)
        return LocalDateTime();
    // The registry counts months from 0, hence the 1: a stored 4 is month 5.
    return dateOf(d, 1);
}

// A restore item carries the date of the item it restored, and the two are matched by that date,
// since no item number is stored with them here. All six raw fields must agree.
bool ProoferModel::isRestoreOf(int station, int device, int item, int restoreItem, LocalDateTime& date) const
{
    RawDate a, b;
    TDM_Registry* r = deviceManagerHandle();
    if (TDM_HistoryItemGetDate(r, station, device, item, &a.v[0], &a.v[1], &a.v[2], &a.v[3], &a.v[4], &a.v[5]) != 0
        || TDM_HistoryItemGetRestoreDate(r, station, device, restoreItem, &b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4],
                                         &b.v[5])
               != 0)
        return false;
    // Written before the comparison, so date may change even when the answer is false; use it only
    // after true.
    date = historyItemDate(station, device, item);
    return a == b;
}

// Judges an item by the tolerances stored with it, or by the current preferences when none can be
// read. An item without usable statistics counts as out of tolerance.
bool ProoferModel::isWithinTolerance(int station, int device, int item) const
{
    TDM_Registry* r = deviceManagerHandle();
    TDM_RefineStatistics* rawStatistics = nullptr;
    if (TDM_HistoryItemGetRefineStatistics(r, station, device, item, &rawStatistics) != 0 || !rawStatistics)
        return false;
    const std::unique_ptr<TDM_RefineStatistics, StatisticsDeleter> statistics(rawStatistics);
    if (statistics->status != 0)
        return false;
    bool use[5];
    double limits[5];
    TDM_RefineThresholds* rawThresholds = nullptr;
    const int rc = TDM_HistoryItemGetRefineThresholds(r, station, device, item, &rawThresholds);
    // Takes ownership before rc is looked at, so anything the library handed out is released even
    // when the call reports a failure.
    const std::unique_ptr<TDM_RefineThresholds, ThresholdsDeleter> thresholds(rawThresholds);
    if (rc == 0 && thresholds && thresholds->status == 0) {
        std::copy(thresholds->use, thresholds->use + 5, use);
        std::copy(thresholds->limits, thresholds->limits + 5, limits);
    } else {
        logInfoStream() << "Warning: could not retrieve tolerance info for setup of device " << prooferName()
                        << ", using current tolerance values.\n";
        const CAndRTolerances t = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
        // The order average, maximum, substrate, primaries, grey is the one thresholdsObject
        // passes to the library; the loop below pairs the entries with the measured values by
        // index alone, so it must not change.
        const bool u[5] = {t.useAverageDE, t.useMaximumDE, t.useSubstrateDE, t.usePrimariesDE, t.useGreyDE};
        const double l[5] = {t.averageDE, t.maximumDE, t.substrateDE, t.primariesDE, t.greyDE};
        std::copy(u, u + 5, use);
        std::copy(l, l + 5, limits);
    }
    // Only the criteria in use can fail, and a value equal to its limit passes: with a limit of
    // 2.0, 2.0 is accepted and 2.1 is not.
    for (int i = 0; i < 5; ++i)
        if (use[i] && !(limits[i] >= statistics->values[i])) // unordered counts as out of tolerance
            return false;
    return true;
}

// Finds the newest history item that passes the filters and tells its kind, date and tolerance
// state. A return of true with kind None means that there is no setup to report, and date and
// within are then not set; false means that the history could not be made sense of.
bool ProoferModel::lastSetupItem(LocalDateTime& date, int& kind, bool& within, const ProfileModelPtr& profileFilter,
                                 const std::set<int>& kindFilter) const
{
    if (!m_outputProfile) {
        kind = None;
        return true;
    }
    const int station = stationId(), device = deviceId();
    if (station < 0 || device < 0)
        return false;
    TDM_Registry* r = deviceManagerHandle();
    const int n = TDM_GetNrHistoryItems(r, station, device);
    // A device with a profile but no history is treated as if the profile had just been attached,
    // dated by the profile's creation; the filters are not consulted.
    if (n <= 0) {
        within = true;
        date = m_outputProfile->creationDate();
        kind = ProfileChange;
        return true;
    }
    int d = n - 1;
    auto kindOf = [&](int item) {
        const char* action = TDM_HistoryItemGetActionName(r, station, device, item);
        return historyActionKind(action ? action : "");
    };
    // Stops at the newest item that meets both filters, where an empty kind filter or a null
    // profile lets everything pass. If d runs below 0, nothing matched.
    if (profileFilter || !kindFilter.empty()) {
        for (; d >= 0; --d) {
            const char* itemProfile = nullptr;
            TDM_HistoryItemGetDeviceInfo(r, station, device, d, nullptr, &itemProfile, nullptr);
            if (profileFilter && strcmp_ci(itemProfile ? itemProfile : "", profileFilter->profileName().c_str()) != 0)
                continue;
            if (!kindFilter.empty() && !kindFilter.count(kindOf(d)))
                continue;
            break;
        }
        if (d < 0) {
            kind = None;
            return true;
        }
    }
    kind = kindOf(d);
    switch (kind) {
    case Check:
    case Recalibration:
    case Relinearization:
        within = isWithinTolerance(station, device, d);
        date = historyItemDate(station, device, d);
        return !isNullDate(date);
    case ProfileChange:
        within = true;
        // A change of profile is dated by the making of the current output profile, not by the day
        // on which the item was written.
        date = m_outputProfile->creationDate();
        return !isNullDate(date);
    case Restore:
        // A restore has no figures of its own, so the item it brought back answers for it. If item
        // 5 restored item 2, the date and tolerance state are those of item 2, and the kind is
        // given as Recalibration.
        for (int earlier = d - 1; earlier >= 0; --earlier)
            if (isRestoreOf(station, device, earlier, d, date)) {
                kind = Recalibration;
                within = isWithinTolerance(station, device, earlier);
                return !isNullDate(date);
            }
        return false;
    default: return false;
    }
}

ProofersModel::ProofersModel()
    : ColorObjectGroupModel(localizeKey("PROOFERS")), m_self(std::make_shared<ProofersModel*>(this))
{}

ProofersModel::~ProofersModel() = default;

namespace {
// Counters, not flags, so that nested scopes on a thread end correctly: the mark lasts until the
// outermost one is left. Being thread_local, they do not affect fills on other threads.
thread_local int g_fromLastRead = 0;
// A look-up under way on this thread: a fill reads where it is asked.
thread_local int g_lookUp = 0;

struct LookUp
{
    LookUp() { ++g_lookUp; }
    ~LookUp() { --g_lookUp; }
    LookUp(const LookUp&) = delete;
    LookUp& operator=(const LookUp&) = delete;
};
} // namespace

ProofersModel::FromLastRead::FromLastRead() { ++g_fromLastRead; }
ProofersModel::FromLastRead::~FromLastRead() { --g_fromLastRead; }
bool ProofersModel::FromLastRead::active() { return g_fromLastRead > 0; }

std::string ProofersModel::doIconPath() const { return ":/SmallProofersIcon.png"; }

int ProofersModel::numProofers()
{
    // Alive while numChildren runs, so a fill it sets off reads the devices before answering; the
    // caller would otherwise count a list whose read is still under way.
    const LookUp lookUp;
    return numChildren();
}

ProoferModelPtr ProofersModel::proofer(int index)
{
    const LookUp lookUp;
    return boost::static_pointer_cast<ProoferModel>(child(index));
}

ProoferModelPtr ProofersModel::findProofer(const std::string& name)
{
    const int n = numProofers();
    for (int i = 0; i < n; ++i) {
        ProoferModelPtr p = proofer(i);
        if (strcmp_ci(p->prooferName().c_str(), name.c_str()) == 0)
            return p;
    }
    return ProoferModelPtr();
}

ProoferModelPtr ProofersModel::findProofer(int stationId, int deviceId)
{
    const int n = numProofers();
    for (int i = 0; i < n; ++i) {
        ProoferModelPtr p = proofer(i);
        if (p->stationId() == stationId && p->deviceId() == deviceId)
            return p;
    }
    return ProoferModelPtr();
}

// Unlike findProofer it sets no LookUp, so a fill set off here on the GUI thread may go to the
// background, and the search covers what the last read brought.
ProoferModelPtr ProofersModel::findProoferFromLastRead(const std::string& name)
{
    const int n = numChildren();
    for (int i = 0; i < n; ++i) {
        const auto p = boost::static_pointer_cast<ProoferModel>(child(i));
        if (p && strcmp_ci(p->prooferName().c_str(), name.c_str()) == 0)
            return p;
    }
    return ProoferModelPtr();
}

// Lists the connection's devices, choosing first how fresh they must be: as just read, read in the
// background, or read now. Without a connection the list becomes empty.
void ProofersModel::fillChildren(Progress* progress)
{
    auto present = childrenByKey();
    const VynConnectionModelPtr connection = connectionModel();
    ColorObjectModelList children;
    if (connection) {
        if (FromLastRead::active()) {
            // A read taken just now: an answer still out is older.
            ++m_reads;
        } else if (onGuiThread() && !KeepGuiEventsGoing::active() && g_lookUp == 0) {
            // Returns at once, so the list below is built from the names the connection already
            // has; the answer fills it again later.
            readInBackground(connection);
        } else {
            connection->refresh(progress);
            // Counting this read too makes a background answer still on its way outdated.
            ++m_reads;
        }
        for (const std::string& name : connection->outputDeviceNames()) {
            // Made first because its key is needed for the comparison. When a model with that key
            // is already listed, the new one is dropped and the old one stays, with the pointers
            // others hold to it.
            ColorObjectModelPtr created(new ProoferModel(connection, name));
            auto kept = present.find(created->key());
            children.push_back(kept != present.end() ? kept->second : created);
        }
    }
    setChildren(children);
    m_connection = connection;
}

void ProofersModel::readInBackground(const VynConnectionModelPtr& connection)
{
    // The number marks this read as the latest. If read 3 is still out when read 4 starts, m_reads
    // is 4 and the answer to 3 is thrown away on arrival.
    const unsigned read = ++m_reads;
    const std::weak_ptr<ProofersModel*> self = m_self;
    startOffGuiThread("reading the proofers of " + connection->serverName(), [connection, read, self] {
        // Only the connection is used off the GUI thread; the model is reached solely in the inner
        // function, on the thread that owns it.
        auto answer = std::make_shared<VynDeviceSettingsRead>(connection->readDevices(nullptr));
        runOnGuiThread(
            [connection, read, self, answer] {
                const auto alive = self.lock();
                // A later read was listed, the proofers went, or the program
                // connected elsewhere since.
                if (!alive || (*alive)->m_reads != read || connectionModel() != connection)
                    return;
                // The connection must have the answer before the list is loaded, because
                // fillChildren takes the device names from it.
                connection->takeRead(std::move(*answer));
                // Has to live through loadChildren: it sends fillChildren down the branch that
                // reads nothing, where it would otherwise start another background read for every
                // answer.
                const FromLastRead listing;
                (*alive)->loadChildren(true, nullptr, nullptr);
            },
            false);
    });
}

ProoferModelPtr findProoferByName(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->proofers()->findProofer(name) : ProoferModelPtr();
}

ProoferModelPtr findProoferByIds(int stationId, int deviceId)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->proofers()->findProofer(stationId, deviceId) : ProoferModelPtr();
}

// Gives the first proofer in list order whose kept output profile is the strategy's effective
// profile; proofers without a profile are passed over, and others with the same profile are not
// reported.
ProoferModelPtr findProoferForStrategy(const StrategyModel& strategy)
{
    const auto& root = colorObjectDatabaseModel();
    const ProfileModelPtr profile = strategy.effectiveProfile();
    if (!root || !profile)
        return ProoferModelPtr();
    const int n = root->proofers()->numProofers();
    for (int i = 0; i < n; ++i) {
        ProoferModelPtr p = root->proofers()->proofer(i);
        if (p->outputProfile() && p->outputProfile()->isSameObject(profile))
            return p;
    }
    return ProoferModelPtr();
}
