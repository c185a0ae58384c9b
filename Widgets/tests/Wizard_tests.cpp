/*
 * Drives a wizard derived from QWizard through its public calls, real clicks and key presses, and
 * checks page order, buttons, the steps panel, window size, keyboard focus and the replay of a
 * resumed run. A small wizard with four counting pages serves most tests: a test sets the pages'
 * answers, moves the wizard and then reads the counters. Modal runs block the test body, so their
 * checks sit in timers started before the loop. Size and frame rules are static functions and are
 * tested by tables without a window. The translator, the logger and the logging folder are shared
 * by the process, so a test that sets one puts it back before it ends.
 */
#include "Widgets/Labels.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/Style.h"
#include "Widgets/WizardHistory.h"
#include "Widgets/WizardSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The numbers are also the order of the run and the indexes into TestWizard::names. Without a
// forced id, QWizard goes on to the next higher id, so Next leads from A to B, C and D.
enum PageId {
    A = 0,
    B = 1,
    C = 2,
    D = 3
};

// A page that counts the calls of its hooks and answers the wizard from public fields, so a test
// can steer it and then read what happened.
class TestPage : public WizardWithHistoryPage
{
public:
    explicit TestPage(const char* name) { setObjectName(QString::fromLatin1(name)); }

    void initializePage() override { ++initialized; }
    bool isComplete() const override { return complete; }
    // False unless a test sets it, so a replay stops at the first page not told to go on.
    bool autoAdvanceOnResume() override { return autoAdvance; }
    bool continueResumeOnSamePage() override { return false; }
    void onResumed() override { ++resumed; }
    void onEntered() override { ++entered; }
    // The count goes up before the hook runs, because a hook may open a modal loop and return much
    // later. An empty hook is skipped, since calling an empty std::function throws.
    void onShown() override
    {
        ++shown;
        if (onShownHook)
            onShownHook();
    }
    void onCleanedUp() override { ++cleanedUp; }
    // QWizard asks isComplete() again when completeChanged comes. Writing the field directly suits
    // the time before a page is current; for the current page the signal is needed to bring Next
    // or Finish up to date.
    void setComplete(bool on)
    {
        complete = on;
        Q_EMIT completeChanged();
    }

    int initialized = 0, resumed = 0, entered = 0, shown = 0, cleanedUp = 0;
    bool complete = true;
    bool autoAdvance = false;
    std::function<void()> onShownHook;
};

// Four pages spread over four steps in two groups: Choose holds A, Measure holds B and C, Done
// holds D, and the last step holds no page. Pages and steps thus do not match one to one, so a
// light that followed page numbers instead of steps would show up.
class TestWizard : public WizardWithHistory
{
public:
    TestWizard()
    {
        // setPage() hands the page to the wizard, which deletes it; the map keeps plain pointers
        // that are good as long as the wizard lives.
        for (int id : {A, B, C, D}) {
            auto* page = new TestPage(names[id]);
            pages[id] = page;
            setPage(id, page);
        }
        auto getStarted = boost::shared_ptr<WizardStepGroup>(new WizardStepGroup(QStringLiteral("GET STARTED")));
        getStarted->addStep(boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("Choose"), A, pages[A])));
        auto measure = boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("Measure")));
        measure->addPage(entry(B));
        measure->addPage(entry(C));
        getStarted->addStep(measure);
        auto finish = boost::shared_ptr<WizardStepGroup>(new WizardStepGroup(QStringLiteral("FINISH")));
        finish->addStep(boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("Done"), D, pages[D])));
        // A step without a page can't become current, so its light and title are expected to stay
        // disabled.
        finish->addStep(boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("Empty step"))));
        groups = {getStarted, finish};
        setSteps(&groups, false);
    }

    // Ties the id to the page object of the same number, as a step of several pages needs one such
    // entry for each page.
    boost::shared_ptr<WizardStepPage> entry(int id)
    {
        auto e = boost::shared_ptr<WizardStepPage>(new WizardStepPage);
        e->id = id;
        e->page = pages[id];
        return e;
    }
    // Pages listed in kept hold their state when the wizard jumps back over them; with the set
    // empty, as it starts, a jump resets them.
    bool keepPageOnHistoryJump(int id) override { return kept.count(id) > 0; }

    // Indexed by PageId, so the order has to follow the enum.
    static constexpr const char* names[] = {"A", "B", "C", "D"};
    std::map<int, TestPage*> pages;
    std::set<int> kept;
    WizardStepGroups groups;
};

// The lights of the steps panel in the order of the steps.
QStringList lights(WizardWithHistory& wizard)
{
    QStringList result;
    // findChildren() gives the labels in the order of the widget tree, and the tests compare the
    // list by position. The light is read from a property holding the image's path, which spares
    // comparing pixels.
    for (const QLabel* label : wizard.stepsPanel()->widget()->findChildren<QLabel*>(QStringLiteral("STEP LIGHT")))
        result << label->property("light").toString();
    return result;
}

// Runs step every few milliseconds while a modal loop runs, until it says
// done; a deadline ends the wizard so that a fault cannot hang the test.
class Poller
{
public:
    // Has to be made before the modal call, which does not return until the dialog ends; both
    // timers then fire inside that loop. The dialog is held by reference and must outlive the
    // poller, which declaring the poller after the wizard ensures.
    Poller(QDialog& dialog, std::function<bool()> step) : m_step(std::move(step))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start(5);
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, [&dialog] {
            // A message box on top runs a loop of its own, and ending the wizard beneath would not
            // end that one, so the box is closed first.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog)
                modal->close();
            // Neither Accepted (1) nor Rejected (0), so a run cut off by the deadline can be told
            // from one that ended as planned.
            dialog.done(-5);
        });
        m_deadline.start(10000);
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
    QTimer m_deadline;
};

// A next id that names a visited page is a jump back. From A, B, C with C pointing to B, the
// history becomes A, B: B is set up a second time and C drops out of the visited pages, so its
// step Measure is lit for B alone.
TEST(WizardWithHistory, HistoryJumpResetsTheTargetAndEveryLaterPage)
{
    TestWizard wizard;
    wizard.show();
    wizard.next();
    wizard.next();
    ASSERT_EQ(wizard.currentId(), C);
    ASSERT_EQ(wizard.visitedIds(), QList<int>({A, B, C}));
    EXPECT_EQ(wizard.pages[B]->initialized, 1);
    // Taken before the jump and compared after it, as the wizard goes back to A to come forward to
    // B again, and that must not count as entering A.
    const int enteredA = wizard.pages[A]->entered;

    wizard.pages[C]->setNextId(B);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), B);
    EXPECT_EQ(wizard.visitedIds(), QList<int>({A, B}));
    EXPECT_EQ(wizard.pages[B]->initialized, 2);
    EXPECT_EQ(wizard.startId(), A);
    // The reset pages are cleaned up without their hooks, and passing
    // through A on the way is no visit of A.
    EXPECT_EQ(wizard.pages[B]->cleanedUp, 0);
    // The history jump leaves this count at 0, unlike a plain Back, which runs the hook once.
    EXPECT_EQ(wizard.pages[C]->cleanedUp, 0);
    EXPECT_EQ(wizard.pages[A]->entered, enteredA);
    EXPECT_EQ(wizard.pages[B]->entered, 2);
    // Step "Measure" (B, C) is current, C is no longer visited.
    EXPECT_EQ(lights(wizard),
              QStringList({":/LedGray.png", ":/LedBlue.png", ":/LedGrayDisabled.png", ":/LedGrayDisabled.png"}));
    // The page goes on normally afterwards.
    wizard.pages[C]->setNextId(-1);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), C);
    // Initialized again because the jump had reset C; a kept page would not have left the history.
    EXPECT_EQ(wizard.pages[C]->initialized, 2);
}

// The edge case of the jump: no visited page comes before the start page from which Next could
// lead to it. A is set up a second time and stays the start.
TEST(WizardWithHistory, HistoryJumpToTheStartPageKeepsItTheStart)
{
    TestWizard wizard;
    wizard.show();
    wizard.next();
    wizard.pages[B]->setNextId(A);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), A);
    EXPECT_EQ(wizard.startId(), A);
    EXPECT_EQ(wizard.pages[A]->initialized, 2);
}

// The same jump from C to B as above, but with C kept. The target B is still reset, while C stays
// among the visited pages with its single initialization.
TEST(WizardWithHistory, KeptPageKeepsItsStateOnAHistoryJump)
{
    TestWizard wizard;
    wizard.kept = {C};
    wizard.show();
    wizard.next();
    wizard.next();
    wizard.pages[C]->setNextId(B);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), B);
    EXPECT_EQ(wizard.pages[B]->initialized, 2);
    EXPECT_EQ(wizard.pages[C]->initialized, 1);
    EXPECT_TRUE(wizard.visitedIds().contains(C));
}

// Next first has the field being edited take its text. A refused text keeps the page, the text and
// the keyboard where they are, so the user can correct it; once corrected, the same Next goes
// through.
TEST(WizardWithHistory, NextWithARefusedNumberTellsItAndStaysThenTakesTheNumberJustPast)
{
    TestWizard wizard;
    auto* field = new WholeNumberSpinBox(wizard.pages[A]);
    // Fixes the comma as the group separator whatever the locale of the machine, so "1,000" is a
    // grouped form in each run.
    field->setLocale(QLocale::c());
    field->setRange(1, 2000);
    // Differs from both numbers typed later, so reading 1000 at the end proves that the typed text
    // was taken.
    field->setValue(10);
    wizard.show();
    wizard.activateWindow();
    // Typing and QApplication::focusWidget() need an active window, which may come some time after
    // show().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard, 60000));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "1,000");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), A) << "a grouped form is refused, not read as 1 or 10";
    EXPECT_EQ(field->text(), "1,000");
    EXPECT_FALSE(field->refusal().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->selectAll();
    QTest::keyClicks(field, "1000");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), B);
    EXPECT_EQ(field->value(), 1000);
}

// The wizard's forced id serves a single Next: the first goes from A to C, the second from A to B
// as usual.
TEST(WizardWithHistory, ForcedNextIdIsUsedOnce)
{
    TestWizard wizard;
    wizard.show();
    wizard.setForcedNextId(C);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), C);
    // Back follows the pages visited, not their numbers: B was skipped, so C leads back to A.
    wizard.back();
    ASSERT_EQ(wizard.currentId(), A);
    wizard.next();
    EXPECT_EQ(wizard.currentId(), B);
}

// Unlike the wizard's forced id, the one set on a page holds until a negative number drops it; -7
// does so here as -1 does elsewhere.
TEST(WizardWithHistory, PageNextIdIsForcedUntilRestored)
{
    TestWizard wizard;
    TestPage* a = wizard.pages[A];
    EXPECT_EQ(a->nextId(), B);
    a->setNextId(D);
    EXPECT_EQ(a->nextId(), D);
    a->setNextId(-7);
    EXPECT_EQ(a->nextId(), B);
}

// On the first page just the step Choose and its group are enabled. The width is compared with the
// content's own size hint rather than a fixed number, so the fonts of the machine do not matter.
TEST(WizardWithHistory, StepsPanelLightsGroupsAndWidth)
{
    TestWizard wizard;
    wizard.show();
    EXPECT_EQ(lights(wizard), QStringList({":/LedBlue.png", ":/LedGrayDisabled.png", ":/LedGrayDisabled.png",
                                           ":/LedGrayDisabled.png"}));
    QWidget* content = wizard.stepsPanel()->widget();
    const auto labels = content->findChildren<QLabel*>();
    // Searches the list taken above, so it says nothing about labels made by a later rebuild. It
    // gives null for a text not found.
    auto label = [&](const QString& text) -> QLabel* {
        for (QLabel* l : labels)
            if (l->text() == text)
                return l;
        return nullptr;
    };
    ASSERT_NE(label(QStringLiteral("GET STARTED")), nullptr);
    EXPECT_TRUE(label(QStringLiteral("GET STARTED"))->isEnabled());
    EXPECT_FALSE(label(QStringLiteral("FINISH"))->isEnabled());
    EXPECT_TRUE(label(QStringLiteral("Choose"))->isEnabled());
    EXPECT_FALSE(label(QStringLiteral("Measure"))->isEnabled());
    EXPECT_FALSE(label(QStringLiteral("Empty step"))->isEnabled());
    EXPECT_EQ(wizard.stepsPanel()->width(), content->sizeHint().width() + 16);
    EXPECT_EQ(wizard.sidePanelHolder()->width(), wizard.stepsPanel()->width());

    // A long title widens the panel at the next rebuild.
    const int before = wizard.stepsPanel()->width();
    wizard.groups[1]->addStep(boost::shared_ptr<WizardStep>(
        new WizardStep(QStringLiteral("A much longer step title that needs more room than the others"))));
    // The step was added to the group directly, so the wizard has to be told to build the panel
    // anew before the width is read.
    wizard.refreshSteps();
    EXPECT_GT(wizard.stepsPanel()->width(), before);
    EXPECT_EQ(wizard.stepsPanel()->width(), wizard.stepsPanel()->widget()->sizeHint().width() + 16);
}

// The first custom button toggles the steps until the wizard gives it a text of its own; from then
// on a click leaves the steps as they are.
TEST(WizardWithHistory, StepsToggleUntilTheWizardTakesTheButton)
{
    // The prefix marks text that came through the translator, so an untranslated key on the button
    // would fail the comparison.
    setTranslator([](const std::string& key) { return QStringLiteral("t:") + QString::fromStdString(key); });
    {
        TestWizard wizard;
        wizard.show();
        QAbstractButton* toggle = wizard.button(QWizard::CustomButton1);
        EXPECT_TRUE(toggle->isVisible());
        EXPECT_EQ(toggle->text(), QStringLiteral("t:HIDE STEPS"));
        toggle->click();
        EXPECT_FALSE(wizard.stepsVisible());
        EXPECT_FALSE(wizard.sideWidget()->isVisible());
        EXPECT_EQ(toggle->text(), QStringLiteral("t:SHOW STEPS"));
        toggle->click();
        EXPECT_TRUE(wizard.sideWidget()->isVisible());

        wizard.setCustomButtonText(0, QStringLiteral("Print"));
        EXPECT_EQ(toggle->text(), QStringLiteral("Print"));
        toggle->click();
        EXPECT_TRUE(wizard.stepsVisible());
    }
    // The translator holds for the whole process. Left in place, it would change the plain keys
    // another test expects, such as RESUMING WIZARD... in the resume dialog. The inner block has
    // ended the wizard by then.
    setTranslator(TranslatorFunction());
}

TEST(WizardWithHistory, ButtonLayoutShowsCustomButtonsAndHidesBack)
{
    TestWizard wizard;
    wizard.show();
    wizard.next();
    EXPECT_TRUE(wizard.button(QWizard::BackButton)->isVisible());
    wizard.setBackButtonVisible(false);
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
    wizard.setCustomButtonText(2, QStringLiteral("Third"));
    wizard.setCustomButtonVisible(2, true);
    QAbstractButton* third = wizard.button(QWizard::WizardButton(WizardWithHistory::customButtonId(2)));
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(third->text(), QStringLiteral("Third"));
    // A custom button is made at least as large as Next, so a short text does not leave it smaller
    // than its neighbours.
    EXPECT_EQ(third->minimumSize(), wizard.button(QWizard::NextButton)->size());
    // The tests run offscreen, where no window manager draws a close box.
    EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isVisible());
    // A disabled Next stays disabled through a new layout.
    wizard.pages[B]->setComplete(false);
    // Showing one more custom button lays the row out anew; Next has to keep the state the
    // incomplete page B gave it just before.
    wizard.setCustomButtonVisible(1, true);
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
}

// The rule takes the platform's name as an argument, so platforms the test does not run on can be
// checked too.
TEST(WizardWithHistory, ShowsCancelOnlyWhereTheWindowHasNoCloseBox)
{
    struct Case
    {
        const char* platform;
        bool closeBox;
    };
    // clang-format off
    const Case cases[] = {
        {"xcb", true}, {"wayland", true}, {"wayland-egl", true}, {"windows", true}, {"cocoa", true},
        {"offscreen", false}, {"minimal", false}, {"eglfs", false}, {"linuxfb", false}, {"vnc", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(WizardWithHistory::windowHasCloseBox(QString::fromLatin1(c.platform)), c.closeBox) << c.platform;
}

// A blocked cancel lets the click come but leaves the wizard open; the same button ends it as
// Rejected once the block is lifted.
TEST(WizardWithHistory, CancelButtonCancelsUnlessCancellingIsBlocked)
{
    TestWizard wizard;
    wizard.show();
    QAbstractButton* cancel = wizard.button(QWizard::CancelButton);
    ASSERT_TRUE(cancel->isVisible());
    wizard.setRejectBlocked(true);
    cancel->click();
    EXPECT_TRUE(wizard.isVisible());
    wizard.setRejectBlocked(false);
    cancel->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

TEST(WizardWithHistory, CustomButtonIdsMapIndexes)
{
    EXPECT_EQ(WizardWithHistory::customButtonId(0), QWizard::CustomButton1);
    EXPECT_EQ(WizardWithHistory::customButtonId(1), QWizard::CustomButton2);
    EXPECT_EQ(WizardWithHistory::customButtonId(2), QWizard::CustomButton3);
    // There are three custom buttons, for the indexes 0 to 2; another index falls back to the
    // first.
    EXPECT_EQ(WizardWithHistory::customButtonId(7), QWizard::CustomButton1);
}

// The names are what automation finds the buttons by, so they are fixed strings that do not follow
// the translated button texts.
TEST(WizardWithHistory, ButtonsAreNamedForAutomation)
{
    const std::pair<int, const char*> expected[] = {
        {QWizard::BackButton, "BACK BUTTON"},
        {QWizard::NextButton, "NEXT BUTTON"},
        {QWizard::FinishButton, "DONE BUTTON"},
        {WizardWithHistory::customButtonId(0), "SHOW/HIDE STEPS BUTTON"},
    };
    WizardWithHistory withHistory;
    nameWizardButtons(&withHistory);
    for (const auto& [button, name] : expected)
        EXPECT_EQ(withHistory.button(QWizard::WizardButton(button))->objectName().toStdString(), name) << name;

    // A plain wizard gets the three standard names and no custom button.
    QWizard plain;
    // QWizard::button() makes a button that does not exist yet, so merely asking a plain wizard
    // for its custom button would add one. The count before and after shows that naming did not do
    // this.
    const auto buttonsBefore = plain.findChildren<QAbstractButton*>().size();
    nameWizardButtons(&plain);
    EXPECT_EQ(plain.findChildren<QAbstractButton*>().size(), buttonsBefore);
    for (const auto& [button, name] : expected)
        if (button != WizardWithHistory::customButtonId(0))
            EXPECT_EQ(plain.button(QWizard::WizardButton(button))->objectName().toStdString(), name) << name;
    // A null wizard is accepted and nothing is done.
    nameWizardButtons(nullptr);
}

TEST(WizardWithHistory, BlockedCancelKeepsTheWizardOpen)
{
    TestWizard wizard;
    wizard.show();
    wizard.next();
    wizard.setRejectBlocked(true);
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard.isVisible());
    // close() gives false when the window refused its close event, so the block covers the
    // window's close as well as Escape.
    EXPECT_FALSE(wizard.close());
    EXPECT_TRUE(wizard.isVisible());
    // A refused close leaves the pages their cleanup hooks.
    wizard.back();
    // Back from B runs B's cleanup hook once. Had the refused close switched the hooks off, the
    // count would be 0.
    EXPECT_EQ(wizard.pages[B]->cleanedUp, 1);
    wizard.setRejectBlocked(false);
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

// The wizard is made fully transparent and turns opaque once its first page has settled, so its
// layout and resizing are not seen.
TEST(WizardWithHistory, SettledFirstPageMakesTheWizardOpaque)
{
    TestWizard wizard;
    EXPECT_EQ(wizard.windowOpacity(), 0.0);
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(wizard.backButtonInTitleBar());
    wizard.setDefaultSize(QSize(640, 480), 0);
    wizard.show();
    EXPECT_EQ(wizard.pages[A]->entered, 1);
    // show() enters the page at once, but the shown hook comes later from the event loop; hence 0
    // here and the wait below.
    EXPECT_EQ(wizard.pages[A]->shown, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pages[A]->shown == 1; }, 60000));
    EXPECT_EQ(wizard.windowOpacity(), 1.0);
    // The default size counts the window's frame; with mode 0 it is used as given.
    EXPECT_EQ(wizard.frameGeometry().size(), QSize(640, 480));
}

// A size asked for, the room on the screen, the mode, and the size that should come out.
struct FitCase
{
    QSize requested, available;
    int mode;
    QSize expected;
};

class WizardDefaultSize : public ::testing::TestWithParam<FitCase>
{};

// With mode 1, a size lower than 95% of the screen's height is scaled up to it: 95% of 1040 is
// 988, so 1280 x 850 becomes 1280 * 988 / 850 = 1487 (cut off) by 988. A height of 988 or 990
// stays. The width is capped at 95% too: 1800 x 500 would give 3556, and 95% of 1920 is 1824, so
// the proportions are given up there. Mode 0 changes nothing.
TEST_P(WizardDefaultSize, FitsToNinetyFivePercentOfTheScreenHeight)
{
    const FitCase c = GetParam();
    EXPECT_EQ(WizardWithHistory::fittedDefaultSize(c.requested, c.available, c.mode), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, WizardDefaultSize, ::testing::Values(
    FitCase{QSize(1280, 850), QSize(1920, 1040), 1, QSize(1487, 988)},
    FitCase{QSize(1280, 850), QSize(1920, 1040), 0, QSize(1280, 850)},
    FitCase{QSize(1300, 990), QSize(1920, 1040), 1, QSize(1300, 990)},
    FitCase{QSize(1300, 988), QSize(1920, 1040), 1, QSize(1300, 988)},
    FitCase{QSize(1800, 500), QSize(1920, 1040), 1, QSize(1824, 988)}));
// clang-format on

// A wizard placed before the window manager has framed it counts with its
// parent window's frame: moved to the top of the screen, its title bar stays
// on the screen instead of above it.
TEST(WizardPlacement, CountsWithTheParentsFrameUntilItHasItsOwn)
{
    const QMargins none;
    const QMargins parentFrame(1, 20, 1, 1);
    // Differs from the parent's frame on each side, so taking the wrong one shows. A frame of the
    // window's own goes before the parent's.
    const QMargins ownFrame(2, 24, 2, 2);
    // clang-format off
    const struct { QMargins own, parent, assumed; } margins[] = {
        {none, parentFrame, parentFrame},
        {ownFrame, parentFrame, ownFrame},
        {ownFrame, none, ownFrame},
        {none, none, none},
    };
    // clang-format on
    for (const auto& c : margins)
        EXPECT_EQ(WizardWithHistory::assumedFrameMargins(c.own, c.parent), c.assumed);

    // The frame is wanted at (16, 0). A framed window is moved by its frame's corner, so the point
    // is used as it is. Without a frame yet, the assumed left and top margins are added: 16 + 1
    // and 0 + 20 give (17, 20), which leaves room for the title bar.
    const QRect frameAtTop(16, 0, 1024, 768);
    // clang-format off
    const struct { bool framed; QMargins assumed; QPoint move; } moves[] = {
        {false, parentFrame, QPoint(17, 20)},
        {true, ownFrame, QPoint(16, 0)},
        {false, none, QPoint(16, 0)},
    };
    // clang-format on
    for (const auto& c : moves)
        EXPECT_EQ(WizardWithHistory::movePointForFrame(frameAtTop, c.framed, c.assumed), c.move) << c.framed;
}

// The window's size now, the size wished for, the two limits, and the size that should come out.
struct BoundCase
{
    QSize current, wanted, defaultSize, secondSize;
    QSize expected;
};

class WizardBoundedSize : public ::testing::TestWithParam<BoundCase>
{};

// Width and height are bounded separately. From 1000 x 700 towards 1305 x 595, the width grows to
// the upper limit 1300 and the height shrinks to the lower limit 600. A side already past its
// limit goes no further but may come back part of the way: 1400 towards 1500 stays 1400, and 1400
// towards 1350 gives 1350.
TEST_P(WizardBoundedSize, MovesTowardsTheWantedSizeWithinTheLimits)
{
    const BoundCase& c = GetParam();
    EXPECT_EQ(WizardWithHistory::boundedFrameSize(c.current, c.wanted, c.defaultSize, c.secondSize), c.expected);
}

// The value of a default QSize, and what secondSize() gives before it is set.
const QSize kUnset(-1, -1);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, WizardBoundedSize, ::testing::Values(
    // Within the limits the wanted size is reached.
    BoundCase{QSize(1000, 700), QSize(1200, 800), QSize(1300, 900), QSize(800, 600), QSize(1200, 800)},
    // Growth stops at the default size, shrinking at the second size.
    BoundCase{QSize(1000, 700), QSize(1400, 950), QSize(1300, 900), QSize(800, 600), QSize(1300, 900)},
    BoundCase{QSize(1000, 700), QSize(700, 500), QSize(1300, 900), QSize(800, 600), QSize(800, 600)},
    BoundCase{QSize(1000, 700), QSize(1305, 595), QSize(1300, 900), QSize(800, 600), QSize(1300, 600)},
    // A window already past a limit is not pulled back against the wish.
    BoundCase{QSize(1400, 950), QSize(1500, 1000), QSize(1300, 900), QSize(800, 600), QSize(1400, 950)},
    BoundCase{QSize(1400, 700), QSize(1350, 800), QSize(1300, 900), QSize(800, 600), QSize(1350, 800)},
    BoundCase{QSize(700, 500), QSize(650, 450), QSize(1300, 900), QSize(800, 600), QSize(700, 500)},
    // The order of the two sizes does not matter.
    BoundCase{QSize(1000, 700), QSize(1400, 950), QSize(800, 600), QSize(1300, 900), QSize(1300, 900)},
    BoundCase{QSize(900, 740), QSize(1100, 700), QSize(1024, 768), QSize(800, 728), QSize(1024, 728)},
    // Unset sizes do not bound; a single one is both limits.
    BoundCase{QSize(1000, 700), QSize(1400, 950), kUnset, kUnset, QSize(1400, 950)},
    BoundCase{QSize(1000, 700), QSize(1400, 950), QSize(1300, 900), kUnset, QSize(1300, 900)},
    BoundCase{QSize(1000, 700), QSize(1400, 500), kUnset, QSize(800, 600), QSize(1000, 600)},
    BoundCase{QSize(1000, 700), QSize(1000, 700), QSize(1300, 900), QSize(800, 600), QSize(1000, 700)}));
// clang-format on

TEST(WizardWithHistory, SecondSizeIsTheSmallestFrame)
{
    TestWizard wizard;
    EXPECT_EQ(wizard.secondSize(), QSize(-1, -1));
    wizard.setDefaultSize(QSize(640, 480), 0);
    wizard.setSecondSize(QSize(420, 330));
    EXPECT_EQ(wizard.secondSize(), QSize(420, 330));
    wizard.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pages[A]->shown == 1; }, 60000));
    // What the frame adds to the window's inside. It is measured after the page has settled, as
    // the frame may not be known earlier. minimumSize() counts the inside, while the second size
    // counts the frame.
    const QSize extras = wizard.frameGeometry().size() - wizard.geometry().size();
    EXPECT_EQ(wizard.minimumSize(), QSize(420, 330) - extras);
    EXPECT_EQ(wizard.frameGeometry().size(), QSize(640, 480));
}

// resizeBounded() takes and gives sizes of the window's inside, while the default and second size
// bound the frame; the test converts between them with the frame's extras.
TEST(WizardWithHistory, BoundedResizeReachesTheLimitAndLastsOverPageChanges)
{
    TestWizard wizard;
    wizard.setDefaultSize(QSize(640, 480), 0);
    wizard.setSecondSize(QSize(420, 330));
    wizard.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pages[A]->shown == 1; }, 60000));
    const QSize extras = wizard.frameGeometry().size() - wizard.geometry().size();
    wizard.resize(QSize(500, 400) - extras);
    ASSERT_EQ(wizard.frameGeometry().size(), QSize(500, 400));

    // As a frame this is 700 x 450. The width stops at the default 640 and the height is reached,
    // which gives 640 x 450.
    const QSize wanted = QSize(700, 450) - extras;
    const QSize reached = wizard.resizeBounded(wanted);
    EXPECT_EQ(reached, QSize(640, 450) - extras);
    EXPECT_EQ(wizard.size(), reached);
    // The returned size differs from the wanted one when a limit cut it, so a caller can tell that
    // it did not get all the room.
    EXPECT_NE(reached, wanted);

    wizard.next();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.pages[B]->shown == 1; }, 60000));
    // The page change must keep the bounded size and not go back to the default of 640 x 480.
    EXPECT_EQ(wizard.frameGeometry().size(), QSize(640, 450));

    // Reachable sizes are reached exactly.
    const QSize smaller = QSize(600, 430) - extras;
    EXPECT_EQ(wizard.resizeBounded(smaller), smaller);
    EXPECT_EQ(wizard.resizeBounded(QSize(100, 100)), QSize(420, 330) - extras);
}

// Takes the button's present text without the mnemonic sign and the arrows, so a sentence can name
// the button as the user sees it. A null wizard gives an empty name.
TEST(WizardWithHistory, ButtonNamesForInstructions)
{
    TestWizard wizard;
    wizard.setButtonText(QWizard::NextButton, QStringLiteral("&Next >"));
    wizard.setButtonText(QWizard::BackButton, QStringLiteral("< &Back"));
    wizard.setButtonText(QWizard::FinishButton, QStringLiteral("&Finish"));
    EXPECT_EQ(wizardButtonName(&wizard, QWizard::NextButton), QStringLiteral("Next"));
    EXPECT_EQ(wizardButtonName(&wizard, QWizard::BackButton), QStringLiteral("Back"));
    EXPECT_EQ(wizardButtonName(&wizard, QWizard::FinishButton), QStringLiteral("Finish"));
    EXPECT_EQ(wizardButtonName(nullptr, QWizard::NextButton), QString());
}

// A and B let the replay pass, and C, which does not, ends it. The resumed hook runs on C alone,
// the page handed back to the user.
TEST(WizardWithHistory, ResumeReplaysUntilAPageStops)
{
    TestWizard wizard;
    wizard.pages[A]->autoAdvance = true;
    wizard.pages[B]->autoAdvance = true;
    bool sawInvisibleReplay = false;
    // Looks at the wizard in the middle of the replay: it is transparent and the resume dialog is
    // what the user sees.
    wizard.pages[B]->onShownHook = [&] {
        sawInvisibleReplay = wizard.isResuming() && wizard.windowOpacity() == 0.0 && wizard.pages[B]->isResuming()
                             && wizard.resumeDialog() && wizard.resumeDialog()->isVisible();
    };
    bool checked = false;
    Poller poller(wizard, [&] {
        if (wizard.isResuming() || wizard.currentId() != C)
            return false;
        // Expectations inside the poller don't run if the deadline ends the wizard first; this
        // flag makes that fail.
        checked = true;
        EXPECT_TRUE(wizard.justResumed());
        EXPECT_TRUE(wizard.wasResumed());
        EXPECT_EQ(wizard.pages[C]->resumed, 1);
        EXPECT_EQ(wizard.pages[A]->resumed, 0);
        EXPECT_EQ(wizard.resumeDialog(), nullptr);
        EXPECT_EQ(wizard.windowOpacity(), 1.0);
        EXPECT_NE(wizard.pos(), QPoint(10000, 10000));
        // Ends the modal loop, so execResuming() returns Accepted.
        wizard.accept();
        return true;
    });
    EXPECT_EQ(wizard.execResuming(2, QString(), QString()), QDialog::Accepted);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(sawInvisibleReplay);
}

TEST(WizardWithHistory, JustResumedEndsWithTheNextPageChange)
{
    TestWizard wizard;
    wizard.pages[A]->autoAdvance = true;
    // The replay passes A and stops at B. The next page change, to C, ends the just-resumed state.
    Poller poller(wizard, [&] {
        if (wizard.isResuming() || !wizard.justResumed())
            return false;
        wizard.next();
        EXPECT_FALSE(wizard.justResumed());
        wizard.accept();
        return true;
    });
    // The first argument does not hold the replay back: with 0 the wizard still goes from A to B.
    wizard.execResuming(0, QString(), QString());
    EXPECT_EQ(wizard.currentId(), C);
}

// B wants to go on but is incomplete, so Next is disabled and the replay cannot pass it. The
// page's own error is told first, then the general message, and the wizard stays open on B.
TEST(WizardWithHistory, ResumeStopsWithAMessageWhenNextIsDisabled)
{
    setTranslator([](const std::string& key) { return QStringLiteral("t:") + QString::fromStdString(key); });
    TestWizard wizard;
    wizard.pages[A]->autoAdvance = true;
    wizard.pages[B]->autoAdvance = true;
    wizard.pages[B]->complete = false;
    wizard.pages[B]->setErrorMessage(QStringLiteral("The strip could not be read."));
    QStringList messages;
    Poller poller(wizard, [&] {
        // The modal widget may also be the wizard or the resume dialog; for those the cast gives
        // null and no box is counted.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            messages << box->windowTitle() + QLatin1Char('|') + box->text();
            // Messages about the failed replay have to be seen, unlike boxes opened while it runs.
            EXPECT_EQ(box->windowOpacity(), 1.0);
            box->accept();
            return false;
        }
        if (messages.size() < 2)
            return false;
        EXPECT_EQ(wizard.currentId(), B);
        EXPECT_FALSE(wizard.isResuming());
        // A replay that broke off does not count as resumed: neither this state is set nor the
        // page's resumed hook called.
        EXPECT_FALSE(wizard.justResumed());
        EXPECT_EQ(wizard.pages[B]->resumed, 0);
        EXPECT_EQ(wizard.windowOpacity(), 1.0);
        EXPECT_TRUE(wizard.isVisible());
        wizard.reject();
        return true;
    });
    wizard.execResuming(3, QString(), QString());
    EXPECT_EQ(messages, QStringList({"t:ERROR|The strip could not be read.",
                                     "t:MESSAGE|t:UNEXPECTED ERROR WHEN RESUMING WIZARD"}));
    setTranslator(TranslatorFunction());
}

TEST(WizardWithHistory, BoxesOpenedDuringTheReplayStayInvisible)
{
    TestWizard wizard;
    wizard.pages[A]->autoAdvance = true;
    std::vector<double> opacities;
    // Opens a box and, 20 ms into its loop, notes its opacity and accepts it. The timer is bound
    // to the box, so it can't fire after the box is gone.
    auto ask = [&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Q"), QStringLiteral("?"), QMessageBox::Ok, &wizard);
        QTimer::singleShot(20, &box, [&] {
            opacities.push_back(box.windowOpacity());
            box.accept();
        });
        box.exec();
    };
    wizard.pages[A]->onShownHook = ask;
    // Waits until the box from A's hook is answered and the replay has ended; then the same box is
    // opened again for comparison. Qt does not fire this timer again while its step still runs, so
    // that second box is opened once.
    Poller poller(wizard, [&] {
        if (opacities.size() < 1 || wizard.isResuming())
            return false;
        ask();
        wizard.accept();
        return true;
    });
    wizard.execResuming(1, QString(), QString());
    // The box of A came during the replay, the second one after it ended.
    EXPECT_EQ(opacities, std::vector<double>({0.0, 1.0}));
}

TEST(WizardResumeDialog, ShowsTheApplicationNameAndTheResumeText)
{
    // An empty title falls back to the application's name, so the test sets one.
    QCoreApplication::setApplicationName(QStringLiteral("Chromaplan"));
    QWidget wizard;
    WizardResumeDialog dialog(&wizard, QString(), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Chromaplan"));
    EXPECT_EQ(dialog.labelText(), QStringLiteral("RESUMING WIZARD..."));
    EXPECT_EQ(dialog.minimumSize(), QSize(300, 100));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.maximum(), 100);
    // With four steps, one advance gives 25 of 100. The five that follow make six in all, but the
    // count stops at 4 and the bar at 100.
    dialog.setStepsTotal(4);
    dialog.advance();
    EXPECT_EQ(dialog.value(), 25);
    for (int i = 0; i < 5; ++i)
        dialog.advance();
    EXPECT_EQ(dialog.stepsDone(), 4);
    EXPECT_EQ(dialog.value(), 100);
    WizardResumeDialog titled(&wizard, QStringLiteral("Title"), QStringLiteral("Text"));
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(titled.labelText(), QStringLiteral("Text"));
}

// Inserting moves an index out of range to the nearest end; removing ignores it, so a wrong index
// can't take away another step.
TEST(WizardSteps, InsertAndRemoveClampOrIgnoreIndexes)
{
    WizardStepGroup group(QStringLiteral("G"));
    auto s1 = boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("1")));
    auto s2 = boost::shared_ptr<WizardStep>(new WizardStep(QStringLiteral("2")));
    group.addStep(s1);
    group.insertStep(s2, 99);
    EXPECT_EQ(group.stepAt(1), s2);
    group.removeStepAt(5);
    group.removeStepAt(-1);
    EXPECT_EQ(group.stepCount(), 2);
    group.removeStepAt(0);
    EXPECT_EQ(group.stepAt(0), s2);

    WizardStep step(QStringLiteral("S"), 4, nullptr);
    auto e = boost::shared_ptr<WizardStepPage>(new WizardStepPage);
    e->id = 9;
    // Inserted in front, so page 4 from the constructor moves to index 1; removing index 0
    // afterwards leaves page 4.
    step.insertPage(e, 0);
    EXPECT_EQ(step.pageIdAt(0), 9);
    EXPECT_EQ(step.indexOfPage(4), 1);
    EXPECT_EQ(step.indexOfPage(5), -1);
    step.removePageAt(0);
    EXPECT_EQ(step.pageCount(), 1);

    WizardStepGroups groups;
    auto g = boost::shared_ptr<WizardStepGroup>(new WizardStepGroup(QStringLiteral("x")));
    // -3 goes to the front and 42 to the end. The same group may be in the list twice; nothing
    // filters it out.
    insertStepGroup(groups, g, -3);
    insertStepGroup(groups, g, 42);
    EXPECT_EQ(groups.size(), 2u);
}

} // namespace

#include "AppServices/ErrorLogger.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/TestSupport.h"

#include <fstream>
#include <sstream>

namespace {

// Reads the bytes as they are, without changing line ends. A file that can't be opened gives an
// empty text, so a search in it fails instead of throwing.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// By keyboard alone: Return on a page goes on as Next does, and Escape
// ends the wizard, which the log tells as the user's doing.
TEST(WizardWithHistory, ReturnGoesOnAndEscapeEndsTheWizardAsTheUsersDoingInTheLog)
{
    TempFolder dir;
    setLoggingFolder(dir.str());
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    TestWizard wizard;
    wizard.setWindowTitle(QStringLiteral("Refine inks"));
    // Both start at values the expectations refuse, so the test fails if the timer's steps did not
    // run.
    int pageAfterReturn = -1;
    bool visibleAfterEscape = true;
    // exec() blocks, so the keys are sent from a timer that fires as soon as its loop runs.
    QTimer::singleShot(0, &wizard, [&] {
        wizard.activateWindow();
        QApplication::setActiveWindow(&wizard);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &wizard;
        QTest::keyClick(focus, Qt::Key_Return);
        pageAfterReturn = wizard.currentId();
        // Asked again, because the page change may have moved the keyboard.
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : &wizard;
        QTest::keyClick(focus, Qt::Key_Escape);
        visibleAfterEscape = wizard.isVisible();
        // If Escape did not end the wizard, this does, so the test fails on its expectations and
        // does not hang in exec().
        if (visibleAfterEscape)
            wizard.done(QDialog::Rejected);
    });
    EXPECT_EQ(wizard.exec(), QDialog::Rejected);
    EXPECT_EQ(pageAfterReturn, B);
    EXPECT_FALSE(visibleAfterEscape);
    EXPECT_NE(fileText(logger->logFilePath()).find("Refine inks: ended by the user"), std::string::npos)
        << fileText(logger->logFilePath());
    // The logger and the folder hold for the whole process; both are put back so that later tests
    // do not log into the temporary folder.
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

} // namespace

namespace {

void pressKey(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }

// The application has no focus widget while none of its windows is active; the window's own is
// then asked, which is the one that would get the keyboard.
QWidget* keyboardOf(QWidget& window)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : window.focusWidget();
}

} // namespace

// A page opens with the keyboard on the choice that is checked, not on the
// first of the group: Space there would change the choice the page shows.
TEST(WizardWithHistory, APageOpensOnItsCheckedChoice)
{
    TestWizard wizard;
    // Radio buttons with the same parent exclude each other without a group. The checked one is
    // the last, so focus on the first by tab order would be noticed.
    auto* visually = new QRadioButton(QStringLiteral("Visually"), wizard.pages[B]);
    auto* automatically = new QRadioButton(QStringLiteral("Automatically"), wizard.pages[B]);
    auto* manually = new QRadioButton(QStringLiteral("Manually"), wizard.pages[B]);
    auto* layout = new QVBoxLayout(wizard.pages[B]);
    for (QRadioButton* b : {visually, automatically, manually})
        layout->addWidget(b);
    // And the same in a button group of a page of its own.
    QButtonGroup group;
    auto* first = new QRadioButton(QStringLiteral("First"), wizard.pages[C]);
    auto* second = new QRadioButton(QStringLiteral("Second"), wizard.pages[C]);
    auto* columns = new QHBoxLayout(wizard.pages[C]);
    columns->addWidget(first);
    columns->addWidget(second);
    group.addButton(first);
    group.addButton(second);
    manually->setChecked(true);
    second->setChecked(true);
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    // Puts the keyboard on Next, so Return presses it and goes on from the page.
    wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
    pressKey(keyboardOf(wizard), Qt::Key_Return);
    // Lets the events of the page change run, since the keyboard may be placed only then.
    QCoreApplication::processEvents();
    ASSERT_EQ(wizard.currentId(), int(B));
    EXPECT_EQ(keyboardOf(wizard), manually);
    // Space on the checked button changes nothing. On the first one it would have checked that and
    // unchecked this.
    pressKey(keyboardOf(wizard), Qt::Key_Space);
    EXPECT_TRUE(manually->isChecked());
    wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
    pressKey(keyboardOf(wizard), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(wizard.currentId(), int(C));
    EXPECT_EQ(keyboardOf(wizard), second);
}

// The last page, which holds no control, opens with the keyboard on Finish
// once Finish can be pressed: Return there must not toggle the steps.
TEST(WizardWithHistory, TheLastPageOpensOnFinishNotOnTheStepsToggle)
{
    // Finish may be enabled when the page opens or only in its shown hook, after the focus was
    // first placed; the keyboard has to end on Finish both ways.
    for (const bool completeAtOnce : {true, false}) {
        SCOPED_TRACE(completeAtOnce ? "Finish enabled at once" : "Finish enabled as the page settles");
        TestWizard wizard;
        // Makes D offer Finish. The label added to it takes no keyboard, so the page itself holds
        // nothing to focus.
        wizard.pages[D]->setFinalPage(true);
        new QLabel(QStringLiteral("Congratulations"), wizard.pages[D]);
        wizard.pages[D]->complete = completeAtOnce;
        wizard.pages[D]->onShownHook = [&wizard] { wizard.pages[D]->setComplete(true); };
        wizard.show();
        QApplication::setActiveWindow(&wizard);
        for (int id : {B, C, D}) {
            wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
            pressKey(keyboardOf(wizard), Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(wizard.currentId(), id);
        }
        QAbstractButton* finish = wizard.button(QWizard::FinishButton);
        ASSERT_TRUE(finish->isEnabled());
        EXPECT_EQ(keyboardOf(wizard), finish);
        // Accepted proves that Return pressed Finish; the steps still being visible proves that it
        // did not press the toggle.
        pressKey(keyboardOf(wizard), Qt::Key_Return);
        EXPECT_TRUE(wizard.stepsVisible());
        EXPECT_EQ(wizard.result(), int(QDialog::Accepted));
    }
}

// Back from a dialog a link opened, by Return or a click, the keyboard is
// on what goes on: the wizard's Next, or the dialog's default button; a
// link that opens nothing keeps the keyboard.
TEST(LinkDialogs, BackFromALinksDialogTheKeyboardIsOnWhatGoesOn)
{
    // Covers the place of the link, whether it opens a dialog, and how it is activated. Both
    // windows are made for each case, but just one is shown.
    struct Case
    {
        const char* name;
        bool inWizard;
        bool opensDialog;
        bool byClick;
    };
    const Case cases[] = {
        {"wizard page, Return, dialog", true, true, false},
        {"wizard page, click, dialog", true, true, true},
        {"dialog, Return, dialog", false, true, false},
        {"wizard page, Return, nothing", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWizard wizard;
        QDialog window;
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        ok->setDefault(true);
        QWidget* parent = c.inWizard ? static_cast<QWidget*>(wizard.pages[A]) : &window;
        auto* link = new QLabel(QStringLiteral("<a href=\"x\">Set tolerances</a>"), parent);
        makeLinksKeyboardAccessible(link);
        int opened = 0;
        QObject::connect(link, &QLabel::linkActivated, [&] {
            ++opened;
            if (!c.opensDialog)
                return;
            QDialog dialog(link);
            // Fires once the dialog's loop runs and closes it, so exec() returns and the keyboard
            // goes back to the window.
            QTimer::singleShot(0, &dialog, &QDialog::reject);
            dialog.exec();
        });
        QWidget& shown = c.inWizard ? static_cast<QWidget&>(wizard) : window;
        shown.show();
        QApplication::setActiveWindow(&shown);
        link->setFocus(Qt::TabFocusReason);
        // The keyboard has to start on the link, or the case where it stays there would prove
        // nothing.
        ASSERT_EQ(keyboardOf(shown), link);
        if (c.byClick) {
            // Where the link's text is drawn.
            const QPoint at(link->contentsRect().left() + 10, link->contentsRect().center().y());
            // A click beside the text would not activate the link, so the point lies a little
            // inside the left edge, at the middle height where the label draws its line.
            QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            pressKey(link, Qt::Key_Return);
        }
        EXPECT_EQ(opened, 1);
        QWidget* goesOn = c.inWizard ? static_cast<QWidget*>(wizard.button(QWizard::NextButton)) : ok;
        // With a dialog opened, the keyboard is on Next or on the default button; with nothing
        // opened, it stays on the link.
        EXPECT_EQ(keyboardOf(shown), c.opensDialog ? goesOn : link);
        // A link the keyboard left shows no mark of it.
        if (c.opensDialog && !c.byClick)
            EXPECT_EQ(link->selectionStart(), -1);
    }
}
