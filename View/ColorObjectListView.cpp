// The colour-object table model and view.
#include "View/ColorObjectListView.h"

#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectWithChildrenModel.h"

#include <QBrush>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>

namespace {

// Shows a colour-object item list as a Qt table and lets the user copy, paste and drop objects
// there. The model hands out each row's item under ColorObjectItemRole, greys and disables rows,
// and packs dragged rows into keys. The view reads the objects to copy from its selection and
// passes paste questions and pasted objects to the collection the model currently shows. Key drops
// are unpacked by the view and end in pasteObjects, while the model's own drop methods refuse. The
// two helpers here convert between the list types of the two sides.
ColorObjectModelList toVector(const ColorObjectList& objects) { return {objects.begin(), objects.end()}; }

ColorObjectList toList(const ColorObjectModelList& objects) { return {objects.begin(), objects.end()}; }

} // namespace

ColorObjectListQtModel::ColorObjectListQtModel(int mode) : ListQtModel(mode), itemList(new ColorObjectItemListModel)
{
    registerColorObjectItemPtrMetaType();
    setSource(itemList);
}

ColorObjectListQtModel::~ColorObjectListQtModel() = default;

// A null list is ignored because setParentModel and parentModel use itemList unchecked; the
// constructor supplies the first one.
void ColorObjectListQtModel::setSourceListModel(const boost::shared_ptr<ColorObjectItemListModel>& listModel)
{
    if (!listModel)
        return;
    itemList = listModel;
    setSource(itemList);
}

void ColorObjectListQtModel::setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& parent,
                                            Progress* progress)
{
    itemList->setParentModel(parent, progress);
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectListQtModel::parentModel() const
{
    return itemList->parentModel();
}

// The filter picks the objects to disable, not the ones to show. The layout signals make attached
// views lay out again and ask for the flags anew.
void ColorObjectListQtModel::setItemFilter(const ColorObjectItemFilter& newFilter)
{
    Q_EMIT layoutAboutToBeChanged();
    filter = newFilter;
    Q_EMIT layoutChanged();
}

void ColorObjectListQtModel::addItemFilter(const ColorObjectItemFilter& added)
{
    if (added.empty())
        return;
    if (filter.empty()) {
        filter = added;
        return;
    }
    // The lambda needs its own copy of the old filter; reading the member instead would make the
    // new filter call itself without end. The two are joined by or: if the old one holds for A and
    // the added one for B, both A and B are disabled.
    const ColorObjectItemFilter old = filter;
    filter = [old, added](const boost::shared_ptr<ColorObjectModel>& object) { return old(object) || added(object); };
}

QVariant ColorObjectListQtModel::data(const QModelIndex& index, int role) const
{
    // Answered before the columns are asked: the columns read their row's
    // item through this role.
    if (role == ColorObjectItemRole) {
        if (!index.isValid() || index.row() >= holderCount())
            return QVariant();
        return colorObjectItemVariant(boost::dynamic_pointer_cast<ColorObjectItem>(rawHolderAt(index.row())->item));
    }
    const QVariant value = ListQtModel::data(index, role);
    // A valid answer from the base class wins, so the grey below is only a fallback for cells
    // without a text colour of their own.
    if (value.isValid() || !index.isValid() || index.row() >= holderCount())
        return value;
    if (role == Qt::ForegroundRole) {
        const ColorObjectItemPtr item = boost::dynamic_pointer_cast<ColorObjectItem>(rawHolderAt(index.row())->item);
        const boost::shared_ptr<ColorObjectModel> object = item ? item->colorObject() : nullptr;
        if (object && (object->isMissing() || object->hasFlag0x20()))
            return QBrush(Qt::gray, Qt::SolidPattern);
    }
    return QVariant();
}

Qt::ItemFlags ColorObjectListQtModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ListQtModel::flags(index);
    if (!index.isValid())
        return result;
    const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index);
    if (object && (object->isDisabled() || (!filter.empty() && filter(object))))
        result &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return result;
}

Qt::DropActions ColorObjectListQtModel::supportedDragActions() const { return Qt::CopyAction; }

QStringList ColorObjectListQtModel::mimeTypes() const { return {colorObjectKeyArrayMimeType()}; }

QMimeData* ColorObjectListQtModel::mimeData(const QModelIndexList& indexes) const
{
    return new ColorObjectKeyArrayMimeData(colorObjectKeysOfIndexes(indexes));
}

// Drops of keys are handled in the view's dropEvent. For events the view passes on to
// QAbstractItemView, this refusal and the one in dropMimeData keep the model unchanged.
bool ColorObjectListQtModel::canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const
{
    return false;
}

bool ColorObjectListQtModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    return false;
}

ColorObjectItemView::ColorObjectItemView() = default;
ColorObjectItemView::~ColorObjectItemView() = default;

ColorObjectListView::ColorObjectListView(QWidget* parent) : ListView(parent)
{
    setCopySource(true);
    selectionConnection =
        selectionChangedSignal.connect([this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); });
}

ColorObjectListView::~ColorObjectListView() = default;

// The first model stays for good: a later call, or a null model, does nothing. m_listModel is the
// same model ListView got, and shownCollection reads it.
void ColorObjectListView::setListModel(const boost::shared_ptr<ColorObjectListQtModel>& model)
{
    if (m_listModel || !model)
        return;
    ListView::setModel(model);
    m_listModel = model;
}

// What can be copied depends on the selected rows, so a new selection is announced, but only while
// the view is a copy source.
void ColorObjectListView::onSelectionChanged()
{
    if (isCopySource())
        emitChanged();
}

// Asked afresh each time, since the model can be given another parent while it is shown. Null
// without a model or a parent, which callers have to check.
boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectListView::shownCollection() const
{
    return m_listModel ? m_listModel->parentModel() : nullptr;
}

// One index per fully selected row, taken from column 0, so a row with several columns does not
// yield its object several times. Without a selection model the list is empty.
QModelIndexList ColorObjectListView::selectedRowIndexes() const
{
    QItemSelectionModel* selection = selectionModel();
    return selection ? selection->selectedRows(0) : QModelIndexList();
}

bool ColorObjectListView::doCanCopy()
{
    return selectionModel() && !selectableColorObjectsOfIndexes(selectedRowIndexes()).empty();
}

ColorObjectList ColorObjectListView::doObjectsToCopy()
{
    return toList(selectableColorObjectsOfIndexes(selectedRowIndexes()));
}

bool ColorObjectListView::doAcceptsObjects(const ColorObjectList& objects)
{
    const auto collection = shownCollection();
    return collection && collection->acceptsObjects(toVector(objects));
}

bool ColorObjectListView::doCanPasteAny()
{
    const auto collection = shownCollection();
    return collection && collection->canPaste();
}

bool ColorObjectListView::doCanPasteNow() { return doCanPasteAny(); }

void ColorObjectListView::doConvertPasted(ColorObjectList& objects)
{
    const auto collection = shownCollection();
    if (!collection)
        return;
    ColorObjectModelList prepared = toVector(objects);
    collection->filterObjectsToStore(prepared);
    // The collection filtered a copy, so the result has to be written back for the caller to see
    // it. Without a collection the list stays as it was.
    objects = toList(prepared);
}

void ColorObjectListView::doStorePasted(ColorObjectList& objects)
{
    if (const auto collection = shownCollection())
        collection->pasteObjects(toVector(objects));
}

void ColorObjectListView::dragEnterEvent(QDragEnterEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = isPasteTarget() ? colorObjectKeyArrayOf(event->mimeData()) : nullptr;
    if (!keys) {
        QAbstractItemView::dragEnterEvent(event);
        return;
    }
    const std::vector<boost::shared_ptr<ColorObjectModel>> objects = keys->colorObjects();
    // When the collection refuses the objects, the event is neither accepted nor handed to the
    // base class; only data without a key array goes there.
    if (acceptsObjects(toList(objects)))
        event->acceptProposedAction();
}

void ColorObjectListView::dragMoveEvent(QDragMoveEvent* event)
{
    // The payload was checked on entering and is not looked at again. The base class would ask the
    // model, whose canDropMimeData answers false, and the drop would be refused.
    if (isPasteTarget())
        event->acceptProposedAction();
    else
        QAbstractItemView::dragMoveEvent(event);
}

void ColorObjectListView::dropEvent(QDropEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = isPasteTarget() ? colorObjectKeyArrayOf(event->mimeData()) : nullptr;
    if (!keys) {
        QAbstractItemView::dropEvent(event);
        return;
    }
    // The keys belong to the event's MIME data, but this vector holds shared pointers of its own,
    // so the objects stay alive throughout the paste.
    const std::vector<boost::shared_ptr<ColorObjectModel>> objects = keys->colorObjects();
    event->acceptProposedAction();
    pasteObjects(toList(objects));
}
