// Main window: construction, menus and the Window menu, title, drops and
// closing.
#include "View/MainWindow.h"
#include "View/ViewHelpers.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Models/LibrarySelectionModels.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ToolBarWidgets.h"
#include "View/ViewMetrics.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/StatusBarSpectroWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <string>

namespace {

QString translated(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QWidget* MainWindowHost::createCentralWidget(QWidget* window) { return new QWidget(window); }

void MainWindowHost::showWarehouseInBody(bool) {}

QWidget* MainWindowHost::navigatorAreaWidget() const { return nullptr; }

boost::shared_ptr<ViewTypeSelectorModel> MainWindowHost::viewTypeSelectorModel() const { return {}; }

boost::shared_ptr<SearchTermModel> MainWindowHost::searchTermModel() const { return {}; }

void MainWindowHost::warehouseButtonToggled(bool) {}

std::string MainWindowHost::currentContextTitle() const { return {}; }

MainWindow::MainWindow(MainWindowHost* host, int windowIndex)
    : QMainWindow(nullptr), m_host(host), m_windowIndex(windowIndex), m_viewTypeModel(host->viewTypeSelectorModel()),
      m_searchTermModel(host->searchTermModel())
{
    if (!m_viewTypeModel)
        m_viewTypeModel.reset(new ViewTypeSelectorModel(ViewType::List));
    if (!m_searchTermModel)
        m_searchTermModel.reset(new SearchTermModel);
    setObjectName(QStringLiteral("MAIN WINDOW %1").arg(windowIndex));
    setAcceptDrops(true);
    // The window controller owns the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_dropTimer = new QTimer(this);
    m_dropTimer->setSingleShot(true);
    createToolBar();
    setStyleSheet(QStringLiteral("QStatusBar::item {border: none;}"));
    statusBar()->addWidget(new SpringWidget(nullptr), 1);
    m_spectroIndicator = new StatusBarSpectroWidget();
    statusBar()->addPermanentWidget(m_spectroIndicator, 0);
    setUnifiedTitleAndToolBarOnMac(true);
    setMinimumSize(ViewMetrics::mainWindowMinimumSize());
    resize(ViewMetrics::mainWindowSize());
    setCentralWidget(m_host->createCentralWidget(this));

    m_windowAction = new QAction(this);
    m_windowAction->setCheckable(true);
    updateTitle();
    m_host->addToWindowList(this, m_windowAction);

    SearchWidget* search = searchWidget();
    m_searchClearConnection =
        makeScopedConnection(m_searchTermModel->changed.connect([search] { search->clearSearch(); }));
    m_searchTextConnection = makeScopedConnection(
        search->searchTextChanged.connect([this](const QString& text) { onSearchTextChanged(text); }));
    sigfwd::connect(m_dropTimer, &QTimer::timeout, this, &MainWindow::onDropTimer);
    m_windowListConnection = m_host->connectWindowListChanged([this] { rebuildWindowMenu(); });
}

MainWindow::~MainWindow()
{
    m_windowListConnection.reset();
    // A window destroyed without being closed must not stay in the Window
    // menus of the others.
    m_host->removeFromWindowList(this);
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("MAIN TOOL BAR"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);
    m_toolBarWidget = new MainWindowToolBarWidget(m_toolBar, m_viewTypeModel);
    m_toolBarStrut = new StrutWidget(m_toolBar, Qt::Horizontal, 0);
    m_toolBar->addWidget(m_toolBarStrut);
    m_toolBar->addWidget(m_toolBarWidget);
    m_warehouseButtonConnection = makeScopedConnection(
        m_toolBarWidget->warehouseButton()->clicked.connect([this](int index) { onWarehouseButtonClicked(index); }));
}

SearchWidget* MainWindow::searchWidget() const { return m_toolBarWidget->searchWidget()->searchWidget(); }

void MainWindow::setSearchWidgetVisible(bool visible) { m_toolBarWidget->searchWidget()->setVisible(visible); }

void MainWindow::setViewWidgetVisible(bool visible) { m_toolBarWidget->viewWidget()->setVisible(visible); }

void MainWindow::setWarehouseButtonVisible(bool visible) { m_toolBarWidget->warehouseButton()->setVisible(visible); }

void MainWindow::onWarehouseButtonClicked(int index)
{
    m_host->warehouseButtonToggled(index >= 0 && index == m_toolBarWidget->warehouseButton()->checkedIndex());
}

void MainWindow::onSearchTextChanged(const QString& text) { m_searchTermModel->textChanged(text.toStdString()); }

// Keeps the view-type buttons over the left edge of the context area.
void MainWindow::onNavigatorResized()
{
    if (QWidget* navigator = m_host->navigatorAreaWidget()) {
        m_toolBarStrut->setLength(Qt::Horizontal, navigator->width() + 10);
        if (QLayout* layout = m_toolBar->layout())
            layout->invalidate();
    }
}

void MainWindow::setupActions(const MainWindowLayout& layout)
{
    if (m_menusCreated)
        return;
    m_layout = layout;
    for (const int id : m_layout.windowWideIds)
        if (QAction* action = m_host->action(id))
            addAction(action);
    m_spectroIndicator->initialize(m_host);
    createMenus();
    if (QWidget* navigator = m_host->navigatorAreaWidget()) {
        new EventSignaller(navigator, QEvent::Resize, [this] { onNavigatorResized(); });
        onNavigatorResized();
    }
    rebuildWindowMenu();
    m_menusCreated = true;
}

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    for (const MainWindowMenu& entry : m_layout.menus) {
        if (!entry.titleKey) {
            bar->addSeparator();
            continue;
        }
        QMenu* menu = bar->addMenu(translated(localizeKey(entry.titleKey)));
        menu->setObjectName(QString::fromLatin1(entry.titleKey));
        if (entry.windowList) {
            m_windowMenu = menu;
            continue;
        }
        for (const int id : entry.ids) {
            if (id == MainWindowLayout::kMenuSeparator)
                menu->addSeparator();
            else if (QAction* action = m_host->action(id))
                menu->addAction(action);
        }
    }
}

void MainWindow::rebuildWindowMenu()
{
    if (!m_windowMenu)
        return;
    m_windowMenu->clear();
    if (QAction* newWindow = m_host->action(m_layout.newWindowId))
        m_windowMenu->addAction(newWindow);
    m_windowMenu->addSeparator();
    const std::vector<std::vector<QAction*>> groups = m_host->windowListGroups();
    const auto group = [&groups](std::size_t index) {
        return index < groups.size() ? groups[index] : std::vector<QAction*>();
    };
    const auto mainWindows = group(0);
    for (QAction* action : mainWindows)
        m_windowMenu->addAction(action);
    if (!mainWindows.empty())
        m_windowMenu->addSeparator();
    const auto compareWindows = group(1);
    for (QAction* action : compareWindows)
        m_windowMenu->addAction(action);
    const auto toolWindows = group(2);
    if (!toolWindows.empty()) {
        if (!compareWindows.empty())
            m_windowMenu->addSeparator();
        for (QAction* action : toolWindows)
            m_windowMenu->addAction(action);
    }
    if (SpectroPreferences::instance()->showSpmSimulatorTag()) {
        if (QAction* simulator = m_host->action(m_layout.pressSimulatorId)) {
            m_windowMenu->addSeparator();
            m_windowMenu->addAction(simulator);
        }
    }
}

void MainWindow::updateTitle()
{
    QString title =
        m_windowIndex == 0
            ? translated(localizeKey("CHROMAPLAN"))
            : translated(localizeReplace1("CHROMAPLAN (%1)", {"%1", std::to_string(m_windowIndex + 1)}, std::string()));
    if (const std::string context = m_host->currentContextTitle(); !context.empty())
        title += QStringLiteral(" - ") + QString::fromStdString(context);
    setWindowTitle(title);
    if (m_windowAction)
        m_windowAction->setText(title);
}

void MainWindow::setWarehouseVisible(bool visible)
{
    m_warehouseVisible = visible;
    m_host->showWarehouseInBody(visible);
}

QSize MainWindow::sizeHint() const { return ViewMetrics::mainWindowSize(); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_host->prepareClose()) {
        event->ignore();
        return;
    }
    m_windowListConnection.reset();
    event->accept();
    m_host->removeFromWindowList(this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!QApplication::activeModalWidget() && m_host->acceptsDroppedFiles()
        && !localPathsOfMimeData(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = localPathsOfMimeData(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    m_pendingFiles = files;
    m_dropTimer->start(kDropDelayMs);
}

void MainWindow::onDropTimer()
{
    const QStringList files = std::move(m_pendingFiles);
    m_pendingFiles.clear();
    m_host->importFiles(files);
}
