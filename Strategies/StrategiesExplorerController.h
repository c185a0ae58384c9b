// The library's explorer of colour strategies: the classic and digital
// printing strategies in a flat list and in a list grouped by kind, the
// strategy verbs (new, open, duplicate, rename, delete, export, convert, gamut
// check) and its two child contexts, the strategy editor and the gamut
// check.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectFilteredGroupModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnDelegate;
class ColumnWidthRememberer;
class InkModel;
class QVariant;
class StrategiesToolBar;
class StrategyEditorController;
class StrategyGamutCheckController;
class StrategyModel;

class StrategiesExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;
    static const char* const kGroupedListColumnWidthsKey;

    explicit StrategiesExplorerController(Controller* parent);
    ~StrategiesExplorerController() override;

    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void showGroupedListView() override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    // Opens a digital printing strategy in the editor; a classic one starts
    // the conversion of the current selection instead.
    void editStrategy(const boost::shared_ptr<ColorObjectModel>& object);
    void openGamutCheck(const std::vector<boost::shared_ptr<StrategyModel>>& strategies,
                        const std::vector<boost::shared_ptr<InkModel>>& inks);
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedStrategies() const { return selectedColorObjects(); }
    // Selects and shows the first row of the strategy; false when no shown
    // row has the name.
    bool selectStrategyByName(const std::string& name);
    void startRename();

    // The classic and digital printing strategies of the library.
    boost::shared_ptr<ColorObjectFilteredGroupModel> strategiesGroupModel();
    static bool isExplorerStrategy(const boost::shared_ptr<ColorObjectModel>& object);

    // The verbs.
    void onNewStrategy();
    void onDuplicateStrategy();
    void onDeleteStrategies();
    void onRenameStrategy() { startRename(); }
    void onCheckGamut();
    // Converts the selected classic strategies, then shows the new ones and
    // removes the classic ones the user did not keep.
    void onConvertToDigital();
    void onGamutCheck();
    void onStrategiesDropped(const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
    void onInksDropped(const std::vector<boost::shared_ptr<InkModel>>& inks);
    void chooseStrategiesForGamutCheck(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // The name column's hooks.
    int validateNameEdit(const QModelIndex& index, const QVariant& value);
    bool commitNameEdit(const QModelIndex& index, const QVariant& value);
    void onNameEditorClosed() { m_confirmRename = true; }

    StrategyEditorController* strategyEditor() const { return m_strategyEditor.get(); }
    StrategyGamutCheckController* gamutCheck() const { return m_gamutCheck.get(); }
    StrategiesToolBar* strategiesToolBar() const { return m_toolBar; }
    ColorObjectListView* listView() const { return m_listView; }
    ColorObjectListView* groupedListView() const { return m_groupedListView; }
    bool confirmsRename() const { return m_confirmRename; }

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped);
    boost::shared_ptr<ColumnDelegate> makeNameColumn();
    void addSearchFilters();
    std::vector<boost::shared_ptr<StrategyModel>> selectedStrategyModels() const;

    boost::shared_ptr<StrategyEditorController> m_strategyEditor;
    boost::shared_ptr<StrategyGamutCheckController> m_gamutCheck;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_groupModel;
    StrategiesToolBar* m_toolBar = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_groupedListModel;
    ColorObjectListView* m_groupedListView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<ColumnWidthRememberer> m_groupedListWidths;
    bool m_confirmRename = true;
};
