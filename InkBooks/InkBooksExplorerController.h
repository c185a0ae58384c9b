// The library's explorer of all ink books: the books as a list and as
// icons, and the inks of every book in one list grouped by book. It binds
// the window's actions to its commands as the selection changes, builds the
// context menu, keeps its view settings, and carries a title bar with the
// icon-size slider and a tool bar with the new-book action and the gamut,
// compare and print buttons, which also take drops.
#pragma once

#include "Controller/ExplorerController.h"
#include "InkBooks/InkBookItemGrouper.h"
#include "InkBooks/InkBooksBars.h"
#include "InkBooks/InkBooksCommands.h"

#include <QVariant>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class AllInksModel;
class ColorObjectItemListModel;
class ColumnWidthRememberer;
class InkBookExplorerController;
class InkBookModel;
class InkBooksModel;
class InkBooksExplorerController;
class InkBooksIconListModel;
class InkBooksIconListView;
class InkBooksListModel;
class InkBooksListView;
class InkModel;
class Progress;
class QActionGroup;
class RangeValueModel;
class ScaleSlider;
class StrategyModel;

class InkBooksExplorerController : public ExplorerController, public InkBooksCommandsHost
{
public:
    static const char* const kViewTypeKey;
    static const char* const kListWidthsKey;
    static const char* const kGroupedWidthsKey;

    explicit InkBooksExplorerController(Controller* parent);
    ~InkBooksExplorerController() override;

    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoomModel; }
    // The explorer of one ink book, this explorer's only child.
    boost::shared_ptr<InkBookExplorerController> inkBookExplorer() const { return m_child; }

    void createActions(Actions* actions) override;
    void initialize() override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    void attachViews() override;
    void saveSettings() override;
    void restoreSettings() override;
    int librarySection() const override;
    bool isViewTypeSupported(ViewType type) const override;
    void showListView() override;
    void showGroupedListView() override;
    void showIconView() override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    // Opens the book in the explorer of one ink book.
    void openInkBook(const boost::shared_ptr<InkBookModel>& book, bool alreadyActive);

    // The commands on the selection.
    InkBooksCommands& commands() const { return *m_commands; }
    int validateInkBookNameEdit(const QModelIndex& index, const QVariant& value);
    bool commitInkBookNameEdit(const QModelIndex& index, const QVariant& value);
    int validateInkNameEdit(const QModelIndex& index, const QVariant& value);
    bool commitInkNameEdit(const QModelIndex& index, const QVariant& value);
    void openSelectedInkBook();
    void arrangeIconsByName();
    void arrangeIconsByKind();
    void arrangeListByPosition();
    void onInksCopied(const std::vector<boost::shared_ptr<InkModel>>& inks);

    boost::shared_ptr<InkBookModel> inkBookAt(const QModelIndex& index) const;
    std::vector<boost::shared_ptr<InkBookModel>> selectedInkBooks() const override;
    std::vector<boost::shared_ptr<InkModel>> selectedInks() const override;
    // Selects the objects in the list or icon view, whichever is current,
    // and focuses it; nothing is selected in the grouped view.
    void selectObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects) override;
    // The selected objects of column 0.
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedObjects() const override { return selectedColorObjects(); }
    // The name of the book a command just made, whose name edit follows.
    void noteNewInkBook(const std::string& name) override { m_newBookName = name; }
    // The rest of what the commands need, from the explorer and controller bases.
    QAbstractItemView* itemView() const override { return ExplorerController::itemView(); }
    bool showsGroupedList() const override;
    QWidget* currentContextWidget() const override;
    boost::shared_ptr<ColorObjectModel> colorObjectAt(const QModelIndex& index) const override
    {
        return ExplorerController::colorObjectAt(index);
    }
    Controller* commandController() override { return this; }
    void refreshAndFocus() override { ExplorerController::refreshAndFocus(); }
    void updateWindowActions() override { Controller::updateWindowActions(); }

    InkBooksListView* listView() const { return m_listView; }
    InkBooksListView* groupedView() const override { return m_groupedView; }
    InkBooksIconListView* iconView() const { return m_iconView; }
    boost::shared_ptr<InkBooksListModel> listModel() const { return m_listModel; }
    boost::shared_ptr<InkBooksListModel> groupedModel() const { return m_groupedModel; }
    boost::shared_ptr<InkBooksIconListModel> iconModel() const { return m_iconModel; }
    boost::shared_ptr<ColorObjectItemListModel> booksItemList() const { return m_booksItemList; }
    boost::shared_ptr<AllInksModel> allInks() const { return m_allInks; }
    InkBooksTitleBar* inkBooksTitleBar() const { return m_titleBar; }
    InkBooksToolBar* inkBooksToolBar() const { return m_toolBar; }
    QAction* arrangeByKindAction() const { return m_arrangeByKind; }
    QAction* arrangeByNameAction() const { return m_arrangeByName; }
    QAction* arrangeByPositionAction() const { return m_arrangeByPosition; }
    const std::string& newInkBookName() const { return m_newBookName; }

private:
    void createListView();
    void createGroupedListView();
    void createIconView();
    void loadInkBooks(QWidget* dialogParent);
    void showBooksView(QWidget* view, bool iconView);
    QWidget* parentForDialogs() const;

    boost::shared_ptr<InkBookExplorerController> m_child;
    boost::shared_ptr<RangeValueModel> m_zoomModel;
    InkBooksTitleBar* m_titleBar = nullptr;
    InkBooksToolBar* m_toolBar = nullptr;
    boost::shared_ptr<AllInksModel> m_allInks;
    boost::shared_ptr<ColorObjectItemListModel> m_booksItemList;
    boost::shared_ptr<InkBooksListModel> m_listModel;
    boost::shared_ptr<InkBooksListModel> m_groupedModel;
    boost::shared_ptr<InkBooksIconListModel> m_iconModel;
    InkBooksListView* m_listView = nullptr;
    InkBooksListView* m_groupedView = nullptr;
    InkBooksIconListView* m_iconView = nullptr;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<ColumnWidthRememberer> m_groupedWidths;
    std::string m_newBookName;
    QActionGroup* m_arrangeGroup = nullptr;
    QAction* m_arrangeByKind = nullptr;
    QAction* m_arrangeByName = nullptr;
    QAction* m_arrangeByPosition = nullptr;
    std::vector<boost::shared_ptr<boost::signals2::scoped_connection>> m_connections;
    std::unique_ptr<InkBooksCommands> m_commands;
};
