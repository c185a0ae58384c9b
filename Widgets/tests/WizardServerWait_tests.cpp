// The wait of a wizard page's step on a server: the wizard's cancel waits
// with it, and the step learns whether its page and run are still there.
#include "Widgets/WizardServerWait.h"

#include "AppServices/PostToGuiThread.h"
#include "Widgets/WizardHistory.h"

#include <QApplication>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Work that waits until what the GUI thread was handed has run there, as a
// server's answer comes after the window's events went on.
void waitWhileTheGuiThreadRuns(const std::function<void()>& onTheGuiThread)
{
    std::atomic<bool> ran{false};
    offGuiThread([&] {
        runOnGuiThread(
            [&] {
                onTheGuiThread();
                ran = true;
            },
            false);
        for (int i = 0; i < 60000 && !ran; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

// What the events of the wait do to the wizard, and what the step then
// learns: nothing ends the run; a cancel (the close box, Escape) waits with
// the step and the window stays; the run ended by code, the page taken out
// and deleted, or the wizard deleted, each end it.
TEST(WizardServerWait, TheCancelWaitsWithTheStepAndTheStepLearnsWhetherItsRunIsStillThere)
{
    // clang-format off
    const struct { const char* what; int action; bool ended; bool visible; } cases[] = {
        {"nothing", 0, false, true},
        {"the window's close", 1, false, true},
        {"a reject", 2, false, true},
        {"done by code", 3, true, false},
        {"the page deleted", 4, true, true},
        {"the wizard deleted", 5, true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto* wizard = new WizardWithHistory;
        QPointer<WizardWithHistory> alive(wizard);
        auto* page = new WizardWithHistoryPage;
        wizard->addPage(page);
        wizard->addPage(new WizardWithHistoryPage);
        wizard->show();
        bool ended = false, blockedDuring = false;
        {
            const WizardServerWait wait(page);
            waitWhileTheGuiThreadRuns([&] {
                blockedDuring = wizard->rejectBlocked();
                switch (c.action) {
                case 1: wizard->close(); break;
                case 2: wizard->reject(); break;
                case 3: wizard->done(QDialog::Rejected); break;
                case 4:
                    wizard->removePage(wizard->currentId());
                    delete page;
                    break;
                case 5: delete wizard; break;
                default: break;
                }
            });
            ended = wait.runEnded();
        }
        EXPECT_TRUE(blockedDuring) << c.what;
        EXPECT_EQ(ended, c.ended) << c.what;
        EXPECT_EQ(alive && alive->isVisible(), c.visible) << c.what;
        if (alive) {
            EXPECT_FALSE(alive->rejectBlocked()) << c.what << ": the cancel stays blocked after the step";
            delete alive.data();
        }
    }
}

// A page shown in no wizard (a test's, a dialog's) has no run to end: only
// its own deletion ends the step.
TEST(WizardServerWait, APageInNoWizardEndsOnlyWithItsDeletion)
{
    auto page = std::make_unique<WizardWithHistoryPage>();
    {
        const WizardServerWait wait(page.get());
        waitWhileTheGuiThreadRuns([] {});
        EXPECT_FALSE(wait.runEnded());
    }
    const WizardServerWait wait(page.get());
    waitWhileTheGuiThreadRuns([&] { page.reset(); });
    EXPECT_TRUE(wait.runEnded());
}

} // namespace
