// The ink list of the select-inks page: one row per ink with a colour
// patch, the ink's name and its ink book.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"

#include <boost/shared_ptr.hpp>

#include <string>

class InkModel;

class InkListItem : public ItemModel
{
public:
    explicit InkListItem(const boost::shared_ptr<InkModel>& ink);
    // An ink the books do not hold: its name and patch colour (0 to 1).
    InkListItem(const std::string& name, double red, double green, double blue);
    ~InkListItem() override;

    boost::shared_ptr<InkModel> ink() const { return m_ink; }
    std::string name() const;
    std::string bookName() const;
    // Red, green and blue from 0 to 1.
    void color(double* rgb) const;

    // The same ink model, or without models the same name.
    bool operator==(const InkListItem& other) const;
    bool operator!=(const InkListItem& other) const { return !(*this == other); }

private:
    std::string m_name;
    double m_red = 0.0, m_green = 0.0, m_blue = 0.0;
    boost::shared_ptr<InkModel> m_ink;
};

// Paints a 16 x 16 swatch of the row's ink in the middle of the cell.
class PatchItemDelegate : public StyledItemDelegate
{
public:
    explicit PatchItemDelegate(QAbstractItemView* owner);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PatchColumnDelegate : public ColumnDelegate
{
public:
    PatchColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
};

class NameColumnDelegate : public ColumnDelegate
{
public:
    NameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class InkBookColumnDelegate : public ColumnDelegate
{
public:
    InkBookColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class InkListModel : public ListQtModel
{
public:
    InkListModel();
    ~InkListModel() override;
};

// The row's item under the item role; null without one.
boost::shared_ptr<InkListItem> inkListItemFromIndex(const QModelIndex& index);
