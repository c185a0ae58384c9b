// The base of the refine-inks wizard's own pages (those not made from a
// shared wizard page): the run they belong to, its data and its finish button.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

class QAbstractButton;
class QLabel;
class RIData;
class RIRun;
class WarningWidget;

class RIPage : public WizardWithHistoryPage
{
public:
    explicit RIPage(RIRun* run);

    RIRun* run() const { return m_run; }
    boost::shared_ptr<RIData> data() const;
    void setFinishButtonVisible(bool visible, const QString& text);
    QAbstractButton* finishButton() const;

private:
    RIRun* m_run;
};

// The end of a run: the strategy named, the result accepted, the run's
// unfinished task removed.
class RISummaryPage : public RIPage
{
public:
    explicit RISummaryPage(RIRun* run);

    void initializePage() override;
    void storeInRecord() override;

    QLabel* congratulationLabel() const { return m_congratulation; }
    QLabel* strategyLabel() const { return m_strategy; }
    WarningWidget* warning() const { return m_warning; }

private:
    QLabel* m_congratulation;
    QLabel* m_strategy;
    WarningWidget* m_warning;
};
