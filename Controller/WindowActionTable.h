// The window-wide actions that every main window's controller creates: id,
// texts and keys, in the order of creation; and the menus of the main window
// that show them.
#pragma once

#include "Controller/ActionIds.h"
#include "View/MainWindowHost.h"

#include <QKeySequence>

#include <vector>

struct WindowActionSpec
{
    int id;
    const char* statusTipKey;              // null: no status tip
    const char* shortcut;                  // portable key text; null: none
    QKeySequence::StandardKey standardKey; // UnknownKey: none; else application-wide
    const char* iconPath;                  // null: no icon
    int proxyOf;                           // -1, or the id whose bold proxy this is
};

const std::vector<WindowActionSpec>& windowActionTable();

// The main window's menu bar: File, Edit, Window, Keywords and, after a
// separator, Help. Ids of actions that no controller of the window registers
// leave no entry.
const MainWindowLayout& mainWindowLayout();
