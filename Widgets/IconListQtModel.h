// The one-column model of icon views: one row per item of a source list;
// the icon delegate draws each row from the item itself.
#pragma once

#include "Widgets/ListQtModel.h"

#include <QAbstractListModel>
#include <QColor>

class IconItemDelegate;

class IconListQtModel : public ListRowsQtModel<QAbstractListModel>
{
public:
    explicit IconListQtModel(QObject* parent = nullptr);
    ~IconListQtModel() override;

    // The delegate of the view showing the model; not owned.
    void setItemDelegate(IconItemDelegate* delegate) { itemDelegate_ = delegate; }
    IconItemDelegate* itemDelegate() const { return itemDelegate_; }

    virtual QColor backgroundColor() const;

    // Every row reports a change, e.g. after the view's zoom changed.
    void refreshAll();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    IconItemDelegate* itemDelegate_ = nullptr;
};
