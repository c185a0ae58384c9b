// The sections page's context menus and their actions.
#include "Octavane/Views/SectionsContextMenus.h"

#include "AppServices/SignalForwarding.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListView.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

SectionsContextMenus::SectionsContextMenus(QWidget* page, ListView* sections, ListView* dataSets,
                                           const Handlers& handlers)
{
    m_resume = new QAction(translateToQString("RESUME UNFINISHED WORK"), page);
    m_discard = new QAction(translateToQString("DISCARD UNFINISHED WORK"), page);
    m_export = new QAction(translateToQString("EXPORT MEASUREMENTS..."), page);
    sigfwd::connect(sections, &QWidget::customContextMenuRequested, page, [this, page, handlers](const QPoint&) {
        handlers.update();
        QMenu menu(page);
        menu.addAction(m_resume);
        menu.addAction(m_discard);
        menu.exec(QCursor::pos());
    });
    sigfwd::connect(dataSets, &QWidget::customContextMenuRequested, page, [this, page, handlers](const QPoint&) {
        handlers.update();
        QMenu menu(page);
        menu.addAction(m_export);
        menu.exec(QCursor::pos());
    });
    sigfwd::connect(m_resume, &QAction::triggered, page, [handlers] { handlers.resume(); });
    sigfwd::connect(m_discard, &QAction::triggered, page, [handlers] { handlers.discard(); });
    sigfwd::connect(m_export, &QAction::triggered, page, [handlers] { handlers.exportMeasurements(); });
}

void SectionsContextMenus::update(const OvnSectionPtr& section, bool dataSetsSelected)
{
    const bool unfinished = section && section->unfinishedRecord();
    m_resume->setEnabled(unfinished);
    m_discard->setEnabled(unfinished);
    m_export->setEnabled(dataSetsSelected);
}
