#include "Widgets/IconItemDelegate.h"

#include "Widgets/IconListWidgetView.h"
#include "Widgets/ItemLabelTextEdit.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/Style.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

// Room below the icon for a one-line caption.
constexpr int captionHeight = 20;

ItemPaintState allStatesOn()
{
    ItemPaintState state;
    state.set(true, true, true);
    return state;
}

} // namespace

IconItemDelegate::IconItemDelegate(QAbstractItemView* owner) : StyledItemDelegate(owner) {}

IconItemDelegate::~IconItemDelegate() = default;

void IconItemDelegate::setLayoutWidth(int width, int columns)
{
    layoutWidth_ = width;
    layoutColumns_ = columns;
}

int IconItemDelegate::itemWidth() const
{
    if (layoutWidth_ > 0 && layoutColumns_ > 0)
        return layoutWidth_ / layoutColumns_;
    return -1;
}

void IconItemDelegate::attachModel(QAbstractItemModel* model)
{
    if (!model)
        return;
    for (const auto& known : models)
        if (known == model)
            return;
    models.emplace_back(model);
}

void IconItemDelegate::detachModel(QAbstractItemModel* model)
{
    models.erase(
        std::remove_if(models.begin(), models.end(),
                       [model](const QPointer<QAbstractItemModel>& known) { return known.isNull() || known == model; }),
        models.end());
}

void IconItemDelegate::refreshModels()
{
    for (const auto& model : models) {
        if (model.isNull())
            continue;
        const int rows = model->rowCount();
        if (rows > 0)
            Q_EMIT model->dataChanged(model->index(0, 0), model->index(rows - 1, 0));
    }
}

IconItemDelegate::Geometry IconItemDelegate::geometry(const QRect& itemRect, const QModelIndex& index) const
{
    Geometry g;
    if (framed_) {
        const int width = itemWidth() >= 0 ? itemWidth() : iconSize(index, -1).width();
        g.margin = static_cast<int>(width * 0.1);
        g.shadow = std::min(static_cast<int>(g.margin * 0.9 + 0.5), 8);
    }
    const int m = g.margin;
    QRect inner = itemRect.adjusted(m, m, -m, -m);
    int raise = 0;
    if (captionVisible_) {
        raise = std::min(m, 10);
        inner.setTop(inner.top() - raise);
        inner.setBottom(inner.bottom() - (captionHeight - raise));
    }
    g.frame = framed_ ? inner.adjusted(10, 10, -10, -10) : inner;
    g.iconArea = g.frame.adjusted(2, 2, -2, -2);
    if (captionVisible_)
        g.captionArea = QRect(QPoint(g.iconArea.left() - m - 8, g.iconArea.bottom() + g.shadow + 3),
                              QPoint(g.iconArea.right() + m + 8, g.iconArea.bottom() + g.shadow + 22));
    const int f = framed_ ? m + 12 : 0;
    g.left = g.right = f;
    g.top = g.bottom = f;
    if (captionVisible_) {
        g.top = f - raise;
        g.bottom = f + captionHeight - raise;
    }
    return g;
}

bool IconItemDelegate::hitTest(const QRect& itemRect, const QPoint& point, const QModelIndex& index) const
{
    return index.isValid() && itemRect.contains(point)
           && (iconRect(itemRect, index).contains(point) || captionRect(itemRect, index).contains(point));
}

bool IconItemDelegate::hitTestCaption(const QRect& itemRect, const QPoint& point, const QModelIndex& index) const
{
    return index.isValid() && itemRect.contains(point) && captionRect(itemRect, index).contains(point);
}

QRect IconItemDelegate::iconRect(const QRect& itemRect, const QModelIndex& index) const
{
    // The icon area and 10 pixels around it: a framed item's frame and its
    // selection highlight.
    const Geometry g = geometry(itemRect, index);
    return itemRect.adjusted(g.left - 10, g.top - 10, -(g.right - 10), -(g.bottom - 10));
}

QRect IconItemDelegate::captionRect(const QRect& itemRect, const QModelIndex& index) const
{
    if (!captionVisible_)
        return QRect();
    const QString text = caption(index);
    if (text.isEmpty())
        return QRect();
    return measureItemText(geometry(itemRect, index).captionArea, text, allStatesOn());
}

void IconItemDelegate::paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                 const QRect& iconArea) const
{
    paintInRect(painter, option, index, iconArea);
}

QSize IconItemDelegate::iconSize(const QModelIndex&, int width) const
{
    if (width < 0)
        return QSize(20, 20);
    return QSize(width, width);
}

QColor IconItemDelegate::frameColor(const QModelIndex&) const { return QColor(Qt::white); }

QString IconItemDelegate::caption(const QModelIndex&) const { return QString(); }

QWidget* IconItemDelegate::createCaptionEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const
{
    // The editor may grow 25 pixels past each side of the item, but never
    // further than the nearer viewport edge is from the item.
    const int cellWidth = option.rect.width();
    const QWidget* viewport = owner() ? owner()->viewport() : parent;
    const int viewportWidth = viewport ? viewport->width() : cellWidth;
    const int side = std::min(option.rect.left(), viewportWidth - option.rect.right());
    const int maxWidth = std::min(cellWidth + 50, cellWidth + 2 * side);
    QFont font;
    font.setPointSize(defaultFontPointSize());
    font.setWeight(QFont::Bold);
    return new ItemLabelTextEdit(parent, maxWidth, 100, 1, font);
}

ItemPaintState IconItemDelegate::paintState(const QStyleOptionViewItem& option) const
{
    return ItemPaintState::fromStyleState(option.state, owner());
}

void IconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Geometry g = geometry(option.rect, index);
    const ItemPaintState state = paintState(option);
    if (framed_) {
        painter->save();
        drawItemBackground(painter, g.frame, frameColor(index), state, 0, g.shadow);
        if (hoverEffect_ && !state.selected && (option.state & QStyle::State_MouseOver))
            drawHoverFrame(painter, g.frame);
        painter->restore();
    }
    if (!g.iconArea.isEmpty())
        paintIcon(painter, option, index, g.iconArea);
    if (captionVisible_ && index != editingIndex_) {
        const QString text = caption(index);
        if (!text.isEmpty()) {
            painter->save();
            drawItemText(painter, g.captionArea, text, state);
            painter->restore();
        }
    }
}

QSize IconItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const Geometry g = geometry(QRect(), index);
    const int width = itemWidth();
    const int asked = width > 0 ? std::max(width - g.left - g.right, 0) : -1;
    const QSize icon = iconSize(index, asked);
    QSize size(g.left + icon.width() + g.right, g.top + icon.height() + g.bottom);
    if (width > 0)
        size.setWidth(width);
    return size;
}

QWidget* IconItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = createCaptionEditor(parent, option, index);
    if (!editor)
        return nullptr;
    // The editor may outlive the delegate (it belongs to the viewport).
    QPointer<const IconItemDelegate> self(this);
    newEventSignaller(editor, QEvent::Hide, [self] {
        if (self)
            self->editingIndex_ = QModelIndex();
    });
    editingIndex_ = index;
    return editor;
}

void IconItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = dynamic_cast<ItemLabelTextEdit*>(editor);
    if (!edit)
        return;
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
}

void IconItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = dynamic_cast<ItemLabelTextEdit*>(editor);
    if (!edit || !model)
        return;
    model->setData(index, QVariant(edit->text()), Qt::EditRole);
}

void IconItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QRect r = captionRect(option.rect, index);
    if (r.isNull()) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    editor->setGeometry(r.adjusted(-6, -2, 6, 2));
}

double IconItemDelegate::zoomFactor() const
{
    if (const auto* view = dynamic_cast<const IconListView*>(owner()); view && view->zoomModel())
        return view->zoomModel()->value();
    return 1.0;
}

// ---------------------------------------------------------------------------

IconIndexWidgetDelegate::IconIndexWidgetDelegate(QAbstractItemView* owner) : IconItemDelegate(owner) {}

IconIndexWidgetDelegate::~IconIndexWidgetDelegate() { closeEditorInWidget(); }

void IconIndexWidgetDelegate::setIndexWidgetGeometry(QSize fixedSize, bool growWidth, bool growHeight)
{
    fixedWidgetSize_ = fixedSize;
    growWidth_ = growWidth;
    growHeight_ = growHeight;
}

QSize IconIndexWidgetDelegate::indexWidgetGeometry(bool* growWidth, bool* growHeight) const
{
    if (growWidth)
        *growWidth = growWidth_;
    if (growHeight)
        *growHeight = growHeight_;
    return fixedWidgetSize_;
}

IconIndexWidget* IconIndexWidgetDelegate::createWidget(QWidget* parentView, const QModelIndex& sourceIndex)
{
    return createIndexWidget(parentView, this, sourceIndex);
}

int IconIndexWidgetDelegate::selectionStyle(const QModelIndex&) const { return 0; }

void IconIndexWidgetDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The index widget draws itself.
}

IconIndexWidget* IconIndexWidgetDelegate::shownWidget(const QModelIndex& index) const
{
    if (!owner() || !index.isValid())
        return nullptr;
    return dynamic_cast<IconIndexWidget*>(owner()->indexWidget(index));
}

QRect IconIndexWidgetDelegate::iconRect(const QRect& itemRect, const QModelIndex& index) const
{
    IconIndexWidget* widget = shownWidget(index);
    return widget ? widget->iconRect(itemRect) : QRect();
}

QRect IconIndexWidgetDelegate::captionRect(const QRect& itemRect, const QModelIndex& index) const
{
    IconIndexWidget* widget = shownWidget(index);
    return widget ? widget->captionRect(itemRect) : QRect();
}

QSize IconIndexWidgetDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QSize size(100, 100);
    const IconIndexWidget* widget = shownWidget(index);
    std::unique_ptr<IconIndexWidget> probe;
    if (!widget && index.model() && index.model()->rowCount() > 0) {
        // Sizing before any widget exists: measure a throw-away one.
        auto* self = const_cast<IconIndexWidgetDelegate*>(this);
        QWidget* parentView = owner() ? owner()->viewport() : nullptr;
        probe.reset(self->createIndexWidget(parentView, self, index.model()->index(0, 0)));
        widget = probe.get();
    }
    if (!widget)
        return size;
    size = widget->sizeHint();
    if (fixedWidgetSize_.width() >= 0 && fixedWidgetSize_.height() >= 0) {
        size = fixedWidgetSize_;
        if (growWidth_)
            size.setWidth(std::max(size.width(), largestWidgetSize_.width()));
        if (growHeight_)
            size.setHeight(std::max(size.height(), largestWidgetSize_.height()));
    }
    double zoom = 1.0;
    if (const auto* view = dynamic_cast<const IconListWidgetView*>(owner()); view && view->zoomModel())
        zoom = view->zoomModel()->value();
    const double width = size.width() * zoom;
    const double height = size.height() * zoom;
    const int fixedItemWidth = itemWidth();
    if (fixedItemWidth > 0 && width > 0)
        return QSize(fixedItemWidth, static_cast<int>(height * fixedItemWidth / width));
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

void IconIndexWidgetDelegate::editInWidget(const QModelIndex& index)
{
    if (inPlaceEditor_ || !owner() || !index.isValid())
        return;
    QWidget* viewport = owner()->viewport();
    QStyleOptionViewItem option;
    option.initFrom(viewport);
    option.rect = owner()->visualRect(index);
    QWidget* editor = createEditor(viewport, option, index);
    if (!editor)
        return;
    inPlaceEditor_ = editor;
    updateEditorGeometry(editor, option, index);
    setEditorData(editor, index);
    editor->raise();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->installEventFilter(this);
}

void IconIndexWidgetDelegate::closeEditorInWidget()
{
    if (!inPlaceEditor_)
        return;
    inPlaceEditor_->removeEventFilter(this);
    inPlaceEditor_->hide();
    inPlaceEditor_->deleteLater();
    inPlaceEditor_ = nullptr;
}

// ---------------------------------------------------------------------------

IconIndexWidget::IconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate)
    : QWidget(parent), delegate_(delegate)
{
    setAutoFillBackground(true);
    // Entering and leaving repaint the widget, for the hover outline.
    setAttribute(Qt::WA_Hover, true);
    if (parent) {
        QPalette pal = palette();
        const QBrush base = parent->palette().brush(QPalette::Base);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setBrush(group, QPalette::Base, base);
        setPalette(pal);
    }
    QFont widgetFont = font();
    widgetFont.setPointSize(defaultFontPointSize());
    setFont(widgetFont);
    updateContentsMargins();
}

IconIndexWidget::~IconIndexWidget() = default;

void IconIndexWidget::setIndex(const QModelIndex& index, bool selected)
{
    index_ = index;
    selected_ = selected;
    setEnabled(index.flags().testFlag(Qt::ItemIsEnabled));
    updateFromIndex(index, selected);
    if (delegate_)
        delegate_->growLargestWidgetSize(sizeHint());
}

QAbstractItemView* IconIndexWidget::owner() const { return delegate_ ? delegate_->owner() : nullptr; }

bool IconIndexWidget::parentHasFocus() const
{
    // The view takes the focus, not the viewport the widget sits on.
    if (QAbstractItemView* view = owner())
        return view->hasFocus();
    return parentWidget() && parentWidget()->hasFocus();
}

bool IconIndexWidget::parentIsActiveWindow() const { return parentWidget() && parentWidget()->isActiveWindow(); }

bool IconIndexWidget::framed() const { return delegate_ && delegate_->framed(); }

bool IconIndexWidget::captionVisible() const { return delegate_ && delegate_->captionVisible(); }

QSize IconIndexWidget::fixedWidgetSize() const { return delegate_ ? delegate_->indexWidgetGeometry() : QSize(-1, -1); }

QString IconIndexWidget::caption() const { return delegate_ ? delegate_->caption(index_) : QString(); }

QColor IconIndexWidget::frameColor() const { return delegate_ ? delegate_->frameColor(index_) : QColor(Qt::white); }

int IconIndexWidget::selectionStyle() const { return delegate_ ? delegate_->selectionStyle(index_) : 0; }

void IconIndexWidget::triggerAction(int code)
{
    if (delegate_)
        delegate_->actionTriggered(index_, code);
}

void IconIndexWidget::updateContentsMargins() { setContentsMargins(10, 10, 10, captionVisible() ? 30 : 10); }

QRect IconIndexWidget::iconRect(const QRect& rect) const
{
    const int c = framed() ? 10 : 0;
    return rect.adjusted(c, c, -c, -(c + (captionVisible() ? captionHeight : 0)));
}

QRect IconIndexWidget::captionStrip(const QRect& rect) const
{
    return QRect(QPoint(rect.left(), rect.bottom() - captionHeight), QPoint(rect.right(), rect.bottom() - 1));
}

QRect IconIndexWidget::captionRect(const QRect& rect) const
{
    if (!captionVisible())
        return QRect();
    const QString text = caption();
    if (text.isEmpty())
        return QRect();
    return measureItemText(captionStrip(rect), text, paintState());
}

bool IconIndexWidget::hitTest(const QRect& rect, const QPoint& point) const
{
    return index_.isValid() && rect.contains(point)
           && (iconRect(rect).contains(point) || captionRect(rect).contains(point));
}

bool IconIndexWidget::hitTestCaption(const QRect& rect, const QPoint& point) const
{
    return index_.isValid() && rect.contains(point) && captionRect(rect).contains(point);
}

QSize IconIndexWidget::sizeHint() const
{
    const QSize fixed = fixedWidgetSize();
    if (fixed.width() >= 0 && fixed.height() >= 0)
        return fixed;
    return QWidget::sizeHint();
}

ItemPaintState IconIndexWidget::paintState() const
{
    ItemPaintState state;
    state.set(selected_, parentHasFocus(), parentIsActiveWindow());
    return state;
}

void IconIndexWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const bool withFrame = framed();
    const bool withCaption = captionVisible();
    if (!withFrame && !withCaption)
        return;
    const ItemPaintState state = paintState();
    QPainter painter(this);
    if (withFrame) {
        painter.save();
        const QRect frame = rect().adjusted(10, 10, -10, -10 - (withCaption ? captionHeight : 0));
        drawItemBackground(&painter, frame, QColor(Qt::white), state, selectionStyle(), 8);
        if (delegate_ && delegate_->hoverEffect() && !state.selected && underMouse())
            drawHoverFrame(&painter, frame);
        painter.restore();
    }
    if (withCaption && (!delegate_ || delegate_->editingIndex() != index_)) {
        const QString text = caption();
        if (!text.isEmpty())
            drawItemText(&painter, captionStrip(rect()), text, state);
    }
}
