// The colour-object icon model, the icon view and the icon view with
// details panels.
#include "View/ColorObjectIconListView.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectIcons.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectModel.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>

ColorObjectIconListQtModel::ColorObjectIconListQtModel() : ColorObjectRowsQtModel(nullptr) {}

ColorObjectIconListQtModel::~ColorObjectIconListQtModel() = default;

QVariant ColorObjectIconListQtModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = IconListQtModel::data(index, role);
    if (value.isValid() || !index.isValid() || index.row() >= holderCount())
        return value;
    const ColorObjectItemPtr item = rowItem(index.row());
    switch (role) {
    case ColorObjectItemRole: return colorObjectItemVariant(item);
    case Qt::DisplayRole: return item && item->colorObject() ? QVariant(item->nameString()) : QVariant();
    case Qt::EditRole:
    case Qt::ToolTipRole: return item ? QVariant(item->nameString()) : QVariant();
    case Qt::ForegroundRole: return colorObjectForeground(item ? item->colorObject() : nullptr);
    default: return QVariant();
    }
}

Qt::ItemFlags ColorObjectIconListQtModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = IconListQtModel::flags(index);
    if (!index.isValid())
        return result;
    return filteredFlags(result | Qt::ItemIsDragEnabled, index);
}

// ---------------------------------------------------------------------------

ColorObjectIconListView::ColorObjectIconListView(QWidget* parent)
    : IconListView(parent), m_iconDelegate(new ColorObjectIconItemDelegate(this))
{
    setItemDelegate(m_iconDelegate);
    setCopySource(true);
    selectionConnection = selectionChangedSignal.connect([this](const QItemSelection&, const QItemSelection&) {
        if (isCopySource())
            emitChanged();
    });
}

ColorObjectIconListView::~ColorObjectIconListView() = default;

void ColorObjectIconListView::setSourceModel(const boost::shared_ptr<ColorObjectIconListQtModel>& model)
{
    if (m_sourceModel || !model)
        return;
    IconListView::setModel(model);
    m_sourceModel = model;
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectIconListView::shownCollection() const
{
    return m_sourceModel ? m_sourceModel->parentModel() : nullptr;
}

void ColorObjectIconListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!enterKeysDrag(event))
        QAbstractItemView::dragEnterEvent(event);
}

void ColorObjectIconListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!moveKeysDrag(event))
        QListView::dragMoveEvent(event);
}

void ColorObjectIconListView::dropEvent(QDropEvent* event)
{
    if (!dropKeys(event))
        IconListView::dropEvent(event);
}

// ---------------------------------------------------------------------------

ColorObjectIconListWidgetView::ColorObjectIconListWidgetView(QWidget* parent)
    : IconListWidgetView(parent), m_widgetDelegate(new ColorObjectIconIndexWidgetDelegate(this))
{
    setIconDelegate(m_widgetDelegate);
    setCopySource(true);
    sigfwd::connect(this, &QAbstractItemView::doubleClicked, this,
                    [this](const QModelIndex& index) { onDoubleClicked(index); });
    selectionConnection = selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onObjectSelectionChanged(); });
}

ColorObjectIconListWidgetView::~ColorObjectIconListWidgetView() = default;

void ColorObjectIconListWidgetView::setSourceModel(const boost::shared_ptr<ColorObjectIconListQtModel>& model)
{
    if (m_sourceModel || !model)
        return;
    IconListWidgetView::setModel(model);
    m_sourceModel = model;
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectIconListWidgetView::shownCollection() const
{
    return m_sourceModel ? m_sourceModel->parentModel() : nullptr;
}

void ColorObjectIconListWidgetView::onDoubleClicked(const QModelIndex& index)
{
    if (const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index))
        objectDoubleClicked(object);
}

void ColorObjectIconListWidgetView::onObjectSelectionChanged()
{
    const QModelIndexList rows = selectedRowIndexes();
    const boost::shared_ptr<ColorObjectModel> object = rows.size() == 1 ? colorObjectFromIndex(rows.front()) : nullptr;
    if (object)
        objectSelected(object);
    else
        selectionCleared();
    if (isCopySource())
        emitChanged();
}

void ColorObjectIconListWidgetView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!enterKeysDrag(event))
        QAbstractItemView::dragEnterEvent(event);
}

void ColorObjectIconListWidgetView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!moveKeysDrag(event))
        QListView::dragMoveEvent(event);
}

void ColorObjectIconListWidgetView::dropEvent(QDropEvent* event)
{
    if (!dropKeys(event))
        IconListView::dropEvent(event);
}
