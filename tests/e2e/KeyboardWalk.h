// A walk of a window by keyboard alone, as a user without a mouse makes it:
// Tab round its controls, noting each control Tab never reaches and each
// that looks the same with the focus as without.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace e2e {

// What a walk by keyboard found wrong with one window; empty when nothing.
struct KeyboardFindings
{
    QStringList unreached;      // controls Tab never reached
    QStringList looksUnfocused; // controls that look the same with the focus
    QString noDefault;          // why Return presses nothing that goes on
    QString escape;             // why Escape did not end the dialog

    QString text() const;
};

// "Class "name"": a control as the findings name it.
QString keyboardNameOf(QWidget* w);

// Tab round the window, which is shown and active, from the control with
// the focus; the focus then stands wherever the walk ended.
void walkTheTabChain(QWidget& window, KeyboardFindings& findings);

} // namespace e2e
