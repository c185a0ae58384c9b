/*
 * Gives the wizard's pages null-tolerant access to the run they belong to: without a run the
 * getters return null and showing the button does nothing. The pointers returned are not owned by
 * the page; the data stays owned by the run's shared pointer.
 */
#include "DigitalPresses/RSCPage.h"

#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCRun.h"
#include "View/TranslatedTexts.h"

#include <string>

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
    const QString line = cycleTitle(cycle, title, QString());
    if (subtitle.isEmpty())
        return line;
    // The prefix and its space, unseen, start the second line under the title.
    const QString prefix = translateReplacingToQString("CYCLE %1:", {"%1", std::to_string(cycle)}, std::string());
    // The hidden prefix repeats the cycle label, so for cycle 2 the subtitle starts as far in as
    // the title after "CYCLE 2:".
    return line + QStringLiteral("<br><font color=\"transparent\">") + prefix + QStringLiteral(" </font>") + subtitle;
}
