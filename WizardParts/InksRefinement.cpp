// The ink refinement engine: construction and restoration over the colour
// library's refinement, one iteration per measured chart, undo, pausing and
// the chart of the next test patches. Ink values cross into the library
// inverted (1 - v) and come back the same way.
#include "WizardParts/InksRefinement.h"

#include "WizardParts/InkRefinementHolder.h"
#include "WizardParts/InkRefinementModel.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkRefinement.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "Widgets/Style.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

StrategyModelPtr ownerStrategy(const InkRefinementModel* owner)
{
    return owner ? boost::dynamic_pointer_cast<StrategyModel>(owner->strategy()) : nullptr;
}

bool isAmong(const std::set<InkModelPtr>& inks, const InkModelPtr& ink)
{
    return std::any_of(inks.begin(), inks.end(), [&ink](const InkModelPtr& other) {
        return !other.owner_before(ink) && !ink.owner_before(other);
    });
}

} // namespace

RefineSolidModel::RefineSolidModel(InkRefinementModel* owner, const ColorValues& initial)
    : m_owner(owner), m_initial(initial), m_applied(initial), m_current(initial)
{
    const auto strategy = ownerStrategy(owner);
    if (!strategy)
        return;
    const int index = strategy->exceptionInkIndex(owner->ink());
    if (index < 0)
        return;
    const ExceptionMeasuredLab measured = strategy->exceptionMeasuredLab(index);
    m_measuredLab = ColorValues{measured.lab, measured.kind != 0};
}

RefineSolidModel::RefineSolidModel(InkRefinementModel* owner, std::int32_t extra)
    : RefineSolidModel(owner, ColorValues{{}, false})
{
    m_extra = extra;
}

boost::shared_ptr<StrategyModel> RefineSolidModel::strategy() const { return ownerStrategy(m_owner); }

const ColorValues& RefineSolidModel::values(int which) const
{
    if (which == 0)
        return m_initial;
    if (which == 1)
        return m_applied;
    return m_current;
}

void RefineSolidModel::notifyOwner()
{
    if (m_owner)
        m_owner->changed();
}

void RefineSolidModel::resetToInitialValues()
{
    m_current = m_initial;
    notifyOwner();
}

void RefineSolidModel::resetToAppliedValues()
{
    m_current = m_applied;
    notifyOwner();
}

void RefineSolidModel::resetFromStrategy()
{
    const auto strategy = ownerStrategy(m_owner);
    if (!strategy)
        return;
    std::vector<double> output(strategy->outputInks().size(), 0.0);
    // A failed conversion leaves the zeros, as the user would start from.
    strategy->colorimetricConversion(m_owner->ink(), output, nullptr);
    m_current = m_applied = ColorValues{output, false};
}

void RefineSolidModel::setCurrentValues(const ColorValues& values)
{
    m_current = values;
    notifyOwner();
}

void RefineSolidModel::applyCurrentValues(int option, const ColorValues& measuredLab)
{
    m_applied = m_current;
    m_option = option;
    m_measuredLab = measuredLab;
}

void RefineSolidModel::labOf(int which, double* lab) const
{
    const auto strategy = ownerStrategy(m_owner);
    if (!strategy || !lab)
        return;
    if (which == 0) {
        strategy->exceptionLab(m_initial.values, lab, m_owner->ink());
    } else if (which == 1) {
        if (!m_measuredLab.unset && m_measuredLab.values.size() >= 3)
            std::copy_n(m_measuredLab.values.begin(), 3, lab);
        else
            strategy->exceptionLab(m_applied.values, lab, nullptr);
    } else if (which == 2) {
        strategy->exceptionLab(m_current.values, lab, nullptr);
    }
}

double RefineSolidModel::deltaE(int which) const
{
    double lab[3] = {0.0, 0.0, 0.0};
    double target[3] = {0.0, 0.0, 0.0};
    labOf(which, lab);
    const auto strategy = ownerStrategy(m_owner);
    if (strategy)
        strategy->referenceLab(m_owner->ink(), target);
    return m_owner ? m_owner->deltaE(lab, target) : -1.0;
}

std::set<int> RefineSolidModel::channelsOverLimit(int which, bool withVariations) const
{
    std::set<int> over;
    const std::vector<double>& values = this->values(which).values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] > 1.0)
            over.insert(int(i));
    // The settings' only flag among their trailing fields switches the
    // variations on.
    if (withVariations && m_variations && m_variations->AllowDoubleStrike) {
        // Axes are numbered 1 to 3; there are no more of them than free channels.
        const int free = std::min(int(freeChannels().size()), 3);
        for (int k = 1; k <= free; ++k) {
            const InkVariationSettings& axis = m_variations->axis(k);
            const int c = axis.ChannelIndex;
            if (c >= 0 && c < int(m_applied.values.size())
                && m_applied.values[std::size_t(c)] + axis.NumStepsUp * axis.StepPercent * 0.01 > 1.0)
                over.insert(c);
        }
    }
    return over;
}

bool RefineSolidModel::usesMulticolourInk(int which) const
{
    const auto strategy = ownerStrategy(m_owner);
    if (!strategy)
        return false;
    const auto outputs = strategy->outputInks();
    const auto forMC = strategy->inksForMC();
    const std::vector<double>& values = this->values(which).values;
    for (std::size_t i = 0; i < values.size() && i < outputs.size(); ++i)
        if (values[i] > 0.0 && isAmong(forMC, outputs[i]))
            return true;
    return false;
}

std::vector<int> RefineSolidModel::freeChannels() const
{
    std::vector<int> free;
    const auto strategy = ownerStrategy(m_owner);
    if (!strategy)
        return free;
    const auto outputs = strategy->outputInks();
    const auto forMC = strategy->inksForMC();
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (!isAmong(forMC, outputs[i]))
            free.push_back(int(i));
    return free;
}

RefineTintsModel::RefineTintsModel(InkRefinementModel* item) : m_item(item) {}

std::string inkRefinementStateText(int state)
{
    switch (state) {
    case OnTarget: return localize("ON TARGET", std::string());
    case CouldBeImproved:
    case ResumeRequested: return localize("COULD BE IMPROVED", std::string());
    case CouldNotImproveFurther: return localize("COULD NOT IMPROVE FURTHER", std::string());
    case Paused:
    case PauseRequested: return localize("PAUSED", std::string());
    default: return std::string();
    }
}

RefinementChart::RefinementChart(const boost::shared_ptr<StrategyModel>& strategy) : m_strategy(strategy) {}

ColorValues RefinementChart::predictedLab(const ColorValues& values) const
{
    ColorValues lab{{0.0, 0.0, 0.0}, true};
    if (m_strategy && !m_labLookups)
        m_labLookups = m_strategy->exceptionLabLookups();
    if (m_strategy && m_strategy->exceptionLab(values.values, lab.values.data(), nullptr, *m_labLookups))
        lab.unset = false;
    return lab;
}

void RefinementChart::addPatch(const ColorValues& values, int entryIndex)
{
    m_patches.push_back(RefinementPatch{values, predictedLab(values), ColorValues{}, -1, -1, entryIndex});
}

void RefinementChart::addGroup(const std::vector<PatchRecipe>& recipes, int entryIndex)
{
    const int group = int(m_groups.size());
    std::vector<int> indices;
    for (std::size_t j = 0; j < recipes.size(); ++j) {
        indices.push_back(int(m_patches.size()));
        m_patches.push_back(
            RefinementPatch{recipes[j], predictedLab(recipes[j]), ColorValues{}, group, int(j), entryIndex});
    }
    m_groups.push_back(std::move(indices));
}

namespace {

std::vector<double> inverted(const std::vector<double>& values, int count)
{
    std::vector<double> out(std::size_t(std::max(count, 0)), 1.0);
    for (std::size_t c = 0; c < out.size() && c < values.size(); ++c)
        out[c] = 1.0 - values[c];
    return out;
}

} // namespace

InksRefinement::InksRefinement(int kind, const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items,
                               Progress* progress, int differenceFunction, double onTargetDeltaE, int maxNrPatches)
    : m_kind(kind), m_strategy(strategy), m_differenceFunction(differenceFunction), m_onTargetDeltaE(onTargetDeltaE),
      m_maxNrPatches(maxNrPatches)
{
    Progress own(progress);
    checkStrategy();
    m_nrChannels = m_strategy->numProfileInks();
    const std::string mask = inkMask();

    const std::size_t n = items.size();
    std::vector<double> startValues;
    std::vector<double> targetLabs;
    {
        Progress part(&own, 0, 20, true);
        for (std::size_t i = 0; i < n; ++i) {
            part.setValue(double(i) / double(n) * 100.0);
            const InkInitialValues initial = items[i] ? items[i]->initialValues() : InkInitialValues();
            InkRefinementEntry entry = makeEntry(items[i], initial.values, false);
            entry.startValues.unset = !initial.flag;
            entry.chartValues = entry.refinedValues = entry.startValues;
            const std::vector<double> start = inverted(entry.startValues.values, m_nrChannels);
            startValues.insert(startValues.end(), start.begin(), start.end());
            targetLabs.insert(targetLabs.end(), entry.targetLab.values.begin(), entry.targetLab.values.end());
            m_entries.push_back(std::move(entry));
        }
    }

    boost::shared_ptr<InkRefinementHolder> holder;
    {
        Progress part(&own, 20, 70, true);
        const std::string profileName = m_strategy->effectiveProfile()->profileName();
        const TCMSLibraryPtr library = ColorLibraryContext::instance().library();
        const char* maskText = mask.empty() ? nullptr : mask.c_str();
        if (m_kind == SpotColorRefinementKind) {
            int first = 0, second = 0;
            double number = 0.0;
            m_strategy->cmykPolicy(&first, &second, &number);
            auto created = adoptSpotColorRefinement(TCMS_SpotColorRefinementNew(
                library, profileName.c_str(), maskText, onTargetDeltaE, maxNrPatches, differenceFunction, int(n),
                startValues.data(), targetLabs.data(), &part, &refinementProgressCallback, second, int(number)));
            if (created)
                holder.reset(new SpotColorRefinementHolder(created));
        } else if (m_kind == TintRefinementKind) {
            std::vector<int> rasterCounts;
            std::vector<double> rasterPercentages;
            for (const auto& item : items) {
                TInk* tink = item && item->ink() ? item->ink()->tinkHandle() : nullptr;
                const int steps = TInk_GetNumberOfRasterSteps(tink);
                std::vector<double> raster(std::size_t(std::max(steps, 0)));
                if (steps > 0 && TInk_GetRasterPercentages(tink, raster.data()) != 0)
                    raster.clear();
                rasterCounts.push_back(int(raster.size()));
                rasterPercentages.insert(rasterPercentages.end(), raster.begin(), raster.end());
            }
            auto created = adoptTintRefinement(TCMS_TintRefinementNew(
                library, profileName.c_str(), maskText, onTargetDeltaE, maxNrPatches, differenceFunction, int(n),
                startValues.data(), targetLabs.data(), rasterCounts.data(), rasterPercentages.data(), &part,
                &refinementProgressCallback));
            if (created)
                holder.reset(new TintRefinementHolder(created));
        }
    }
    if (!holder)
        throw std::runtime_error("Could not create ink refinement");
    m_holders.push_back(holder);
    holder->iterate(0);

    own.setValue(75);
    {
        Progress part(&own, 75, 90, true);
        holder->getInfo(false, &part, unsigned(m_nrChannels), m_patchRecipes, m_entries);
    }
    {
        Progress part(&own, 90, 100, true);
        buildChart(&part);
    }
    own.setValue(100);
}

InksRefinement::InksRefinement(const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items,
                               Progress* progress,
                               const std::vector<boost::shared_ptr<TSpotColorRefinement>>& storedRefinements)
    : m_kind(SpotColorRefinementKind), m_strategy(strategy)
{
    std::vector<boost::shared_ptr<InkRefinementHolder>> holders;
    for (const auto& stored : storedRefinements)
        holders.push_back(boost::shared_ptr<InkRefinementHolder>(new SpotColorRefinementHolder(stored)));
    restore(items, progress, std::move(holders));
}

InksRefinement::InksRefinement(const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items,
                               Progress* progress,
                               const std::vector<boost::shared_ptr<TTintRefinement>>& storedRefinements)
    : m_kind(TintRefinementKind), m_strategy(strategy)
{
    std::vector<boost::shared_ptr<InkRefinementHolder>> holders;
    for (const auto& stored : storedRefinements)
        holders.push_back(boost::shared_ptr<InkRefinementHolder>(new TintRefinementHolder(stored)));
    restore(items, progress, std::move(holders));
}

InksRefinement::~InksRefinement() = default;

// The library needs the strategy's output profile to convert and measure.
void InksRefinement::checkStrategy() const
{
    if (!m_strategy)
        throw std::runtime_error("NULL strategy");
    if (!m_strategy->effectiveProfile())
        throw std::runtime_error("The strategy has no output profile");
}

std::string InksRefinement::inkMask() const
{
    const std::set<boost::shared_ptr<InkModel>> excluded = m_strategy->inksForMC();
    const bool cmykOnly = m_strategy->secondaryCmykPolicy() == 2;
    const std::vector<boost::shared_ptr<InkModel>> inks = m_strategy->effectiveProfile()->inks();
    std::string mask;
    for (std::size_t i = 0; i < inks.size(); ++i)
        mask += excluded.count(inks[i]) || (cmykOnly && i > 3) ? '-' : '+';
    return mask;
}

InkRefinementEntry InksRefinement::makeEntry(const boost::shared_ptr<InkRefinementModel>& item,
                                             const std::vector<double>& start, bool predictWithInk)
{
    InkRefinementEntry entry;
    entry.owner = this;
    entry.ink = item ? item->ink() : boost::shared_ptr<InkModel>();
    entry.outOfGamut = item && item->isOutOfGamut();
    entry.targetLab.values.assign(3, 0.0);
    if (!entry.ink || !m_strategy->referenceLab(entry.ink, entry.targetLab.values.data()))
        throw std::runtime_error("No reference colour for ink " + (entry.ink ? entry.ink->inkName() : std::string()));
    entry.targetLab.unset = false;
    entry.startValues.values = start;
    entry.startValues.values.resize(std::size_t(std::max(m_nrChannels, 0)), 0.0);
    entry.startValues.unset = false;
    entry.predictedLab.values.assign(3, 0.0);
    entry.predictedLab.unset = !m_strategy->exceptionLab(entry.startValues.values, entry.predictedLab.values.data(),
                                                         predictWithInk ? entry.ink : boost::shared_ptr<InkModel>());
    entry.chartValues = entry.refinedValues = entry.startValues;
    entry.state = CouldBeImproved;
    return entry;
}

void InksRefinement::restore(const ItemList& items, Progress* progress,
                             std::vector<boost::shared_ptr<InkRefinementHolder>> holders)
{
    Progress own(progress);
    checkStrategy();
    if (holders.empty())
        throw std::runtime_error("No refinements");
    m_nrChannels = m_strategy->numProfileInks();
    m_differenceFunction = holders.front()->getDifferenceFunction();
    m_onTargetDeltaE = holders.front()->getOnTargetDeltaE();
    m_maxNrPatches = holders.front()->getMaxNrPatches();
    m_iterationCount = unsigned(holders.size() - 1);
    {
        Progress part(&own, 0, 75, true);
        const std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::vector<double> start(std::size_t(std::max(m_nrChannels, 0)), 0.0);
            if (m_kind == SpotColorRefinementKind && items[i] && items[i]->solidModel())
                start = items[i]->solidModel()->values(1).values;
            m_entries.push_back(makeEntry(items[i], start, true));
            part.setValue(n > 1 ? double(i) / double(n - 1) * 100.0 : 100.0);
        }
    }
    m_holders = std::move(holders);
    {
        Progress part(&own, 75, 90, true);
        m_holders.front()->getInfo(false, &part, unsigned(m_nrChannels), m_patchRecipes, m_entries);
        for (std::size_t h = 1; h < m_holders.size(); ++h)
            m_holders[h]->getInfo(true, &part, unsigned(m_nrChannels), m_patchRecipes, m_entries);
    }
    {
        Progress part(&own, 90, 100, true);
        buildChart(&part);
    }
    own.setValue(100);
}

double InksRefinement::deltaE(const double* labA, const double* labB) const
{
    return ColorLibraryContext::instance().deltaE(labA, labB, m_differenceFunction);
}

// No entries make no mean: that counts as not done either.
double InksRefinement::averageDeltaE(unsigned iteration) const
{
    if (iteration >= m_iterationCount || m_entries.empty())
        return -1.0;
    double sum = 0.0;
    for (const auto& entry : m_entries) {
        if (iteration >= entry.history.size())
            return -1.0;
        sum += deltaE(entry.targetLab.values.data(), entry.history[iteration].lab.values.data());
    }
    return sum / double(m_entries.size());
}

std::vector<boost::shared_ptr<TSpotColorRefinement>> InksRefinement::spotColorRefinements() const
{
    std::vector<boost::shared_ptr<TSpotColorRefinement>> out;
    if (m_kind == SpotColorRefinementKind)
        for (const auto& holder : m_holders)
            out.push_back(static_cast<SpotColorRefinementHolder&>(*holder).refinement());
    return out;
}

std::vector<boost::shared_ptr<TTintRefinement>> InksRefinement::tintRefinements() const
{
    std::vector<boost::shared_ptr<TTintRefinement>> out;
    if (m_kind == TintRefinementKind)
        for (const auto& holder : m_holders)
            out.push_back(static_cast<TintRefinementHolder&>(*holder).refinement());
    return out;
}

// Fewer values than the chart has patches is refused before anything
// changes: a short list would feed other patches' readings to the inks.
void InksRefinement::setMeasuredLabs(const std::vector<double>& labs)
{
    if (labs.size() < std::size_t(m_chart->patchCount()) * 3)
        throw std::runtime_error("Fewer measurements than chart patches");
    for (int i = 0; i < m_chart->patchCount(); ++i) {
        const auto from = labs.begin() + std::ptrdiff_t(i) * 3;
        m_chart->patch(i).measuredLab = ColorValues{{from, from + 3}, false};
    }
}

void InksRefinement::processMeasurements(const std::vector<double>& labs, Progress* progress)
{
    Progress own(progress);
    own.setText(localize("GENERATING REFINEMENTS...", std::string()));
    setMeasuredLabs(labs);

    // The copy joins the holders only once it iterated: a failed iteration
    // must not leave a state that no iteration count stands for.
    boost::shared_ptr<InkRefinementHolder> copy = m_holders.back()->copy();
    if (!copy)
        throw std::runtime_error(lastErrorText());
    own.setText(localize("GENERATING REFINEMENTS...", std::string()));

    // Each ink's readings are found by the chart's own record of which patch
    // belongs to which ink, so that an ink printed without recipes (one
    // patch) cannot shift the readings of the inks after it.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int state = m_entries[i].state;
        const auto recipes = m_patchRecipes.find(unsigned(i));
        if ((state == CouldBeImproved || state == PauseRequested) && recipes != m_patchRecipes.end()) {
            std::vector<const double*> points;
            for (int p = 0; p < m_chart->patchCount(); ++p)
                if (m_chart->patch(p).entryIndex == int(i))
                    points.push_back(&labs[std::size_t(p) * 3]);
            if (points.size() == recipes->second.size())
                copy->processPoints(int(i), points.data());
        }
        own.setValue(n > 1 ? double(i) / double(n - 1) * 95.0 : 95.0);
    }
    if (copy->iterate(0) != 0)
        throw std::runtime_error(lastErrorText());
    m_holders.push_back(copy);
    {
        Progress root;
        copy->getInfo(true, &root, unsigned(m_nrChannels), m_patchRecipes, m_entries);
    }
    own.setValue(100);
    ++m_iterationCount;
    Progress root;
    buildChart(&root);
    own.setValue(100);
}

void InksRefinement::appendStored(const boost::shared_ptr<InkRefinementHolder>& holder, const std::vector<double>& labs)
{
    setMeasuredLabs(labs);
    m_holders.push_back(holder);
    Progress root;
    holder->getInfo(true, &root, unsigned(m_nrChannels), m_patchRecipes, m_entries);
    ++m_iterationCount;
    buildChart(&root);
}

void InksRefinement::applyStoredIteration(const std::vector<double>& labs,
                                          const boost::shared_ptr<TSpotColorRefinement>& storedRefinement)
{
    appendStored(boost::shared_ptr<InkRefinementHolder>(new SpotColorRefinementHolder(storedRefinement)), labs);
}

void InksRefinement::applyStoredIteration(const std::vector<double>& labs,
                                          const boost::shared_ptr<TTintRefinement>& storedRefinement)
{
    appendStored(boost::shared_ptr<InkRefinementHolder>(new TintRefinementHolder(storedRefinement)), labs);
}

// Only inks still being refined are printed; paused and resumed ones wait.
void InksRefinement::buildChart(Progress* progress)
{
    auto chart = boost::shared_ptr<RefinementChart>(new RefinementChart(m_strategy));
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_entries[i].state != CouldBeImproved)
            continue;
        if (progress)
            progress->setValue(double(i) / double(n) * 100.0);
        const auto recipes = m_patchRecipes.find(unsigned(i));
        if (recipes != m_patchRecipes.end())
            chart->addGroup(recipes->second, int(i));
        else
            chart->addPatch(m_entries[i].chartValues, int(i));
    }
    if (progress)
        progress->setValue(100);
    m_chart = chart;
}

void InksRefinement::undoLastIteration()
{
    if (m_iterationCount == 0)
        return;
    for (auto& entry : m_entries) {
        if (!entry.history.empty())
            entry.history.pop_back();
        entry.state = entry.history.empty() ? int(CouldBeImproved) : entry.history.back().state;
    }
    m_holders.pop_back();
    Progress root;
    m_holders.back()->getInfo(false, &root, unsigned(m_nrChannels), m_patchRecipes, m_entries);
    buildChart(&root);
    --m_iterationCount;
}

bool InksRefinement::pauseInk(int index)
{
    if (m_holders.back()->pauseRefinement(index) != 0)
        return false;
    entry(index).state = PauseRequested;
    return true;
}

bool InksRefinement::resumeInk(int index)
{
    if (m_holders.back()->resumeRefinement(index) != 0)
        return false;
    entry(index).state = ResumeRequested;
    return true;
}

void InksRefinement::finalize()
{
    if (m_holders.back()->iterate(1) != 0)
        throw std::runtime_error(lastErrorText());
}

void InksRefinement::generateGridCharts()
{
    Progress root;
    m_holders.back()->generateGridCharts(&root, &refinementProgressCallback);
}

int InksRefinement::refinementProgressCallback(void* context, double percentage)
{
    auto* progress = static_cast<Progress*>(context);
    if (!progress)
        return 0;
    progress->setValue(percentage);
    return progress->isCancelled() ? 1 : 0;
}

namespace {

// Characters, not bytes, of UTF-8 text: the report's columns line up in
// any editor.
std::size_t utf8Length(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The report is a file: its figures have a decimal point in every locale.
std::string formatOneDecimal(double value) { return formatDoubleC(value, 1, 0); }
std::string formatTwoDecimalsTruncated(double value) { return formatDoubleC(value, 2, 1); }

std::vector<std::string> formatLab(const ColorValues& lab)
{
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < 3; ++i)
        cells.push_back(formatOneDecimal(i < lab.values.size() ? lab.values[i] : 0.0));
    return cells;
}

std::string shortColumnTitle(const std::string& title)
{
    if (utf8Length(title) <= 1)
        return title;
    std::size_t end = 1;
    while (end < title.size() && (title[end] & 0xC0) == 0x80)
        ++end;
    return title.substr(0, end) + "...";
}

const double* labOrZeros(const ColorValues& lab)
{
    static const double zeros[3] = {0.0, 0.0, 0.0};
    return lab.unset || lab.values.size() < 3 ? zeros : lab.values.data();
}

class ReportTableWriter
{
public:
    explicit ReportTableWriter(std::ostream& out) : m_out(out) {}

    void writeHeader(const std::vector<std::string>& titles, const std::vector<std::size_t>& widths)
    {
        m_widths = widths;
        writeRow(titles);
        m_out << '\n';
    }
    void writeRow(const std::vector<std::string>& cells)
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            writeCell(cells[i], i < m_widths.size() ? m_widths[i] : 0, i + 1 == cells.size());
    }

private:
    // A text longer than its column is written whole.
    void writeCell(const std::string& text, std::size_t width, bool last)
    {
        m_out << text;
        for (std::size_t n = utf8Length(text); n < width; ++n)
            m_out << ' ';
        m_out << (last ? '\n' : '\t');
    }

    std::ostream& m_out;
    std::vector<std::size_t> m_widths;
};

} // namespace

void InksRefinement::writeReport(std::ostream& out) const
{
    if (!out.good())
        throw std::runtime_error("Bad stream");
    const auto loc = [](const char* key) { return localize(key, std::string()); };
    const std::string inkWord = loc("INK (LOWERCASE)");
    std::vector<std::string> channels;
    if (m_strategy)
        if (const auto profile = m_strategy->effectiveProfile())
            for (const std::string& abbreviation : profile->inkAbbreviations())
                channels.push_back(localizedInkAbbreviation(abbreviation));

    std::size_t bookWidth = 0, inkWidth = 0;
    for (const InkRefinementEntry& e : m_entries) {
        if (!e.ink)
            continue;
        bookWidth = std::max(bookWidth, utf8Length(e.ink->bookDisplayName()));
        inkWidth = std::max(inkWidth, utf8Length(e.ink->displayName()));
    }
    std::vector<std::string> titles = {loc("INK BOOK NAME"), loc("INK NAME"), "L-" + inkWord, "a-" + inkWord,
                                       "b-" + inkWord};
    std::vector<std::size_t> widths = {std::max(bookWidth, utf8Length(titles[0])),
                                       std::max(inkWidth, utf8Length(titles[1]))};
    const std::size_t lWidth = utf8Length(formatOneDecimal(100.0));
    const std::size_t abWidth = utf8Length(formatOneDecimal(-128.0));
    for (int i = 0; i < 3; ++i)
        widths.push_back(std::max(utf8Length(titles[std::size_t(2 + i)]), i == 0 ? lWidth : abWidth));
    for (const std::string& channel : channels) {
        titles.push_back(shortColumnTitle(channel));
        widths.push_back(std::max(utf8Length(titles.back()), utf8Length(formatOneDecimal(100.0))));
    }
    for (const char* title : {"L", "a", "b"}) {
        titles.push_back(title);
        widths.push_back(std::max<std::size_t>(1, title[0] == 'L' ? lWidth : abWidth));
    }
    const std::size_t deltaWidth = utf8Length(formatTwoDecimalsTruncated(999.9));
    for (const char* key : {"1ST DELTA E", "LAST DELTA E", "IMPROVEMENT"}) {
        titles.push_back(loc(key));
        widths.push_back(std::max(utf8Length(titles.back()), deltaWidth));
    }
    titles.push_back(loc("LAST STATE"));
    std::size_t stateWidth = 0;
    for (int state : {OnTarget, CouldBeImproved, CouldNotImproveFurther})
        stateWidth = std::max(stateWidth, utf8Length(inkRefinementStateText(state)));
    widths.push_back(stateWidth);

    ReportTableWriter writer(out);
    writer.writeHeader(titles, widths);
    int onTarget = 0;
    double lastSum = 0.0, improvementSum = 0.0, maximum = 0.0;
    for (const InkRefinementEntry& e : m_entries) {
        std::vector<std::string> cells = {e.ink ? e.ink->bookDisplayName() : std::string(),
                                          e.ink ? e.ink->displayName() : std::string()};
        for (const std::string& cell : formatLab(e.targetLab))
            cells.push_back(cell);
        for (std::size_t c = 0; c < channels.size(); ++c)
            cells.push_back(
                formatOneDecimal(c < e.refinedValues.values.size() ? e.refinedValues.values[c] * 100.0 : 0.0));
        for (const std::string& cell : formatLab(e.lastLab))
            cells.push_back(cell);
        const double first = deltaE(labOrZeros(e.targetLab), labOrZeros(e.firstLab));
        const double last = deltaE(labOrZeros(e.targetLab), labOrZeros(e.lastLab));
        cells.push_back(formatTwoDecimalsTruncated(first));
        cells.push_back(formatTwoDecimalsTruncated(last));
        cells.push_back(formatTwoDecimalsTruncated(first - last));
        cells.push_back(inkRefinementStateText(e.state));
        writer.writeRow(cells);
        if (e.state == OnTarget)
            ++onTarget;
        lastSum += last;
        improvementSum += first - last;
        maximum = std::max(maximum, last);
    }
    const std::size_t n = m_entries.size();
    // No entries: the averages and the share are 0, not a division by 0.
    const double count = n == 0 ? 1.0 : double(n);
    out << '\n';
    out << loc("DELTA E FORMULA") << " = " << deltaEMethodName(m_differenceFunction) << '\n';
    out << loc("ON TARGET DELTA E") << " = " << formatTwoDecimalsTruncated(m_onTargetDeltaE) << '\n';
    out << '\n';
    out << loc("NUMBER OF COLORS") << " = " << n << '\n';
    out << loc("NUMBER OF COLORS ON TARGET") << " = " << onTarget << " --> "
        << formatOneDecimal(double(onTarget) / count * 100.0) << "%" << '\n';
    out << loc("AVERAGE DELTA E") << " = " << formatTwoDecimalsTruncated(lastSum / count) << '\n';
    out << loc("MAXIMUM DELTA E") << " = " << formatTwoDecimalsTruncated(maximum) << '\n';
    out << loc("AVERAGE DELTA E IMPROVEMENT") << " = " << formatTwoDecimalsTruncated(improvementSum / count) << '\n';
}
