// Column-description handling shared by the views.
#include "Widgets/ColumnViews.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ScopedConnection.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace columnviews {

void dropColumnDelegates(QAbstractItemView* view, const Columns& oldColumns)
{
    for (int i = 0; i < static_cast<int>(oldColumns.size()); ++i) {
        QAbstractItemDelegate* delegate = view->itemDelegateForColumn(i);
        if (!delegate)
            continue;
        view->setItemDelegateForColumn(i, nullptr);
        bool stillUsed = false;
        for (int j = i + 1; j < static_cast<int>(oldColumns.size()); ++j)
            stillUsed = stillUsed || view->itemDelegateForColumn(j) == delegate;
        if (!stillUsed)
            delete delegate;
    }
}

void decorateHeader(QHeaderView* header, const Columns& columns)
{
    auto* extended = dynamic_cast<ExtendedHeaderView*>(header);
    if (!extended)
        return;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ColumnDelegate& column = *columns[static_cast<std::size_t>(i)];
        const int decoration = extended->sectionDecoration(i);
        if (decoration == ExtendedHeaderView::NoDecoration || decoration == ExtendedHeaderView::PixmapDecoration)
            extended->setSectionPixmap(i, column.headerPixmap(), column.headerPixmapMargin(),
                                       column.isHeaderPixmapRightAligned());
        extended->setSectionToolTip(i, column.toolTip());
    }
}

void fitSectionsToTitles(QHeaderView* header, const Columns& columns)
{
    const int count = std::min(header->count(), static_cast<int>(columns.size()));
    for (int i = 0; i < count; ++i) {
        const ColumnDelegate& column = *columns[static_cast<std::size_t>(i)];
        if (column.title().isEmpty() || header->isSectionHidden(i)
            || header->sectionResizeMode(i) == QHeaderView::Stretch)
            continue;
        // The style elides a title that leaves it no pixel or two to spare.
        const int needed = header->sectionSizeHint(i) + 4;
        if (header->sectionSize(i) < needed)
            header->resizeSection(i, needed);
    }
}

boost::shared_ptr<ScopedConnection> installSelectionModel(QAbstractItemView* view, SelectionSignal& forwardTo)
{
    QItemSelectionModel* oldSelection = view->selectionModel();
    view->setSelectionModel(new QItemSelectionModel(view->model(), view->model()));
    if (oldSelection && oldSelection != view->selectionModel())
        oldSelection->deleteLater();
    return makeScopedQtConnection(
        sigfwd::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                        [&forwardTo](const QItemSelection& selected, const QItemSelection& deselected) {
                            forwardTo(selected, deselected);
                        }));
}

void scheduleEditorReopen(QAbstractItemView* view, QWidget* editor, const boost::function<void(QWidget*)>& reopen)
{
    // A child of the view: it cannot fire once the view is gone.
    auto* timer = new QTimer(view);
    timer->setSingleShot(true);
    QPointer<QWidget> guarded(editor);
    sigfwd::connect(timer, &QTimer::timeout, [timer, guarded, reopen] {
        timer->deleteLater();
        reopen(guarded.data());
    });
    timer->start(0);
}

void applyWidthMode(QWidget* view, int width, int mode, int* preferred)
{
    switch (mode) {
    case 0:
        *preferred = width;
        view->updateGeometry();
        break;
    case 1: view->setMinimumWidth(width); break;
    case 2: view->setFixedWidth(width); break;
    default: break;
    }
}

} // namespace columnviews
