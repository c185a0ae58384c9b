// Keys pressed as a user presses them, for the tests that drive the wizards'
// pages by keyboard alone: each key goes to the widget with the focus, or
// to the window when none has it, and passes up as the toolkit passes keys.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace KeyPresses {

// The widget the keyboard is on: the application's focus widget, else the
// window's own (a window not active in the test's platform keeps one).
inline QWidget* keyboardOf(QWidget& window)
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return window.focusWidget() ? window.focusWidget() : &window;
}

// Press and release of the key on the widget.
inline void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The key pressed where the keyboard is in the window, and released where
// it is then, as a keyboard sends them: a press that moves the keyboard
// (a button it disables) has its release go elsewhere.
inline void pressKeyIn(QWidget& window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(keyboardOf(window), &press);
    QApplication::sendEvent(keyboardOf(window), &release);
}

} // namespace KeyPresses
