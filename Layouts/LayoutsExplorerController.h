// The library's explorer of overprint charts (chart layouts): a flat list
// and a list grouped by measuring instrument over one item list that is
// loaded the first time a list shows, with the verbs new chart, measure,
// save as PDF, delete, rename in place, duplicate and export.
#pragma once

#include "Controller/ListsExplorerController.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class AbstractExporter;
class ColorObjectItemListModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class LayoutSelectedItemView;
class LayoutsToolBar;
class QVariant;

// What the layouts explorer needs of modules above it; each stays empty
// until such a module installs it at start-up.
struct LayoutsExplorerServices
{
    // An exporter of the layout; null with the reason in errorText.
    std::function<boost::shared_ptr<AbstractExporter>(const boost::shared_ptr<ColorObjectModel>& layout,
                                                      std::string& errorText)>
        createLayoutExporter;
    // Asks for the destination and writes the exporters' objects.
    std::function<void(QWidget* mainWindow, const std::vector<boost::shared_ptr<AbstractExporter>>& exporters)>
        exportColorObjects;
};
void setLayoutsExplorerServices(const LayoutsExplorerServices& services);
const LayoutsExplorerServices& layoutsExplorerServices();

class LayoutsExplorerController : public ListsExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;
    static const char* const kGroupedListColumnWidthsKey;

    explicit LayoutsExplorerController(Controller* parent);
    ~LayoutsExplorerController() override;

    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    void attachViews() override;
    int librarySection() const override;
    void showListView() override;
    void showGroupedListView() override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    // The one selected layout; null for none or several.
    boost::shared_ptr<ColorObjectModel> selectedLayout() const;
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedLayouts() const;
    // Selects the row of the layout model of the name; false when none.
    bool selectLayoutByName(const std::string& name);
    void measureLayout(boost::shared_ptr<ColorObjectModel> layout);

    void newOverprintChart();
    void measureSelected();
    void saveSelectedAsPdf();
    void deleteSelected();
    void duplicateSelected();
    void exportSelected();

    int validateLayoutName(const QModelIndex& index, const QVariant& text);
    bool applyLayoutName(const QModelIndex& index, const QVariant& text);

    LayoutSelectedItemView* selectedItemView() const { return m_selectedItemView; }
    LayoutsToolBar* layoutsToolBar() const { return m_toolBar; }
    boost::shared_ptr<ColorObjectItemListModel> itemList() const { return m_itemList; }

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped) override;
    void showLayoutsView(ColorObjectListView* view);
    QWidget* dialogParent() const;

    boost::shared_ptr<ColorObjectItemListModel> m_itemList;
    LayoutSelectedItemView* m_selectedItemView = nullptr;
    LayoutsToolBar* m_toolBar = nullptr;
};

// The measure wizard the explorer runs; installed by the code that builds
// it. Without one the measure verb is not offered.
using LayoutMeasureRunner = std::function<void(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& layout)>;
void setLayoutMeasureRunner(const LayoutMeasureRunner& runner);
