// The sections page's two lists: their columns, their rows and their
// selection.
#include "Octavane/Views/SectionsLists.h"

#include "Octavane/Views/OctavaneListColumns.h"
#include "Widgets/ColumnViews.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QObject>
#include <QStyle>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// The rows of the selection of a view over a list model, in the order the
// selection model reports them.
std::vector<int> selectedRows(const ListView* view)
{
    std::vector<int> rows;
    if (!view->selectionModel())
        return rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.push_back(view->proxy() ? view->proxy()->mapToSource(index).row() : index.row());
    return rows;
}

void selectRowsOf(ListView* view, const std::vector<int>& rows)
{
    QItemSelection selection;
    const auto& model = view->model();
    for (int row : rows) {
        const QModelIndex index = mapIndexToModel(view->proxy(), model->index(row, 0));
        selection.select(index, index);
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Each column is as wide as its title and its widest text, and the list asks
// for the width of its columns, so that no status or title is cut at the
// list's edge; the last column takes what room is left. On a narrow screen a
// list may be narrower than its columns and scrolls them sideways, so that
// the step buttons beside it stay on the page. It never gets narrower than
// its first column, the one that names the row.
void fitListToTexts(ListView* view)
{
    if (!view->model())
        return;
    view->ensurePolished();
    QHeaderView* header = view->horizontalHeader();
    // The widest cell of a column, as its delegate measures it.
    const QAbstractItemView* cells = view;
    const columnviews::Columns& columns = view->model()->columns();
    columnviews::fitSectionsToTitles(header, columns);
    int width = 2 * view->frameWidth();
    const int count = std::min(header->count(), int(columns.size()));
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const int described = columns[std::size_t(i)]->width();
        // The style elides a title that leaves it no pixel or two to spare.
        const int needed = std::max({described, header->sectionSizeHint(i) + 4, cells->sizeHintForColumn(i)});
        header->resizeSection(i, needed);
        width += needed;
    }
    int chrome = 2 * view->frameWidth();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        chrome += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->applyWidth(width - 2 * view->frameWidth() + chrome, 0);
    view->setMinimumWidth(chrome + (count > 0 ? header->sectionSize(0) : 0));
}

// A list of a fixed number of rows keeps them all in sight when it scrolls
// its columns sideways: it grows by the scroll bar it then shows.
class RowsAboveScrollBar : public QObject
{
public:
    RowsAboveScrollBar(ListView* view, int rows) : QObject(view), m_view(view), m_rows(rows)
    {
        view->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const int rowsHeight = m_view->heightForRows(m_rows);
        const int columns = m_view->sizeHint().width();
        const bool scrolls = m_view->width() < columns;
        const int height =
            rowsHeight + (scrolls ? m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view) : 0);
        if (m_view->height() != height || m_view->minimumHeight() != height || m_view->maximumHeight() != height)
            m_view->setFixedHeight(height);
    }

    ListView* m_view;
    int m_rows;
};

} // namespace

SectionsLists::SectionsLists(QWidget* page)
{
    m_sectionsModel = boost::make_shared<ListQtModel>();
    m_sectionsModel->setColumns({boost::make_shared<SectionNameColumnDelegate>(),
                                 boost::make_shared<SectionMeasurementsColumnDelegate>(),
                                 boost::make_shared<SectionStatusColumnDelegate>()});
    m_sectionsView = new ListView(page);
    m_sectionsView->setObjectName(QStringLiteral("SectionsList"));
    m_sectionsView->setModel(m_sectionsModel);
    m_sectionsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sectionsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sectionsView->setFrameStyle(QFrame::Box);
    m_sectionsView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_sectionsView->fitHeightToRows(4, 2);
    m_sectionsView->horizontalHeader()->setStretchLastSection(true);

    m_dataSetModel = boost::make_shared<ListQtModel>();
    m_dataSetModel->setColumns({boost::make_shared<SectionDataUsedColumnDelegate>(),
                                boost::make_shared<SectionDataNameColumnDelegate>(),
                                boost::make_shared<SectionDataPatchesColumnDelegate>(),
                                boost::make_shared<SectionDataDefinitionColumnDelegate>()});
    m_dataSetView = new ListView(page);
    m_dataSetView->setObjectName(QStringLiteral("DataSetList"));
    m_dataSetView->setModel(m_dataSetModel);
    m_dataSetView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dataSetView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dataSetView->setFrameStyle(QFrame::Box);
    m_dataSetView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_dataSetView->fitHeightToRows(7, 0);
    m_dataSetView->horizontalHeader()->setStretchLastSection(true);

    fitListToTexts(m_sectionsView);
    fitListToTexts(m_dataSetView);
    new RowsAboveScrollBar(m_sectionsView, 4);
}

SectionsLists::~SectionsLists()
{
    m_sectionsView->selectionChangedSignal.disconnect_all_slots();
    m_dataSetView->selectionChangedSignal.disconnect_all_slots();
}

void SectionsLists::reloadSections(const OvWizardDataPtr& data)
{
    m_sectionsModel->clear();
    std::vector<ItemModelPtr> items;
    if (data)
        for (const OvnSectionPtr& section : data->sections())
            items.push_back(boost::make_shared<ProfileSectionItem>(section));
    m_sectionsModel->insertItems(0, items);
    m_remembered.assign(items.size(), {});
    fitListToTexts(m_sectionsView);
}

void SectionsLists::refreshSections()
{
    fitListToTexts(m_sectionsView);
    m_sectionsView->viewport()->update();
}

void SectionsLists::showDataSetsOf(const OvnSectionPtr& section, const OvWizardDataPtr& data)
{
    m_dataSetModel->clear();
    std::vector<ItemModelPtr> items;
    if (section->state == Processed)
        if (const OvnDatasetPtr processed = data->synchronizedData(section))
            items.push_back(boost::make_shared<SectionDataItem>(processed, SectionDataItem::ProcessedRow));
    for (const OvnDatasetPtr& dataSet : data->dataSets(section))
        items.push_back(boost::make_shared<SectionDataItem>(dataSet, SectionDataItem::MeasuredRow));
    insertDataSets(0, items);
}

void SectionsLists::clearDataSets() { m_dataSetModel->clear(); }

void SectionsLists::insertDataSets(int row, const std::vector<ItemModelPtr>& items)
{
    if (items.empty())
        return;
    m_dataSetModel->insertItems(row, items);
    fitListToTexts(m_dataSetView);
}

void SectionsLists::removeMeasuredRow(const OvnDatasetPtr& dataSet)
{
    for (int row = 0; row < m_dataSetModel->size(); ++row) {
        const auto item = dataSetItemAt(row);
        if (item && item->dataSet == dataSet && item->rowKind == SectionDataItem::MeasuredRow) {
            m_dataSetModel->removeAt(row);
            return;
        }
    }
}

void SectionsLists::removeProcessedRow()
{
    for (int row = 0; row < m_dataSetModel->size(); ++row) {
        const auto item = dataSetItemAt(row);
        if (item && item->rowKind == SectionDataItem::ProcessedRow) {
            m_dataSetModel->removeAt(row);
            return;
        }
    }
}

boost::shared_ptr<SectionDataItem> SectionsLists::dataSetItemAt(int row) const
{
    return boost::dynamic_pointer_cast<SectionDataItem>(m_dataSetModel->itemAt(row));
}

boost::shared_ptr<ProfileSectionItem> SectionsLists::sectionItemAt(int row) const
{
    return boost::dynamic_pointer_cast<ProfileSectionItem>(m_sectionsModel->itemAt(row));
}

int SectionsLists::selectedSectionRow() const
{
    const std::vector<int> rows = selectedRows(m_sectionsView);
    return rows.size() == 1 ? rows.front() : -1;
}

OvnSectionPtr SectionsLists::selectedSection() const
{
    const int row = selectedSectionRow();
    if (row < 0)
        return {};
    const auto item = sectionItemAt(row);
    return item ? item->section() : OvnSectionPtr();
}

void SectionsLists::selectSectionRow(int row) { selectRowsOf(m_sectionsView, {row}); }

int SectionsLists::firstSectionRow(const std::function<bool(const OvnSectionStruct&)>& which) const
{
    for (int row = 0; row < m_sectionsModel->size(); ++row) {
        const auto item = sectionItemAt(row);
        if (item && item->section() && which(*item->section()))
            return row;
    }
    return -1;
}

std::vector<int> SectionsLists::selectedDataSetRows() const { return selectedRows(m_dataSetView); }

bool SectionsLists::selectDataSetRows(const std::vector<int>& rows)
{
    std::vector<int> kept;
    for (int row : rows)
        if (row >= 0 && row < m_dataSetModel->size())
            kept.push_back(row);
    selectRowsOf(m_dataSetView, kept);
    return kept.size() == rows.size();
}

bool SectionsLists::selectProcessedItem()
{
    for (int row = 0; row < m_dataSetModel->size(); ++row) {
        const auto item = dataSetItemAt(row);
        if (item && item->rowKind == SectionDataItem::ProcessedRow) {
            selectRowsOf(m_dataSetView, {row});
            return true;
        }
    }
    return false;
}

std::vector<int> SectionsLists::rememberedSelection(int sectionRow) const
{
    if (sectionRow < 0 || sectionRow >= int(m_remembered.size()))
        return {};
    return m_remembered[std::size_t(sectionRow)];
}

void SectionsLists::rememberSelection(int sectionRow, const std::vector<int>& rows)
{
    if (sectionRow >= 0 && sectionRow < int(m_remembered.size()))
        m_remembered[std::size_t(sectionRow)] = rows;
}
