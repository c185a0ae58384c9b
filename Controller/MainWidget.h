// The body of a main window: the navigator area on the left, the context
// area in the middle and the warehouse area on the right. It tells the
// window controller where the areas are by filling its area providers.
#pragma once

#include <QWidget>

class ContextArea;
class LineSplitter;
class LineWidget;
class NavigatorArea;
class QSplitter;
class WarehouseArea;
class WindowController;

class MainWidget : public QWidget
{
    Q_OBJECT
public:
    // The main window is handed on to the warehouse area.
    MainWidget(QWidget* parent, WindowController* windowController, QObject* mainWindow);
    ~MainWidget() override;

    // The warehouse line and area together.
    void setWarehouseVisible(bool visible);

    NavigatorArea* navigatorArea() const { return m_navigatorArea; }
    ContextArea* contextArea() const { return m_contextArea; }
    WarehouseArea* warehouseArea() const { return m_warehouseArea; }
    LineSplitter* innerSplitter() const { return m_innerSplitter; }
    QSplitter* outerSplitter() const { return m_outerSplitter; }
    LineWidget* warehouseLine() const { return m_warehouseLine; }

private:
    NavigatorArea* m_navigatorArea;
    ContextArea* m_contextArea;
    LineWidget* m_warehouseLine;
    WarehouseArea* m_warehouseArea;
    LineSplitter* m_innerSplitter;
    QSplitter* m_outerSplitter;
};
