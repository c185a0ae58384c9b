// The library's explorer of colour strategies: the classic and digital
// printing strategies in a flat list and in a list grouped by kind, the
// strategy verbs (new, open, duplicate, rename, delete, export, convert, gamut
// check) and its two child contexts, the strategy editor and the gamut
// check.
#pragma once

#include "Controller/ListsExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class AbstractExporter;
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

// How the explorer exports strategies; the import and export module
// installs both at start-up, and EXPORT does nothing without them.
struct StrategyExportServices
{
    // An exporter of the strategy; null with the reason in errorText.
    std::function<boost::shared_ptr<AbstractExporter>(const boost::shared_ptr<ColorObjectModel>& strategy,
                                                      std::string& errorText)>
        createStrategyExporter;
    // Asks for the destination and writes the exporters' objects.
    std::function<void(QWidget* mainWindow, const std::vector<boost::shared_ptr<AbstractExporter>>& exporters)>
        exportColorObjects;
};
void setStrategyExportServices(const StrategyExportServices& services);
const StrategyExportServices& strategyExportServices();

class StrategiesExplorerController : public ListsExplorerController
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
    int librarySection() const override;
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
    void onExportStrategies();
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
    bool confirmsRename() const { return m_confirmRename; }

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped) override;
    boost::shared_ptr<ColumnDelegate> makeNameColumn();
    void addSearchFilters();
    std::vector<boost::shared_ptr<StrategyModel>> selectedStrategyModels() const;

    boost::shared_ptr<StrategyEditorController> m_strategyEditor;
    boost::shared_ptr<StrategyGamutCheckController> m_gamutCheck;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_groupModel;
    StrategiesToolBar* m_toolBar = nullptr;
    bool m_confirmRename = true;
};
