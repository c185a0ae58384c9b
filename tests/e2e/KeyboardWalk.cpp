// The walk by keyboard alone of a window: its Tab chain, and the look of
// each control with the focus.
#include "tests/e2e/KeyboardWalk.h"

#include "Widgets/ListView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace e2e {

namespace {

// A control a keyboard user works: a button, a link, an edit, a combo box,
// a spin box, a slider or a list. Parts of another control (a spin box's
// edit, an index widget of a list) belong to that control.
bool isInputControl(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->textFormat() != Qt::PlainText && label->text().contains(QLatin1String("<a "));
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QAbstractItemView*>(w);
}

bool isPartOfAnotherControl(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

QString nameOf(QWidget* w)
{
    QString name = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty())
        name = b->text();
    if (name.isEmpty())
        name = w->accessibleName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

std::vector<QWidget*> inputControls(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisibleTo(&window) && w->isEnabled() && isInputControl(w)
            && !isPartOfAnotherControl(w, &window))
            controls.push_back(w);
    return controls;
}

// Buttons of one exclusive choice (radio buttons, a group of checkable tool
// buttons) are one stop of the Tab chain, as in Qt's own dialogs: Tab
// reaches the checked one, the arrow keys choose another.
bool oneChoice(QWidget* a, QWidget* b)
{
    auto* x = qobject_cast<QAbstractButton*>(a);
    auto* y = qobject_cast<QAbstractButton*>(b);
    if (!x || !y || !x->isCheckable() || !y->isCheckable())
        return false;
    if (x->group() && x->group() == y->group() && x->group()->exclusive())
        return true;
    return x->autoExclusive() && y->autoExclusive() && x->parentWidget() == y->parentWidget();
}

// The control a focus widget stands for: itself, or the control it is part of.
QWidget* controlOf(QWidget* focus, const std::vector<QWidget*>& controls)
{
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    return nullptr;
}

} // namespace

QString KeyboardFindings::text() const
{
    QStringList parts;
    if (!unreached.isEmpty())
        parts << "Tab never reaches: " + unreached.join(", ");
    if (!looksUnfocused.isEmpty())
        parts << "no focus shown on: " + looksUnfocused.join(", ");
    if (!noDefault.isEmpty())
        parts << noDefault;
    if (!escape.isEmpty())
        parts << escape;
    return parts.join("; ");
}

QString keyboardNameOf(QWidget* w) { return nameOf(w); }

// Every control is reached, and each looks different with the focus than
// without.
void walkTheTabChain(QWidget& window, KeyboardFindings& findings)
{
    const std::vector<QWidget*> controls = inputControls(window);
    std::set<QWidget*> reached;
    std::map<QWidget*, QImage> focusedLook;
    // The control the dialog opens with is looked at when Tab comes round
    // to it: as in Qt's own dialogs, the focus shows once the keyboard moved it.
    QWidget* previous = controlOf(QApplication::focusWidget(), controls);
    const auto noteUnfocused = [&](QWidget* control) {
        if (!control || !focusedLook.count(control))
            return;
        // An empty list of Qt's own shows no focus, in Qt's own dialogs too.
        if (auto* view = qobject_cast<QAbstractItemView*>(control);
            view && !dynamic_cast<ListView*>(view) && view->model() && view->model()->rowCount() == 0) {
            focusedLook.erase(control);
            return;
        }
        if (control->grab().toImage() == focusedLook[control])
            findings.looksUnfocused << nameOf(control);
        focusedLook.erase(control);
    };
    for (std::size_t step = 0; step < 2 * controls.size() + 4; ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        QWidget* control = controlOf(QApplication::focusWidget(), controls);
        if (control != previous) {
            if (control && !reached.count(control))
                focusedLook[control] = control->grab().toImage();
            noteUnfocused(previous);
            previous = control;
        }
        if (control)
            reached.insert(control);
    }
    findings.looksUnfocused.removeDuplicates();
    for (QWidget* c : controls)
        if (!reached.count(c)
            && !std::any_of(reached.begin(), reached.end(), [c](QWidget* r) { return oneChoice(c, r); }))
            findings.unreached << nameOf(c);
}

} // namespace e2e
