// The colour-settings pane: the radio of each stored source, the folders
// each choice resolves to, the remote-computer check and what is saved.
#include "Controller/ColorSettingsPreferencesPane.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/TaskaraControl.h"
#include "Controller/WorkflowServerAccess.h"

#include "PaneTestSupport.h"
#include "ProofingTestSupport.h"

#include "AppServices/OffGuiThread.h"
#include "Peers/WorkflowServer/WorkflowCredentials.h"
#include "Peers/WorkflowServer/WorkflowSite.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/TaskaraPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQMWare/zqm_tclient.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace ProofingTest;

QString tr(const char* key) { return translateToQString(key); }

class ColorSettingsPaneTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_savedColour = *ColorSettingsPreferences::instance();
        m_savedTaskara = *TaskaraPreferences::instance();
        shares = scratch("pane-shares");
        setenv("ZQ_NETWORK_SHARES", shares.c_str(), 1);
        unsetenv("ZQ_DATA_CMS_V010");
        unsetenv("ZQ_DATA_DGC_V010");
    }
    void TearDown() override
    {
        // No look-up of a test outlives it.
        waitForOffGuiWork(std::chrono::minutes(5));
        QCoreApplication::sendPostedEvents();
        setWorkflowServerAccess({});
        *ColorSettingsPreferences::instance() = m_savedColour;
        *TaskaraPreferences::instance() = m_savedTaskara;
        unsetenv("ZQ_NETWORK_SHARES");
        unsetenv("ZQ_DATA_DGC_V010");
        std::error_code ec;
        fs::remove_all(shares, ec);
        LoggedTest::TearDown();
    }
    // A dialog with the pane, loaded from the stored source.
    void open(int source, const char* machine = "")
    {
        ColorSettingsPreferences::instance()->setSource(source);
        ColorSettingsPreferences::instance()->setRemoteMachine(machine);
        pane = openPaneInNewDialog<ColorSettingsPreferencesPane>(dialog);
    }
    template <class T>
    T* child(const char* name)
    {
        return namedChild<T>(pane, name);
    }
    QString pathText(const char* name) { return child<WarningWidget>(name)->label()->text(); }
    bool pathWarns(const char* name) { return child<WarningWidget>(name)->hasWarning(); }

    fs::path shares;
    std::unique_ptr<PreferencesDialog> dialog;
    ColorSettingsPreferencesPane* pane = nullptr;

private:
    ColorSettingsPreferences m_savedColour;
    TaskaraPreferences m_savedTaskara;
};

// Runs the GUI thread's events until no background look-up runs and what
// the look-ups handed to the GUI thread has arrived; answers how many times
// a 10-ms timer ticked meanwhile.
int awaitLookUps()
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    while (!waitForOffGuiWork(std::chrono::milliseconds(0)))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return ticks;
}

// A log-on the test lets answer when it says: the workflow server's look-up
// holds until then.
class HeldLogOn
{
public:
    WorkflowServerAccess access()
    {
        WorkflowServerAccess a;
        a.login = [this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_asked;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_released; });
            return 0;
        };
        a.colorSettingsFolder = [](std::string& folder, bool) {
            folder = "/server/cms";
            return true;
        };
        a.curveFolder = [](std::string& folder, bool) {
            folder = "/server/dgc";
            return true;
        };
        return a;
    }
    void awaitAsked(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_asked >= count; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    ~HeldLogOn() { release(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_asked = 0;
    bool m_released = false;
};

// Clicks OK in the next message box and records its icon and text.
void answerNextBox(QMessageBox::Icon* icon, QString* text)
{
    QTimer::singleShot(0, [icon, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *icon = box->icon();
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

TEST_F(ColorSettingsPaneTest, StoredSourceChecksItsRadio)
{
    // clang-format off
    const struct { int source; const char* checked; } cases[] = {
        {0, "ON LOCAL COMPUTER"}, {1, "OBTAIN FROM VANTREL SERVER"}, {2, "ON REMOTE COMPUTER:"},
        {3, "ON LOCAL COMPUTER"}, {5, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        open(c.source);
        for (const char* name : {"ON LOCAL COMPUTER", "OBTAIN FROM VANTREL SERVER", "ON REMOTE COMPUTER:"})
            EXPECT_EQ(child<QRadioButton>(name)->isChecked(), c.checked && std::string(c.checked) == name)
                << c.source << " " << name;
        const bool remote = c.source == 2;
        EXPECT_EQ(child<QLineEdit>("REMOTE COMPUTER EDIT")->isEnabled(), remote);
        EXPECT_EQ(child<QPushButton>("CHECK")->isEnabled(), remote);
    }
    // Source 5 resolves to nothing: two empty plain messages.
    EXPECT_EQ(pathText("CMS PATH DETAILS"), "");
    EXPECT_FALSE(pathWarns("CMS PATH DETAILS"));
    EXPECT_FALSE(child<WarningWidget>("RESTART WARNING")->label()->text().isEmpty());
}

TEST_F(ColorSettingsPaneTest, EachChoiceShowsItsFoldersOrWarnings)
{
    TaskaraPreferences::instance()->setServer("wf-host");
    WorkflowServerAccess refusing;
    refusing.login = [] { return 2; };
    setWorkflowServerAccess(refusing);
    setenv("ZQ_DATA_DGC_V010", "/curves", 1);

    // No remote computer named: the warning says so, not a name cut off
    // after its colon.
    open(2, "");
    EXPECT_EQ(pathText("CMS PATH DETAILS"),
              tr("NO REMOTE COMPUTER IS NAMED. ENTER THE NAME OF THE COMPUTER THAT SHARES THE FOLDERS."));
    EXPECT_TRUE(pathWarns("DGC PATH DETAILS"));

    child<QRadioButton>("OBTAIN FROM VANTREL SERVER")->setChecked(true);
    EXPECT_EQ(child<QLabel>("VANTREL SERVER NAME")->text(), "wf-host");
    awaitLookUps();
    EXPECT_EQ(pathText("DGC PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "wf-host"));

    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("typed");
    child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
    // The variable this computer lacks is named, whatever the remote edit
    // holds.
    EXPECT_EQ(pathText("CMS PATH DETAILS"),
              tr("THE ENVIRONMENT VARIABLE %1 THAT NAMES THIS FOLDER IS NOT SET ON THIS COMPUTER.")
                  .replace("%1", "ZQ_DATA_CMS_V010"));
    EXPECT_EQ(pathText("DGC PATH DETAILS"), "/curves");
    EXPECT_FALSE(pathWarns("DGC PATH DETAILS"));

    child<QRadioButton>("ON REMOTE COMPUTER:")->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("press-pc");
    pane->onRemoteComputerEdited();
    EXPECT_EQ(pathText("CMS PATH DETAILS"), QString::fromStdString((shares / "press-pc/zq_data_cms_v010").string()));
    // The stored choice is untouched until the dialog is accepted.
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 2);
    EXPECT_EQ(ColorSettingsPreferences::instance()->remoteMachine(), "");
}

TEST_F(ColorSettingsPaneTest, CheckReportsOnlyTheUnreachableShare)
{
    fs::create_directories(shares / "press-pc" / "zq_data_dgc_v010");
    open(2, "press-pc");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    answerNextBox(&icon, &text);
    child<QPushButton>("CHECK")->click();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, tr("COULD NOT CONNECT TO COLOR SETTINGS FOLDER."));
    EXPECT_TRUE(pathWarns("CMS PATH DETAILS"));
    EXPECT_FALSE(child<WarningWidget>("CMS PATH DETAILS")->toolTip().isEmpty());
    EXPECT_FALSE(pathWarns("DGC PATH DETAILS"));
    EXPECT_TRUE(child<WarningWidget>("DGC PATH DETAILS")->toolTip().isEmpty());

    fs::create_directories(shares / "press-pc" / "zq_data_cms_v010");
    answerNextBox(&icon, &text);
    child<QPushButton>("CHECK")->click();
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(text, tr("SUCCESSFULLY CONNECTED TO REMOTE COMPUTER."));
    EXPECT_TRUE(child<WarningWidget>("CMS PATH DETAILS")->toolTip().isEmpty());
}

TEST_F(ColorSettingsPaneTest, SaveStoresTheChoiceAndNeverSourceThree)
{
    open(3);
    dialog->accept();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 0);
    EXPECT_EQ(QSettings().value("ColorSettingsSource").toInt(), 0);

    open(0);
    child<QRadioButton>("ON REMOTE COMPUTER:")->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("press-pc");
    dialog->accept();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 2);
    EXPECT_EQ(QSettings().value("ColorSettingsRemoteMachine").toString(), "press-pc");

    open(1);
    child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
    dialog->reject();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 1);
}

// The pane opened (its constructor loads it), shown and chosen against a
// workflow server that takes the connection and never greets: nothing of
// it waits on the GUI thread, whose events go on while the look-up waits
// out the greeting's time-outs; the failure is then told, and once a server
// answers its folders are shown.
TEST_F(ColorSettingsPaneTest,
       ASilentWorkflowServerHoldsUpNeitherTheOpeningNorTheShowingAndItsFoldersFollowOnceOneAnswers)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string users = dir.filePath("users").toStdString();
    ASSERT_TRUE(WorkflowCredentials::AddUser(users, "anna@127.0.0.1", "pw-7"));
    WorkflowServer::Settings settings;
    settings.credentialsFile = users;
    settings.cmsRoot = dir.filePath("cms").toStdString();
    settings.dgcRoot = dir.filePath("dgc").toStdString();
    WorkflowSite site(settings);
    TaskaraPreferences::instance()->setServer("127.0.0.1");
    TaskaraPreferences::instance()->setUserName("anna");
    TaskaraPreferences::instance()->setPassword("pw-7");
    auto control = std::make_shared<TaskaraControl>();
    WorkflowServerAccess access;
    access.login = [control] { return int(control->login()); };
    access.colorSettingsFolder = [control](std::string& f, bool c) { return control->getColorSettingsFolder(f, c); };
    access.curveFolder = [control](std::string& f, bool c) { return control->getCurveFolder(f, c); };
    setWorkflowServerAccess(access);

    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    ZQM_TClient::SetLocatorPort(silent.port());

    open(1);
    // The constructor came back with the look-up still to answer: the pane
    // shows the running program's folders meanwhile.
    EXPECT_NE(pathText("CMS PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "127.0.0.1"));
    dialog->show();
    EXPECT_GT(awaitLookUps(), 0) << "the dialog's events stood still while the silent workflow server was asked";
    EXPECT_EQ(pathText("CMS PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "127.0.0.1"));
    EXPECT_EQ(pathText("DGC PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "127.0.0.1"));

    // The server answers: choosing it again shows its folders.
    ZQM_TClient::SetLocatorPort(site.LocatorPort());
    silent.close();
    child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
    child<QRadioButton>("OBTAIN FROM VANTREL SERVER")->setChecked(true);
    // Meanwhile the last answer stands.
    EXPECT_EQ(pathText("CMS PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "127.0.0.1"));
    EXPECT_GT(awaitLookUps(), 0);
    EXPECT_EQ(pathText("CMS PATH DETAILS"), QString::fromStdString(settings.cmsRoot));
    EXPECT_EQ(pathText("DGC PATH DETAILS"), QString::fromStdString(settings.dgcRoot));
    EXPECT_FALSE(pathWarns("CMS PATH DETAILS"));
    dialog.reset();
    ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
}

// The look-up's answer and the pane's end, in both orders; and an answer
// to a choice that was changed meanwhile.
TEST_F(ColorSettingsPaneTest, TheServersAnswerIsShownOnlyOnThePaneThatIsStillThereAndStillChoosesTheServer)
{
    setenv("ZQ_DATA_DGC_V010", "/curves", 1);
    {
        // Closed before the answer: the answer touches nothing of it.
        HeldLogOn held;
        setWorkflowServerAccess(held.access());
        open(1);
        held.awaitAsked(1);
        dialog.reset();
        held.release();
        awaitLookUps();
    }
    {
        // Answered, then closed.
        HeldLogOn held;
        setWorkflowServerAccess(held.access());
        open(1);
        held.awaitAsked(1);
        held.release();
        awaitLookUps();
        EXPECT_EQ(pathText("CMS PATH DETAILS"), "/server/cms");
        EXPECT_EQ(pathText("DGC PATH DETAILS"), "/server/dgc");
        dialog.reset();
    }
    {
        // The user chose this computer while the server was asked: its
        // folders stay.
        HeldLogOn held;
        setWorkflowServerAccess(held.access());
        open(1);
        held.awaitAsked(1);
        child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
        EXPECT_EQ(pathText("DGC PATH DETAILS"), "/curves");
        held.release();
        awaitLookUps();
        EXPECT_EQ(pathText("DGC PATH DETAILS"), "/curves");
        // Chosen again, the server's last answer shows at once.
        child<QRadioButton>("OBTAIN FROM VANTREL SERVER")->setChecked(true);
        EXPECT_EQ(pathText("DGC PATH DETAILS"), "/server/dgc");
        awaitLookUps();
        dialog.reset();
    }
}

TEST_F(ColorSettingsPaneTest, SelectLinkShowsTheServersPane)
{
    open(1);
    pane->showServersPane(); // no servers pane: nothing happens
    EXPECT_EQ(dialog->currentPane(), pane);
    auto* servers = new PreferencesPane(dialog.get(), "SERVERS", ServersPaneId, QPixmap());
    dialog->addPane(servers);
    Q_EMIT child<QLabel>("SELECT")->linkActivated("ServersPreferencesPane");
    EXPECT_EQ(dialog->currentPane(), servers);
}

} // namespace
