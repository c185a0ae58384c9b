// Context title bar and widget container: collapsing hidden controls and
// keeping the separator lines between the visible ones.
#include "View/ContextTitleBar.h"

#include "View/ViewMetrics.h"
#include "Widgets/ItemPainting.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace {

// The two spacings and the line around a control.
constexpr int kContainerExtraWidth = 17;

int expandedMaximumWidth(const QWidget* w)
{
    // An unlimited control must not overflow the limit.
    const qint64 width = qint64(w->maximumWidth()) + kContainerExtraWidth;
    return int(std::min<qint64>(width, QWIDGETSIZE_MAX));
}

} // namespace

WidgetContainer::WidgetContainer(QWidget* parent, QWidget* w, bool withLine) : QWidget(parent), m_widget(w)
{
    if (withLine)
        m_line = new LineWidget(this, Qt::Vertical);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(8);
    layout->addWidget(w);
    layout->addSpacing(8);
    if (m_line)
        layout->addWidget(m_line);
    setCollapsed(!w->isVisible());
}

WidgetContainer::~WidgetContainer() = default;

void WidgetContainer::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    if (collapsed) {
        setMaximumWidth(0);
        setLineVisible(false);
    } else {
        setMaximumWidth(expandedMaximumWidth(m_widget));
        setLineVisible(true);
    }
}

void WidgetContainer::setLineVisible(bool visible)
{
    if (m_line)
        m_line->setVisible(visible);
}

ContextTitleBar::ContextTitleBar(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(ViewMetrics::contextTitleBarHeight());
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

ContextTitleBar::~ContextTitleBar() = default;

void ContextTitleBar::addWidget(QWidget* w, bool withLine)
{
    auto* container = new WidgetContainer(this, w, withLine);
    m_containers.push_back(container);
    m_layout->insertWidget(1, container);
    w->installEventFilter(this);
}

bool ContextTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find_if(m_containers.begin(), m_containers.end(),
                                    [watched](const WidgetContainer* c) { return c->widget() == watched; });
    if (found != m_containers.end()) {
        if (event->type() == QEvent::Show)
            (*found)->setCollapsed(false);
        else if (event->type() == QEvent::Hide)
            (*found)->setCollapsed(true);
    }
    // The first visible control added stands at the bar's right edge, where
    // no line is drawn.
    const auto firstOpen = std::find_if(m_containers.begin(), m_containers.end(),
                                        [](const WidgetContainer* c) { return !c->isCollapsed(); });
    for (auto it = m_containers.begin(); it != m_containers.end(); ++it)
        (*it)->setLineVisible(it != firstOpen && !(*it)->isCollapsed());
    return QObject::eventFilter(watched, event);
}
