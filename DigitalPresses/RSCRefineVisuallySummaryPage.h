// The end of a visual refining cycle: the chosen spot colours with their
// new values; Next starts another cycle, the finish button the summary.
// Leaving forward accepts the cycle's values.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

class ColorObjectListView;
class QLabel;
class RSCSpotConversionListModel;
class ScopedConnection;

class RSCRefineVisuallySummaryPage : public RSCPage
{
public:
    explicit RSCRefineVisuallySummaryPage(RSCRun* run);
    ~RSCRefineVisuallySummaryPage() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;

    void onFinishClicked();

    ColorObjectListView* listView() const { return m_listView; }
    boost::shared_ptr<RSCSpotConversionListModel> listModel() const { return m_model; }
    QLabel* cycleLabel() const { return m_cycleLabel; }
    QLabel* anotherCycleLabel() const { return m_anotherCycleLabel; }

private:
    void endFinish();

    QLabel* m_cycleLabel;
    QLabel* m_refinedValuesLabel;
    ColorObjectListView* m_listView;
    boost::shared_ptr<RSCSpotConversionListModel> m_model;
    QLabel* m_anotherCycleLabel;
    QLabel* m_finishLabel;
    boost::shared_ptr<ScopedConnection> m_finishConnection;
};
