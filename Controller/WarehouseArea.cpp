// Warehouse area and view: the remembered width, the tabs rebuilt from the
// context's contents, and the section and selection kept across rebuilds.
#include "Controller/WarehouseArea.h"

#include "AppServices/NameConstants.h"

#include "Controller/WindowController.h"

#include "AppServices/SignalForwarding.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "View/WarehouseSelector.h"
#include "View/WidgetFactories.h"

#include "Models/ColorObjectGroupModel.h"
#include "Models/ContextContents.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSettings>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A width from a damaged settings file must not make the window unusable.
constexpr int kMaximumStoredWidth = 8192;

} // namespace

int WarehouseArea::storedWidth()
{
    bool ok = false;
    const int width = QSettings().value(kWarehouseWidthKey, ViewMetrics::warehouseWidth()).toInt(&ok);
    if (!ok)
        return ViewMetrics::warehouseWidth();
    return std::clamp(width, ViewMetrics::warehouseWidth(), kMaximumStoredWidth);
}

WarehouseArea::WarehouseArea(QWidget* mainWidget, WindowController* windowController, QObject* mainWindow)
    : QWidget(mainWidget)
{
    setMinimumWidth(ViewMetrics::warehouseWidth());
    m_view = new WarehouseView(this, windowController, mainWindow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
}

WarehouseArea::~WarehouseArea() = default;

QSize WarehouseArea::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    hint.setWidth(storedWidth());
    return hint;
}

void WarehouseArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first resize of a new area is its layout, not the user's choice.
    if (event->oldSize().width() > 0)
        QSettings().setValue(kWarehouseWidthKey, event->size().width());
}

WarehouseView::WarehouseView(WarehouseArea* area, WindowController* windowController, QObject* mainWindow)
    : QWidget(area), m_tabBar(new QTabBar(this)), m_selector(createWarehouseSelector(this))
{
    const boost::shared_ptr<ColorObjectContextModel> context = windowController->colorObjectContextModel();
    if (context)
        m_collection = context->contents();

    m_tabBar->setDrawBase(true);
    if (m_selector) {
        m_selector->sectionListView()->setObjectName(
            qualifiedObjectName(mainWindow, QStringLiteral("WAREHOUSE SECTION LIST VIEW")));
        m_selector->itemListView()->setObjectName(
            qualifiedObjectName(mainWindow, QStringLiteral("WAREHOUSE ITEM LIST VIEW")));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 5, 5);
    layout->setSpacing(5);
    layout->addWidget(m_tabBar);
    if (m_selector)
        layout->addWidget(m_selector->widget());

    sigfwd::connect(m_tabBar, &QTabBar::currentChanged, this, &WarehouseView::onTabChanged);
    if (context)
        m_contentsConnection =
            context->changed.connect([this](ColorObjectContextModel& changed) { onContextContentsChanged(changed); });
    if (m_selector) {
        m_sectionConnection = m_selector->connectSectionChanged([this] { rememberSection(); });
        m_selectionConnection = m_selector->connectSelectionChanged([this] { rememberSelection(); });
    }
}

WarehouseView::~WarehouseView()
{
    // The selector's notifications end before the selector goes.
    m_sectionConnection.disconnect();
    m_selectionConnection.disconnect();
    m_contentsConnection.disconnect();
}

void WarehouseView::onContextContentsChanged(ColorObjectContextModel& context)
{
    m_collection = context.contents();
    if (!m_collection)
        hide();

    // Removing and adding tabs moves the current index; those are no
    // choices of the user and must not replace the remembered tab.
    m_rebuilding = true;
    for (int i = m_tabBar->count() - 1; i >= 0; --i)
        m_tabBar->removeTab(i);
    m_rebuilding = false;
    if (!m_collection) {
        // The remembered tab stays for the next contents that have it.
        if (m_selector)
            m_selector->setCollection(nullptr);
        return;
    }
    m_rebuilding = true;
    const int children = m_collection->numChildren();
    for (int i = 0; i < children; ++i)
        m_tabBar->addTab(qStringFromStdString(m_collection->child(i)->name()));

    int match = -1;
    if (!m_currentTabText.empty()) {
        const QString wanted = qStringFromStdString(m_currentTabText);
        for (int i = 0; i < m_tabBar->count() && match < 0; ++i)
            if (m_tabBar->tabText(i) == wanted)
                match = i;
        if (match >= 0)
            m_tabBar->setCurrentIndex(match);
    }
    m_rebuilding = false;
    showTab(m_tabBar->currentIndex());
    if (match >= 0 && m_selector)
        m_selector->restoreSelection(m_selectedObjects, m_currentSectionName);

    hide();
    show();
}

void WarehouseView::onTabChanged(int index)
{
    if (!m_rebuilding)
        showTab(index);
}

void WarehouseView::showTab(int index)
{
    if (index >= 0 && m_collection && index < m_collection->numChildren()) {
        if (m_selector)
            m_selector->setCollection(m_collection->childCollection(index));
        m_currentTabText = qStringToStdString(m_tabBar->tabText(index));
    } else {
        if (m_selector)
            m_selector->setCollection(nullptr);
        m_currentTabText.clear();
    }
}

void WarehouseView::rememberSection()
{
    if (!m_selector)
        return;
    if (const boost::shared_ptr<ColorObjectWithChildrenModel> section = m_selector->currentSection())
        m_currentSectionName = section->name();
}

void WarehouseView::rememberSelection()
{
    if (!m_selector)
        return;
    WarehouseSelector::Objects objects = m_selector->selectedObjects();
    if (!objects.empty())
        m_selectedObjects = std::move(objects);
}
