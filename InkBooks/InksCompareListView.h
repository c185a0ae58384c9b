// The one-column icon view of a compare window: each pair as two stacked
// cells with swatch, name, kind and Lab values, a disclosure triangle that
// expands or collapses the pair, and the pair's delta E in a bubble across
// the boundary of its cells. Single inks are taken by drag and drop.
#pragma once

#include "Widgets/IconItemDelegate.h"
#include "Widgets/IconListView.h"

#include <QVariant>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class InkModel;
class InksComparePairListModel;
class QDropEvent;

class InksCompareItemDelegate : public IconItemDelegate
{
public:
    explicit InksCompareItemDelegate(QAbstractItemView* view);
    ~InksCompareItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintContents(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       bool dragging) const;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QRect captionRect(const QRect& itemRect, const QModelIndex& index) const override;
    // The cell's size: 300 wide, 75 high for an expanded pair, 30 collapsed.
    QSize iconSize(const QModelIndex& index, int width) const override;
    QWidget* createCaptionEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    QRect disclosureColumnRect(const QRect& itemRect) const;
    QRect disclosureTriangleRect(const QModelIndex& index, const QRect& itemRect) const;
    bool onLabelEdited(const QModelIndex& index, const QVariant& value);

private:
    QRect labelRect(const QRect& itemRect, const QModelIndex& index) const;
};

class InksCompareListView : public IconListView
{
public:
    // The ink, the drop, then the dragged cell's name, measured flag, Lab
    // flag and has-name flag (invalid for inks from elsewhere).
    boost::signals2::signal<void(const boost::shared_ptr<InkModel>&, QDropEvent*, const QVariant&, const QVariant&,
                                 const QVariant&, const QVariant&)>
        inkDropped;

    explicit InksCompareListView(QWidget* parent = nullptr);
    ~InksCompareListView() override;

    void setPairModel(const boost::shared_ptr<InksComparePairListModel>& model);
    boost::shared_ptr<InksComparePairListModel> pairModel() const { return m_pairModel; }
    InksCompareItemDelegate* compareDelegate() const { return m_delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void renderItem(const QModelIndex& index, QPaintDevice* device) override;

private:
    boost::shared_ptr<InksComparePairListModel> m_pairModel;
    InksCompareItemDelegate* m_delegate;
};
