// The breadcrumb at the left of the title band: every context below the top
// of the window's context stack as a link back to it, followed by ">", then
// the active context with its small icon, its title in bold, its state icon
// and its state text. Clicking the active context's icon or title adds an
// object when the context offers that.
#pragma once

#include <QLabel>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ContextController;
class ContextTitleArea;
class HyperLink;
class QHBoxLayout;
class ScopedConnection;
class StrutWidget;

// The icon or the title of the active context.
class ActiveContextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ActiveContextLabel(QWidget* parent);
    ~ActiveContextLabel() override;

    // The pointing hand shows exactly while the context can add.
    void setContext(ContextController* context);
    ContextController* context() const { return m_context; }
    bool hasPointingHand() const { return m_pointingHand; }

protected:
    // The context's canAdd may have changed since the label was set.
    void enterEvent(QEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ContextController* m_context = nullptr;
    bool m_pointingHand = false;
};

class ContextStackWidget;

// One link back: the context's title, then ">".
class ContextWidget : public QWidget
{
    Q_OBJECT
public:
    ContextWidget(ContextStackWidget* parent, const std::string& title);
    ~ContextWidget() override;

    HyperLink* link() const { return m_link; }

private:
    HyperLink* m_link;
    QLabel* m_separator;
};

class ContextStackWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ContextStackWidget(ContextTitleArea* parent);
    ~ContextStackWidget() override;

    // Rebuilds the breadcrumb from a stack whose last element is the active
    // context, and keeps a copy of it.
    void setContextStack(const std::vector<ContextController*>& stack);
    // Rebuilds from the kept copy, for titles or icons that changed.
    void refresh();

    const std::vector<ContextController*>& contextStack() const { return m_stack; }
    const std::vector<ContextWidget*>& links() const { return m_links; }

Q_SIGNALS:
    // A link back was activated.
    void contextClicked(ContextController* context);

private:
    ActiveContextLabel* m_iconLabel;
    ActiveContextLabel* m_nameLabel;
    QLabel* m_stateTextLabel;
    StrutWidget* m_gap;
    QLabel* m_stateIconLabel;
    QHBoxLayout* m_layout;
    std::vector<ContextController*> m_stack;
    std::vector<ContextWidget*> m_links;
    std::vector<boost::shared_ptr<ScopedConnection>> m_linkConnections;
};
