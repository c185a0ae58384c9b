// Gamut-check rows: conversions per strategy name, tolerance flags,
// double strike and the reference colour of an ink in a strategy.
#include "View/GamutCheckItems.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <algorithm>
#include <exception>

namespace {

const GamutCheckItemModel::Conversion& missingConversion()
{
    static const GamutCheckItemModel::Conversion missing{{}, 1};
    return missing;
}

} // namespace

GamutCheckItemModel::GamutCheckItemModel(GamutCheckListModel* listModel, const InkModelPtr& ink)
    : m_listModel(listModel), m_ink(ink)
{}

GamutCheckItemModel::~GamutCheckItemModel() = default;

StrategyModelPtr GamutCheckItemModel::currentStrategy() const
{
    return m_listModel ? m_listModel->strategy() : StrategyModelPtr();
}

bool GamutCheckItemModel::computeConversions(std::vector<StrategyModelPtr> strategies, Progress* progress)
{
    try {
        for (const StrategyModelPtr& strategy : strategies) {
            if (!strategy)
                continue;
            const std::string name = strategy->strategyName();
            if (m_conversions.count(name) != 0)
                continue;
            std::vector<double> values(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
            if (!values.empty())
                strategy->convertSpotColor(m_ink, values, progress);
            m_conversions[name] = Conversion{values, 0};
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

const GamutCheckItemModel::Conversion& GamutCheckItemModel::conversion(const StrategyModelPtr& strategy) const
{
    if (!strategy)
        return missingConversion();
    const auto found = m_conversions.find(strategy->strategyName());
    return found == m_conversions.end() ? missingConversion() : found->second;
}

void GamutCheckItemModel::setAboveTolerance(const StrategyModelPtr& strategy, bool above)
{
    if (strategy)
        m_aboveTolerance[strategy->strategyName()] = above;
}

bool GamutCheckItemModel::isAboveTolerance(const StrategyModelPtr& strategy) const
{
    if (!strategy)
        return false;
    const auto found = m_aboveTolerance.find(strategy->strategyName());
    return found != m_aboveTolerance.end() && found->second;
}

bool GamutCheckItemModel::isDoubleStrike(const StrategyModelPtr& strategy) const
{
    const Conversion& record = conversion(strategy);
    if (record.missing)
        return false;
    const std::size_t n =
        std::min(record.values.size(), static_cast<std::size_t>(std::max(0, strategy->numOutputInks())));
    return std::any_of(record.values.begin(), record.values.begin() + static_cast<std::ptrdiff_t>(n),
                       [](double v) { return v > 1.0; });
}

std::array<double, 3> GamutCheckItemModel::referenceLab(const StrategyModelPtr& strategy) const
{
    std::array<double, 3> lab{0.0, 0.0, 0.0};
    if (!strategy)
        return lab;
    if (const ProfileModelPtr source = strategy->sourceProfileOrNull()) {
        const std::vector<InkModelPtr> inks = source->inks();
        const auto position = std::find(inks.begin(), inks.end(), m_ink);
        if (position != inks.end()) {
            std::vector<double> solid(inks.size(), 0.0);
            solid[static_cast<std::size_t>(position - inks.begin())] = 1.0;
            double converted[3] = {0.0, 0.0, 0.0};
            if (strategy->profileInkValuesToLab(solid, converted))
                std::copy(converted, converted + 3, lab.begin());
            return lab;
        }
    }
    double reference[3] = {0.0, 0.0, 0.0};
    if (strategy->referenceLab(m_ink, reference))
        std::copy(reference, reference + 3, lab.begin());
    return lab;
}

// ---------------------------------------------------------------------------

GamutCheckListModel::GamutCheckListModel(const StrategyModelPtr& strategy) : ListQtModel(0), m_strategy(strategy) {}

GamutCheckListModel::~GamutCheckListModel() = default;
