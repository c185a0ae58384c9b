// The common base of the refine-spot-colours pages that are not shared
// wizard pages: the wizard and its run data, the finish button and the
// two-line title that names the refining cycle.
#pragma once

#include "Widgets/WizardHistory.h"

#include <QString>

class DigitalPressRefineSpotColorsWizard;
class QAbstractButton;
class RSCRefineSpotColorsModel;

class RSCPage : public WizardWithHistoryPage
{
public:
    // No parent: adding the page to the wizard reparents it.
    explicit RSCPage(DigitalPressRefineSpotColorsWizard* wizard);
    ~RSCPage() override;

    DigitalPressRefineSpotColorsWizard* wizard() const { return m_wizard; }
    // The wizard keeps the data for its whole life.
    RSCRefineSpotColorsModel* model() const;

    // Shows the wizard's finish button with the text, "FINISH" when empty;
    // hiding keeps the text.
    void showFinishButton(bool show, const QString& text);
    QAbstractButton* finishButton() const;

    // cycle is 1-based.
    static QString makeTitle(int cycle, const QString& title, const QString& subtitle);

    bool autoAdvanceOnResume() override;

private:
    DigitalPressRefineSpotColorsWizard* m_wizard;
};
