// Refinement items: the round trip of a spot colour through the strategy's
// profile and the starting values that the refinement engine reads.
#include "WizardParts/InkRefinementModel.h"

#include "WizardParts/InksRefinement.h"
#include "WizardParts/InksRefinementWizardModel.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyExceptionTypes.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// The exception option whose values the strategy keeps as they are.
constexpr int CustomValuesOption = 2;

boost::shared_ptr<StrategyModel> strategyOf(const InksRefinementWizardModel* model)
{
    return model ? boost::dynamic_pointer_cast<StrategyModel>(model->strategy()) : nullptr;
}

// The values of the strategy's exception for the ink, when it has one that
// carries values of its own.
bool heldByStrategy(const StrategyModel& strategy, const boost::shared_ptr<InkModel>& ink, std::vector<double>& values)
{
    const int index = strategy.exceptionInkIndex(ink);
    if (index < 0 || !exceptionTypeHasCustomValues(strategy.exceptionOption(index)))
        return false;
    std::vector<double> held(std::size_t(std::max(strategy.numOutputInks(), 0)), 0.0);
    if (held.empty() || !strategy.exceptionValues(index, held.data(), nullptr))
        return false;
    values = held;
    return true;
}

} // namespace

InkRefinementModel::InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink)
    : m_wizardModel(model), m_kind(Tint), m_ink(ink), m_tintsModel(boost::make_shared<RefineTintsModel>(this))
{}

InkRefinementModel::InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink,
                                       std::int32_t extra)
    : m_wizardModel(model), m_kind(Solid), m_ink(ink), m_solidModel(boost::make_shared<RefineSolidModel>(this, extra))
{}

InkRefinementModel::InkRefinementModel(InksRefinementWizardModel* model, const boost::shared_ptr<InkModel>& ink,
                                       const std::vector<double>& values)
    : m_wizardModel(model), m_kind(Solid), m_ink(ink),
      m_solidModel(boost::make_shared<RefineSolidModel>(this, ColorValues{values, false}))
{}

InkRefinementModel::~InkRefinementModel() = default;

boost::shared_ptr<ColorObjectModel> InkRefinementModel::strategy() const
{
    return m_wizardModel ? m_wizardModel->strategy() : nullptr;
}

double InkRefinementModel::deltaE(const double* first, const double* second) const
{
    return m_wizardModel ? m_wizardModel->deltaE(first, second) : -1.0;
}

bool InkRefinementModel::hasStrategyException() const
{
    const auto strategy = strategyOf(m_wizardModel);
    return strategy && strategy->exceptionInkIndex(m_ink) >= 0;
}

double InkRefinementModel::roundTripDeltaE()
{
    if (m_roundTrip >= 0.0)
        return m_roundTrip;
    const auto strategy = strategyOf(m_wizardModel);
    if (!strategy)
        return -1.0;
    const std::string mask = m_wizardModel->channelMask();
    const auto profile = strategy->effectiveProfile();
    if (!profile)
        return -1.0;
    double lab[3] = {0.0, 0.0, 0.0};
    // A colour without a reference Lab is taken as black: the strategy
    // could not place it either.
    strategy->referenceLab(m_ink, lab);
    // One value per ink of the profile, which the library counts as its
    // channels; without any, both conversions refuse and the colour comes
    // back as black.
    std::vector<double> device(std::size_t(std::max(profile->numInks(), 0)), 0.0);
    double back[3] = {0.0, 0.0, 0.0};
    TCMS_ProcFromLAB(profile->handle(), lab, 1, device.data(), nullptr, mask.empty() ? nullptr : mask.c_str());
    TCMS_ProcToLAB(profile->handle(), device.data(), 1, back, nullptr);
    m_roundTrip = deltaE(lab, back);
    return m_roundTrip;
}

bool InkRefinementModel::isOutOfGamut()
{
    return m_wizardModel && roundTripDeltaE() >= m_wizardModel->outOfGamutThreshold();
}

InkInitialValues InkRefinementModel::initialValues()
{
    InkInitialValues initial;
    const auto strategy = strategyOf(m_wizardModel);
    if (!strategy)
        return initial;
    initial.values.assign(std::size_t(std::max(strategy->numOutputInks(), 0)), 0.0);
    if (m_kind == Tint) {
        const int index = strategy->exceptionInkIndex(m_ink);
        if (index >= 0 && strategy->exceptionOption(index) == CustomValuesOption) {
            if (initial.values.empty() || !strategy->exceptionValues(index, initial.values.data(), nullptr))
                logErrorStream() << "Failed to get exception values for ink: " << (m_ink ? m_ink->inkName() : "")
                                 << "\n";
        } else if (!strategy->colorimetricConversion(m_ink, initial.values, nullptr)) {
            logErrorStream() << "Could not get initial values for spot color refinement\n";
        }
    } else if (m_kind == Solid && m_solidModel) {
        const ColorValues& applied = m_solidModel->values(1);
        initial.values = applied.values;
        initial.flag = !applied.unset;
        // Values a cycle gave the colour (typed, chosen, measured or refined)
        // are where the next cycle starts, whatever its method. Before any
        // cycle, a colour the strategy already holds values for (refined in
        // an earlier run) starts from them, as the other methods do.
        if (m_solidModel->state() != 2 && !heldByStrategy(*strategy, m_ink, initial.values)
            && !strategy->colorimetricConversion(m_ink, initial.values, nullptr))
            logErrorStream() << "Could not get initial values for spot color refinement\n";
    }
    return initial;
}
