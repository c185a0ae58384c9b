// The tool bar of an edit session: "REVERT" on the left, "CLOSE" (or
// "SAVE AND CLOSE" while there are changes) on the right.
#pragma once

#include "View/ContextToolBar.h"

#include <boost/signals2/signal.hpp>

class QAction;
class QPushButton;

class EditRevertDoneToolBar : public ContextToolBar
{
public:
    boost::signals2::signal<void()> closeRequested;
    boost::signals2::signal<void()> revertRequested;

    // Both buttons start hidden.
    explicit EditRevertDoneToolBar(QWidget* parent);
    ~EditRevertDoneToolBar() override;

    QAction* revertAction() const { return m_revertAction; }
    QAction* closeAction() const { return m_closeAction; }
    QPushButton* revertButton() const { return m_revertButton; }
    QPushButton* closeButton() const { return m_closeButton; }

    // Revert only with changes; the close button says whether it saves.
    void setModified(bool modified);

private:
    QPushButton* m_revertButton;
    QPushButton* m_closeButton;
    QAction* m_revertAction;
    QAction* m_closeAction;
};
