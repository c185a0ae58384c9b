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

#include <set>

namespace {

ColorObjectModelList toVector(const ColorObjectList& objects) { return {objects.begin(), objects.end()}; }

ColorObjectList toList(const ColorObjectModelList& objects) { return {objects.begin(), objects.end()}; }

} // namespace

ColorObjectItemFilter unitedItemFilters(const ColorObjectItemFilter& current, const ColorObjectItemFilter& added)
{
    if (added.empty())
        return current;
    if (current.empty())
        return added;
    return [current, added](const boost::shared_ptr<ColorObjectModel>& object) {
        return current(object) || added(object);
    };
}

QVariant colorObjectForeground(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (object && (object->isMissing() || object->hasFlag0x20()))
        return QBrush(Qt::gray, Qt::SolidPattern);
    return QVariant();
}

Qt::ItemFlags colorObjectItemFlags(Qt::ItemFlags flags, const boost::shared_ptr<ColorObjectModel>& object,
                                   const ColorObjectItemFilter& filter)
{
    if (object && (object->isDisabled() || (!filter.empty() && filter(object))))
        flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return flags;
}

template <class Base>
ColorObjectRowsQtModel<Base>::~ColorObjectRowsQtModel() = default;

template <class Base>
void ColorObjectRowsQtModel<Base>::attachNewItemList()
{
    registerColorObjectItemPtrMetaType();
    itemList.reset(new ColorObjectItemListModel);
    this->setSource(itemList);
}

template <class Base>
void ColorObjectRowsQtModel<Base>::setSourceListModel(const boost::shared_ptr<ColorObjectItemListModel>& listModel)
{
    if (!listModel)
        return;
    itemList = listModel;
    this->setSource(itemList);
}

template <class Base>
void ColorObjectRowsQtModel<Base>::setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& parent,
                                                  Progress* progress)
{
    itemList->setParentModel(parent, progress);
}

template <class Base>
boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectRowsQtModel<Base>::parentModel() const
{
    return itemList->parentModel();
}

template <class Base>
void ColorObjectRowsQtModel<Base>::setItemFilter(const ColorObjectItemFilter& newFilter)
{
    Q_EMIT this->layoutAboutToBeChanged();
    filter = newFilter;
    Q_EMIT this->layoutChanged();
}

template <class Base>
void ColorObjectRowsQtModel<Base>::addItemFilter(const ColorObjectItemFilter& added)
{
    filter = unitedItemFilters(filter, added);
}

template <class Base>
ColorObjectItemPtr ColorObjectRowsQtModel<Base>::rowItem(int row) const
{
    if (row < 0 || row >= this->holderCount())
        return nullptr;
    return boost::dynamic_pointer_cast<ColorObjectItem>(this->rawHolderAt(row)->item);
}

template <class Base>
Qt::ItemFlags ColorObjectRowsQtModel<Base>::filteredFlags(Qt::ItemFlags flags, const QModelIndex& index) const
{
    return colorObjectItemFlags(flags, colorObjectFromIndex(index), filter);
}

template <class Base>
Qt::DropActions ColorObjectRowsQtModel<Base>::supportedDragActions() const
{
    return Qt::CopyAction;
}

template <class Base>
QStringList ColorObjectRowsQtModel<Base>::mimeTypes() const
{
    return {colorObjectKeyArrayMimeType()};
}

template <class Base>
QMimeData* ColorObjectRowsQtModel<Base>::mimeData(const QModelIndexList& indexes) const
{
    return new ColorObjectKeyArrayMimeData(colorObjectKeysOfIndexes(indexes));
}

template <class Base>
bool ColorObjectRowsQtModel<Base>::canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const
{
    return false;
}

template <class Base>
bool ColorObjectRowsQtModel<Base>::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    return false;
}

template class ColorObjectRowsQtModel<ListQtModel>;
template class ColorObjectRowsQtModel<IconListQtModel>;

ColorObjectListQtModel::ColorObjectListQtModel(int mode) : ColorObjectRowsQtModel(mode) {}

ColorObjectListQtModel::~ColorObjectListQtModel() = default;

QVariant ColorObjectListQtModel::data(const QModelIndex& index, int role) const
{
    // Answered before the columns are asked: the columns read their row's
    // item through this role.
    if (role == ColorObjectItemRole)
        return index.isValid() ? colorObjectItemVariant(rowItem(index.row())) : QVariant();
    const QVariant value = ListQtModel::data(index, role);
    if (value.isValid() || !index.isValid() || index.row() >= holderCount())
        return value;
    if (role == Qt::ForegroundRole) {
        const ColorObjectItemPtr item = rowItem(index.row());
        return colorObjectForeground(item ? item->colorObject() : nullptr);
    }
    return QVariant();
}

Qt::ItemFlags ColorObjectListQtModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags result = ListQtModel::flags(index);
    return index.isValid() ? filteredFlags(result, index) : result;
}

ColorObjectItemView::ColorObjectItemView() = default;
ColorObjectItemView::~ColorObjectItemView() = default;

QAbstractItemView* ColorObjectItemView::itemView() const
{
    return dynamic_cast<QAbstractItemView*>(const_cast<ColorObjectItemView*>(this));
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectItemView::shownCollection() const { return nullptr; }

QModelIndexList ColorObjectItemView::selectedRowIndexes() const
{
    QAbstractItemView* view = itemView();
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    return selection ? selection->selectedRows(0) : QModelIndexList();
}

void ColorObjectItemView::selectColorObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects, int mode,
                                             QAbstractItemView::ScrollHint hint)
{
    QAbstractItemView* view = itemView();
    if (!view || !view->model() || !view->selectionModel())
        return;
    const auto before = [](const boost::shared_ptr<ColorObjectModel>& a, const boost::shared_ptr<ColorObjectModel>& b) {
        return a->isBefore(b);
    };
    std::set<boost::shared_ptr<ColorObjectModel>, decltype(before)> wanted(before);
    for (const auto& object : objects)
        if (object)
            wanted.insert(object);
    QAbstractItemModel* model = view->model();
    QItemSelection selection;
    QModelIndex first;
    QModelIndex last;
    for (int row = 0; row < model->rowCount() && !wanted.empty(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index);
        if (!object)
            continue;
        const auto found = wanted.find(object);
        if (found == wanted.end())
            continue;
        wanted.erase(found);
        selection.select(index, index);
        if (!first.isValid())
            first = index;
        last = index;
    }
    if (selection.isEmpty()) {
        view->selectionModel()->clear();
        return;
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (mode == 1)
        view->scrollTo(first, hint);
    else if (mode == 2)
        view->scrollTo(last, hint);
}

void ColorObjectItemView::selectColorObject(const boost::shared_ptr<ColorObjectModel>& object, bool scroll,
                                            QAbstractItemView::ScrollHint hint)
{
    QAbstractItemView* view = itemView();
    if (!object || !view || !view->model() || !view->selectionModel())
        return;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const boost::shared_ptr<ColorObjectModel> rowObject = colorObjectFromIndex(index);
        if (!rowObject || !rowObject->isSameObject(*object))
            continue;
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (scroll)
            view->scrollTo(index, hint);
        return;
    }
}

bool ColorObjectItemView::doCanCopy()
{
    QAbstractItemView* view = itemView();
    return view && view->selectionModel() && !selectableColorObjectsOfIndexes(selectedRowIndexes()).empty();
}

ColorObjectList ColorObjectItemView::doObjectsToCopy()
{
    return toList(selectableColorObjectsOfIndexes(selectedRowIndexes()));
}

bool ColorObjectItemView::doAcceptsObjects(const ColorObjectList& objects)
{
    const auto collection = shownCollection();
    return collection && collection->acceptsObjects(toVector(objects));
}

bool ColorObjectItemView::doCanPasteAny()
{
    const auto collection = shownCollection();
    return collection && collection->canPaste();
}

bool ColorObjectItemView::doCanPasteNow() { return doCanPasteAny(); }

void ColorObjectItemView::doConvertPasted(ColorObjectList& objects)
{
    const auto collection = shownCollection();
    if (!collection)
        return;
    ColorObjectModelList prepared = toVector(objects);
    collection->filterObjectsToStore(prepared);
    objects = toList(prepared);
}

void ColorObjectItemView::doStorePasted(ColorObjectList& objects)
{
    if (const auto collection = shownCollection())
        collection->pasteObjects(toVector(objects));
}

bool ColorObjectItemView::enterKeysDrag(QDragEnterEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = isPasteTarget() ? colorObjectKeyArrayOf(event->mimeData()) : nullptr;
    if (!keys)
        return false;
    // Refused keys are still handled here: the base would accept any drag.
    if (acceptsObjects(toList(keys->colorObjects())))
        event->acceptProposedAction();
    return true;
}

bool ColorObjectItemView::moveKeysDrag(QDragMoveEvent* event)
{
    if (!isPasteTarget())
        return false;
    event->acceptProposedAction();
    return true;
}

bool ColorObjectItemView::dropKeys(QDropEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = isPasteTarget() ? colorObjectKeyArrayOf(event->mimeData()) : nullptr;
    if (!keys)
        return false;
    const std::vector<boost::shared_ptr<ColorObjectModel>> objects = keys->colorObjects();
    event->acceptProposedAction();
    pasteObjects(toList(objects));
    return true;
}

ColorObjectListView::ColorObjectListView(QWidget* parent) : ListView(parent)
{
    setCopySource(true);
    selectionConnection =
        selectionChangedSignal.connect([this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); });
}

ColorObjectListView::~ColorObjectListView() = default;

void ColorObjectListView::setListModel(const boost::shared_ptr<ColorObjectListQtModel>& model)
{
    if (m_listModel || !model)
        return;
    ListView::setModel(model);
    m_listModel = model;
}

void ColorObjectListView::onSelectionChanged()
{
    if (isCopySource())
        emitChanged();
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectListView::shownCollection() const
{
    return m_listModel ? m_listModel->parentModel() : nullptr;
}

void ColorObjectListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!enterKeysDrag(event))
        QAbstractItemView::dragEnterEvent(event);
}

void ColorObjectListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!moveKeysDrag(event))
        QAbstractItemView::dragMoveEvent(event);
}

void ColorObjectListView::dropEvent(QDropEvent* event)
{
    if (!dropKeys(event))
        QAbstractItemView::dropEvent(event);
}
