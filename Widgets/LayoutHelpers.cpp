// Event signaller, following stacked layout, strut and spring.
#include "Widgets/LayoutHelpers.h"

EventSignaller::EventSignaller(QObject* watched, QEvent::Type type, boost::function<void()> callback)
    : QObject(watched), m_eventType(type), m_callback(std::move(callback))
{
    if (watched)
        watched->installEventFilter(this);
}

EventSignaller::~EventSignaller() = default;

bool EventSignaller::eventFilter(QObject* object, QEvent* event)
{
    if (object == parent() && event->type() == m_eventType && !m_callback.empty())
        m_callback();
    return QObject::eventFilter(object, event);
}

EventSignaller* newEventSignaller(QObject* watched, QEvent::Type type, boost::function<void()> callback)
{
    return new EventSignaller(watched, type, std::move(callback));
}

ResizingStackedLayout::ResizingStackedLayout() = default;
ResizingStackedLayout::ResizingStackedLayout(QWidget* parent) : QStackedLayout(parent) {}
ResizingStackedLayout::ResizingStackedLayout(QLayout* parentLayout) : QStackedLayout(parentLayout) {}
ResizingStackedLayout::~ResizingStackedLayout() = default;

void ResizingStackedLayout::setFollowWidth(bool on)
{
    m_followWidth = on;
    invalidate();
}

void ResizingStackedLayout::setFollowHeight(bool on)
{
    m_followHeight = on;
    invalidate();
}

QSize ResizingStackedLayout::sizeHint() const
{
    QSize size = QStackedLayout::sizeHint();
    if (!m_followWidth && !m_followHeight)
        return size;
    QSize page(0, 0);
    if (const QWidget* current = currentWidget())
        page = current->sizeHint().expandedTo(current->minimumSize());
    if (m_followWidth)
        size.setWidth(page.width());
    if (m_followHeight)
        size.setHeight(page.height());
    return size;
}

QSize ResizingStackedLayout::minimumSize() const
{
    QSize size = QStackedLayout::minimumSize();
    if (!m_followWidth && !m_followHeight)
        return size;
    QSize page(0, 0);
    if (const QWidget* current = currentWidget())
        page = current->minimumSizeHint().expandedTo(current->minimumSize());
    if (m_followWidth)
        size.setWidth(page.width());
    if (m_followHeight)
        size.setHeight(page.height());
    return size;
}

StrutWidget::StrutWidget(QWidget* parent, int hintWidth, int hintHeight) : QWidget(parent)
{
    setSize(hintWidth, hintHeight);
}

StrutWidget::StrutWidget(QWidget* parent, Qt::Orientation orientation, int length) : QWidget(parent)
{
    setLength(orientation, length);
}

StrutWidget::~StrutWidget() = default;

void StrutWidget::setSize(int hintWidth, int hintHeight)
{
    m_hintWidth = hintWidth;
    m_hintHeight = hintHeight;
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    updateGeometry();
}

void StrutWidget::setLength(Qt::Orientation orientation, int length)
{
    if (orientation == Qt::Horizontal)
        setSize(length, 0);
    else
        setSize(0, length);
}

QSize StrutWidget::sizeHint() const { return QSize(m_hintWidth, m_hintHeight); }

SpringWidget::SpringWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

SpringWidget::SpringWidget(QWidget* parent, Qt::Orientation orientation) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

SpringWidget::~SpringWidget() = default;
