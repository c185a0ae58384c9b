// The page of the check-and-recalibrate wizard on which a stage's chart is
// made and printed: the relinearization chart, the check chart, and the
// chart of every recalibration iteration. Entering it creates the run's
// recalibration session when there is none yet (the wizard makes the first
// page's as it is set up, as the session asks the proof server), has the
// session make the
// chart, announces its measurement layout to the wizard and previews it;
// printing writes the chart into the proofer's hot folder and sends it as
// proof jobs.
#pragma once

#include "WizardParts/PrintPage.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class CRWizardData;
class ChartInstance;
class ChartPreviewWidget;
class FeedBackPrintImplementation;
class VynWorkflow;

class ProoferModel;

class CRPrintPage : public PrintPage
{
public:
    CRPrintPage(CRWizardData* data, bool isCycle);
    ~CRPrintPage() override;

    int nextId() const override;
    void initializePage() override;
    bool validatePage() override;

    // The print operation; throws std::runtime_error with the reason.
    bool printChart(Progress* progress, const std::string& unused);
    void showProofSettings();
    void updateTexts();
    void chartHeading(std::string& text) const;

    // Makes the run's recalibration session unless the run has one or this
    // page already tried; it asks the proof server for the proofer's inline
    // instrument, so it is made in a user's action before the page opens.
    void prepareSession();

    bool isCycle() const { return m_isCycle; }
    boost::shared_ptr<ChartInstance> chartInstance() const { return m_chartInstance; }
    ChartPreviewWidget* preview() const { return m_preview; }
    boost::shared_ptr<FeedBackPrintImplementation> printImplementation() const { return m_printImplementation; }

protected:
    void aboutToPrint() override;
    void unlockExtraControls() override;

private:
    void makeChart();

    boost::shared_ptr<ChartInstance> m_chartInstance;
    CRWizardData* m_data;
    ChartPreviewWidget* m_preview;
    boost::shared_ptr<FeedBackPrintImplementation> m_printImplementation;
    bool m_isCycle;
    bool m_sessionTried = false;
    boost::shared_ptr<class ScopedConnection> m_settingsConnection;
    // Made on the GUI thread before the print runs on its worker.
    boost::shared_ptr<VynWorkflow> m_workflow;
};
