// The mapping list: rows read from the strategy, their order, the cells of
// the two column kinds and the drops the view takes.
#include "Strategies/MappingList.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemDelegates.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>

namespace {

MappingItemPtr mappingOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<MappingItem>(itemModelFromIndex(index));
}

QPixmap emptyIconPixmap()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A book the database lacks has no display name; its stored name still
// tells the user which mapping it is.
std::string bookName(const boost::shared_ptr<InkBookModel>& book)
{
    if (!book)
        return std::string();
    const std::string name = book->name();
    return name.empty() ? book->bookName() : name;
}

int lessThanAnswer(const QModelIndex& left, const QModelIndex& right) { return mappingLessThan(left, right) ? 1 : 0; }

} // namespace

MappingItem::~MappingItem() = default;

std::string MappingItem::name(MappingEnd end) const
{
    if (type() == 1) {
        const auto one = ink(end);
        return one ? one->name() : std::string();
    }
    if (type() == 0)
        return bookName(inkBook(end));
    return std::string();
}

InkMappingItem::InkMappingItem(const boost::shared_ptr<InkModel>& source, const boost::shared_ptr<InkModel>& target)
    : m_source(source), m_target(target)
{}

InkMappingItem::~InkMappingItem() = default;

boost::shared_ptr<InkModel> InkMappingItem::ink(MappingEnd end) const { return end == SourceEnd ? m_source : m_target; }

boost::shared_ptr<InkBookModel> InkMappingItem::inkBook(MappingEnd end) const
{
    const auto one = ink(end);
    return one ? one->inkBook() : boost::shared_ptr<InkBookModel>();
}

std::string InkMappingItem::nameStart(MappingEnd) const { return std::string(); }
std::string InkMappingItem::nameEnd(MappingEnd) const { return std::string(); }

InkBookMappingItem::InkBookMappingItem(const boost::shared_ptr<InkBookModel>& source,
                                       const boost::shared_ptr<InkBookModel>& target, const std::string& sourceStart,
                                       const std::string& targetStart, const std::string& sourceEnd,
                                       const std::string& targetEnd)
    : m_source(source), m_target(target), m_sourceStart(sourceStart), m_targetStart(targetStart),
      m_sourceEnd(sourceEnd), m_targetEnd(targetEnd)
{}

InkBookMappingItem::~InkBookMappingItem() = default;

boost::shared_ptr<InkModel> InkBookMappingItem::ink(MappingEnd) const { return boost::shared_ptr<InkModel>(); }

boost::shared_ptr<InkBookModel> InkBookMappingItem::inkBook(MappingEnd end) const
{
    return end == SourceEnd ? m_source : m_target;
}

std::string InkBookMappingItem::nameStart(MappingEnd end) const
{
    return end == SourceEnd ? m_sourceStart : m_targetStart;
}

std::string InkBookMappingItem::nameEnd(MappingEnd end) const { return end == SourceEnd ? m_sourceEnd : m_targetEnd; }

MappingListModel::MappingListModel() : ListQtModel(0) {}
MappingListModel::~MappingListModel() = default;

MappingItemPtr MappingListModel::mappingAt(int row) const
{
    return boost::dynamic_pointer_cast<MappingItem>(itemAt(row));
}

void MappingListModel::load(const boost::shared_ptr<StrategyModel>& strategy)
{
    clear();
    if (!strategy)
        return;
    std::vector<ItemModelPtr> items;
    std::string sourceBook, targetBook, sourceStart, targetStart, sourceEnd, targetEnd;
    for (int i = 0; i < TCMS_ColTransfGetNumberOfInkBookMapping(strategy->handle()); ++i) {
        if (TCMS_ColTransfGetInkBookMapping(strategy->handle(), i, &sourceBook, &targetBook, &sourceStart, &targetStart,
                                            &sourceEnd, &targetEnd)
            != 0)
            continue;
        items.push_back(ItemModelPtr(new InkBookMappingItem(findInkBookOrPlaceholder(sourceBook),
                                                            findInkBookOrPlaceholder(targetBook), sourceStart,
                                                            targetStart, sourceEnd, targetEnd)));
    }
    for (int i = 0; i < TCMS_ColTransfGetNumberOfInkMapping(strategy->handle()); ++i) {
        const char *fromBook = nullptr, *fromInk = nullptr, *toBook = nullptr, *toInk = nullptr;
        if (TCMS_ColTransfGetInkMapping(strategy->handle(), i, &fromBook, &fromInk, &toBook, &toInk) != 0)
            continue;
        // Copied at once: the names live only until the next call.
        const InkModelPtr source = findOrCreateInkModel(fromBook, fromInk, false);
        items.push_back(ItemModelPtr(new InkMappingItem(source, findOrCreateInkModel(toBook, toInk, false))));
    }
    append(items);
}

std::vector<boost::shared_ptr<InkModel>> MappingListModel::sourceInks() const
{
    std::vector<boost::shared_ptr<InkModel>> out;
    for (int row = 0; row < size(); ++row)
        if (const auto item = mappingAt(row); item && item->type() == 1)
            out.push_back(item->ink(SourceEnd));
    return out;
}

std::vector<boost::shared_ptr<InkBookModel>> MappingListModel::sourceInkBooks() const
{
    std::vector<boost::shared_ptr<InkBookModel>> out;
    for (int row = 0; row < size(); ++row)
        if (const auto item = mappingAt(row); item && item->type() == 0)
            out.push_back(item->inkBook(SourceEnd));
    return out;
}

bool mappingLessThan(const QModelIndex& left, const QModelIndex& right)
{
    const MappingItemPtr a = mappingOf(left), b = mappingOf(right);
    if (!a || !b)
        return false;
    if (a->type() != b->type())
        return a->type() == 0;
    return qStringFromUtf8(a->name(SourceEnd)).compare(qStringFromUtf8(b->name(SourceEnd)), Qt::CaseInsensitive) < 0;
}

MappingMapColumnDelegate::MappingMapColumnDelegate(MappingEnd end) : m_end(end)
{
    setWidth(200);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
    setClickAreas({HotSpotInfo(0, QRect(4, 2, 16, 16), 0)});
}

QAbstractItemDelegate* MappingMapColumnDelegate::createItemDelegate(QWidget* view)
{
    return new BaseItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QVariant MappingMapColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MappingItemPtr item = index.isValid() ? mappingOf(index) : MappingItemPtr();
    if (!item || (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return QVariant();
    const bool display = role == Qt::DisplayRole;
    switch (item->type()) {
    case 0:
        return display ? QVariant(translateToQString("<COMPLETE INK BOOK>"))
                       : QVariant(QPixmap(QStringLiteral(":/SmallInkBookIcon.png")));
    case 1:
        if (display)
            return qStringFromUtf8(item->name(m_end));
        return ColorObjectItem(item->ink(m_end)).smallIconPixmap();
    default: return display ? QVariant() : QVariant(emptyIconPixmap());
    }
}

int MappingMapColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return lessThanAnswer(left, right);
}

MappingInkBookColumnDelegate::MappingInkBookColumnDelegate(MappingEnd end) : m_end(end) { setWidth(150); }

QAbstractItemDelegate* MappingInkBookColumnDelegate::createItemDelegate(QWidget* view)
{
    return new BaseItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QVariant MappingInkBookColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MappingItemPtr item = index.isValid() && role == Qt::DisplayRole ? mappingOf(index) : MappingItemPtr();
    if (!item)
        return QVariant();
    return qStringFromUtf8(bookName(item->inkBook(m_end)));
}

int MappingInkBookColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return lessThanAnswer(left, right);
}

ListQtModel::Columns makeMappingColumns()
{
    const boost::shared_ptr<ColumnDelegate> map(new MappingMapColumnDelegate(SourceEnd));
    map->setTitle(translateToQString("MAP"));
    const boost::shared_ptr<ColumnDelegate> sourceBook(new MappingInkBookColumnDelegate(SourceEnd));
    sourceBook->setTitle(translateToQString("INK BOOK"));
    const boost::shared_ptr<ColumnDelegate> to(new MappingMapColumnDelegate(TargetEnd));
    to->setTitle(QStringLiteral("      ") + translateToQString("TO"));
    to->setHeaderPixmap(QPixmap(QStringLiteral(":/ArrowRight.png")), 4, false);
    const boost::shared_ptr<ColumnDelegate> targetBook(new MappingInkBookColumnDelegate(TargetEnd));
    targetBook->setTitle(translateToQString("INK BOOK"));
    return {map, sourceBook, to, targetBook};
}

MappingListView::MappingListView(QWidget* parent) : ListView(parent)
{
    setFrameStyle(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    // Rows always stand in the mapping order; no column sorting.
    proxy()->setColumnSortingEnabled(false);
    setLessThan(&mappingLessThan, 0);
    setSortIndicatorMode(1);
    setPointingCursorEnabled(true);
}

MappingListView::~MappingListView() = default;

void MappingListView::setModel(const MappingListModelPtr& model)
{
    if (m_model || !model)
        return;
    m_model = model;
    ListView::setModel(model);
    sigfwd::connect(this, &QAbstractItemView::doubleClicked, this,
                    [this](const QModelIndex& index) { onDoubleClicked(index); });
    m_connections.emplace_back(hotSpotClicked.connect(
        [this](const QModelIndex& index, const HotSpotInfo& hotSpot) { onHotSpotClicked(index, hotSpot); }));
    // The proxy does not place appended rows by itself.
    m_connections.emplace_back(model->inserted.connect([this](int, int) { proxy()->restoreNaturalOrder(); }));
    proxy()->restoreNaturalOrder();
}

void MappingListView::setReadOnly(bool readOnly)
{
    if (readOnly != m_readOnly) {
        m_readOnly = readOnly;
        if (readOnly && selectionModel())
            selectionModel()->clearSelection();
    }
    setPointingCursorEnabled(!m_readOnly);
}

void MappingListView::onDoubleClicked(const QModelIndex& index)
{
    if (m_readOnly)
        return;
    const MappingItemPtr item = mappingOf(index);
    if (!item)
        return;
    const MappingEnd end = index.column() > 1 ? TargetEnd : SourceEnd;
    if (const auto inkMapping = boost::dynamic_pointer_cast<InkMappingItem>(item))
        inkMappingEndActivated(inkMapping, end);
    else if (const auto bookMapping = boost::dynamic_pointer_cast<InkBookMappingItem>(item))
        inkBookMappingEndActivated(bookMapping, end);
}

void MappingListView::onHotSpotClicked(const QModelIndex& index, const HotSpotInfo&) { onDoubleClicked(index); }

void MappingListView::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragged.reset();
    if (!isEnabled() || m_readOnly || !acceptDrops()) {
        ListView::dragEnterEvent(event);
        return;
    }
    const ColorObjectKeyArrayMimeData* data = colorObjectKeyArrayOf(event->mimeData());
    if (!data || data->keys().size() != 1 || !data->keys().front() || !m_model)
        return;
    const boost::shared_ptr<ColorObjectModel> object = data->keys().front()->colorObject();
    if (!object)
        return;
    const auto sameAs = [&object](const auto& others) {
        for (const auto& other : others)
            if (other && object->isSameObject(*other))
                return true;
        return false;
    };
    if (object->isInk()) {
        if (!boost::dynamic_pointer_cast<InkModel>(object) || sameAs(m_model->sourceInks()))
            return;
    } else if (object->isInkBook()) {
        if (!boost::dynamic_pointer_cast<InkBookModel>(object) || sameAs(m_model->sourceInkBooks()))
            return;
    } else {
        return;
    }
    m_dragged = object;
    event->acceptProposedAction();
}

void MappingListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragged)
        ListView::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void MappingListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragged.reset();
    ListView::dragLeaveEvent(event);
}

void MappingListView::dropEvent(QDropEvent* event)
{
    if (!m_dragged) {
        ListView::dropEvent(event);
        return;
    }
    const boost::shared_ptr<ColorObjectModel> object = m_dragged;
    m_dragged.reset();
    setFocus(Qt::OtherFocusReason);
    event->acceptProposedAction();
    if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
        inkDropped(ink);
    else if (const auto book = boost::dynamic_pointer_cast<InkBookModel>(object))
        inkBookDropped(book);
}
