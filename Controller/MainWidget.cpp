// Main widget: the three areas of a main window and their providers.
#include "Controller/MainWidget.h"

#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WarehouseArea.h"
#include "Controller/WindowController.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScaleControls.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

// Nests two splitters: the navigator and context areas share the inner one, which sits beside the
// warehouse line in a plain widget, and that widget faces the warehouse area in the outer one. The
// areas are built first, then published through the controller's providers, and the warehouse is
// hidden last.
MainWidget::MainWidget(QWidget* parent, WindowController* windowController, QObject* mainWindow) : QWidget(parent)
{
    setObjectName(QStringLiteral("MAIN WIDGET"));
    m_navigatorArea = new NavigatorArea(this, windowController);
    m_contextArea = new ContextArea(this, windowController);
    m_innerSplitter = new LineSplitter(Qt::Horizontal, this);
    m_innerSplitter->insertWidget(0, m_navigatorArea);
    m_innerSplitter->insertWidget(1, m_contextArea);
    // Extra width goes to the context area, while the navigator keeps its own.
    m_innerSplitter->setStretchFactor(0, 0);
    m_innerSplitter->setStretchFactor(1, 1);
    m_innerSplitter->setCollapsible(0, false);
    m_innerSplitter->setCollapsible(1, false);

    m_warehouseLine = new LineWidget(this, Qt::Vertical);
    m_warehouseArea = new WarehouseArea(this, windowController, mainWindow);

    auto* left = new QWidget(this);
    auto* leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(m_innerSplitter);
    // The line belongs to the left pane, not to the splitter, so it follows the outer handle and
    // has to be hidden separately from the area.
    leftLayout->addWidget(m_warehouseLine);

    m_outerSplitter = new QSplitter(Qt::Horizontal, this);
    m_outerSplitter->insertWidget(0, left);
    m_outerSplitter->insertWidget(1, m_warehouseArea);
    m_outerSplitter->setStretchFactor(0, 1);
    m_outerSplitter->setStretchFactor(1, 0);
    m_outerSplitter->setCollapsible(0, false);
    m_outerSplitter->setCollapsible(1, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_outerSplitter);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));

    // The providers capture this widget, so they may be called only while it lives.
    windowController->navigatorAreaProvider = [this] { return m_navigatorArea; };
    windowController->contextAreaProvider = [this] { return m_contextArea; };
    windowController->warehouseAreaProvider = [this] { return m_warehouseArea; };

    // A new window starts without the warehouse.
    setWarehouseVisible(false);
}

MainWidget::~MainWidget() = default;

void MainWidget::setWarehouseVisible(bool visible)
{
    // With both hidden, the outer splitter gives the whole width to the left pane.
    m_warehouseLine->setVisible(visible);
    m_warehouseArea->setVisible(visible);
}
