#include "InkBooks/InksOfBookViews.h"

#include "InkBooks/InkCopy.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>

namespace {

InkBookModelPtr inkBookOf(const boost::shared_ptr<ColorObjectWithChildrenModel>& parent)
{
    return parent && parent->isInkBook() ? boost::dynamic_pointer_cast<InkBookModel>(parent) : InkBookModelPtr();
}

InkModelPtr copyableInk(const ColorObjectKeyPtr& key)
{
    const ColorObjectModelPtr object = key ? key->colorObject() : ColorObjectModelPtr();
    if (!object || !object->isInk() || !object->isCopyable())
        return InkModelPtr();
    return boost::dynamic_pointer_cast<InkModel>(object);
}

// The dropped copyable inks with the names their keys propose, copied into
// the book; the copies are announced through copied.
bool copyDroppedInks(const QMimeData* data, const InkBookModelPtr& book, InksCopiedSignal& copied)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().empty())
        return false;
    std::vector<InkModelPtr> inks;
    std::vector<std::string> names;
    for (const ColorObjectKeyPtr& key : keys->keys()) {
        if (const InkModelPtr ink = copyableInk(key)) {
            const QVariant name = key->value(0);
            names.push_back(name.isValid() ? name.toString().toStdString() : std::string());
            inks.push_back(ink);
        }
    }
    if (inks.empty() || !book)
        return false;
    const std::vector<InkModelPtr> copies = copyInksIntoInkBook(nullptr, book, inks, &names);
    copied(copies);
    return !copies.empty();
}

// Decided once on entering: a writable book and at least one copyable ink.
void enterInkDrag(QDragEnterEvent* event, const InkBookModelPtr& book)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(event->mimeData());
    if (book && !book->isWriteProtected() && keys)
        for (const ColorObjectKeyPtr& key : keys->keys())
            if (copyableInk(key)) {
                event->acceptProposedAction();
                return;
            }
    event->ignore();
}

// Unless the user agrees, the drop goes on as an ignored action, which the
// item view does not hand to the model.
void confirmInkDrop(QWidget* parent, QDropEvent* event)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent, translateToQString("MESSAGE"), translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        event->setDropAction(Qt::IgnoreAction);
}

} // namespace

InksListModel::InksListModel() = default;

InksListModel::~InksListModel() = default;

InkBookModelPtr InksListModel::inkBook() const { return inkBookOf(parentModel()); }

bool InksListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&)
{
    return action != Qt::IgnoreAction && copyDroppedInks(data, inkBook(), inksCopied);
}

InksIconListModel::InksIconListModel() = default;

InksIconListModel::~InksIconListModel() = default;

InkBookModelPtr InksIconListModel::inkBook() const { return inkBookOf(parentModel()); }

Qt::ItemFlags InksIconListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ColorObjectIconListQtModel::flags(index);
    if (!index.isValid())
        return result;
    const ColorObjectModelPtr object = colorObjectFromIndex(index);
    if (object && !object->isWriteProtected())
        result |= Qt::ItemIsEditable;
    return result;
}

bool InksIconListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&)
{
    return action != Qt::IgnoreAction && copyDroppedInks(data, inkBook(), inksCopied);
}

// ---------------------------------------------------------------------------

InksListView::InksListView(QWidget* parent) : ColorObjectListView(parent) { setAcceptDrops(true); }

InksListView::~InksListView() = default;

void InksListView::dragEnterEvent(QDragEnterEvent* event)
{
    const auto model = boost::dynamic_pointer_cast<InksListModel>(listModel());
    enterInkDrag(event, model ? model->inkBook() : InkBookModelPtr());
}

void InksListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void InksListView::dropEvent(QDropEvent* event)
{
    confirmInkDrop(this, event);
    ColorObjectListView::dropEvent(event);
}

InksIconListView::InksIconListView(QWidget* parent) : ColorObjectIconListView(parent) { setAcceptDrops(true); }

InksIconListView::~InksIconListView() = default;

void InksIconListView::dragEnterEvent(QDragEnterEvent* event)
{
    const auto model = boost::dynamic_pointer_cast<InksIconListModel>(sourceModel());
    enterInkDrag(event, model ? model->inkBook() : InkBookModelPtr());
}

void InksIconListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void InksIconListView::dropEvent(QDropEvent* event)
{
    confirmInkDrop(this, event);
    ColorObjectIconListView::dropEvent(event);
}

void InksIconListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    commitData(editor);
    IconListView::closeEditor(editor, hint);
}
