#include "DigitalPresses/ConfigurationActions.h"

#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/PressVerbs.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerController.h"
#include "Controller/WindowController.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProfileModel.h"
#include "Widgets/PopupMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>

#include <boost/function.hpp>

ConfigurationActions::ConfigurationActions(ExplorerController& explorer,
                                           std::function<Configuration()> selectedConfiguration)
    : m_explorer(explorer), m_selectedConfiguration(std::move(selectedConfiguration))
{}

ConfigurationActions::~ConfigurationActions() { QObject::disconnect(m_chooseProfileFinished); }

bool ConfigurationActions::canRefineSpotColors(const Configuration& configuration)
{
    return configuration && configuration->profile();
}

bool ConfigurationActions::canPrintInkBook(const Configuration& configuration)
{
    return configuration && configuration->profile();
}

bool ConfigurationActions::canRemoveProfile(const Configuration& configuration)
{
    return configuration && configuration->profileStatus() != 1;
}

bool ConfigurationActions::canMakeCurrentConfiguration(const Configuration& configuration)
{
    if (!configuration)
        return false;
    const DigitalPressModelPtr press = configuration->press();
    const DigitalPressCalibrationModelPtr current = press ? press->currentCalibration() : nullptr;
    return !current || current->cmsId() != configuration->cmsId();
}

void ConfigurationActions::connect(Actions* actions, ActionBroker* broker, const Configuration& configuration,
                                   bool showUnfinishedProfile)
{
    if (!configuration || !actions || !broker)
        return;
    const auto connect = [actions, broker](int id, boost::function<void()> handler) -> ActionLock* {
        QAction* action = actions->action(id);
        return action ? broker->connectTriggered(action, handler) : nullptr;
    };
    if (unfinishedTaskOfConfiguration(configuration))
        connect(ActionId::RemoveUnfinishedTask, [this] { removeUnfinishedTaskOfSelection(); });
    const DigitalPressModelPtr press = configuration->press();
    if (press && press->supportsInkLimitation())
        connect(ActionId::SetInkLimits, [this] { setInkLimitsOfSelection(); });
    if (!configuration->inkLimitationName().empty())
        connect(ActionId::RemoveInkLimitation, [this] { removeInkLimitationOfSelection(); });
    ActionLock* setProfile = connect(ActionId::SetProfile, [this] { setProfileOfSelection(); });
    if (showUnfinishedProfile)
        showUnfinishedProfileOnAction(setProfile, configuration);
    if (canRefineSpotColors(configuration))
        showUnfinishedRefineTaskOnAction(connect(ActionId::RefineSpotColors, [this] { refineSpotColorsOfSelection(); }),
                                         configuration);
    if (canPrintInkBook(configuration))
        connect(ActionId::PrintInkBook, [this] { printInkBookForSelection(); });
    if (canRemoveProfile(configuration))
        connect(ActionId::RemoveProfile, [this] { removeProfileOfSelection(); });
    if (canMakeCurrentConfiguration(configuration))
        connect(ActionId::MakeCurrentConfiguration, [this] { makeSelectionCurrentConfiguration(); });
    connect(ActionId::OpenColorStrategy, [this] { openColorStrategyOfSelection(); });
}

void ConfigurationActions::addMenuEntries(PopupMenu* menu, Actions* actions, int currentConfigurationAction)
{
    const auto add = [menu, actions](int id) {
        if (QAction* action = actions ? actions->action(id) : nullptr)
            menu->addAction(action);
    };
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
    add(currentConfigurationAction);
    add(ActionId::RefineSpotColors);
    menu->addSeparator();
    add(ActionId::PrintInkBook);
    // Connected by the explorer of all presses only; listed for the window's menus.
    add(ActionId::EditPrintSettings);
    menu->addSeparator();
    add(ActionId::OpenColorStrategy);
}

void ConfigurationActions::setProfile(const Configuration& configuration)
{
    if (!configuration)
        return;
    QDialog* dialog = chooseProfileForConfiguration(m_explorer.contextArea(), configuration);
    if (!dialog)
        return;
    QObject::disconnect(m_chooseProfileFinished);
    m_chooseProfileFinished =
        sigfwd::connect(dialog, &QDialog::finished, &m_explorer, [this](int) { onChooseProfileDialogFinished(); });
}

void ConfigurationActions::onChooseProfileDialogFinished()
{
    QObject::disconnect(m_chooseProfileFinished);
    m_chooseProfileFinished = QMetaObject::Connection();
    m_explorer.updateWindowActions();
}

void ConfigurationActions::refineSpotColorsOfSelection()
{
    if (const auto configuration = m_selectedConfiguration())
        refineSpotColorsForConfiguration(m_explorer.contextArea(), configuration);
}

void ConfigurationActions::removeProfileOfSelection() { removeProfileOfConfiguration(m_selectedConfiguration()); }

void ConfigurationActions::makeSelectionCurrentConfiguration()
{
    // The actions follow the current configuration.
    if (makeCurrentConfiguration(m_selectedConfiguration()))
        m_explorer.updateWindowActions();
}

void ConfigurationActions::openColorStrategyOfSelection()
{
    WindowController* window = m_explorer.windowController();
    openColorStrategyForConfiguration(m_explorer.itemView(), window ? window->libraryController() : nullptr,
                                      m_selectedConfiguration());
}

void ConfigurationActions::printInkBookForSelection()
{
    printInkBookOnConfiguration(m_explorer.itemView(), m_selectedConfiguration());
}

void ConfigurationActions::removeUnfinishedTaskOfSelection()
{
    if (const auto configuration = m_selectedConfiguration()) {
        removeUnfinishedTask(m_explorer.itemView(), configuration, AskFirst);
        m_explorer.updateWindowActions();
    }
}

void ConfigurationActions::setInkLimitsOfSelection()
{
    if (const auto configuration = m_selectedConfiguration())
        assignInkLimitationToConfiguration(m_explorer.itemView(), configuration);
}

void ConfigurationActions::removeInkLimitationOfSelection()
{
    if (const auto configuration = m_selectedConfiguration())
        removeInkLimitationFromConfiguration(m_explorer.itemView(), configuration);
}

void ConfigurationActions::onConfigurationButtonClicked()
{
    const auto configuration = m_selectedConfiguration();
    if (!configuration)
        return;
    const DigitalPressModelPtr press = configuration->press();
    if (press && press->supportsInkLimitation() && configuration->inkLimitationName().empty())
        setInkLimitsOfSelection();
    else
        setProfileOfSelection();
}
