// Context tool bar: its look and its spring.
#include "View/ContextToolBar.h"

#include "Widgets/LayoutHelpers.h"

ContextToolBar::ContextToolBar(QWidget* parent) : QToolBar(parent)
{
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
}

ContextToolBar::~ContextToolBar() = default;

void ContextToolBar::addSpring() { addWidget(new SpringWidget(this)); }
