// The walk by keyboard alone of a window: its Tab chain, and the look of
// each control with the focus.
#include "tests/e2e/KeyboardWalk.h"

#include "Widgets/NumberEntry.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Widgets/ListView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <cmath>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QPointer>
#include <QWizardPage>
#include <QWizard>
#include <QPushButton>
#include <QScrollBar>
#include <QMessageBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <optional>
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

// A scroll area with nothing to scroll: a Tab stop only where it takes keys
// of its own (a zoom), and then it must show the focus.
bool scrollsNothing(QWidget* focus)
{
    auto* scroll = qobject_cast<QAbstractScrollArea*>(focus);
    return scroll && scroll->horizontalScrollBar()->maximum() == 0 && scroll->verticalScrollBar()->maximum() == 0;
}

// A Tab stop where the keyboard does nothing and no focus shows: a text to
// read, a label without a link, a plain panel. A tab bar switches by the
// arrow keys, a scroll area scrolls by them.
bool isSilent(QWidget* focus)
{
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return plain->isReadOnly();
    return !qobject_cast<QTabBar*>(focus) && !qobject_cast<QAbstractScrollArea*>(focus);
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

// How a row tells the button that goes on: by object name or by its text.
bool isButton(QAbstractButton* b, const QString& goesOn)
{
    return b->objectName() == goesOn || b->text().remove('&') == goesOn;
}

// Return, with the focus where the dialog opens, presses the button that
// goes on; which must be the default one.
void pressReturn(QDialog& dialog, QWidget* openingFocus, const QString& goesOn, KeyboardFindings& findings)
{
    if (openingFocus)
        openingFocus->setFocus(Qt::OtherFocusReason);
    QPushButton* defaultButton = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(&dialog))
            defaultButton = b;
    if (!defaultButton) {
        findings.noDefault = "no default button with the focus on "
                             + (openingFocus ? keyboardNameOf(openingFocus) : QStringLiteral("none"));
        return;
    }
    if (!isButton(defaultButton, goesOn)) {
        findings.noDefault = "the default button is " + keyboardNameOf(defaultButton) + ", not " + goesOn
                             + ", with the focus on "
                             + (openingFocus ? keyboardNameOf(openingFocus) : QStringLiteral("none"));
        return;
    }
    QString pressed;
    std::vector<QMetaObject::Connection> connections;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        connections.push_back(
            QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed = keyboardNameOf(b); }));
    QTest::keyClick(focusOr(dialog), Qt::Key_Return);
    for (const auto& c : connections)
        QObject::disconnect(c);
    if (pressed != keyboardNameOf(defaultButton))
        findings.noDefault = "Return pressed " + (pressed.isEmpty() ? QStringLiteral("nothing") : pressed)
                             + " with the focus on "
                             + (openingFocus ? keyboardNameOf(openingFocus) : QStringLiteral("none"));
}

} // namespace

QString KeyboardFindings::text() const
{
    QStringList parts;
    if (!unreached.isEmpty())
        parts << "Tab never reaches: " + unreached.join(", ");
    if (!laterRounds.isEmpty())
        parts << "Tab reaches only after a whole round: " + laterRounds.join(", ");
    if (!looksUnfocused.isEmpty())
        parts << "no focus shown on: " + looksUnfocused.join(", ");
    if (!silentStops.isEmpty())
        parts << "Tab stops where no control is: " + silentStops.join(", ");
    if (!backtabStuck.isEmpty())
        parts << "Shift+Tab does not leave: " + backtabStuck.join(", ");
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
    // The first round ends where the walk started (the focus widget itself:
    // a button inside a list is a stop of its own), or, from a stop that is
    // no control, at the first control reached a second time.
    QWidget* const start = previous;
    QWidget* const startFocus = QApplication::focusWidget();
    bool firstRound = true;
    std::set<QWidget*> reachedInFirstRound;
    // A stop on a scroll area with nothing to scroll, and its look then.
    QPointer<QWidget> stillView;
    QImage stillLook;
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
        if (control && firstRound
            && (QApplication::focusWidget() == startFocus || (!start && reachedInFirstRound.count(control))))
            firstRound = false;
        if (control && firstRound)
            reachedInFirstRound.insert(control);
        QWidget* focus = QApplication::focusWidget();
        if (stillView && focus != stillView) {
            if (stillView->grab().toImage() == stillLook)
                findings.silentStops << nameOf(stillView);
            stillView = nullptr;
        }
        if (control)
            reached.insert(control);
        else if (focus && focus->window() == &window && scrollsNothing(focus)) {
            if (focus != stillView) {
                stillView = focus;
                stillLook = focus->grab().toImage();
            }
        } else if (focus && focus->window() == &window && isSilent(focus))
            findings.silentStops << nameOf(focus);
    }
    findings.looksUnfocused.removeDuplicates();
    findings.silentStops.removeDuplicates();
    for (QWidget* c : controls)
        if (!reached.count(c)
            && !std::any_of(reached.begin(), reached.end(), [c](QWidget* r) { return oneChoice(c, r); }))
            findings.unreached << nameOf(c);
        else if (!reachedInFirstRound.count(c) && c != start && !(start && oneChoice(c, start))
                 && !std::any_of(reachedInFirstRound.begin(), reachedInFirstRound.end(),
                                 [c](QWidget* r) { return oneChoice(c, r); }))
            findings.laterRounds << nameOf(c);
}

void walkBackwards(QWidget& window, KeyboardFindings& findings)
{
    const std::vector<QWidget*> controls = inputControls(window);
    if (controls.size() < 2)
        return;
    for (QWidget* control : controls) {
        control->setFocus(Qt::TabFocusReason);
        if (controlOf(QApplication::focusWidget(), controls) != control)
            continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        if (controlOf(QApplication::focusWidget(), controls) == control)
            findings.backtabStuck << nameOf(control);
    }
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

QWidget* focusOr(QWidget& window) { return QApplication::focusWidget() ? QApplication::focusWidget() : &window; }

KeyboardFindings walkDialog(const DialogRow& row)
{
    KeyboardFindings findings;
    {
        // A box that opens on the way (a warning of the dialog's start, of
        // the button that goes on) is answered; a message box that is itself
        // the row is not, or the answerer could click it in the middle of the
        // walk whenever the walk runs the event loop late.
        std::optional<MessageBoxAnswerer> answerer(std::in_place);
        std::unique_ptr<QDialog> dialog(row.make());
        if (qobject_cast<QMessageBox*>(dialog.get()))
            answerer.reset();
        activate(*dialog);
        row.prepare(*dialog);
        QPointer<QWidget> opening = QApplication::focusWidget();
        if (!row.returnFrom.isEmpty())
            opening = dialog->findChild<QWidget*>(row.returnFrom);
        walkTheTabChain(*dialog, findings);
        // A dialog that only shows a run's progress has nothing that goes
        // on: Return must press nothing there but its Cancel.
        if (const QString goesOn = row.goesOn(); !goesOn.isEmpty())
            pressReturn(*dialog, opening, goesOn, findings);
    }
    {
        // Shift+Tab leaves each control, on a dialog of its own: a link
        // marked on the way would answer the Return above.
        std::optional<MessageBoxAnswerer> answerer(std::in_place);
        std::unique_ptr<QDialog> dialog(row.make());
        if (qobject_cast<QMessageBox*>(dialog.get()))
            answerer.reset();
        activate(*dialog);
        row.prepare(*dialog);
        walkBackwards(*dialog, findings);
    }
    {
        // A question that Escape raises is answered; a message box row is
        // left to Escape alone.
        std::optional<MessageBoxAnswerer> answerer(std::in_place);
        std::unique_ptr<QDialog> dialog(row.make());
        if (qobject_cast<QMessageBox*>(dialog.get()))
            answerer.reset();
        activate(*dialog);
        QTest::keyClick(focusOr(*dialog), Qt::Key_Escape);
        if (row.escaped) {
            findings.escape = row.escaped(*dialog);
            return findings;
        }
        // A message box ends with its answer: Escape's is the one that
        // declines.
        auto* box = qobject_cast<QMessageBox*>(dialog.get());
        const bool declined = box ? box->clickedButton()
                                        && (box->buttonRole(box->clickedButton()) == QMessageBox::RejectRole
                                            || box->buttonRole(box->clickedButton()) == QMessageBox::NoRole)
                                  : dialog->result() == QDialog::Rejected;
        if (dialog->isVisible())
            findings.escape = "Escape leaves the dialog open";
        else if (!declined)
            findings.escape = "Escape does not reject";
    }
    return findings;
}

void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

namespace {

// The open editor of the view, when it is one of the program's number fields.
NumberSpinBox* openNumberEditor(QAbstractItemView& view)
{
    for (auto* box : view.viewport()->findChildren<QAbstractSpinBox*>())
        if (box->isVisible())
            return dynamic_cast<NumberSpinBox*>(box);
    return nullptr;
}

// Ends whatever editor Tab opened on the next cell, keeping its cell.
void closeOpenEditor(QAbstractItemView& view)
{
    for (auto* box : view.viewport()->findChildren<QAbstractSpinBox*>())
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Escape);
}

} // namespace

QString typeIntoNumberCells(QAbstractItemView& view, const QLocale& locale, int* cells)
{
    QStringList faults;
    QAbstractItemModel* model = view.model();
    if (!model || !view.isVisible())
        return QString();
    const QString sign = locale.decimalPoint();
    const QString other = sign == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (!(index.flags() & Qt::ItemIsEditable))
                continue;
            const auto open = [&]() -> NumberSpinBox* {
                closeOpenEditor(view);
                view.setFocus();
                view.setCurrentIndex(index);
                view.edit(index);
                return openNumberEditor(view);
            };
            NumberSpinBox* probe = open();
            if (!probe) {
                closeOpenEditor(view);
                continue;
            }
            if (cells)
                ++*cells;
            const double low = probe->minimum();
            const double high = probe->maximum();
            const int decimals = probe->decimals();
            QTest::keyClick(probe, Qt::Key_Escape);
            const QString where = keyboardNameOf(&view) + QStringLiteral(" cell %1,%2").arg(row).arg(column);
            const QString shown = index.data(Qt::DisplayRole).toString();
            QStringList refused = {QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("000") + sign + "5",
                                   QStringLiteral("4x"), QStringLiteral("40x")};
            if (decimals > 0)
                refused << QStringLiteral("7") + sign + QString(decimals + 1, QChar(u'5'));
            for (const QString& typed : refused) {
                NumberSpinBox* box = open();
                if (!box) {
                    faults << where + QStringLiteral(": no editor for \"%1\"").arg(typed);
                    continue;
                }
                box->selectAll();
                typeKeys(box, typed);
                const QString word = box->refusal();
                if (box->text() != box->prefix() + typed + box->suffix())
                    faults << where + QStringLiteral(": \"%1\" shown as \"%2\"").arg(typed, box->text());
                QTest::keyClick(box, Qt::Key_Tab);
                if (word.isEmpty())
                    faults << where + QStringLiteral(": \"%1\" was refused without a word").arg(typed);
                if (index.data(Qt::DisplayRole).toString() != shown)
                    faults << where
                                  + QStringLiteral(": \"%1\" moved %2 to %3")
                                        .arg(typed, shown, index.data(Qt::DisplayRole).toString());
            }
            // Just past the refusals: the number meant, in either decimal sign.
            // Well away from the cell's value: a cell may take a change below
            // its own precision as none.
            double meant = low + 11.5 <= high ? low + 11.5 : low + 1.5 <= high ? low + 1.5 : low;
            double current = 0;
            if (numberOfVariant(index.data(Qt::EditRole), locale, current) && std::abs(current - meant) < 1
                && meant + 1 <= high)
                meant += 1;
            QLocale plain = locale;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            const QString form = plain.toString(meant, 'f', decimals > 0 ? 1 : 0);
            for (const QString& typed : {form, QString(form).replace(sign, other)}) {
                NumberSpinBox* box = open();
                if (!box)
                    continue;
                box->selectAll();
                typeKeys(box, typed);
                QTest::keyClick(box, Qt::Key_Tab);
                double read = std::nan("");
                if (!numberOfVariant(index.data(Qt::EditRole), locale, read)
                    || std::abs(read - (decimals > 0 ? meant : std::round(meant))) > 0.05)
                    faults << where
                                  + QStringLiteral(": \"%1\" became \"%2\"")
                                        .arg(typed, index.data(Qt::DisplayRole).toString());
            }
            closeOpenEditor(view);
        }
    return faults.join(QStringLiteral("; "));
}

QStringList walkWizardPages(QWizard& wizard, QStringList& faults)
{
    QStringList walked;
    activate(wizard);
    for (int guard = 0; guard < 12 && wizard.currentPage(); ++guard) {
        QWizardPage* page = wizard.currentPage();
        const QString name =
            page->title().isEmpty() ? QString::fromLatin1(page->metaObject()->className()) : page->title();
        walked << name;
        KeyboardFindings findings;
        walkTheTabChain(wizard, findings);
        QPushButton* defaultButton = nullptr;
        for (QPushButton* b : wizard.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisibleTo(&wizard) && b->isEnabled())
                defaultButton = b;
        if (!defaultButton)
            findings.noDefault = "no default button that goes on";
        if (!findings.text().isEmpty())
            faults << name + ": " + findings.text();
        QAbstractButton* next = wizard.button(QWizard::NextButton);
        if (!page->isComplete() || !next->isVisible() || !next->isEnabled())
            break;
        wizard.next();
        // A page may run its work behind a progress window first; the
        // wizard is the active window again once it closed.
        activate(wizard);
        if (wizard.currentPage() == page)
            break;
    }
    return walked;
}

} // namespace e2e
