// The application's preferences dialog: its four panes and the restart
// question after OK.
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/CplPreferencesDialog.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/WindowController.h"

#include "MessageBoxAnswerer.h"
#include "ProofingTestSupport.h"
#include "WindowTestSupport.h"

#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QRadioButton>
#include <QSettings>

namespace {

using namespace ProofingTest;

// Compares pairs of settings through a static function, so no dialog is needed and the shared
// preferences stay untouched.
TEST(CplPreferencesDialog, RestartIsNeededWhenTheLocationChanged)
{
    // The logon before is always "pw", so a row changes the password by giving another one. A new
    // password alone counts with source 1 but not with source 2, while a change of source counts
    // even with equal machines.
    struct Case
    {
        const char* what;
        int sourceBefore, sourceNow;
        const char* machineBefore;
        const char* machineNow;
        const char* passwordNow;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing changed",              2, 2, "pc-1", "pc-1", "pw",  false},
        {"remote computer changed",      2, 2, "pc-1", "pc-2", "pw",  true},
        {"password, remote source",      2, 2, "pc-1", "pc-1", "new", false},
        {"password, server source",      1, 1, "pc-1", "pc-1", "new", true},
        {"source changed",               0, 1, "",     "",     "pw",  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColorSettingsPreferences before, now;
        before.setSource(c.sourceBefore);
        before.setRemoteMachine(c.machineBefore);
        now.setSource(c.sourceNow);
        now.setRemoteMachine(c.machineNow);
        TaskaraPreferences logOnBefore, logOnNow;
        logOnBefore.setPassword("pw");
        logOnNow.setPassword(c.passwordNow);
        EXPECT_EQ(CplPreferencesDialog::locationChanged(before, logOnBefore, now, logOnNow), c.expected) << c.what;
    }
    // Both are at their defaults apart from the folder path, so that difference alone must be
    // enough.
    ColorSettingsPreferences a, b;
    a.setDgcFolderPath("/dgc-1");
    b.setDgcFolderPath("/dgc-2");
    EXPECT_TRUE(CplPreferencesDialog::locationChanged(a, TaskaraPreferences(), b, TaskaraPreferences()));
}

// The dialog works on the shared preferences object, so the fixture copies it, puts it into a
// known state and restores it afterwards. Source 2 is used because a changed remote computer then
// calls for a restart.
class CplPreferencesDialogTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // Must be taken before the setters below, or the test values would be restored as the
        // original ones.
        m_saved = *ColorSettingsPreferences::instance();
        ColorSettingsPreferences::instance()->setSource(2);
        ColorSettingsPreferences::instance()->setRemoteMachine("pc-1");
    }
    void TearDown() override
    {
        *ColorSettingsPreferences::instance() = m_saved;
        // An accepted dialog also writes to QSettings, so restoring the object alone would leave
        // the test's machine name in the store.
        ColorSettingsPreferences::instance()->save();
        LoggedTest::TearDown();
    }
    // Changes the remote computer on the colour-settings pane.
    static void typeRemoteComputer(CplPreferencesDialog& dialog, const char* machine)
    {
        PreferencesPane* pane = dialog.paneById(DatabasePaneId);
        // In a helper function, ASSERT_NE leaves only the helper. The calling test goes on, with
        // the failure recorded.
        ASSERT_NE(pane, nullptr);
        dialog.setCurrentPane(pane);
        pane->findChild<QLineEdit*>("REMOTE COMPUTER EDIT")->setText(machine);
    }

    // No stands for restarting later and Yes for restarting now. As a fixture member, it is in
    // place before any dialog is built.
    MessageBoxAnswerer boxes{QMessageBox::No};

private:
    ColorSettingsPreferences m_saved;
};

TEST_F(CplPreferencesDialogTest, AddsTheFourPanesInOrderWithGeneralCurrent)
{
    CplPreferencesDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), "PREFERENCES DIALOG");
    // Stops the test on a wrong count, so the loop below cannot ask for a pane that does not
    // exist.
    ASSERT_EQ(dialog.paneCount(), 4);
    const int ids[] = {GeneralPaneId, ServersPaneId, DatabasePaneId, SpectrophotometerPaneId};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.paneAt(i)->id(), ids[i]);
    EXPECT_EQ(dialog.currentPane()->id(), GeneralPaneId);
}

TEST_F(CplPreferencesDialogTest, ChangedRemoteComputerAsksAndRestartLaterKeepsTheSettings)
{
    CplPreferencesDialog dialog(nullptr);
    // Counted after the dialog is built, because the panes may show boxes of their own while
    // loading. Only the restart question may be added from here on.
    const qsizetype before = boxes.texts().size();
    typeRemoteComputer(dialog, "pc-2");
    dialog.accept();
    ASSERT_EQ(boxes.texts().size(), before + 1);
    EXPECT_EQ(boxes.texts().back(),
              translateToQString("THE LOCATION OF THE COLOR SETTINGS HAS BEEN CHANGED. THE APPLICATION NEEDS TO BE "
                                 "RESTARTED TO APPLY THE CHANGES. DO YOU WANT TO RESTART NOW?"));
    EXPECT_TRUE(boxes.buttonTexts().back().contains(translateToQString("RESTART LATER")));
    EXPECT_TRUE(boxes.buttonTexts().back().contains(translateToQString("RESTART NOW")));
    // Putting off the restart does not undo the change: the new machine is expected both in the
    // shared preferences and in the stored settings.
    EXPECT_FALSE(dialog.restartRequested());
    EXPECT_EQ(ColorSettingsPreferences::instance()->remoteMachine(), "pc-2");
    EXPECT_EQ(QSettings().value("ColorSettingsRemoteMachine").toString(), "pc-2");

    // This dialog starts from the stored "pc-2", so "pc-3" is a change again and brings the
    // question back.
    CplPreferencesDialog again(nullptr);
    boxes.setAnswer(QMessageBox::Yes);
    typeRemoteComputer(again, "pc-3");
    again.accept();
    EXPECT_TRUE(again.restartRequested());
}

TEST_F(CplPreferencesDialogTest, ChangeTakenBackOrCancelledAsksNothing)
{
    {
        CplPreferencesDialog dialog(nullptr);
        const qsizetype before = boxes.texts().size();
        typeRemoteComputer(dialog, "pc-2");
        // The final value equals the one the dialog started with. The question depends on that
        // comparison, not on whether something was typed in between.
        typeRemoteComputer(dialog, "pc-1");
        dialog.accept();
        EXPECT_EQ(boxes.texts().size(), before);
    }
    CplPreferencesDialog dialog(nullptr);
    const qsizetype before = boxes.texts().size();
    typeRemoteComputer(dialog, "pc-2");
    dialog.reject();
    EXPECT_EQ(boxes.texts().size(), before);
    EXPECT_EQ(ColorSettingsPreferences::instance()->remoteMachine(), "pc-1");
}

// Triggering the action blocks in the dialog's own event loop, so a timer started beforehand has
// to find the dialog, note its name and parent, and close it.
TEST_F(CplPreferencesDialogTest, PreferencesActionRunsTheDialogOverItsWindow)
{
    WindowController* window = Application::instance()->createWindow();
    QString name;
    QObject* parent = nullptr;
    // The message boxes the panes show while loading are answered by the
    // answerer; this waits for the dialog itself.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Another modal widget may be in front, or none at all; the timer then simply tries again
        // after 5 ms.
        if (!dialog || dialog->objectName() != "PREFERENCES DIALOG")
            return;
        name = dialog->objectName();
        parent = dialog->parent();
        // Ends the modal loop, which lets trigger() below return. The values are noted first
        // because the dialog need not exist after that.
        dialog->reject();
    });
    poll.start();
    window->actions()->action(ActionId::Preferences)->trigger();
    poll.stop();
    EXPECT_EQ(name, "PREFERENCES DIALOG");
    EXPECT_EQ(parent, window->mainWindow());
    closeAllMainWindowsAndSettle();
}

} // namespace
