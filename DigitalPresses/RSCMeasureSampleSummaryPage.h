// The end of a refining cycle by a measured printed sample: the chosen spot
// colours with their new values, and for the selected one the original and
// measured colours, the delta E between them and the value sets, with
// measuring again and resetting. Next starts another cycle, the FINISH
// button the summary; leaving forward accepts the cycle's values.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

#include <array>

class InkRefinementModel;
class QLabel;
class QWidget;
class RSCSpotConversionsSummaryWidget;
class ScopedConnection;

// Measures a printed sample of the conversion's spot colour and makes new
// values from it: the colour the previous values should print, corrected by
// how far the sample lies from it. 0 measured and the values set; 1 nothing
// measured (instrument not ready, dialog closed); 2 the user asked to quit
// and continue later (only offered with allowQuitLater), with the values set
// when a sample was measured first. Errors of the strategy's conversion
// pass to the caller.
int measureSpotColorSample(QWidget* parent, const boost::shared_ptr<InkRefinementModel>& conversion,
                           bool allowQuitLater);
// The sample dialog's reference for the Lab the previous values should
// print: shifted a little and kept within Lab's range.
std::array<double, 3> spotSampleReferenceOf(double l, double a, double b);

class RSCMeasureSampleSummaryPage : public RSCPage
{
public:
    explicit RSCMeasureSampleSummaryPage(RSCRun* run);
    ~RSCMeasureSampleSummaryPage() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void onFinishClicked();

    QLabel* cycleLabel() const { return m_cycleLabel; }
    QLabel* anotherCycleLabel() const { return m_anotherCycleLabel; }
    QLabel* finishLabel() const { return m_finishLabel; }
    RSCSpotConversionsSummaryWidget* summaryWidget() const { return m_summary; }

private:
    void endFinish();

    QLabel* m_cycleLabel;
    QLabel* m_anotherCycleLabel;
    QLabel* m_finishLabel;
    RSCSpotConversionsSummaryWidget* m_summary;
    boost::shared_ptr<ScopedConnection> m_finishConnection;
};
