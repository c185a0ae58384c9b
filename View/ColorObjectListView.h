// Tables of colour objects: the Qt model over a collection's children, with
// grey rows for missing objects, disabled rows for objects that are disabled
// or that an item filter rejects, and the objects' keys as drag data; the
// table view that copies, pastes and takes drops of colour objects; and the
// copy-and-paste mix-in that every colour-object view shares.
#pragma once

#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectStore.h"

#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ColorObjectModel;
class ColorObjectWithChildrenModel;
class Progress;

// Answers true for the objects that stay listed but cannot be chosen.
using ColorObjectItemFilter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

class ColorObjectListQtModel : public ListQtModel
{
public:
    // Mode 1 groups the rows, 0 lists them plainly.
    explicit ColorObjectListQtModel(int mode = 0);
    ~ColorObjectListQtModel() override;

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

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Drops reach the collection only through the view's paste; Qt's own
    // decoding would read key-array data of another program as a row stream.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    boost::shared_ptr<ColorObjectItemListModel> itemList;
    ColorObjectItemFilter filter;
};

// The copy-and-paste mix-in of colour-object views; the view that inherits
// it answers the store's hooks.
class ColorObjectItemView : public ColorObjectStore
{
public:
    ColorObjectItemView();
    ~ColorObjectItemView() override;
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
    bool doCanCopy() override;
    ColorObjectList doObjectsToCopy() override;
    bool doAcceptsObjects(const ColorObjectList& objects) override;
    bool doCanPasteAny() override;
    bool doCanPasteNow() override;
    void doConvertPasted(ColorObjectList& objects) override;
    void doStorePasted(ColorObjectList& objects) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onSelectionChanged();
    // The collection the list shows; null without one.
    boost::shared_ptr<ColorObjectWithChildrenModel> shownCollection() const;
    QModelIndexList selectedRowIndexes() const;

    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::signals2::scoped_connection selectionConnection;
};
