#include "InkBooks/InkCopy.h"

#include "Keywords/ObjectMetaData.h"

#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/ViewHelpers.h"
#include "AppServices/TextLookup.h"

#include <tuple>

namespace {

std::vector<InkModelPtr> copyWith(QWidget* parent, const InkBookModelPtr& book, const std::vector<InkModelPtr>& inks,
                                  const std::vector<std::string>* names, const int* position)
{
    if (!book || inks.empty())
        return {};
    const ColorObjectModelList sources(inks.begin(), inks.end());
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("COPYING INKS..."));
    std::vector<std::string> stored;
    runWithProgressDialog(
        parent, &progress,
        [&] {
            stored = position ? book->addInksAt(sources, position[0], position[1], position[2], names, &progress)
                              : book->addInks(sources, names, &progress);
        },
        false, false, nullptr, 1000);
    const std::vector<InkModelPtr> copies = book->syncInks(stored);
    // Keywords go over only when every copy can be matched with its source.
    if (copies.size() == inks.size())
        for (std::size_t i = 0; i < copies.size(); ++i)
            copies[i]->storeKeywordsAndCollections(inks[i]->databaseRecord(), true);
    return copies;
}

std::tuple<int, int, int> positionOf(const InkBookEntryModel& entry)
{
    return {entry.page(), entry.column(), entry.row()};
}

InkBookEntryModelPtr entryOfRow(const QModelIndex& index)
{
    const auto ink = boost::dynamic_pointer_cast<InkModel>(colorObjectFromIndex(index));
    return ink ? ink->positionInBook() : InkBookEntryModelPtr();
}

} // namespace

std::vector<InkModelPtr> copyInksIntoInkBook(QWidget* parent, const InkBookModelPtr& book,
                                             const std::vector<InkModelPtr>& inks,
                                             const std::vector<std::string>* names)
{
    return copyWith(parent, book, inks, names, nullptr);
}

std::vector<InkModelPtr> copyInksIntoInkBookAt(QWidget* parent, const InkBookModelPtr& book,
                                               const std::vector<InkModelPtr>& inks,
                                               const std::vector<std::string>* names, int page, int column, int row)
{
    const int position[3] = {page, column, row};
    return copyWith(parent, book, inks, names, position);
}

bool inkBookEntryLessThan(const InkBookEntryModelPtr& left, const InkBookEntryModelPtr& right)
{
    return positionOf(*left) < positionOf(*right);
}

std::optional<std::array<int, 3>> inkBookPositionKey(const QModelIndex& index)
{
    const InkBookEntryModelPtr entry = entryOfRow(index);
    if (!entry)
        return std::nullopt;
    return std::array<int, 3>{entry->page(), entry->column(), entry->row()};
}

bool inkBookPositionLessThan(const QModelIndex& left, const QModelIndex& right)
{
    return inkBookPositionKey(left) < inkBookPositionKey(right);
}
