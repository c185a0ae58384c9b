// The check-and-recalibrate wizard: an optional relinearization stage, the
// check cycle and as many recalibration cycles as the user runs, each
// printing a chart on the proofer and measuring it page by page. The wizard
// keeps the page ids of the stages, the side panel of steps, the titles of
// the measure pages and the lock on the proofer's output device; the pages
// share one CRWizardData.
#pragma once

#include "Proofers/CRWizardData.h"

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MeasureChartWizardPages;
class MeasureChartWizardPagesParams;
class ProoferModel;

// The page ids of the stages. The starting values lie one advance before
// the check cycle.
struct CRPageIds
{
    int relinearizationPrint = 0;
    int relinearizationFirstMeasure = 1;
    int relinearizationMeasureEnd = 101;
    int relinearizationResult = 102;
    int cycleFirstMeasure = 105;
    int cycleMeasureEnd = 205;
    int cyclePrint = 104;
    int cycleResult = 206;
    int summary = 31000;
    int range = 100;

    // The ids of the next cycle after the current result page; the new
    // result id.
    int advance();
    // -1 for an unknown kind.
    int pageId(int kind) const;
    // Whether another cycle still fits below the summary page.
    bool canAdvance() const;
};

class CheckAndRecalibrateWizard : public WizardWithHistory
{
public:
    enum CRWizardMode {
        FromExplorer = 0,
        FromSettingsFile = 1,
        LinearizationOnly = 2
    };

    CheckAndRecalibrateWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer, CRWizardMode mode);
    ~CheckAndRecalibrateWizard() override;

    // Creates the stages, the side panel, registers and locks the output
    // device; false when the wizard must not be shown.
    bool setupPages(bool includeRelinearization);
    // The pages of the next cycle (the check cycle first); false when no
    // further cycle fits.
    bool addRecalibrationCycle();
    int pageId(CRPageKind kind) const { return m_pageIds.pageId(kind); }
    boost::shared_ptr<CRWizardData> data() const { return m_data; }
    CRWizardMode mode() const { return m_mode; }
    int cycleCount() const { return m_cycleCount; }
    bool hasRelinearizationStage() const { return bool(m_relinearizationMeasurePages); }
    const WizardStepGroups& stepGroups() const { return *m_steps; }
    // The measure pages of a cycle (0 the check); null for a cycle not added.
    boost::shared_ptr<MeasureChartWizardPages> cycleMeasurePages(int cycle) const
    {
        return cycle >= 0 && cycle < int(m_cycleMeasurePages.size()) ? m_cycleMeasurePages[std::size_t(cycle)]
                                                                     : nullptr;
    }

    QString cycleMeasurePageTitle(int, int) const;
    QString relinearizationMeasurePageTitle(int, int) const;
    // A print page wrote its chart: the stage's measure pages are built.
    void onChartReady(const std::string& chartPath, bool isCycle);

protected:
    void cancelWizard() override;

private:
    void onCurrentIdChanged(int id);
    // The pages read the current ids through the data.
    void syncPageIds();
    void insertGroup(const boost::shared_ptr<WizardStepGroup>& group, int position);

    boost::shared_ptr<WizardStepGroups> m_steps;
    boost::shared_ptr<WizardStepGroup> m_checkGroup;
    boost::shared_ptr<WizardStepGroup> m_cyclesGroup;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_cycleMeasureParams;
    std::vector<boost::shared_ptr<MeasureChartWizardPages>> m_cycleMeasurePages;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_relinearizationMeasureParams;
    boost::shared_ptr<MeasureChartWizardPages> m_relinearizationMeasurePages;
    boost::shared_ptr<CRWizardData> m_data;
    boost::shared_ptr<ProoferModel> m_proofer;
    int m_cycleCount = -1;
    CRPageIds m_pageIds;
    CRWizardMode m_mode;
    bool m_locked = false;
};
