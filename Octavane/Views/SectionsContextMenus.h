// The context menus of the sections page's lists: "RESUME UNFINISHED WORK"
// and "DISCARD UNFINISHED WORK" on the sections list, "EXPORT
// MEASUREMENTS..." on the data-set list, each enabled by the selection when
// its menu opens.
#pragma once

#include "Octavane/OvnSection.h"

#include <functional>

class ListView;
class QAction;
class QWidget;

class SectionsContextMenus
{
public:
    struct Handlers
    {
        // Brings the actions' states up to date before a menu opens.
        std::function<void()> update;
        std::function<void()> resume;
        std::function<void()> discard;
        std::function<void()> exportMeasurements;
    };

    // The actions are children of the page; the menus open over it.
    SectionsContextMenus(QWidget* page, ListView* sections, ListView* dataSets, const Handlers& handlers);

    // Resume and discard need unfinished work of the section, export a
    // selected data set.
    void update(const OvnSectionPtr& section, bool dataSetsSelected);

    QAction* resumeAction() const { return m_resume; }
    QAction* discardAction() const { return m_discard; }
    QAction* exportAction() const { return m_export; }

private:
    QAction* m_resume;
    QAction* m_discard;
    QAction* m_export;
};
