// Context tool bar: its look and its spring; the done tool bar's button.
#include "View/ContextToolBar.h"

#include "AppServices/SignalForwarding.h"
#include "View/WidgetFactories.h"

#include "Widgets/LayoutHelpers.h"

#include <QActionEvent>
#include <QPushButton>
#include <QToolButton>

ContextToolBar::ContextToolBar(QWidget* parent) : QToolBar(parent)
{
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
}

ContextToolBar::~ContextToolBar() = default;

void ContextToolBar::addSpring() { addWidget(new SpringWidget(this)); }

void ContextToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded)
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action())))
            button->setFocusPolicy(Qt::TabFocus);
}

DoneToolBar::DoneToolBar(QWidget* parent, bool withDoneButton) : ContextToolBar(parent)
{
    if (withDoneButton)
        addDoneButton();
}

void DoneToolBar::addDoneButton()
{
    m_doneButton = newPushButton(TranslatedText(std::string("DONE")), this);
    m_doneButton->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    addSpring();
    m_doneAction = addWidget(m_doneButton);
    sigfwd::connect(m_doneButton, &QPushButton::clicked, this, [this] { done(); });
}

DoneToolBar::~DoneToolBar() = default;

void DoneToolBar::setDoneButtonText(const QString& text)
{
    if (m_doneButton)
        m_doneButton->setText(text);
}
