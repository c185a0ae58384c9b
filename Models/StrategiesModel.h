// The strategies collection of the colour-management database, one group
// per strategy type, and the look-ups of a strategy by name, by a press
// configuration's profile and by destination profile.
#pragma once

#include "Models/ColorObjectFilters.h"
#include "Models/ColorObjectGroupModel.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
class ProfileModel;
using ProfileModelPtr = boost::shared_ptr<ProfileModel>;
class DigitalPressCalibrationModel;
using DigitalPressCalibrationModelPtr = boost::shared_ptr<DigitalPressCalibrationModel>;
class StrategyModel;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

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
    // The loaded model of that name (without regard to case), or null.
    StrategyModelPtr loadedStrategy(const std::string& name);

    // Weak: each group holds this collection as its source.
    boost::weak_ptr<ProofingStrategiesGroup> m_proofing;
    boost::weak_ptr<OctavaneStrategiesGroup> m_octavane;
    boost::weak_ptr<DigitalStrategiesGroup> m_digital;
};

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
