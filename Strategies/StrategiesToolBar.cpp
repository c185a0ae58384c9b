// The strategies explorer's tool bar.
#include "Strategies/StrategiesToolBar.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Controller.h"
#include "Controller/WindowController.h"
#include "View/GamutActionButton.h"
#include "Widgets/PopupMenu.h"

#include <QAction>

StrategiesToolBar::StrategiesToolBar(QWidget* parent, Controller* controller)
    : ContextToolBar(parent), m_gamutButton(nullptr)
{
    Actions* actions = controller->windowController()->actions();
    m_gamutButton = createGamutActionButton(actions->toolBarAction(ActionId::CheckGamut), this);
    auto* menu = new PopupMenu(m_gamutButton);
    for (const int id : {ActionId::GamutCheck, ActionId::GamutView})
        if (QAction* entry = actions->action(id))
            menu->addAction(entry);
    m_gamutButton->setMenu(menu);
    m_gamutButton->setPopupMode(QToolButton::MenuButtonPopup);
    if (QAction* add = actions->toolBarAction(ActionId::NewColorStrategy))
        addAction(add);
    addSpring();
    addWidget(m_gamutButton);
}

StrategiesToolBar::~StrategiesToolBar() = default;
