// The guard around a long rebuild of a view: while at least one guard
// lives for more than a second, one application-modal dialog shows the
// text of the innermost guard ("UPDATING GUI..." by default). GUI thread
// only.
#pragma once

#include <QString>

class ShowUpdatingDialog
{
public:
    // An empty text stands for the translated "UPDATING GUI...".
    explicit ShowUpdatingDialog(const QString& text = QString());
    ~ShowUpdatingDialog();
    ShowUpdatingDialog(const ShowUpdatingDialog&) = delete;
    ShowUpdatingDialog& operator=(const ShowUpdatingDialog&) = delete;
};
