// Prints the chosen chart on the press: by hand-over of its PDF files to
// the press's hot folder, or as an inline measurement job whose returned
// measurements go into the chart model.
#pragma once

#include "DigitalPresses/DPCWizardData.h"
#include "WizardParts/InlineMeasurementPrintPage.h"

#include <string>
#include <vector>

class ScopedConnection;
class SimplePrintImplementation;

class DPCPrintOverprintChartPage : public InlineMeasurementPrintPage
{
public:
    explicit DPCPrintOverprintChartPage(const DPCWizardDataPtr& data);
    ~DPCPrintOverprintChartPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    bool usesInlineMeasurement() override;
    InlineMeasurementSessionControlPtr startSession() override;
    boost::shared_ptr<PrintingPreferences> printingPreferences() override;
    InlineMeasurementSessionControlPtr resumableSession() override;
    bool taskRecordHook() override;

    // The print-only hand-over; the error text is empty on success.
    void print(Progress* progress, std::string& error);
    // False when a file of the job was already in the hot folder.
    bool printChart(Progress* progress);
    void showPrintSettings();
    // Takes the measurements the press returned into the chart model.
    void takeInlineMeasurements();

    boost::shared_ptr<SimplePrintImplementation> printOnlyImplementation() const { return m_printOnly; }

protected:
    void printDone() override;

private:
    DPCWizardDataPtr m_data;
    boost::shared_ptr<SimplePrintImplementation> m_printOnly;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
