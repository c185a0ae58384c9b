// Navigator area, navigator view and selected-object area.
#include "Controller/NavigatorArea.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/LibrarySelectionModels.h"
#include "View/NavigatorSectionViews.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SourceListView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Stacks the navigator views in a scroll area above the selected-object area and keeps the
// selected row in sight. Selection changes in the source lists and resizes of the scroll viewport
// both lead to keepSelectedRowVisible, which scrolls the current view. Separately, the library's
// selected-object signal feeds whichever object view is current, and edits in those views are
// reported to the window controller. The library controller has to exist before a NavigatorView is
// built.
NavigatorArea::NavigatorArea(QWidget* parent, WindowController* windowController) : QWidget(parent)
{
    setObjectName(QStringLiteral("NAVIGATOR AREA"));
    setWidgetBackgroundColor(this, ViewMetrics::sourceListBackgroundColor());
    setMinimumWidth(ViewMetrics::navigatorWidth());
    m_splitter = new LineSplitter(Qt::Vertical, this);
    m_splitter->setLineWidth(0);
    // The section lists scroll when the window is too low for all their
    // rows above the selected-object area, rather than lose the last ones.
    m_navigatorScroll = new QScrollArea(m_splitter);
    m_navigatorScroll->setObjectName(QStringLiteral("NAVIGATOR SCROLL AREA"));
    m_navigatorScroll->setFrameStyle(QFrame::NoFrame);
    m_navigatorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The section lists take the keyboard; the scroll area only follows
    // them, and is no Tab stop of its own.
    m_navigatorScroll->setFocusPolicy(Qt::NoFocus);
    // The stack is stretched to the viewport and scrolls only when its minimum height no longer
    // fits.
    m_navigatorScroll->setWidgetResizable(true);
    setWidgetBackgroundColor(m_navigatorScroll->viewport(), ViewMetrics::sourceListBackgroundColor());
    m_navigatorStack = new QStackedWidget;
    m_navigatorScroll->setWidget(m_navigatorStack);
    m_selectedObjectArea = new SelectedColorObjectArea(m_splitter, windowController);
    // The explicit indexes fix the order: the scroll area on top, the selected-object area below.
    m_splitter->insertWidget(0, m_navigatorScroll);
    m_splitter->insertWidget(1, m_selectedObjectArea);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    // The provider captures the area itself rather than this widget, so it is valid only as long
    // as that area lives.
    SelectedColorObjectArea* area = m_selectedObjectArea;
    windowController->selectedObjectAreaProvider = [area] { return area; };
    // The viewport is watched rather than this widget, because dragging the splitter handle
    // changes the viewport's height without resizing the navigator area.
    m_navigatorScroll->viewport()->installEventFilter(this);
}

NavigatorArea::~NavigatorArea() = default;

namespace {

// The source lists have no meta-object of their own for findChildren.
std::vector<SourceListView*> sourceListsIn(QWidget* view)
{
    // Searches all levels below the view; a null view gives an empty list.
    std::vector<SourceListView*> lists;
    if (view)
        for (QWidget* w : view->findChildren<QWidget*>())
            if (auto* list = dynamic_cast<SourceListView*>(w))
                lists.push_back(list);
    return lists;
}

} // namespace

int NavigatorArea::addView(QWidget* view)
{
    // Only lists that exist now, with their models set, are followed. One without a selection
    // model is skipped, and a model set later brings a new selection model that is not connected
    // here.
    for (SourceListView* list : sourceListsIn(view))
        if (QItemSelectionModel* selection = list->itemView()->selectionModel())
            sigfwd::connect(selection, &QItemSelectionModel::selectionChanged, this,
                            [this] { keepSelectedRowVisible(); });
    return m_navigatorStack->addWidget(view);
}

bool NavigatorArea::eventFilter(QObject* watched, QEvent* event)
{
    // Once the layouts have settled at the new size.
    if (watched == m_navigatorScroll->viewport() && event->type() == QEvent::Resize)
        sigfwd::singleShot(0, this, [this] { keepSelectedRowVisible(); });
    // The base returns false, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void NavigatorArea::keepSelectedRowVisible()
{
    QWidget* view = m_navigatorStack->currentWidget();
    if (!view)
        return;
    // The first visible list with a selected row decides the scroll position; later lists are not
    // looked at.
    for (SourceListView* list : sourceListsIn(view)) {
        QAbstractItemView* rows = list->itemView();
        const QItemSelectionModel* selection = rows->selectionModel();
        if (!rows->isVisible() || !selection)
            continue;
        const QModelIndexList selected = selection->selectedRows(0);
        if (selected.isEmpty())
            continue;
        // The rectangle is in the list viewport's coordinates, so its centre is mapped to the
        // stack, the widget being scrolled. The vertical margin covers the whole row: for a row 24
        // high with its top at 100, the centre is 111 and the margin 13, which keeps 98 to 124 in
        // view.
        const QRect row = rows->visualRect(selected.front());
        const QPoint centre = rows->viewport()->mapTo(m_navigatorStack, row.center());
        m_navigatorScroll->ensureVisible(centre.x(), centre.y(), 0, row.height() / 2 + 1);
        return;
    }
}

void NavigatorArea::setCurrentView(QWidget* view) { m_navigatorStack->setCurrentWidget(view); }

QWidget* NavigatorArea::currentView() const { return m_navigatorStack->currentWidget(); }

// The width is the same as the minimum set in the constructor; only the height comes from the
// layout.
QSize NavigatorArea::sizeHint() const { return QSize(ViewMetrics::navigatorWidth(), QWidget::sizeHint().height()); }

NavigatorView::NavigatorView(QWidget* parent, WindowController* windowController) : QWidget(parent)
{
    // Dereferenced without a check, so the window controller must already have its library
    // controller, unlike in SelectedColorObjectArea, which accepts null.
    LibraryController& library = *windowController->libraryController();
    m_libraryView = new LibraryView(this, library);
    m_devicesView = new DevicesView(this, library);
    m_browserView = new BrowserView(this, library);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(6);
    layout->addWidget(m_libraryView);
    layout->addSpacing(16);
    layout->addWidget(m_devicesView);
    layout->addSpacing(16);
    layout->addWidget(m_browserView);
}

NavigatorView::~NavigatorView() = default;

SelectedColorObjectArea::SelectedColorObjectArea(QWidget* parent, WindowController* windowController)
    : QWidget(parent), m_windowController(windowController)
{
    setObjectName(QStringLiteral("SELECTED OBJECT AREA"));
    m_defaultView = new DefaultSelectedColorObjectView(this, false);
    m_currentView = m_defaultView;
    m_viewStack = new ResizingStackedLayout(this);
    m_viewStack->setContentsMargins(0, 0, 0, 0);
    // The default view is made before the stack exists, so it is added explicitly here, once
    // addView has a layout to put it in.
    addView(m_defaultView);
    if (LibraryController* library = windowController->libraryController())
        m_selectionConnection = library->selectedColorObjectModel()->changed.connect(
            [this](const boost::shared_ptr<ColorObjectModel>& object) { onSelectedObjectChanged(object); });
}

SelectedColorObjectArea::~SelectedColorObjectArea()
{
    // Both kinds of connection are cut before the base destructor deletes the child views, so no
    // selection change or edit reaches a half-destroyed area.
    m_selectionConnection.disconnect();
    m_editedConnections.clear();
}

void SelectedColorObjectArea::addView(SelectedColorObjectView* view)
{
    if (!view)
        return;
    m_viewStack->addWidget(view);
    WindowController* window = m_windowController;
    // The connection lasts until this area is destroyed. Adding the same view twice would report
    // each edit twice.
    m_editedConnections.emplace_back(view->edited.connect([window] { window->emitContentsChanged(); }));
}

void SelectedColorObjectArea::setCurrentView(SelectedColorObjectView* view)
{
    // The view should have gone through addView first, since this is not checked. It is not handed
    // the present selection either: it keeps its contents until the next selection change.
    m_currentView = view ? view : m_defaultView;
    m_viewStack->setCurrentWidget(m_currentView);
}

// Only the current view follows the selection; the others keep what they
// showed last.
void SelectedColorObjectArea::onSelectedObjectChanged(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (object)
        m_currentView->setColorObject(object);
    else
        m_currentView->clear();
}
