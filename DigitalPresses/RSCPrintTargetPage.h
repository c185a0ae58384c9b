// The automatic method's print step: makes or restores the refinement,
// builds the test chart of the current iteration, checks that it fits the
// press and prints it, either through the press's hot folder (the chart is
// then measured by hand) or as an inline measurement job whose returned
// measurements go into the chart model.
#pragma once

#include "WizardParts/InlineMeasurementPrintPage.h"

#include <boost/shared_ptr.hpp>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class ChartInstance;
class ChartPreviewWidget;
class RSCRun;
class InkRefinementModel;
class QLabel;
class RSCRefineSpotColorsModel;
class ScopedConnection;
class TCgats;

// The counts shown instead of the chart preview while the press measures.
class RSCInlinePreviewWidget : public QWidget
{
public:
    explicit RSCInlinePreviewWidget(QWidget* parent = nullptr);

    void setCounts(int spotColors, int patches);
    QLabel* spotColorsLabel() const { return m_spotColors; }
    QLabel* patchesLabel() const { return m_patches; }

private:
    QLabel* m_spotColors;
    QLabel* m_patches;
};

// A chart measured against the press's largest printable area.
struct RSCChartSizeCheck
{
    double width = 0.0; // as printed, after a quarter turn
    double height = 0.0;
    bool tooLarge = false;
};
// A quarter turn (rotation 90 or 270 degrees) swaps the chart's sides; equal
// sizes fit.
RSCChartSizeCheck checkChartSize(double chartWidth, double chartHeight, bool quarterTurn, double maxWidth,
                                 double maxHeight);

// The spot colours a refinement is made for: the chosen ones, less those
// out of gamut that were not ticked; their conversions in the chosen order.
std::vector<boost::shared_ptr<InkRefinementModel>> spotColorsToRefine(RSCRefineSpotColorsModel& model);

class RSCPrintTargetPage : public InlineMeasurementPrintPage
{
public:
    explicit RSCPrintTargetPage(RSCRun* run);
    ~RSCPrintTargetPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    void onCleanedUp() override;

    bool usesInlineMeasurement() override;
    InlineMeasurementSessionControlPtr startSession() override;
    boost::shared_ptr<PrintingPreferences> printingPreferences() override;
    InlineMeasurementSessionControlPtr resumableSession() override;
    bool taskRecordHook() override;

    // The print-only hand-over to the hot folder; the error text is empty on
    // success. Throws std::runtime_error for a staging folder that cannot be
    // made or a chart that is not written.
    void print(Progress* progress, std::string& error);
    void showPrintSettings();
    // Takes the measurements the press returned into the chart model.
    void takeInlineMeasurements();
    void checkChartSize();

    ChartPreviewWidget* chartPreview() const { return m_preview; }
    RSCInlinePreviewWidget* inlinePreview() const { return m_inlinePreview; }
    boost::shared_ptr<SimplePrintImplementation> printOnlyImplementation() const { return m_printOnly; }
    boost::shared_ptr<ChartInstance> chartInstance() const { return m_chart; }

protected:
    void printDone() override;

private:
    bool restoreFromTask();
    bool makeRefinement();
    void makeChart();
    void disableWithWarning(const QString& warning);

    RSCRun* m_run;
    ChartPreviewWidget* m_preview;
    RSCInlinePreviewWidget* m_inlinePreview;
    boost::shared_ptr<SimplePrintImplementation> m_printOnly;
    boost::shared_ptr<ChartInstance> m_chart;
    std::vector<boost::shared_ptr<TCgats>> m_restoredMeasurements;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
