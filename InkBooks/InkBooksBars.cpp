/*
 * Builds the two bars of the ink books explorer from its controller. The title bar ties a slider
 * to the controller's zoom model, while the tool bar takes its actions from the controller's
 * window and wraps three of them in buttons. Both constructors dereference the controller at once,
 * so it must not be null.
 */
#include "InkBooks/InkBooksBars.h"

#include "InkBooks/InkBooksExplorerController.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintSelection.h"
#include "InkBooks/InksCompareControl.h"
#include "View/ColorObjectSearchModel.h"
#include "View/CompareActionButton.h"
#include "View/GamutActionButton.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchModel.h"
#include <QActionGroup>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <boost/make_shared.hpp>
#include <ostream>
#include <vector>

InkBooksTitleBar::InkBooksTitleBar(QWidget* parent, InkBooksExplorerController* controller) : ContextTitleBar(parent)
{
    m_slider = new ScaleSlider(this, controller->zoomModel());
    m_slider->setToolTip(translateToQString("ICON SIZE SLIDER TIP"));
    m_slider->setFixedWidth(ViewMetrics::contextTitleBarWidth());
    addWidget(m_slider, true);
}

InkBooksTitleBar::~InkBooksTitleBar() = default;

InkBooksToolBar::InkBooksToolBar(QWidget* parent, InkBooksExplorerController* controller) : ContextToolBar(parent)
{
    WindowController* window = controller->windowController();
    Actions* actions = window ? window->actions() : nullptr;
    // Without a window or its actions the bar stays empty, and the three button getters return the
    // null set in the class.
    if (!actions)
        return;
    m_gamutButton = createGamutActionButton(actions->toolBarAction(ActionId::CheckGamut), this);
    m_compareButton = createCompareActionButton(actions->toolBarAction(ActionId::CompareInks), this);
    // The button is held as a plain QWidget, so the menu source can be set only after a cast; if
    // the cast fails, the button is still added below.
    if (auto* compare = dynamic_cast<CompareActionButton*>(m_compareButton))
        compare->setComparisonSource(inksCompareMenuSource());
    m_printButton = createPrintInkBookActionButton(actions->toolBarAction(ActionId::PrintInkBook), this);
    if (QAction* newBook = actions->toolBarAction(ActionId::NewInkBook))
        addAction(newBook);
    // The buttons were created earlier but are added only now, which puts them after the new-book
    // action and the spring.
    addSpring();
    addWidget(m_gamutButton);
    addWidget(m_compareButton);
    addWidget(m_printButton);
}

InkBooksToolBar::~InkBooksToolBar() = default;
