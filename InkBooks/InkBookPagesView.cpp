#include "AppServices/TextLookup.h"
#include "InkBooks/InkBookPagesView.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "Widgets/ItemPainting.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <boost/make_shared.hpp>
#include <boost/signals2/shared_connection_block.hpp>

#include <algorithm>
#include <memory>

namespace {

InkBookEntryModelPtr entryOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<InkBookEntryModel>(colorObjectFromIndex(index));
}

// An ink as it travels in a drag: the ink itself, or the ink of a filled
// ink-book entry; null for anything else and for inks that cannot be copied.
ColorObjectModelPtr copyableInkOf(const ColorObjectModelPtr& object)
{
    ColorObjectModelPtr ink;
    if (!object)
        return ink;
    if (object->isInk())
        ink = object;
    else if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
        ink = entry->ink();
    if (ink && !ink->isCopyable())
        ink.reset();
    return ink;
}

// The card types: inks whose swatch sits on a white card.
bool hasInkCard(int definitionType) { return definitionType > 2; }

void drawShadowedRoundedRect(QPainter* painter, const QRect& rect, double radius)
{
    drawRoundedRectShadow(painter, rect, radius, radius, 0, 1, 3);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(rect, radius, radius);
}

void outlineNearWhite(QPainter* painter, const QRect& rect, const InkModel& ink)
{
    if (!isNearWhiteColor(ink.rgb()))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(Qt::lightGray), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

const QFontMetrics& pageLabelMetrics(const QFont& font)
{
    static const QFontMetrics metrics(font);
    return metrics;
}

} // namespace

bool isNearWhiteColor(const std::array<double, 3>& rgb)
{
    return (1.0 - rgb[0]) + (1.0 - rgb[1]) + (1.0 - rgb[2]) < 0.2;
}

void drawInkSwatch(QPainter* painter, const QRect& rect, const boost::shared_ptr<InkModel>& ink, bool detailed,
                   int badgeOffset)
{
    if (!ink)
        return;
    const std::array<double, 3> rgb = ink->rgb();
    const QColor colour(int(255 * rgb[0]), int(255 * rgb[1]), int(255 * rgb[2]));
    if (!detailed) {
        painter->fillRect(rect, colour);
        return;
    }
    const int type = ink->definitionType();
    const int x = rect.x(), y = rect.y(), w = rect.width();
    if (type == 0 || type == 1 || type == 2) {
        painter->fillRect(rect, colour);
        if (type == 2)
            return;
        const QPixmap badge(type == 0 ? QStringLiteral(":/InkBadgeLabColor.png")
                                      : QStringLiteral(":/InkBadgeRgbColor.png"));
        painter->drawPixmap(int(x + w / 2.0 - badge.width() / 2.0), y + w + badgeOffset - badge.height(), badge);
        return;
    }
    painter->fillRect(QRect(x, y, w, w), Qt::white);
    if (type != 4 && type != 5) {
        painter->fillRect(QRect(x, y, w, w), colour);
        return;
    }
    const int band = std::max(int(0.15 * w), 12);
    const int bottom = rect.bottom();
    painter->fillRect(QRect(QPoint(x, y), QPoint(x + w - 1, y + w - 3 - band)), colour);
    painter->fillRect(QRect(QPoint(x, bottom - band), QPoint(x + w - 1, bottom - 1)), colour);
    // Ten tint steps from paper white to the full colour.
    const QRect inner = QRect(QPoint(x, bottom - band), QPoint(x + w - 1, bottom - 1)).adjusted(1, 1, -2, -2);
    const double step = inner.width() / 10.0;
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        const auto tint = [t](int channel) { return int(255 + (channel - 255) * t); };
        const int left = int(inner.left() + i * step), right = int(inner.left() + i * step + step);
        painter->fillRect(QRect(left, inner.top(), right - left, inner.height()),
                          QColor(tint(colour.red()), tint(colour.green()), tint(colour.blue())));
    }
    if (type == 5) {
        const QPixmap badge(QStringLiteral(":/InkBadgePlusOverprints.png"));
        painter->drawPixmap(int(x + w / 2.0 - badge.width() / 2.0), int(bottom - band / 2.0 - badge.height() / 2.0),
                            badge);
    }
}

// ---------------------------------------------------------------------------

InkBookPagesModel::InkBookPagesModel() = default;

InkBookPagesModel::~InkBookPagesModel() = default;

void InkBookPagesModel::setInkBook(const boost::shared_ptr<InkBookModel>& book) { m_book = book; }

Qt::ItemFlags InkBookPagesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = ColorObjectIconListQtModel::flags(index);
    if (!index.isValid())
        return result;
    const InkBookEntryModelPtr entry = entryOf(index);
    if (!entry || entry->isEmpty())
        return (result | Qt::ItemIsDropEnabled) & ~Qt::ItemIsDragEnabled & ~Qt::ItemIsEditable;
    result = (result | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled;
    if (!entry->ink()->isWriteProtected())
        result |= Qt::ItemIsEditable;
    return result;
}

bool InkBookPagesModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                        const QModelIndex& parent) const
{
    const InkBookEntryModelPtr entry = entryOf(parent);
    return action != Qt::IgnoreAction && colorObjectKeyArrayOf(data) && entry && entry->isEmpty();
}

bool InkBookPagesModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex& parent)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (action == Qt::IgnoreAction || !keys || keys->keys().empty())
        return false;
    ColorObjectModelList inks;
    std::vector<std::string> names;
    for (const ColorObjectKeyPtr& key : keys->keys()) {
        const ColorObjectModelPtr ink = key ? copyableInkOf(key->colorObject()) : ColorObjectModelPtr();
        if (!ink)
            continue;
        inks.push_back(ink);
        const QVariant name = key->value(0);
        names.push_back(name.isValid() ? name.toString().toStdString() : std::string());
    }
    if (inks.empty())
        return false;
    return copyInksTo(parent, inks, names);
}

bool InkBookPagesModel::copyInksTo(const QModelIndex& parent, const ColorObjectModelList& inks,
                                   const std::vector<std::string>& names)
{
    const InkBookEntryModelPtr target = entryOf(parent);
    if (inks.empty() || !parent.isValid() || !target || !target->isEmpty() || !m_book)
        return false;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("COPYING INKS..."));
    const boost::shared_ptr<InkBookModel> book = m_book;
    std::vector<std::string> stored;
    runWithProgressDialog(
        m_dialogParent, &progress,
        [&] { stored = book->addInksAt(inks, target->page(), target->column(), target->row(), &names, &progress); },
        false, false, nullptr, 1000);
    const InkBookModel::InkList copied = book->syncInks(stored);
    inksCopied(copied);
    return !copied.empty();
}

// ---------------------------------------------------------------------------

InkBookEntryIconItemDelegate::InkBookEntryIconItemDelegate(QAbstractItemView* view) : ColorObjectIconItemDelegate(view)
{}

InkBookEntryIconItemDelegate::~InkBookEntryIconItemDelegate() = default;

void InkBookEntryIconItemDelegate::setPageShape(int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
}

int InkBookEntryIconItemDelegate::edgeFlags(const QModelIndex& index) const
{
    const InkBookEntryModelPtr entry = entryOf(index);
    if (!entry)
        return 0;
    const int across = m_transposed ? entry->row() : entry->column();
    const int down = m_transposed ? entry->column() : entry->row();
    const int lastAcross = (m_transposed ? m_rows : m_columns) - 1;
    const int lastDown = (m_transposed ? m_columns : m_rows) - 1;
    int flags = 0;
    if (across == 0)
        flags |= LeftEdge;
    if (across == lastAcross)
        flags |= RightEdge;
    if (down == 0)
        flags |= TopEdge;
    if (down == lastDown)
        flags |= BottomEdge;
    return flags;
}

InkBookEntryIconItemDelegate::Margins InkBookEntryIconItemDelegate::margins() const
{
    Margins m;
    const int perLine = layoutColumns();
    if (perLine <= 0 || layoutWidth() <= 0)
        return m;
    const int e = layoutWidth() / perLine;
    m.m20 = int(0.2 * e);
    m.m10 = int(0.1 * e);
    m.m05 = int(0.05 * e);
    return m;
}

QSize InkBookEntryIconItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int perLine = layoutColumns();
    const int width = layoutWidth();
    if (perLine <= 0 || width <= 0)
        return QSize(1, 21);
    const int c = int((width / perLine) * 0.2);
    const int d = int((width - 2 * c) / double(perLine));
    const int flags = edgeFlags(index);
    int w = d, h = d;
    if (flags & LeftEdge)
        w += c;
    if (flags & RightEdge)
        w += c;
    if (flags & TopEdge)
        h += c;
    if (flags & BottomEdge)
        h += c;
    return QSize(w, h + 20);
}

QRect InkBookEntryIconItemDelegate::iconRect(const QRect& itemRect, const QModelIndex& index) const
{
    const Margins m = margins();
    const int flags = edgeFlags(index);
    QRect s = itemRect;
    if (flags & LeftEdge)
        s.setLeft(s.left() + m.m20);
    if (flags & TopEdge)
        s.setTop(s.top() + m.m20);
    if (flags & RightEdge)
        s.setRight(s.right() - m.m20);
    if (flags & BottomEdge)
        s.setBottom(s.bottom() - m.m20);
    s.adjust(m.m10, m.m10, -m.m10, -m.m10);
    s.setBottom(s.bottom() - 20);
    return s;
}

QRect InkBookEntryIconItemDelegate::captionStrip(const QRect& swatch) const
{
    const Margins m = margins();
    const int top = swatch.bottom() + 1 + m.m05;
    return QRect(QPoint(swatch.left() - m.m10 + 4, top), QPoint(swatch.right() + m.m10 - 4, top + 19));
}

QRect InkBookEntryIconItemDelegate::captionRect(const QRect& itemRect, const QModelIndex& index) const
{
    const QString text = caption(index);
    if (text.isEmpty())
        return QRect();
    return measureItemText(captionStrip(iconRect(itemRect, index)), text, ItemPaintState());
}

QRect InkBookEntryIconItemDelegate::sheetRect(const QRect& swatch, int flags) const
{
    const Margins m = margins();
    QRect q = swatch.adjusted(-m.m20, -m.m20, m.m20, m.m20 + 20);
    q.adjust((flags & LeftEdge) ? 0 : -m.m10, (flags & TopEdge) ? 0 : -m.m10, (flags & RightEdge) ? 0 : m.m10,
             (flags & BottomEdge) ? 0 : m.m10);
    return q;
}

QString InkBookEntryIconItemDelegate::caption(const QModelIndex& index) const
{
    const InkBookEntryModelPtr entry = entryOf(index);
    if (entry && entry->isEmpty())
        return QString();
    return ColorObjectIconItemDelegate::caption(index);
}

void InkBookEntryIconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    paintEntry(painter, option, index, true);
}

void InkBookEntryIconItemDelegate::paintEntry(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index, bool drawSheet) const
{
    const InkBookEntryModelPtr entry = entryOf(index);
    if (!entry)
        return;
    QFont font = QApplication::font();
    font.setPointSize(ViewMetrics::defaultPointSize());
    const Margins m = margins();
    const int flags = edgeFlags(index);
    const QRect swatch = iconRect(option.rect, index);
    const ItemPaintState state = ItemPaintState::fromStyleState(option.state, option.widget);

    painter->save();
    painter->setClipRect(option.rect);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (drawSheet) {
        const QRect sheet = sheetRect(swatch, flags);
        drawShadowedRoundedRect(painter, sheet, 5);
        if ((flags & RightEdge) && (flags & BottomEdge)) {
            const QString label = QString::fromStdString(entry->book()->pageTitle(entry->page()));
            const QFontMetrics& metrics = pageLabelMetrics(font);
            painter->setFont(font);
            painter->setPen(Qt::black);
            painter->drawText(sheet.right() - 7 - (metrics.boundingRect(label).width() - 1), sheet.bottom() - 6, label);
        }
    }
    if (option.state & QStyle::State_Selected) {
        QColor halo = state.focused ? option.palette.highlight().color() : QColor(Qt::gray);
        halo.setAlpha(110);
        painter->setPen(Qt::NoPen);
        painter->setBrush(halo);
        painter->drawRoundedRect(swatch.adjusted(-m.m05, -m.m05, m.m05, m.m05), m.m05, m.m05);
    }
    const InkModelPtr ink = entry->ink();
    const int type = ink ? ink->definitionType() : 0;
    if (ink && hasInkCard(type))
        drawShadowedRoundedRect(painter, swatch, 5);
    if (!ink) {
        painter->fillRect(swatch, Qt::white);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const bool target = m_highlight && m_highlight(entry);
        QPen pen(target ? QColor(Qt::black) : QColor(Qt::lightGray), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(swatch);
    } else {
        const int inset = hasInkCard(type) ? m.m20 / 3 : 0;
        const QRect area = swatch.adjusted(inset, inset, -inset, -inset);
        drawInkSwatch(painter, area, ink, true, 0);
        outlineNearWhite(painter, area, *ink);
    }
    if (showReadOnlyBadge() && entry->isWriteProtected()) {
        const QPixmap badge(QStringLiteral(":/ReadOnlyIcon-outer-glow.png"));
        if (badge.width() < swatch.width() && badge.height() < swatch.height())
            painter->drawPixmap(swatch.left(), swatch.bottom() - badge.height(), badge);
    }
    if (editingIndex() != index) {
        const QString text = caption(index);
        if (!text.isEmpty()) {
            painter->setFont(font);
            drawItemText(painter, captionStrip(swatch), text, state);
        }
    }
    painter->restore();
}

// ---------------------------------------------------------------------------

InkIconItemDelegate::InkIconItemDelegate(QAbstractItemView* view) : ColorObjectIconItemDelegate(view) {}

InkIconItemDelegate::~InkIconItemDelegate() = default;

void InkIconItemDelegate::drawIcon(QPainter* painter, const QStyleOptionViewItem&, const ColorObjectItem& item,
                                   const QRect& rect) const
{
    const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(item.colorObject());
    if (!ink)
        return;
    if (!hasInkCard(ink->definitionType())) {
        drawInkSwatch(painter, rect, ink, true, 2);
        return;
    }
    const int inset = int(0.0625 * rect.width());
    const QRect area = rect.adjusted(inset, inset, -inset, -inset);
    drawInkSwatch(painter, area, ink, true, 2);
    outlineNearWhite(painter, area, *ink);
}

// ---------------------------------------------------------------------------

InkBookPagesView::InkBookPagesView(QWidget* parent, const boost::shared_ptr<InkBookCurrentPageModel>& pageModel)
    : ColorObjectIconListView(parent), m_pageModel(pageModel), m_pagesModel(boost::make_shared<InkBookPagesModel>()),
      m_entryDelegate(new InkBookEntryIconItemDelegate(this))
{
    setAcceptDrops(true);
    // A drop near a slot's edge still lands on the slot, not between slots.
    setDragDropOverwriteMode(true);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    m_pagesModel->setDialogParent(this);
    setSourceModel(m_pagesModel);
    m_entryDelegate->setShowReadOnlyBadge(true);
    setItemDelegate(m_entryDelegate);
    if (m_pageModel)
        m_pageConnection = m_pageModel->changed.connect([this] { onPageChanged(); });
    sigfwd::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { onScrolled(); });
    m_copiedConnection =
        m_pagesModel->inksCopied.connect([this](const std::vector<InkModelPtr>& inks) { onInksCopied(inks); });
}

InkBookPagesView::~InkBookPagesView() = default;

void InkBookPagesView::setInkBook(const boost::shared_ptr<InkBookModel>& book)
{
    m_book = book;
    clearDropHighlight();
    if (!book) {
        m_pagesModel->setInkBook(book);
        m_pagesModel->setParentModel(boost::shared_ptr<ColorObjectWithChildrenModel>());
        return;
    }
    m_pagesModel->setInkBook(book);
    m_columns = book->numColumns();
    m_rows = book->numRows();
    m_entryDelegate->setPageShape(m_columns, m_rows);
    const bool transposed = m_rows > m_columns;
    m_entryDelegate->setTransposed(transposed);
    // A book without slots still needs a line length the layout can divide by.
    const int perLine = std::max(transposed ? m_rows : m_columns, 1);
    m_pagesModel->setParentModel(transposed ? book->entriesByColumn() : book->entriesByRow());
    setColumnCount(perLine, perLine * 125 + 100);
}

void InkBookPagesView::onPageChanged()
{
    if (!m_book || !m_pageModel || m_pageModel->currentPage() < 0)
        return;
    const int row = m_pageModel->currentPage() * m_columns * m_rows;
    const QModelIndex index = proxy()->mapFromSource(m_pagesModel->index(row, 0));
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

void InkBookPagesView::onScrolled()
{
    if (!m_pageModel)
        return;
    const InkBookEntryModelPtr entry = entryOf(rawIndexAt(QPoint(0, 0)));
    if (!entry)
        return;
    const boost::signals2::shared_connection_block block(m_pageConnection);
    m_pageModel->setCurrentPage(entry->page());
}

void InkBookPagesView::onInksCopied(const std::vector<InkModelPtr>& inks)
{
    std::vector<ColorObjectModelPtr> entries;
    for (const InkModelPtr& ink : inks)
        if (const InkBookEntryModelPtr entry = ink ? ink->positionInBook() : InkBookEntryModelPtr())
            entries.push_back(entry);
    setFocus(Qt::OtherFocusReason);
    selectColorObjects(entries, 1, QAbstractItemView::EnsureVisible);
}

void InkBookPagesView::clearDropHighlight()
{
    if (!m_dropTarget.isValid())
        return;
    m_dropTarget = QPersistentModelIndex();
    m_entryDelegate->setHighlight(InkBookEntryIconItemDelegate::Highlight());
    viewport()->update();
}

void InkBookPagesView::rejectDrag(QDragMoveEvent* event)
{
    clearDropHighlight();
    event->ignore();
}

void InkBookPagesView::dragMoveEvent(QDragMoveEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(event->mimeData());
    if (!keys || !m_book || m_book->isWriteProtected())
        return rejectDrag(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const InkBookEntryModelPtr entry = entryOf(index);
    if (!entry || !entry->isEmpty())
        return rejectDrag(event);
    unsigned copyable = 0;
    for (const ColorObjectModelPtr& object : keys->colorObjects())
        if (copyableInkOf(object))
            ++copyable;
    if (copyable == 0)
        return rejectDrag(event);
    if (index != QModelIndex(m_dropTarget)) {
        m_dropTarget = index;
        const InkBookModel::EntryList slots =
            m_book->nextFreeEntries(copyable, entry->page(), entry->column(), entry->row());
        m_entryDelegate->setHighlight([slots](const ColorObjectModelPtr& object) {
            const auto e = boost::dynamic_pointer_cast<InkBookEntryModel>(object);
            return e && std::any_of(slots.begin(), slots.end(), [&](const InkBookEntryModelPtr& s) {
                       return s->page() == e->page() && s->column() == e->column() && s->row() == e->row();
                   });
        });
        viewport()->update();
    }
    event->acceptProposedAction();
}

void InkBookPagesView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QListView::dragLeaveEvent(event);
    clearDropHighlight();
}

void InkBookPagesView::mouseReleaseEvent(QMouseEvent* event)
{
    IconListView::mouseReleaseEvent(event);
    clearDropHighlight();
}

void InkBookPagesView::dropEvent(QDropEvent* event)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, translateToQString("MESSAGE"), translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    clearDropHighlight();
    if (answer != QMessageBox::Yes)
        event->setDropAction(Qt::IgnoreAction);
    ColorObjectIconListView::dropEvent(event);
}

void InkBookPagesView::renderItem(const QModelIndex& index, QPaintDevice* device)
{
    QPainter painter(device);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state |= QStyle::State_Selected;
    option.rect = QRect(0, 0, device->width(), device->height());
    m_entryDelegate->paintEntry(&painter, option, index, false);
}
