// Helpers of the preferences-pane tests: a pane added to a fresh dialog, and
// the children the panes name by their keys.
#pragma once

#include "Widgets/PreferencesDialog.h"

#include <gtest/gtest.h>

#include <memory>

// Replaces dialog by a new one holding a new pane of the type; the dialog
// loads the pane and makes it current.
template <class Pane>
Pane* openPaneInNewDialog(std::unique_ptr<PreferencesDialog>& dialog)
{
    dialog = std::make_unique<PreferencesDialog>(nullptr, PreferencesDialog::IconStyle);
    auto* pane = new Pane(dialog.get());
    dialog->addPane(pane);
    return pane;
}

// The child of that name (a failure when there is none).
template <class T>
T* namedChild(QWidget* in, const char* name)
{
    T* found = in->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
