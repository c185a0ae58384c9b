// The wait of a wizard page's step on a server.
#include "Widgets/WizardServerWait.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/WizardHistory.h"

namespace {

// The wizard a page is shown in (its own wizard() is the page's alone).
QWizard* wizardOf(QWidget* page)
{
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* wizard = qobject_cast<QWizard*>(w))
            return wizard;
    return nullptr;
}

} // namespace

WizardServerWait::WizardServerWait(QWizardPage* page) : m_page(page), m_wizard(wizardOf(page)), m_inWizard(m_wizard)
{
    if (auto* history = dynamic_cast<WizardWithHistory*>(m_wizard.data())) {
        m_wasBlocked = history->rejectBlocked();
        history->setRejectBlocked(true);
    }
    if (m_wizard)
        m_finishedConnection =
            sigfwd::connect(m_wizard.data(), &QDialog::finished, m_wizard.data(), [this] { m_finished = true; });
}

WizardServerWait::~WizardServerWait()
{
    QObject::disconnect(m_finishedConnection);
    if (auto* history = dynamic_cast<WizardWithHistory*>(m_wizard.data()))
        history->setRejectBlocked(m_wasBlocked);
}

bool WizardServerWait::runEnded() const
{
    return !m_page || (m_inWizard && !m_wizard) || m_finished || m_events.endedByExit();
}
