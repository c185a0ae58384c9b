// Painting, renaming, expanding and dropping in the compare window's list.
#include "InkBooks/InksCompareListView.h"

#include "InkBooks/InksCompareModels.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemLabelTextEdit.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws the cells of the compare list and turns clicks and drops on them into a change of a pair
// or a signal. The delegate works from a cell's item and its pair: the pair's expanded flag sets
// the cell height, the triangle picture and which rows of text appear, so a new layout has to
// follow a click that changes it. paint() draws a whole cell and leaves swatch and texts to
// paintContents(), which also makes the drag picture. The view toggles pairs on mouse release and
// passes a dropped ink to the listeners of inkDropped without changing the list itself.
QString triangleName(bool expanded, bool selected)
{
    return QStringLiteral(":/DisclosureTriangle%1Icon%2.png")
        .arg(expanded ? QStringLiteral("Open") : QStringLiteral("Closed"),
             selected ? QStringLiteral("_dark") : QString());
}

QFont cellFont(bool bold)
{
    QFont font;
    font.setPointSize(10);
    font.setBold(bold);
    return font;
}

InksCompareItemPtr itemOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<InksCompareItem>(itemModelFromIndex(index));
}

// An index without an item or a pair counts as expanded, so size and label code can ask about it
// without a check of its own and gets the tall layout.
bool isExpanded(const InksCompareItemPtr& item) { return !item || !item->pair || item->pair->isExpanded(); }

int triangleWidth(bool expanded) { return QPixmap(triangleName(expanded, false)).width(); }

// The one ink key of a drag; null for anything else.
const ColorObjectKey* singleInkKey(const QMimeData* data)
{
    // Drags of several objects are refused as well as foreign data. The result does not own the
    // key, so it is meant for use while the drag event is being handled.
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().size() != 1)
        return nullptr;
    const ColorObjectKeyPtr& key = keys->keys().front();
    const auto object = key ? key->colorObject() : nullptr;
    return object && object->isInk() ? key.get() : nullptr;
}

} // namespace

InksCompareItemDelegate::InksCompareItemDelegate(QAbstractItemView* view) : IconItemDelegate(view)
{
    setFramed(false);
    setCaptionVisible(false);
    setDataSetter([this](const QModelIndex& index, const QVariant& value) { return onLabelEdited(index, value); });
}

InksCompareItemDelegate::~InksCompareItemDelegate() = default;

QSize InksCompareItemDelegate::iconSize(const QModelIndex& index, int) const
{
    return QSize(300, isExpanded(itemOf(index)) ? 75 : 30);
}

QRect InksCompareItemDelegate::disclosureColumnRect(const QRect& itemRect) const
{
    // The triangle is drawn 6 pixels in from the left, and the 12 leaves another 6 on its right: a
    // picture 10 wide, say, gives a column of 22. The open triangle is measured whatever the
    // pair's state, so the column does not shift when a pair is toggled.
    return QRect(itemRect.left(), itemRect.top(), triangleWidth(true) + 12, itemRect.height());
}

QRect InksCompareItemDelegate::disclosureTriangleRect(const QModelIndex& index, const QRect& itemRect) const
{
    const InksCompareItemPtr item = itemOf(index);
    // Only the upper cell of a pair carries the triangle. The null rectangle returned otherwise
    // contains no point, so the hit test in mouseReleaseEvent() fails for the lower cell.
    if (!item || item->slot != 0)
        return QRect();
    return QRect(QPoint(itemRect.left() + 6, itemRect.top() + 6), QPixmap(triangleName(true, false)).size());
}

QRect InksCompareItemDelegate::labelRect(const QRect& itemRect, const QModelIndex& index) const
{
    const int tw = triangleWidth(isExpanded(itemOf(index)));
    // Both corners belong to the rectangle, so it is 12 pixels high (6 to 17). The offset of 84
    // has to stay equal to the one of textLeft in paintContents(), or the editor would open beside
    // the painted name.
    return QRect(QPoint(itemRect.left() + tw + 84, itemRect.top() + 6),
                 QPoint(itemRect.right() + tw, itemRect.top() + 17));
}

QRect InksCompareItemDelegate::captionRect(const QRect& itemRect, const QModelIndex& index) const
{
    const QRect label = labelRect(itemRect, index);
    const InksCompareItemPtr item = itemOf(index);
    return QFontMetrics(cellFont(true))
        .boundingRect(label, Qt::AlignLeft | Qt::AlignVCenter, item ? item->displayName() : QString());
}

QWidget* InksCompareItemDelegate::createCaptionEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    return new ItemLabelTextEdit(parent, labelRect(option.rect, index).width(), 100, 0, cellFont(true));
}

void InksCompareItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    const QRect r = captionRect(option.rect, index);
    // Only the position is set here; the width was already handed to the editor in
    // createCaptionEditor().
    editor->move(r.x() - 5, r.y() - 1);
}

bool InksCompareItemDelegate::onLabelEdited(const QModelIndex& index, const QVariant& value)
{
    const InksCompareItemPtr item = itemOf(index);
    if (!item)
        return false;
    // An empty text is accepted too: it removes the custom name, and displayName() then falls back
    // to the name of the ink.
    item->setName(value.toString());
    return true;
}

void InksCompareItemDelegate::paintContents(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index, bool dragging) const
{
    const InksCompareItemPtr item = itemOf(index);
    if (!item)
        return;
    const bool expanded = isExpanded(item);
    const int tw = triangleWidth(expanded);
    const QRect& r = option.rect;
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom(), width = right - left + 1;
    const QBrush brush = backgroundBrush(option, index);
    painter->fillRect(QRect(QPoint(left + tw + 12, top), QPoint(right, bottom)), brush);

    const QColor swatch = item->hasInk ? item->color : QColor(220, 220, 220);
    // The insets make the two swatches of a pair meet at the cell boundary. In a cell 75 high
    // (rows 0 to 74) slot 0 fills rows 4 to 74 and slot 1 rows 0 to 70. A dragged ink stands
    // alone, so its swatch keeps a margin at both ends: rows 4 to 70.
    int t = 4, b = 4;
    if (!(item->hasInk && dragging) && item->slot == 1)
        t = 0;
    if (item->hasInk && dragging)
        b = 8;
    painter->fillRect(QRect(QPoint(left + tw + 18, top + t), QPoint(left + tw + 18 + 59, bottom + t - b)), swatch);

    // The swatch covers the offsets tw + 18 to tw + 77, so the text starts after a gap of 6
    // pixels. The kind row starts at 30, which is already below a collapsed cell of 30 rows; that
    // is why only the name is painted there.
    const int textLeft = left + tw + 84, textWidth = width - 84;
    const QRect nameRow(textLeft, top + 6, textWidth, 18);
    const QRect kindRow(textLeft, top + 30, textWidth, 18);
    const QRect labRow(textLeft, top + 54, textWidth, 12);
    const QRect hintRow(QPoint(textLeft, top + 6), QPoint(textLeft + textWidth - 1, bottom - 6));
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = owner() && owner()->hasFocus();
    const QColor strong = selected && focused ? QColor(Qt::white) : QColor(Qt::black);

    if (item->hasInk) {
        painter->setFont(cellFont(true));
        painter->setPen(strong);
        // While the name is being edited the editor stands in its place, and the painted text
        // would show around it.
        if (editingIndex() != index)
            painter->drawText(nameRow, Qt::AlignLeft | Qt::AlignVCenter, item->displayName());
        if (expanded) {
            painter->setFont(cellFont(false));
            painter->setPen(selected && focused ? QColor(Qt::white)
                            : selected          ? QColor(Qt::darkGray)
                                                : QColor(Qt::gray));
            painter->drawText(kindRow, Qt::AlignLeft | Qt::AlignVCenter, item->kindText());
            painter->setPen(strong);
            painter->drawText(labRow, Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("L: %1   a: %2   b: %3")
                                  .arg(formatDouble(item->lab[0], 1, 0), formatDouble(item->lab[1], 1, 0),
                                       formatDouble(item->lab[2], 1, 0)));
        }
    } else {
        painter->setFont(cellFont(true));
        painter->setPen(selected && focused ? QColor(Qt::white)
                        : selected          ? QColor(Qt::darkGray)
                                            : QColor(Qt::lightGray));
        painter->drawText(hintRow, (expanded ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                          translateToQString("DRAG AN INK HERE"));
    }
}

void InksCompareItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const InksCompareItemPtr item = itemOf(index);
    if (!item || !item->pair)
        return;
    // Clip, font and pens are changed below, and the view goes on to paint other cells with the
    // same painter. The early return has to stay above this line, so that each save() meets its
    // restore().
    painter->save();
    const QBrush brush = backgroundBrush(option, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QPixmap triangle(triangleName(item->pair->isExpanded(), selected));
    const int tw = triangle.width();
    painter->fillRect(option.rect, brush);
    paintContents(painter, option, index, false);
    const QRect& r = option.rect;
    if (item->slot == 0)
        painter->drawPixmap(r.left() + 6, r.top() + 6, triangle);

    const QPixmap bubble(QStringLiteral(":/GreyBubble.png"));
    const int bw = bubble.width(), bh = bubble.height();
    if (item->slot == 1) {
        painter->setPen(Qt::lightGray);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    } else {
        // The bottom row is first painted in the background colour from just past the swatch, then
        // the grey line is drawn shorter, which leaves a gap beside the swatch and one before the
        // bubble.
        painter->setPen(QPen(brush, 0, Qt::SolidLine));
        painter->drawLine(r.left() + tw + 78, r.bottom(), r.right(), r.bottom());
        painter->setPen(Qt::lightGray);
        painter->drawLine(r.left() + tw + 84, r.bottom(), r.right() - bw - 12, r.bottom());
    }
    // Both cells compute the same place for the bubble. If the upper cell covers rows 0 to 74 and
    // the lower one starts at 75, a bubble 20 high starts at 74 - 10 = 64 in the one and at 75 -
    // 10 - 1 = 64 in the other. This relies on the cells touching each other.
    const int y = item->slot == 0 ? r.bottom() - bh / 2 : r.top() - bh / 2 - 1;
    QRect bubbleRect(r.right() - bw - 6, y, bw, bh);
    // Each cell may paint only its own half of the bubble; the other half comes from the
    // neighbour's paint call.
    painter->setClipRect(r, Qt::ReplaceClip);
    painter->drawPixmap(bubbleRect.topLeft(), bubble);

    painter->setFont(cellFont(true));
    painter->setPen(Qt::white);
    const double dE = item->pair->deltaE();
    // Painting is what refreshes this value; the model's WhatsThis text shows it without computing
    // it again.
    item->cachedDeltaE = dE;
    // A negative value is deltaE()'s sign for "no result", for example while one cell of the pair
    // is empty.
    const QString text = dE >= 0 ? formatDouble(dE, 1, 0) : QStringLiteral("-");
    bubbleRect.setLeft(bubbleRect.left() + 10);
    painter->drawText(bubbleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      translateReplacingToQString("DE: %1", Placeholder("%1", text.toStdString()), std::string()));
    painter->restore();
}

InksCompareListView::InksCompareListView(QWidget* parent) : IconListView(parent)
{
    setObjectName(QStringLiteral("INKS COMPARE LIST VIEW"));
    m_delegate = new InksCompareItemDelegate(this);
    m_delegate->setParent(this);
    setSelectionRectVisible(false);
    setColumnCount(1, -1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setAcceptDrops(true);
    setDragEnabled(true);
}

InksCompareListView::~InksCompareListView() = default;

void InksCompareListView::setPairModel(const boost::shared_ptr<InksComparePairListModel>& model)
{
    m_pairModel = model;
    if (model)
        setModel(model->itemListModel());
}

void InksCompareListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = rawIndexAt(at);
    // A press in the triangle's column is kept from the base class, so it neither changes the
    // selection nor starts a drag or an edit. The toggle itself waits for the release.
    if (index.isValid() && m_delegate->disclosureColumnRect(visualRect(index)).contains(at)) {
        event->ignore();
        return;
    }
    IconListView::mousePressEvent(event);
}

void InksCompareListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = rawIndexAt(at);
    if (index.isValid()) {
        const QRect rect = visualRect(index);
        const InksCompareItemPtr item = itemOf(index);
        if (event->button() == Qt::LeftButton && item && item->pair
            && m_delegate->disclosureTriangleRect(index, rect).contains(at)) {
            // With the control key, all pairs take the new state of the clicked one instead of
            // each being inverted: a click on a collapsed pair expands the whole list, including
            // pairs that are open already.
            const bool expand = !item->pair->isExpanded();
            if ((event->modifiers() & Qt::ControlModifier) && m_pairModel) {
                for (int i = 0; i < m_pairModel->size(); ++i)
                    m_pairModel->pair(i)->setExpanded(expand);
            } else {
                item->pair->setExpanded(expand);
            }
            // The cell heights have changed, so the layout is redone at once and not left for the
            // next pass of the event loop.
            scheduleDelayedItemsLayout();
            executeDelayedItemsLayout();
            event->ignore();
            return;
        }
        // Covers the rest of the column, such as the area beside a lower cell, so that the base
        // class does not see a release whose press it was never given.
        if (m_delegate->disclosureColumnRect(rect).contains(at)) {
            event->ignore();
            return;
        }
    }
    IconListView::mouseReleaseEvent(event);
}

void InksCompareListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(colorObjectKeyArrayMimeType())) {
        QAbstractItemView::dragEnterEvent(event);
        return;
    }
    // A drag that is not accepted here brings no move or drop events to this widget, so an array
    // with several keys, or with an object that is no ink, is turned away at the border.
    if (colorObjectKeyArrayOf(event->mimeData()) && singleInkKey(event->mimeData()))
        event->acceptProposedAction();
}

void InksCompareListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void InksCompareListView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(colorObjectKeyArrayMimeType())) {
        IconListView::dropEvent(event);
        return;
    }
    const ColorObjectKey* key = singleInkKey(event->mimeData());
    if (!key)
        return;
    const auto ink = boost::dynamic_pointer_cast<InkModel>(key->colorObject());
    // The positions must match those written by InksCompareListModel::mimeData(): 0 name, 1 custom
    // name, 2 measured, 3 Lab ink.
    const QVariant name = key->value(0), hasName = key->value(1), measured = key->value(2), lab = key->value(3);
    event->acceptProposedAction();
    // The signal takes the flag for a custom name last, unlike the order in the key. Slots run
    // inside this call, and the event is valid only until it returns.
    inkDropped(ink, event, name, measured, lab, hasName);
}

void InksCompareListView::renderItem(const QModelIndex& index, QPaintDevice* device)
{
    QStyleOptionViewItem option;
    // The corner points are inclusive, hence the - 1 to cover exactly the device.
    option.rect = QRect(QPoint(0, 0), QPoint(device->width() - 1, device->height() - 1));
    option.state = QStyle::State_Selected;
    QPainter painter(device);
    // Calling paintContents() directly leaves out the triangle, the separator line and the bubble,
    // which belong to the pair and not to the dragged ink.
    m_delegate->paintContents(&painter, option, index, true);
}
