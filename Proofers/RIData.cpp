// The refine-inks run's data: the temporary workflow is made once per run;
// the strategy update tries every ink and always saves, so that one failed
// ink does not cost the others.
#include "Proofers/RIData.h"
#include "Proofers/ProofServerCharts.h"

#include "Controller/VynConnectControl.h"
#include "Controller/VynWorkflow.h"
#include "WizardParts/InksRefinement.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/InkRefinement.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Lab, RGB and single-measurement inks have no tints to modify.
bool takesInkModification(int matchMode, int definitionType)
{
    return matchMode == 0 && definitionType != 0 && definitionType != 1 && definitionType != 2;
}

// Takes the tints of the last refinement only, as that one holds the newest values. False when
// there is no refinement yet, when its data is incomplete, or when the strategy refuses the
// modification; updateStrategy then marks the whole update as failed but goes on with the next
// ink.
bool writeInkModification(StrategyModel& strategy, const InksRefinement& refinement, int index)
{
    const auto tints = refinement.tintRefinements();
    if (tints.empty())
        return false;
    const auto& last = tints.back();
    const std::vector<std::vector<double>> rows = TCMS_TintRefinementGetModifications(last.get(), index);
    const std::size_t n = rows.empty() ? 0 : rows[0].size();
    // The first row gives the number of tints, n. The call below reads n values through each of
    // three pointers, so a missing or shorter row would be read past its end. Longer second and
    // third rows pass, and their surplus is not used.
    if (n == 0 || rows.size() < 3 || rows[1].size() < n || rows[2].size() < n)
        return false;
    // The pointers lead into the vectors of rows, which therefore has to live until the
    // modification is made.
    const double* pointers[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    const std::vector<double> percentages = TCMS_TintRefinementGetPercentageList(last.get(), index);
    if (percentages.size() < n)
        return false;
    const auto& ink = refinement.entry(index).ink;
    TCMS::InkModification* modification = TCMS_InkModificationNew(ink->bookName().c_str(), ink->inkName().c_str(),
                                                                  int(n), percentages.data(), pointers, 0.0);
    if (!modification) {
        TCMS_InkModificationKill(modification);
        return false;
    }
    return TCMS_ColTransfSetInkModification(strategy.handle(), modification) == 0;
}

} // namespace

RIData::RIData(const boost::shared_ptr<ProoferModel>& proofer) : m_proofer(proofer) {}

RIData::~RIData() = default;

boost::shared_ptr<PrintDeviceInfo> RIData::printDeviceInfo() { return makePrintDeviceInfo(m_proofer); }

std::string RIData::reportFileName() { return name() + ".txt"; }

std::string RIData::name() const
{
    if (!m_name.empty())
        return m_name;
    return strategy() ? strategy()->name() : std::string();
}

boost::shared_ptr<VynWorkflow> RIData::temporaryWorkflow()
{
    if (!m_temporaryWorkflow)
        m_temporaryWorkflow = makeProoferTemporaryWorkflow(m_proofer);
    return m_temporaryWorkflow;
}

// Passes no progress object and no place for the mapped and excluded answers, so a caller learns
// neither from this call.
void RIData::setRequestedInks(const InkList& inks) { setInks(inks, true, nullptr, nullptr, nullptr); }

bool RIData::updateStrategy()
{
    const boost::shared_ptr<InksRefinement> current = refinement();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(this->strategy());
    if (!strategy)
        return false;
    bool ok = true;
    const int matchMode = strategy->inksOrSolidsMatch();
    // Without a refinement the loop does not run, and the strategy is still saved.
    for (int i = 0; current && i < current->entryCount(); ++i) {
        const InkRefinementEntry& entry = current->entry(i);
        if (!entry.ink) {
            ok = false;
            continue;
        }
        bool written = false;
        if (takesInkModification(matchMode, entry.ink->definitionType()))
            written = writeInkModification(*strategy, *current, i);
        else {
            // The strategy reads one value per output ink; extra output inks
            // beyond the profile's stay at no ink.
            std::vector<double> values = entry.refinedValues.values;
            // Fills up with zeros and never shortens: 4 values for a strategy that reads 6 become
            // 6, while 7 values stay 7. The inner max turns a negative count into 0, which would
            // otherwise become a huge size.
            values.resize(std::max(values.size(), std::size_t(std::max(strategy->exceptionValueCount(), 0))), 0.0);
            written = strategy->setException(entry.ink, values.data(), ExceptionType(2), nullptr);
        }
        // The ink was written before this line, so an earlier failure does not keep later inks
        // from being tried.
        ok = ok && written;
    }
    try {
        strategy->save(nullptr);
    } catch (const std::exception& e) {
        logErrorStream() << "Failed to save color strategy: " << e.what() << "\n";
        ok = false;
    }
    // Kept for the summary page, which picks its text by it.
    m_strategyUpdate = ok ? StrategyUpdate::Written : StrategyUpdate::Failed;
    return ok;
}
