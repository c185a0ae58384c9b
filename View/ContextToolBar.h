// The tool bar a context shows in the tool band of the context area: no
// border, text under 32-pixel icons. Explorers and editors derive theirs.
// The done tool bar ends with a "DONE" button on the right, for editors
// that run as a context of their own.
#pragma once

#include "AppServices/Signals.h"

#include <QToolBar>

class QPushButton;

class ContextToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit ContextToolBar(QWidget* parent);
    ~ContextToolBar() override;

    // An expanding spring, so that what is added after it sits on the right.
    void addSpring();

protected:
    // Qt's tool bars keep their buttons out of the Tab chain; the band's
    // commands are reached by Tab, as a dialog's buttons are.
    void actionEvent(QActionEvent* event) override;
};

class DoneToolBar : public ContextToolBar
{
    Q_OBJECT
public:
    boost::signals2::signal<void()> done;

    DoneToolBar(QWidget* parent, bool withDoneButton);
    ~DoneToolBar() override;

    // Appends the spring and a new done button: a tool bar made without
    // one, or cleared, gets it at its end.
    void addDoneButton();
    // Nothing happens on a tool bar without the button.
    void setDoneButtonText(const QString& text);
    QAction* doneAction() const { return m_doneAction; }
    QPushButton* doneButton() const { return m_doneButton; }

private:
    QAction* m_doneAction = nullptr;
    QPushButton* m_doneButton = nullptr;
};
