// An icon grid whose items are live widgets: only the items that can be on
// screen get one, made by the widget delegate and placed on the item; widgets
// that scroll out of range are parked and deleted at the next scroll, so that
// resizing, showing and zooming do not make them again.
#pragma once

#include "Widgets/IconListView.h"

#include <QPointer>

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class IconListWidgetView : public IconListView
{
public:
    using WidgetMap = std::map<int, QPointer<QWidget>>;

    explicit IconListWidgetView(QWidget* parent = nullptr);
    ~IconListWidgetView() override;

    void setModel(const boost::shared_ptr<IconListQtModel>& model) override;
    void setIconDelegate(const boost::shared_ptr<IconIndexWidgetDelegate>& delegate);
    boost::shared_ptr<IconIndexWidgetDelegate> iconDelegate() const { return widgetDelegate; }

    void updateIndexWidgets();
    void removeVisibleWidgets();
    void removeParkedWidgets();
    // index is an index of the view's (proxy) model.
    void refreshIndexWidget(QWidget* widget, const QModelIndex& index);
    void refreshAllIndexWidgets();

    // Rows of the view's model with the widgets placed on them.
    const WidgetMap& visibleWidgets() const { return visibleWidgets_; }
    const WidgetMap& parkedWidgets() const { return parkedWidgets_; }

    void onRowsInserted();
    void onRowsRemoved();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onScrolled();

protected:
    void onZoomChanged(double value) override;
    void renderItem(const QModelIndex& index, QPaintDevice* device) override;
    bool baseEdit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override;
    void baseCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void baseCommitData(QWidget* editor) override;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* createIndexWidgetFor(const QModelIndex& index);
    QModelIndex toSource(const QModelIndex& index) const;
    void removeWidgets(WidgetMap& widgets);

    boost::shared_ptr<IconIndexWidgetDelegate> widgetDelegate;
    WidgetMap visibleWidgets_;
    WidgetMap parkedWidgets_;
    std::vector<boost::shared_ptr<ScopedConnection>> modelConnections;
};
