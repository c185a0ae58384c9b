// The page of the manual method: the user types new ink values for the
// cycle's spot colours, then starts another cycle (Next) or finishes.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectListView;
class QLabel;
class RSCSpotConversionListModel;
class ScopedConnection;

class RSCRefineManuallyPage : public RSCPage
{
public:
    explicit RSCRefineManuallyPage(DigitalPressRefineSpotColorsWizard* wizard);
    ~RSCRefineManuallyPage() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void onFinishClicked();

    ColorObjectListView* conversionView() const { return m_view; }
    QLabel* nextCycleLabel() const { return m_nextCycleLabel; }
    QLabel* finishLabel() const { return m_finishLabel; }

private:
    QLabel* m_instructionLabel = nullptr;
    boost::shared_ptr<RSCSpotConversionListModel> m_model;
    ColorObjectListView* m_view = nullptr;
    QLabel* m_nextCycleLabel = nullptr;
    QLabel* m_finishLabel = nullptr;
    boost::shared_ptr<ScopedConnection> m_finishConnection;
};
