// A wizard page's step that waits on a server inside the user's Next or
// Finish (a save, a device's state): the window's events go on meanwhile
// (AppServices/OffGuiThread.h), and the wizard's cancel (Escape, the close
// box, Cancel) waits with the step, so that no box of its own opens and
// the run does not end under a half-done step. Afterwards the step asks
// whether its page and run are still there to go on with.
#pragma once

#include "AppServices/OffGuiThread.h"

#include <QMetaObject>
#include <QPointer>
#include <QWizard>
#include <QWizardPage>

class WizardServerWait
{
public:
    explicit WizardServerWait(QWizardPage* page);
    ~WizardServerWait();
    WizardServerWait(const WizardServerWait&) = delete;
    WizardServerWait& operator=(const WizardServerWait&) = delete;

    // The page or its wizard (if it had one) is gone, the wizard was ended meanwhile (done,
    // accepted or rejected by code), or the application is exiting: the
    // step must not go on to the next page.
    bool runEnded() const;

private:
    QPointer<QWizardPage> m_page;
    QPointer<QWizard> m_wizard;
    const bool m_inWizard;
    bool m_wasBlocked = false;
    bool m_finished = false;
    QMetaObject::Connection m_finishedConnection;
    KeepGuiEventsGoing m_events;
};
