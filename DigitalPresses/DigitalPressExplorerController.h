// The explorer of one digital press: its configurations in a list with the
// press tool bar, the view of the selected configuration, search filters, a
// context menu and the configuration verbs. The explorer of all presses
// makes it, registers the actions it uses and hands it the press. The first
// window's explorer restores the inline sessions that records left open.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>

class ColorObjectListQtModel;
class ConfigurationActions;
class ColorObjectListView;
class ColumnWidthRememberer;
class DigitalPressCalibrationModel;
class DigitalPressCalibrationSelectedItemView;
class DigitalPressModel;
class DigitalPressSubstrateItemButtonManager;
class DigitalPressToolBar;

class DigitalPressExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListWidthsKey;

    explicit DigitalPressExplorerController(Controller* parent);
    ~DigitalPressExplorerController() override;

    // The list shows the press's configurations.
    void setPress(const boost::shared_ptr<DigitalPressModel>& press);
    boost::shared_ptr<DigitalPressModel> press() const { return m_press; }

    // The actions belong to the explorer of all presses.
    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    void saveSettings() override;
    void restoreSettings() override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    // The one selected configuration row of the list; null otherwise.
    boost::shared_ptr<DigitalPressCalibrationModel> selectedConfiguration() const;

    // The verbs on the selected configuration.
    ConfigurationActions& configurationActions() const { return *m_configurationActions; }

    ColorObjectListView* listView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }
    DigitalPressToolBar* pressToolBar() const { return m_toolBar; }
    DigitalPressCalibrationSelectedItemView* selectedItemView() const { return m_selectedView; }

private:
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<DigitalPressSubstrateItemButtonManager> m_buttons;
    boost::signals2::scoped_connection m_buttonConnection;
    boost::shared_ptr<DigitalPressModel> m_press;
    DigitalPressToolBar* m_toolBar = nullptr;
    DigitalPressCalibrationSelectedItemView* m_selectedView = nullptr;
    std::unique_ptr<ConfigurationActions> m_configurationActions;
};
