// The item delegate of a grouped list's group column: the header row of each
// group with its disclosure triangle and bold title, a slice of the group
// picture on every row, and the separator lines.
#pragma once

#include <QStyledItemDelegate>

class GroupItemDelegate : public QStyledItemDelegate
{
public:
    explicit GroupItemDelegate(QObject* parent = nullptr);
    ~GroupItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
