// Progress dialog handlers and the worker-thread runner.
#include "View/ProgressDialog.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WizardHistory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The input a hold keeps back, the windows it keeps it from and the controls
// that still take it; only ever touched on the GUI thread.
class InputHolder : public QObject
{
public:
    int depth = 0;
    std::vector<QPointer<QWidget>> takesInput;

    void begin()
    {
        if (depth++ > 0)
            return;
        m_heldWindows.clear();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_heldWindows.emplace_back(window);
        qApp->installEventFilter(this);
    }

    void end()
    {
        if (--depth > 0)
            return;
        qApp->removeEventFilter(this);
        m_heldWindows.clear();
        m_passedFrom = nullptr;
        if (!m_held.empty() && !m_deliveryPosted) {
            m_deliveryPosted = true;
            sigfwd::invokeMethod(
                this, [this] { deliverHeld(); }, Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool input = heldKind(*event);
        if (!input && !passedOn(receiver, *event))
            return false;
        QWidget* widget = widgetOf(receiver);
        if (!widget)
            return false;
        if (!held(widget)) {
            // What the control that takes input leaves passes on to its
            // parents as copies of its own, which are weighed as such.
            if (input && event->type() != QEvent::Close && event->type() != QEvent::Shortcut) {
                m_passedFrom = widget;
                m_passedType = event->type();
            }
            return false;
        }
        m_passedFrom = nullptr;
        // A click on a control that is switched off meanwhile (a print's
        // locked Next) does nothing, as the toolkit has it: kept, it would
        // act once the control is on again, long after the user gave up.
        if (pointsAtControl(*event) && !widget->isEnabled()) {
            event->accept();
            return true;
        }
        m_held.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone())});
        // A refused close leaves the window open; any other waits as taken.
        if (event->type() == QEvent::Close)
            event->ignore();
        else
            event->accept();
        return true;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // A copy of the user's input that the toolkit hands on from the widget
    // it went to (and that did not take it) to that widget's parents.
    bool passedOn(QObject* receiver, const QEvent& event) const
    {
        return m_passedFrom && event.type() == m_passedType && !event.spontaneous() && receiver->isWidgetType()
               && static_cast<QWidget*>(receiver)->isAncestorOf(m_passedFrom);
    }

    // Input given to the widget under the pointer, not to the keyboard's.
    static bool pointsAtControl(const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove: return true;
        default: return false;
        }
    }

    static bool heldKind(const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::Shortcut:
            // Sent by the toolkit for a key press, never spontaneous.
            return true;
        case QEvent::MouseMove:
            // A drag waits with its press; a plain move is no request.
            return event.spontaneous() && static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Close:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            // A user's, as the platform or a user's simulation gives them;
            // what the program sends itself (a close by code) goes on.
            return event.spontaneous();
        default: return false;
        }
    }

    // The widget an event is for: a window's own input reaches the widget
    // with its next step, which is where it is weighed.
    static QWidget* widgetOf(QObject* receiver)
    {
        if (receiver->isWidgetType())
            return static_cast<QWidget*>(receiver);
        if (receiver->isWindowType())
            return nullptr;
        for (QObject* o = receiver->parent(); o; o = o->parent())
            if (o->isWidgetType())
                return static_cast<QWidget*>(o);
        return nullptr;
    }

    bool held(QWidget* widget) const
    {
        for (const QPointer<QWidget>& control : takesInput)
            if (control && (control == widget || control->isAncestorOf(widget)))
                return false;
        QWidget* window = widget->window();
        return std::any_of(m_heldWindows.begin(), m_heldWindows.end(),
                           [window](const QPointer<QWidget>& w) { return w == window; });
    }

    void deliverHeld()
    {
        m_deliveryPosted = false;
        // A server wait's events hold the user's input back as well: this
        // input waits with it, looked at again shortly.
        if (depth == 0 && !m_held.empty() && guiWaitHoldsUserInput()) {
            m_deliveryPosted = true;
            sigfwd::singleShot(10, this, [this] { deliverHeld(); });
            return;
        }
        // A hold begun since (a round of a work's events) keeps it; its end
        // posts the delivery again. A delivered click may start a new hold,
        // which keeps the rest.
        while (depth == 0 && !m_held.empty()) {
            Held next = std::move(m_held.front());
            m_held.pop_front();
            if (!next.receiver)
                continue;
            QWidget* widget = widgetOf(next.receiver);
            QWidget* modal = QApplication::activeModalWidget();
            // As the toolkit gives no input to a window a modal one blocks,
            // nor to a widget no longer shown.
            if (!widget || (modal && modal != widget->window() && !modal->isAncestorOf(widget)))
                continue;
            if (next.event->type() != QEvent::Close && next.event->type() != QEvent::Shortcut && !widget->isVisible())
                continue;
            if (next.event->type() == QEvent::Close)
                widget->close();
            else
                QCoreApplication::sendEvent(next.receiver, next.event.get());
        }
    }

    std::vector<QPointer<QWidget>> m_heldWindows;
    QPointer<QWidget> m_passedFrom;
    QEvent::Type m_passedType = QEvent::None;
    std::deque<Held> m_held;
    bool m_deliveryPosted = false;
};

InputHolder& inputHolder()
{
    static InputHolder* holder = new InputHolder; // lives to the program's end, as the application's filters may
    return *holder;
}

int rounded(double v) { return static_cast<int>(v + 0.49999); }

using Clock = std::chrono::steady_clock;

long long elapsedMs(Clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

} // namespace

ProgressDialog::ProgressDialog(Progress* progress, QWidget* parent, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_progress(progress)
{
    init(false);
}

ProgressDialog::ProgressDialog(Progress* progress, const QString& labelText, const QString& cancelText, QWidget* parent,
                               Qt::WindowFlags flags)
    : QProgressDialog(labelText, QString(), 0, 100, parent,
                      flags | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint),
      m_progress(progress)
{
    m_cancellable = !cancelText.isEmpty();
    if (m_cancellable) {
        auto* button = new QPushButton(cancelText, this);
        setCancelButton(button);
        // Drop the toolkit's own cancel-and-hide; the work ends the dialog.
        button->disconnect();
        sigfwd::connect(button, &QPushButton::clicked, this, [this] { onCancel(); });
        // The toolkit's Escape shortcut would take the key from reject(),
        // which cancels; it stays the toolkit's, switched off.
        for (QShortcut* shortcut : findChildren<QShortcut*>())
            shortcut->setEnabled(false);
    }
    init(true);
    // The window's close comes as the toolkit's cancel signal, which init()
    // took from its cancel-and-hide: it cancels as the button does.
    if (m_cancellable)
        sigfwd::connect(this, &QProgressDialog::canceled, this, [this] { onCancel(); });
}

void ProgressDialog::init(bool /*withTexts*/)
{
    // Closing the window must not reset and hide the dialog behind the work's back.
    disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    // The toolkit would show the dialog by itself a few seconds after it was
    // made, modal, whether or not any work was under way. Its timer restarts
    // with the minimum duration only when the bar stands at its minimum, and
    // a new bar stands below it, so the reset stops the timer that runs now.
    setMinimumDuration(std::numeric_limits<int>::max());
    reset();
    setMinimumSize(300, 100);
    setWindowTitle(translateToQString("CHROMAPLAN"));
    if (!m_progress) {
        setRange(0, 0);
        return;
    }
    setRange(0, 100);
    if (!m_progress->title().empty())
        setWindowTitle(QString::fromUtf8(m_progress->title().c_str()));
    m_valueConnection = boost::make_shared<boost::signals2::scoped_connection>(
        m_progress->connectValueSet([this](double v) { onValue(v); }));
    m_textConnection = boost::make_shared<boost::signals2::scoped_connection>(
        m_progress->connectTextSet([this](const std::string& t) { onLabel(t); }));
    m_titleConnection = boost::make_shared<boost::signals2::scoped_connection>(
        m_progress->connectTitleSet([this](const std::string& t) { onTitle(t); }));
}

ProgressDialog::~ProgressDialog()
{
    m_titleConnection.reset();
    m_textConnection.reset();
    m_valueConnection.reset();
}

void ProgressDialog::setBusy() { setRange(0, 0); }

void ProgressDialog::setProcessEvents(bool on) { m_processEvents = on; }

void ProgressDialog::maybeProcessEvents()
{
    if (!m_processEvents)
        return;
    // The work runs on this thread under the dialog, which blocks the other
    // windows only once shown: until its end their input waits. The
    // dialog's own Cancel goes through.
    if (!processEventsHoldingUserInput(m_cancellable ? this : nullptr))
        m_exitAsked = true;
}

void ProgressDialog::onValue(double v)
{
    setValue(rounded(v));
    showIfDue();
    maybeProcessEvents();
}

void ProgressDialog::onLabel(const std::string& text)
{
    setLabelText(QString::fromUtf8(text.c_str()));
    showIfDue();
    maybeProcessEvents();
}

void ProgressDialog::onTitle(const std::string& title)
{
    if (!title.empty())
        setWindowTitle(QString::fromUtf8(title.c_str()));
    showIfDue();
    maybeProcessEvents();
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    QProgressDialog::showEvent(event);
    if (!m_progress)
        return;
    setValue(rounded(m_progress->value()));
    maybeProcessEvents();
    onLabel(m_progress->text());
}

void ProgressDialog::closeFinished()
{
    m_finished = true;
    close();
}

void ProgressDialog::onCancel()
{
    if (m_cancelling || m_finished)
        return;
    m_cancelling = true;
    // The work stops because the user ended it, which the log tells.
    WizardWithHistory::logEndedByTheUser(*this);
    onLabel(translateToQString("CANCELLING...").toStdString());
    setCancelButton(nullptr);
    if (m_progress)
        m_progress->cancel();
}

void ProgressDialog::reject()
{
    if (m_cancellable)
        onCancel();
}

void ProgressDialog::showAfterDelay(int ms)
{
    // The callers start their work on this thread right after this call, so
    // waiting here would only freeze the window for the whole delay.
    m_showAt = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    m_showPending = true;
    showIfDue();
    if (m_showPending)
        sigfwd::singleShot(std::max(ms, 0) + 1, this, [this] { showIfDue(); });
}

void ProgressDialog::showIfDue()
{
    if (!m_showPending)
        return;
    if (m_progress && (m_progress->value() >= 100.0 || m_progress->isCancelled())) {
        m_showPending = false;
        return;
    }
    if (Clock::now() < m_showAt)
        return;
    m_showPending = false;
    show();
}

HoldUserInput::HoldUserInput(QWidget* takesInput) : m_holds(onGuiThread() && qobject_cast<QApplication*>(qApp))
{
    if (!m_holds)
        return;
    InputHolder& holder = inputHolder();
    holder.takesInput.emplace_back(takesInput);
    holder.begin();
}

HoldUserInput::~HoldUserInput()
{
    if (!m_holds)
        return;
    InputHolder& holder = inputHolder();
    holder.takesInput.pop_back();
    holder.end();
}

bool HoldUserInput::holding() { return inputHolder().depth > 0; }

bool processEventsHoldingUserInput(QWidget* takesInput)
{
    const HoldUserInput hold(takesInput);
    return processGuiEventsOnce();
}

bool runWithProgressDialog(QWidget* parent, ProgressQObject* progress, const std::function<bool()>& task,
                           bool cancellable, bool busy, boost::shared_ptr<ProgressDialog>* dialogOut, int delay)
{
    auto dialog = boost::make_shared<ProgressDialog>(static_cast<Progress*>(progress), QString(),
                                                     cancellable ? translateToQString("CANCEL") : QString(), parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (busy)
        dialog->setBusy();

    std::packaged_task<bool()> packaged(task);
    std::future<bool> future = packaged.get_future();
    std::thread worker(std::move(packaged));

    // Phase 1: the GUI waits without processing events; short tasks never
    // show a dialog. The wait ends as soon as the task does.
    const auto start = Clock::now();
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !dialog->isVisible()) {
        const long long remaining = delay - elapsedMs(start);
        if (remaining < 0)
            dialog->show();
        else
            future.wait_for(std::chrono::milliseconds(std::min<long long>(100, remaining + 1)));
    }
    // Phase 2: keep the shown dialog alive until the task has finished,
    // sleeping on the future between rounds of events rather than spinning.
    // Only the shown dialog's events: being modal, it takes the input of the
    // other windows from them; an exit asked meanwhile is told to the user's
    // action under way.
    while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (dialog->isVisible())
            processGuiEventsOnce();
        future.wait_for(std::chrono::milliseconds(dialog->isVisible() ? 5 : 100));
    }
    worker.join();
    if (dialogOut)
        *dialogOut = dialog;
    return future.get();
}

bool runWithProgressDialog(QWidget* parent, ProgressQObject* progress, const std::function<void()>& task,
                           bool cancellable, bool busy, boost::shared_ptr<ProgressDialog>* dialogOut, int delay)
{
    const std::function<void()> copy = task;
    return runWithProgressDialog(parent, progress, std::function<bool()>([copy] {
                                     copy();
                                     return true;
                                 }),
                                 cancellable, busy, dialogOut, delay);
}
