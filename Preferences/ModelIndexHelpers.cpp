// Mapping proxied indexes and picking the topmost of a selection.
#include "Preferences/ModelIndexHelpers.h"

#include <QSortFilterProxyModel>

QModelIndex mapIndexToSource(const QModelIndex& index)
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model()))
        return proxy->mapToSource(index);
    return index;
}

QModelIndex topmostIndex(const QModelIndexList& indexes)
{
    const auto valid = [](const QModelIndex& i) { return i.row() >= 0 && i.column() >= 0 && i.model(); };
    QModelIndex result;
    for (const QModelIndex& index : indexes) {
        // An invalid element never displaces a valid result: its row (-1)
        // would otherwise count as the smallest.
        if (!valid(result) || (valid(index) && index.row() < result.row()))
            result = index;
    }
    return result;
}
