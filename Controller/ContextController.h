// A context is one page of a main window: an explorer of a library section,
// an editor opened from it, a viewer. Exactly one context of a window is
// current; while it is, its widgets fill the window's areas and its actions
// are connected. The window controller switches contexts and keeps the
// stack of contexts the user walked through; a context may refuse to be
// left and saves its settings on every exit.
#pragma once

#include "Controller/Controller.h"

#include <QPixmap>
#include <QSize>

#include <boost/shared_ptr.hpp>

#include <string>

class ContextArea;
class ContextContentsFactory;
class ContextTitleBar;
class ContextToolBar;
class ScopedConnectionStore;
class SelectedColorObjectView;
class QWidget;

class ContextController : public Controller
{
    Q_OBJECT
public:
    // The library section of a context that belongs to none.
    static constexpr int kNoLibrarySection = 11;

    explicit ContextController(Controller* parent);
    ~ContextController() override;

    bool isContextController() const override;
    // True exactly while this is its window's current context.
    bool isActive() const override;

    // The name in the window title, the breadcrumb and the title band.
    virtual std::string title() const;
    virtual QPixmap smallIcon() const;
    // For example read-only or under construction.
    virtual QPixmap stateIcon() const;
    // Whether clicking the context's icon or title adds an object.
    virtual bool canAdd() const;
    virtual void add();
    // Connects the context's views when it becomes current.
    virtual void attachViews();
    // Makes the context's widgets current in the window's areas.
    virtual void showWidgets();
    virtual void focusView();
    // False refuses every switch away from the context.
    virtual bool canLeave();
    virtual void deactivate();
    // The user walked back past the context: it left the stack.
    virtual void onPopped();
    virtual void saveSettings();
    virtual void restoreSettings();
    // The parent context's section, else kNoLibrarySection.
    virtual int librarySection() const;
    // Shown beside the state icon.
    virtual std::string stateText() const;
    // The smallest size the context's widget needs; (-1, -1) for none.
    virtual QSize minimumContentSize() const;

    void setContextWidget(QWidget* widget);
    void setToolBar(ContextToolBar* toolBar);
    // Takes the context's own tool bar out of the window's tool area, stops
    // naming it as the context's bar, deletes it and nulls the pointer.
    template <class Bar>
    void discardToolBar(Bar*& toolBar)
    {
        discardToolBarWidget(toolBar);
        toolBar = nullptr;
    }
    void setTitleBar(ContextTitleBar* titleBar);
    // The context's view in the selected-object area; null shows the
    // area's default view while the context is current.
    void setSelectedObjectView(SelectedColorObjectView* view) { m_selectedObjectView = view; }
    SelectedColorObjectView* selectedObjectView() const { return m_selectedObjectView; }
    QWidget* contextWidget() const { return m_contextWidget; }
    ContextToolBar* toolBar() const { return m_toolBar; }
    ContextTitleBar* titleBar() const { return m_titleBar; }

    // Connections that live while the context is current: dropped when it
    // is left.
    ScopedConnectionStore* connectionStore() const;
    // The window's context area; throws boost::bad_function_call while the
    // window has not provided it.
    ContextArea* contextArea() const;

    // The warehouse shows what the factory makes while the context offers it.
    void setContextContentsFactory(boost::shared_ptr<ContextContentsFactory> factory);
    void clearContextContentsFactory();

    // The parent controller when it is a context, else null.
    ContextController* parentContext() const;
    // add(), then the window's title follows what it changed.
    void requestAdd();

    bool isRecentlyUsedChanged() const { return m_recentlyUsedChanged; }

public Q_SLOTS:
    void markRecentlyUsedChanged();

private:
    // Only the window controller's switch enters and leaves a context.
    friend class WindowController;
    void enter();
    bool leave();
    void discardToolBarWidget(ContextToolBar* toolBar);

    QWidget* m_contextWidget = nullptr;
    ContextToolBar* m_toolBar = nullptr;
    ContextTitleBar* m_titleBar = nullptr;
    SelectedColorObjectView* m_selectedObjectView = nullptr;
    bool m_settingsRestored = false;
    bool m_recentlyUsedChanged = false;
    boost::shared_ptr<ScopedConnectionStore> m_connectionStore;
};
