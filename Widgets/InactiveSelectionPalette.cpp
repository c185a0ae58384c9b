#include "Widgets/InactiveSelectionPalette.h"

#include <QWidget>

void InactiveSelectionPalette::setEnabled(bool on)
{
    enabled = on;
    if (!on)
        restore();
}

void InactiveSelectionPalette::focusIn()
{
    if (enabled)
        restore();
}

void InactiveSelectionPalette::focusOut()
{
    if (!enabled)
        return;
    if (!swapped)
        saved = view->palette();
    swapped = true;
    QPalette p = view->palette();
    p.setBrush(QPalette::Active, QPalette::Highlight, p.brush(QPalette::Inactive, QPalette::Highlight));
    p.setBrush(QPalette::Active, QPalette::HighlightedText, p.brush(QPalette::Inactive, QPalette::HighlightedText));
    view->setPalette(p);
}

void InactiveSelectionPalette::restore()
{
    if (!swapped)
        return;
    view->setPalette(saved);
    swapped = false;
}
