// The grid of icons with captions in which the explorers show ink books,
// inks, presses and other colour objects: sorted and filtered through its own
// proxy, drawn and hit-tested by an icon delegate, zoomed by a range model,
// dragged with a rendered picture, and renamed in place with a validation
// step that can keep the editor open.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/SelectionSignal.h"
#include "Widgets/IconItemDelegate.h"
#include "Widgets/IconListQtModel.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ScopedConnection;
class QMimeData;

class IconListView : public QListView
{
public:
    using MouseSignal = boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)>;

    boost::signals2::signal<void(const QItemSelection& selected, const QItemSelection& deselected)>
        selectionChangedSignal;
    MouseSignal pressed;
    MouseSignal released;

    explicit IconListView(QWidget* parent = nullptr);
    ~IconListView() override;

    // Attaches a model once; later calls and a null model are ignored.
    virtual void setModel(const boost::shared_ptr<IconListQtModel>& model);
    boost::shared_ptr<IconListQtModel> model() const { return model_; }
    SortFilterProxyQtModel* proxy() const { return proxy_; }

    // Not owned; the delegate draws and hit-tests the items.
    void setItemDelegate(IconItemDelegate* delegate);
    IconItemDelegate* iconItemDelegate() const { return iconDelegate_; }

    void setFilter(const boost::shared_ptr<FilterDelegate>& filter);
    bool isRefilterPending() const { return refilterPending; }
    void setLessThan(const SortFilterProxyQtModel::NaturalLessThan& lessThan);

    // Set once; zoom changes lay the items out again unless the view has a
    // fixed number of columns.
    void setZoomModel(const boost::shared_ptr<RangeValueModel>& zoom);
    boost::shared_ptr<RangeValueModel> zoomModel() const { return zoomModel_; }

    // A count above 0 fits that many items into each row; a maximum content
    // width above 0 leaves the rest of a wider view as a right margin.
    void setColumnCount(int count, int maximumContentWidth);
    int columnCount() const { return columnCount_; }
    int maximumContentWidth() const { return maximumContentWidth_; }

    void clearAndScrollToTop();
    // The item under the point without the delegate's hit test.
    QModelIndex rawIndexAt(const QPoint& point) const;
    // Only a point on an item's icon or caption hits the item.
    QModelIndex indexAt(const QPoint& point) const override;
    int firstVisibleRow() const { return firstVisibleRow_; }

    // The selected indexes that may be dragged, and the drag picture of
    // indexes: every visible one drawn selected at its place, the hot spot
    // keeping origin under the cursor.
    QModelIndexList draggableSelection() const;
    virtual void renderDragPixmap(const QPoint& origin, const QModelIndexList& indexes, QPixmap& out, QPoint& hotSpot);
    // Whether mime data carry a format that the view's model itself makes.
    bool carriesOwnFormat(const QMimeData* data) const;

    using QListView::edit;

protected:
    // The delegates paint no focus rectangle: the view frames the current
    // item while it has the focus.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual void onZoomChanged(double value);
    virtual void onCleared();
    virtual void renderItem(const QModelIndex& index, QPaintDevice* device);
    virtual bool baseEdit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event);
    virtual void baseCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    // Writes a committed caption; editors opened by the view commit through Qt.
    virtual void baseCommitData(QWidget* editor);

    QModelIndex editIndex() const { return editIndex_; }
    void relayout();
    // Detaches the model from the delegate; for views whose delegate goes first.
    void releaseModelDelegate();

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Only an IconListQtModel may be attached, through the overload above.
    using QListView::setItemDelegate;
    using QListView::setModel;

    void onScrolled();
    void onFilterChanged();
    void onZoomValueChanged(double value);
    void updateViewportMargins();
    void reopenEditor(QWidget* editor);

    boost::shared_ptr<IconListQtModel> model_;
    boost::shared_ptr<RangeValueModel> zoomModel_;
    SortFilterProxyQtModel* proxy_;
    QPointer<IconItemDelegate> iconDelegate_;
    IconItemDelegate* installedDelegate = nullptr; // the model's pointer, compared only
    int columnCount_ = -1;
    int maximumContentWidth_ = -1;
    bool dragPending = false;
    QPoint pressPosition;
    bool refilterPending = false;
    int firstVisibleRow_ = -1;
    // Persistent: rows may move while the caption is edited.
    QPersistentModelIndex editIndex_;
    bool committed = false;
    bool committing = false;
    bool currentChanging = false;
    bool reopenRequested = false;
    bool reopenScheduled = false;
    boost::shared_ptr<ScopedConnection> filterConnection;
    boost::shared_ptr<ScopedConnection> selectionConnection;
    boost::shared_ptr<ScopedConnection> insertedConnection;
    boost::shared_ptr<ScopedConnection> zoomConnection;
};
