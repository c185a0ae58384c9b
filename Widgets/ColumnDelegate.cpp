// Column descriptions: defaults, cell flags and data, and the sort comparison
// that keeps the groups of a grouped list together.
#include "Widgets/ColumnDelegate.h"

#include "Widgets/GroupItemDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"
#include "Widgets/TreeQtModel.h"

template class boost::signals2::signal<void(const QModelIndex&)>;

ColumnDelegate::ColumnDelegate() = default;

ColumnDelegate::~ColumnDelegate() = default;

void ColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    if (!index.isValid())
        return;
    if (!selectable_)
        flags &= ~Qt::ItemIsSelectable;
    if (editable_)
        flags |= Qt::ItemIsEditable;
    if (!enabled_)
        flags &= ~Qt::ItemIsEnabled;
    if (dragEnabled_)
        flags |= Qt::ItemIsDragEnabled;
    if (userCheckable_)
        flags |= Qt::ItemIsUserCheckable;
}

QVariant ColumnDelegate::headerData(int role) const
{
    if (role == Qt::DisplayRole)
        return title_;
    if (role == Qt::TextAlignmentRole)
        return alignment_;
    return QVariant();
}

bool ColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole)
        return checkStateSetter_ ? checkStateSetter_(index, value) : false;
    if (role == Qt::EditRole)
        return dataSetter_ ? dataSetter_(index, value) : false;
    return false;
}

QAbstractItemDelegate* ColumnDelegate::createItemDelegate(QWidget*) { return nullptr; }

bool ColumnDelegate::isGroupColumn() const { return false; }

int ColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const
{
    auto* model = const_cast<ListQtModel*>(dynamic_cast<const ListQtModel*>(left.model()));
    if (!listModels.empty() && model && model->isGrouped()) {
        const auto* groupColumn = dynamic_cast<const GroupColumnDelegate*>(model->groupColumn().get());
        int cmp = 0;
        if (groupColumn)
            cmp = groupColumn->compareGroups(left, right);
        else
            cmp = QString::compare(left.data(GroupTitleRole).toString(), right.data(GroupTitleRole).toString(),
                                   Qt::CaseInsensitive);
        if (cmp < 0)
            return groupOrder == sortOrder ? 1 : 0;
        if (cmp > 0)
            return groupOrder == sortOrder ? 0 : 1;
    }
    return compare(left, right);
}

int ColumnDelegate::editTriggers() const { return editTriggers_; }

std::vector<HotSpotInfo> ColumnDelegate::clickAreas(const QModelIndex&) const { return clickAreas_; }

void ColumnDelegate::setClickAreas(const std::vector<HotSpotInfo>& areas) { clickAreas_ = areas; }

void ColumnDelegate::setDataSetter(const DataSetter& f) { dataSetter_ = f; }

ColumnDelegate::DataSetter ColumnDelegate::dataSetter() const { return dataSetter_; }

void ColumnDelegate::setEditValidator(const EditValidator& f) { editValidator_ = f; }

ColumnDelegate::EditValidator ColumnDelegate::editValidator() const { return editValidator_; }

void ColumnDelegate::setCheckStateSetter(const DataSetter& f) { checkStateSetter_ = f; }

ColumnDelegate::DataSetter ColumnDelegate::checkStateSetter() const { return checkStateSetter_; }

void ColumnDelegate::setCheckStateConfirmer(const DataSetter& f) { checkStateConfirmer_ = f; }

ColumnDelegate::DataSetter ColumnDelegate::checkStateConfirmer() const { return checkStateConfirmer_; }

void ColumnDelegate::setDataGetter(const DataGetter& f) { dataGetter_ = f; }

ColumnDelegate::DataGetter ColumnDelegate::dataGetter() const { return dataGetter_; }

QVariant ColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole && backgroundBrush_.style() != Qt::NoBrush)
        return backgroundBrush_;
    if (role == Qt::ForegroundRole && foregroundColor_.isValid())
        return QBrush(foregroundColor_);
    return QVariant();
}

int ColumnDelegate::compare(const QModelIndex&, const QModelIndex&) const { return -1; }

GroupColumnDelegate::GroupColumnDelegate()
{
    setWidth(defaultColumnWidth());
    setSelectable(true);
    setTitle(translate("GROUP"));
    // A transparent pixmap indents the title to where a pixmap would end.
    QPixmap indent(16, 16);
    indent.fill(Qt::transparent);
    setHeaderPixmap(indent, 4, false);
}

// The view is the parent, so the delegate goes with the view.
QAbstractItemDelegate* GroupColumnDelegate::createItemDelegate(QWidget* view) { return new GroupItemDelegate(view); }

bool GroupColumnDelegate::isGroupColumn() const { return true; }

int GroupColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return compareGroups(left, right) < 0 ? 1 : 0;
}

QVariant GroupColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return (index.data(GroupFlagsRole).toInt() & GroupFirstRow) ? index.data(GroupTitleRole).toString()
                                                                    : QString("");
    if (role == Qt::BackgroundRole)
        return QBrush(Qt::white);
    return QVariant();
}

int GroupColumnDelegate::compareGroups(const QModelIndex& left, const QModelIndex& right) const
{
    return QString::compare(left.data(GroupTitleRole).toString(), right.data(GroupTitleRole).toString(),
                            Qt::CaseInsensitive);
}

QVariant ColumnDelegate::data(const QModelIndex& index, int role) const
{
    if (dataGetter_) {
        QVariant value = dataGetter_(index, role);
        if (value.isValid())
            return value;
    }
    return defaultData(index, role);
}

void ColumnDelegate::notifyModels()
{
    // A model may detach itself while it repaints: walk copies.
    for (const std::set<ColumnObserver*>* attached : {&listModels, &treeModels}) {
        const std::set<ColumnObserver*> observers = *attached;
        for (ColumnObserver* model : observers)
            if (attached->count(model))
                model->onColumnChanged(this);
    }
}

void ColumnDelegate::attachListModel(ColumnObserver* model) { listModels.insert(model); }

void ColumnDelegate::detachListModel(ColumnObserver* model) { listModels.erase(model); }

void ColumnDelegate::attachTreeModel(ColumnObserver* model) { treeModels.insert(model); }

void ColumnDelegate::detachTreeModel(ColumnObserver* model) { treeModels.erase(model); }

void ColumnDelegate::setWidth(int width)
{
    width_ = width;
    widthChanged(width);
}

void ColumnDelegate::setHeaderPixmap(const QPixmap& pixmap, int margin, bool rightAligned)
{
    headerPixmap_ = pixmap;
    headerPixmapMargin_ = margin;
    headerPixmapRightAligned_ = rightAligned;
}
