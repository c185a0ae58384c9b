// The second step of the visual method: the variation charts of all spot
// colours of the cycle merged onto the press's sheets, previewed sheet by
// sheet and printed by writing them as PDF files that are moved into the
// press's hot folder.
#pragma once

#include "WizardParts/PrintPage.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class RSCRun;
class Progress;
class QLabel;
class QSpinBox;
class QStackedLayout;
class QTimer;
class ScopedConnection;
class SimplePrintImplementation;
class VariationChart;
class VariationsView;

class RSCPrintVariationsPage : public PrintPage
{
public:
    // A negative next page id leads to the best-variation page 107.
    RSCPrintVariationsPage(RSCRun* run, int nextPageId);
    ~RSCPrintVariationsPage() override;

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    // Runs on the print worker: writes the merged chart and moves its files
    // into the hot folder; error receives the reason the files were not
    // handed over.
    void printCharts(Progress* progress, std::string& error);
    void updatePreview();
    void updateSizeLabels();
    void scheduleUpdate();
    void onPressSheetChanged(int value);
    void onPrintSettings();

    boost::shared_ptr<VariationChart> combinedChart() const { return m_combined; }
    boost::shared_ptr<SimplePrintImplementation> printImplementation() const { return m_print; }
    QLabel* warningIcon() const { return m_warningIcon; }
    QLabel* tooLargeLabel() const { return m_tooLarge; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QSpinBox* sheetSpinBox() const { return m_spinBox; }
    QLabel* sheetCountLabel() const { return m_sheetCount; }
    VariationsView* variationsView() const { return m_view; }
    QLabel* statusLabel() const { return m_status; }
    QStackedLayout* previewStack() const { return m_stack; }
    QTimer* updateTimer() const { return m_timer; }

protected:
    void aboutToPrint() override;
    void printDone() override;

private:
    RSCRun* m_run;
    boost::shared_ptr<SimplePrintImplementation> m_print;
    boost::shared_ptr<VariationChart> m_combined;
    QLabel* m_warningIcon;
    QLabel* m_tooLarge;
    QLabel* m_sizeLabel;
    QSpinBox* m_spinBox;
    QLabel* m_sheetCount;
    VariationsView* m_view;
    QLabel* m_status;
    QStackedLayout* m_stack;
    QTimer* m_timer;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// The path, below the colour settings' "dfe" folder, under which the merged
// variation charts are written; empty when the library cannot give it.
std::string variationsChartOutputPath();
