// The refine-inks form of the proofer page: only proofers of the strategy's ink set,
// a warning for one not recently calibrated, and a menu that clears the
// unfinished task.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectProoferPage.h"

class PopupMenu;
class QAction;
class RIRun;

class RISelectProoferPage : public SelectProoferPage
{
public:
    explicit RISelectProoferPage(RIRun* run);
    ~RISelectProoferPage() override;

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}

    QString setupWarning();
    void updateSetupWarning();
    void showContextMenu(const QPoint& position);
    void clearUnfinishedTask();
    bool olderThanTwoWeeks() const { return m_twoWeeks; }
    QAction* clearAction() const { return m_clearAction; }
    PopupMenu* contextMenu() const { return m_menu; }

private:
    RIRun* m_run;
    PopupMenu* m_menu;
    QAction* m_clearAction;
    bool m_twoWeeks = false;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
    boost::shared_ptr<ScopedConnection> m_menuConnection;
    boost::shared_ptr<ScopedConnection> m_clearConnection;
};
