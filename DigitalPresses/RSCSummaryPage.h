// The last page of the refine-spot-colours wizard: writes the refined
// conversions into the colour strategy, saves it and reports the outcome.
#pragma once

#include "DigitalPresses/RSCPage.h"

class QLabel;
class WarningWidget;

class RSCSummaryPage : public RSCPage
{
public:
    explicit RSCSummaryPage(DigitalPressRefineSpotColorsWizard* wizard);
    ~RSCSummaryPage() override;

    void initializePage() override;

    QLabel* resultLabel() const { return m_result; }
    QLabel* strategyLabel() const { return m_strategy; }
    WarningWidget* warning() const { return m_warning; }

private:
    QLabel* m_result;
    QLabel* m_strategy;
    WarningWidget* m_warning;
};
