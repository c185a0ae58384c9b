// The ink curves list: rows read from the strategy, their order, the cells
// of the three columns and the inks and curves the view takes by drag.
#include "Strategies/InkCurvesList.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPixmap>

namespace {

InkCurveItemPtr curveItemOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<InkCurveItem>(itemModelFromIndex(index));
}

QPixmap emptyIconPixmap()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

int lessThanAnswer(const QModelIndex& left, const QModelIndex& right) { return inkCurvesLessThan(left, right) ? 1 : 0; }

// The curve of a name of the strategy: the linear curve for none, a
// placeholder marked missing for one the curve folder lacks.
CurveModelPtr curveNamed(const std::string& name)
{
    return name.empty() ? linearCurve() : findCurveOrPlaceholder(name);
}

} // namespace

InkCurveItem::InkCurveItem() : m_curve(linearCurve()) {}
InkCurveItem::InkCurveItem(const boost::shared_ptr<CurveModel>& curve) : m_curve(curve) {}
InkCurveItem::InkCurveItem(const boost::shared_ptr<InkModel>& ink, const boost::shared_ptr<CurveModel>& curve)
    : m_ink(ink), m_curve(curve)
{}
InkCurveItem::~InkCurveItem() = default;

void InkCurveItem::setInk(const boost::shared_ptr<InkModel>& ink)
{
    m_ink = ink;
    changed();
}

void InkCurveItem::setCurve(const boost::shared_ptr<CurveModel>& curve)
{
    m_curve = curve;
    changed();
}

void InkCurveItem::watchChanges(boost::function<void(const ItemModel*)> notify,
                                boost::signals2::scoped_connection* connection)
{
    if (connection)
        *connection = changed.connect([notify, this] { notify(this); });
}

InkCurvesListModel::InkCurvesListModel() : ListQtModel(0)
{
    setColumns({boost::shared_ptr<ColumnDelegate>(new ApplyOnColumnDelegate),
                boost::shared_ptr<ColumnDelegate>(new InkCurves::InkBookColumnDelegate),
                boost::shared_ptr<ColumnDelegate>(new CurveColumnDelegate)});
    appendItem(ItemModelPtr(new InkCurveItem));
}

InkCurvesListModel::~InkCurvesListModel() = default;

InkCurveItemPtr InkCurvesListModel::curveItemAt(int row) const
{
    return boost::dynamic_pointer_cast<InkCurveItem>(itemAt(row));
}

void InkCurvesListModel::load(const boost::shared_ptr<StrategyModel>& strategy)
{
    clear();
    if (!strategy)
        return;
    const char* defaultName = TCMS_ColTransfGetDefaultDGCName(strategy->handle());
    std::vector<ItemModelPtr> rows{
        ItemModelPtr(new InkCurveItem(curveNamed(defaultName ? std::string(defaultName) : std::string())))};
    for (int i = 0; i < TCMS_ColTransfGetNumberOfInkBasedDGCs(strategy->handle()); ++i) {
        char book[256] = {}, ink[256] = {}, curve[4096] = {};
        if (TCMS_ColTransfGetInkBasedDGC(strategy->handle(), i, book, ink, curve) != 0)
            continue;
        rows.push_back(ItemModelPtr(new InkCurveItem(findOrCreateInkModel(book, ink, false), curveNamed(curve))));
    }
    append(rows);
}

std::vector<boost::shared_ptr<InkModel>> InkCurvesListModel::inks() const
{
    std::vector<boost::shared_ptr<InkModel>> out;
    for (int row = 0; row < size(); ++row)
        if (const auto item = curveItemAt(row); item && item->ink())
            out.push_back(item->ink());
    return out;
}

QVariant InkCurvesListModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.column() == 2 && role == Qt::DecorationRole)
        if (const auto item = curveItemAt(index.row()); item && item->curve() && item->curve()->isMissing())
            return QPixmap(QStringLiteral(":/WarningIcon.png"));
    return ListQtModel::data(index, role);
}

bool inkCurvesLessThan(const QModelIndex& left, const QModelIndex& right)
{
    const InkCurveItemPtr a = curveItemOf(left), b = curveItemOf(right);
    if (!a || !b)
        return false;
    if (!a->ink())
        return bool(b->ink());
    if (!b->ink())
        return false;
    return qStringFromUtf8(a->ink()->name()).compare(qStringFromUtf8(b->ink()->name()), Qt::CaseInsensitive) < 0;
}

ApplyOnColumnDelegate::ApplyOnColumnDelegate()
{
    setTitle(translateToQString("APPLY ON"));
    setWidth(150);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant ApplyOnColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkCurveItemPtr item = index.isValid() ? curveItemOf(index) : InkCurveItemPtr();
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->ink() ? qStringFromUtf8(item->ink()->name()) : translateToQString("<ALL INKS>");
    if (role == Qt::DecorationRole)
        return item->ink() ? ColorObjectItem(item->ink()).smallIconPixmap()
                           : QPixmap(QStringLiteral(":/SmallManyInksIcon.png"));
    return QVariant();
}

std::vector<HotSpotInfo> ApplyOnColumnDelegate::clickAreas(const QModelIndex& index) const
{
    const InkCurveItemPtr item = curveItemOf(index);
    if (!item || !item->ink())
        return {};
    return {HotSpotInfo(0, QRect(4, 2, 16, 16), 0)};
}

int ApplyOnColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return lessThanAnswer(left, right);
}

InkCurves::InkBookColumnDelegate::InkBookColumnDelegate()
{
    setTitle(translateToQString("INK BOOK"));
    setWidth(150);
}

QVariant InkCurves::InkBookColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkCurveItemPtr item = index.isValid() && role == Qt::DisplayRole ? curveItemOf(index) : InkCurveItemPtr();
    if (!item)
        return QVariant();
    return item->ink() ? qStringFromUtf8(item->ink()->bookDisplayName()) : QStringLiteral("-");
}

int InkCurves::InkBookColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return lessThanAnswer(left, right);
}

CurveColumnDelegate::CurveColumnDelegate()
{
    setTitle(translateToQString("CURVE"));
    setWidth(150);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
    setClickAreas({HotSpotInfo(0, QRect(4, 2, 16, 16), 0)});
}

QVariant CurveColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkCurveItemPtr item = index.isValid() ? curveItemOf(index) : InkCurveItemPtr();
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->curve() ? qStringFromUtf8(item->curve()->name()) : translateToQString("<NONE>");
    if (role == Qt::DecorationRole)
        return QPixmap(QStringLiteral(":/SmallCurveIcon.png"));
    return QVariant();
}

int CurveColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int, int) const
{
    return lessThanAnswer(left, right);
}

InkCurvesListView::InkCurvesListView(QWidget* parent) : ListView(parent)
{
    setFrameStyle(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    proxy()->setColumnSortingEnabled(false);
    setLessThan(&inkCurvesLessThan, 0);
    setSortIndicatorMode(1);
    setPointingCursorEnabled(true);
    sigfwd::connect(this, &QAbstractItemView::doubleClicked, this,
                    [this](const QModelIndex& index) { onDoubleClicked(index); });
    m_connections.emplace_back(hotSpotClicked.connect(
        [this](const QModelIndex& index, const HotSpotInfo& hotSpot) { onHotSpotClicked(index, hotSpot); }));
}

InkCurvesListView::~InkCurvesListView() = default;

void InkCurvesListView::setModel(const InkCurvesListModelPtr& model)
{
    if (m_model || !model)
        return;
    m_model = model;
    ListView::setModel(model);
    // The proxy does not place appended rows by itself.
    m_connections.emplace_back(model->inserted.connect([this](int, int) { proxy()->restoreNaturalOrder(); }));
    proxy()->restoreNaturalOrder();
}

void InkCurvesListView::onDoubleClicked(const QModelIndex& index)
{
    if (readOnly)
        return;
    if (index.column() > 1)
        curveActivated(index);
    else
        applyOnActivated(index);
}

void InkCurvesListView::onHotSpotClicked(const QModelIndex& index, const HotSpotInfo&) { onDoubleClicked(index); }

boost::shared_ptr<CurveModel> InkCurvesListView::draggedCurve(const QMimeData* data) const
{
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().size() != 1 || !keys->keys().front())
        return boost::shared_ptr<CurveModel>();
    const auto object = keys->keys().front()->colorObject();
    return object && object->isCurve() ? boost::dynamic_pointer_cast<CurveModel>(object)
                                       : boost::shared_ptr<CurveModel>();
}

// Every new ink of the drag is reported: the section adds one row for each.
std::vector<boost::shared_ptr<InkModel>> InkCurvesListView::newInks(const QMimeData* data) const
{
    std::vector<boost::shared_ptr<InkModel>> found;
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || !m_model)
        return found;
    const auto listed = m_model->inks();
    for (const auto& key : keys->keys()) {
        const auto object = key ? key->colorObject() : boost::shared_ptr<ColorObjectModel>();
        const auto ink = object && object->isInk() ? boost::dynamic_pointer_cast<InkModel>(object) : InkModelPtr();
        if (!ink)
            continue;
        const auto same = [&ink](const boost::shared_ptr<InkModel>& other) {
            return other && ink->isSameObject(*other);
        };
        if (std::none_of(listed.begin(), listed.end(), same) && std::none_of(found.begin(), found.end(), same))
            found.push_back(ink);
    }
    return found;
}

void InkCurvesListView::dragEnterEvent(QDragEnterEvent* event)
{
    m_curveDragActive = false;
    if (!colorObjectKeyArrayOf(event->mimeData())) {
        ListView::dragEnterEvent(event);
        return;
    }
    if (draggedCurve(event->mimeData())) {
        m_curveDragActive = true;
        event->acceptProposedAction();
        return;
    }
    if (!newInks(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void InkCurvesListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_curveDragActive && !indexAt(event->position().toPoint()).isValid())
        event->ignore();
    else
        event->acceptProposedAction();
}

void InkCurvesListView::dropEvent(QDropEvent* event)
{
    m_curveDragActive = false;
    if (!colorObjectKeyArrayOf(event->mimeData())) {
        ListView::dropEvent(event);
        return;
    }
    if (const auto curve = draggedCurve(event->mimeData())) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            event->acceptProposedAction();
            curveDropped(index, curve);
        }
        return;
    }
    const auto inks = newInks(event->mimeData());
    if (!inks.empty()) {
        event->acceptProposedAction();
        inksDropped(inks);
    }
}

void InkCurvesListView::leaveEvent(QEvent* event)
{
    ListView::leaveEvent(event);
    m_curveDragActive = false;
}

void InkCurvesListView::mouseReleaseEvent(QMouseEvent* event)
{
    ListView::mouseReleaseEvent(event);
    m_curveDragActive = false;
}
