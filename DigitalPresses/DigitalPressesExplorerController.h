// The library's explorer of digital presses: every configuration of every
// press in a list grouped by press, or every press as a card; the press
// verbs, registered here for the explorer of one press and the tool bars
// too; a press card opens the explorer of its press.
#pragma once

#include "Controller/ExplorerController.h"

#include <QModelIndexList>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectIconListQtModel;
class ColorObjectIconListWidgetView;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class ConfigurationActions;
class DigitalPressCalibrationModel;
class DigitalPressCalibrationSelectedItemView;
class DigitalPressExplorerController;
class DigitalPressIconIndexWidgetDelegate;
class DigitalPressModel;
class DigitalPressSubstrateItemButtonManager;
class DigitalPressesTitleBar;
class DigitalPressesToolBar;
class QAction;
class QActionGroup;
class RangeValueModel;

class DigitalPressesExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kGroupedListColumnWidthsKey;

    explicit DigitalPressesExplorerController(Controller* parent);
    ~DigitalPressesExplorerController() override;

    // The press verbs' actions, shared by the explorer of one press and the
    // tool bars; the two arrange actions of the icon view.
    void createActions(Actions* actions) override;
    void initialize() override;
    // The verbs that fit the selection.
    void connectActions(Actions* actions, ActionBroker* broker) override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showGroupedListView() override;
    void showIconView() override;
    // A double-clicked press card opens the press; rows of the grouped list
    // open nothing.
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoomModel; }
    // The one selected configuration: a row of the grouped list, or the
    // current configuration of a selected press card; null otherwise.
    boost::shared_ptr<DigitalPressCalibrationModel> selectedConfiguration() const;
    // The one selected press card; null otherwise.
    boost::shared_ptr<DigitalPressModel> selectedPress() const;

    // Opens the press in the explorer of one press (not from the grouped
    // list).
    void openColorObject(const boost::shared_ptr<ColorObjectModel>& object);
    void chooseCurrentConfiguration(const boost::shared_ptr<DigitalPressModel>& press);

    // The verbs on the selected configuration.
    ConfigurationActions& configurationActions() const { return *m_configurationActions; }
    void changeCurrentConfigurationOfSelection();
    void editPrintSettingsOfSelection();
    void openSelectedPress();
    void arrangeIconsByName();
    void arrangeIconsByKind();
    void onPressCardEvent(const QModelIndex& index, int code);

    ColorObjectListView* groupedListView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> groupedListModel() const { return m_listModel; }
    ColorObjectIconListWidgetView* iconView() const { return m_iconView; }
    boost::shared_ptr<ColorObjectIconListQtModel> iconModel() const { return m_iconModel; }
    boost::shared_ptr<DigitalPressIconIndexWidgetDelegate> iconDelegate() const { return m_iconDelegate; }
    DigitalPressCalibrationSelectedItemView* selectedItemView() const { return m_selectedView; }
    DigitalPressesTitleBar* pressesTitleBar() const { return m_titleBar; }
    DigitalPressesToolBar* pressesToolBar() const { return m_toolBar; }
    QAction* arrangeByNameAction() const { return m_byName; }
    QAction* arrangeByKindAction() const { return m_byKind; }
    boost::shared_ptr<DigitalPressExplorerController> pressExplorer() const { return m_child; }

private:
    bool iconViewIsCurrent() const;
    bool groupedListIsCurrent() const;
    QModelIndexList selectedRows() const;

    DigitalPressCalibrationSelectedItemView* m_selectedView = nullptr;
    DigitalPressesTitleBar* m_titleBar = nullptr;
    DigitalPressesToolBar* m_toolBar = nullptr;
    boost::shared_ptr<RangeValueModel> m_zoomModel;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<DigitalPressSubstrateItemButtonManager> m_buttons;
    boost::signals2::scoped_connection m_buttonConnection;
    boost::shared_ptr<ColorObjectIconListQtModel> m_iconModel;
    ColorObjectIconListWidgetView* m_iconView = nullptr;
    boost::shared_ptr<DigitalPressIconIndexWidgetDelegate> m_iconDelegate;
    boost::signals2::scoped_connection m_cardConnection;
    QActionGroup* m_arrangeGroup = nullptr;
    QAction* m_byName = nullptr;
    QAction* m_byKind = nullptr;
    boost::shared_ptr<DigitalPressExplorerController> m_child;
    std::unique_ptr<ConfigurationActions> m_configurationActions;
};
