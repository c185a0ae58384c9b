// Index helpers for delegates and dialogs that receive indexes from views
// that may sit on a sort/filter proxy, or selections in arbitrary order.
#pragma once

#include <QModelIndex>
#include <QModelIndexList>

// The source index when the index's model is a sort/filter proxy (one level
// only); otherwise the index itself.
QModelIndex mapIndexToSource(const QModelIndex& index);

// The index with the smallest row; the first in list order among equals. An
// invalid result is always replaced and never replaces a valid one; an empty
// list gives an invalid index.
QModelIndex topmostIndex(const QModelIndexList& indexes);
