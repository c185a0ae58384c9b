// The bar a context shows in the title band, right of the breadcrumb: small
// controls at its right edge, each in a container with 8 pixels of room on
// both sides and a thin separator line at its right. A hidden control takes
// no room and its line goes with it, so contexts show and hide controls
// freely; no line is drawn at the bar's right edge.
#pragma once

#include <QWidget>

#include <vector>

class LineWidget;
class QHBoxLayout;

class WidgetContainer : public QWidget
{
    Q_OBJECT
public:
    // Takes w as its child; starts collapsed unless w is visible.
    WidgetContainer(QWidget* parent, QWidget* w, bool withLine);
    ~WidgetContainer() override;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    QWidget* widget() const { return m_widget; }
    // Null for a container made without a line.
    LineWidget* line() const { return m_line; }
    void setLineVisible(bool visible);

private:
    QWidget* m_widget;
    LineWidget* m_line = nullptr;
    bool m_collapsed = false;
};

class ContextTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit ContextTitleBar(QWidget* parent);
    ~ContextTitleBar() override;

    // Adds w right of the stretch: each control added later stands left of
    // those added before. The bar follows w's show and hide events.
    void addWidget(QWidget* w, bool withLine);
    const std::vector<WidgetContainer*>& containers() const { return m_containers; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* m_layout;
    std::vector<WidgetContainer*> m_containers;
};
