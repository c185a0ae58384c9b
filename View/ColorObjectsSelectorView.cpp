// The colour-object selector view: sections over objects over a search field.
#include "View/ColorObjectsSelectorView.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectSearchModel.h"
#include "View/SelectorSectionListView.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "View/ActionLock.h"

#include "Models/ColorObjectGroupModel.h"

#include "Widgets/PopupMenu.h"
#include "Widgets/SearchWidget.h"

#include <QCursor>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <set>

namespace {

using ObjectPtr = boost::shared_ptr<ColorObjectModel>;

struct ObjectOrder
{
    bool operator()(const ObjectPtr& a, const ObjectPtr& b) const { return a->isBefore(b); }
};

// The empty column that keeps the last real column off the list's edge.
class SpacerColumnDelegate : public ColumnDelegate
{};

} // namespace

boost::shared_ptr<ColumnDelegate> createSelectorSpacerColumnDelegate()
{
    boost::shared_ptr<ColumnDelegate> spacer(new SpacerColumnDelegate);
    spacer->setTitle(QString());
    spacer->setWidth(14);
    spacer->setResizeMode(2);
    return spacer;
}

ColorObjectsSelectorView::ColorObjectsSelectorView(QWidget* parent) : QWidget(parent)
{
    m_sectionList = new SelectorSectionListView(this);
    m_sectionList->setCopySource(false);
    m_sectionConnection = m_sectionList->sectionSelected.connect(
        [this](const boost::shared_ptr<ColorObjectWithChildrenModel>& section) { onSectionChanged(section); });

    Columns columns = createColorObjectColumnDelegates();
    m_nameColumn = columns.front();
    m_nameColumn->setWidth(ViewMetrics::selectorColumnWidth());
    columns.push_back(createSelectorSpacerColumnDelegate());

    m_itemList = new ColorObjectListView(this);
    m_itemList->setColumnLinesVisible(true);
    m_itemList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_itemList->setFrameStyle(QFrame::Box);

    m_listModel.reset(new ColorObjectListQtModel(0));
    m_listModel->setColumns(columns);
    m_itemList->setListModel(m_listModel);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_sectionList);
    m_splitter->addWidget(m_itemList);

    m_searchWidget = new SearchWidget(this, "SEARCH");
    m_searchWidget->setObjectName("SEARCH");
    m_searchModel.reset(new ColorObjectSearchModel);
    m_searchWidget->setSearchModel(m_searchModel);
    m_itemList->setFilter(m_searchModel);

    m_contextMenu = new PopupMenu(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    layout->addWidget(m_searchWidget, 0, Qt::AlignLeft);

    sigfwd::connect(m_itemList, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint&) { onItemListContextMenu(); });
    sigfwd::connect(m_itemList->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this](int) { onItemListScrolled(); });
    sigfwd::connect(m_sectionList->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this](int) { onSectionListScrolled(); });
}

ColorObjectsSelectorView::~ColorObjectsSelectorView()
{
    // The section list may still report a selection while it goes.
    m_sectionConnection.disconnect();
}

void ColorObjectsSelectorView::setContents(const boost::shared_ptr<ColorObjectWithChildrenModel>& contents)
{
    m_contents = contents;
    m_sectionList->setParentModel(contents);
    m_searchWidget->clearSearch();
    m_sectionList->setFocus(Qt::OtherFocusReason);
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectsSelectorView::currentSection() const
{
    return m_listModel->parentModel();
}

boost::shared_ptr<ColorObjectModel> ColorObjectsSelectorView::selectedObject() const
{
    const std::vector<ObjectPtr> objects = selectedObjects();
    return objects.empty() ? nullptr : objects.front();
}

std::vector<boost::shared_ptr<ColorObjectModel>> ColorObjectsSelectorView::selectedObjects() const
{
    std::vector<ObjectPtr> objects;
    if (QItemSelectionModel* selection = m_itemList->selectionModel())
        for (const QModelIndex& index : selection->selectedRows(0))
            if (const ObjectPtr object = colorObjectFromIndex(index))
                objects.push_back(object);
    return objects;
}

void ColorObjectsSelectorView::setInitialSelection(const boost::shared_ptr<ColorObjectModel>& object,
                                                   const std::string& sectionName)
{
    m_initialObjects.clear();
    if (object)
        m_initialObjects.push_back(object);
    m_initialSectionName = sectionName;
}

void ColorObjectsSelectorView::setInitialSelection(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                                                   const std::string& sectionName)
{
    m_initialObjects = objects;
    m_initialSectionName = sectionName;
}

void ColorObjectsSelectorView::initialSelection(std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                                                std::string& sectionName) const
{
    objects = m_initialObjects;
    sectionName = m_initialSectionName;
}

void ColorObjectsSelectorView::setItemFilter(const ColorObjectItemFilter& filter)
{
    m_listModel->setItemFilter(filter);
    if (!testAttribute(Qt::WA_WState_Visible))
        return;
    QItemSelectionModel* selection = m_itemList->selectionModel();
    QItemSelection kept;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        const ObjectPtr object = colorObjectFromIndex(index);
        if (filter.empty() || !object || !filter(object))
            kept.select(index, index);
    }
    selection->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Every row repaints with its new flags.
    m_listModel->changed(0, m_listModel->size());
}

ColorObjectItemFilter ColorObjectsSelectorView::itemFilter() const { return m_listModel->itemFilter(); }

void ColorObjectsSelectorView::setSearchModel(const boost::shared_ptr<SearchModel>& searchModel)
{
    m_searchWidget->setSearchModel(searchModel);
    m_itemList->setFilter(searchModel);
}

void ColorObjectsSelectorView::setSectionListHeight(int height)
{
    m_sectionListHeight = height;
    if (isVisible())
        applySectionListHeight();
}

void ColorObjectsSelectorView::setNameColumnDragEnabled(bool on) { m_nameColumn->setDragEnabled(on); }

void ColorObjectsSelectorView::setCopySource(bool on) { m_itemList->setCopySource(on); }

void ColorObjectsSelectorView::setColumns(const Columns& columns, const boost::shared_ptr<ItemGrouper>& grouper)
{
    Columns copy = columns;
    copy.push_back(createSelectorSpacerColumnDelegate());
    m_listModel->setColumns(copy);
    m_listModel->setItemGrouper(grouper);
}

ColorObjectsSelectorView::Columns ColorObjectsSelectorView::columns() const { return m_listModel->columns(); }

void ColorObjectsSelectorView::setSortColumn(int column) { m_sortColumn = column; }

void ColorObjectsSelectorView::onSectionChanged(const boost::shared_ptr<ColorObjectWithChildrenModel>& section)
{
    m_listModel->setParentModel(section, nullptr);
    if (!section)
        return;
    if (m_sortColumn >= 0)
        m_itemList->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    else if (section->childSortMode() == 1)
        m_itemList->setSortIndicator(0, Qt::AscendingOrder);
    else
        m_itemList->resetSorting();
    m_searchWidget->setToolTip(translateReplacingToQString("SEARCH %1", {"%1", section->name()}, ""));
}

void ColorObjectsSelectorView::applySectionListHeight()
{
    QList<int> sizes = m_splitter->sizes();
    if (m_sectionListHeight < 0 || sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[0] = m_sectionListHeight >= total ? total : m_sectionListHeight;
    sizes[1] = total - sizes[0];
    m_splitter->setSizes(sizes);
}

void ColorObjectsSelectorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applySectionListHeight();
    applyInitialSelection();
}

void ColorObjectsSelectorView::applyInitialSelection()
{
    if ((m_initialObjects.empty() && m_initialSectionName.empty()) || !m_contents)
        return;
    int start = 0;
    if (const auto* group = dynamic_cast<const ColorObjectGroupModel*>(m_contents.get()))
        start = group->searchStart();
    const int sections = m_contents->numChildren();
    // Section rows keep the root's order.
    auto sectionIndex = [this](int row) {
        return m_sectionList->proxy()->mapFromSource(m_sectionList->listModel()->index(row, 0));
    };

    boost::shared_ptr<ColorObjectWithChildrenModel> chosen;
    int chosenRow = -1;
    int fallbackRow = -1;
    if (!m_initialSectionName.empty()) {
        for (int i = 0; i < sections; ++i) {
            const ObjectPtr section = m_contents->child(i);
            const std::string name = section ? section->name() : std::string();
            if (!chosen && name == m_initialSectionName) {
                chosen = m_contents->childCollection(i);
                if (chosen) {
                    chosenRow = i;
                    m_sectionList->selectSection(chosen);
                }
            }
            if (section && !m_bottomSectionName.empty() && name == m_bottomSectionName)
                fallbackRow = i;
        }
    }
    if (!m_initialObjects.empty() && !chosen) {
        const ObjectPtr& wanted = m_initialObjects.front();
        for (int i = std::max(start, 0); i < sections && !chosen; ++i) {
            const boost::shared_ptr<ColorObjectWithChildrenModel> section = m_contents->childCollection(i);
            if (!section)
                continue;
            const int children = section->numChildren();
            for (int c = 0; c < children; ++c) {
                const ObjectPtr child = section->child(c);
                if (child && child->isSameObject(wanted)) {
                    chosen = section;
                    chosenRow = i;
                    m_sectionList->selectSection(chosen);
                    break;
                }
            }
        }
    }
    if (chosenRow >= 0)
        m_sectionList->scrollTo(sectionIndex(chosenRow), QAbstractItemView::PositionAtCenter);
    else if (fallbackRow >= 0)
        m_sectionList->scrollTo(sectionIndex(fallbackRow), QAbstractItemView::PositionAtBottom);

    QItemSelection selection;
    QModelIndex firstSelected;
    QModelIndex topRow;
    if (!m_initialObjects.empty() && chosen) {
        std::set<ObjectPtr, ObjectOrder> wanted;
        for (const ObjectPtr& object : m_initialObjects)
            if (object)
                wanted.insert(object);
        const int children = chosen->numChildren();
        for (int c = 0; c < children; ++c) {
            const ObjectPtr child = chosen->child(c);
            if (!child)
                continue;
            const QModelIndex index = m_itemList->proxy()->mapFromSource(m_listModel->index(c, 0));
            auto found = wanted.find(child);
            if (found != wanted.end()) {
                wanted.erase(found);
                if (index.isValid()) {
                    selection.select(index, index);
                    if (!firstSelected.isValid())
                        firstSelected = index;
                }
            }
            if (!topRow.isValid() && m_topObject && child->isSameObject(m_topObject))
                topRow = index;
        }
    }
    if (!selection.isEmpty()) {
        m_itemList->selectionModel()->select(selection,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_itemList->setFocus(Qt::OtherFocusReason);
    }
    if (firstSelected.isValid())
        m_itemList->scrollTo(firstSelected, QAbstractItemView::PositionAtCenter);
    else if (topRow.isValid())
        m_itemList->scrollTo(topRow, QAbstractItemView::PositionAtTop);
}

void ColorObjectsSelectorView::onSectionListScrolled()
{
    const QModelIndex index = m_sectionList->indexAt(QPoint(0, m_sectionList->viewport()->height() - 1));
    if (const ObjectPtr section = colorObjectFromIndex(index))
        m_bottomSectionName = section->name();
}

void ColorObjectsSelectorView::onItemListScrolled()
{
    const QModelIndex index = m_itemList->indexAt(QPoint(0, 0));
    if (const ObjectPtr object = colorObjectFromIndex(index))
        m_topObject = object;
}

void ColorObjectsSelectorView::onItemListContextMenu()
{
    m_contextMenu->clear();
    const boost::shared_ptr<ActionLock> copyLock = m_itemList->copyActionLock();
    QAction* copy = copyLock ? copyLock->action() : nullptr;
    if (copy) {
        bool anySelectable = false;
        for (const QModelIndex& index : m_itemList->selectionModel()->selectedRows(0)) {
            const ObjectPtr object = colorObjectFromIndex(index);
            anySelectable = anySelectable || (object && object->isSelectable());
        }
        if (anySelectable)
            m_contextMenu->addAction(copy);
    }
    if (!m_contextMenu->isEmpty())
        m_contextMenu->exec(QCursor::pos());
}
