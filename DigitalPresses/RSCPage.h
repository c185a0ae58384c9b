// The base of the refine-spot-colours wizard's own pages: it keeps the
// wizard, reaches its data and its FINISH button, and makes cycle titles.
#pragma once

#include "Widgets/WizardHistory.h"

class DigitalPressRefineSpotColorsWizard;
class QAbstractButton;
class RSCRefineSpotColorsModel;

class RSCPage : public WizardWithHistoryPage
{
public:
    explicit RSCPage(DigitalPressRefineSpotColorsWizard* wizard);
    ~RSCPage() override;

    DigitalPressRefineSpotColorsWizard* wizard() const { return m_wizard; }
    DigitalPressRefineSpotColorsWizard* refineWizard() const { return m_wizard; }
    RSCRefineSpotColorsModel* model() const;
    RSCRefineSpotColorsModel* wizardData() const { return model(); }
    bool autoAdvanceOnResume() override;

    // The wizard's third custom button; an empty text reads "FINISH".
    void showFinishButton(bool show, const QString& text);
    QAbstractButton* finishButton() const;
    static QString makeTitle(int cycle, const QString& title, const QString& subtitle);

private:
    DigitalPressRefineSpotColorsWizard* m_wizard;
};
