// The page of each refine-inks iteration on which the test chart is made
// from the current refinement, previewed against the proofer's media and
// sent to the proofer through the proof server.
#pragma once

#include "WizardParts/PrintPage.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <memory>
#include <string>

class ChartCgatsPair;
class ChartInstance;
class ChartPreviewWidget;
class FeedBackPrintImplementation;
class ProoferModel;
class RIRun;
class RefinementChart;
class VynWorkflow;

class RIPrintTargetPage : public PrintPage
{
public:
    explicit RIPrintTargetPage(RIRun* run);
    ~RIPrintTargetPage() override;

    void initializePage() override;
    bool validatePage() override;
    // Not while the resumed task's refinement could not be restored.
    bool isComplete() const override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    // Writes the chart into the proofer's hot folder and sends its files as
    // proof jobs; throws std::runtime_error with the reason.
    void print(Progress* progress, std::string& message);
    void onBackClicked();
    void onSettingsRequested();

    boost::shared_ptr<ChartInstance> chart() const { return m_chart; }
    ChartPreviewWidget* preview() const { return m_preview; }

protected:
    void lockExtraControls() override;
    void unlockExtraControls() override;
    void aboutToPrint() override;

private:
    void onCurrentIdChanged(int id);
    bool makeRefinement();
    bool makeChart(int iteration);
    // Whether this iteration's chart is the one a resumed run printed.
    bool resumingRecordedChart() const;
    void describeSize();
    // storeInRecord, false when the record could not be written.
    bool storeRecord();

    RIRun* m_run;
    ChartPreviewWidget* m_preview;
    boost::shared_ptr<FeedBackPrintImplementation> m_implementation;
    boost::shared_ptr<class ScopedConnection> m_backConnection;
    std::vector<boost::shared_ptr<class ScopedConnection>> m_connections;
    boost::shared_ptr<ChartInstance> m_chart;
    // The workflow of the print under way, made on the GUI thread before
    // the print runs on its worker.
    boost::shared_ptr<VynWorkflow> m_workflow;
    // Set by the print's worker, read on the GUI thread once it has ended.
    std::atomic<bool> m_printFailed{false};
    bool m_quitLaterEnabled = false;
    bool m_fillPageSeen = false;
    // The resumed task's refinement or measurements could not be restored:
    // the resume stops here and the page goes no further.
    bool m_restoreFailed = false;
    // The resumed iteration's stored measurements could not be read: the
    // resume stops here, and the chart is printed and measured again.
    bool m_measurementsLost = false;
    // The record written by this visit's entering, which its showing then
    // need not write again.
    bool m_storedOnEntering = false;
};

// The chart CGATS (through the proofer's refinement when refine is set)
// and the unrefined layout CGATS of a refinement chart; empty without
// patches.
ChartCgatsPair refinementChartPair(const boost::shared_ptr<ProoferModel>& proofer, const RefinementChart& chart,
                                   bool refine);
