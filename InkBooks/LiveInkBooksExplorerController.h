// The explorer of the online ink books of the ink-library service: the
// books as a list with a state light and a row button, and as item widgets
// with their dates and a DOWNLOAD or SYNCHRONIZE button. Downloads and
// synchronisations run behind a progress dialog; a downloaded book opens
// in the explorer of one ink book.
#pragma once

#include "Controller/ExplorerController.h"
#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/IconItemDelegate.h"
#include "Widgets/RowButtons.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

class ColorObjectIconListQtModel;
class ColorObjectIconListWidgetView;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class ElidingLabel;
class LiveInkBookModel;
class LiveInkBooksExplorerController;
class QAction;
class QActionGroup;
class QLabel;
class QPushButton;
class RangeValueModel;
class ScaleSlider;

// The state light of a book: gray, green, orange, red for states 0 to 3;
// empty for anything else.
QString liveInkBookLedPath(const boost::shared_ptr<ColorObjectModel>& object);
// The book of a row, when the row shows an online ink book.
boost::shared_ptr<LiveInkBookModel> liveInkBookOf(const boost::shared_ptr<ColorObjectModel>& object);

class LiveInkBooksTitleBar : public ContextTitleBar
{
public:
    LiveInkBooksTitleBar(QWidget* parent, LiveInkBooksExplorerController* explorer);
    ~LiveInkBooksTitleBar() override;
    void setSliderVisible(bool visible);
    ScaleSlider* slider() const { return m_slider; }

private:
    ScaleSlider* m_slider;
};

class LiveInkBooksToolBar : public ContextToolBar
{
public:
    LiveInkBooksToolBar(QWidget* parent, LiveInkBooksExplorerController* explorer);
    ~LiveInkBooksToolBar() override;
};

class LiveInkBookButtonManager : public ButtonManager
{
public:
    LiveInkBookButtonManager(ListView* view, const boost::shared_ptr<ColumnDelegate>& nameColumn);
    void updateButton(QWidget* button, const QModelIndex& sourceIndex) override;
};

class LiveInkBookWidgetDelegate : public IconIndexWidgetDelegate
{
public:
    explicit LiveInkBookWidgetDelegate(QAbstractItemView* owner);
    IconIndexWidget* createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                       const QModelIndex& sourceIndex) override;
};

class LiveInkBookIndexWidget : public IconIndexWidget
{
public:
    LiveInkBookIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate);
    ~LiveInkBookIndexWidget() override;
    void updateFromIndex(const QModelIndex& index, bool selected) override;

    QLabel* iconLabel() const { return m_icon; }
    ElidingLabel* nameLabel() const { return m_name; }
    ElidingLabel* firstLine() const { return m_first; }
    ElidingLabel* secondLine() const { return m_second; }
    QPushButton* actionButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_icon;
    ElidingLabel* m_name;
    ElidingLabel* m_first;
    ElidingLabel* m_second;
    QPushButton* m_button;
};

class LiveInkBookStateColumnDelegate : public ColumnDelegate
{
public:
    LiveInkBookStateColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

boost::shared_ptr<LiveInkBookStateColumnDelegate> makeLiveInkBookStateColumnDelegate();

class LiveInkBooksExplorerController : public ExplorerController
{
public:
    static const char* const kViewTypeKey;
    static const char* const kListWidthsKey;

    explicit LiveInkBooksExplorerController(Controller* parent);
    ~LiveInkBooksExplorerController() override;

    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoomModel; }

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
    void showIconView() override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    void synchronizeAll();
    void synchronizeSelected();
    void synchronizeBook(const boost::shared_ptr<LiveInkBookModel>& book);
    void synchronizeBooks(const std::vector<boost::shared_ptr<LiveInkBookModel>>& books);
    void onRowButtonClicked(const QModelIndex& index);
    void onIndexWidgetEvent(const QModelIndex& index, int code);
    void arrangeByName();
    void arrangeByKind();
    bool selectionNeedsSynchronization() const;
    void refreshIfCurrent();

    ColorObjectListView* listView() const { return m_listView; }
    ColorObjectIconListWidgetView* iconView() const { return m_iconView; }
    QLabel* noConnectionLabel() const { return m_noConnection; }
    LiveInkBooksTitleBar* liveTitleBar() const { return m_titleBar; }
    QAction* arrangeByNameAction() const { return m_byName; }
    QAction* arrangeByKindAction() const { return m_byKind; }

private:
    void showBooksView(QWidget* view, bool slider);
    std::vector<boost::shared_ptr<LiveInkBookModel>> selectedLiveBooks() const;

    boost::shared_ptr<RangeValueModel> m_zoomModel;
    QLabel* m_noConnection = nullptr;
    QLabel* m_emptyWidget = nullptr;
    LiveInkBooksTitleBar* m_titleBar = nullptr;
    LiveInkBooksToolBar* m_toolBar = nullptr;
    boost::shared_ptr<LiveInkBookWidgetDelegate> m_widgetDelegate;
    boost::shared_ptr<ColorObjectIconListQtModel> m_iconModel;
    ColorObjectIconListWidgetView* m_iconView = nullptr;
    boost::signals2::scoped_connection m_widgetEventConnection;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<ColumnWidthRememberer> m_listWidths;
    boost::shared_ptr<LiveInkBookButtonManager> m_buttons;
    boost::signals2::scoped_connection m_buttonConnection;
    QActionGroup* m_arrangeGroup = nullptr;
    QAction* m_byName = nullptr;
    QAction* m_byKind = nullptr;
    boost::signals2::scoped_connection m_connectedConnection;
};
