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

// The key pressed where the keyboard is in the window.
inline void pressKeyIn(QWidget& window, Qt::Key key) { pressKey(keyboardOf(window), key); }

} // namespace KeyPresses
