// While another widget of the window has the focus, a view's selection is
// painted in the inactive highlight; the view's own palette comes back with
// the focus or when the behaviour is switched off.
#pragma once

#include <QPalette>

class QWidget;

class InactiveSelectionPalette
{
public:
    explicit InactiveSelectionPalette(QWidget* view) : view(view) {}

    void setEnabled(bool on);
    void focusIn();
    void focusOut();

private:
    void restore();

    QWidget* view;
    bool enabled = true;
    bool swapped = false;
    QPalette saved;
};
