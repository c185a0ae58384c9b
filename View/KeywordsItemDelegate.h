// The in-place editor of keyword cells: a KeywordsListEdit that shows the
// cell's keywords as a sorted list and writes them back joined with ", ".
#pragma once

#include "Widgets/ItemDelegates.h"

class KeywordsItemDelegate : public BaseItemDelegate
{
public:
    explicit KeywordsItemDelegate(QAbstractItemView* owner);
    ~KeywordsItemDelegate() override;

    // Editors other than a KeywordsListEdit are left alone.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
