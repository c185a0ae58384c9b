/*
 * Plays the part of a user in a wizard program and checks afterwards what that user saw. A test
 * calls DrivenRunTest::run, which starts its own executable again as a child; there
 * runDrivenProgram installs a scenario and enters the program's main function. In the child a
 * repeating tick looks first at modal dialogs, then popups, then the wizard's page, and lets the
 * scenario or a default step click on. What it sees and does goes to stderr as lines starting with
 * "E2E-", which WizardLog in the parent turns back into pages, boxes and failures. The two sides
 * share nothing else but those lines, so a change to a report's wording or order must be matched
 * in the parser. All state in the child sits in one Driver object, whose page part enterPage
 * renews at each page change.
 */
#include "tests/e2e/WizardDriver.h"

#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Widgets/WizardHistory.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWizard>

#include <cxxabi.h>

#include <cstdio>
#include <typeinfo>
#include <cstdlib>

namespace e2e {

namespace {

constexpr int kTickMs = 100;
// Five minutes for the whole run, counted apart from the limit a scenario sets for a single page.
constexpr int kRunLimitMs = 300000;
// Ticks a page is given to settle before a reader of the scenario reads it.
constexpr int kSettledTicks = 2;
// Ticks a measure page is left alone before the user starts the simulated
// instrument: it must still be waiting then.
constexpr int kMeasureWaitTicks = 8;

// Folds line breaks, with the blanks around them, into " / ", so "Ready\n  Press Next" becomes
// "Ready / Press Next". WizardLog splits the output at line breaks, and a text spread over two
// lines would lose its second half there.
QString oneLine(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" / "));
    return text.trimmed();
}

QString plain(const QString& text)
{
    // Text without markup skips the HTML step, which would run its lines together and lose the
    // breaks oneLine marks.
    if (!Qt::mightBeRichText(text))
        return oneLine(text);
    QTextDocument document;
    document.setHtml(text);
    return oneLine(document.toPlainText());
}

// The page's own class: the wizards' pages have no meta-object of their own.
QString className(const QObject* o)
{
    // typeid on the dereferenced pointer gives the dynamic class, so the object must be non-null
    // and alive. Scenario maps are keyed by this name, which includes a namespace where the class
    // has one.
    const char* mangled = typeid(*o).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates the name with malloc, so it is released here after the QString has
    // copied it. On failure the pointer is null, which free accepts, and the mangled name is
    // returned.
    std::free(demangled);
    return name;
}

// Accepts null, which lets callers pass on the result of a lookup unchecked. isVisible is also
// false for a child of a hidden parent, so widgets on the wizard's other pages do not count.
bool shown(const QWidget* w) { return w && w->isVisible(); }

// From the driver's last click to the program's return: what a user waits
// for once the last window is closed.
QElapsedTimer& sinceLastClick()
{
    // Not valid until the first click or key press; runDrivenProgram tests for that before it
    // prints a time.
    static QElapsedTimer timer;
    return timer;
}

void clickLater(QAbstractButton* b)
{
    // The clock starts when the click is queued, not when the button handles it.
    sinceLastClick().start();
    // Queued, so the click runs from the event loop after the current tick has returned. A direct
    // click that opens a modal dialog would not return until the dialog closed, and would hold up
    // the tick that has to answer it.
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
}

// What the driver remembers between ticks. The widgets are held by QPointer because the program
// may delete them at any time; a deleted one then reads as null and is not mistaken for a new one
// at the same address.
struct Driver
{
    Scenario scenario;
    QPointer<QWizard> wizard;
    QPointer<QWizardPage> page;
    // QWizard uses -1 for "no current page", so -2 matches no state a wizard can be in.
    int id = -2;
    PageContext context;
    // Counted by page id and carried on through the run, so coming back to a page gives it visit
    // 2.
    std::map<int, int> visits;
    QString lastTexts;
    // The modal dialog already reported, shared by answer and handleModal; it keeps a dialog that
    // stays open over many ticks from being reported on each.
    QPointer<QWidget> waitingFor;
    QElapsedTimer waited;
    // The view of the measure page last started, reported once it is left.
    QPointer<QWidget> measured;
    QString lastStatus;
    bool started = false; // the simulated instrument of the page was started
};

Driver& driver()
{
    // Built on first use, which lets installDriver fill in the scenario before any application
    // object exists.
    static Driver d;
    return d;
}

// With several visible wizards the last one in Qt's list of top-level widgets is taken; null when
// none is visible.
QWizard* frontWizard()
{
    QWizard* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<QWizard*>(w); wizard && wizard->isVisible())
            found = wizard;
    return found;
}

void answer(QMessageBox* box)
{
    const QString seen = plain(box->windowTitle()) + " | " + plain(box->text());
    // One answer for each box: the click is only queued, and a later tick may find the box still
    // open.
    if (driver().waitingFor == box)
        return;
    driver().waitingFor = box;
    report("BOX", seen);
    QString wanted = driver().scenario.answerBox ? driver().scenario.answerBox(box) : QString();
    // The scenario names a button by its label, without regard to case or the "&" of a shortcut,
    // so "discard" finds "&Discard". An empty answer leaves the choice to the defaults below.
    if (!wanted.isEmpty()) {
        for (QAbstractButton* b : box->buttons())
            if (plain(b->text()).remove(QLatin1Char('&')).compare(wanted, Qt::CaseInsensitive) == 0) {
                clickLater(b);
                return;
            }
        // The failure is recorded, yet the box still gets a default answer below, so that the run
        // can go on.
        report("FAIL", "no button \"" + wanted + "\" on the box " + seen);
    }
    // The order is the preference: a box with Yes and No gets Yes, one with only No and Cancel
    // gets No. A box with none of these standard buttons gets its first button.
    for (auto button : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Close, QMessageBox::No, QMessageBox::Cancel})
        if (QAbstractButton* b = box->button(button)) {
            clickLater(b);
            return;
        }
    if (!box->buttons().isEmpty())
        clickLater(box->buttons().first());
}

// A modal dialog other than the wizard: a message box is answered, the busy
// and progress dialogs close by themselves, the instrument check goes on with
// the simulated instrument's Next; anything else is a failure of the run.
bool handleModal(QWidget* modal)
{
    // Every path returns true, which makes tick leave the wizard's page alone while a modal dialog
    // is up; the page's tick counts stand still for that time.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answer(box);
        return true;
    }
    if (modal->inherits("ProgressDialog") || modal->inherits("QProgressDialog"))
        return true;
    if (modal->inherits("DetectSpectroDialog")) {
        // A scenario may hold the instrument check up, then go on itself.
        if (auto it = driver().scenario.dialogs.find("DetectSpectroDialog"); it != driver().scenario.dialogs.end()) {
            it->second(modal);
            return true;
        }
        // Tried on each tick without a note that it was done, so a Next that is still disabled is
        // pressed once it becomes enabled.
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (shown(b) && b->isEnabled() && b->text() == QStringLiteral("Next")) {
                clickLater(b);
                break;
            }
        return true;
    }
    if (driver().waitingFor != modal) {
        driver().waitingFor = modal;
        driver().waited.start();
        // A context without a page reads the texts of the active modal widget, here the dialog
        // itself.
        report("MODAL",
               className(modal) + " \"" + plain(modal->windowTitle()) + "\" " + PageContext{nullptr, nullptr}.texts());
        if (driver().scenario.readDialog)
            driver().scenario.readDialog(modal);
    }
    // A dialog the scenario knows is answered on each tick until it closes.
    auto it = driver().scenario.dialogs.find(className(modal).toStdString());
    // Returning here also keeps a dialog known to the scenario out of the 20 second limit below;
    // its own step has to see to it that it closes.
    if (it != driver().scenario.dialogs.end()) {
        it->second(modal);
        return true;
    }
    if (driver().waited.hasExpired(20000)) {
        report("FAIL", QString("a dialog stayed open: ") + modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        // Forgetting the dialog makes the next tick treat it as new if the reject did not close
        // it: it is reported again and gets another 20 seconds.
        driver().waitingFor = nullptr;
    }
    return true;
}

// Reports the wizard's current page when it is not the one last reported.
// The patches of the measure view's page, and how many have a reading.
std::pair<int, int> readings(QWidget* widget)
{
    // Gives the pair {read, total}: 10 measured samples on a page of 24 give {10, 24}. A widget
    // that is no measure view, or one without a model, gives {-1, -1}, which cannot be confused
    // with an empty page.
    auto* view = dynamic_cast<Measure::View*>(widget);
    if (!view || !view->model())
        return {-1, -1};
    int read = 0;
    const std::vector<Measure::Sample*> samples = view->model()->pageIterator(2, view->page());
    for (Measure::Sample* sample : samples)
        read += sample->measurement(4)->measurement() != nullptr;
    return {read, int(samples.size())};
}

QWidget* measureView(QWidget* page)
{
    // Found by object name at any depth below the page; null for a page without a chart.
    return page ? page->findChild<QWidget*>(QStringLiteral("MEASURE VIEW")) : nullptr;
}

bool resuming(QWizard* wizard)
{
    // A wizard of another class fails the cast and counts as not resuming.
    auto* history = dynamic_cast<WizardWithHistory*>(wizard);
    return history && history->isResuming();
}

// Called both from tick and from the page-change signal, so it must do nothing for a page already
// reported. Wizard, page and id are compared together, and any difference counts as a new page.
void enterPage(QWizard* wizard)
{
    Driver& d = driver();
    QWizardPage* page = wizard->currentPage();
    if (!page || (wizard == d.wizard && page == d.page && wizard->currentId() == d.id))
        return;
    // The pages a resuming wizard replays, hidden, are no visits: the user
    // sees the page the resume stops on.
    if (resuming(wizard))
        return;
    // Must come before the PAGE line below: WizardLog adds a reading count to the last page it has
    // seen, and after that line it would land on the wrong one. If the view is already deleted the
    // pointer is null and no count is printed.
    if (d.measured) {
        const auto [read, patches] = readings(d.measured);
        report("MEASURE-READ", QString("%1/%2").arg(read).arg(patches));
        d.measured = nullptr;
    }
    d.wizard = wizard;
    d.page = page;
    d.id = wizard->currentId();
    // A new context replaces the old one, so a page marked done does not make the next page count
    // as done.
    d.context = PageContext{wizard, page, d.id};
    d.context.visit = ++d.visits[d.id];
    d.lastTexts.clear();
    // WizardLog splits this line at blanks into id, class and title: "3 IntroPage Choose a
    // printer" gives 3, "IntroPage" and the remaining words as title.
    report("PAGE", QString::number(d.id) + " " + className(page) + " " + plain(page->title()));
    const QString texts = d.context.texts();
    if (!texts.isEmpty()) {
        d.lastTexts = texts;
        report("TEXTS", texts);
    }
}

void tick()
{
    Driver& d = driver();
    QWidget* modal = QApplication::activeModalWidget();
    QWizard* wizard = frontWizard();
    // A wizard that is itself run as a modal dialog is the active modal widget too, and must be
    // driven as a wizard.
    if (modal && modal != wizard && handleModal(modal))
        return;
    // An open popup, such as a menu, takes the input, so it is closed unless a reader is still at
    // work on it; the page waits for a later tick either way.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (!isBeingRead(popup))
            popup->close();
        return;
    }
    if (!wizard)
        return;
    QWizardPage* page = wizard->currentPage();
    if (!page)
        return;
    // Has to stand before enterPage, which stores the wizard and so ends this test. The zero timer
    // runs after the page change is finished: a jump from 3 over 4 to 5 queues two calls, both
    // find 5, and enterPage drops the second.
    if (wizard != d.wizard) {
        // A page the wizard leaves by itself within a tick is seen all the
        // same; one it only passes on its way to another is not.
        QObject::connect(wizard, &QWizard::currentIdChanged, wizard,
                         [wizard] { QTimer::singleShot(0, wizard, [wizard] { enterPage(wizard); }); });
    }
    enterPage(wizard);
    // A resuming wizard replays its pages by itself, pressing Next on each;
    // a user waits until it stops on the page the run was left on.
    if (resuming(wizard))
        return;
    PageContext& c = d.context;
    ++c.ticks;
    // While the page's own step runs (a print, a save or a question to the
    // proof server after Next) the wizard holds its cancel: that time is no
    // page standing still, however long a busy machine takes for it.
    auto* history = dynamic_cast<WizardWithHistory*>(wizard);
    if (!history || !history->rejectBlocked())
        ++c.idleTicks;
    // enterPage has already printed and stored the page's first texts, so a page that does not
    // change gives no second TEXTS line.
    const QString texts = c.texts();
    const bool changed = texts != d.lastTexts;
    if (changed) {
        d.lastTexts = texts;
        report("TEXTS", texts);
    }
    // The reader is called once at tick 2, with true, and after that on each tick whose texts
    // differ, with false. A change at tick 1 needs no call of its own, as tick 2 follows.
    if (d.scenario.readPage && (c.ticks == kSettledTicks || (changed && c.ticks > kSettledTicks)))
        d.scenario.readPage(wizard, c.ticks == kSettledTicks);
    // With a limit of 50 the 51st idle tick fails, after about five seconds of 100 ms ticks.
    // Changing texts do not start the count again, and a page marked done is counted as well,
    // because this test stands before the one for done.
    if (c.idleTicks > d.scenario.pageLimitTicks) {
        report("FAIL", "stuck on page " + QString::number(c.id) + " " + className(page));
        // Zeroed counts give the wizard a full limit to close before it is rejected again; without
        // this each further tick would report the same failure.
        c.ticks = 0;
        c.idleTicks = 0;
        QMetaObject::invokeMethod(wizard, "reject", Qt::QueuedConnection);
        return;
    }
    if (c.done)
        return;
    // A scenario's own step for the page class goes first, even for a measure page. Without one
    // the driver tries Next on every tick, but with a reader it waits for tick 2, so that the page
    // is read before it is left.
    auto it = d.scenario.pages.find(className(page).toStdString());
    if (it != d.scenario.pages.end())
        it->second(c);
    else if (className(page) == QLatin1String("MeasurePageWizardPage"))
        measureWithSimulatedInstrument(c);
    else if (!d.scenario.readPage || c.ticks >= kSettledTicks)
        c.next();
}

void start()
{
    startDriverTimers(
        kTickMs, [] { tick(); }, kRunLimitMs, "the run did not end in time");
}

} // namespace

// Prints the chart's layout as the model gives it: a chart of three pages with 40, 40 and 12
// patches ends in "patches 40 40 12".
void reportMeasuredLayout(const PageContext& c)
{
    auto* view = dynamic_cast<Measure::View*>(measureView(c.page));
    const auto model = view ? view->model() : nullptr;
    if (!model) {
        report("FAIL", "the measure page shows no chart: " + c.texts());
        return;
    }
    QStringList perPage;
    for (int page = 0; page < model->nrPages(2); ++page)
        perPage << QString::number(model->pageIterator(2, page).size());
    report("MEASURED-LAYOUT", QString("%1 | pages %2 | columns %3 | patches %4")
                                  .arg(QString::fromStdString(model->chartId()))
                                  .arg(model->nrPages(2))
                                  .arg(model->nrColumns())
                                  .arg(perPage.join(' ')));
}

// Runs once per tick and moves through three stages: leave the page alone up to tick 8, press the
// simulated instrument's button until a click is accepted, then report each new status. It does
// not press Next itself.
void measureWithSimulatedInstrument(PageContext& c)
{
    Driver& d = driver();
    QWidget* view = measureView(c.page);
    if (!view) {
        report("FAIL", "a measure page without its chart view: " + c.texts());
        // Done keeps the failure from being repeated on each tick; the page's idle limit still
        // applies.
        c.done = true;
        return;
    }
    if (c.ticks < kMeasureWaitTicks)
        return;
    const auto [read, patches] = readings(view);
    QLabel* status = nullptr;
    // No break here, so of several visible labels with word wrap the last one is taken as the
    // status.
    for (QLabel* label : c.page->findChildren<QLabel*>())
        if (shown(label) && label->wordWrap())
            status = label;
    const QString statusText = status ? plain(status->text()) : QString();
    // Ticks rise by one with each call, so this stage is met exactly once on the way up. The line
    // reads "0/24 | texts"; WizardLog takes the counts up to the first blank and the texts after
    // the first bar.
    if (c.ticks == kMeasureWaitTicks) {
        report("MEASURE-WAITING", QString("%1/%2 | %3").arg(read).arg(patches).arg(c.texts()));
        // Remembered so that enterPage can count the readings once the page is left.
        d.measured = view;
        d.lastStatus = statusText;
        d.started = false;
    }
    // The instrument is started once it listens, however long the page
    // takes to get it there; a page that never lets it start is stuck.
    if (!d.started) {
        // A click is refused while the button is hidden or disabled, so it is tried again on each
        // tick. The buttons are listed only on the first refusal, and the page's idle limit ends
        // the waiting.
        d.started = c.click("Simulate measurement");
        if (!d.started && c.ticks == kMeasureWaitTicks)
            report("MEASURE-NOT-LISTENING", buttonsIn(c.page));
        return;
    }
    if (statusText != d.lastStatus) {
        d.lastStatus = statusText;
        report("MEASURE-STATUS", QString("%1/%2 %3").arg(read).arg(patches).arg(statusText));
    }
}

// Writes one "E2E-" line to stderr. Folding the text to one line is what lets WizardLog read by
// lines, and the flush puts the line out at once, so it is there even if the program crashes next.
void report(const char* what, const QString& text)
{
    std::fprintf(stderr, "E2E-%s %s\n", what, oneLine(text).toUtf8().constData());
    std::fflush(stderr);
}

// Buttons on the page come before the wizard's own, so a page button wins where both carry the
// same label. The match may be disabled; click checks that. A null from the wizard for a button it
// lacks is turned away by shown.
QAbstractButton* PageContext::button(const QString& text) const
{
    QList<QAbstractButton*> buttons;
    if (page)
        buttons += page->findChildren<QAbstractButton*>();
    if (wizard)
        for (auto which : {QWizard::NextButton, QWizard::FinishButton, QWizard::BackButton, QWizard::CustomButton1,
                           QWizard::CustomButton2, QWizard::CustomButton3})
            buttons += wizard->button(which);
    for (QAbstractButton* b : buttons)
        if (shown(b) && plain(b->text()).remove('&').compare(text, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// True means that the click was queued, not that it has taken effect. False means nothing was
// done, so a step can simply try again on the next tick.
bool PageContext::click(const QString& text) const
{
    QAbstractButton* b = button(text);
    if (!b || !b->isEnabled())
        return false;
    report("CLICK", text);
    clickLater(b);
    return true;
}

bool PageContext::next() const
{
    // Fetched by its role in the wizard, so it is found even where the page gives the button
    // another label.
    QAbstractButton* b = wizard ? wizard->button(QWizard::NextButton) : nullptr;
    if (!shown(b) || !b->isEnabled())
        return false;
    report("CLICK", "Next");
    clickLater(b);
    return true;
}

bool PageContext::finish() const
{
    QAbstractButton* b = wizard ? wizard->button(QWizard::FinishButton) : nullptr;
    if (!shown(b) || !b->isEnabled())
        return false;
    report("CLICK", "Finish");
    clickLater(b);
    return true;
}

// Takes the first visible view that has a row both selectable and enabled, limited to one object
// name when viewName is given. Only top-level rows are tried, and the page must not be null.
bool PageContext::selectFirstRow(const char* viewName) const
{
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (!shown(view) || !view->model() || (viewName && view->objectName() != QLatin1String(viewName)))
            continue;
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!(model->flags(index) & Qt::ItemIsSelectable) || !(model->flags(index) & Qt::ItemIsEnabled))
                continue;
            view->setCurrentIndex(index);
            // setCurrentIndex may change the selection itself, depending on the view's mode, so
            // the explicit choice of the whole row comes after it.
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            report("SELECT", index.data().toString());
            return true;
        }
    }
    return false;
}

namespace {

// The widget the keyboard is on: the application's focus widget, else (a
// platform that activates no window) the focus widget of the window in
// front, modal or the wizard.
QWidget* keyboardWidget(QWidget* wizard)
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = wizard;
    return window ? (window->focusWidget() ? window->focusWidget() : window) : nullptr;
}

} // namespace

// Sends the key from the event loop, for the same reason as clickLater, and looks for the target
// only then, since the focus may have moved in between.
void PageContext::pressKey(Qt::Key key) const
{
    sinceLastClick().start();
    report("KEY", QKeySequence(key).toString());
    const QPointer<QWizard> front = wizard;
    QTimer::singleShot(0, qApp, [key, front] {
        QWidget* target = keyboardWidget(front);
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // The press may delete its own target, for instance by closing a dialog. The release goes
        // to the same widget if it is still there, else to the one that has the keyboard now.
        const QPointer<QWidget> pressed = target;
        QApplication::sendEvent(target, &press);
        // The release goes where the press left the keyboard, as the
        // toolkit sends it.
        QWidget* releasedOn = pressed ? pressed.data() : keyboardWidget(front);
        if (releasedOn)
            QApplication::sendEvent(releasedOn, &release);
    });
}

// Gives class and label, such as "QPushButton Next", or the class alone for a widget that is no
// button. Focus on the wizard itself counts as "none".
QString PageContext::focusName() const
{
    QWidget* focus = keyboardWidget(wizard);
    if (!focus || focus == wizard)
        return QStringLiteral("none");
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(focus))
        text = button->text().remove('&');
    return className(focus) + (text.isEmpty() ? QString() : " " + text);
}

QString PageContext::texts() const
{
    // Without a page the active modal widget is read; with neither, textsIn gets null and returns
    // an empty string.
    return textsIn(page ? static_cast<QWidget*>(page) : QApplication::activeModalWidget());
}

bool PageContext::clickToolButton(const char* widgetClass, int index) const
{
    for (QWidget* w : page->findChildren<QWidget*>())
        if (shown(w) && className(w) == QLatin1String(widgetClass)) {
            const QList<QToolButton*> buttons = w->findChildren<QToolButton*>();
            // The first visible widget of the class decides: if it has too few buttons or the one
            // asked for is disabled, no second widget is tried. The index counts from zero.
            if (index >= buttons.size() || !buttons[index]->isEnabled())
                return false;
            report("CLICK", QString("%1 button %2").arg(widgetClass).arg(index));
            clickLater(buttons[index]);
            return true;
        }
    return false;
}

bool PageContext::setSpinBox(const char* objectName, int value) const
{
    for (QSpinBox* box : page->findChildren<QSpinBox*>(QLatin1String(objectName)))
        if (shown(box) && box->isEnabled() && value >= box->minimum() && value <= box->maximum()) {
            box->setValue(value);
            report("SET", QString("%1 to %2").arg(objectName).arg(value));
            return true;
        }
    return false;
}

bool PageContext::setChecked(const QString& text, bool checked) const
{
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        if (shown(box) && box->isEnabled() && plain(box->text()).remove('&').compare(text, Qt::CaseInsensitive) == 0) {
            // Takes effect at once, not queued, and emits toggled but not clicked.
            box->setChecked(checked);
            report("SET", QString("%1 %2").arg(text, checked ? "ticked" : "cleared"));
            return true;
        }
    return false;
}

QString classNameOf(const QObject* object) { return className(object); }

// Selects the rows whose first column bears one of the names, at any depth of a tree. The first
// view with at least one match decides: if it lacks another name the result is false, and no
// further view is searched.
bool selectRowsNamed(QWidget* root, const QStringList& names, const char* viewName)
{
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!shown(view) || !view->model() || (viewName && view->objectName() != QLatin1String(viewName)))
            continue;
        QAbstractItemModel* model = view->model();
        QItemSelection selection;
        QStringList missing = names;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                // A found name leaves the list, so a second row with the same name is not
                // selected, and whatever remains at the end was not found.
                if (missing.removeAll(plain(index.data().toString())) > 0)
                    selection.select(index, model->index(row, model->columnCount(parent) - 1, parent));
                if (model->hasChildren(index))
                    walk(index);
            }
        };
        walk(QModelIndex());
        if (selection.isEmpty())
            continue;
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Read back from the selection model, so a selection that did not take is returned as a
        // failure although the names were found.
        const int selected = int(view->selectionModel()->selectedRows().size());
        report("SELECT", names.join(", ")
                             + QString(" (%1 rows selected, mode %2, flags %3)")
                                   .arg(selected)
                                   .arg(int(view->selectionMode()))
                                   .arg(int(model->flags(selection.indexes().value(0)))));
        return missing.isEmpty() && selected > 0;
    }
    return false;
}

void chooseFirstProofer(PageContext& c)
{
    // Selects on the first tick and presses Next from the second on, until a press is accepted.
    // Done then stops further presses while the old page is still showing.
    if (c.ticks == 1)
        c.selectFirstRow();
    else if (c.next())
        c.done = true;
}

void chooseTheDemosDesignerInks(Scenario& s)
{
    s.pages["RISelectSpotColorsPage"] = [](PageContext& c) {
        if (c.ticks == 2)
            c.clickToolButton("PlusMinusButton", 0);
        else if (c.ticks > 5 && c.texts().contains("Dusty Rose") && c.next())
            c.done = true;
    };
    s.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* d) {
        chooseInks(d, "Designer Colours", {"Warm Sand", "Dusty Rose"});
    };
}

// Called once per tick while the chooser is open, and spread over ticks: the book at 1, the inks
// at 3, Add from 4 on. The tick in between gives the item list time to follow the chosen book.
void chooseInks(QWidget* dialog, const QString& book, const QStringList& names)
{
    static QPointer<QWidget> seen;
    static int ticks = 0;
    // The count belongs to one dialog; another dialog, or one forgotten after Add, starts again at
    // tick 1.
    if (seen != dialog) {
        seen = dialog;
        ticks = 0;
    }
    ++ticks;
    if (ticks == 1 && !selectRowsNamed(dialog, {book}, "SELECTOR DIALOG SECTION LIST VIEW"))
        report("FAIL", "no ink book " + book + " in the chooser: " + textsIn(dialog));
    if (ticks == 3 && !selectRowsNamed(dialog, names, "SELECTOR DIALOG ITEM LIST VIEW"))
        report("FAIL", "inks missing from the chooser: " + textsIn(dialog));
    if (ticks > 3 && clickButtonIn(dialog, "Add"))
        seen = nullptr;
    else if (ticks > 30) {
        report("FAIL", "the chooser cannot add: " + buttonsIn(dialog));
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    }
}

// Passes over a disabled button and goes on to a later one with the same label, unlike
// PageContext::click, which looks at the first match only.
bool clickButtonIn(QWidget* root, const QString& text)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (shown(b) && b->isEnabled() && plain(b->text()).remove('&').compare(text, Qt::CaseInsensitive) == 0) {
            report("CLICK", text);
            clickLater(b);
            return true;
        }
    return false;
}

QString buttonsIn(QWidget* root)
{
    // Gives a list such as "Add (disabled), Cancel (enabled)", so a failure shows why a click was
    // not possible.
    QStringList parts;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (shown(b))
            parts << plain(b->text()) + (b->isEnabled() ? " (enabled)" : " (disabled)");
    return parts.join(", ");
}

// Joins what labels, check boxes and item views show into one string, such as "Choose inks | [x]
// Show all | row: Dusty Rose ; 12". tick compares these strings to notice a change, so what is
// left out here goes unnoticed there.
QString textsIn(QWidget* root)
{
    QStringList parts;
    if (!root)
        return QString();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString t = plain(label->text());
            if (!t.isEmpty())
                parts << t;
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            parts << QString("[%1] %2").arg(box->isChecked() ? "x" : " ", plain(box->text()));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            std::function<void(const QModelIndex&, int)> rows = [&](const QModelIndex& parent, int depth) {
                // At most 60 rows below each parent and, by the depth test further down, three
                // levels of a tree, which bounds the work repeated on every tick.
                for (int row = 0; row < model->rowCount(parent) && row < 60; ++row) {
                    QStringList cells;
                    for (int column = 0; column < model->columnCount(parent); ++column)
                        cells << plain(model->index(row, column, parent).data().toString());
                    parts << "row: " + cells.join(" ; ");
                    const QModelIndex child = model->index(row, 0, parent);
                    if (depth < 2 && model->hasChildren(child))
                        rows(child, depth + 1);
                }
            };
            rows(QModelIndex(), 0);
        }
    }
    return parts.join(QStringLiteral(" | "));
}

void installDriver(const Scenario& scenario)
{
    driver().scenario = scenario;
    // Qt calls start when the application object is created, so the timers begin inside the
    // program's own main function without a change to it.
    qAddPreRoutine(&start);
}

void reportResult(int exitCode) { report("RESULT", QString::number(exitCode)); }

// Expects the run option in argv[1] and the scenario name in argv[2], so argc must be at least 3.
// Both are taken out: "prog --drive demo -x" reaches the program as "prog -x".
int runDrivenProgram(int argc, char** argv, const std::function<void(const std::string& name)>& install)
{
    install(argv[2]);
    std::vector<char*> arguments{argv[0]};
    for (int i = 3; i < argc; ++i)
        arguments.push_back(argv[i]);
    // The array ends in a null pointer as argv does by convention; the count passed on leaves it
    // out.
    arguments.push_back(nullptr);
    const int result = chromacoreAssistantMain(static_cast<int>(arguments.size()) - 1, arguments.data());
    if (sinceLastClick().isValid())
        report("EXIT-MS", QString::number(sinceLastClick().elapsed()));
    reportResult(result);
    return result;
}

// ---- DrivenRunTest ----------------------------------------------------------------

DrivenRunTest::DrivenRunTest(const char* runOption, int limitMs, const char* proofServerUser,
                             const char* proofServerDigest)
    : DemoRunTest(proofServerUser, proofServerDigest), m_runOption(runOption), m_limitMs(limitMs)
{}

void DrivenRunTest::startTheDemoAsRunShDoes()
{
    // A fatal failure in startDemo returns from here at once, and the shares folder is then
    // neither set nor created.
    ASSERT_NO_FATAL_FAILURE(startDemo(true));
    shares = home.path() + "/proofserver/shares";
    QDir().mkpath(shares + "/" + proofServerName());
}

WizardLog DrivenRunTest::run(const std::string& name, const QStringList& arguments,
                             const std::map<QString, QString>& environment, QString* errOut)
{
    // The caller's values are written over these two, so a test can replace either for one run.
    std::map<QString, QString> env = {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}};
    for (const auto& [key, value] : environment)
        env[key] = value;
    // Starts the running executable itself. Option and name must come first, as runDrivenProgram
    // reads them by position.
    const QString err = runChild(QCoreApplication::applicationFilePath(),
                                 QStringList{m_runOption, QString::fromStdString(name)} + arguments, m_limitMs, env)
                            .err;
    // The program's own log kept for a look after the run, when asked for.
    if (qEnvironmentVariableIsSet("E2E_KEEP_LOG")) {
        // QFile::copy does not overwrite, so a log left by an earlier run has to go first.
        QFile::remove(qEnvironmentVariable("E2E_KEEP_LOG"));
        QFile::copy(home.path() + "/logs/Chromaplan.log", qEnvironmentVariable("E2E_KEEP_LOG"));
    }
    std::fputs(err.toUtf8().constData(), stderr);
    expectNoSanitizerReport(err, false);
    if (errOut)
        *errOut = err;
    WizardLog log(err);
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
    log.expectEachMeasurePageWaitedForTheUserAndRead();
    return log;
}

// ---- WizardLog ----------------------------------------------------------------

WizardLog::WizardLog(const QString& err)
{
    // Each number passed to mid is the length of the prefix just matched. Lines about a page go to
    // the last PAGE line before them, and lines without a known prefix, such as the program's own
    // messages, are skipped.
    for (const QString& line : err.split('\n')) {
        if (line.startsWith("E2E-PAGE ")) {
            const QStringList parts = line.mid(9).split(' ');
            PageSeen p;
            p.id = parts.value(0).toInt();
            p.className = parts.value(1).toStdString();
            p.title = parts.mid(2).join(' ');
            pages.push_back(p);
        } else if (line.startsWith("E2E-TEXTS ") && !pages.empty()) {
            pages.back().texts << line.mid(10);
        } else if (line.startsWith("E2E-MEASURE-WAITING ") && !pages.empty()) {
            const QString counts = line.mid(20).section(' ', 0, 0);
            pages.back().readWhileWaiting = counts.section('/', 0, 0).toInt();
            pages.back().patches = counts.section('/', 1, 1).toInt();
            pages.back().waitingTexts = line.mid(20).section(" | ", 1);
        } else if (line.startsWith("E2E-MEASURE-STATUS ") && !pages.empty()) {
            pages.back().statuses << line.mid(19).section(' ', 1);
        } else if (line.startsWith("E2E-MEASURE-READ ") && !pages.empty()) {
            // Printed on entering the following page but ahead of its PAGE line, so the last page
            // here is still the measured one.
            pages.back().readWhenLeft = line.mid(17).section('/', 0, 0).toInt();
        } else if (line.startsWith("E2E-BOX ")) {
            boxes << line.mid(8);
        } else if (line.startsWith("E2E-FAIL ")) {
            failures << line.mid(9);
        } else if (line.startsWith("E2E-RESULT ")) {
            result = line.mid(11).toInt();
        } else if (line.startsWith("E2E-EXIT-MS ")) {
            exitMs = line.mid(12).toInt();
        }
    }
}

std::vector<std::string> WizardLog::classesVisited() const
{
    std::vector<std::string> out;
    for (const PageSeen& p : pages)
        out.push_back(p.className);
    return out;
}

// Visits count from zero: with pages A, B, A, visit 1 of A is the third page. Returns the last
// texts seen on that visit, or an empty string if there was no such visit or no text.
QString WizardLog::textsOf(const std::string& className, int visit) const
{
    int seen = 0;
    for (const PageSeen& p : pages)
        if (p.className == className && seen++ == visit)
            return p.texts.isEmpty() ? QString() : p.texts.last();
    return QString();
}

// Returns how many measure pages were seen and does not fail when there are none, so a test that
// needs one has to check the count.
int WizardLog::expectEachMeasurePageWaitedForTheUserAndRead() const
{
    int seen = 0;
    for (const PageSeen& p : pages) {
        if (p.className != "MeasurePageWizardPage")
            continue;
        ++seen;
        const std::string page = p.title.toStdString();
        // The counts come from the MEASURE-WAITING line, where a view without a model gives -1 and
        // so fails here too.
        EXPECT_GT(p.patches, 0) << page << ": not seen waiting";
        EXPECT_EQ(p.readWhileWaiting, 0) << page << ": read before the user started it";
        EXPECT_TRUE(p.waitingTexts.contains("click Next", Qt::CaseInsensitive)
                    || p.waitingTexts.contains("hold down the button", Qt::CaseInsensitive))
            << page << ": " << p.waitingTexts.toStdString();
        EXPECT_TRUE(p.statuses.filter("Measuring patches").size() + p.statuses.filter("Finished measuring").size() > 0)
            << page << ": " << p.statuses.join(" / ").toStdString();
        // Back from a sheet refused as blank paper drops its readings.
        const bool refusedBlank = p.texts.join(' ').contains("reads as blank paper");
        // As a rule a page of 24 patches must be left with 24 readings; a sheet refused as blank
        // may also be left with 0, but not with a number in between.
        if (!(refusedBlank && p.readWhenLeft == 0))
            EXPECT_EQ(p.readWhenLeft, p.patches) << page;
    }
    return seen;
}

// Counts a page again each time the wizard comes back to it.
int WizardLog::visits(const std::string& className) const
{
    int n = 0;
    for (const PageSeen& p : pages)
        n += p.className == className;
    return n;
}

} // namespace e2e
