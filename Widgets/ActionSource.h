// Where a widget of the toolkit finds the program's actions by id. The
// toolkit sits below the program's controllers, so the widget asks through
// this interface and the controller side implements it.
#pragma once

class QAction;

class ActionSource
{
public:
    // The action registered under id; null when there is none.
    virtual QAction* action(int id) const = 0;

protected:
    ~ActionSource() = default;
};
