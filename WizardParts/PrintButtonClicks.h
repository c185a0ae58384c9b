// Print buttons that start a print with one click and then stand for the
// print's cancel: the second click of a double-click would cancel the print
// it has just started.
#pragma once

class QAbstractButton;

// The button takes no double-click: the press that the platform sends as
// the second click of a pair is dropped, so only the first one clicks.
void takeOnlySingleClicks(QAbstractButton* button);
