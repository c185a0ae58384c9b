// The page that closes each measuring cycle of the check-and-recalibrate
// wizard: on first entry it hands the cycle's measurements to the
// recalibration session; it shows the measured chart or the sample list
// with highlights, the statistics of all cycles and one sample's details,
// and tells what Next and the finish button do: another recalibration
// cycle, or saving the outcome in the proofer's device history.
#pragma once

#include "Proofers/CRRefinementViews.h"

#include <QMetaObject>

#include <set>
#include <vector>

class MeasuredSampleItem;
class PatchDetailsWidget;
class Progress;
class QComboBox;
class QLabel;
class QSpinBox;
class QStackedLayout;
class QStackedWidget;
class WarningWidget;
namespace Measure {
class View;
}

class CRResultPage : public CRWizardPage
{
public:
    explicit CRResultPage(CRWizardData* data);
    ~CRResultPage() override;

    void initializePage() override;
    bool validatePage() override;
    void cleanupPage() override;
    void onShown() override;

    // The error text, empty on success.
    std::string applyChartMeasurements(Progress* progress);
    void setHighlightIndex(int index);
    void setViewIndex(int index);
    void onFinishClicked();
    void onChangeTolerances();

    QComboBox* viewComboBox() const { return m_viewCombo; }
    QComboBox* highlightComboBox() const { return m_highlightCombo; }
    QLabel* contentsLabel() const { return m_contentsLabel; }
    QSpinBox* pageSpinBox() const { return m_pageSpin; }
    QStackedWidget* stackedWidget() const { return m_stack; }
    Measure::View* measureView() const { return m_measureView; }
    CheckAndRecalibrateStatisticsWidget* statisticsWidget() const { return m_statistics; }
    CheckAndRecalibrateCycleMetricsWidget* cycleMetrics() const { return m_metrics; }
    QLabel* nextInstruction() const { return m_nextText; }
    QLabel* finishInstruction() const { return m_finishText; }
    // The suggestion to run more recalibration cycles.
    QWidget* recalibrationHint() const { return m_hint; }
    QLabel* detailsLabel() const { return m_detailsLabel; }
    WarningWidget* warningWidget() const { return m_warning; }
    bool isProcessed() const { return m_processed; }

private:
    void processMeasurements();
    // Validation past the page's own guards: the next cycle, or the
    // outcome saved and recorded on the proofer.
    bool leaveWithTheOutcome();
    void updateCycleMetrics();
    void updateHighlights();
    void updateFinishControls();
    void setFinishButton(bool visible, const QString& text);
    void showSampleDetails(unsigned sample);
    void showStatisticsItemDetails(const boost::shared_ptr<MeasuredSampleItem>& item);
    void onBackClicked();
    void dropBackConnection();
    void dropFinishConnection();
    int cycleCount() const;
    bool relinearized() const;

    QMetaObject::Connection m_backConnection;
    QMetaObject::Connection m_finishConnection;
    std::vector<std::set<unsigned>> m_sampleHighlights;
    std::vector<std::set<unsigned>> m_patchHighlights;
    bool m_processed = false;
    // Set while Next saves the recalibration: its progress window lets events
    // through, and a second Next must not save again inside the first.
    bool m_saving = false;

    QComboBox* m_viewCombo;
    QLabel* m_contentsLabel;
    QComboBox* m_highlightCombo;
    QStackedLayout* m_selectorStack;
    QSpinBox* m_pageSpin;
    QStackedWidget* m_stack;
    Measure::View* m_measureView;
    CheckAndRecalibrateStatisticsWidget* m_statistics;
    CheckAndRecalibrateCycleMetricsWidget* m_metrics;
    QLabel* m_detailsLabel;
    PatchDetailsWidget* m_details;
    QLabel* m_nextText;
    QLabel* m_finishText;
    QWidget* m_hint;
    WarningWidget* m_warning;
    std::vector<boost::shared_ptr<class ScopedConnection>> m_connections;
};
