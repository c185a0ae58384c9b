// The gamut check context: builds the tool on entry, tears it down on exit.
#include "Strategies/StrategyGamutCheckController.h"

#include "AppServices/LogStreams.h"
#include "Controller/ActionBroker.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectsProvider.h"
#include "Models/ContextContents.h"
#include "Models/InkBooksModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "View/ColorObjectItem.h"
#include "View/ContextToolBar.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"

#include <QScrollArea>

#include <exception>

StrategyGamutCheckController::StrategyGamutCheckController(Controller* parent) : ContextController(parent) {}

StrategyGamutCheckController::~StrategyGamutCheckController() = default;

std::string StrategyGamutCheckController::title() const
{
    return m_strategies.empty() ? std::string() : translateToQString("GAMUT CHECK").toStdString();
}

QPixmap StrategyGamutCheckController::smallIcon() const
{
    if (m_strategies.empty())
        return QPixmap(QStringLiteral(":/SmallStrategyIcon.png"));
    return ColorObjectItem(m_strategies.front()).smallIconPixmap();
}

bool StrategyGamutCheckController::canAdd() const { return false; }

int StrategyGamutCheckController::librarySection() const { return StrategiesSection; }

QSize StrategyGamutCheckController::minimumContentSize() const
{
    // The tool's own minimum where its panes need more than the usual size.
    const QSize usual(1200, 580);
    return m_tool ? usual.expandedTo(m_tool->neededSize()) : usual;
}

void StrategyGamutCheckController::attachViews()
{
    ContextController::attachViews();
    ContextArea* area = contextArea();
    try {
        m_scrollArea = new QScrollArea(area);
        m_scrollArea->setFrameShape(QFrame::NoFrame);
        m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_tool = new StrategyGamutCheckWidget(area, m_strategies, m_inks);
        m_tool->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        m_scrollArea->setWidgetResizable(true);
        m_scrollArea->setWidget(m_tool);
        area->addWidget(m_scrollArea);
        area->setCurrentWidget(m_scrollArea);
        setContextWidget(m_scrollArea);
    } catch (const std::exception&) {
        logErrorStream() << "Failed to create gamut check tool" << std::endl;
        m_tool = nullptr;
        if (m_scrollArea) {
            area->removeWidget(m_scrollArea);
            delete m_scrollArea;
            m_scrollArea = nullptr;
        }
        setContextWidget(nullptr);
    }
    area->titleArea()->show();

    m_doneToolBar = new DoneToolBar(area->toolArea(), true);
    area->toolArea()->addWidget(m_doneToolBar);
    area->toolArea()->setCurrentWidget(m_doneToolBar);
    area->toolArea()->show();
    setToolBar(m_doneToolBar);

    const std::vector<ColorObjectsProviderPtr> providers = {
        makeColorObjectsProviderFromFunction([]() -> ColorObjectModelPtr {
            const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
            return database ? ColorObjectModelPtr(database->strategies()) : ColorObjectModelPtr();
        }),
        makeColorObjectsProviderFromFunction([]() -> ColorObjectModelPtr {
            const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
            return database ? ColorObjectModelPtr(database->inkBooks()) : ColorObjectModelPtr();
        }),
    };
    setContextContentsFactory(makeContextContentsFactoryFromProviders(providers));

    WindowController* window = windowController();
    if (window->navigatorAreaProvider)
        if (QWidget* navigator = window->navigatorAreaWidget())
            navigator->show();
    if (MainWindow* main = window->mainWindow()) {
        main->setSearchWidgetVisible(false);
        main->setViewWidgetVisible(false);
    }
    connectionStore()->add(m_doneToolBar->done.connect([window] {
        if (ContextController* previous = window->previousContext())
            window->activateContext(previous);
    }));
}

void StrategyGamutCheckController::deactivate()
{
    ContextController::deactivate();
    ContextArea* area = contextArea();
    discardToolBar(m_doneToolBar);
    if (m_scrollArea) {
        area->removeWidget(m_scrollArea);
        setContextWidget(nullptr);
        delete m_scrollArea;
        m_scrollArea = nullptr;
    }
    m_tool = nullptr;
}
