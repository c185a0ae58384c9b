// Every dialog and wizard of the program that a test can build, driven by
// keyboard alone as Qt's own dialogs are: Tab reaches each control a user can
// work, the control with the focus looks so, Return presses the button that
// goes on, and Escape ends the dialog.
#include "Models/tests/ColourSettingsFixture.h"

#include "View/GetKeywordNamesDialog.h"
#include "View/KeywordsManagerDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/Style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>
#include <QWizard>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// What a walk by keyboard found wrong with one dialog; empty when nothing.
struct KeyboardFindings
{
    QStringList unreached;      // controls Tab never reached
    QStringList looksUnfocused; // controls that look the same with the focus
    QString noDefault;          // why Return presses nothing that goes on
    QString escape;             // why Escape did not end the dialog

    QString text() const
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
};

// A control a keyboard user works: a button, an edit, a combo box, a spin
// box, a slider or a list. Parts of another control (a spin box's edit, an
// index widget of a list) belong to that control.
bool isInputControl(QWidget* w)
{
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

// The control a focus widget stands for: itself, or the control it is part of.
QWidget* controlOf(QWidget* focus, const std::vector<QWidget*>& controls)
{
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    return nullptr;
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

QWidget* focusOr(QWidget& window) { return QApplication::focusWidget() ? QApplication::focusWidget() : &window; }

// Tab round the dialog: every control is reached, and each looks different
// with the focus than without.
void walkTheTabChain(QWidget& window, KeyboardFindings& findings)
{
    const std::vector<QWidget*> controls = inputControls(window);
    std::set<QWidget*> reached;
    std::map<QWidget*, QImage> focusedLook;
    QWidget* previous = controlOf(QApplication::focusWidget(), controls);
    if (previous)
        focusedLook[previous] = previous->grab().toImage();
    const auto noteUnfocused = [&](QWidget* control) {
        if (!control || !focusedLook.count(control))
            return;
        if (control->grab().toImage() == focusedLook[control])
            findings.looksUnfocused << nameOf(control);
        focusedLook.erase(control);
    };
    for (std::size_t step = 0; step < 2 * controls.size() + 4; ++step) {
        QTest::keyClick(focusOr(window), Qt::Key_Tab);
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
        if (!reached.count(c))
            findings.unreached << nameOf(c);
}

// How a row tells the button that goes on: by object name or by its text.
bool isButton(QAbstractButton* b, const QString& goesOn)
{
    return b->objectName() == goesOn || b->text().remove('&') == goesOn;
}

// Return, with the focus where the dialog opens, presses the button that
// goes on; which must be the default one.
void pressReturn(QDialog& dialog, QWidget* openingFocus, const QString& goesOn, KeyboardFindings& findings)
{
    QPushButton* defaultButton = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(&dialog))
            defaultButton = b;
    if (!defaultButton) {
        findings.noDefault = "no default button";
        return;
    }
    if (!isButton(defaultButton, goesOn)) {
        findings.noDefault = "the default button is " + nameOf(defaultButton) + ", not " + goesOn;
        return;
    }
    QString pressed;
    std::vector<QMetaObject::Connection> connections;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        connections.push_back(QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed = nameOf(b); }));
    if (openingFocus)
        openingFocus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focusOr(dialog), Qt::Key_Return);
    for (const auto& c : connections)
        QObject::disconnect(c);
    if (pressed != nameOf(defaultButton))
        findings.noDefault = "Return pressed " + (pressed.isEmpty() ? QStringLiteral("nothing") : pressed)
                             + " with the focus on " + (openingFocus ? nameOf(openingFocus) : QStringLiteral("none"));
}

struct DialogRow
{
    const char* name;
    std::function<QDialog*()> make;
    // The button Return must press: object name or text.
    std::function<QString()> goesOn;
    // What the dialog needs before it can go on (a name typed, a choice).
    std::function<void(QDialog&)> prepare = [](QDialog&) {};
};

KeyboardFindings walk(const DialogRow& row)
{
    KeyboardFindings findings;
    {
        std::unique_ptr<QDialog> dialog(row.make());
        activate(*dialog);
        row.prepare(*dialog);
        QPointer<QWidget> opening = QApplication::focusWidget();
        walkTheTabChain(*dialog, findings);
        pressReturn(*dialog, opening, row.goesOn(), findings);
    }
    {
        std::unique_ptr<QDialog> dialog(row.make());
        activate(*dialog);
        QTest::keyClick(focusOr(*dialog), Qt::Key_Escape);
        if (dialog->isVisible())
            findings.escape = "Escape leaves the dialog open";
        else if (dialog->result() != QDialog::Rejected)
            findings.escape = "Escape does not reject";
    }
    return findings;
}

QString tr(const char* key) { return translateToQString(key); }

const std::vector<DialogRow>& dialogs()
{
    static const std::vector<DialogRow> rows = {
        {"MultipleErrorsDialog",
         [] {
             auto* d = new MultipleErrorsDialog;
             d->setMessage(QStringLiteral("Some files were not imported."));
             d->addErrors({ErrorItemPtr(new ErrorItem(1)), ErrorItemPtr(new ErrorItem(0))});
             d->addButton(QDialogButtonBox::AcceptRole, tr("OK"));
             return d;
         },
         [] { return tr("OK"); }},
        {"GetKeywordNamesDialog",
         [] { return new GetKeywordNamesDialog(QStringLiteral("Keywords"), QStringLiteral("Names:"), {"a"}); },
         [] { return tr("OK"); }},
    };
    return rows;
}

class KeyboardDialogs : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        m_sheet = qApp->styleSheet();
        qApp->setStyleSheet(applicationStyleSheet());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        ColourSettingsTest::TearDown();
    }
    QString m_sheet;
};

TEST_F(KeyboardDialogs, EveryDialogIsDrivenByKeyboardAlone)
{
    for (const DialogRow& row : dialogs()) {
        const KeyboardFindings findings = walk(row);
        EXPECT_EQ(findings.text().toStdString(), "") << row.name;
    }
}

} // namespace
