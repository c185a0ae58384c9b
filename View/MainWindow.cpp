// Main window: construction, menus and the Window menu, title, drops and
// closing.
#include "View/MainWindow.h"

#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/TranslatedTexts.h"
#include "Controller/WindowActionTable.h"
#include "Controller/WindowController.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ScopedConnection.h"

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

#include <boost/bind/bind.hpp>

namespace {

constexpr int kSeparator = -1;

QStringList localFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

} // namespace

MainWindow::MainWindow(WindowController* windowController)
    : QMainWindow(nullptr), m_windowController(windowController)
{
    setObjectName(QStringLiteral("MAIN WINDOW %1").arg(windowController->windowIndex()));
    setAcceptDrops(true);
    // The window controller owns the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_dropTimer = new QTimer(this);
    m_dropTimer->setSingleShot(true);
    createToolBar();
    setStyleSheet(QStringLiteral("QStatusBar::item {border: none;}"));
    statusBar();
    setUnifiedTitleAndToolBarOnMac(true);
    setMinimumSize(640, 480);
    resize(1024, 640);
    setCentralWidget(new QWidget(this));

    m_windowAction = new QAction(this);
    m_windowAction->setCheckable(true);
    updateTitle();
    if (Application* application = Application::instance())
        application->addWindowAction(this, m_windowAction, 0);

    connect(m_dropTimer, &QTimer::timeout, this, &MainWindow::onDropTimer);
    if (Application* application = Application::instance())
        m_applicationConnection = makeScopedQtConnection(sigfwd::connect(
            application, SIGNAL(windowsChanged()), boost::bind(&MainWindow::rebuildWindowMenu, this)));
}

MainWindow::~MainWindow()
{
    m_applicationConnection.reset();
    // A window destroyed without being closed must not stay in the Window
    // menus of the others.
    if (Application* application = Application::instance())
        application->removeWindowActions(this);
}

void MainWindow::createToolBar()
{
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("MAIN TOOL BAR"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);
}

void MainWindow::setupActions(Actions* actions)
{
    if (m_menusCreated || !actions)
        return;
    m_actions = actions;
    // Their shortcuts must work wherever the focus is in the window.
    for (const int id : {ActionId::Undo, ActionId::Redo, ActionId::Copy, ActionId::Paste,
                         ActionId::Delete, ActionId::Reconnect, ActionId::Calibrate})
        if (QAction* action = actions->action(id))
            addAction(action);
    createMenus(actions);
    rebuildWindowMenu();
    m_menusCreated = true;
}

void MainWindow::createMenus(Actions* actions)
{
    auto fill = [actions](QMenu* menu, std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (id == kSeparator)
                menu->addSeparator();
            else if (QAction* action = actions->action(id))
                menu->addAction(action);
        }
    };
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(translateToQString("FILE (MENU)"));
    m_fileMenu->setObjectName(QStringLiteral("FILE (MENU)"));
    fill(m_fileMenu, {ActionId::Import, ActionId::Export, ActionId::ConvertToDigitalStrategy,
                      kSeparator, ActionId::Exit});
    m_editMenu = bar->addMenu(translateToQString("EDIT (MENU)"));
    m_editMenu->setObjectName(QStringLiteral("EDIT (MENU)"));
    fill(m_editMenu, {ActionId::Copy, ActionId::Paste, ActionId::Delete, ActionId::Rename,
                      ActionId::Duplicate, kSeparator, ActionId::Preferences});
    m_windowMenu = bar->addMenu(translateToQString("WINDOW (MENU)"));
    m_windowMenu->setObjectName(QStringLiteral("WINDOW (MENU)"));
    m_keywordsMenu = bar->addMenu(translateToQString("KEYWORDS (MENU)"));
    m_keywordsMenu->setObjectName(QStringLiteral("KEYWORDS (MENU)"));
    fill(m_keywordsMenu, {ActionId::EditKeywords, ActionId::AddKeywords, ActionId::RemoveKeywords});
    bar->addSeparator();
    m_helpMenu = bar->addMenu(translateToQString("HELP (MENU)"));
    m_helpMenu->setObjectName(QStringLiteral("HELP (MENU)"));
    fill(m_helpMenu, {ActionId::Contents, ActionId::About});
}

void MainWindow::rebuildWindowMenu()
{
    if (!m_windowMenu || !m_actions)
        return;
    m_windowMenu->clear();
    if (QAction* newWindow = m_actions->action(ActionId::NewWindow))
        m_windowMenu->addAction(newWindow);
    m_windowMenu->addSeparator();
    Application* application = Application::instance();
    if (application) {
        const auto mainWindows = application->windowActions(0);
        for (const auto& entry : mainWindows)
            m_windowMenu->addAction(entry.action);
        if (!mainWindows.empty())
            m_windowMenu->addSeparator();
        const auto compareWindows = application->windowActions(1);
        for (const auto& entry : compareWindows)
            m_windowMenu->addAction(entry.action);
        const auto toolWindows = application->windowActions(2);
        if (!toolWindows.empty()) {
            if (!compareWindows.empty())
                m_windowMenu->addSeparator();
            for (const auto& entry : toolWindows)
                m_windowMenu->addAction(entry.action);
        }
    }
    if (SpectroPreferences::instance()->showSpmSimulatorTag()) {
        if (QAction* simulator = m_actions->action(ActionId::DigitalPressSimulator)) {
            m_windowMenu->addSeparator();
            m_windowMenu->addAction(simulator);
        }
    }
}

void MainWindow::updateTitle()
{
    const int index = m_windowController->windowIndex();
    const QString title = index == 0
        ? translateToQString("CHROMAPLAN")
        : translateReplacingToQString("CHROMAPLAN (%1)", {"%1", std::to_string(index + 1)}, std::string());
    setWindowTitle(title);
    if (m_windowAction)
        m_windowAction->setText(title);
}

void MainWindow::setWarehouseVisible(bool visible)
{
    m_warehouseVisible = visible;
}

QSize MainWindow::sizeHint() const
{
    return QSize(1024, 640);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_windowController->prepareClose()) {
        event->ignore();
        return;
    }
    m_applicationConnection.reset();
    event->accept();
    if (Application* application = Application::instance())
        application->removeWindowActions(this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!QApplication::activeModalWidget() && m_windowController->currentContextIsExplorer()
        && !localFilePaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = localFilePaths(event->mimeData());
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
    m_windowController->importFiles(files);
}
