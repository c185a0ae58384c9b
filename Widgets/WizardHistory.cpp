// The wizard base: button layout, page hooks, history jumps, geometry and
// the invisible replay of a saved history.
#include "Widgets/WizardHistory.h"

#include "Widgets/NumberEntry.h"

#include "AppServices/LogStreams.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/LineFrame.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WizardSteps.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Drives a wizard that can jump back to visited pages, replay a saved run unseen and keep its
// window on the screen. Each real page change enters onCurrentIdChanged, which tells the page,
// places the focus and starts a zero-length timer; onPageSettled then applies the geometry and,
// during a replay, presses Next for the page. That repeats until endResume shows the window. Flags
// shared by the methods tell resizes and page removals made by the code from those of the user, so
// code that sets one must put it back.
const Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;

// Any index but 1 or 2 means the first button: 7 and -1 both give 0, so the setters only store
// under keys 0 to 2.
int customIndex(int index) { return index == 1 || index == 2 ? index : 0; }

// Without a screen the caller's own rectangle is the area, so nothing gets moved or cut.
QRect availableScreenArea(const QRect& fallback)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return fallback;
}

// Moves the rectangle onto the area; what does not fit takes the area's edges.
QRect keptOnArea(QRect rect, const QRect& area)
{
    // Left and top come first, so that the overflow below is measured from a rectangle that
    // already starts inside the area.
    if (rect.left() < area.left())
        rect.moveLeft(area.left());
    if (rect.top() < area.top())
        rect.moveTop(area.top());
    if (rect.right() > area.right()) {
        const int overflow = rect.right() - area.right();
        // On an area from 0 to 999, a rectangle from 100 to 1099 overflows by 100 and has 100 to
        // spare on the left, so it slides to 0..999. One from 50 to 1149 overflows by 150 with
        // only 50 to spare, so it is cut to 0..999.
        if (overflow > rect.left() - area.left()) {
            rect.setLeft(area.left());
            rect.setRight(area.right());
        } else {
            rect.translate(-overflow, 0);
        }
    }
    if (rect.bottom() > area.bottom()) {
        const int overflow = rect.bottom() - area.bottom();
        if (overflow > rect.top() - area.top()) {
            rect.setTop(area.top());
            rect.setBottom(area.bottom());
        } else {
            rect.translate(0, -overflow);
        }
    }
    return rect;
}

// Accepts null. A hidden or disabled ancestor makes the widget unusable too.
bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// The checked choice of the group an unchecked radio button belongs to.
QAbstractButton* checkedChoiceBeside(QRadioButton* radio)
{
    if (!radio || radio->isChecked())
        return nullptr;
    if (QButtonGroup* group = radio->group()) {
        // A group that is not exclusive may have several checked buttons, so none of them stands
        // for the choice.
        QAbstractButton* checked = group->exclusive() ? group->checkedButton() : nullptr;
        return usable(checked) ? checked : nullptr;
    }
    if (!radio->autoExclusive() || !radio->parentWidget())
        return nullptr;
    // Without a group, Qt makes auto-exclusive buttons of the same parent exclude each other, so
    // only such siblings count.
    for (auto* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other != radio && !other->group() && other->autoExclusive() && other->isChecked() && usable(other))
            return other;
    return nullptr;
}

// Blocks until the user closes the box.
void warn(QWidget* parent, const char* titleKey, const QString& text)
{
    MessageDialog box(parent, QMessageBox::Warning, translate(titleKey), text, QMessageBox::Ok, QMessageBox::NoButton,
                      kBoxFlags);
    box.exec();
}

} // namespace

WizardWithHistory::WizardWithHistory(QWidget* parent) : QWizard(parent)
{
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    m_sidePanelHolder = new WidgetHolder<QWidget>(this);
    // Only the Windows desktop composition draws the Back button of an
    // Aero-style wizard in the title bar; here Back is always a button.
    m_backButtonInTitleBar = false;
    // The timer has no parent, so the destructor deletes it. An interval of 0 fires on return to
    // the event loop, after the page change has run to its end.
    m_settleTimer = new QTimer;
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(0);
    // Transparent until applyGeometry has placed the window, so it is not seen jumping into
    // position.
    setWindowOpacity(0.0);
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(button(QWizard::CustomButton1), &QAbstractButton::clicked, [this] { toggleSteps(); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(this, &QWizard::currentIdChanged, [this](int id) { onCurrentIdChanged(id); })));
}

WizardWithHistory::~WizardWithHistory()
{
    // The handler captures this, so it is dropped before the timer.
    m_settleConnection.reset();
    delete m_settleTimer;
}

void WizardWithHistory::setSteps(WizardStepGroups* groups, bool addPages)
{
    // Only the first call has an effect; later changes to the groups are shown through
    // refreshSteps.
    if (m_stepsPanel)
        return;
    if (addPages && groups) {
        for (const auto& group : *groups)
            for (int s = 0; s < group->stepCount(); ++s) {
                const auto step = group->stepAt(s);
                for (int p = 0; p < step->pageCount(); ++p)
                    setPage(step->pageIdAt(p), step->pageAt(p));
            }
    }
    m_stepsPanel = new WizardHistoryWidget(this, groups);
    // Parented at once: QWizard adopts a side widget only when it lays
    // itself out, and a wizard that never shows would leak it.
    auto* frame = new LineFrame(this);
    frame->setObjectName(QStringLiteral("WIZARD STEPS FRAME"));
    frame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    frame->setColor(borderColor());
    frame->setLeftLine(false);
    frame->setTopLine(false);
    frame->setBottomLine(false);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stepsPanel, 1);
    layout->addStretch();
    layout->addWidget(m_sidePanelHolder, 0);
    setSideWidget(frame);
    // Applies a visibility chosen before the side widget existed.
    frame->setVisible(m_stepsVisible);
    if (m_stepsToggleOnCustomButton1) {
        m_customButtons[0] = CustomButton{true, translate(m_stepsVisible ? "HIDE STEPS" : "SHOW STEPS")};
        rebuildButtonLayout();
    }
}

void WizardWithHistory::refreshSteps()
{
    if (m_stepsPanel)
        m_stepsPanel->rebuild();
}

// The holder exists from construction, so this works before setSteps too. A different widget
// replaces the held one, which the holder deletes.
void WizardWithHistory::setSidePanelWidget(QWidget* widget) { m_sidePanelHolder->setWidget(widget); }

void WizardWithHistory::toggleSteps()
{
    // The click stays connected for the wizard's whole life; this flag is what makes it do nothing
    // once the button has another use.
    if (m_stepsToggleOnCustomButton1)
        setStepsVisible(!m_stepsVisible);
}

void WizardWithHistory::setStepsVisible(bool visible)
{
    if (visible == m_stepsVisible)
        return;
    m_stepsVisible = visible;
    // Before setSteps there is no side widget; the stored flag is applied when it is made.
    if (sideWidget())
        sideWidget()->setVisible(visible);
    if (m_stepsToggleOnCustomButton1) {
        m_customButtons[0].text = translate(visible ? "HIDE STEPS" : "SHOW STEPS");
        rebuildButtonLayout();
    }
}

void WizardWithHistory::setCustomButtonText(int index, const QString& text)
{
    index = customIndex(index);
    // Giving the first button a text of its own ends its use as the steps toggle, or the next
    // toggle would overwrite that text.
    if (index == 0)
        m_stepsToggleOnCustomButton1 = false;
    m_customButtons[index].text = text;
    rebuildButtonLayout();
}

void WizardWithHistory::setCustomButtonVisible(int index, bool visible)
{
    index = customIndex(index);
    // Showing or hiding the first button directly also ends its use as the steps toggle.
    if (index == 0)
        m_stepsToggleOnCustomButton1 = false;
    m_customButtons[index].visible = visible;
    rebuildButtonLayout();
}

int WizardWithHistory::customButtonId(int index)
{
    switch (index) {
    case 1: return QWizard::CustomButton2;
    case 2: return QWizard::CustomButton3;
    default: return QWizard::CustomButton1;
    }
}

void nameWizardButtons(QWizard* wizard)
{
    if (!wizard)
        return;
    // clang-format off
    const struct { QWizard::WizardButton button; const char* name; } names[] = {
        {QWizard::BackButton, "BACK BUTTON"},
        {QWizard::NextButton, "NEXT BUTTON"},
        {QWizard::FinishButton, "DONE BUTTON"},
    };
    // clang-format on
    for (const auto& n : names)
        if (QAbstractButton* button = wizard->button(n.button))
            button->setObjectName(QString::fromLatin1(n.name));
    // Asking a plain wizard for a custom button would make one.
    if (dynamic_cast<WizardWithHistory*>(wizard))
        if (QAbstractButton* toggle = wizard->button(QWizard::WizardButton(WizardWithHistory::customButtonId(0))))
            toggle->setObjectName(QStringLiteral("SHOW/HIDE STEPS BUTTON"));
}

void WizardWithHistory::setBackButtonVisible(bool visible)
{
    m_backButtonVisible = visible;
    rebuildButtonLayout();
}

// Builds the whole row anew from the stored button settings, so each setter only stores its value
// and calls this.
void WizardWithHistory::rebuildButtonLayout()
{
    QList<QWizard::WizardButton> layout;
    const auto visibleCustom = [this](int index) {
        // Uses find, since operator[] would add an entry for a button nobody has set up.
        const auto it = m_customButtons.find(index);
        return it != m_customButtons.end() && it->second.visible;
    };
    if (visibleCustom(0))
        layout << QWizard::CustomButton1;
    layout << QWizard::Stretch;
    if (visibleCustom(1))
        layout << QWizard::CustomButton2;
    if (visibleCustom(2))
        layout << QWizard::CustomButton3;
    if (m_backButtonVisible)
        layout << QWizard::BackButton;
    layout << QWizard::NextButton << QWizard::FinishButton;
    // Where the window has no close box, Cancel is the visible way out.
    if (!windowHasCloseBox(QGuiApplication::platformName())) {
        setButtonText(QWizard::CancelButton, translate("CANCEL"));
        layout << QWizard::CancelButton;
    }

    // Custom buttons become at least as large as Next is at this moment.
    const QSize nextSize = button(QWizard::NextButton)->size();
    for (const auto& [index, custom] : m_customButtons) {
        if (!custom.visible)
            continue;
        const auto id = QWizard::WizardButton(customButtonId(index));
        setButtonText(id, custom.text);
        button(id)->setMinimumSize(nextSize);
    }
    // The new layout may change which buttons are enabled, so the disabled ones are noted first
    // and disabled again afterwards. Enabled ones are left to QWizard.
    std::vector<QWizard::WizardButton> disabled;
    for (QWizard::WizardButton which : layout)
        if (which != QWizard::Stretch && !button(which)->isEnabled())
            disabled.push_back(which);
    setButtonLayout(layout);
    for (QWizard::WizardButton which : disabled)
        button(which)->setEnabled(false);
}

// The prefix test also takes names such as "wayland-egl". A platform not listed, such as
// "offscreen", gets a Cancel button.
bool WizardWithHistory::windowHasCloseBox(const QString& platformName)
{
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"))
           || platformName == QLatin1String("windows") || platformName == QLatin1String("cocoa");
}

void WizardWithHistory::onCurrentIdChanged(int id)
{
    // Cleared ahead of the early return, so even a page change made by reinserting ends the
    // just-resumed state.
    m_justResumed = false;
    // Removing and inserting pages again passes through other pages on the
    // way; those are no visits.
    if (m_reinsertingPages || id < 0)
        return;
    auto* entered = dynamic_cast<WizardWithHistoryPage*>(this->page(id));
    // Runs before the focus is placed, so controls the page enables here can already receive it.
    if (entered)
        entered->onEntered();
    placeOpeningFocus(entered, false);
    if (m_resuming && m_resumeDialog)
        m_resumeDialog->advance();
    // Replaces the handler of a page that has not settled yet. If page 4 follows page 3 before the
    // timer fires, only page 4 settles.
    m_settleConnection =
        makeScopedQtConnection(sigfwd::connect(m_settleTimer, &QTimer::timeout, [this, id] { onPageSettled(id); }));
    m_settleTimer->start();
}

void WizardWithHistory::onPageSettled(int id)
{
    // From here until the next successful validation, a resize counts as the user's.
    m_trackUserResize = true;
    // This drops the lambda that made the call; id is this method's own copy and stays valid.
    m_settleConnection.reset();
    applyGeometry(m_centreOnNextSettle);
    m_centreOnNextSettle = false;
    auto* page = dynamic_cast<WizardWithHistoryPage*>(this->page(id));
    // The page is told only once the window has its size and place.
    if (page)
        page->onShown();
    // A control the page enables as it settles takes the keyboard then.
    placeOpeningFocus(page, true);
    if (m_resuming && m_resumeDialog) {
        if (!page) {
            // A page that knows nothing of resuming cannot be passed.
            endResume(true, nullptr);
        } else {
            // Asked before next(), while this page is still the current one.
            const bool sameOk = page->continueResumeOnSamePage();
            if (page->autoAdvanceOnResume()) {
                const QAbstractButton* nextButton = button(QWizard::NextButton);
                bool advanced = false;
                if (nextButton && nextButton->isEnabled()) {
                    next();
                    // next() changes the page at once, and that change restarts the timer for the
                    // next step of the replay. Staying on the same page counts as progress only if
                    // the page has said so beforehand.
                    advanced = currentId() != id || sameOk;
                }
                if (!advanced)
                    endResume(false, page);
            } else {
                // A page that does not advance by itself is where the replay is meant to stop, so
                // this is a success.
                endResume(true, page);
            }
        }
    }
    if (!m_reinsertingPages)
        repaint();
}

// Runs twice for each page: on entry, and again once it has settled. The second pass moves the
// focus only if the user has not put it on a control of their own choice.
void WizardWithHistory::placeOpeningFocus(WizardWithHistoryPage* opened, bool settled)
{
    QWidget* focus = focusWidget();
    const auto isWizardButton = [this](QWidget* w, std::initializer_list<QWizard::WizardButton> which) {
        for (const QWizard::WizardButton b : which)
            if (w && w == button(b))
                return true;
        return false;
    };
    const std::initializer_list<QWizard::WizardButton> movingButtons = {QWizard::BackButton, QWizard::NextButton,
                                                                        QWizard::CommitButton, QWizard::FinishButton};
    // The steps toggle and Cancel neither go on nor back; the other custom
    // buttons are the wizard's own to mean what they say.
    const bool onButtonThatDoesNotGoOn =
        isWizardButton(focus, {QWizard::CancelButton})
        || (m_stepsToggleOnCustomButton1 && isWizardButton(focus, {QWizard::CustomButton1}));
    if (settled) {
        // The user may have moved on since; a focus the page change left
        // where it put it, on no control, or on a control gone or disabled
        // is moved.
        const bool leftByThePageChange = focus == m_openingFocus.data() || !usable(focus) || onButtonThatDoesNotGoOn
                                         || isWizardButton(focus, movingButtons);
        if (!leftByThePageChange)
            return;
    }
    QWidget* target = opened ? opened->controlThatGoesOn() : nullptr;
    // Next in line is the checked radio button beside a focused unchecked one, so that the
    // keyboard starts from the current choice.
    if (!usable(target))
        target = checkedChoiceBeside(qobject_cast<QRadioButton*>(focus));
    // A wizard button is the last resort; a usable control that already has the focus keeps it.
    if (!target && (onButtonThatDoesNotGoOn || !usable(focus)))
        target = wizardButtonThatGoesOn(this);
    if (usable(target) && target != focus)
        target->setFocus(Qt::OtherFocusReason);
    // Records where the focus really ended up, for the second pass to compare with.
    if (!settled)
        m_openingFocus = focusWidget();
}

void WizardWithHistory::endResume(bool success, WizardWithHistoryPage* page)
{
    // Cleared before applyGeometry, which would otherwise leave the window at its parking
    // position.
    m_resuming = false;
    delete m_resumeDialog;
    m_resumeDialog = nullptr;
    // The page's error is shown whether or not the replay succeeded.
    if (page && !page->errorMessage().isEmpty())
        warn(this, "ERROR", page->errorMessage());
    applyGeometry(true);
    setWindowOpacity(1.0);
    if (!success) {
        warn(this, "MESSAGE", translate("UNEXPECTED ERROR WHEN RESUMING WIZARD"));
        // After a failure the wizard stays open on the page reached, but onResumed is not called.
        return;
    }
    // Lasts until the next page change.
    m_justResumed = true;
    if (page)
        page->onResumed();
}

// The flags are set before exec, because the first page change already happens inside it. The call
// returns when the wizard closes, not when the replay ends.
int WizardWithHistory::execResuming(int steps, const QString& title, const QString& text)
{
    m_wasResumed = true;
    m_resuming = true;
    setWindowOpacity(0.0);
    m_resumeDialog = new WizardResumeDialog(this, title, text);
    m_resumeDialog->show();
    if (steps != 0)
        m_resumeDialog->setStepsTotal(steps);
    move(10000, 10000);
    return QDialog::exec();
}

bool WizardWithHistory::validateCurrentPage()
{
    // A number field left with a refused text still holds its old number:
    // Next tells it, as OK does in a dialog, rather than go on with that one.
    if (firstRefusedNumberField(currentPage()))
        return false;
    // The page's own checks come before any history is reset, so a refused Next leaves the visited
    // pages as they were.
    if (!QWizard::validateCurrentPage())
        return false;
    // Peek: a forced id must survive until QWizard::next asks for it.
    const int next = m_forcedNextId != -1 ? m_forcedNextId : QWizard::nextId();
    // QWizard will not go on to a page that is already in its history, so the target and the pages
    // after it are taken out first.
    if (next != -1 && visitedIds().contains(next)) {
        resetPagesFrom(next);
        // Set after the reset, since reinserting may change the current page and any call of
        // nextId() uses a forced id up. It makes sure that QWizard::next still gets the page
        // chosen above.
        m_forcedNextId = next;
    }
    // Resizes caused by the coming page change are not the user's; onPageSettled turns tracking on
    // again.
    m_trackUserResize = false;
    return true;
}

int WizardWithHistory::nextId() const
{
    // A forced id is good for one call only: reading it clears it, although the method is const.
    if (m_forcedNextId != -1) {
        const int id = m_forcedNextId;
        m_forcedNextId = -1;
        return id;
    }
    return QWizard::nextId();
}

void WizardWithHistory::resetPagesFrom(int id)
{
    // Works on a copy, as each reinsertion changes the history. With 1, 4, 6, 7 visited and id 4,
    // pages 4, 6 and 7 are reset unless kept, and 1 is untouched.
    const QList<int> visited = visitedIds();
    const qsizetype from = visited.indexOf(id);
    if (from < 0)
        return;
    for (qsizetype i = from; i < visited.size(); ++i) {
        const int pageId = visited[i];
        if (!keepPageOnHistoryJump(pageId))
            reinsert(pageId, page(pageId));
    }
}

// Takes the page out and puts it back under the same id, which removes it from the history.
// removePage does not delete the page object, so the pointer can be used again.
void WizardWithHistory::reinsert(int id, QWizardPage* page)
{
    if (!page)
        return;
    // Removing the start page would make another page the start.
    const int start = startId();
    // The former value is restored rather than false, so a caller that already suppresses the
    // hooks keeps doing so.
    const bool suppressed = m_suppressCleanupHooks;
    m_reinsertingPages = true;
    m_suppressCleanupHooks = true;
    removePage(id);
    setPage(id, page);
    if (start != -1 && startId() != start)
        setStartId(start);
    m_suppressCleanupHooks = suppressed;
    m_reinsertingPages = false;
}

void WizardWithHistory::reinsertPage(int id) { reinsert(id, page(id)); }

// Unlike reinsert, this does not put the pages back.
void WizardWithHistory::forgetPagesBefore(int id)
{
    const QList<int> visited = visitedIds();
    const qsizetype at = visited.indexOf(id);
    // With 1, 2, 5, 8 visited, id 5 removes 1 and 2. An id that was not visited, such as 9,
    // removes all four.
    const qsizetype count = at < 0 ? visited.size() : at;
    const bool suppressed = m_suppressCleanupHooks;
    m_suppressCleanupHooks = true;
    for (qsizetype i = 0; i < count; ++i)
        removePage(visited[i]);
    m_suppressCleanupHooks = suppressed;
}

void WizardWithHistory::cleanupPage(int id)
{
    // QWizard's own cleanup goes first, so onCleanedUp sees the page after it.
    QWizard::cleanupPage(id);
    if (m_suppressCleanupHooks)
        return;
    if (auto* page = dynamic_cast<WizardWithHistoryPage*>(this->page(id)))
        page->onCleanedUp();
}

void WizardWithHistory::done(int result)
{
    const bool suppressed = m_suppressCleanupHooks;
    // On rejection QWizard resets itself and cleans up the visited pages; the pages' hooks stay
    // silent for that.
    if (result == QDialog::Rejected)
        m_suppressCleanupHooks = true;
    QWizard::done(result);
    m_suppressCleanupHooks = suppressed;
}

void WizardWithHistory::closeEvent(QCloseEvent* event)
{
    // Restored afterwards: a refused close leaves later cleanups their hooks.
    const bool suppressed = m_suppressCleanupHooks;
    m_suppressCleanupHooks = true;
    // QDialog answers a close by calling reject(), and refuses the close if the window is still
    // visible afterwards.
    QDialog::closeEvent(event);
    m_suppressCleanupHooks = suppressed;
}

// While blocked, Cancel, Escape and the window's close all have no effect.
void WizardWithHistory::reject()
{
    if (m_rejectBlocked)
        return;
    cancelWizard();
    // Cancel, Escape or the window's close, answered with leaving: the run
    // ends because the user ended it, which the log tells.
    if (!isVisible())
        logEndedByTheUser(*this);
}

void WizardWithHistory::logEndedByTheUser(const QWidget& window)
{
    logInfoStream() << window.windowTitle().toStdString()
                    << ": ended by the user (Cancel, Escape or the window's close)" << '\n';
}

// Calls the base directly, since reject() above calls this method. QDialog::reject goes on to
// done() with Rejected.
void WizardWithHistory::cancelWizard() { QDialog::reject(); }

// By default a jump back resets each page from the target on; a subclass returns true for pages
// that must keep their state.
bool WizardWithHistory::keepPageOnHistoryJump(int) { return false; }

void WizardWithHistory::showEvent(QShowEvent* event)
{
    QWizard::showEvent(event);
    rebuildButtonLayout();
}

// Space taken by the window frame: a client of 800 x 600 in a frame of 816 x 639 gives 16 x 39. It
// is zero while the window has no frame.
QSize WizardWithHistory::frameExtras() const { return frameGeometry().size() - geometry().size(); }

void WizardWithHistory::resizeEvent(QResizeEvent* event)
{
    // Stored as a frame size, like the default size it takes precedence over.
    if (m_defaultSize.isValid() && m_trackUserResize)
        m_userSize = event->size() + frameExtras();
    QWizard::resizeEvent(event);
}

// Keeps resizeEvent from recording a size set by the code as the user's choice.
void WizardWithHistory::resizeUntracked(const QSize& size)
{
    const bool track = m_trackUserResize;
    m_trackUserResize = false;
    resize(size);
    m_trackUserResize = track;
}

// Mode 1 only enlarges. A request of 1000 x 800 on 1920 x 1040 grows to the height 988 and the
// width 1000 * 988 / 800 = 1235. A request already 988 or taller comes back unchanged.
QSize WizardWithHistory::fittedDefaultSize(const QSize& requested, const QSize& available, int fitMode)
{
    if (fitMode != 1 || requested.height() <= 0)
        return requested;
    // Whole-number percentages: 95 % of 1040 is 988, not 987.99...
    const int maxHeight = int(qint64(available.height()) * 95 / 100);
    if (maxHeight <= requested.height())
        return requested;
    const int maxWidth = int(qint64(available.width()) * 95 / 100);
    const int width = int(qint64(requested.width()) * maxHeight / requested.height());
    // The width has its own limit, so the proportions can change: on a screen 1200 wide the same
    // request gives 1140 x 988.
    return QSize(std::min(maxWidth, width), maxHeight);
}

void WizardWithHistory::setDefaultSize(const QSize& size, int fitMode)
{
    // Only stores the size; applyGeometry puts it into effect later. Without a screen the request
    // itself stands in for the available area.
    const QSize available = availableScreenArea(QRect(QPoint(0, 0), size)).size();
    m_defaultSize = fittedDefaultSize(size, available, fitMode);
}

void WizardWithHistory::setMinimumFrameSize(const QSize& size) { m_minimumFrameSize = size; }

void WizardWithHistory::fitToContentSize(const QSize& clientSize)
{
    const QSize extras = frameExtras();
    QSize wanted = clientSize + extras;
    // Content may not make the frame larger than the user's size or, without one, the default
    // size. Without a default there is no limit.
    if (m_defaultSize.isValid())
        wanted = wanted.boundedTo(m_userSize.isValid() ? m_userSize : m_defaultSize);
    if (wanted != frameGeometry().size()) {
        resizeUntracked(wanted - extras);
        applyGeometry(false);
    }
}

namespace {

// One dimension moved from current towards wanted, not past the limits; a
// value already outside them does not move away from wanted.
int boundedTowards(int current, int wanted, int low, int high)
{
    // With limits 600 and 900, going from 700 towards 1200 stops at 900, while 1000 towards 1200
    // stays at 1000.
    if (wanted >= current)
        return std::max(current, std::min(wanted, high));
    // With the same limits, going from 1000 towards 500 stops at 600, while 500 towards 300 stays
    // at 500.
    return std::min(current, std::max(wanted, low));
}

} // namespace

QSize WizardWithHistory::boundedFrameSize(const QSize& current, const QSize& wanted, const QSize& defaultSize,
                                          const QSize& secondSize)
{
    int lowW = 0, lowH = 0;
    int highW = QWIDGETSIZE_MAX, highH = QWIDGETSIZE_MAX;
    const bool hasDefault = defaultSize.isValid();
    const bool hasSecond = secondSize.isValid();
    // The two sizes span the range, whichever is larger in a dimension: 900 x 700 and 1000 x 600
    // allow widths 900 to 1000 and heights 600 to 700.
    if (hasDefault && hasSecond) {
        lowW = std::min(defaultSize.width(), secondSize.width());
        lowH = std::min(defaultSize.height(), secondSize.height());
        highW = std::max(defaultSize.width(), secondSize.width());
        highH = std::max(defaultSize.height(), secondSize.height());
    } else if (hasDefault || hasSecond) {
        // A single size is both lower and upper limit, so the window can move towards it but not
        // beyond: with 900, a width of 800 asked to become 1200 ends at 900.
        const QSize only = hasDefault ? defaultSize : secondSize;
        lowW = highW = only.width();
        lowH = highH = only.height();
    }
    return QSize(boundedTowards(current.width(), wanted.width(), lowW, highW),
                 boundedTowards(current.height(), wanted.height(), lowH, highH));
}

// Takes and returns client sizes, but compares frame sizes, because the limits are stored that
// way. The caller must use the returned size, which may differ from the wanted one.
QSize WizardWithHistory::resizeBounded(const QSize& wanted)
{
    const QSize extras = frameExtras();
    const QSize frame = boundedFrameSize(frameGeometry().size(), wanted + extras, m_defaultSize, m_minimumFrameSize);
    if (frame != frameGeometry().size()) {
        resizeUntracked(frame - extras);
        // Kept like a user's resize: the page change that follows would
        // otherwise put the default size back.
        if (m_defaultSize.isValid())
            m_userSize = frameGeometry().size();
    }
    return size();
}

namespace {

// The window manager's frame around a window; null until it has framed it.
QMargins frameMarginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

QMargins WizardWithHistory::assumedFrameMargins(const QMargins& own, const QMargins& parentWindow)
{
    return own.isNull() ? parentWindow : own;
}

// Without a frame, move() places the client area, so the margins are added: a frame meant for 100,
// 50 with margins 8 left and 31 top needs 108, 81.
QPoint WizardWithHistory::movePointForFrame(const QRect& frame, bool framed, const QMargins& assumed)
{
    return framed ? frame.topLeft() : frame.topLeft() + QPoint(assumed.left(), assumed.top());
}

void WizardWithHistory::applyGeometry(bool centre)
{
    // Placed before the window manager has framed it, the wizard would have
    // its title bar pushed above the screen when kept at the top edge: the
    // parent window's frame stands in for the one it will get.
    const QMargins own = frameMarginsOf(this);
    const bool framed = !own.isNull();
    const QMargins parentMargins = parentWidget() ? frameMarginsOf(parentWidget()->window()) : QMargins();
    const QMargins margins = assumedFrameMargins(own, parentMargins);
    const QSize extras(margins.left() + margins.right(), margins.top() + margins.bottom());
    // The frame as it is, or as it will probably be once the window manager has added one.
    const QRect frame = geometry().marginsAdded(margins);
    QRect rect = frame;
    if (m_defaultSize.isValid()) {
        // A size chosen by the user outlasts page changes and replaces the default.
        const QSize target = m_userSize.isValid() ? m_userSize : m_defaultSize;
        if (target != rect.size())
            rect = QRect(rect.topLeft(), target);
    }
    const QRect available = availableScreenArea(rect);
    if (centre) {
        QPoint centrePoint = available.center();
        const QWidget* parent = parentWidget();
        // A minimised or maximised parent gives no useful centre, so the screen's centre is used.
        if (parent && !(parent->window()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            centrePoint = parent->window()->frameGeometry().center();
        rect.moveCenter(centrePoint);
    }
    // Comes after centring, which can push the window over an edge when the parent is near one.
    rect = keptOnArea(rect, available);
    if (m_minimumFrameSize.isValid()) {
        // A larger minimum can resize the window at once, and that must not count as the user's
        // doing. The minimum is cut to the screen first, so it cannot demand more than fits.
        const bool track = m_trackUserResize;
        m_trackUserResize = false;
        setMinimumSize(m_minimumFrameSize.boundedTo(available.size()) - extras);
        m_trackUserResize = track;
    }
    if (rect != frame) {
        resizeUntracked(rect.size() - extras);
        // During a replay the window stays parked far off the screen, whatever position was worked
        // out.
        move(m_resuming ? QPoint(10000, 10000) : movePointForFrame(rect, framed, margins));
    }
    // Ends the transparency set in the constructor; during a replay endResume does it instead.
    if (!m_resuming)
        setWindowOpacity(1.0);
}

WizardWithHistoryPage::WizardWithHistoryPage(QWidget* parent) : QWizardPage(parent) {}

WizardWithHistoryPage::~WizardWithHistoryPage() = default;

// Unlike the wizard's forced id, this one is not cleared by reading it. 0 is a valid page id, so
// only negative values mean none.
int WizardWithHistoryPage::nextId() const { return m_forcedNextId >= 0 ? m_forcedNextId : QWizardPage::nextId(); }

bool WizardWithHistoryPage::isResuming() const
{
    const auto* w = dynamic_cast<const WizardWithHistory*>(wizard());
    // False for a page in a plain QWizard or in none.
    return w && w->isResuming();
}

void WizardWithHistoryPage::storeInRecord() {}
// With this default a replay ends, successfully, at the first page that does not override it.
bool WizardWithHistoryPage::autoAdvanceOnResume() { return false; }
bool WizardWithHistoryPage::continueResumeOnSamePage() { return false; }
void WizardWithHistoryPage::onResumed() {}
void WizardWithHistoryPage::onEntered() {}
void WizardWithHistoryPage::onShown() {}
void WizardWithHistoryPage::onCleanedUp() {}
QWidget* WizardWithHistoryPage::controlThatGoesOn() { return nullptr; }

QString wizardButtonName(QWizard* wizard, QWizard::WizardButton which)
{
    if (!wizard)
        return QString();
    QString text = wizard->buttonText(which);
    // Makes the label fit for running text: "&Next >" becomes "Next" and "< &Back" becomes "Back".
    text.remove(QLatin1Char('&'));
    if (which == QWizard::NextButton)
        text.remove(QStringLiteral(" >"));
    if (which == QWizard::BackButton) {
        const auto* withHistory = dynamic_cast<const WizardWithHistory*>(wizard);
        if ((withHistory && withHistory->backButtonInTitleBar()) || wizard->wizardStyle() == QWizard::AeroStyle)
            return translate("THE BACK BUTTON IN THE TITLE BAR");
        text.remove(QStringLiteral("< "));
    }
    return text;
}

QAbstractButton* wizardButtonThatGoesOn(QWizard* wizard)
{
    if (!wizard)
        return nullptr;
    // The first visible and enabled button wins, so Finish is chosen only when neither Commit nor
    // Next can be used.
    for (const QWizard::WizardButton which : {QWizard::CommitButton, QWizard::NextButton, QWizard::FinishButton})
        if (QAbstractButton* button = wizard->button(which); usable(button))
            return button;
    return nullptr;
}

void focusButtonThatGoesOn(QWizard* wizard)
{
    // If none of the buttons can be used, the focus stays where it is.
    if (QAbstractButton* button = wizardButtonThatGoesOn(wizard))
        button->setFocus(Qt::OtherFocusReason);
}

QWidget* controlThatGoesOn(QWidget* from)
{
    // Climbs from the widget itself to its window. A page is met before its wizard, so the page's
    // own control takes precedence over the wizard's buttons.
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* page = dynamic_cast<WizardWithHistoryPage*>(w))
            if (QWidget* own = page->controlThatGoesOn(); usable(own))
                return own;
        // Ends the search even when the result is null, so a wizard inside another window never
        // falls through to that window's default button.
        if (auto* wizard = qobject_cast<QWizard*>(w))
            return wizardButtonThatGoesOn(wizard);
        if (w->isWindow()) {
            if (qobject_cast<QDialog*>(w))
                for (QPushButton* button : w->findChildren<QPushButton*>())
                    if (button->isDefault() && button->window() == w && usable(button))
                        return button;
            return nullptr;
        }
    }
    return nullptr;
}
