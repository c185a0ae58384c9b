#include "View/GamutCheckStrategiesList.h"

#include "View/ColorObjectKeys.h"
#include "View/GamutCheckStrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "AppServices/InkSetNames.h"
#include "Models/StrategyModel.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int RightCentred = Qt::AlignRight | Qt::AlignVCenter;

GamutCheckStrategyModelPtr strategyItem(const QModelIndex& index)
{
    if (!index.isValid())
        return GamutCheckStrategyModelPtr();
    return boost::dynamic_pointer_cast<GamutCheckStrategyModel>(itemModelFromIndex(index));
}

// A cell's display text and alignment from its row's item; every other role
// and a row without item give nothing.
template <class Text>
QVariant cellData(const QModelIndex& index, int role, int alignment, Text text)
{
    const GamutCheckStrategyModelPtr item = strategyItem(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QVariant(text(*item));
    if (role == Qt::TextAlignmentRole)
        return alignment;
    return QVariant();
}

void describe(ColumnDelegate& column, int width, const char* titleKey)
{
    column.setWidth(width);
    column.setTitle(translateToQString(titleKey));
}

QVariant rightAlignedHeader(const ColumnDelegate& column, int role)
{
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignRight);
    return column.ColumnDelegate::headerData(role);
}

class DummyColumnDelegate : public ColumnDelegate
{
public:
    // As a list's stretched last column it takes the room the others leave,
    // but never less than its own width: with the usual 150 pixels it pushed
    // the row past the list's edge wherever the other columns left less.
    DummyColumnDelegate() { setWidth(0); }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
};

} // namespace

ColumnDelegatePtr dummyColumnDelegate() { return ColumnDelegatePtr(new DummyColumnDelegate); }

GamutCheckStrategiesListModel::GamutCheckStrategiesListModel() : ListQtModel(0) {}

GamutCheckStrategiesListModel::~GamutCheckStrategiesListModel() = default;

GamutCheckStrategiesListModel* makeGamutCheckStrategiesListModel()
{
    auto* model = new GamutCheckStrategiesListModel;
    model->setColumns({
        ColumnDelegatePtr(new GamutCheckStrategyVisibilityColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategyNameColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategyInkSetColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategyToleranceColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategyAverageDEColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategyMaxDEColumnDelegate),
        ColumnDelegatePtr(new GamutCheckStrategySeparationsColumnDelegate),
        ColumnDelegatePtr(new GamutCheckBestStrategyColumnDelegate),
        dummyColumnDelegate(),
    });
    return model;
}

void appendStrategyItems(AbstractListModel& list, const std::vector<StrategyModelPtr>& strategies)
{
    std::vector<ItemModelPtr> items;
    items.reserve(strategies.size());
    for (const StrategyModelPtr& strategy : strategies)
        items.push_back(ItemModelPtr(new GamutCheckStrategyModel(strategy, 0, 0, 0, 0, QString())));
    list.append(items);
}

GamutCheckStrategyVisibilityColumnDelegate::GamutCheckStrategyVisibilityColumnDelegate()
{
    describe(*this, 75, "VISIBILITY");
    setToolTip(translateToQString(
        "THESE COLORS WILL BE USED TO DISPLAY THE PROFILES OF THIS COLOR STRATEGY IF THE STRATEGY IS CHECKED."));
    setUserCheckable(true);
    setClickAreas({HotSpotInfo(0, QRect(), 1)});
}

QVariant GamutCheckStrategyVisibilityColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole)
        return strategyItem(index) ? QVariant(toolTip()) : QVariant();
    return cellData(index, role, LeftCentred, [](const GamutCheckStrategyModel&) { return QString(); });
}

QAbstractItemDelegate* GamutCheckStrategyVisibilityColumnDelegate::createItemDelegate(QWidget* view)
{
    return new GamutCheckVisibilityItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

GamutCheckStrategyNameColumnDelegate::GamutCheckStrategyNameColumnDelegate() { describe(*this, 200, "COLOR STRATEGY"); }

QVariant GamutCheckStrategyNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return cellData(index, role, LeftCentred, [](const GamutCheckStrategyModel& item) {
        return item.strategy() ? QString::fromStdString(item.strategy()->name()) : QString();
    });
}

GamutCheckStrategyInkSetColumnDelegate::GamutCheckStrategyInkSetColumnDelegate() { describe(*this, 100, "INK SET"); }

QVariant GamutCheckStrategyInkSetColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return cellData(index, role, RightCentred, [](const GamutCheckStrategyModel& item) {
        return item.strategy() ? QString::fromStdString(inkSetName(item.strategy()->strategyInkSetNumber(), 1))
                               : QString();
    });
}

GamutCheckStrategyToleranceColumnDelegate::GamutCheckStrategyToleranceColumnDelegate()
{
    describe(*this, 150, "INKS UNDER TOLERANCE");
}

QVariant GamutCheckStrategyToleranceColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return cellData(index, role, RightCentred, [](const GamutCheckStrategyModel& item) {
        return QStringLiteral("%1 %").arg(item.inksUnderTolerancePercent);
    });
}

QVariant GamutCheckStrategyToleranceColumnDelegate::headerData(int role) const
{
    return rightAlignedHeader(*this, role);
}

GamutCheckStrategyAverageDEColumnDelegate::GamutCheckStrategyAverageDEColumnDelegate()
{
    describe(*this, 80, "AVERAGE DELTA E");
}

QVariant GamutCheckStrategyAverageDEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return cellData(index, role, RightCentred,
                    [](const GamutCheckStrategyModel& item) { return formatDouble(item.averageDeltaE, 1, 0); });
}

QVariant GamutCheckStrategyAverageDEColumnDelegate::headerData(int role) const
{
    return rightAlignedHeader(*this, role);
}

GamutCheckStrategyMaxDEColumnDelegate::GamutCheckStrategyMaxDEColumnDelegate()
{
    describe(*this, 90, "MAXIMUM DELTA E");
}

QVariant GamutCheckStrategyMaxDEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole) {
        const GamutCheckStrategyModelPtr item = strategyItem(index);
        return item ? QVariant(translateToQString("REACHED FOR %1.").arg(item->maximumDeltaEInkName())) : QVariant();
    }
    return cellData(index, role, RightCentred,
                    [](const GamutCheckStrategyModel& item) { return formatDouble(item.maximumDeltaE, 1, 0); });
}

QVariant GamutCheckStrategyMaxDEColumnDelegate::headerData(int role) const { return rightAlignedHeader(*this, role); }

GamutCheckStrategySeparationsColumnDelegate::GamutCheckStrategySeparationsColumnDelegate()
{
    describe(*this, 120, "SEPARATIONS USED");
}

QVariant GamutCheckStrategySeparationsColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return cellData(index, role, RightCentred,
                    [](const GamutCheckStrategyModel& item) { return QString::number(item.separationsUsed); });
}

QVariant GamutCheckStrategySeparationsColumnDelegate::headerData(int role) const
{
    return rightAlignedHeader(*this, role);
}

int GamutCheckStrategySeparationsColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int,
                                                          int) const
{
    const GamutCheckStrategyModelPtr l = strategyItem(left);
    const GamutCheckStrategyModelPtr r = strategyItem(right);
    if (!l || !r)
        return !l && r ? 1 : 0;
    return l->separationsUsed < r->separationsUsed ? 1 : 0;
}

GamutCheckBestStrategyColumnDelegate::GamutCheckBestStrategyColumnDelegate()
{
    describe(*this, 35, "BEST STRATEGY");
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant GamutCheckBestStrategyColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const GamutCheckStrategyModelPtr item = strategyItem(index);
    if (!item)
        return QVariant();
    if (role == Qt::DecorationRole)
        return item->best ? QPixmap(QStringLiteral(":/status-ok-16h.png")) : emptyIconPixmap();
    if (role == Qt::TextAlignmentRole)
        return LeftCentred;
    return QVariant();
}

int GamutCheckBestStrategyColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex&, int, int) const
{
    const GamutCheckStrategyModelPtr l = strategyItem(left);
    return l && l->best ? 1 : 0;
}

GamutCheckVisibilityItemDelegate::GamutCheckVisibilityItemDelegate(QAbstractItemView* owner) : ColumnItemDelegate(owner)
{}

int GamutCheckVisibilityItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return ColorAreaWidth;
}

int GamutCheckVisibilityItemDelegate::rightWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return CheckBoxAreaWidth;
}

void GamutCheckVisibilityItemDelegate::paintProfileColorSquares(QPainter* painter, const QRect& rect,
                                                                const QModelIndex& index, int squareSize)
{
    const GamutCheckStrategyModelPtr item = strategyItem(index);
    if (!item)
        return;
    const int x = static_cast<int>(rect.x() + rect.width() / 2.0 - squareSize);
    const int y = static_cast<int>(rect.y() + rect.height() / 2.0 - squareSize / 2.0);
    if (item->showsSourceProfile())
        painter->fillRect(QRect(x, y, squareSize, squareSize), item->sourceProfileColor);
    if (item->displayed)
        painter->fillRect(QRect(x + squareSize, y, squareSize, squareSize), item->destinationProfileColor);
}

void GamutCheckVisibilityItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index, const QRect& rect) const
{
    const GamutCheckStrategyModelPtr item = strategyItem(index);
    if (item && (item->checked || (option.state & QStyle::State_Selected)))
        paintProfileColorSquares(painter, rect, index, 16);
}

void GamutCheckVisibilityItemDelegate::paintRight(QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index, const QRect& rect) const
{
    const GamutCheckStrategyModelPtr item = strategyItem(index);
    QStyleOptionButton box;
    box.rect = QRect(static_cast<int>(rect.x() + rect.width() / 2.0 - 12),
                     static_cast<int>(rect.y() + rect.height() / 2.0 - 6), 12, 12);
    box.state = QStyle::State_Enabled;
    if (item && item->checked)
        box.state |= QStyle::State_On;
    else if (option.state & QStyle::State_Selected)
        box.state |= QStyle::State_NoChange;
    else
        box.state |= QStyle::State_Off;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, nullptr);
}

GamutCheckStrategiesListView::GamutCheckStrategiesListView(QWidget* owner) : ListView(owner), m_owner(owner)
{
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setPointingCursorEnabled(true);
}

GamutCheckStrategiesListView::~GamutCheckStrategiesListView() = default;

namespace {

// The colour strategies among the keys' objects, in key order.
std::vector<StrategyModelPtr> droppedStrategies(const ColorObjectKeyArrayMimeData& data)
{
    std::vector<StrategyModelPtr> strategies;
    for (const ColorObjectKeyPtr& key : data.keys()) {
        const boost::shared_ptr<ColorObjectModel> object = key ? key->colorObject() : nullptr;
        if (object && object->isStrategy())
            if (StrategyModelPtr strategy = boost::dynamic_pointer_cast<StrategyModel>(object))
                strategies.push_back(strategy);
    }
    return strategies;
}

} // namespace

void GamutCheckStrategiesListView::dragEnterEvent(QDragEnterEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(event->mimeData());
    if (!keys) {
        ListView::dragEnterEvent(event);
        return;
    }
    if (!droppedStrategies(*keys).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GamutCheckStrategiesListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void GamutCheckStrategiesListView::dropEvent(QDropEvent* event)
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(event->mimeData());
    if (!keys) {
        ListView::dropEvent(event);
        return;
    }
    const std::vector<StrategyModelPtr> strategies = droppedStrategies(*keys);
    if (strategies.empty())
        return;
    strategiesDropped(strategies);
    event->acceptProposedAction();
}

void GamutCheckStrategiesListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && index.column() == 0 && pos.x() > GamutCheckVisibilityItemDelegate::ColorAreaWidth) {
        if (const GamutCheckStrategyModelPtr item = strategyItem(index)) {
            item->checked = !item->checked;
            viewport()->update();
            checkMarkToggled();
            event->accept();
            return;
        }
    }
    ListView::mousePressEvent(event);
}
