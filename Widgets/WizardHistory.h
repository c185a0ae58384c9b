// The base of every wizard of the program and of its pages: a side panel of
// steps, custom buttons, history jumps that reset the pages visited from the
// target on, forced next pages, default and remembered sizes, and an
// invisible resume that replays a saved history page by page.
#pragma once

#include "Widgets/WidgetHolder.h"
#include "Widgets/WizardSteps.h"

#include <QSize>
#include <QMargins>
#include <QPointer>
#include <QWizard>
#include <QWizardPage>

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

class QTimer;
class LineFrame;
class ScopedConnection;
class WizardHistoryWidget;
class WizardResumeDialog;

class WizardWithHistory : public QWizard
{
public:
    explicit WizardWithHistory(QWidget* parent = nullptr);
    ~WizardWithHistory() override;

    // Builds the side panel once; with addPages every page of the steps is
    // added to the wizard under its id.
    void setSteps(WizardStepGroups* groups, bool addPages);
    void refreshSteps();
    WizardHistoryWidget* stepsPanel() const { return m_stepsPanel; }
    WidgetHolder<QWidget>* sidePanelHolder() const { return m_sidePanelHolder; }
    void setSidePanelWidget(QWidget* widget);
    void setStepsVisible(bool visible);
    bool stepsVisible() const { return m_stepsVisible; }

    // Index 0, 1 or 2 for QWizard's CustomButton1 to CustomButton3; a caller
    // that sets index 0 takes it over from the steps toggle.
    void setCustomButtonText(int index, const QString& text);
    void setCustomButtonVisible(int index, bool visible);
    static int customButtonId(int index);
    void setBackButtonVisible(bool visible);

    bool backButtonInTitleBar() const { return m_backButtonInTitleBar; }
    bool isResuming() const { return m_resuming; }
    bool justResumed() const { return m_justResumed; }
    bool wasResumed() const { return m_wasResumed; }
    WizardResumeDialog* resumeDialog() const { return m_resumeDialog; }

    // Where no window manager draws a close box (an offscreen or full-screen
    // platform), the wizard shows a Cancel button as the way out besides Escape.
    static bool windowHasCloseBox(const QString& platformName);
    // The log line of a run the user ended from its window (Cancel, Escape
    // or the window's close), the same for every window that ends a run.
    static void logEndedByTheUser(const QWidget& window);

    // While blocked a cancel (Escape, close box, Cancel button) does nothing.
    void setRejectBlocked(bool blocked) { m_rejectBlocked = blocked; }
    bool rejectBlocked() const { return m_rejectBlocked; }

    // Fit mode 1 enlarges the size to 95 % of the primary screen's height.
    void setDefaultSize(const QSize& size, int fitMode);
    QSize defaultSize() const { return m_defaultSize; }
    // The rule of setDefaultSize on a given available screen area.
    static QSize fittedDefaultSize(const QSize& requested, const QSize& available, int fitMode);
    void setMinimumFrameSize(const QSize& size);
    // The second size is the smaller frame size the wizard may shrink to.
    void setSecondSize(const QSize& size) { setMinimumFrameSize(size); }
    QSize secondSize() const { return m_minimumFrameSize; }
    void fitToContentSize(const QSize& clientSize);
    // Resizes the wizard (client size, as resize) towards wanted, keeping its
    // frame between the default and the second size; a dimension already
    // past a limit is not pulled back. Returns the size reached, which
    // later page changes keep.
    QSize resizeBounded(const QSize& wanted);
    // The frame size that resizeBounded reaches from current; unset limits
    // do not bound.
    static QSize boundedFrameSize(const QSize& current, const QSize& wanted, const QSize& defaultSize,
                                  const QSize& secondSize);
    // The window frame a placement counts with: the wizard's own once the
    // window manager has framed it, until then its parent window's, since
    // both get the same decoration. Null without either.
    static QMargins assumedFrameMargins(const QMargins& own, const QMargins& parentWindow);
    // Where to move the wizard so that its frame lands at frame's top left.
    // Before the wizard is framed a move places its client area, so the
    // assumed frame's top and left margins are added.
    static QPoint movePointForFrame(const QRect& frame, bool framed, const QMargins& assumed);

    // The next call of nextId answers id, once.
    void setForcedNextId(int id) { m_forcedNextId = id; }

    // Runs the wizard modally while its history is replayed: pages that say
    // so are passed with Next until one stops the replay.
    int execResuming(int steps, const QString& title, const QString& text);

    // Removes the page and inserts the same object again, so that the wizard
    // forgets its visit and initialisation.
    void reinsertPage(int id);
    // Removes every page visited before the page id (all visited pages when
    // id was not visited).
    void forgetPagesBefore(int id);

    void reject() override;
    void done(int result) override;
    bool validateCurrentPage() override;
    int nextId() const override;
    void cleanupPage(int id) override;

    // What a cancel does; subclasses may ask the user first.
    virtual void cancelWizard();
    // Whether a history jump leaves this page untouched.
    virtual bool keepPageOnHistoryJump(int id);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct CustomButton
    {
        bool visible = false;
        QString text;
    };

    void toggleSteps();
    void rebuildButtonLayout();
    void onCurrentIdChanged(int id);
    void onPageSettled(int id);
    // The keyboard's place as a page opens: the page's own control that goes
    // on, else the checked one of a group of choices rather than another,
    // else the wizard's button that goes on rather than one that does not
    // (the steps toggle, Cancel). Once settled only a focus the page change
    // left (or none) is moved.
    void placeOpeningFocus(class WizardWithHistoryPage* page, bool settled);
    void endResume(bool success, class WizardWithHistoryPage* page);
    void resetPagesFrom(int id);
    void reinsert(int id, QWizardPage* page);
    void applyGeometry(bool centre);
    QSize frameExtras() const;
    void resizeUntracked(const QSize& size);

    mutable int m_forcedNextId = -1;
    WizardHistoryWidget* m_stepsPanel = nullptr;
    WidgetHolder<QWidget>* m_sidePanelHolder = nullptr;
    QTimer* m_settleTimer = nullptr;
    boost::shared_ptr<ScopedConnection> m_settleConnection;
    bool m_wasResumed = false;
    bool m_resuming = false;
    WizardResumeDialog* m_resumeDialog = nullptr;
    bool m_backButtonInTitleBar = false;
    bool m_reinsertingPages = false;
    bool m_backButtonVisible = true;
    bool m_stepsVisible = true;
    bool m_stepsToggleOnCustomButton1 = true;
    std::map<int, CustomButton> m_customButtons;
    bool m_rejectBlocked = false;
    bool m_justResumed = false;
    QSize m_defaultSize{-1, -1};
    QSize m_userSize{-1, -1};
    QSize m_minimumFrameSize{-1, -1};
    bool m_trackUserResize = false;
    bool m_centreOnNextSettle = true;
    bool m_suppressCleanupHooks = false;
    // Where the keyboard stood as the current page was entered.
    QPointer<QWidget> m_openingFocus;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Names the wizard's buttons for automation: "BACK BUTTON", "NEXT BUTTON",
// "DONE BUTTON" and, on a wizard with history, its steps toggle
// "SHOW/HIDE STEPS BUTTON". A button the wizard has not made is skipped.
void nameWizardButtons(QWizard* wizard);

class WizardWithHistoryPage : public QWizardPage
{
public:
    explicit WizardWithHistoryPage(QWidget* parent = nullptr);
    ~WizardWithHistoryPage() override;

    // A negative id restores QWizardPage's own next page.
    void setNextId(int id) { m_forcedNextId = id < 0 ? -1 : id; }
    int nextId() const override;
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& message) { m_errorMessage = message; }
    bool isResuming() const;

    // Copies the page's choices into the wizard's unfinished-task record.
    virtual void storeInRecord();
    // While resuming, Next is pressed on this page.
    virtual bool autoAdvanceOnResume();
    // Resuming goes on although Next left the wizard on this page.
    virtual bool continueResumeOnSamePage();
    virtual void onResumed();
    virtual void onEntered();
    // Once the page change has settled.
    virtual void onShown();
    virtual void onCleanedUp();
    // The page's own control that goes on from it (a print page's print
    // button until it has printed): it has the keyboard as the page opens
    // and after a dialog opened from the page closes. Null: the wizard's
    // button that goes on.
    virtual QWidget* controlThatGoesOn();

private:
    QString m_errorMessage;
    int m_forcedNextId = -1;
};

// The plain name of a wizard button for instruction texts.
QString wizardButtonName(QWizard* wizard, QWizard::WizardButton which);

// Gives the keyboard to the wizard's button that goes on (Commit, Next or
// Finish, whichever is shown and enabled), so that Return after a dialog a
// page's own button opened means going on, not that button again.
void focusButtonThatGoesOn(QWizard* wizard);
// That button, or null when none is shown and enabled.
QAbstractButton* wizardButtonThatGoesOn(QWizard* wizard);
// What goes on from a control's place: its wizard page's own control, else
// its wizard's button that goes on, else its dialog's default button, each
// only when shown and enabled; null otherwise (a main window, a dialog
// without a usable default).
QWidget* controlThatGoesOn(QWidget* from);
