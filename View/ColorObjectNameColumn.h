// The first column of every colour-object list: the objects' names with
// their small icons and tool tips, write-protected names kept from editing,
// and optional state icons after the name. Its item delegate paints a swatch
// before the names of inks and the state icon after the name.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class ColorObjectNameColumnDelegate : public ColumnDelegate,
                                      public boost::enable_shared_from_this<ColorObjectNameColumnDelegate>
{
public:
    // Width 250, an empty 16 x 16 header pixmap with a margin of 10, drag
    // enabled, title "NAME".
    ColorObjectNameColumnDelegate();
    ~ColorObjectNameColumnDelegate() override;

    void setShowStateIcons(bool on) { m_showStateIcons = on; }
    bool showStateIcons() const { return m_showStateIcons; }

    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    // A ColorObjectNameItemDelegate owned by the view; null for a widget that
    // is no item view.
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    bool m_showStateIcons = false;
};

boost::shared_ptr<ColorObjectNameColumnDelegate> createColorObjectNameColumnDelegate();

class ColorObjectNameItemDelegate : public ColumnItemDelegate
{
public:
    // The owner column is only watched: once it is gone no state icons show.
    ColorObjectNameItemDelegate(QAbstractItemView* view, const boost::weak_ptr<ColorObjectNameColumnDelegate>& owner);
    ~ColorObjectNameItemDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // The swatch of an ink row (not in a collapsed group).
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The state icon of a write-protected or unfinished object.
    int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
    void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect) const override;

private:
    bool showsStateIcons() const;

    boost::weak_ptr<ColorObjectNameColumnDelegate> m_owner;
};
