// The shared model of the refining wizards: what each step chose and the
// inks that remain once the strategy's ink mapping has been applied.
#include "WizardParts/InksRefinementWizardModel.h"

#include "WizardParts/MeasureChartWizardPages.h"

#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"

#include <cmath>

namespace {

// Gives null both for a null model and for an object of another class, so callers test the result
// once.
boost::shared_ptr<StrategyModel> asStrategy(const boost::shared_ptr<ColorObjectModel>& model)
{
    return boost::dynamic_pointer_cast<StrategyModel>(model);
}

} // namespace

// Collects the strategy's inks once, at construction, so later changes to the strategy are not
// seen. A null or non-strategy model leaves the list empty, and the predicate then matches
// nothing.
IsStrategyInputOutputInk::IsStrategyInputOutputInk(const boost::shared_ptr<ColorObjectModel>& model)
{
    const auto strategy = asStrategy(model);
    if (!strategy)
        return;
    // The assignment replaces the list, so it has to come before the output inks are appended.
    if (const auto source = strategy->sourceProfileOrNull())
        m_inks = source->inks();
    for (const auto& ink : strategy->outputInks())
        m_inks.push_back(ink);
}

bool IsStrategyInputOutputInk::operator()(const boost::shared_ptr<ColorObjectModel>& model) const
{
    if (!model || !model->isInk())
        return false;
    // Compares with isSameObject rather than by pointer, so a separately loaded instance of the
    // same ink can match too.
    for (const auto& ink : m_inks)
        if (ink && model->isSameObject(*ink))
            return true;
    return false;
}

InksRefinementWizardModel::InksRefinementWizardModel()
    : m_differenceFunction(ColorSettingsPreferences::instance()->differenceFunction()),
      m_outOfGamutThreshold(GeneralPreferences::instance()->rscOutOfGamutDeltaE()),
      m_secondDeltaELimit(GeneralPreferences::instance()->rscOnTargetDeltaE()),
      m_fillPage(GeneralPreferences::instance()->fillPage())
{}

InksRefinementWizardModel::~InksRefinementWizardModel() = default;

std::string InksRefinementWizardModel::reportFileName()
{
    return m_strategy ? m_strategy->name() + ".txt" : std::string("report.txt");
}

void InksRefinementWizardModel::setStrategy(const boost::shared_ptr<ColorObjectModel>& strategy, bool applyStrategy,
                                            Progress* progress, bool* anyMapped, bool* anySkipped)
{
    m_strategy = strategy;
    refreshSelectedInks(applyStrategy, progress, anyMapped, anySkipped);
}

// The list is stored before the refresh because the refresh reads m_inks. Edits made through the
// reference from inks() bypass this and need their own call to refreshSelectedInks.
void InksRefinementWizardModel::setInks(const InkList& inks, bool applyStrategy, Progress* progress, bool* anyMapped,
                                        bool* anySkipped)
{
    m_inks = inks;
    refreshSelectedInks(applyStrategy, progress, anyMapped, anySkipped);
}

InksRefinementWizardModel::ItemPtr InksRefinementWizardModel::inkData(const InkPtr& ink) const
{
    // Uses find rather than operator[], so asking for an unknown ink adds no empty entry to the
    // map.
    const auto it = m_inkData.find(ink);
    return it == m_inkData.end() ? ItemPtr() : it->second;
}

void InksRefinementWizardModel::setInkData(const InkPtr& ink, const ItemPtr& item) { m_inkData[ink] = item; }

boost::shared_ptr<Measure::Model> InksRefinementWizardModel::chartModel() const
{
    return m_measureParams ? m_measureParams->model() : boost::shared_ptr<Measure::Model>();
}

double InksRefinementWizardModel::iterationDeltaE(int iteration) const
{
    const auto it = m_iterationDeltaE.find(iteration);
    return it == m_iterationDeltaE.end() ? 0.0 : it->second;
}

double InksRefinementWizardModel::deltaE(const double* first, const double* second) const
{
    const double d = ColorLibraryContext::instance().deltaE(first, second, m_differenceFunction);
    // NaN fails every ordinary comparison, so it is turned into -1, a value no real colour
    // distance can have. Callers must test for it before averaging or comparing with a limit.
    return std::isnan(d) ? -1.0 : d;
}

// Builds the mask in the order of the profile's inks. With inks A, B, C, D and only B switched
// off, the result is "+-++".
std::string InksRefinementWizardModel::channelMask() const
{
    const auto strategy = asStrategy(m_strategy);
    if (!strategy)
        return {};
    const auto off = strategy->inksForMC();
    if (off.empty())
        return {};
    const auto profile = strategy->effectiveProfile();
    if (!profile || profile->isMissing())
        return {};
    std::string mask;
    for (const auto& ink : profile->inks())
        mask += off.count(ink) ? '-' : '+';
    return mask;
}

ColorObjectFilter InksRefinementWizardModel::inkFilter() const
{
    // The filter carries its own copy of the ink list, so it must be requested again after
    // setStrategy.
    return notFilter(ColorObjectFilter(IsStrategyInputOutputInk(m_strategy)));
}

// Rebuilds m_selectedInks from m_inks, which stays unchanged, so repeated calls do not map an ink
// twice. Order is kept and duplicates are not merged: two inks mapped to one target appear twice.
void InksRefinementWizardModel::refreshSelectedInks(bool applyStrategy, Progress* progress, bool* anyMapped,
                                                    bool* anySkipped)
{
    m_selectedInks.clear();
    const auto strategy = asStrategy(m_strategy);
    // This path touches neither progress nor the two flags, so callers must initialise the flags
    // themselves. A strategy object of another class does not stop here: it goes through the loop
    // with nothing mapped or skipped.
    if (!m_strategy || !applyStrategy) {
        m_selectedInks = m_inks;
        return;
    }
    const IsStrategyInputOutputInk isInputOutput(m_strategy);
    bool mapped = false, skipped = false;
    const double n = double(m_inks.size());
    for (std::size_t i = 0; i < m_inks.size(); ++i) {
        // Reports the share finished before this ink: four inks give 0, 25, 50 and 75, and the 100
        // follows after the loop. An empty list never reaches the division.
        if (progress)
            progress->setValue(double(i) / n * 100.0);
        InkPtr ink = m_inks[i];
        if (ink && strategy) {
            std::string mappedBook, mappedInk;
            const std::string book = ink->bookName(), name = ink->inkName();
            // A result of 0 means the mapping succeeded; a mapping onto the same book and name
            // counts as no change.
            if (TCMS_ColTransfMapInk(strategy->handle(), book.c_str(), name.c_str(), &mappedBook, &mappedInk) == 0
                && (mappedBook != book || mappedInk != name)) {
                // When the mapped ink cannot be found, the original ink stays in use and mapped is
                // not set.
                if (InkPtr found = findInk(mappedBook, mappedInk)) {
                    ink = found;
                    mapped = true;
                }
            }
        }
        // The test runs on the ink after mapping, so an ink mapped onto one of the strategy's own
        // inks is dropped and sets both flags. A null entry is not matched and stays in the list.
        if (!isInputOutput(ink))
            m_selectedInks.push_back(ink);
        else
            skipped = true;
    }
    if (progress)
        progress->setValue(100.0);
    if (anyMapped)
        *anyMapped = mapped;
    if (anySkipped)
        *anySkipped = skipped;
}
