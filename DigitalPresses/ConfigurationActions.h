// The verbs both press explorers offer on their selected configuration:
// set and remove its profile, set and remove its ink limits, make it
// current, refine its spot colours, print an ink book on it, open its
// colour strategy and remove its unfinished task. The explorer says which
// configuration is selected; the verbs run over its views.
#pragma once

#include <QMetaObject>

#include <boost/shared_ptr.hpp>

#include <functional>

class ActionBroker;
class Actions;
class DigitalPressCalibrationModel;
class ExplorerController;
class PopupMenu;

class ConfigurationActions
{
public:
    using Configuration = boost::shared_ptr<DigitalPressCalibrationModel>;

    ConfigurationActions(ExplorerController& explorer, std::function<Configuration()> selectedConfiguration);
    ~ConfigurationActions();

    // Connects the verbs the configuration allows; the unfinished profile
    // shows on SET PROFILE when asked.
    void connect(Actions* actions, ActionBroker* broker, const Configuration& configuration,
                 bool showUnfinishedProfile);
    // The verbs' entries of the context menu, from SET PROFILE to OPEN
    // COLOR STRATEGY; currentConfigurationAction is the explorer's verb
    // that makes a configuration current.
    void addMenuEntries(PopupMenu* menu, Actions* actions, int currentConfigurationAction);

    void setProfile(const Configuration& configuration);
    void setProfileOfSelection() { setProfile(m_selectedConfiguration()); }
    void refineSpotColorsOfSelection();
    void removeProfileOfSelection();
    void makeSelectionCurrentConfiguration();
    void openColorStrategyOfSelection();
    void printInkBookForSelection();
    void removeUnfinishedTaskOfSelection();
    void setInkLimitsOfSelection();
    void removeInkLimitationOfSelection();
    // The row button: the ink limits first where the press limits inks.
    void onConfigurationButtonClicked();
    void onChooseProfileDialogFinished();
    // True while a choose-profile dialog of the explorer is open.
    bool hasChooseProfileConnection() const { return static_cast<bool>(m_chooseProfileFinished); }

    // Refining spot colours and printing an ink book need the profile.
    static bool canRefineSpotColors(const Configuration& configuration);
    static bool canPrintInkBook(const Configuration& configuration);
    // Status 1 means there is no profile to remove.
    static bool canRemoveProfile(const Configuration& configuration);
    static bool canMakeCurrentConfiguration(const Configuration& configuration);

private:
    ExplorerController& m_explorer;
    std::function<Configuration()> m_selectedConfiguration;
    QMetaObject::Connection m_chooseProfileFinished;
};
