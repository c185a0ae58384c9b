// Digital presses explorer: the grouped list of configurations, its
// columns and remembered widths, and the restore of inline sessions.
#include "DigitalPresses/DigitalPressesExplorerController.h"

#include "DigitalPresses/ConfigurationGrouper.h"
#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Controller/ExplorerListViews.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include <vector>

const char* const DigitalPressesExplorerController::kViewTypeKey = "DigitalPresses/ViewType";
const char* const DigitalPressesExplorerController::kGroupedListColumnWidthsKey =
    "DigitalPresses/GroupedListView/ColumnWidths";

DigitalPressesExplorerController::DigitalPressesExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey)
{}

DigitalPressesExplorerController::~DigitalPressesExplorerController() = default;

void DigitalPressesExplorerController::initialize()
{
    ExplorerController::initialize();
    m_listModel.reset(new ColorObjectListQtModel(1));
    std::vector<ColumnDelegatePtr> columns = {
        withIdentifier(createGroupColumnDelegate(), "Name"),
        createDigitalPressUnfinishedTasksColumnDelegate(),
        withIdentifier(createDigitalPressSubstrateColumnDelegate(), "Substrate"),
        withIdentifier(createDigitalPressPrintDimensionsColumnDelegate(), "Print Dimensions"),
        withIdentifier(createDigitalPressInkSetColumnDelegate(), "InkSet"),
        withIdentifier(createDigitalPressInkTypeColumnDelegate(), "InkType"),
        withIdentifier(createDigitalPressScreeningColumnDelegate(), "Screening"),
    };
    columns.front()->setTitle(translateToQString("PRESS NAME"));
    if (anyPressSupportsInkLimitation())
        columns.push_back(withIdentifier(createDigitalPressInkLimitationColumnDelegate(), "InkLimitation"));
    columns.push_back(withIdentifier(createDigitalPressProfileColumnDelegate(), "Profile"));
    columns.push_back(withIdentifier(createDigitalPressStatusColumnDelegate(), "Status"));
    columns.push_back(withIdentifier(createDigitalPressLastActionColumnDelegate(), "LastAction"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    columns.back()->setTitle(translateToQString("CONFIGURATION KEYWORDS"));
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("DIGITAL PRESSES EXPLORER GROUPED LIST VIEW"),
                                      columns, kGroupedListColumnWidthsKey, m_listWidths);
    m_listModel->setItemGrouper(boost::make_shared<DigitalPressCalibrationGrouper>());
    contextArea()->addWidget(m_listView);
    // Sessions that unfinished tasks left waiting get their replies again.
    inlineMeasurementSessionSignal().restoreSessions();
}

std::string DigitalPressesExplorerController::title() const
{
    return translateToQString("DIGITAL PRESSES").toStdString();
}

void DigitalPressesExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    if (m_listWidths)
        m_listWidths->save();
}

void DigitalPressesExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
}

int DigitalPressesExplorerController::librarySection() const { return DigitalPressesSection; }

bool DigitalPressesExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::GroupedList;
}

// The presses are asked for their configurations the first time the list
// is shown, not when the window opens.
void DigitalPressesExplorerController::showGroupedListView()
{
    if (!m_listView)
        return;
    if (!m_listModel->parentModel())
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            m_listModel->setParentModel(
                boost::make_shared<ColorObjectNextGenerationGroupModel>(database->digitalPresses(), std::string()));
    showExplorerListView(this, m_listView);
}

boost::shared_ptr<DigitalPressCalibrationModel> DigitalPressesExplorerController::selectedConfiguration() const
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return {};
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return {};
    const auto object = colorObjectFromIndex(rows.front());
    return object && object->isDigitalPressCalibration()
               ? boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object)
               : nullptr;
}

void DigitalPressesExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    const auto configuration = selectedConfiguration();
    if (!configuration || !unfinishedTaskOfConfiguration(configuration))
        return;
    broker->connectTriggered(actions->action(ActionId::RemoveUnfinishedTask),
                             boost::function<void()>([this, configuration] {
                                 WindowController* window = windowController();
                                 removeUnfinishedTask(window ? window->mainWindow() : nullptr, configuration, AskFirst);
                                 if (window)
                                     window->updateActions();
                             }));
}
