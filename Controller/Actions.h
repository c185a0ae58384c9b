// The action table of one main window: every controller of the window's
// tree creates its actions with the table as their QObject parent and
// registers them by id; widgets fetch them from here. The first action
// registered under an id keeps it.
#pragma once

#include <QObject>
#include <QPointer>

#include <map>

class QAction;

class Actions : public QObject
{
    Q_OBJECT

public:
    explicit Actions(QObject* parent);
    ~Actions() override;

    // Stores the action under id when the id is free; false (and nothing
    // changed) when it is taken or the action is null.
    bool registerAction(int id, QAction* action);
    // The registered action; null when none.
    QAction* action(int id) const;
    // The action to put on a tool bar: for an action whose text ends in
    // "..." a proxy without the dots (made once and kept), otherwise the
    // registered action itself.
    QAction* toolBarAction(int id);
    // Disables every registered action that no ActionLock holds.
    void disableFreeActions();

private:
    // Guarded: an action deleted by its maker frees its id instead of
    // leaving a dangling entry.
    std::map<int, QPointer<QAction>> m_actions;
    std::map<int, QAction*> m_toolBarProxies;
};
