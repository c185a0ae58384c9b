// Source lists: the item and its models, the filtering proxy, the item view
// with its selection gradients, the badge delegate and the framing widget
// with title and disclosure triangle.
#include "Widgets/SourceListView.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ItemQtModelBase.h"
#include "Widgets/Labels.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/ToggleControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <boost/signals2/connection.hpp>

#include <algorithm>

namespace {

// Columns of a source list: an empty indent, then icon and title.
constexpr int indentColumn = 0;
constexpr int textColumn = 1;

// The mean component of a colour times tenths / 10, truncated.
int greyLevel(const QColor& color, int tenths) { return (color.red() + color.green() + color.blue()) * tenths / 30; }

// A dark top line, then light fading to dark, repeated every row.
QBrush rowGradient(const QColor& dark, const QColor& light)
{
    QLinearGradient gradient(0, 0, 0, rowHeight());
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0, dark);
    gradient.setColorAt(1.0 / rowHeight(), light);
    gradient.setColorAt(1, dark);
    return QBrush(gradient);
}

} // namespace

// ---------------------------------------------------------------------------

SourceListItem::SourceListItem() = default;

SourceListItem::SourceListItem(const QString& text) : text(text) {}

SourceListItem::~SourceListItem() = default;

int SourceListItem::slot(const ItemPaintState& state) { return (state.selected ? 2 : 0) + (state.active ? 0 : 1); }

QPixmap SourceListItem::statePixmap(const ItemPaintState& state) const
{
    const QPixmap& pixmap = statePixmaps[slot(state)];
    return pixmap.isNull() ? fallbackStatePixmap : pixmap;
}

void SourceListItem::setStatePixmap(const ItemPaintState& state, const QPixmap& pixmap)
{
    statePixmaps[slot(state)] = pixmap;
}

// ---------------------------------------------------------------------------

SourceListModel::SourceListModel(QObject* parent)
    : QAbstractTableModel(parent), backgroundColour(sourceListBackgroundColor())
{}

SourceListModel::~SourceListModel() = default;

int SourceListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SourceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: return index.column() == textColumn ? QVariant(text(row)) : QVariant();
    case Qt::DecorationRole:
        return index.column() == textColumn ? ItemQtModelBase::untintedIcon(pixmap(row)) : QVariant();
    case Qt::ToolTipRole: return toolTip(row);
    case Qt::BackgroundRole:
        return backgroundColour.isValid() ? QVariant(QBrush(backgroundColour, Qt::SolidPattern)) : QVariant();
    default: return QVariant();
    }
}

void SourceListModel::setBackgroundColor(const QColor& color)
{
    backgroundColour = color;
    allRowsChanged();
}

void SourceListModel::allRowsChanged()
{
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, indentColumn), index(rows - 1, textColumn));
}

// ---------------------------------------------------------------------------

DefaultSourceListModel::DefaultSourceListModel(QObject* parent) : SourceListModel(parent)
{
    registerItemModelPtrMetaType();
}

DefaultSourceListModel::~DefaultSourceListModel() = default;

int DefaultSourceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(items.size());
}

QVariant DefaultSourceListModel::data(const QModelIndex& index, int role) const
{
    if (role == ItemModelRole) {
        const boost::shared_ptr<SourceListItem> row = index.isValid() ? item(index.row()) : nullptr;
        return row ? QVariant::fromValue(ItemModelPtr(row)) : QVariant();
    }
    return SourceListModel::data(index, role);
}

boost::shared_ptr<SourceListItem> DefaultSourceListModel::item(int row) const
{
    if (row < 0 || row >= static_cast<int>(items.size()))
        return boost::shared_ptr<SourceListItem>();
    return items[static_cast<std::size_t>(row)];
}

QPixmap DefaultSourceListModel::pixmap(int row) const
{
    const boost::shared_ptr<SourceListItem> entry = item(row);
    if (!entry)
        return QPixmap();
    return entry->icon.isNull() ? defaultPixmap_ : entry->icon;
}

QPixmap DefaultSourceListModel::statePixmap(int row, const ItemPaintState& state) const
{
    const boost::shared_ptr<SourceListItem> entry = item(row);
    return entry ? entry->statePixmap(state) : QPixmap();
}

QString DefaultSourceListModel::text(int row) const
{
    const boost::shared_ptr<SourceListItem> entry = item(row);
    return entry ? entry->text : QString();
}

QString DefaultSourceListModel::toolTip(int row) const
{
    const boost::shared_ptr<SourceListItem> entry = item(row);
    return entry ? entry->toolTip : QString();
}

void DefaultSourceListModel::appendItem(const boost::shared_ptr<SourceListItem>& entry)
{
    if (!entry)
        return;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    items.push_back(entry);
    endInsertRows();
}

void DefaultSourceListModel::appendItem(const QString& text)
{
    appendItem(boost::shared_ptr<SourceListItem>(new SourceListItem(text)));
}

bool DefaultSourceListModel::insertItem(int row, const QString& text)
{
    if (row < 0 || row > rowCount())
        return false;
    beginInsertRows(QModelIndex(), row, row);
    items.insert(items.begin() + row, boost::shared_ptr<SourceListItem>(new SourceListItem(text)));
    endInsertRows();
    return true;
}

bool DefaultSourceListModel::removeItem(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    items.erase(items.begin() + row);
    endRemoveRows();
    return true;
}

void DefaultSourceListModel::clear()
{
    if (items.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    items.clear();
    endRemoveRows();
}

template <class Change>
bool DefaultSourceListModel::changeItem(int row, Change change)
{
    const boost::shared_ptr<SourceListItem> entry = item(row);
    if (!entry)
        return false;
    change(*entry);
    Q_EMIT dataChanged(index(row, indentColumn), index(row, textColumn));
    return true;
}

void DefaultSourceListModel::setIcon(int row, const QPixmap& pixmap)
{
    changeItem(row, [&](SourceListItem& entry) { entry.icon = pixmap; });
}

void DefaultSourceListModel::setText(int row, const QString& text)
{
    changeItem(row, [&](SourceListItem& entry) { entry.text = text; });
}

void DefaultSourceListModel::setToolTip(int row, const QString& text)
{
    changeItem(row, [&](SourceListItem& entry) { entry.toolTip = text; });
}

void DefaultSourceListModel::setFallbackStatePixmap(int row, const QPixmap& pixmap)
{
    changeItem(row, [&](SourceListItem& entry) { entry.fallbackStatePixmap = pixmap; });
}

void DefaultSourceListModel::setStatePixmap(int row, const ItemPaintState& state, const QPixmap& pixmap)
{
    changeItem(row, [&](SourceListItem& entry) { entry.setStatePixmap(state, pixmap); });
}

void DefaultSourceListModel::setBadgeNumber(int row, int number)
{
    const int grey = greyLevel(selectionLightColor(), 10);
    const bool combinations[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& combination : combinations) {
        ItemPaintState state;
        state.set(combination[0], false, combination[1]);
        const QPixmap badge =
            number != 0 ? makeNumberBadge(number, state, selectionLightColor(), QColor(grey, grey, grey), false, 0)
                        : QPixmap();
        setStatePixmap(row, state, badge);
    }
}

void DefaultSourceListModel::setDefaultPixmap(const QPixmap& pixmap)
{
    defaultPixmap_ = pixmap;
    allRowsChanged();
}

// ---------------------------------------------------------------------------

SimpleSortFilterProxyModel::SimpleSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

SimpleSortFilterProxyModel::~SimpleSortFilterProxyModel() = default;

void SimpleSortFilterProxyModel::setFilter(const boost::shared_ptr<FilterDelegate>& filter)
{
    filter_ = filter;
    filterConnection.reset();
    if (filter)
        filterConnection = makeScopedConnection(filter->changed.connect([this] { invalidateFilter(); }));
}

bool SimpleSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (filter_)
        return filter_->acceptsRow(sourceModel(), sourceRow, sourceParent);
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

// ---------------------------------------------------------------------------

QBrush SourceListItemView::selectionGradient() { return rowGradient(selectionDarkColor(), selectionLightColor()); }

QBrush SourceListItemView::inactiveSelectionGradient()
{
    const int dark = greyLevel(selectionDarkColor(), 12);
    const int light = greyLevel(selectionLightColor(), 12);
    return rowGradient(QColor(dark, dark, dark), QColor(light, light, light));
}

SourceListItemView::SourceListItemView(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new BaseItemDelegate(this));
    setItemDelegateForColumn(textColumn, new SourceListItemDelegate(this));

    QPalette p = palette();
    p.setBrush(QPalette::Active, QPalette::Highlight, selectionGradient());
    p.setBrush(QPalette::Inactive, QPalette::Highlight, inactiveSelectionGradient());
    p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(p);

    setFrameStyle(QFrame::NoFrame);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt would widen the narrow indent column and heighten the rows to fit its header font.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(::rowHeight());
    resetFontSize(this);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Tab goes on to the window's next control; the arrow keys choose.
    setTabKeyNavigation(false);

    focusConnection =
        makeScopedQtConnection(sigfwd::connect(qApp, &QApplication::focusChanged, [this] { onFocusChanged(); }));
}

SourceListItemView::~SourceListItemView() = default;

void SourceListItemView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    drawCurrentRowFocus(*this);
}

QSize SourceListItemView::sizeHint() const
{
    int width = 2 * frameWidth();
    if (const QAbstractItemModel* shown = model())
        for (int column = 0; column < shown->columnCount(); ++column)
            width += column == textColumn ? sizeHintForColumn(column) : columnWidth(column);
    return QSize(width, QTableView::sizeHint().height());
}

QModelIndex SourceListItemView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd)
        return QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    return QTableView::moveCursor(action, modifiers);
}

// A row chosen by the keys shows what it stands for, and whatever that
// shows may take the focus; the keyboard stays in the list, where the user
// goes on choosing with the next key.
void SourceListItemView::keyPressEvent(QKeyEvent* event)
{
    const QPointer<SourceListItemView> self(this);
    const QPersistentModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (!self || hasFocus() || !isVisible() || QModelIndex(before) == currentIndex())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if ((!focus || focus->window() == window()) && !QApplication::activeModalWidget())
        setFocus(Qt::OtherFocusReason);
}

void SourceListItemView::onFocusChanged()
{
    // The focus frame comes or goes with the list's focus.
    viewport()->update();
    const bool windowActive = window()->isActiveWindow();
    if (windowActive && !activeSelectionInInactiveGroup) {
        savedPalette = palette();
        QPalette p = palette();
        p.setBrush(QPalette::Inactive, QPalette::Highlight, selectionGradient());
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
        setPalette(p);
        activeSelectionInInactiveGroup = true;
    } else if (!windowActive && activeSelectionInInactiveGroup) {
        setPalette(savedPalette);
        activeSelectionInInactiveGroup = false;
    }
}

// ---------------------------------------------------------------------------

SourceListItemDelegate::SourceListItemDelegate(QAbstractItemView* owner) : ColumnItemDelegate(owner) {}

bool SourceListItemDelegate::statePixmap(const QStyleOptionViewItem& option, const QModelIndex& index,
                                         QPixmap* pixmap) const
{
    QModelIndex source = index;
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model()))
        source = proxy->mapToSource(index);
    const auto* model = dynamic_cast<const SourceListModel*>(source.model());
    if (!model)
        return false;
    *pixmap = model->statePixmap(source.row(), ItemPaintState::fromStyleState(option.state, owner()));
    return true;
}

int SourceListItemDelegate::rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPixmap pixmap;
    return statePixmap(option, index, &pixmap) ? pixmap.width() + 4 : 0;
}

void SourceListItemDelegate::paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                        const QRect& rect) const
{
    QPixmap pixmap;
    if (!statePixmap(option, index, &pixmap) || pixmap.isNull())
        return;
    painter->drawPixmap(rect.left(), rect.top() + rect.height() / 2 - pixmap.height() / 2, pixmap);
}

// ---------------------------------------------------------------------------

SourceListView::SourceListView(QWidget* parent, const QString& title, bool collapsible)
    : QWidget(parent), backgroundColour(sourceListBackgroundColor())
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    ::setBackgroundColor(this, backgroundColour);

    if (!title.isEmpty()) {
        titleLabel_ = new ToolLabel(title, this);
        QFont font = titleLabel_->font();
        font.setPointSize(defaultFontPointSize());
        font.setWeight(QFont::Bold);
        titleLabel_->setFont(font);
        QPalette p = titleLabel_->palette();
        p.setColor(QPalette::Text, darkTextColor());
        p.setColor(QPalette::WindowText, darkTextColor());
        titleLabel_->setPalette(p);
    }

    QHBoxLayout* header = nullptr;
    if (collapsible || titleLabel_) {
        header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(0);
        header->addSpacing(8);
    }
    if (collapsible) {
        triangle_ = new DisclosureTriangle(this);
        triangle_->setOpen(true);
        headerPixmapLabel = new QLabel(this);
        header->addWidget(triangle_);
        header->addSpacing(4);
    }
    if (titleLabel_) {
        header->addWidget(titleLabel_);
        header->addStretch();
    }
    if (headerPixmapLabel)
        header->addWidget(headerPixmapLabel);

    itemView_ = new SourceListItemView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (header)
        layout->addLayout(header);
    layout->addWidget(itemView_);
    // The list takes the keyboard in its rows: the focus given to the list
    // goes to them, and the arrow keys choose.
    setFocusProxy(itemView_);

    if (triangle_) {
        triangle_->toggled.connect([this](bool open) {
            itemView_->setVisible(open);
            expandedChanged(open);
        });
    }
}

SourceListView::~SourceListView() = default;

void SourceListView::setModel(const boost::shared_ptr<SourceListModel>& model)
{
    if (!model)
        return;
    model_ = model;
    rowsInsertedConnection.reset();
    rowsRemovedConnection.reset();
    SimpleSortFilterProxyModel* previous = proxy_;
    proxy_ = new SimpleSortFilterProxyModel(this);
    proxy_->setSourceModel(model.get());
    proxy_->setFilter(filter_);
    itemView_->setModel(proxy_);
    delete previous;

    rowsInsertedConnection = makeScopedQtConnection(
        sigfwd::connect(proxy_, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            // The first rows of an empty list: the columns are new to the view.
            if (last - first + 1 == proxy_->rowCount())
                setUpColumns();
            fitHeightToRows();
        }));
    rowsRemovedConnection = makeScopedQtConnection(
        sigfwd::connect(proxy_, &QAbstractItemModel::rowsRemoved, [this] { fitHeightToRows(); }));
    setUpColumns();
    fitHeightToRows();
    model_->setBackgroundColor(backgroundColour);
}

int SourceListView::indentWidth() const { return titleLabel_ ? 14 : 6; }

void SourceListView::setUpColumns()
{
    QHeaderView* header = itemView_->horizontalHeader();
    if (header->count() <= textColumn)
        return;
    header->setSectionResizeMode(indentColumn, QHeaderView::Fixed);
    itemView_->setColumnWidth(indentColumn, indentWidth());
    header->setSectionResizeMode(textColumn, QHeaderView::Stretch);
}

void SourceListView::fitHeightToRows() { itemView_->setFixedHeight((proxy_ ? proxy_->rowCount() : 0) * rowHeight()); }

void SourceListView::setFilter(const boost::shared_ptr<FilterDelegate>& filter)
{
    filter_ = filter;
    if (proxy_)
        proxy_->setFilter(filter);
}

void SourceListView::setBackgroundColor(const QColor& color)
{
    backgroundColour = color;
    ::setBackgroundColor(this, color);
    if (model_)
        model_->setBackgroundColor(color);
}

void SourceListView::setHeaderPixmap(const QPixmap& pixmap)
{
    if (headerPixmapLabel)
        headerPixmapLabel->setPixmap(pixmap);
}

void SourceListView::fitWidthToContents()
{
    const QFontMetrics metrics(itemView_->font());
    int widest = 0;
    if (const QAbstractItemModel* shown = itemView_->model()) {
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QString text = shown->index(row, textColumn).data(Qt::DisplayRole).toString();
            widest = std::max(widest, metrics.boundingRect(text).width());
        }
    }
    setFixedWidth(widest + indentWidth() + 20);
}
