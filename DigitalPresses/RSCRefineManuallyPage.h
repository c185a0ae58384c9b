// The page of the manual method: the user types new ink values for the
// cycle's spot colours, then starts another cycle (Next) or finishes.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ManualRefineSpotConversionWidget;
class QLabel;
class RSCSpotConversionsSummaryWidget;
class ScopedConnection;

class RSCRefineManuallyPage : public RSCPage
{
public:
    explicit RSCRefineManuallyPage(RSCRun* run);
    ~RSCRefineManuallyPage() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void onFinishClicked();

    // The cycle's spot colours, and the table of the selected one whose new
    // values the user edits.
    RSCSpotConversionsSummaryWidget* summaryWidget() const { return m_summary; }
    ManualRefineSpotConversionWidget* conversionWidget() const { return m_conversionWidget; }
    QLabel* nextCycleLabel() const { return m_nextCycleLabel; }
    QLabel* finishLabel() const { return m_finishLabel; }

private:
    void endEditing();

    QLabel* m_instructionLabel = nullptr;
    RSCSpotConversionsSummaryWidget* m_summary = nullptr;
    ManualRefineSpotConversionWidget* m_conversionWidget = nullptr;
    QLabel* m_nextCycleLabel = nullptr;
    QLabel* m_finishLabel = nullptr;
    boost::shared_ptr<ScopedConnection> m_finishConnection;
};
