// The columns a colour-object list can show beside the name column (kind,
// creation and modification dates, description, keywords), their
// factories, and the ready-made column set of the selector lists. Every cell
// reads its row's ColorObjectItem, which formats the texts.
#pragma once

#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

using ColumnDelegatePtr = boost::shared_ptr<ColumnDelegate>;

class KindColumnDelegate : public ColumnDelegate
{
public:
    KindColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DateCreatedColumnDelegate : public ColumnDelegate
{
public:
    DateCreatedColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DateModifiedColumnDelegate : public ColumnDelegate
{
public:
    DateModifiedColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DescriptionColumnDelegate : public ColumnDelegate
{
public:
    DescriptionColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class KeywordsColumnDelegate : public ColumnDelegate
{
public:
    // Editable on a click into a selected cell.
    KeywordsColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // An edited text replaces the object's keywords: split at commas,
    // trimmed, empty pieces dropped. True once stored, whatever the
    // database answered; false without an object or for another role.
    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override;
    // Cells are edited in a KeywordsListEdit.
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
};

// The keywords of a comma-separated text: trimmed, empty pieces dropped,
// sorted (UTF-8).
std::set<std::string> splitKeywordList(const QString& text);

ColumnDelegatePtr createKindColumnDelegate();
ColumnDelegatePtr createDateCreatedColumnDelegate();
ColumnDelegatePtr createDateModifiedColumnDelegate();
ColumnDelegatePtr createDescriptionColumnDelegate();
ColumnDelegatePtr createKeywordsColumnDelegate();
ColumnDelegatePtr createReadOnlyKeywordsColumnDelegate();
ColumnDelegatePtr createGroupColumnDelegate();

// The name column, and the read-only keywords column while the keyword
// database is open (asked each time).
std::vector<ColumnDelegatePtr> createColorObjectColumnDelegates();
