#include "Strategies/ExceptionsSelection.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace {
bool sameInk(const InkModelPtr& a, const InkModelPtr& b) { return a && b && a->isSameObject(*b); }

bool containsInk(const ExceptionsSelection::Inks& inks, const InkModelPtr& ink)
{
    return std::any_of(inks.begin(), inks.end(), [&ink](const InkModelPtr& used) { return sameInk(used, ink); });
}

InkModelPtr inkOfEntry(const ColorObjectModelPtr& object)
{
    if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
        return entry->ink();
    return boost::dynamic_pointer_cast<InkModel>(object);
}

} // namespace

ExceptionsSelection::ExceptionsSelection(boost::shared_ptr<StrategyEditorModel> editorModel,
                                         boost::shared_ptr<ConvertSpotColorsModel> convertModel,
                                         boost::shared_ptr<ExceptionsListModel> listModel, ExceptionsListView* listView)
    : m_editorModel(std::move(editorModel)), m_convertModel(std::move(convertModel)), m_listModel(std::move(listModel)),
      m_listView(listView)
{}

bool ExceptionsSelection::isEditable() const { return m_editorModel && !m_editorModel->isReadOnly(); }

ExceptionItemPtr ExceptionsSelection::itemOfRow(const QModelIndex& index)
{
    return ExceptionItemColumnDelegate::itemOf(index);
}

QModelIndexList ExceptionsSelection::selectedRows() const
{
    return m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows(0) : QModelIndexList();
}

bool ExceptionsSelection::hasEditableSelection() const { return isEditable() && !selectedRows().isEmpty(); }

bool ExceptionsSelection::canAssignInk() const
{
    const QModelIndexList rows = selectedRows();
    if (!isEditable() || rows.size() != 1)
        return false;
    const ExceptionItemPtr item = itemOfRow(rows.front());
    return item && !item->isAddRow && item->ink() && item->ink()->isMissing();
}

bool ExceptionsSelection::hasExceptions() const { return isEditable() && m_listModel->rowCount() > 1; }

bool ExceptionsSelection::containsTypeThreeOrMinusOne() const
{
    if (!isEditable() || m_listModel->rowCount() <= 1)
        return false;
    for (int row = 0; row < m_listModel->size(); ++row) {
        const ExceptionItemPtr item = m_listModel->itemAt(row);
        if (item && !item->isAddRow && (item->type() == 3 || item->type() == -1))
            return true;
    }
    return false;
}

bool ExceptionsSelection::selectionHasConversionValues() const
{
    if (!isEditable())
        return false;
    for (const QModelIndex& row : selectedRows()) {
        const ExceptionItemPtr item = itemOfRow(row);
        if (item && !item->isAddRow && item->type() != 1 && item->type() != 4)
            return true;
    }
    return false;
}

QList<QModelIndex> ExceptionsSelection::rowsWithoutValues(const QModelIndexList& rows) const
{
    QList<QModelIndex> out;
    for (const QModelIndex& row : rows) {
        const ExceptionItemPtr item = itemOfRow(row);
        if (item && !item->valuesLoaded)
            out.push_back(row);
    }
    return out;
}

bool ExceptionsSelection::hasRowsWithoutValues(const QModelIndexList& rows) const
{
    return !rowsWithoutValues(rows).isEmpty();
}

std::vector<InkBookModelPtr> ExceptionsSelection::inkBooksOfferingInk(const InkModelPtr& ink) const
{
    std::vector<InkBookModelPtr> out;
    if (!ink)
        return out;
    const Inks used = usedInks();
    const std::string name = ink->inkName();
    const auto& books = colorObjectDatabaseModel()->inkBooks();
    for (int b = 0; books && b < books->childCount(); ++b) {
        const auto book = boost::dynamic_pointer_cast<InkBookModel>(books->childAt(b));
        for (int e = 0; book && e < book->numEntries(); ++e) {
            const InkModelPtr other = inkOfEntry(book->entryAt(e));
            if (other && other->inkName() == name && !containsInk(used, other)) {
                out.push_back(book);
                break;
            }
        }
    }
    return out;
}

ExceptionsSelection::Inks ExceptionsSelection::usedInks() const
{
    Inks inks;
    for (int row = 0; row < m_listModel->size(); ++row)
        if (const ExceptionItemPtr item = m_listModel->itemAt(row))
            inks.push_back(item->ink());
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (strategy)
        for (const ProfileModelPtr& profile : {strategy->sourceProfileOrNull(), strategy->destinationProfileOrNull()})
            if (profile)
                for (const InkModelPtr& ink : profile->inks())
                    inks.push_back(ink);
    return inks;
}
