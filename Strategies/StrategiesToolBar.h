// The tool bar of the strategies explorer: "NEW COLOR STRATEGY" on the
// left, the gamut button (check gamut, with the gamut check and the gamut
// view in its menu) on the right.
#pragma once

#include "View/ContextToolBar.h"

class Controller;
class GamutActionButton;

class StrategiesToolBar : public ContextToolBar
{
public:
    // The actions come from the controller's window.
    StrategiesToolBar(QWidget* parent, Controller* controller);
    ~StrategiesToolBar() override;

    GamutActionButton* gamutButton() const { return m_gamutButton; }

private:
    GamutActionButton* m_gamutButton;
};
