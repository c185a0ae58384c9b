// The library's explorer of digital presses: every configuration of every
// press in one list grouped by press. Opening it restores the inline
// measurement sessions that unfinished tasks left waiting for a press.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class DigitalPressCalibrationModel;

class DigitalPressesExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kGroupedListColumnWidthsKey;

    explicit DigitalPressesExplorerController(Controller* parent);
    ~DigitalPressesExplorerController() override;

    void initialize() override;
    std::string title() const override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showGroupedListView() override;
    // The press verbs' actions, shared by the explorer of one press and the
    // tool bars.
    void createActions(Actions* actions) override;
    // The verbs that fit the selected configuration.
    void connectActions(Actions* actions, ActionBroker* broker) override;

    // With a selection, the press verbs in groups; then the base's entries.
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    void setInkLimitsOfSelection();
    void removeInkLimitationOfSelection();
    void removeProfileOfSelection();
    void makeSelectionCurrentConfiguration();
    void openColorStrategyOfSelection();
    void refineSpotColorsOfSelection();
    // Refining spot colours needs the configuration's profile.
    static bool canRefineSpotColors(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

    // The one selected configuration row; null when none or several.
    boost::shared_ptr<DigitalPressCalibrationModel> selectedConfiguration() const;

    ColorObjectListView* groupedListView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> groupedListModel() const { return m_listModel; }

private:
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
};
