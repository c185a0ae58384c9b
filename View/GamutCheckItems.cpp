// Gamut-check rows: conversions per strategy name, tolerance flags,
// double strike and the reference colour of an ink in a strategy.
#include "View/GamutCheckItems.h"

#include "View/ColorObjectItem.h"
#include "View/GamutCheckColumns.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"

#include "AppServices/Progress.h"

#include "AppServices/InkSetNames.h"

#include <QProgressBar>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <exception>

namespace {

// The trailing column that takes the rest of the list's width.
class dummyColumnDelegate : public ColumnDelegate
{
public:
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
};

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
            const std::vector<InkModelPtr> own = strategy->extraOutputInks();
            const bool ownInk = m_ink && std::any_of(own.begin(), own.end(), [this](const InkModelPtr& ink) {
                                    return ink && ink->isSameObject(*m_ink);
                                });
            m_conversions[name] = Conversion{values, 0, ownInk};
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

bool GamutCheckItemModel::isKeptInOutput(const StrategyModelPtr& strategy) const
{
    if (!strategy)
        return false;
    const int exception = strategy->exceptionInkIndex(m_ink);
    if (exception >= 0 && strategy->exceptionOption(exception) == 1)
        return true;
    return conversion(strategy).ownInk;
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

boost::shared_ptr<ColorValueLab> GamutCheckItemModel::measuredLab() const
{
    if (m_measuredLab)
        return m_measuredLab;
    m_measuredLab.reset(new ColorValueLab);
    if (const StrategyModelPtr strategy = currentStrategy()) {
        const int index = strategy->exceptionInkIndex(m_ink);
        if (index >= 0) {
            const ExceptionMeasuredLab measured = strategy->exceptionMeasuredLab(index);
            m_measuredLab->values = measured.lab;
            m_measuredLab->kind = static_cast<unsigned char>(measured.kind);
        }
    }
    return m_measuredLab;
}

// ---------------------------------------------------------------------------

GamutCheckListModel::GamutCheckListModel(const StrategyModelPtr& strategy)
    : ListQtModel(0), m_strategy(strategy), m_deltaEFormula(ColorSettingsPreferences::instance()->differenceFunction())
{
    rebuildColumns();
}

void GamutCheckListModel::rebuildColumns()
{
    Columns columns{boost::shared_ptr<ColumnDelegate>(new GamutCheckInkNameColumnDelegate),
                    boost::shared_ptr<ColumnDelegate>(new GamutCheckInkBookNameColumnDelegate)};
    const std::vector<std::string> abbreviations =
        m_strategy ? m_strategy->outputInkAbbreviations() : std::vector<std::string>();
    const std::vector<InkModelPtr> inks = m_strategy ? m_strategy->outputInks() : std::vector<InkModelPtr>();
    for (std::size_t i = 0; i < abbreviations.size(); ++i) {
        QString name = QString::fromUtf8(localizedInkAbbreviation(abbreviations[i]).c_str());
        if (name.size() == 1)
            name = name.toUpper();
        auto channel = boost::make_shared<GamutCheckChannelColumnDelegate>(int(i), m_strategy, name);
        if (i < inks.size() && inks[i]) {
            channel->setHeaderPixmap(colorObjectSwatchPixmap(inks[i]), 4, false);
            channel->setToolTip(QString::fromStdString(inks[i]->name()));
        }
        columns.push_back(channel);
    }
    m_deltaEColumn = boost::make_shared<GamutCheckDEColumnDelegate>(this);
    QPixmap clear(14, 13);
    clear.fill(QColor(0, 0, 0, 0));
    m_deltaEColumn->setHeaderPixmap(clear, 4, false);
    columns.push_back(boost::make_shared<GamutCheckInStrategyColumnDelegate>(m_strategy));
    columns.push_back(m_deltaEColumn);
    columns.push_back(boost::make_shared<GamutCheckInfoColumnDelegate>(this));
    columns.push_back(boost::make_shared<dummyColumnDelegate>());
    setColumns(columns);
}

GamutCheckListModel::~GamutCheckListModel() = default;

void GamutCheckListModel::setStrategy(const StrategyModelPtr& strategy)
{
    m_strategy = strategy;
    rebuildColumns();
}

bool GamutCheckListModel::loadInks(std::vector<StrategyModelPtr> strategies, const std::vector<InkModelPtr>& inks,
                                   QProgressBar* progressBar, Progress* parent)
{
    const std::size_t n = inks.size();
    std::vector<ItemModelPtr> rows;
    rows.reserve(n);
    bool allComputed = true;
    for (std::size_t i = 0; i < n; ++i) {
        Progress child(parent, 100.0 * double(i) / double(n), 100.0 * double(i + 1) / double(n), true);
        if (progressBar)
            progressBar->setValue(int(i));
        const GamutCheckItemModelPtr row(new GamutCheckItemModel(this, inks[i]));
        if (!row->computeConversions(strategies, &child))
            allComputed = false;
        rows.push_back(row);
    }
    if (progressBar)
        progressBar->setValue(int(n) + 1);
    clear();
    append(rows);
    return allComputed;
}

GamutCheckItemModelPtr gamutCheckItemFromIndex(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<GamutCheckItemModel>(itemModelFromIndex(index));
}
