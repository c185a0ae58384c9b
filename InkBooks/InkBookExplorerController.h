// The explorer of one ink book: its inks as a list, as icons and laid out
// on the book's pages, with the icon-size slider and the page spinner in
// the title bar and the ink commands in the tool bar, which the commands
// carry out. The explorer of all ink books owns it and opens books in it.
#pragma once

#include "Controller/ExplorerController.h"
#include "InkBooks/InkBookCommands.h"

#include <QVariant>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectItemListModel;
class ColumnWidthRememberer;
class InkBookCurrentPageModel;
class InkBookEntryModel;
class InkBookModel;
class InkBookPagesView;
class InkBookTitleBar;
class InkBookToolBar;
class InkModel;
class InksIconListModel;
class InksIconListView;
class InksListModel;
class InksListView;
class QAction;
class QActionGroup;
class QMenu;
class RangeValueModel;
class StrategyModel;

// The routine check of a book; true when it was found damaged (it is then
// read-only and the user has been told).
bool checkInkBookIntegrity(QWidget* parent, const boost::shared_ptr<InkBookModel>& book);

class InkBookExplorerController : public ExplorerController, public InkBookCommandsHost
{
public:
    static const char* const kViewTypeKey;
    static const char* const kListWidthsKey;

    explicit InkBookExplorerController(Controller* parent);
    ~InkBookExplorerController() override;

    void setInkBook(const boost::shared_ptr<ColorObjectModel>& book);
    boost::shared_ptr<InkBookModel> inkBook() const override;
    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoomModel; }
    boost::shared_ptr<InkBookCurrentPageModel> currentPageModel() const { return m_pageModel; }

    void createActions(Actions* actions) override;
    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    QPixmap stateIcon() const override;
    void attachViews() override;
    void saveSettings() override;
    void restoreSettings() override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void showIconView() override;
    void showPageView() override;
    boost::shared_ptr<ColorObjectModel> colorObjectAt(const QModelIndex& index) const override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    std::vector<boost::shared_ptr<InkModel>> selectedInks() const override;
    std::vector<boost::shared_ptr<InkBookEntryModel>> selectedEntries() const override;
    void selectionCounts(int& inks, int& emptyPositions) const;
    boost::shared_ptr<InkModel> inkAt(const QModelIndex& index) const override;
    void selectInks(const std::vector<boost::shared_ptr<InkModel>>& inks) override;

    int validateInkNameEdit(const QModelIndex& index, const QVariant& value);
    bool commitInkNameEdit(const QModelIndex& index, const QVariant& value);
    QMenu* compareMenu();
    void updateViewForSearch();

    InkBookCommands& commands() const { return *m_commands; }
    // The view of the context area that is shown.
    QWidget* currentContextWidget() const override;
    // The routine check after a command; a damaged book is shown again.
    void integrityTail() override;
    // The name of the ink a command just added, whose name edit follows.
    void noteAddedInk(const std::string& name) override { m_lastAddedInkName = name; }
    // The rest of what the commands need, from the explorer and controller bases.
    QAbstractItemView* itemView() const override { return ExplorerController::itemView(); }
    Controller* commandController() override { return this; }
    void refreshAndFocus() override { ExplorerController::refreshAndFocus(); }
    void updateWindowActions() override { Controller::updateWindowActions(); }

    void arrangeListByPosition();
    void arrangeIconsByPosition();
    void arrangeIconsByName();
    void onInksCopied(const std::vector<boost::shared_ptr<InkModel>>& inks);

    InksListView* listView() const { return m_listView; }
    InksIconListView* iconView() const override { return m_iconView; }
    InkBookPagesView* pagesView() const override { return m_pagesView; }
    InkBookTitleBar* inkBookTitleBar() const { return m_titleBar; }
    InkBookToolBar* inkBookToolBar() const { return m_toolBar; }
    boost::shared_ptr<ColorObjectItemListModel> itemList() const { return m_itemList; }
    const std::string& lastAddedInkName() const { return m_lastAddedInkName; }
    QAction* iconPositionAction() const { return m_iconPosition; }
    QAction* iconNameAction() const { return m_iconName; }
    QAction* listPositionAction() const { return m_listPosition; }

private:
    void showBookView(QWidget* view, bool slider, bool spinner);

    boost::shared_ptr<RangeValueModel> m_zoomModel;
    boost::shared_ptr<ColorObjectItemListModel> m_itemList;
    boost::shared_ptr<InkBookCurrentPageModel> m_pageModel;
    boost::shared_ptr<ColorObjectModel> m_book;
    boost::shared_ptr<InksListModel> m_listModel;
    boost::shared_ptr<InksIconListModel> m_iconModel;
    std::string m_lastAddedInkName;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    InksListView* m_listView = nullptr;
    InksIconListView* m_iconView = nullptr;
    InkBookPagesView* m_pagesView = nullptr;
    InkBookTitleBar* m_titleBar = nullptr;
    InkBookToolBar* m_toolBar = nullptr;
    QActionGroup* m_arrangeGroup = nullptr;
    QAction* m_iconPosition = nullptr;
    QAction* m_iconName = nullptr;
    QAction* m_listPosition = nullptr;
    QMenu* m_compareMenu = nullptr;
    std::vector<boost::shared_ptr<boost::signals2::scoped_connection>> m_connections;
    std::unique_ptr<InkBookCommands> m_commands;
};
