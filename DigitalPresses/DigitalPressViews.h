// The small widgets of the digital-press explorers: the view of the
// selected configuration in the selected-object area with its details
// form, the title bar of all presses with the icon-size slider, and the
// tool bars of all presses and of one press with the press verbs.
#pragma once

#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"
#include "View/SelectedColorObjectViews.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class Actions;
class DigitalPressExplorerController;
class DigitalPressesExplorerController;
class ElidingLabel;
class PrintInkBookActionButton;
class QLabel;
class ScaleSlider;

// The small status icon of a configuration status; empty for other values.
QString configurationStatusIconPath(int status);

class DigitalPressCalibrationDetailsView : public SingleColorObjectView
{
public:
    explicit DigitalPressCalibrationDetailsView(QWidget* parent);
    ~DigitalPressCalibrationDetailsView() override;

    // Fills the labels for a press configuration; any other object leaves
    // them as they are.
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clear() override;

    ElidingLabel* pressLabel() const { return m_press; }
    ElidingLabel* typeLabel() const { return m_type; }
    ElidingLabel* inkSetLabel() const { return m_inkSet; }
    ElidingLabel* substrateLabel() const { return m_substrate; }
    ElidingLabel* printDimensionsLabel() const { return m_printDimensions; }
    QLabel* statusIconLabel() const { return m_statusIcon; }
    QLabel* statusTextLabel() const { return m_statusText; }
    QLabel* profileLabel() const { return m_profile; }
    QLabel* lastLineLabel() const { return m_lastLine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitLastLine();

    ElidingLabel* m_press;
    ElidingLabel* m_type;
    ElidingLabel* m_inkSet;
    ElidingLabel* m_substrate;
    ElidingLabel* m_printDimensions;
    QLabel* m_statusIcon;
    QLabel* m_statusText;
    QLabel* m_profile;
    QLabel* m_lastLine;
};

class DigitalPressCalibrationSelectedItemView : public DefaultSelectedColorObjectView
{
public:
    explicit DigitalPressCalibrationSelectedItemView(QWidget* parent);
    ~DigitalPressCalibrationSelectedItemView() override;

    DigitalPressCalibrationDetailsView* details() const { return m_details; }

private:
    DigitalPressCalibrationDetailsView* m_details;
    // A new display unit re-shows the print dimensions.
    boost::signals2::scoped_connection m_unitsChanged;
};

class DigitalPressesTitleBar : public ContextTitleBar
{
public:
    DigitalPressesTitleBar(QWidget* parent, DigitalPressesExplorerController* explorer);
    ~DigitalPressesTitleBar() override;

    ScaleSlider* slider() const { return m_slider; }

private:
    ScaleSlider* m_slider;
};

// SET INK LIMITS... (only while a press limits inks), SET PROFILE...,
// REFINE SPOT COLORS..., a spring, then the print-ink-book button.
class DigitalPressesToolBar : public ContextToolBar
{
public:
    DigitalPressesToolBar(QWidget* parent, DigitalPressesExplorerController* explorer);
    ~DigitalPressesToolBar() override;

    PrintInkBookActionButton* printButton() const { return m_printButton; }

private:
    PrintInkBookActionButton* m_printButton;
};

// The same verbs for the explorer of one press.
class DigitalPressToolBar : public ContextToolBar
{
public:
    DigitalPressToolBar(QWidget* parent, DigitalPressExplorerController* explorer);
    ~DigitalPressToolBar() override;

    PrintInkBookActionButton* printButton() const { return m_printButton; }

private:
    PrintInkBookActionButton* m_printButton;
};

// Fills a press tool bar from the window's actions; the print button is
// null without actions.
PrintInkBookActionButton* addPressVerbsToToolBar(ContextToolBar* bar, Actions* actions);
