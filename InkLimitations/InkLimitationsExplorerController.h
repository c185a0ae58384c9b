// The library's explorer of ink limitation sets: one flat list with the
// verbs add a set, duplicate, rename in place and delete. A set's copy is
// named at once without the rename question.
#pragma once

#include "Controller/ExplorerController.h"
#include "View/ContextToolBar.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class InkLimitationSelectedItemView;
class QVariant;

class InkLimitationsExplorerController;

class InkLimitationsToolBar : public ContextToolBar
{
    Q_OBJECT
public:
    InkLimitationsToolBar(QWidget* parent, InkLimitationsExplorerController* explorer);
    ~InkLimitationsToolBar() override;
};

class InkLimitationsExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;

    explicit InkLimitationsExplorerController(Controller* parent);
    ~InkLimitationsExplorerController() override;

    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    std::vector<boost::shared_ptr<ColorObjectModel>> selectedInkLimitations() const;
    // Letter case counts; false when no row has the name.
    bool selectInkLimitationByName(const std::string& name);
    void startRename();
    void selectColorObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);

    void addInkLimitationSet();
    void duplicateSelected();
    void deleteSelected();

    int validateInkLimitationName(const QModelIndex& index, const QVariant& text);
    bool applyInkLimitationName(const QModelIndex& index, const QVariant& text);
    void onNameEditAbandoned();

    bool confirmRename() const { return m_confirmRename; }
    ColorObjectListView* listView() const { return m_listView; }
    InkLimitationSelectedItemView* selectedItemView() const { return m_selectedItemView; }

private:
    QWidget* dialogParent() const;

    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    InkLimitationsToolBar* m_toolBar = nullptr;
    bool m_confirmRename = true;
    InkLimitationSelectedItemView* m_selectedItemView = nullptr;
};
