// The middle of a main window: the widget of the active context, with a
// title band above it (the breadcrumb and the context's title bar) and a
// tool band below it (the context's tool bar). Contexts add their widgets
// and switch which one is current; the area never decides what is shown.
#pragma once

#include <QWidget>

class ContextStackWidget;
class ContextTitleBar;
class LineWidget;
class QStackedLayout;
class ResizingStackedLayout;
class WindowController;
class ContextArea;

class ContextTitleArea : public QWidget
{
    Q_OBJECT
public:
    explicit ContextTitleArea(ContextArea* parent);
    ~ContextTitleArea() override;

    // Null is ignored.
    void addWidget(QWidget* titleBar);
    // Null shows the default, empty title bar.
    void setCurrentWidget(QWidget* titleBar);
    QWidget* currentWidget() const;
    void setLineVisible(bool visible);
    ContextStackWidget* stackWidget() const { return m_stackWidget; }
    ContextTitleBar* defaultTitleBar() const { return m_defaultTitleBar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContextStackWidget* m_stackWidget;
    LineWidget* m_bottomLine;
    ResizingStackedLayout* m_titleBarStack;
    ContextTitleBar* m_defaultTitleBar;
};

class ContextToolArea : public QWidget
{
    Q_OBJECT
public:
    explicit ContextToolArea(ContextArea* parent);
    ~ContextToolArea() override;

    // Each ignores null; addWidget then returns -1.
    int addWidget(QWidget* toolBar);
    void setCurrentWidget(QWidget* toolBar);
    void removeWidget(QWidget* toolBar);
    QWidget* currentWidget() const;

private:
    LineWidget* m_topLine;
    QStackedLayout* m_toolBarStack;
};

class ContextArea : public QWidget
{
    Q_OBJECT
public:
    ContextArea(QWidget* parent, WindowController* windowController);
    ~ContextArea() override;

    // Each ignores null; addWidget then returns -1. A removed page is not
    // deleted.
    int addWidget(QWidget* widget);
    void setCurrentWidget(QWidget* widget);
    void removeWidget(QWidget* widget);
    QWidget* currentWidget() const;

    ContextTitleArea* titleArea() const { return m_titleArea; }
    ContextToolArea* toolArea() const { return m_toolArea; }

private:
    ContextTitleArea* m_titleArea;
    ContextToolArea* m_toolArea;
    QStackedLayout* m_contextStack;
};
