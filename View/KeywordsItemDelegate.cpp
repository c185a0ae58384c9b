// The keywords cell editor.
#include "View/KeywordsItemDelegate.h"

#include "View/ColorObjectListColumns.h"
#include "View/KeywordsListEdit.h"

#include "AppServices/TextUtilities.h"

#include <QAbstractItemModel>

KeywordsItemDelegate::KeywordsItemDelegate(QAbstractItemView* owner) : BaseItemDelegate(owner) {}

KeywordsItemDelegate::~KeywordsItemDelegate() = default;

QWidget* KeywordsItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new KeywordsListEdit(parent);
}

void KeywordsItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = dynamic_cast<KeywordsListEdit*>(editor);
    if (!edit)
        return;
    edit->setKeywords(splitKeywordList(index.data(Qt::EditRole).toString()));
}

void KeywordsItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = dynamic_cast<KeywordsListEdit*>(editor);
    if (!edit || !model)
        return;
    std::set<std::string> keywords;
    edit->keywords(keywords);
    model->setData(index, QString::fromStdString(joinWithCommas(keywords)), Qt::EditRole);
}

void KeywordsItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    if (auto* edit = dynamic_cast<KeywordsListEdit*>(editor))
        edit->setGeometry(option.rect);
}
