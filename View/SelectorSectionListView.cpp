// The selector's section list.
#include "View/SelectorSectionListView.h"

#include "View/ColorObjectItem.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "Models/ColorObjectGroupModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>

namespace {

// The one column of the section list: the section's name and icon on the
// source-list background.
class SectionColumnDelegate : public ColumnDelegate
{
public:
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index);
        switch (role) {
        case Qt::DisplayRole: return object ? QString::fromStdString(object->name()) : QVariant();
        case Qt::DecorationRole:
            if (object && !object->iconPath().empty())
                return QPixmap(QString::fromStdString(object->iconPath()));
            return QVariant();
        case Qt::BackgroundRole: return QBrush(ViewMetrics::sourceListBackgroundColor(), Qt::SolidPattern);
        default: return QVariant();
        }
    }
};

} // namespace

bool SectionComparator::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    if (a.row() < leadingRows || b.row() < leadingRows)
        return a.row() < b.row();
    const boost::shared_ptr<ColorObjectModel> first = colorObjectFromIndex(a);
    const boost::shared_ptr<ColorObjectModel> second = colorObjectFromIndex(b);
    const QString firstName = first ? QString::fromStdString(first->name()) : QString();
    const QString secondName = second ? QString::fromStdString(second->name()) : QString();
    return QString::compare(firstName, secondName, Qt::CaseInsensitive) < 0;
}

SelectorSectionListView::SelectorSectionListView(QWidget* parent)
    : ColorObjectListView(parent), m_comparator(new SectionComparator)
{
    // The selection stays visible, in grey, while the list has no focus.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(QColor(165, 165, 165), Qt::SolidPattern));
    setPalette(palette);
    setFrameStyle(QFrame::Box);
    horizontalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    const boost::shared_ptr<SectionComparator> comparator = m_comparator;
    setLessThan([comparator](const QModelIndex& a, const QModelIndex& b) { return comparator->lessThan(a, b); }, 0);
    setVisibleRowCount(1);

    boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(0));
    boost::shared_ptr<ColumnDelegate> column(new SectionColumnDelegate);
    column->setResizeMode(1);
    model->setColumns({column});
    setListModel(model);
    selectedConnection = selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { sectionSelected(selectedSection()); });
}

SelectorSectionListView::~SelectorSectionListView() = default;

void SelectorSectionListView::setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& root)
{
    // A group puts its special children (such as one entry before the real
    // sections) in front and says how many there are.
    const auto* group = dynamic_cast<const ColorObjectGroupModel*>(root.get());
    const int leading = group ? group->searchStart() : 0;
    m_comparator->setLeadingRowCount(leading);
    listModel()->setParentModel(root, nullptr);
    const int rows = root ? root->numChildren() : 0;
    setMaximumHeight(rows * verticalHeader()->defaultSectionSize() + 2);
    resetSorting();
    QItemSelectionModel* selection = selectionModel();
    if (rows == 0) {
        selection->clearSelection();
        return;
    }
    const int first = leading >= 0 && leading < QAbstractItemView::model()->rowCount() ? leading : 0;
    selection->select(QAbstractItemView::model()->index(first, 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

boost::shared_ptr<ColorObjectWithChildrenModel> SelectorSectionListView::selectedSection() const
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return nullptr;
    const QModelIndexList rows = selection->selectedRows(0);
    if (rows.size() != 1)
        return nullptr;
    return boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(colorObjectFromIndex(rows.first()));
}

void SelectorSectionListView::selectSection(const boost::shared_ptr<ColorObjectWithChildrenModel>& section)
{
    const QAbstractItemModel* shown = QAbstractItemView::model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        if (section && colorObjectFromIndex(index) == section) {
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}
