// The model of one colour strategy of the colour-management database: its
// stored document opened in the library, its type, its source, destination
// and effective profiles, device link and policies, saving, renaming and
// removal. Its inks (StrategyOutputInks), the inks it does not separate into
// (StrategyInkSubset), its exceptions (StrategyExceptions) and spot-colour
// conversion (StrategySpotColors) are classes of their own; the forwarders
// below keep the calls the program makes on the strategy.
#pragma once

#include "Models/ColorObjectModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyExceptionTypes.h"
#include "Models/StrategyExceptions.h"
#include "Models/StrategyInkSubset.h"
#include "Models/StrategyOutputInks.h"
#include "Models/StrategyProgress.h"
#include "Models/StrategySpotColors.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// Gives callers one object per strategy: it owns the library handle and the fixed type, while the
// work on inks, exclusions, exceptions and spots is done by small helpers made afresh for each
// forwarded call. A helper gets this model by reference and reaches the library through the
// model's handle, so a change made through one helper is there for the next call of another.
// Changes to exceptions, excluded inks and profiles go into the open strategy, and save writes
// them to the stored one.
class Progress;
class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
struct TColTransf;
class DeviceLinkModel;
using DeviceLinkModelPtr = boost::shared_ptr<DeviceLinkModel>;

// Key and handle belong together: the key names the stored document, and the handle is that
// document opened. A method that moves the model to another document has to settle both, as
// setHandle and rename do.
class StrategyModel : public ColorObjectModel
{
public:
    // Opens the strategy of the key's name; a strategy that does not open
    // leaves the model without a handle.
    StrategyModel(const Keywords::ObjectKey& key, int type);
    // Closes the library's object, so a pointer taken from handle() must not be used after the
    // model is gone.
    ~StrategyModel() override;

    // Borrowed, and null when the strategy is not open. setHandle, rename and remove close the
    // object behind it, so ask again after them instead of keeping the pointer.
    TColTransf* handle() const { return m_handle; }
    // The type given at construction. setHandle and rename can change the key but not this value.
    int strategyType() const { return m_type; }
    // Taken from the key and not from the open document, so it is also there without a handle.
    std::string strategyName() const { return key().name(); }
    // Ownership passes to the model even when the handle is not accepted: one without a name is
    // closed, and the model is left without a handle.
    void setHandle(TColTransf* handle);
    // Asks the library at the time of the call, so read it right after the failed call and before
    // another one.
    std::string errorText() const;

    // Each throws with the library's reason; 0 from save means saved.
    int save(Progress* progress);
    // The open strategy itself is saved under the new name, so changes not saved before are stored
    // along with it.
    void rename(const std::string& newName);
    // On success the model stays without a handle. With refreshCollection the strategies
    // collection also looks at this name again.
    void remove(bool refreshCollection);

    // Null when the strategy is not open or names no source. Throws when the names cannot be read
    // or the named profile is not found.
    ProfileModelPtr sourceProfile() const;
    ProfileModelPtr destinationProfile() const;
    // Runs the throwing getter through orEmpty, so that both forms share one lookup.
    ProfileModelPtr sourceProfileOrNull() const;
    ProfileModelPtr destinationProfileOrNull() const;
    // The destination profile, else the source profile; null when neither.
    ProfileModelPtr effectiveProfile() const;
    // False when the strategy is not open or its current names cannot be read, as the other role
    // could not be kept then.
    bool setSourceProfile(const ProfileModelPtr& profile, Progress* progress);
    // The flag picks the mode handed to the library: 0 when true, 2 when false.
    bool setDestinationProfile(const ProfileModelPtr& profile, bool flag, Progress* progress);
    // Throws when the strategy names a link the collection does not have.
    DeviceLinkModelPtr deviceLink() const;
    DeviceLinkModelPtr deviceLinkOrNull() const;

    void cmykPolicy(int* first, int* second, double* value) const;
    // The second of the two policies that cmykPolicy gives, for callers that need it alone. It
    // starts at 0, which is the result when the library leaves it unset.
    int secondaryCmykPolicy() const;
    // Also 0 when the strategy is not open, so 0 alone does not show that the library was asked.
    int inksOrSolidsMatch() const;
    // Throws std::runtime_error naming the curves the curve folder lacks.
    void checkDotGainCurves() const;
    // Throws on the first thing the strategy cannot convert without.
    void validate() const;

    // The starting values of a spot: through the profile alone for a
    // digital strategy, else by spot conversion without the ink's custom
    // or converted exception (which stays in the strategy; the strategy is
    // saved once, with it).
    bool colorimetricConversion(const InkModelPtr& ink, std::vector<double>& output, Progress* progress);

    StrategyOutputInks outputInkLists() const { return StrategyOutputInks(*this); }
    // Returned by value but holding a reference to this model, so the helper must not be kept
    // longer than the model.
    StrategyInkSubset inkSubset() const { return StrategyInkSubset(*this); }
    StrategyExceptions exceptions() const { return StrategyExceptions(*this); }
    StrategySpotColors spotColors() const { return StrategySpotColors(*this); }

    // Inks (StrategyOutputInks).
    int numProfileInks() const { return outputInkLists().numProfileInks(); }
    int inkSetNumber() const { return outputInkLists().inkSetNumber(); }
    std::vector<InkModelPtr> profileInks() const { return outputInkLists().profileInks(); }
    std::vector<std::string> profileInkAbbreviations() const { return outputInkLists().profileInkAbbreviations(); }
    int numExtraOutputInks() const { return outputInkLists().numExtraOutputInks(); }
    std::vector<InkModelPtr> extraOutputInkList(bool skipCheck) const
    {
        return outputInkLists().extraOutputInkList(skipCheck);
    }
    std::vector<InkModelPtr> extraOutputInkListForCustomValues(bool skipCheck) const
    {
        return outputInkLists().extraOutputInkListForCustomValues(skipCheck);
    }
    std::vector<InkModelPtr> extraOutputInks() const { return outputInkLists().extraOutputInks(); }
    std::vector<InkModelPtr> extraOutputInksForCustomValues() const
    {
        return outputInkLists().extraOutputInksForCustomValues();
    }
    std::vector<InkModelPtr> allOutputInks(bool skipCheck) const { return outputInkLists().allOutputInks(skipCheck); }
    int numOutputInks() const { return outputInkLists().numOutputInks(); }
    std::vector<InkModelPtr> outputInks() const { return outputInkLists().outputInks(); }
    std::vector<std::string> outputInkAbbreviations() const { return outputInkLists().outputInkAbbreviations(); }
    std::vector<InkModelPtr> transformOutputInks(bool skipCheck) const
    {
        return outputInkLists().transformOutputInks(skipCheck);
    }
    static void checkInksPresent(const std::vector<InkModelPtr>& inks) { StrategyOutputInks::checkInksPresent(inks); }
    std::vector<InkModelPtr> inkModificationInks() const { return outputInkLists().inkModificationInks(); }
    std::vector<std::pair<InkModelPtr, InkModelPtr>> inkMappings() const { return outputInkLists().inkMappings(); }

    // The inks the strategy does not separate into (StrategyInkSubset).
    std::set<InkModelPtr> inksForMC() const { return inkSubset().inksForMC(); }
    // Not const, although the helper's method is: holders of a const strategy cannot change its
    // exclusions through this forwarder.
    bool setInksForMC(const std::set<InkModelPtr>& inks, bool recalculate, Progress* progress)
    {
        return inkSubset().setInksForMC(inks, recalculate, progress);
    }
    bool setInkSubset(int inkSet, bool recalculate, Progress* progress)
    {
        return inkSubset().setInkSubset(inkSet, recalculate, progress);
    }
    std::string inkUsageText(const std::set<InkModelPtr>& inks) const { return inkSubset().inkUsageText(inks); }
    // Describes the exclusions set in the strategy now. The text is empty when there are none.
    std::string inkUsageText() const { return inkUsageText(inksForMC()); }
    int strategyInkSetNumber() const { return inkSubset().strategyInkSetNumber(); }
    bool excludesOnlyFourthInk() const { return inkSubset().excludesOnlyFourthInk(); }

    // Exceptions (StrategyExceptions).
    int numExceptions() const { return exceptions().numExceptions(); }
    int exceptionInkIndex(const InkModelPtr& ink) const { return exceptions().exceptionInkIndex(ink); }
    InkModelPtr exceptionInk(int index) const { return exceptions().exceptionInk(index); }
    std::vector<InkModelPtr> exceptionInks() const { return exceptions().exceptionInks(); }
    ExceptionType exceptionOption(int index) const { return exceptions().exceptionOption(index); }
    std::vector<std::string> exceptionOptionNames(int index) const { return exceptions().exceptionOptionNames(index); }
    int exceptionOptionIndex(int index) const { return exceptions().exceptionOptionIndex(index); }
    std::string exceptionOptionName(int index) const { return exceptions().exceptionOptionName(index); }
    // The pointer carries no size, so values needs room for exceptionValueCount() numbers.
    bool exceptionValues(int index, double* values, Progress* parent) const
    {
        return exceptions().exceptionValues(index, values, parent);
    }
    ExceptionMeasuredLab exceptionMeasuredLab(int index) const { return exceptions().exceptionMeasuredLab(index); }
    // measuredLab may be null; colorimetricConversion passes null when the exception it restores
    // has no Lab of kind 0.
    bool setException(const InkModelPtr& ink, const double* values, ExceptionType type, const double* measuredLab)
    {
        return exceptions().setException(ink, values, type, measuredLab);
    }
    int addException(const InkModelPtr& ink) { return exceptions().addException(ink); }
    bool removeException(int index) { return exceptions().removeException(index); }
    bool setExceptionOptionIndex(int index, int position, Progress* progress)
    {
        return exceptions().setExceptionOptionIndex(index, position, progress);
    }
    bool setExceptionOptionByName(int index, const std::string& option, Progress* progress)
    {
        return exceptions().setExceptionOptionByName(index, option, progress);
    }
    bool exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink) const
    {
        return exceptions().exceptionLab(values, lab, ink);
    }
    // Holds the state at the time of the call: after a change of the strategy's profile or inks,
    // take the lookups again.
    StrategyExceptions::LabLookups exceptionLabLookups() const { return exceptions().labLookups(); }
    bool exceptionLab(const std::vector<double>& values, double* lab, const InkModelPtr& ink,
                      const StrategyExceptions::LabLookups& lookups) const
    {
        return exceptions().exceptionLab(values, lab, ink, lookups);
    }
    int exceptionValueCount() const { return exceptions().exceptionValueCount(); }
    bool recalculateAllExceptions(int mode, Progress* progress)
    {
        return exceptions().recalculateAllExceptions(mode, progress);
    }
    bool recalculateExceptions(const std::vector<int>& indices, int mode, Progress* progress)
    {
        return exceptions().recalculateExceptions(indices, mode, progress);
    }

    // Spot colours (StrategySpotColors).
    bool referenceLab(const InkModelPtr& ink, double* lab) const { return spotColors().referenceLab(ink, lab); }
    // colorimetricConversion passes inksForMC() here, so its starting values follow the strategy's
    // own exclusions.
    void convertSpotColor(const InkModelPtr& ink, const std::set<InkModelPtr>& inksForMC, std::vector<double>& output,
                          Progress* progress) const
    {
        spotColors().convertSpotColor(ink, inksForMC, output, progress);
    }
    void convertSpotColor(const InkModelPtr& ink, std::vector<double>& output, Progress* progress) const
    {
        spotColors().convertSpotColor(ink, output, progress);
    }
    void convertSpotColors(const std::vector<InkModelPtr>& inks, const std::set<InkModelPtr>& inksForMC,
                           std::vector<std::vector<double>>& rows, Progress* progress) const
    {
        spotColors().convertSpotColors(inks, inksForMC, rows, progress);
    }
    void convertSpotColors(const std::vector<InkModelPtr>& inks, std::vector<std::vector<double>>& rows,
                           Progress* progress) const
    {
        spotColors().convertSpotColors(inks, rows, progress);
    }
    bool profileInkValuesToLab(const std::vector<double>& values, double* lab) const
    {
        return spotColors().profileInkValuesToLab(values, lab);
    }
    int convertLabColor(const double* lab, const std::set<InkModelPtr>& excluded, std::vector<double>& output) const
    {
        return spotColors().convertLabColor(lab, excluded, output);
    }
    int correctedInkValues(const std::vector<double>& values, const double* measuredLab,
                           const std::set<InkModelPtr>& excluded, std::vector<double>& output) const
    {
        return spotColors().correctedInkValues(values, measuredLab, excluded, output);
    }
    int refineFromSample(const std::vector<double>& previous, const double* measuredLab,
                         const std::set<InkModelPtr>& inks, std::vector<double>& output,
                         const double* aimLab = nullptr) const
    {
        return spotColors().refineFromSample(previous, measuredLab, inks, output, aimLab);
    }

    bool isStrategy() const override;
    bool isProofingStrategy() const override;
    bool isOctavaneStrategy() const override;
    bool isDigitalStrategy() const override;
    // May be called again without effect. The key stays, so setHandle(nullptr) can open the
    // strategy again by its name.
    void releaseHandle() override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsComplete() const override;
    std::string doIconPath() const override;
    std::string doBigIconPath() const override;
    std::string doTypeName() const override;
    bool doIsRecentlyUsable() const override;

private:
    // True asks for the source, false for the destination. Both public getters go through it, so
    // absent and unknown profiles are treated alike for the two roles.
    ProfileModelPtr profileByRole(bool source) const;

    // Owned. It must go through releaseHandle before another handle is stored here, or the old
    // library object would leak.
    TColTransf* m_handle = nullptr;
    // 1 is a proofing, 2 an Octavane and 3 a digital strategy, -1 the unknown type. Other values
    // have no key element, so makeStrategyKey gives an empty key for them.
    const int m_type;
};

// Needs no open strategy. setHandle and rename call it with the type the library has stored for
// the name, which need not be the model's own.
Keywords::ObjectKey makeStrategyKey(const std::string& name, int type);
