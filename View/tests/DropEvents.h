// Drag-and-drop events for window tests, delivered straight to the window's
// handlers: the application passes drop events only to the target of a
// running drag.
#pragma once

#include <QEvent>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QUrl>

#include <memory>

inline void deliver(QObject* window, QEvent* event)
{
    window->event(event);
}

inline std::unique_ptr<QMimeData> urlData(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}
