// The keyword list of the keywords manager: one row item per keyword name,
// the one name column, the list's Qt model and its boxed view.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <string>

class KeywordItem : public ItemModel
{
public:
    explicit KeywordItem(const std::string& name);
    ~KeywordItem() override;

    std::string name; // UTF-8
};

class KeywordNameColumnDelegate : public ColumnDelegate
{
public:
    KeywordNameColumnDelegate();
    ~KeywordNameColumnDelegate() override;

    // Only the display role is answered: the translation of "KEYWORD".
    QVariant headerData(int role) const override;
    // Only the display role is answered: the row's keyword name.
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// Flat, with one name column 220 pixels wide.
class KeywordsListQtModel : public ListQtModel
{
public:
    KeywordsListQtModel();
    ~KeywordsListQtModel() override;
};

// Boxed, unsorted, one row at a time.
class KeywordsListView : public ListView
{
public:
    explicit KeywordsListView(QWidget* parent = nullptr);
    ~KeywordsListView() override;
};

// The keyword item of a row of any model over a keywords list, or null.
const KeywordItem* keywordItemOfIndex(const QModelIndex& index);
