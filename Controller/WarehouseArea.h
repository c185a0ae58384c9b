// The warehouse of a main window: the colour objects of the active context
// in a tab bar with one tab per collection of the context's contents, over
// a colour-object selector of the chosen collection. The area is the
// container the main widget places; it keeps its width between runs.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectContextModel;
class ColorObjectModel;
class ColorObjectWithChildrenModel;
class QTabBar;
class WarehouseSelector;
class WarehouseView;
class WindowController;

class WarehouseArea : public QWidget
{
    Q_OBJECT
public:
    // The stored width, the default when there is none, never below the
    // minimum width nor absurdly wide.
    static int storedWidth();

    WarehouseArea(QWidget* mainWidget, WindowController* windowController, QObject* mainWindow);
    ~WarehouseArea() override;

    WarehouseView* view() const { return m_view; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WarehouseView* m_view;
};

class WarehouseView : public QWidget
{
    Q_OBJECT
public:
    WarehouseView(WarehouseArea* area, WindowController* windowController, QObject* mainWindow);
    ~WarehouseView() override;

    void onContextContentsChanged(ColorObjectContextModel& context);
    void onTabChanged(int index);
    void rememberSection();
    void rememberSelection();

    QTabBar* tabBar() const { return m_tabBar; }
    // Null when the program installed no selector factory.
    WarehouseSelector* selector() const { return m_selector.get(); }
    boost::shared_ptr<ColorObjectWithChildrenModel> collection() const { return m_collection; }
    const std::string& currentTabText() const { return m_currentTabText; }
    const std::string& currentSectionName() const { return m_currentSectionName; }
    const std::vector<boost::shared_ptr<ColorObjectModel>>& rememberedObjects() const { return m_selectedObjects; }

private:
    void showTab(int index);

    boost::shared_ptr<ColorObjectWithChildrenModel> m_collection;
    QTabBar* m_tabBar;
    std::unique_ptr<WarehouseSelector> m_selector;
    boost::signals2::scoped_connection m_contentsConnection;
    std::string m_currentTabText;
    std::string m_currentSectionName;
    std::vector<boost::shared_ptr<ColorObjectModel>> m_selectedObjects;
    boost::signals2::scoped_connection m_sectionConnection;
    boost::signals2::scoped_connection m_selectionConnection;
    bool m_rebuilding = false;
};
