// Warning line, following stacked widget and the square holder.
#include "Widgets/WarningWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

// Provides a text line with an optional icon, a stack sized by its current page, and a holder that
// keeps one child square. The text setters and the follow setters call updateGeometry(), so the
// parent layout asks for the size hints again. SquareWidgetHolder passes its child to
// SingleItemSquareLayout through QLayout's addWidget and removeWidget, which reach the layout's
// addItem and takeAt. The layout owns at most one item, so an old child must leave before a new
// one is added.
WarningWidget::WarningWidget(QWidget* parent) : QWidget(parent)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/WarningIcon.png")));
    m_iconLabel->hide();
    m_textLabel = new QLabel(this);
    m_textLabel->setWordWrap(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_iconLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_textLabel, 1, Qt::AlignTop);
}

WarningWidget::~WarningWidget() = default;

void WarningWidget::setWarning(const QString& text)
{
    m_textLabel->setText(text);
    m_hasWarning = !text.isEmpty();
    m_iconLabel->setVisible(m_hasWarning);
    updateGeometry();
}

void WarningWidget::setMessage(const QString& text)
{
    m_textLabel->setText(text);
    m_hasWarning = false;
    m_iconLabel->hide();
    updateGeometry();
}

void WarningWidget::setMinimumLines(int lines)
{
    // Zero or a negative count leaves the current minimum height alone.
    if (lines <= 0)
        return;
    const QFontMetrics metrics(m_textLabel->font());
    setMinimumHeight(lines * metrics.height() + (lines - 1) * metrics.lineSpacing());
}

QSize WarningWidget::sizeHint() const
{
    const QFontMetrics metrics(m_textLabel->font());
    // Measured as one unwrapped line, so a longer text asks for more width, not more height.
    const QRect bounds = metrics.boundingRect(m_textLabel->text());
    int width = bounds.width() + 8;
    if (m_hasWarning)
        width += m_iconLabel->sizeHint().width() + layout()->spacing() + 8;
    return QSize(width, bounds.height());
}

ResizingStackedWidget::ResizingStackedWidget(QWidget* parent) : QStackedWidget(parent) {}

ResizingStackedWidget::~ResizingStackedWidget() = default;

void ResizingStackedWidget::setFollowWidth(bool on)
{
    m_followWidth = on;
    updateGeometry();
}

void ResizingStackedWidget::setFollowHeight(bool on)
{
    m_followHeight = on;
    updateGeometry();
}

QSize ResizingStackedWidget::sizeHint() const
{
    // A dimension that is not followed, or an empty stack, keeps the frame's own hint.
    QSize size = QFrame::sizeHint();
    if (const QWidget* page = currentWidget()) {
        if (m_followWidth)
            size.setWidth(page->sizeHint().width());
        if (m_followHeight)
            size.setHeight(page->sizeHint().height());
    }
    return size;
}

QSize ResizingStackedWidget::minimumSizeHint() const
{
    // The base value comes from the stack's layout, which allows for all its pages; a followed
    // dimension narrows that to the current page.
    QSize size = QWidget::minimumSizeHint();
    if (const QWidget* page = currentWidget()) {
        if (m_followWidth)
            size.setWidth(page->minimumSizeHint().width());
        if (m_followHeight)
            size.setHeight(page->minimumSizeHint().height());
    }
    return size;
}

SingleItemSquareLayout::SingleItemSquareLayout(QWidget* parent) : QLayout(parent) {}

SingleItemSquareLayout::~SingleItemSquareLayout() { delete m_item; }

// A refused item stays with the caller, unlike in addItem, which deletes it.
void SingleItemSquareLayout::offerItem(QLayoutItem* item)
{
    if (m_item)
        return;
    exchangeItem(item);
}

void SingleItemSquareLayout::offerWidget(QWidget* widget)
{
    if (m_item)
        return;
    addChildWidget(widget);
    exchangeItem(new QWidgetItem(widget));
}

// Ownership of the returned item passes to the caller. The new item gets the current square at
// once, because setGeometry does nothing when the same rectangle comes again.
QLayoutItem* SingleItemSquareLayout::exchangeItem(QLayoutItem* item)
{
    QLayoutItem* previous = m_item;
    m_item = item;
    if (m_item)
        m_item->setGeometry(m_square);
    QLayout::setGeometry(m_square);
    return previous;
}

QLayoutItem* SingleItemSquareLayout::releaseItem()
{
    QLayoutItem* item = m_item;
    m_item = nullptr;
    return item;
}

bool SingleItemSquareLayout::holdsItem() const { return m_item != nullptr; }

QRect SingleItemSquareLayout::squareGeometry() const { return m_square; }

void SingleItemSquareLayout::addItem(QLayoutItem* item)
{
    // QLayout::addWidget ends here with a newly made item. Deleting that item does not delete its
    // widget.
    if (m_item) {
        // Taken over by the layout but not held: not leaked.
        delete item;
        return;
    }
    exchangeItem(item);
}

QLayoutItem* SingleItemSquareLayout::itemAt(int index) const { return index == 0 ? m_item : nullptr; }

// QLayout::removeWidget relies on this giving the item up, since it deletes what it takes.
QLayoutItem* SingleItemSquareLayout::takeAt(int index) { return index == 0 ? releaseItem() : nullptr; }

int SingleItemSquareLayout::count() const { return m_item ? 1 : 0; }

void SingleItemSquareLayout::setGeometry(const QRect& rect)
{
    // Returns before the rectangle is recorded, so the first item still gets its square from an
    // unchanged rectangle.
    if (!m_item)
        return;
    if (rect.left() == m_lastRect.left() && rect.top() == m_lastRect.top() && rect.width() == m_lastRect.width()
        && rect.height() == m_lastRect.height())
        return;
    m_lastRect = rect;
    const QMargins margins = contentsMargins();
    const int margin = std::max({margins.left(), margins.top(), margins.right(), margins.bottom()});
    const int w = rect.width(), h = rect.height();
    // The largest margin is taken off once, which leaves half of it on either side. For 200 x 120
    // with margin 10 the side is 110, x is 200 - 100 - 55 = 45 and y is 120 - 60 - 55 = 5.
    const int side = std::min(w, h) - margin;
    const int x = std::max(0, w - w / 2 - side / 2);
    const int y = std::max(0, h - h / 2 - side / 2);
    m_square = QRect(x, y, side, side);
    m_item->setGeometry(m_square);
    QLayout::setGeometry(m_square);
}

// The hint is just the minimum; the square grows because the layout expands in both directions.
QSize SingleItemSquareLayout::sizeHint() const { return m_item ? m_item->minimumSize() : QSize(); }

QSize SingleItemSquareLayout::minimumSize() const { return m_item ? m_item->minimumSize() : QSize(); }

Qt::Orientations SingleItemSquareLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

bool SingleItemSquareLayout::hasHeightForWidth() const { return false; }

SquareWidgetHolder::SquareWidgetHolder(QWidget* parent, int margin) : QWidget(parent)
{
    m_layout = new SingleItemSquareLayout(this);
    m_layout->setSpacing(-1);
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

SquareWidgetHolder::~SquareWidgetHolder() = default;

void SquareWidgetHolder::setWidget(QWidget* widget)
{
    // The old widget is only taken out of the layout: it is not deleted and remains a child of the
    // holder.
    if (m_widget) {
        m_layout->removeWidget(m_widget);
        m_widget = nullptr;
    }
    if (widget) {
        m_widget = widget;
        m_layout->addWidget(widget);
    }
}
