// Context area with its title and tool bands: the page stacks and the title
// band's background.
#include "Controller/ContextArea.h"

#include "Controller/ContextStackWidget.h"
#include "View/ContextTitleBar.h"
#include "View/ViewMetrics.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The context stack and the tool-bar stack ignore null widgets alike.
int addPage(QStackedLayout* stack, QWidget* page) { return page ? stack->addWidget(page) : -1; }

void setCurrentPage(QStackedLayout* stack, QWidget* page)
{
    if (page)
        stack->setCurrentWidget(page);
}

void removePage(QStackedLayout* stack, QWidget* page)
{
    if (page)
        stack->removeWidget(page);
}

} // namespace

ContextTitleArea::ContextTitleArea(ContextArea* parent) : QWidget(parent)
{
    m_stackWidget = new ContextStackWidget(this);
    m_bottomLine = new LineWidget(this, Qt::Horizontal);
    m_defaultTitleBar = new ContextTitleBar(this);

    m_titleBarStack = new ResizingStackedLayout();
    m_titleBarStack->setContentsMargins(0, 0, 0, 0);
    m_titleBarStack->addWidget(m_defaultTitleBar);

    const int margin = ViewMetrics::viewMargin();
    auto* row = new QHBoxLayout();
    row->setContentsMargins(margin, 0, margin - 4, 0);
    row->setSpacing(0);
    row->addWidget(m_stackWidget);
    row->addLayout(m_titleBarStack, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(m_bottomLine);
}

ContextTitleArea::~ContextTitleArea() = default;

void ContextTitleArea::addWidget(QWidget* titleBar)
{
    if (titleBar)
        m_titleBarStack->addWidget(titleBar);
}

void ContextTitleArea::setCurrentWidget(QWidget* titleBar)
{
    m_titleBarStack->setCurrentWidget(titleBar ? titleBar : m_defaultTitleBar);
}

QWidget* ContextTitleArea::currentWidget() const { return m_titleBarStack->currentWidget(); }

void ContextTitleArea::setLineVisible(bool visible) { m_bottomLine->setVisible(visible); }

void ContextTitleArea::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, 0.8 * height());
    gradient.setColorAt(0, QColor(204, 204, 204));
    gradient.setColorAt(1, QColor(255, 255, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(rect());
}

ContextToolArea::ContextToolArea(ContextArea* parent) : QWidget(parent)
{
    m_topLine = new LineWidget(this, Qt::Horizontal);
    m_topLine->setThickness(1);
    m_toolBarStack = new QStackedLayout();

    const int margin = ViewMetrics::viewMargin();
    auto* row = new QHBoxLayout();
    row->setContentsMargins(margin, 0, margin, 0);
    row->addLayout(m_toolBarStack);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topLine);
    column->addLayout(row);
}

ContextToolArea::~ContextToolArea() = default;

int ContextToolArea::addWidget(QWidget* toolBar) { return addPage(m_toolBarStack, toolBar); }
void ContextToolArea::setCurrentWidget(QWidget* toolBar) { setCurrentPage(m_toolBarStack, toolBar); }
void ContextToolArea::removeWidget(QWidget* toolBar) { removePage(m_toolBarStack, toolBar); }

QWidget* ContextToolArea::currentWidget() const { return m_toolBarStack->currentWidget(); }

ContextArea::ContextArea(QWidget* parent, WindowController*) : QWidget(parent)
{
    m_titleArea = new ContextTitleArea(this);
    m_titleArea->hide();
    m_toolArea = new ContextToolArea(this);
    m_toolArea->hide();
    m_contextStack = new QStackedLayout();
    m_contextStack->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleArea);
    column->addLayout(m_contextStack, 1);
    column->addWidget(m_toolArea);
}

ContextArea::~ContextArea() = default;

int ContextArea::addWidget(QWidget* widget) { return addPage(m_contextStack, widget); }
void ContextArea::setCurrentWidget(QWidget* widget) { setCurrentPage(m_contextStack, widget); }
void ContextArea::removeWidget(QWidget* widget) { removePage(m_contextStack, widget); }

QWidget* ContextArea::currentWidget() const { return m_contextStack->currentWidget(); }
