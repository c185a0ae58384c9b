// Helpers of the main-window tests: a menu's entries as action ids, and
// drag-and-drop events delivered straight to the window's handlers (the
// application passes drop events only to the target of a running drag).
#pragma once

#include "View/MainWindowHost.h"

#include <QAction>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QUrl>

#include <memory>
#include <vector>

// The entries as the ids 0 to lastId under which the host has them,
// separators as -1 and actions the host does not know as -2.
inline std::vector<int> menuEntryIds(const QMenu* menu, const MainWindowHost& host, int lastId)
{
    std::vector<int> ids;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            ids.push_back(MainWindowLayout::kMenuSeparator);
            continue;
        }
        int found = -2;
        for (int id = 0; id <= lastId; ++id)
            if (host.action(id) == a)
                found = id;
        ids.push_back(found);
    }
    return ids;
}

inline void deliver(QObject* window, QEvent* event) { window->event(event); }

inline std::unique_ptr<QMimeData> urlData(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}
