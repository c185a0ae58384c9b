// The base of the refine-spot-colours wizard's own pages: it keeps the run
// the page belongs to, reaches its data and its FINISH button, and makes
// cycle titles.
#pragma once

#include "Widgets/WizardHistory.h"

class QAbstractButton;
class RSCRefineSpotColorsModel;
class RSCRun;

class RSCPage : public WizardWithHistoryPage
{
public:
    explicit RSCPage(RSCRun* run);
    ~RSCPage() override;

    RSCRun* run() const { return m_run; }
    RSCRun* refineWizard() const { return m_run; }
    // The dialog the page sits in; null without a run.
    WizardWithHistory* wizard() const;
    RSCRefineSpotColorsModel* model() const;
    RSCRefineSpotColorsModel* wizardData() const { return model(); }
    bool autoAdvanceOnResume() override;

    // The wizard's third custom button; an empty text reads "FINISH".
    void showFinishButton(bool show, const QString& text);
    QAbstractButton* finishButton() const;
    static QString makeTitle(int cycle, const QString& title, const QString& subtitle);

private:
    RSCRun* m_run;
};
