// The bars of the explorer of all ink books: the title bar with the
// icon-size slider, and the tool bar with the new-book action and the
// gamut, compare and print buttons, which also take drops.
#pragma once

#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"

class InkBooksExplorerController;
class ScaleSlider;

class InkBooksTitleBar : public ContextTitleBar
{
public:
    InkBooksTitleBar(QWidget* parent, InkBooksExplorerController* controller);
    ~InkBooksTitleBar() override;

    ScaleSlider* slider() const { return m_slider; }

private:
    ScaleSlider* m_slider;
};

class InkBooksToolBar : public ContextToolBar
{
public:
    InkBooksToolBar(QWidget* parent, InkBooksExplorerController* controller);
    ~InkBooksToolBar() override;

    QWidget* gamutButton() const { return m_gamutButton; }
    QWidget* compareButton() const { return m_compareButton; }
    QWidget* printButton() const { return m_printButton; }

private:
    QWidget* m_gamutButton = nullptr;
    QWidget* m_compareButton = nullptr;
    QWidget* m_printButton = nullptr;
};
