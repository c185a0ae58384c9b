// The column handling shared by the list and the tree model, instantiated
// once for each.
#include "Widgets/ColumnQtModel.h"

#include "Widgets/ListQtModel.h"
#include "Widgets/TreeQtModel.h"

namespace {

// The list model stands over list rows, the tree model over a plain item model.
template <class Base>
struct ColumnAttachment;

template <>
struct ColumnAttachment<ListRowsQtModel<QAbstractTableModel>>
{
    static void attach(ColumnDelegate& column, ColumnObserver* model) { column.attachListModel(model); }
    static void detach(ColumnDelegate& column, ColumnObserver* model) { column.detachListModel(model); }
};

template <>
struct ColumnAttachment<QAbstractItemModel>
{
    static void attach(ColumnDelegate& column, ColumnObserver* model) { column.attachTreeModel(model); }
    static void detach(ColumnDelegate& column, ColumnObserver* model) { column.detachTreeModel(model); }
};

} // namespace

template <class Base>
ColumnQtModel<Base>::~ColumnQtModel()
{
    for (const auto& column : columns_)
        ColumnAttachment<Base>::detach(*column, this);
}

template <class Base>
void ColumnQtModel<Base>::setColumns(const Columns& newColumns)
{
    columnsAboutToChange(columns_);
    for (const auto& column : columns_)
        ColumnAttachment<Base>::detach(*column, this);
    if (!columns_.empty()) {
        this->beginRemoveColumns(QModelIndex(), 0, static_cast<int>(columns_.size()) - 1);
        columns_.clear();
        this->endRemoveColumns();
    }
    columnsReplacing(newColumns);
    if (!newColumns.empty()) {
        this->beginInsertColumns(QModelIndex(), 0, static_cast<int>(newColumns.size()) - 1);
        columns_ = newColumns;
        this->endInsertColumns();
    }
    for (const auto& column : columns_)
        ColumnAttachment<Base>::attach(*column, this);
    columnsChanged(columns_);
}

template <class Base>
void ColumnQtModel<Base>::columnsReplacing(const Columns&)
{}

template <class Base>
ColumnDelegate* ColumnQtModel<Base>::columnAt(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return nullptr;
    return columns_[static_cast<std::size_t>(column)].get();
}

template <class Base>
void ColumnQtModel<Base>::onColumnChanged(ColumnDelegate* column)
{
    const int rows = this->rowCount();
    if (rows == 0)
        return;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].get() == column) {
            const int c = static_cast<int>(i);
            Q_EMIT this->dataChanged(this->index(0, c), this->index(rows - 1, c));
            return;
        }
    }
}

template class ColumnQtModel<ListRowsQtModel<QAbstractTableModel>>;
template class ColumnQtModel<QAbstractItemModel>;
