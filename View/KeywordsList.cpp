// Rows, column, model and view of the keyword list.
#include "View/KeywordsList.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <boost/make_shared.hpp>

KeywordItem::KeywordItem(const std::string& name) : name(name) {}

KeywordItem::~KeywordItem() = default;

const KeywordItem* keywordItemOfIndex(const QModelIndex& index)
{
    const ItemModelPtr item = index.data(ItemModelRole).value<ItemModelPtr>();
    return dynamic_cast<const KeywordItem*>(item.get());
}

KeywordNameColumnDelegate::KeywordNameColumnDelegate() = default;

KeywordNameColumnDelegate::~KeywordNameColumnDelegate() = default;

QVariant KeywordNameColumnDelegate::headerData(int role) const
{
    if (role == Qt::DisplayRole)
        return translateToQString("KEYWORD");
    return QVariant();
}

QVariant KeywordNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const KeywordItem* item = keywordItemOfIndex(index);
    return item ? QVariant(qStringFromStdString(item->name)) : QVariant();
}

KeywordsListQtModel::KeywordsListQtModel() : ListQtModel(0)
{
    auto column = boost::make_shared<KeywordNameColumnDelegate>();
    column->setWidth(220);
    setColumns({column});
}

KeywordsListQtModel::~KeywordsListQtModel() = default;

KeywordsListView::KeywordsListView(QWidget* parent) : ListView(parent)
{
    setFrameStyle(QFrame::Plain);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

KeywordsListView::~KeywordsListView() = default;
