// The kind, date, description and keywords columns of colour-object lists.
// They answer only the roles named here: no base colours, no tool tips.
#include "View/ColorObjectListColumns.h"

#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/KeywordsItemDelegate.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "AppServices/TextUtilities.h"
#include "Models/ColorObjectModel.h"
#include "Models/KeywordsDatabase.h"

#include <QAbstractItemView>

namespace {

constexpr int DescriptionColumnWidth = 200;

// The item's text for the display role, and for the edit role too where
// the column offers it.
template <class Text>
QVariant itemText(const QModelIndex& index, int role, bool withEditRole, Text text)
{
    if (!index.isValid() || !(role == Qt::DisplayRole || (withEditRole && role == Qt::EditRole)))
        return QVariant();
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item ? QVariant(text(*item)) : QVariant();
}

void describe(ColumnDelegate& column, int width, const char* title)
{
    column.setWidth(width);
    column.setTitle(translateToQString(title));
}

} // namespace

KindColumnDelegate::KindColumnDelegate() { describe(*this, ViewMetrics::kindColumnWidth(), "KIND"); }

QVariant KindColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return itemText(index, role, false, [](const ColorObjectItem& item) { return item.kindString(); });
}

DateCreatedColumnDelegate::DateCreatedColumnDelegate()
{
    describe(*this, ViewMetrics::dateColumnWidth(), "CREATED ON");
}

QVariant DateCreatedColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return itemText(index, role, false, [](const ColorObjectItem& item) { return item.createdDateString(); });
}

DateModifiedColumnDelegate::DateModifiedColumnDelegate()
{
    describe(*this, ViewMetrics::dateColumnWidth(), "LAST MODIFIED");
}

QVariant DateModifiedColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return itemText(index, role, false, [](const ColorObjectItem& item) { return item.modifiedDateString(); });
}

DescriptionColumnDelegate::DescriptionColumnDelegate() { describe(*this, DescriptionColumnWidth, "DESCRIPTION"); }

QVariant DescriptionColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return itemText(index, role, true, [](const ColorObjectItem& item) { return item.descriptionString(); });
}

KeywordsColumnDelegate::KeywordsColumnDelegate()
{
    describe(*this, ViewMetrics::keywordsColumnWidth(), "KEYWORDS");
    setEditable(true);
    setEditTriggers(QAbstractItemView::SelectedClicked);
}

QVariant KeywordsColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return itemText(index, role, true, [](const ColorObjectItem& item) { return item.keywordsString(); });
}

bool KeywordsColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    const boost::shared_ptr<ColorObjectModel> object = item ? item->colorObject() : nullptr;
    if (!object)
        return false;
    // A failed store is logged by the model; the column does not report it.
    object->storeKeywords(splitKeywordList(value.toString()), true);
    return true;
}

// Keyword names never hold a comma, but splitCommaList keeps a comma at the
// very end of the text on the last piece; a blank after it makes that comma
// end its piece like every other (the blank itself is skipped).
std::set<std::string> splitKeywordList(const QString& text) { return splitCommaList(qStringToStdString(text) + ' '); }

QAbstractItemDelegate* KeywordsColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    return itemView ? new KeywordsItemDelegate(itemView) : nullptr;
}

ColumnDelegatePtr createKindColumnDelegate() { return ColumnDelegatePtr(new KindColumnDelegate); }

ColumnDelegatePtr createDateCreatedColumnDelegate() { return ColumnDelegatePtr(new DateCreatedColumnDelegate); }

ColumnDelegatePtr createDateModifiedColumnDelegate() { return ColumnDelegatePtr(new DateModifiedColumnDelegate); }

ColumnDelegatePtr createDescriptionColumnDelegate() { return ColumnDelegatePtr(new DescriptionColumnDelegate); }

ColumnDelegatePtr createKeywordsColumnDelegate() { return ColumnDelegatePtr(new KeywordsColumnDelegate); }

ColumnDelegatePtr createReadOnlyKeywordsColumnDelegate()
{
    ColumnDelegatePtr column(new KeywordsColumnDelegate);
    column->setWidth(ViewMetrics::keywordsColumnWidth());
    column->setEditable(false);
    return column;
}

ColumnDelegatePtr createGroupColumnDelegate() { return ColumnDelegatePtr(new GroupColumnDelegate); }

std::vector<ColumnDelegatePtr> createColorObjectColumnDelegates()
{
    std::vector<ColumnDelegatePtr> columns{createColorObjectNameColumnDelegate()};
    if (KeywordsDatabase::isInitialized())
        columns.push_back(createReadOnlyKeywordsColumnDelegate());
    return columns;
}
