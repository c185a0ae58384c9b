// The first step of the visual method: for one spot colour at a time the
// user sets up its variation chart, previews its pages and sees whether a
// page fits the largest sheet of the press. In loop mode one page serves
// every spot colour of the cycle in turn; in fixed mode each spot colour
// has a page of its own with its own next page.
#pragma once

#include "DigitalPresses/RSCPage.h"
#include "DigitalPresses/RSCPrintTargetPage.h"

#include <boost/shared_ptr.hpp>

#include <QString>

#include <vector>

class QLabel;
class QSpinBox;
class QStackedLayout;
class QTimer;
class ScopedConnection;
class VariationChart;
class VariationChartSettingsEditor;
class VariationsView;

class RSCChooseVariationsPage : public RSCPage
{
public:
    RSCChooseVariationsPage(RSCRun* run, int fixedNextId, int fixedIndex);
    ~RSCChooseVariationsPage() override;

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    bool continueResumeOnSamePage() override;
    void onShown() override;

    void updateChart();
    // Builds the chart again after a pause; page is the chart page to show
    // then, -1 for none.
    void scheduleUpdate(int page);
    void onPreviewPageChanged(int value);

    bool isLoopMode() const { return m_fixedNextId < 0; }
    int fixedIndex() const { return m_fixedIndex; }
    int requestedPreviewPage() const { return m_requestedPreviewPage; }
    boost::shared_ptr<VariationChart> chart() const { return m_chart; }
    QLabel* headingLabel() const { return m_heading; }
    VariationChartSettingsEditor* settingsEditor() const { return m_editor; }
    QLabel* warningIcon() const { return m_warningIcon; }
    QLabel* tooLargeLabel() const { return m_tooLarge; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* previewLabel() const { return m_previewLabel; }
    QSpinBox* pageSpinBox() const { return m_spinBox; }
    QLabel* pageCountLabel() const { return m_pageCount; }
    VariationsView* variationsView() const { return m_view; }
    QLabel* statusLabel() const { return m_status; }
    QStackedLayout* previewStack() const { return m_stack; }
    QWidget* preview() const { return m_preview; }
    QLabel* instructionLabel() const { return m_instruction; }
    QTimer* updateTimer() const { return m_timer; }

private:
    void showStatus(const char* key);

    int m_fixedNextId;
    int m_fixedIndex;
    QLabel* m_heading;
    VariationChartSettingsEditor* m_editor;
    QLabel* m_previewLabel;
    QLabel* m_warningIcon;
    QLabel* m_tooLarge;
    QLabel* m_sizeLabel;
    QSpinBox* m_spinBox;
    QLabel* m_pageCount;
    QWidget* m_preview;
    VariationsView* m_view;
    QLabel* m_status;
    QStackedLayout* m_stack;
    QLabel* m_instruction;
    QTimer* m_timer;
    bool m_updating = false;
    int m_requestedPreviewPage = -1;
    boost::shared_ptr<VariationChart> m_chart;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Shows the size of a chart page as printed (a quarter turn exchanges its
// sides) in the size label, red when it is larger than the press sheet;
// pressTip receives the press dimensions for the labels' tooltips.
RSCChartSizeCheck showVariationPageSize(QLabel* sizeLabel, double pageWidth, double pageHeight, bool quarterTurn,
                                        double pressWidth, double pressHeight, QString* pressTip);
