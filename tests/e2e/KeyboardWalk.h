// A walk of a window by keyboard alone, as a user without a mouse makes it:
// Tab round its controls, noting each control Tab never reaches and each
// that looks the same with the focus as without.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QDialog;
class QLocale;
class QWidget;
class QWizard;

namespace e2e {

// What a walk by keyboard found wrong with one window; empty when nothing.
struct KeyboardFindings
{
    QStringList unreached;      // controls Tab never reached
    QStringList laterRounds;    // controls Tab reached only after a whole round
    QStringList looksUnfocused; // controls that look the same with the focus
    QStringList silentStops;    // Tab stops on no control, where no focus shows
    QStringList backtabStuck;   // controls Shift+Tab does not leave
    QString noDefault;          // why Return presses nothing that goes on
    QString escape;             // why Escape did not end the dialog

    QString text() const;
};

// "Class "name"": a control as the findings name it.
QString keyboardNameOf(QWidget* w);

// Tab round the window, which is shown and active, from the control with
// the focus; the focus then stands wherever the walk ended.
void walkTheTabChain(QWidget& window, KeyboardFindings& findings);

// Shift+Tab from each control of the window, which is shown and active:
// each one Shift+Tab does not leave is noted.
void walkBackwards(QWidget& window, KeyboardFindings& findings);

// Shows the window and makes it the active one.
void activate(QWidget& window);

// The widget with the focus, else the window.
QWidget* focusOr(QWidget& window);

// Types the text key by key, as a keyboard of the locale gives it: the
// characters QTest has no key for (a narrow no-break space) as their text.
void typeKeys(QWidget* widget, const QString& text);

// Types into each editable cell of the view whose editor is one of the
// program's number fields, in the locale, as a user does: the editor
// opened, a text typed, Tab. The number meant (either decimal sign) is the
// cell's value then; a grouped form, a letter after digits ("4x", "40x"),
// a decimal too many are refused with a word and leave the cell's value.
// Returns what went wrong, empty when nothing; cells counts the cells typed
// into.
QString typeIntoNumberCells(QAbstractItemView& view, const QLocale& locale, int* cells = nullptr);

// A dialog of the table of dialogs driven by keyboard alone.
struct DialogRow
{
    const char* name;
    std::function<QDialog*()> make;
    // The button Return must press: object name or text.
    std::function<QString()> goesOn;
    // What the dialog needs before it can go on (a name typed, a choice).
    std::function<void(QDialog&)> prepare = [](QDialog&) {};
    // The control Return is pressed in, by object name; empty: the one the
    // dialog opens with.
    QString returnFrom = QString();
    // Why Escape did not end the dialog as it should, for a dialog that
    // ends otherwise than rejected at once; empty when it did.
    std::function<QString(QDialog&)> escaped = {};
};

// The dialog walked: Tab round it, Return where it opens (from the row's
// control), Shift+Tab from each control of a fresh one, then a fresh one
// ended by Escape. A box that opens on the way
// is answered.
KeyboardFindings walkDialog(const DialogRow& row);

// Each page of a wizard, from its first page on while a page lets the user
// go on: Tab reaches its controls with the focus shown, and a default button
// stands for going on (Next, Commit or Finish). Returns the pages walked.
QStringList walkWizardPages(QWizard& wizard, QStringList& faults);

} // namespace e2e
