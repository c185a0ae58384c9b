#include "InkBooks/InkBooksViews.h"

#include "AppServices/LogStreams.h"

#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/InksCompareControl.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/IconItemDelegate.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMessageBox>

#include <boost/shared_ptr.hpp>

#include <ostream>

namespace {

// The dropped inks that may be copied, in drag order; an ink-book entry
// stands for its ink.
std::vector<InkModelPtr> copyableDraggedInks(const QMimeData* data, bool firstOnly)
{
    std::vector<InkModelPtr> inks;
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys)
        return inks;
    for (const ColorObjectKeyPtr& key : keys->keys()) {
        ColorObjectModelPtr object = key ? key->colorObject() : ColorObjectModelPtr();
        if (object && object->isInkBookEntry())
            if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
                object = entry->ink();
        if (!object || !object->isInk() || !object->isCopyable())
            continue;
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            inks.push_back(ink);
        if (firstOnly && !inks.empty())
            break;
    }
    return inks;
}

using TargetRule = InkBookModelPtr (*)(const ColorObjectModelPtr&);

// The drag may rest on the index when it holds a writable target book and
// the drag carries a copyable ink.
void moveOverInkBook(QDragMoveEvent* event, const QModelIndex& index, TargetRule rule)
{
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    const InkBookModelPtr book = object ? rule(object) : InkBookModelPtr();
    if (book && !book->isWriteProtected() && !copyableDraggedInks(event->mimeData(), true).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// Asked before the item view's own drop handling; any answer but Yes turns
// the drop into an ignored action, which the view does not pass on.
void confirmCopyInto(QWidget* parent, QDropEvent* event, const QModelIndex& index, TargetRule rule)
{
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    const InkBookModelPtr book = object ? rule(object) : InkBookModelPtr();
    if (!book)
        return;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(parent, translateToQString("MESSAGE"),
                              translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS INTO '%1'?")
                                  .arg(QString::fromStdString(book->name())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        event->setDropAction(Qt::IgnoreAction);
}

bool copyDroppedInksInto(const QMimeData* data, const QModelIndex& parent, TargetRule rule,
                         InkBooksCopiedSignal& copied)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().empty())
        return false;
    const std::vector<InkModelPtr> inks = copyableDraggedInks(data, false);
    if (inks.empty() || !parent.isValid())
        return false;
    const ColorObjectModelPtr object = colorObjectFromIndex(parent);
    const InkBookModelPtr book = object ? rule(object) : InkBookModelPtr();
    if (!book)
        return false;
    const std::vector<InkModelPtr> copies = copyInksIntoInkBook(nullptr, book, inks, nullptr);
    copied(copies);
    return !copies.empty();
}

QPoint positionOf(const QDropEvent* event) { return event->position().toPoint(); }

} // namespace

InkBookModelPtr inkBookOfRow(const ColorObjectModelPtr& object)
{
    return object && object->isInkBook() ? boost::dynamic_pointer_cast<InkBookModel>(object) : InkBookModelPtr();
}

InkBookModelPtr targetInkBookOfRow(const ColorObjectModelPtr& object)
{
    if (InkBookModelPtr book = inkBookOfRow(object))
        return book;
    if (object && object->isInk())
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            return ink->inkBook();
    return InkBookModelPtr();
}

bool isDesignerInkBook(const ColorObjectModelPtr& object)
{
    const InkBookModelPtr book = inkBookOfRow(object);
    return book && book->bookName() == "designer";
}

QModelIndexList selectedRowsOf(const QAbstractItemView* view)
{
    if (!view || !view->selectionModel())
        return {};
    return view->selectionModel()->selectedRows(0);
}

namespace {

template <class Text>
bool lessByText(const QModelIndex& left, const QModelIndex& right, Text text)
{
    const ColorObjectModelPtr a = colorObjectFromIndex(left);
    const ColorObjectModelPtr b = colorObjectFromIndex(right);
    if (!a || !b)
        return !a && b;
    return QString::fromStdString(text(*a)).compare(QString::fromStdString(text(*b))) < 0;
}

} // namespace

bool colorObjectLessByName(const QModelIndex& left, const QModelIndex& right)
{
    return lessByText(left, right, [](const ColorObjectModel& o) { return o.name(); });
}

bool colorObjectLessByKind(const QModelIndex& left, const QModelIndex& right)
{
    return lessByText(left, right, [](const ColorObjectModel& o) { return o.typeName(); });
}

void compareInksInNewSession(const std::vector<InkModelPtr>& inks)
{
    InksCompareControl* control = InksCompareControl::instance();
    const InksCompareSessionPtr session = control ? control->newSession() : InksCompareSessionPtr();
    if (!session)
        return;
    session->addInks(std::vector<ColorObjectModelPtr>(inks.begin(), inks.end()));
    session->show();
}

// ---------------------------------------------------------------------------

InkBooksListModel::InkBooksListModel(int mode) : ColorObjectListQtModel(mode) {}

InkBooksListModel::~InkBooksListModel() = default;

bool InkBooksListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent)
{
    return copyDroppedInksInto(data, parent, &targetInkBookOfRow, inksCopied);
}

Qt::ItemFlags InkBooksListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ColorObjectListQtModel::flags(index);
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    if (!object)
        return result;
    if (!object->isWriteProtected())
        result |= Qt::ItemIsDropEnabled;
    if (isDesignerInkBook(object))
        result &= ~Qt::ItemIsEditable;
    return result;
}

InkBooksIconListModel::InkBooksIconListModel() = default;

InkBooksIconListModel::~InkBooksIconListModel() = default;

bool InkBooksIconListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent)
{
    return copyDroppedInksInto(data, parent, &inkBookOfRow, inksCopied);
}

Qt::ItemFlags InkBooksIconListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ColorObjectIconListQtModel::flags(index);
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    const InkBookModelPtr book = object ? targetInkBookOfRow(object) : InkBookModelPtr();
    if (!book || book->isWriteProtected())
        return result;
    result |= Qt::ItemIsDropEnabled;
    if (object->isInkBook() && !isDesignerInkBook(object))
        result |= Qt::ItemIsEditable;
    return result;
}

// ---------------------------------------------------------------------------

InkBooksListView::InkBooksListView(QWidget* parent) : ColorObjectListView(parent) { setAcceptDrops(true); }

InkBooksListView::~InkBooksListView() = default;

void InkBooksListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!colorObjectKeyArrayOf(event->mimeData())) {
        event->ignore();
        return;
    }
    moveOverInkBook(event, indexAt(positionOf(event)), &targetInkBookOfRow);
}

void InkBooksListView::dropEvent(QDropEvent* event)
{
    confirmCopyInto(this, event, indexAt(positionOf(event)), &targetInkBookOfRow);
    ColorObjectListView::dropEvent(event);
}

InkBooksIconListView::InkBooksIconListView(QWidget* parent) : ColorObjectIconListView(parent) { setAcceptDrops(true); }

InkBooksIconListView::~InkBooksIconListView() = default;

void InkBooksIconListView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = positionOf(event);
    const QModelIndex index = indexAt(position);
    if (!colorObjectKeyArrayOf(event->mimeData()) || !index.isValid() || !iconItemDelegate()
        || !iconItemDelegate()->hitTest(visualRect(index), position, index)) {
        event->ignore();
        return;
    }
    moveOverInkBook(event, index, &inkBookOfRow);
}

void InkBooksIconListView::dropEvent(QDropEvent* event)
{
    confirmCopyInto(this, event, indexAt(positionOf(event)), &inkBookOfRow);
    ColorObjectIconListView::dropEvent(event);
}

// ---------------------------------------------------------------------------

namespace {

boost::shared_ptr<InkBookExportService>& exportServiceSlot()
{
    static boost::shared_ptr<InkBookExportService> service;
    return service;
}

} // namespace

InkBookExportService::~InkBookExportService() = default;

void registerInkBookExportService(boost::shared_ptr<InkBookExportService> service)
{
    exportServiceSlot() = std::move(service);
}

InkBookExportService* inkBookExportService() { return exportServiceSlot().get(); }

void exportInkBooks(QWidget* parent, const std::vector<InkBookModelPtr>& books)
{
    InkBookExportService* service = inkBookExportService();
    if (!service)
        return;
    std::vector<boost::shared_ptr<void>> exporters;
    for (const InkBookModelPtr& book : books) {
        if (!book || !book->isComplete())
            continue;
        std::string error;
        if (boost::shared_ptr<void> exporter = service->makeExporter(book, error))
            exporters.push_back(std::move(exporter));
        else
            logErrorStream() << "Error creating ink book exporter: " << error << std::endl;
    }
    if (exporters.size() != books.size())
        QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                             translateToQString("SOME OF THE SELECTED INK BOOKS CANNOT BE EXPORTED."), QMessageBox::Ok);
    if (!exporters.empty())
        service->exportAll(parent, exporters);
}
