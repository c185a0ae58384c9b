// Tables of colour objects: the Qt model over a collection's children, with
// grey rows for missing objects, disabled rows for objects that are disabled
// or that an item filter rejects, and the objects' keys as drag data; the
// table view that copies, pastes and takes drops of colour objects; and the
// copy-and-paste mix-in that every colour-object view shares.
#pragma once

#include "View/ColorObjectItem.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectStore.h"

#include "Widgets/IconListQtModel.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QAbstractItemView>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

class ColorObjectModel;
class ColorObjectWithChildrenModel;
class Progress;

// Answers true for the objects that stay listed but cannot be chosen.
using ColorObjectItemFilter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

// What the colour-object list and icon models share: the filter that
// rejects what either filter rejects (added alone when there is no current
// one; an empty added filter changes nothing), the grey brush of missing or
// marked objects (invalid otherwise), and the flags without selectable and
// enabled for objects that are disabled or that the filter rejects.
ColorObjectItemFilter unitedItemFilters(const ColorObjectItemFilter& current, const ColorObjectItemFilter& added);
QVariant colorObjectForeground(const boost::shared_ptr<ColorObjectModel>& object);
Qt::ItemFlags colorObjectItemFlags(Qt::ItemFlags flags, const boost::shared_ptr<ColorObjectModel>& object,
                                   const ColorObjectItemFilter& filter);

// The rows of a collection's children over a Qt model base (a table or an
// icon list): the item list that follows the collection, the item filter,
// and the objects' keys as the only drag data.
template <class Base>
class ColorObjectRowsQtModel : public Base
{
public:
    template <class... Args>
    explicit ColorObjectRowsQtModel(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        attachNewItemList();
    }
    ~ColorObjectRowsQtModel() override;

    void setSourceListModel(const boost::shared_ptr<ColorObjectItemListModel>& listModel);
    boost::shared_ptr<ColorObjectItemListModel> sourceListModel() const { return itemList; }
    void setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& parent, Progress* progress = nullptr);
    boost::shared_ptr<ColorObjectWithChildrenModel> parentModel() const;

    // Repaints at once.
    void setItemFilter(const ColorObjectItemFilter& filter);
    // Rejects what the current filter or the new one rejects; the rows show
    // it only at the next layout or data change.
    void addItemFilter(const ColorObjectItemFilter& filter);
    ColorObjectItemFilter itemFilter() const { return filter; }

    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Drops reach the collection only through the view's paste; Qt's own
    // decoding would read key-array data of another program as a row stream.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    ColorObjectItemPtr rowItem(int row) const;
    // Flags without selectable and enabled for disabled or filtered objects.
    Qt::ItemFlags filteredFlags(Qt::ItemFlags flags, const QModelIndex& index) const;

private:
    void attachNewItemList();

    boost::shared_ptr<ColorObjectItemListModel> itemList;
    ColorObjectItemFilter filter;
};

extern template class ColorObjectRowsQtModel<ListQtModel>;
extern template class ColorObjectRowsQtModel<IconListQtModel>;

class ColorObjectListQtModel : public ColorObjectRowsQtModel<ListQtModel>
{
public:
    // Mode 1 groups the rows, 0 lists them plainly.
    explicit ColorObjectListQtModel(int mode = 0);
    ~ColorObjectListQtModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// The mix-in of colour-object views (tables, icon lists): it copies the
// selected rows' objects, pastes and takes drops into the collection the view
// shows, and selects the rows of given objects. The class that inherits it
// must also be a QAbstractItemView whose rows hold their ColorObjectItem
// under the item role.
class ColorObjectItemView : public ColorObjectStore
{
public:
    ColorObjectItemView();
    ~ColorObjectItemView() override;

    // Selects the rows of the objects (equal keys count once; of rows with
    // the same object only the first) and clears the selection and current
    // index when no row matches. Mode 1 scrolls to the first selected row,
    // 2 to the last, 0 not at all.
    void selectColorObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects, int mode,
                            QAbstractItemView::ScrollHint hint);
    // Selects the first row holding the object; nothing when no row does.
    void selectColorObject(const boost::shared_ptr<ColorObjectModel>& object, bool scroll,
                           QAbstractItemView::ScrollHint hint);

protected:
    // The collection the view shows; null without one.
    virtual boost::shared_ptr<ColorObjectWithChildrenModel> shownCollection() const;
    // Column 0 of the selected rows; empty without a selection model.
    QModelIndexList selectedRowIndexes() const;

    bool doCanCopy() override;
    ColorObjectList doObjectsToCopy() override;
    bool doAcceptsObjects(const ColorObjectList& objects) override;
    bool doCanPasteAny() override;
    bool doCanPasteNow() override;
    void doConvertPasted(ColorObjectList& objects) override;
    void doStorePasted(ColorObjectList& objects) override;

    // Drops of colour-object keys on a paste target; each answers false and
    // leaves the event alone when the view's base class must handle it.
    bool enterKeysDrag(QDragEnterEvent* event);
    bool moveKeysDrag(QDragMoveEvent* event);
    bool dropKeys(QDropEvent* event);

private:
    QAbstractItemView* itemView() const;
};

class ColorObjectListView : public ListView, public ColorObjectItemView
{
public:
    explicit ColorObjectListView(QWidget* parent = nullptr);
    ~ColorObjectListView() override;

    // Takes the first non-null model for the view's life; later calls are
    // ignored.
    void setListModel(const boost::shared_ptr<ColorObjectListQtModel>& model);
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }

protected:
    boost::shared_ptr<ColorObjectWithChildrenModel> shownCollection() const override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onSelectionChanged();

    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::signals2::scoped_connection selectionConnection;
};
