// A free-floating box that gathers colour objects dragged onto it and shows
// them at once in a plain list, a list grouped by kind, an icon list and an
// icon list with details, filtered by one search field; a fifth tab shows
// the database's profiles with their inks. Nothing is stored: the gathered
// objects live as long as the window.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>

class ColorObjectGroupModel;
class ColorObjectIconListView;
class ColorObjectIconListWidgetView;
class ColorObjectItemListModel;
class ColorObjectListView;
class ColorObjectSearchModel;
class ColorObjectTreeQtModel;
class ColorObjectTreeView;
class PopupMenu;
class QAction;
class QTabWidget;
class RangeValueModel;
class ScaleSlider;
class SearchWidget;

class ListViewPage : public QWidget
{
public:
    ListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                 const boost::shared_ptr<ColorObjectSearchModel>& search);
    ColorObjectListView* view() const { return m_view; }

private:
    ColorObjectListView* m_view;
};

class GroupedListViewPage : public QWidget
{
public:
    GroupedListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                        const boost::shared_ptr<ColorObjectSearchModel>& search);
    ColorObjectListView* view() const { return m_view; }

private:
    ColorObjectListView* m_view;
};

class IconListViewPage : public QWidget
{
public:
    IconListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                     const boost::shared_ptr<ColorObjectSearchModel>& search);
    ColorObjectIconListView* view() const { return m_view; }
    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoom; }

private:
    boost::shared_ptr<RangeValueModel> m_zoom;
    ColorObjectIconListView* m_view;
};

class IconListWidgetViewPage : public QWidget
{
public:
    IconListWidgetViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                           const boost::shared_ptr<ColorObjectSearchModel>& search);
    ColorObjectIconListWidgetView* view() const { return m_view; }
    boost::shared_ptr<RangeValueModel> zoomModel() const { return m_zoom; }

private:
    boost::shared_ptr<RangeValueModel> m_zoom;
    ColorObjectIconListWidgetView* m_view;
};

// The database's profiles, each with its inks, as they were when the page
// was made.
class TreeViewPage : public QWidget
{
public:
    TreeViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectSearchModel>& search);
    ColorObjectTreeView* view() const { return m_view; }
    QAction* arrangeByIndexAction() const { return m_arrange; }
    PopupMenu* menu() const { return m_menu; }

private:
    ColorObjectTreeView* m_view;
    QAction* m_arrange;
    PopupMenu* m_menu;
};

class DropTargetWindow : public QWidget
{
public:
    // Shows itself; the creator sets Qt::WA_DeleteOnClose.
    explicit DropTargetWindow(QWidget* parent);
    ~DropTargetWindow() override;

    QSize sizeHint() const override;

    boost::shared_ptr<ColorObjectGroupModel> collection() const;
    SearchWidget* searchWidget() const { return m_searchWidget; }
    QTabWidget* tabs() const { return m_tabs; }
    ListViewPage* listViewPage() const { return m_listPage; }
    GroupedListViewPage* groupedListViewPage() const { return m_groupedPage; }
    IconListWidgetViewPage* iconListWidgetViewPage() const { return m_iconWidgetPage; }
    IconListViewPage* iconListViewPage() const { return m_iconPage; }
    TreeViewPage* treeViewPage() const { return m_treePage; }

private:
    class MyColorObjectGroup;

    boost::shared_ptr<ColorObjectItemListModel> m_items;
    boost::shared_ptr<MyColorObjectGroup> m_collection;
    boost::shared_ptr<ColorObjectSearchModel> m_searchModel;
    SearchWidget* m_searchWidget;
    QTabWidget* m_tabs;
    ListViewPage* m_listPage;
    GroupedListViewPage* m_groupedPage;
    IconListWidgetViewPage* m_iconWidgetPage;
    IconListViewPage* m_iconPage;
    TreeViewPage* m_treePage;
};
