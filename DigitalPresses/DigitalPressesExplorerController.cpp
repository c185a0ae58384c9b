// Digital presses explorer: the grouped list of configurations, its
// columns and remembered widths, and the restore of inline sessions.
#include "DigitalPresses/DigitalPressesExplorerController.h"

#include "DigitalPresses/ConfigurationGrouper.h"
#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/LibraryController.h"
#include "AppServices/LogStreams.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"
#include "View/ViewHelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QIcon>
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

void DigitalPressesExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    // clang-format off
    static const struct { int id; const char* text; const char* icon; const char* tip; } verbs[] = {
        {ActionId::SetProfile,                 "SET PROFILE...",               ":/SetProfileToolIcon.png",        "SET PROFILE TIP"},
        {ActionId::ClearUnfinishedRefinement,  "CLEAR UNFINISHED REFINEMENT",  ":/RefineSpotColorsToolIcon.png",  "CLEAR UNFINISHED REFINEMENT TIP"},
        {ActionId::RefineSpotColors,           "REFINE SPOT COLORS...",        ":/RefineSpotColorsToolIcon.png",  "REFINE SPOT COLORS TIP"},
        {ActionId::RemoveProfile,              "REMOVE PROFILE",               nullptr,                           nullptr},
        {ActionId::MakeCurrentConfiguration,   "MAKE CURRENT CONFIGURATION",   ":/SmallFlagIcon.png",             nullptr},
        {ActionId::ChangeCurrentConfiguration, "CHANGE CURRENT CONFIGURATION", ":/SmallFlagIcon.png",             nullptr},
        {ActionId::EditPrintSettings,          "EDIT PRINT SETTINGS...",       nullptr,                           nullptr},
        {ActionId::OpenColorStrategy,          "OPEN COLOR STRATEGY...",       nullptr,                           nullptr},
        {ActionId::ClearUnfinishedProfile,     "CLEAR UNFINISHED PROFILE",     ":/ToolIconCalibrate.png",         "CLEAR UNFINISHED PROFILE TIP"},
        {ActionId::SetInkLimits,               "SET INK LIMITS...",            ":/SetInkLimitationToolIcon.png",  nullptr},
        {ActionId::RemoveInkLimitation,        "REMOVE INK LIMITATION",        nullptr,                           nullptr},
    };
    // clang-format on
    for (const auto& verb : verbs) {
        auto* action = new QAction(translateToQString(verb.text), actions);
        if (verb.icon)
            action->setIcon(QIcon(QString::fromLatin1(verb.icon)));
        if (verb.tip) {
            action->setToolTip(translateToQString(verb.tip));
            action->setStatusTip(translateToQString(verb.tip));
        }
        if (!actions->registerAction(verb.id, action))
            delete action;
    }
}

void DigitalPressesExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    const auto configuration = selectedConfiguration();
    if (!configuration)
        return;
    const auto connect = [actions, broker](int id, boost::function<void()> handler) -> ActionLock* {
        QAction* action = actions->action(id);
        return action ? broker->connectTriggered(action, handler) : nullptr;
    };
    if (unfinishedTaskOfConfiguration(configuration))
        connect(ActionId::RemoveUnfinishedTask, [this, configuration] {
            WindowController* window = windowController();
            removeUnfinishedTask(window ? window->mainWindow() : nullptr, configuration, AskFirst);
            if (window)
                window->updateActions();
        });
    const DigitalPressModelPtr press = configuration->press();
    if (press && press->supportsInkLimitation())
        connect(ActionId::SetInkLimits, [this] { setInkLimitsOfSelection(); });
    if (!configuration->inkLimitationName().empty())
        connect(ActionId::RemoveInkLimitation, [this] { removeInkLimitationOfSelection(); });
    if (canRefineSpotColors(configuration))
        showUnfinishedRefineTaskOnAction(connect(ActionId::RefineSpotColors, [this] { refineSpotColorsOfSelection(); }),
                                         configuration);
    // Status 1: no profile to remove.
    if (configuration->profileStatus() != 1)
        connect(ActionId::RemoveProfile, [this] { removeProfileOfSelection(); });
    const DigitalPressCalibrationModelPtr current = press ? press->currentCalibration() : nullptr;
    if (!current || current->cmsId() != configuration->cmsId())
        connect(ActionId::MakeCurrentConfiguration, [this] { makeSelectionCurrentConfiguration(); });
    connect(ActionId::OpenColorStrategy, [this] { openColorStrategyOfSelection(); });
}

void DigitalPressesExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions,
                                                       QItemSelectionModel* selection)
{
    const auto add = [menu, actions](int id) {
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    };
    // The grouped list is the one view: no OPEN entry, and configurations
    // are made current rather than chosen for a press.
    if (selection && selection->hasSelection()) {
        add(ActionId::SetProfile);
        add(ActionId::RemoveProfile);
        if (anyPressSupportsInkLimitation()) {
            menu->addSeparator();
            add(ActionId::SetInkLimits);
            add(ActionId::RemoveInkLimitation);
            menu->addSeparator();
        }
        add(ActionId::RemoveUnfinishedTask);
        menu->addSeparator();
        add(ActionId::MakeCurrentConfiguration);
        add(ActionId::RefineSpotColors);
        menu->addSeparator();
        add(ActionId::PrintInkBook);
        add(ActionId::EditPrintSettings);
        menu->addSeparator();
        add(ActionId::OpenColorStrategy);
    }
    menu->addSeparator();
    ExplorerController::fillContextMenu(menu, actions, selection);
}

void DigitalPressesExplorerController::setInkLimitsOfSelection()
{
    if (const auto configuration = selectedConfiguration())
        assignInkLimitationToConfiguration(itemView(), configuration);
}

void DigitalPressesExplorerController::removeInkLimitationOfSelection()
{
    if (const auto configuration = selectedConfiguration())
        removeInkLimitationFromConfiguration(itemView(), configuration);
}

void DigitalPressesExplorerController::removeProfileOfSelection()
{
    const auto configuration = selectedConfiguration();
    if (!configuration)
        return;
    try {
        configuration->setProfile(ProfileModelPtr());
    } catch (const std::exception& e) {
        logErrorStream() << "Could not remove the profile of " << configuration->name() << ": " << e.what() << '\n';
    }
}

void DigitalPressesExplorerController::makeSelectionCurrentConfiguration()
{
    const auto configuration = selectedConfiguration();
    if (const DigitalPressModelPtr press = configuration ? configuration->press() : nullptr)
        press->setCurrentCalibration(configuration);
}

void DigitalPressesExplorerController::openColorStrategyOfSelection()
{
    const auto configuration = selectedConfiguration();
    if (!configuration)
        return;
    SelectStrategyForCalibrationDialog dialog(configuration, false, itemView());
    const StrategyModelPtr strategy = selectStrategyForCalibration(dialog);
    WindowController* window = windowController();
    LibraryController* library = window ? window->libraryController() : nullptr;
    if (!strategy || !library)
        return;
    if (auto* strategies = dynamic_cast<StrategiesExplorerController*>(library->sectionExplorer(StrategiesSection)))
        strategies->editStrategy(strategy);
}

bool DigitalPressesExplorerController::canRefineSpotColors(const DigitalPressCalibrationModelPtr& configuration)
{
    return configuration && configuration->profile();
}

void DigitalPressesExplorerController::refineSpotColorsOfSelection()
{
    const auto configuration = selectedConfiguration();
    if (!configuration)
        return;
    refineSpotColorsForConfiguration(contextArea(), configuration);
}
