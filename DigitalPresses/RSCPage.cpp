#include "DigitalPresses/RSCPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"

RSCPage::RSCPage(DigitalPressRefineSpotColorsWizard* wizard) : WizardWithHistoryPage(nullptr), m_wizard(wizard) {}

RSCPage::~RSCPage() = default;

RSCRefineSpotColorsModel* RSCPage::model() const { return m_wizard ? m_wizard->wizardData().get() : nullptr; }

void RSCPage::showFinishButton(bool show, const QString& text)
{
    if (m_wizard)
        m_wizard->showFinishButton(show, text);
}

QAbstractButton* RSCPage::finishButton() const { return m_wizard ? m_wizard->finishButton() : nullptr; }

QString RSCPage::makeTitle(int cycle, const QString& title, const QString& subtitle)
{
    return cycleTitle(cycle, title, subtitle);
}

bool RSCPage::autoAdvanceOnResume() { return false; }
