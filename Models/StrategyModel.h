// The model of one colour strategy of the colour-management database: its
// type, its source, destination and effective profiles, saving, renaming
// and removal; the strategies collection with one group per type.
#pragma once

#include "Models/ColorObjectFilters.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyExceptionTypes.h"

#include <boost/weak_ptr.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

class Progress;
class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
struct TColTransf;
class DeviceLinkModel;
using DeviceLinkModelPtr = boost::shared_ptr<DeviceLinkModel>;
class DigitalPressCalibrationModel;
using DigitalPressCalibrationModelPtr = boost::shared_ptr<DigitalPressCalibrationModel>;
class StrategyModel;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

class StrategyModel : public ColorObjectModel
{
public:
    // Opens the strategy of the key's name; a strategy that does not open
    // leaves the model without a handle.
    StrategyModel(const Keywords::ObjectKey& key, int type);
    ~StrategyModel() override;

    TColTransf* handle() const { return m_handle; }
    int strategyType() const { return m_type; }
    std::string strategyName() const { return key().name(); }
    void setHandle(TColTransf* handle);
    std::string errorText() const;

    // Each throws with the library's reason; 0 from save means saved.
    int save(Progress* progress);
    void rename(const std::string& newName);
    void remove(bool refreshCollection);

    ProfileModelPtr sourceProfile() const;
    ProfileModelPtr destinationProfile() const;
    ProfileModelPtr sourceProfileOrNull() const;
    ProfileModelPtr destinationProfileOrNull() const;
    // The destination profile, else the source profile; null when neither.
    ProfileModelPtr effectiveProfile() const;
    bool setSourceProfile(const ProfileModelPtr& profile, Progress* progress);
    bool setDestinationProfile(const ProfileModelPtr& profile, bool flag, Progress* progress);
    // Throws when the strategy names a link the collection does not have.
    DeviceLinkModelPtr deviceLink() const;
    DeviceLinkModelPtr deviceLinkOrNull() const;

    // Inks of the effective profile and the extra output inks. The forms
    // without skipCheck throw for an ink the ink database lacks; the others
    // fill what they cannot read with the "<unknown>" ink.
    int numProfileInks() const;
    int inkSetNumber() const;
    std::vector<InkModelPtr> profileInks() const;
    std::vector<std::string> profileInkAbbreviations() const;
    int numExtraOutputInks() const;
    std::vector<InkModelPtr> extraOutputInkList(bool skipCheck) const;
    std::vector<InkModelPtr> extraOutputInkListForCustomValues(bool skipCheck) const;
    std::vector<InkModelPtr> extraOutputInks() const;
    std::vector<InkModelPtr> extraOutputInksForCustomValues() const;
    std::vector<InkModelPtr> allOutputInks(bool skipCheck) const;
    int numOutputInks() const;
    std::vector<InkModelPtr> outputInks() const;
    std::vector<std::string> outputInkAbbreviations() const;
    std::vector<InkModelPtr> transformOutputInks(bool skipCheck) const;
    static void checkInksPresent(const std::vector<InkModelPtr>& inks);
    std::vector<InkModelPtr> inkModificationInks() const;
    std::vector<std::pair<InkModelPtr, InkModelPtr>> inkMappings() const;

    // The inks the strategy does not separate into.
    std::set<InkModelPtr> inksForMC() const;
    bool setInksForMC(const std::set<InkModelPtr>& inks, bool recalculate, Progress* progress);
    bool setInkSubset(int inkSet, bool recalculate, Progress* progress);
    // '-' per effective-profile ink in the set, '+' per other ink.
    std::string inkUsageText(const std::set<InkModelPtr>& inks) const;
    std::string inkUsageText() const { return inkUsageText(inksForMC()); }
    int strategyInkSetNumber() const;
    bool excludesOnlyFourthInk() const;

    void cmykPolicy(int* first, int* second, double* value) const;
    int secondaryCmykPolicy() const;
    int inksOrSolidsMatch() const;
    // Throws std::runtime_error naming the curves the curve folder lacks.
    void checkDotGainCurves() const;
    // Throws on the first thing the strategy cannot convert without.
    void validate() const;

    // Exceptions: ink values are fractions (1.0 = 100 %), stored by the
    // library in percent.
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
    bool setException(const InkModelPtr& ink, const double* values, ExceptionType type, const double* measuredLab);
    int addException(const InkModelPtr& ink);
    bool removeException(int index);
    bool setExceptionOptionIndex(int index, int position, Progress* progress);
    bool setExceptionOptionByName(int index, const std::string& option, Progress* progress);
    // The Lab of output-ink values: an exception's measured Lab when they
    // are its own values, else through the effective profile (layered for
    // values above 1.0).
    bool exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink) const;
    // The number of output inks an exception holds values for.
    int exceptionValueCount() const;
    // The Lab the strategy matches the spot ink to.
    bool referenceLab(const InkModelPtr& ink, double* lab) const;
    // mode is the library's recalculation mode, passed on; false when the
    // library could not recalculate (or was stopped).
    bool recalculateAllExceptions(int mode, Progress* progress);
    bool recalculateExceptions(const std::vector<int>& indices, int mode, Progress* progress);

    // Spot colours at 100 % converted to output-ink values (one per
    // output ink, in the order of outputInks); inksForMC are kept out of
    // the conversion. Raise std::runtime_error for a missing ink and
    // Exceptions::Exception with the library's reason; a cancelled
    // progress leaves the output as it was.
    void convertSpotColor(const InkModelPtr& ink, const std::set<InkModelPtr>& inksForMC, std::vector<double>& output,
                          Progress* progress) const;
    void convertSpotColor(const InkModelPtr& ink, std::vector<double>& output, Progress* progress) const;
    // One row per ink; a cancel between inks keeps the rows converted so far.
    void convertSpotColors(const std::vector<InkModelPtr>& inks, const std::set<InkModelPtr>& inksForMC,
                           std::vector<std::vector<double>>& rows, Progress* progress) const;
    void convertSpotColors(const std::vector<InkModelPtr>& inks, std::vector<std::vector<double>>& rows,
                           Progress* progress) const;
    // The starting values of a spot: through the profile alone for a
    // digital strategy, else by spot conversion without the ink's custom
    // or converted exception (which stays in the strategy; the strategy is
    // saved once, with it).
    bool colorimetricConversion(const InkModelPtr& ink, std::vector<double>& output, Progress* progress);
    // Ink values of the source (else destination) profile to Lab.
    bool profileInkValuesToLab(const std::vector<double>& values, double* lab) const;
    // Lab to the effective profile's ink values; answers their number.
    // Raise std::runtime_error when it cannot.
    int convertLabColor(const double* lab, const std::set<InkModelPtr>& excluded, std::vector<double>& output) const;
    // Values moved from where they print (measuredLab) towards where the
    // strategy predicts them.
    int correctedInkValues(const std::vector<double>& values, const double* measuredLab,
                           const std::set<InkModelPtr>& excluded, std::vector<double>& output) const;

    bool isStrategy() const override;
    bool isProofingStrategy() const override;
    bool isOctavaneStrategy() const override;
    bool isDigitalStrategy() const override;
    void releaseHandle() override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsComplete() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;
    bool doIsRecentlyUsable() const override;

private:
    ProfileModelPtr profileByRole(bool source) const;
    InkModelPtr extraOutputInk(int index) const;

    TColTransf* m_handle = nullptr;
    const int m_type;
};

template <int Type>
class StrategiesOfTypeGroup : public ColorObjectFilteredGroupModel
{
public:
    StrategiesOfTypeGroup(const ColorObjectWithChildrenModelPtr& strategies, const std::string& title);
    bool accepts(const ColorObjectModelPtr& model) const override;
};
using ProofingStrategiesGroup = StrategiesOfTypeGroup<1>;
using OctavaneStrategiesGroup = StrategiesOfTypeGroup<2>;
using DigitalStrategiesGroup = StrategiesOfTypeGroup<3>;
extern template class StrategiesOfTypeGroup<1>;
extern template class StrategiesOfTypeGroup<2>;
extern template class StrategiesOfTypeGroup<3>;

class StrategiesModel : public ColorObjectGroupModel
{
public:
    StrategiesModel();
    ~StrategiesModel() override;

    int numStrategies();
    StrategyModelPtr strategy(int index);
    // Compared without regard to case; null when none.
    StrategyModelPtr findStrategy(const std::string& name);
    StrategyModelPtr refreshStrategy(const std::string& name);
    // A digital-printing strategy between the profiles with extra output
    // inks, saved and added; throws Exceptions::Exception when the library
    // cannot make or save it. An empty profile name makes nothing.
    StrategyModelPtr createStrategy(const std::string& name, const std::string& profileName,
                                    const std::string& firstProfileName, const std::vector<InkModelPtr>& inks);
    boost::shared_ptr<ProofingStrategiesGroup> proofingStrategies();
    boost::shared_ptr<OctavaneStrategiesGroup> octavaneStrategies();
    boost::shared_ptr<DigitalStrategiesGroup> digitalStrategies();

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    // Weak: each group holds this collection as its source.
    boost::weak_ptr<ProofingStrategiesGroup> m_proofing;
    boost::weak_ptr<OctavaneStrategiesGroup> m_octavane;
    boost::weak_ptr<DigitalStrategiesGroup> m_digital;
};

Keywords::ObjectKey makeStrategyKey(const std::string& name, int type);
StrategyModelPtr findStrategyByName(const std::string& name);
// Never null: the shared placeholder (write protected, missing) of a
// strategy the tree does not have.
StrategyModelPtr findStrategyOrPlaceholder(const std::string& name);
// The first strategy of the collection (in index order) that prints with the
// configuration's profile and that the filter accepts; null when the
// configuration has no profile or none fits.
StrategyModelPtr findStrategyForConfiguration(const DigitalPressCalibrationModelPtr& configuration,
                                              const ColorObjectFilter& filter);
std::vector<StrategyModelPtr> strategiesWithDestinationProfile(StrategiesModel& strategies,
                                                               const ProfileModelPtr& profile);
std::string uniqueStrategyName(const std::string& baseName, const std::vector<std::string>& takenNames);
bool isStrategyNameFree(const std::string& name);
// The library's progress callback: reports into the progress of the
// strategy operation that runs (context); 1 asks the library to stop.
int strategyProgressCallback(void* context, int total, int done);
