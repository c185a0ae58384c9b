#include "DigitalPresses/RSCPage.h"

#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCRun.h"

RSCPage::RSCPage(RSCRun* run) : WizardWithHistoryPage(nullptr), m_run(run) {}

RSCPage::~RSCPage() = default;

WizardWithHistory* RSCPage::wizard() const { return m_run ? m_run->dialog() : nullptr; }

RSCRefineSpotColorsModel* RSCPage::model() const { return m_run ? m_run->wizardData().get() : nullptr; }

bool RSCPage::autoAdvanceOnResume() { return false; }

void RSCPage::showFinishButton(bool show, const QString& text)
{
    if (m_run)
        m_run->showFinishButton(show, text);
}

QAbstractButton* RSCPage::finishButton() const { return m_run ? m_run->finishButton() : nullptr; }

QString RSCPage::makeTitle(int cycle, const QString& title, const QString& subtitle)
{
    return cycleTitle(cycle, title, subtitle);
}
