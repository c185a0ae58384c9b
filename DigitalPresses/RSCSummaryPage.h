// The last page of the refine-spot-colours wizard: writes the refined
// conversions into the colour strategy, saves it and reports the outcome.
#pragma once

#include "DigitalPresses/RSCPage.h"

class QLabel;
class QString;
class WarningWidget;

class RSCSummaryPage : public RSCPage
{
public:
    explicit RSCSummaryPage(RSCRun* run);
    ~RSCSummaryPage() override;

    void initializePage() override;

    // The outcome of a run that refined this many spot colours, this many
    // of them checked on target and this many not checked since their
    // last change: the congratulation only when every one was checked on
    // target.
    static QString resultText(int refined, int onTarget, int notChecked);

    QLabel* resultLabel() const { return m_result; }
    QLabel* strategyLabel() const { return m_strategy; }
    WarningWidget* warning() const { return m_warning; }

private:
    QLabel* m_result;
    QLabel* m_strategy;
    WarningWidget* m_warning;
};
