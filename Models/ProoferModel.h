// The model of one proofer: an output device of the proof server seen
// through its connection, with its set-up history in the device manager:
// checks, recalibrations, relinearizations, profile changes and restores,
// the last set-up and whether it was within tolerance.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"
#include "Models/VynConnectionModel.h"

#include "AppServices/LocalDateTime.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

struct CAndRTolerances;
struct TCGATS;
class ProoferModel;
using ProoferModelPtr = boost::shared_ptr<ProoferModel>;

// One cycle of a check or recalibration as the wizards collect it.
struct CycleStatistics
{
    int cycle = 0; // 0 is the check
    bool allOnTarget = false;
    int formula = 0;
    std::pair<double, bool> averageDE, maximumDE, substrateDE, primariesDH, greyDE;
};

class ProoferModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    // The kinds of set-up a history item records.
    enum SetupActionKind {
        None = 0,
        Check = 1,
        Recalibration = 2,
        Relinearization = 3,
        ProfileChange = 4,
        Restore = 5
    };

    ProoferModel(const VynConnectionModelPtr& connection, const std::string& deviceName);
    ~ProoferModel() override;

    std::string prooferName() const { return key().name(); }
    const VynConnectionModelPtr& connectionModel() const { return m_connection; }
    int stationId() const;
    int deviceId() const;
    ProfileModelPtr outputProfile() const { return m_outputProfile; }
    std::string outputProfileName() const;
    ProfileModelPtr refreshOutputProfile();
    bool isReadyForPrinting() const;
    int inkSetNumber() const;
    std::string qlfFileName() const;
    std::string refinementName() const;
    std::string mediaSetName(std::string* inlineMediaSize = nullptr) const;
    std::pair<double, double> outputDeviceDimensions() const;
    // The chart's device values through the proofer's refinement; the
    // chart itself without one or when anything fails.
    boost::shared_ptr<TCGATS> applyRefinement(const boost::shared_ptr<TCGATS>& chart) const;
    std::string proofFolder() const;
    int whitePrintingMode() const;
    bool hasDryingTime() const;
    bool hasInlineMeasurementDevice() const;
    // The instrument of the inline measurement device; -1 without a connection.
    int inlineDeviceIdentification() const;
    bool isOutputDeviceDisabled() const;
    bool isDevicePresent();
    bool registerDevice();
    bool isLocked();
    bool lock();
    bool unlock();

    std::string newRefinementName() const;
    bool recordRelinearization(const std::string& refinement);
    bool recordCheck(const CycleStatistics& statistics, const CAndRTolerances& tolerances);
    bool recordCheckAndRecalibration(const std::string& refinement, const CycleStatistics* check,
                                     const CycleStatistics* last, int cycles, const CAndRTolerances& tolerances,
                                     bool relinearized);
    bool setOutputProfile(const ProfileModelPtr& profile);
    bool restoreSetupForProfile(const ProfileModelPtr& profile);

    static int historyActionKind(const std::string& actionName);
    LocalDateTime historyItemDate(int station, int device, int item) const;
    bool isRestoreOf(int station, int device, int item, int restoreItem, LocalDateTime& date) const;
    bool isWithinTolerance(int station, int device, int item) const;
    // The latest set-up, optionally of one profile and of some kinds only.
    bool lastSetupItem(LocalDateTime& date, int& kind, bool& within, const ProfileModelPtr& profileFilter = {},
                       const std::set<int>& kindFilter = {}) const;

    bool isProofer() const override;
    bool isCatalogued() const override;
    void fillChildren(Progress* progress) override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    bool addItem(const char* action, const std::string& profile, const std::string& refinement,
                 const CycleStatistics* statistics, const CAndRTolerances* tolerances, const char* comment);

    VynConnectionModelPtr m_connection;
    ProfileModelPtr m_outputProfile;
};

// The output devices of the proof server, one proofer each. A fill on the
// GUI thread outside a user's action, for a list's question (numChildren,
// child), never waits on the server: it lists the connection's last read
// and starts a read on a worker, which comes back queued to the GUI thread
// and lists the proofers again there, unless a later read was listed
// meanwhile. The look-ups below need the answer itself: a first one reads
// where it is called.
class ProofersModel : public ColorObjectGroupModel
{
public:
    ProofersModel();
    ~ProofersModel() override;

    // While one lives on a thread, a fill lists the connection's last read
    // without reading again: for a read the caller has just taken.
    class FromLastRead
    {
    public:
        FromLastRead();
        ~FromLastRead();
        FromLastRead(const FromLastRead&) = delete;
        FromLastRead& operator=(const FromLastRead&) = delete;
        static bool active();
    };

    int numProofers();
    ProoferModelPtr proofer(int index);
    // Compared without regard to case; null when none.
    ProoferModelPtr findProofer(const std::string& name);
    ProoferModelPtr findProofer(int stationId, int deviceId);
    // The same as a list's question: from the last read, for a caller that
    // may not wait (a constructor, a selection's display). When none was
    // read yet on the GUI thread, a read goes on in the background.
    ProoferModelPtr findProoferFromLastRead(const std::string& name);
    const VynConnectionModelPtr& connection() const { return m_connection; }

    void fillChildren(Progress* progress) override;

protected:
    std::string doIconPath() const override;

private:
    void readInBackground(const VynConnectionModelPtr& connection);

    VynConnectionModelPtr m_connection;
    // Counts the reads listed or started: an answer of an older read is
    // dropped. Only touched on the GUI thread.
    unsigned m_reads = 0;
    // Gone with the model: a read's answer then finds nothing to list.
    std::shared_ptr<ProofersModel*> m_self;
};

Keywords::ObjectKey makeProoferKey(const std::string& serverName, const std::string& deviceName);
ProoferModelPtr findProoferByName(const std::string& name);
ProoferModelPtr findProoferByIds(int stationId, int deviceId);
class StrategyModel;
// The first proofer whose output profile is the strategy's effective one.
ProoferModelPtr findProoferForStrategy(const StrategyModel& strategy);
