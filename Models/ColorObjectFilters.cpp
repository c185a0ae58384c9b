// The colour-object filters and their combinators.
#include "Models/ColorObjectFilters.h"

#include "AppServices/InkSetNames.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"

#include "Imported/HueCoreShared/InkSets.h"

#include <algorithm>

bool applyFilter(const ColorObjectFilter& filter, const ColorObjectModelPtr& model)
{
    return filter.empty() || filter(model);
}

ColorObjectFilter andFilter(ColorObjectFilter f, ColorObjectFilter g)
{
    return [f, g](const ColorObjectModelPtr& m) { return applyFilter(f, m) && applyFilter(g, m); };
}

ColorObjectFilter orFilter(ColorObjectFilter f, ColorObjectFilter g)
{
    return [f, g](const ColorObjectModelPtr& m) { return f.empty() || f(m) || applyFilter(g, m); };
}

ColorObjectFilter notFilter(ColorObjectFilter f)
{
    return [f](const ColorObjectModelPtr& m) { return !f.empty() && !f(m); };
}

namespace {

ProfileModelPtr asProfile(const ColorObjectModelPtr& m)
{
    return m && m->isProfile() ? boost::dynamic_pointer_cast<ProfileModel>(m) : ProfileModelPtr();
}

StrategyModelPtr asStrategy(const ColorObjectModelPtr& m)
{
    return m && m->isStrategy() ? boost::dynamic_pointer_cast<StrategyModel>(m) : StrategyModelPtr();
}

DigitalPressCalibrationModelPtr asConfiguration(const ColorObjectModelPtr& m)
{
    return m && m->isDigitalPressCalibration() ? boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(m)
                                               : DigitalPressCalibrationModelPtr();
}

template <class Test>
ColorObjectFilter profileFilter(Test test)
{
    return [test](const ColorObjectModelPtr& m) {
        const ProfileModelPtr p = asProfile(m);
        return p && test(*p);
    };
}

// A digital strategy fits a configuration when the configuration's
// assigned profile is the strategy's effective profile and the strategy's
// ink set lies within the configuration's.
bool fits(const StrategyModel& strategy, const DigitalPressCalibrationModel& configuration)
{
    const ProfileModelPtr assigned = configuration.profile();
    const ProfileModelPtr effective = strategy.effectiveProfile();
    if (!assigned || !effective || !assigned->isSameObject(*effective))
        return false;
    const std::vector<int> sets = inkSetsContainedIn(configuration.inkSet());
    return std::find(sets.begin(), sets.end(), TIDB_StandardizeInkSetNumber(strategy.strategyInkSetNumber()))
           != sets.end();
}

bool isSame(const ColorObjectModelPtr& a, const ColorObjectModelPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->isSameObject(*b);
}

} // namespace

ColorObjectFilter isProfileFilter()
{
    return profileFilter([](const ProfileModel&) { return true; });
}

ColorObjectFilter isPrintProfileFilter()
{
    return profileFilter([](const ProfileModel& p) { return p.profileType() == "print"; });
}

ColorObjectFilter isProofProfileFilter()
{
    return profileFilter([](const ProfileModel& p) { return p.isProofProfile(); });
}

ColorObjectFilter isCompleteProfileFilter()
{
    return profileFilter([](const ProfileModel& p) { return p.isComplete(); });
}

ColorObjectFilter hasVersionProfileFilter()
{
    return profileFilter([](const ProfileModel& p) { return p.versionNumber(); });
}

ColorObjectFilter profileInkSetFilter(int inkSet, bool standardize)
{
    return profileFilter([inkSet, standardize](const ProfileModel& p) {
        return standardize ? TIDB_StandardizeInkSetNumber(p.inkSetNumber()) == TIDB_StandardizeInkSetNumber(inkSet)
                           : p.inkSetNumber() == inkSet;
    });
}

ColorObjectFilter profileQlfNameFilter(const std::string& fileName)
{
    return profileFilter([fileName](const ProfileModel& p) { return p.qlfName() == fileName; });
}

ColorObjectFilter profileMatchesConfigurationFilter(const DigitalPressCalibrationModelPtr& configuration)
{
    return profileFilter([configuration](const ProfileModel& p) {
        return configuration && p.substrate() == configuration->substrate()
               && p.screening() == configuration->screening() && p.inkType() == configuration->inkType();
    });
}

ColorObjectFilter isStrategyFilter()
{
    return [](const ColorObjectModelPtr& m) { return asStrategy(m) != nullptr; };
}

ColorObjectFilter strategyInkSetFilter(int inkSet, bool standardize, bool useStrategyInks)
{
    return [inkSet, standardize, useStrategyInks](const ColorObjectModelPtr& m) {
        const StrategyModelPtr s = asStrategy(m);
        if (!s)
            return false;
        // The ink set of the inks the strategy really prints with, or that of
        // its effective profile.
        const int own = useStrategyInks ? s->strategyInkSetNumber() : s->inkSetNumber();
        return standardize ? TIDB_StandardizeInkSetNumber(own) == TIDB_StandardizeInkSetNumber(inkSet) : own == inkSet;
    };
}

ColorObjectFilter strategyFitsConfigurationFilter(const DigitalPressCalibrationModelPtr& configuration)
{
    return [configuration](const ColorObjectModelPtr& m) {
        const StrategyModelPtr s = asStrategy(m);
        return s && s->isDigitalStrategy() && configuration && fits(*s, *configuration);
    };
}

ColorObjectFilter configurationFitsStrategyFilter(const StrategyModelPtr& strategy)
{
    return [strategy](const ColorObjectModelPtr& m) {
        if (!strategy || !strategy->isDigitalStrategy())
            return false;
        const DigitalPressCalibrationModelPtr c = asConfiguration(m);
        return c && fits(*strategy, *c);
    };
}

ColorObjectFilter configurationWithoutProfileFilter()
{
    return [](const ColorObjectModelPtr& m) {
        const DigitalPressCalibrationModelPtr c = asConfiguration(m);
        return c && !c->profile();
    };
}

ColorObjectFilter configurationSupportsInkLimitationFilter()
{
    return [](const ColorObjectModelPtr& m) {
        const DigitalPressCalibrationModelPtr c = asConfiguration(m);
        const DigitalPressModelPtr press = c ? c->press() : DigitalPressModelPtr();
        return press && press->supportsInkLimitation();
    };
}

namespace {

// The output profile of a proofer model, or null.
ProfileModelPtr prooferOutputProfile(const ColorObjectModelPtr& m)
{
    if (!m || !m->isProofer())
        return ProfileModelPtr();
    const auto proofer = boost::dynamic_pointer_cast<ProoferModel>(m);
    return proofer ? proofer->outputProfile() : ProfileModelPtr();
}

} // namespace

ColorObjectFilter prooferWithOutputProfileFilter(const ProfileModelPtr& profile)
{
    return [profile](const ColorObjectModelPtr& m) {
        const ProfileModelPtr output = prooferOutputProfile(m);
        return profile && output && output->profileName() == profile->profileName();
    };
}

ColorObjectFilter prooferInkSetFilter(int inkSet, bool standardize)
{
    return [inkSet, standardize](const ColorObjectModelPtr& m) {
        const ProfileModelPtr output = prooferOutputProfile(m);
        if (!output)
            return false;
        return standardize ? TIDB_StandardizeInkSetNumber(inkSet) == output->standardizedInkSetNumber()
                           : inkSet == output->inkSetNumber();
    };
}

ColorObjectFilter sameObjectFilter(const ColorObjectModelPtr& model)
{
    return [model](const ColorObjectModelPtr& m) { return isSame(m, model); };
}

ColorObjectFilter notSameObjectFilter(const ColorObjectModelPtr& model)
{
    return [model](const ColorObjectModelPtr& m) { return !isSame(m, model); };
}

ColorObjectFilter inListFilter(const ColorObjectModelList& models)
{
    return [models](const ColorObjectModelPtr& m) {
        return std::any_of(models.begin(), models.end(), [&m](const ColorObjectModelPtr& x) { return isSame(x, m); });
    };
}

ColorObjectFilter notInListFilter(const ColorObjectModelList& models)
{
    return [models](const ColorObjectModelPtr& m) {
        return std::none_of(models.begin(), models.end(), [&m](const ColorObjectModelPtr& x) { return isSame(x, m); });
    };
}

ColorObjectFilter makeStrategySectionFilter()
{
    return [](const ColorObjectModelPtr& m) { return m && !m->hasFlag0x20(); };
}

bool sameScreeningAndInkType(const ProfileModelPtr& a, const ProfileModelPtr& b)
{
    return a && b && a->screening() == b->screening() && a->inkType() == b->inkType();
}
