// The tool bar of the digital-presses explorer and the profile-list columns
// that warn where a profile's settings differ from a press configuration's.
#pragma once

#include "View/ContextToolBar.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class Actions;
class ColumnDelegate;
class DigitalPressCalibrationModel;
class PrintInkBookActionButton;

class DigitalPressToolBar : public ContextToolBar
{
    Q_OBJECT
public:
    // The actions are the window's; without them the bar stays empty.
    DigitalPressToolBar(QWidget* parent, Actions* actions);
    ~DigitalPressToolBar() override;

    PrintInkBookActionButton* printInkBookButton() const { return m_printInkBookButton; }

private:
    PrintInkBookActionButton* m_printInkBookButton = nullptr;
};

// SUBSTRATE, INK TYPE and SCREENING: each shows the warning icon, and names
// the configuration's value in its tool tip, on a profile whose stored
// value differs from the configuration's.
std::vector<boost::shared_ptr<ColumnDelegate>>
configurationMismatchColumns(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
