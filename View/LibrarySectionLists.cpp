// Section lists of the navigator: rows, model, filter and list widget, and
// the registration of a view with the window's library controller.
#include "View/LibrarySectionLists.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ScopedConnection.h"

#include <QItemSelectionModel>

LibrarySectionItem::LibrarySectionItem(LibrarySection section, const QString& text)
    : SourceListItem(text), section(section)
{}

LibrarySectionItem::~LibrarySectionItem() = default;

// ---------------------------------------------------------------------------

LibrarySectionSourceListModel::LibrarySectionSourceListModel() = default;

LibrarySectionSourceListModel::~LibrarySectionSourceListModel() = default;

void LibrarySectionSourceListModel::append(const LibrarySectionItemPtr& item) { appendItem(item); }

LibrarySectionItemPtr LibrarySectionSourceListModel::sectionItem(int row) const
{
    return boost::dynamic_pointer_cast<LibrarySectionItem>(item(row));
}

int LibrarySectionSourceListModel::rowOfSection(LibrarySection section) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (sectionAt(row) == section)
            return row;
    return -1;
}

LibrarySection LibrarySectionSourceListModel::sectionAt(int row) const
{
    const LibrarySectionItemPtr entry = sectionItem(row);
    return entry ? entry->section : NoSection;
}

// ---------------------------------------------------------------------------

LibrarySectionFilterDelegate::LibrarySectionFilterDelegate() = default;

LibrarySectionFilterDelegate::~LibrarySectionFilterDelegate() = default;

bool LibrarySectionFilterDelegate::acceptsRow(QAbstractItemModel* sourceModel, int sourceRow,
                                              const QModelIndex& sourceParent) const
{
    if (!sourceModel)
        return true;
    const auto entry = boost::dynamic_pointer_cast<LibrarySectionItem>(
        itemModelFromIndex(sourceModel->index(sourceRow, 0, sourceParent)));
    return !entry || hiddenSections.count(entry->section) == 0;
}

// ---------------------------------------------------------------------------

LibrarySectionSourceListView::LibrarySectionSourceListView(QWidget* parent, const QString& title, bool collapsible)
    : SourceListView(parent, title, collapsible), m_filter(new LibrarySectionFilterDelegate)
{
    setFilter(m_filter);
}

LibrarySectionSourceListView::~LibrarySectionSourceListView() = default;

void LibrarySectionSourceListView::setModel(const boost::shared_ptr<LibrarySectionSourceListModel>& model)
{
    if (!model)
        return;
    m_model = model;
    SourceListView::setModel(model);
    // The item view made a new selection model for the new proxy.
    m_selectionConnection = makeScopedQtConnection(sigfwd::connect(
        itemView()->selectionModel(), &QItemSelectionModel::selectionChanged, [this] { onSelectionChanged(); }));
}

void LibrarySectionSourceListView::onSelectionChanged()
{
    const LibrarySection section = selectedSection();
    if (section != NoSection)
        sectionSelected(section);
}

LibrarySection LibrarySectionSourceListView::sectionOfIndex(const QModelIndex& index) const
{
    const auto entry = boost::dynamic_pointer_cast<LibrarySectionItem>(itemModelFromIndex(index));
    return entry ? entry->section : NoSection;
}

LibrarySection LibrarySectionSourceListView::selectedSection() const
{
    const QItemSelectionModel* selection = itemView()->selectionModel();
    if (!selection)
        return NoSection;
    const QModelIndexList rows = selection->selectedRows(0);
    return rows.size() == 1 ? sectionOfIndex(rows.front()) : NoSection;
}

void LibrarySectionSourceListView::selectSection(LibrarySection section)
{
    QItemSelectionModel* selection = itemView()->selectionModel();
    if (!selection)
        return;
    if (section == NoSection) {
        selection->clear();
        return;
    }
    const int row = rowOfSection(section);
    if (row >= 0)
        selection->select(itemView()->model()->index(row, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int LibrarySectionSourceListView::rowOfSection(LibrarySection section) const
{
    const QAbstractItemModel* shown = itemView()->model();
    if (!shown)
        return -1;
    for (int row = 0; row < shown->rowCount(); ++row)
        if (sectionOfIndex(shown->index(row, 0)) == section)
            return row;
    return -1;
}

LibrarySection LibrarySectionSourceListView::sectionAtRow(int row) const
{
    const QAbstractItemModel* shown = itemView()->model();
    if (!shown || row < 0 || row >= shown->rowCount())
        return NoSection;
    return sectionOfIndex(shown->index(row, 0));
}

void LibrarySectionSourceListView::setSectionVisible(LibrarySection section, bool visible)
{
    if (visible)
        m_filter->hiddenSections.erase(section);
    else
        m_filter->hiddenSections.insert(section);
    m_filter->changed();
}

// ---------------------------------------------------------------------------

LibrarySectionHost::~LibrarySectionHost() = default;

LibrarySectionSource::LibrarySectionSource(LibrarySectionHost& host) : m_host(host) { m_host.addSectionSource(this); }

// The controller outlives its navigator but must never call a source
// that is gone.
LibrarySectionSource::~LibrarySectionSource() { m_host.unregisterSource(this); }

void LibrarySectionSource::clearSelection() {}

void LibrarySectionSource::selectSection(LibrarySection) {}

bool LibrarySectionSource::handlesSection(LibrarySection) const { return false; }

void LibrarySectionSource::onSectionSelected(LibrarySection section) { m_host.setSection(section); }
