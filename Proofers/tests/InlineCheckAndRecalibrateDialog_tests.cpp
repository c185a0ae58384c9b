#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/InlineRecalibrationFrames.h"

#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/ProoferRecalibrationSession.h"
#include "Proofers/ProofersExplorerController.h"

#include "Proofers/tests/RecalibrationFixture.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Models/VynDeviceSettings.h"
#include "Proofers/tests/TextLayoutCheck.h"
#include "WizardParts/tests/KeyPresses.h"

#include "AppServices/TextLookup.h"
#include "AppServices/tests/EventLoop.h"
#include "Controller/VynConnectControl.h"
#include "Models/VynJob.h"
#include "vynconnect/VynConnect.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <functional>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString tr(const char* key) { return translateToQString(key); }

class InlineConnection : public RefinementTest::DeviceConnection
{
public:
    using DeviceConnection::DeviceConnection;
    std::string selectedPaper, inlinePaper, folder;
    std::string proofFolder() const override { return folder.empty() ? DeviceConnection::proofFolder() : folder; }
    bool hasDryingTime(const std::string&) const override { return true; }
    std::string mediaSetName(const std::string&, std::string* inlineMediaSizeName) const override
    {
        if (inlineMediaSizeName)
            *inlineMediaSizeName = inlinePaper;
        return selectedPaper;
    }
    bool setRefinement(const std::string&, const std::string& name) override
    {
        refinement = name;
        return true;
    }
};

class InlineDialogTest : public RecalibrationTest::RecalibrationFixture
{
protected:
    void SetUp() override
    {
        RecalibrationTest::RecalibrationFixture::SetUp();
        m_saved = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    }
    void TearDown() override
    {
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(m_saved);
        RecalibrationTest::RecalibrationFixture::TearDown();
    }
    boost::shared_ptr<ProoferModel> proofer()
    {
        return boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
    }
    static void waitIdle(InlineCheckAndRecalibrateDialog& dialog)
    {
        waitUntil([&] { return dialog.runState() == InlineCheckAndRecalibrateDialog::Idle; }, 30000);
        ASSERT_EQ(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
    }

    boost::shared_ptr<InlineConnection> connection = boost::make_shared<InlineConnection>();
    CAndRTolerances m_saved;
};

TEST_F(InlineDialogTest, RelinearizationComesFirstOnlyWhenAskedAndTheProfileHasAVersion)
{
    const QString relinearization = tr(" THE FIRST CYCLE WILL BE THE RELINEARIZATION.");
    // clang-format off
    const struct { std::string profile; bool request; bool first; int lastCycle; } cases[] = {
        {"Offset CMYK", true, true, -2},
        {"Offset CMYK", false, false, -1},
        {"Proof Paper", true, false, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        connection->profile = c.profile;
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, c.request);
        EXPECT_EQ(dialog.relinearizeFirst(), c.first) << c.profile;
        EXPECT_EQ(dialog.lastCycle(), c.lastCycle);
        EXPECT_EQ(dialog.informationText().contains(relinearization), c.first);
        EXPECT_TRUE(
            dialog.informationText().endsWith(tr("CLICK THE %1 BUTTON TO START THE RECALIBRATION.").arg(tr("START"))));
        EXPECT_EQ(dialog.windowTitle(), tr("CHECK AND RECALIBRATE") + " Proofer One");
        EXPECT_TRUE(dialog.startButton()->isEnabled());
        EXPECT_FALSE(dialog.stopButton()->isEnabled());
        ASSERT_TRUE(dialog.ensureSession());
        ASSERT_TRUE(dialog.recalibration());
        EXPECT_EQ(dialog.recalibration()->mode(), int(ProoferRecalibrationSession::InlineSession));
    }
    EXPECT_TRUE(m_messages.empty());
}

// The field a tolerances row edits: the one beside its check box.
template <class Field>
Field* fieldBeside(QWidget* checkBox)
{
    auto* grid = checkBox ? qobject_cast<QGridLayout*>(checkBox->parentWidget()->layout()) : nullptr;
    if (!grid)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(checkBox), &row, &column, &rows, &columns);
    QLayoutItem* item = grid->itemAtPosition(row, column + 1);
    return item ? qobject_cast<Field*>(item->widget()) : nullptr;
}

// The text typed into a number field over what it holds, key by key.
void typeInto(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    for (const QChar c : text) {
        const Qt::Key key = c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key(Qt::Key_0 + c.digitValue());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

// The window opens on the preferences' tolerances; the user sets others
// for this run in SET TOLERANCES and leaves "Save settings to preferences"
// unticked: the run's session and cycle limit take them, the preferences
// keep theirs.
TEST_F(InlineDialogTest, TheRunsSessionTakesTheRunsTolerancesNotThePreferences)
{
    CAndRTolerances preferred;
    preferred.useAverageDE = true;
    preferred.averageDE = 2.0;
    preferred.maxNrInlineCycli = 5;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(preferred);
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    EXPECT_EQ(dialog.tolerances(), preferred);
    EXPECT_EQ(dialog.maxCycles(), 5);

    bool edited = false, saveShown = false, saveTicked = true;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (edited || !modal || modal->objectName() != QLatin1String("CANDR TOLERANCES DIALOG"))
            return;
        edited = true;
        auto* save = modal->findChild<QCheckBox*>(QStringLiteral("SAVE SETTINGS TO PREFERENCES"));
        saveShown = save && save->isVisibleTo(modal);
        saveTicked = save && save->isChecked();
        auto* average = fieldBeside<QDoubleSpinBox>(modal->findChild<QCheckBox*>(QStringLiteral("AVERAGE DELTA E:")));
        auto* cycles = modal->findChild<QSpinBox*>(QStringLiteral("MAXIMUM AMOUNT OF INLINE CYCLES:"));
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OK"));
        if (!average || !cycles || !ok) {
            ADD_FAILURE() << "the tolerances dialog lacks a field or its OK";
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        typeInto(average, QStringLiteral("2.75"));
        typeInto(cycles, QStringLiteral("9"));
        ok->click();
    });
    user.start(10);
    Q_EMIT dialog.tolerancesLink()->linkActivated(QStringLiteral("#"));
    user.stop();
    ASSERT_TRUE(edited) << "SET TOLERANCES opened no tolerances dialog";
    EXPECT_TRUE(saveShown);
    EXPECT_FALSE(saveTicked);

    CAndRTolerances run = preferred;
    run.averageDE = 2.75;
    run.maxNrInlineCycli = 9;
    ASSERT_TRUE(dialog.recalibration());
    EXPECT_EQ(dialog.recalibration()->tolerances(), run);
    EXPECT_EQ(dialog.tolerances(), run);
    EXPECT_EQ(dialog.maxCycles(), 9);
    EXPECT_EQ(GeneralPreferences::instance()->checkAndRecalibrateTolerances(), preferred);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();
    dialog.reject();
}

using KeyPresses::keyboardOf;
using KeyPresses::pressKey;

// By keys alone: Tab to "Set tolerances", Return opens the tolerances
// dialog, and once it has closed the keyboard is on START, so that Return
// starts the check rather than opening the dialog again; the key that
// started the run, pressed again, neither stops it nor does anything else.
TEST_F(InlineDialogTest, ByKeysTheTolerancesGoBackToStartAndTheKeyThatStartedTheRunDoesNotStopIt)
{
    const std::pair<Qt::Key, Qt::Key> keys[] = {{Qt::Key_Return, Qt::Key_Return},
                                                {Qt::Key_Space, Qt::Key_Return},
                                                {Qt::Key_Return, Qt::Key_Space},
                                                {Qt::Key_Space, Qt::Key_Space}};
    for (const auto& [start, again] : keys) {
        SCOPED_TRACE(QKeySequence(start).toString().toStdString() + ", then "
                     + QKeySequence(again).toString().toStdString());
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_EQ(keyboardOf(dialog), dialog.startButton());
        for (int tabs = 0; tabs < 20 && keyboardOf(dialog) != dialog.tolerancesLink(); ++tabs)
            pressKey(keyboardOf(dialog), Qt::Key_Tab);
        ASSERT_EQ(keyboardOf(dialog), dialog.tolerancesLink());
        QString opened;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &dialog) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            }
        });
        closer.start(5);
        pressKey(dialog.tolerancesLink(), Qt::Key_Return);
        closer.stop();
        EXPECT_FALSE(opened.isEmpty());
        ASSERT_EQ(keyboardOf(dialog), dialog.startButton());

        KeyPresses::pressKeyIn(dialog, start);
        ASSERT_NE(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
        // The keyboard waits on no control that a key would press (the
        // details link Qt would pass it to toggles the details on a window
        // system that marks the link as it passes).
        EXPECT_FALSE(keyboardOf(dialog)->focusPolicy() & Qt::TabFocus)
            << keyboardOf(dialog)->objectName().toStdString();
        KeyPresses::pressKeyIn(dialog, again);
        EXPECT_NE(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::StopRequested));
        EXPECT_NE(dialog.statusLabel()->text(), tr("CANCELLING..."));
        EXPECT_FALSE(dialog.cyclesView()->isVisible());
        EXPECT_NE(keyboardOf(dialog), dialog.stopButton());
        // STOP is a Tab away for a user who means it.
        for (int tabs = 0; tabs < 20 && keyboardOf(dialog) != dialog.stopButton(); ++tabs)
            pressKey(keyboardOf(dialog), Qt::Key_Tab);
        EXPECT_EQ(keyboardOf(dialog), dialog.stopButton());
        waitIdle(dialog);
        dialog.reject();
    }
}

TEST_F(InlineDialogTest, PaperThatCannotBeMeasuredInlineRefusesTheRun)
{
    connection->selectedPaper = "A4";
    connection->inlinePaper = "A3";
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.startRecalibration();
    ASSERT_EQ(m_messages.size(), 1u);
    // The title is Qt's own "warning" in the dialog's context (the program's
    // toolkit translator makes it "Warning"; this test installs none).
    ASSERT_EQ(m_titles.size(), 1u);
    EXPECT_EQ(m_titles[0], QDialog::tr("warning"));
    EXPECT_EQ(m_titles[0], QStringLiteral("warning"));
    EXPECT_TRUE(m_messages[0].contains(
        tr("THE SELECTED PAPER SIZE FOR THIS DEVICE ('%1') DOES NOT SUPPORT INLINE MEASUREMENT.").arg("A4")));
    EXPECT_TRUE(m_messages[0].endsWith(tr("PLEASE SELECT A COMPATIBLE PAPER SIZE, SUCH AS '%1'").arg("A3")));
    EXPECT_EQ(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
    EXPECT_TRUE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.acceptDrops());
}

TEST_F(InlineDialogTest, RunWithoutProofServerEndsWithItsError)
{
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.startRecalibration();
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    waitIdle(dialog);
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::Error));
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.stopButton()->isEnabled());
    EXPECT_TRUE(dialog.tolerancesLink()->isEnabled());
    waitUntil([&] { return !m_messages.empty(); }, 60000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_titles[0], tr("WARNING (LOWERCASE)"));
    EXPECT_EQ(m_messages[0], translateReplacingToQString(
                                 "RECALIBRATION ERROR: %1",
                                 {"%1", localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED. CLOSE THE WINDOW AND "
                                                         "START THE CHECK AGAIN.",
                                                         {"%1", "server"}, "")},
                                 std::string()));
    // The status no longer reads as if the chart were still on its way.
    EXPECT_EQ(dialog.statusLabel()->text(), tr("RECALIBRATION ERROR."));
    dialog.reject();
    EXPECT_FALSE(dialog.outcomeSaved());
}

// Every failure the window can show, in the user's words: a run ends the
// window's use (START stays greyed), so each tells what the user can do
// instead, and none to print again.
TEST_F(InlineDialogTest, EveryFailureTellsWhatTheUserCanDoFromThisWindow)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    const Placeholder server("%1", "demo-proof-server");
    const std::string closeAndStart = "Close the window and start the check and recalibration again.";
    // clang-format off
    const struct { std::string cause; std::string told; } cases[] = {
        {localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED.", server, ""),
         "The proof server demo-proof-server cannot be reached. Close the window, and once the server is running, "
         "start the check and recalibration again."},
        {localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", server, ""),
         "The connection to the proof server demo-proof-server was lost while the chart was printing. Close the "
         "window, and once the server is running, start the check and recalibration again."},
        {localize("TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER.", ""),
         "The proof server had sent no word of the job, and when the connection to it was checked, it was gone, so "
         "the job was given up. Close the window, and once the server is running, check what became of the job on "
         "it, then start the check and recalibration again."},
        {localizeReplace1("THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB.", server, ""),
         "The proof server demo-proof-server did not accept the chart for printing. " + closeAndStart},
        {localizeReplace1("THE CHART FILE %1 COULD NOT BE COPIED FOR PRINTING.", {"%1", "/proof/inline/job.pdf"}, ""),
         "The chart file /proof/inline/job.pdf could not be copied for printing. " + closeAndStart},
        {localize("ERROR PRINTING CHART", ""),                 "Error printing the chart. " + closeAndStart},
        {localize("Could not create temporary workflow", ""),  "Could not create temporary workflow. " + closeAndStart},
        // A proof server's own word of a failed job.
        {"Printer offline",                                   "Printer offline. " + closeAndStart},
        {localize("COULD NOT SAVE CHART.", ""),                "Could not save chart. " + closeAndStart},
        {"Missing chart document /resources/test_chart.pdf",  "Missing chart document /resources/test_chart.pdf. " + closeAndStart},
        {localize("DID NOT RECEIVE MEASUREMENTS.", ""),        "Did not receive measurements. " + closeAndStart},
        {localize("ERROR LOADING EXTERNAL MEASUREMENTS", ""),  "Error loading the external measurements. " + closeAndStart},
        {localize("MEASUREMENT AND CHART SAMPLES DO NOT MATCH", ""), "The measurement and chart samples do not match. " + closeAndStart},
        // A step that failed without a word of its own.
        {"",                                                   closeAndStart},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string told = InlineCheckAndRecalibrateDialog::failureText(c.cause, "demo-proof-server");
        EXPECT_EQ(told, c.told) << c.cause;
        EXPECT_FALSE(QString::fromStdString(told).contains("print again", Qt::CaseInsensitive)) << told;
    }
    // A recalibration that missed a threshold: more cycles are a new check.
    EXPECT_EQ(localize("IF THE PROBLEM PERSISTS, YOU CAN RUN ADDITIONAL RECALIBRATION CYCLES,", ""),
              "If the problem persists, you can close the window and start the check again for more recalibration "
              "cycles,");

    // Through the window: a run without its proof server, one whose list of
    // external measurements names a missing file, and a proofer without a
    // profile, whose session cannot be made.
    const std::string folder = (m_dir / "proof").string();
    fs::create_directories(m_dir / "proof" / "inline");
    std::ofstream(m_dir / "proof" / "inline" / "externalmeasurements.txt") << (m_dir / "missing.txt").string() << "\n";
    // clang-format off
    const struct { std::string folder, profile; bool runs; QString shown; } runs[] = {
        {"",     "Proof Paper", true,
         "Recalibration error: The proof server server cannot be reached. Close the window, and once the server is "
         "running, start the check and recalibration again."},
        {folder, "Proof Paper", true,  QString::fromStdString("Error loading the external measurements. " + closeAndStart)},
        {"",     "No Such Profile", false,
         QString::fromStdString("Recalibration error: Cannot recalibrate proofer without profile. " + closeAndStart)},
    };
    // clang-format on
    for (const auto& r : runs) {
        connection->folder = r.folder;
        connection->profile = r.profile;
        m_messages.clear();
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
        dialog.startRecalibration();
        if (r.runs) {
            waitIdle(dialog);
            waitUntil([&] { return !m_messages.empty(); }, 60000);
            EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::Error));
            // One run per window: neither button is offered after it.
            EXPECT_FALSE(dialog.startButton()->isEnabled());
            EXPECT_FALSE(dialog.stopButton()->isEnabled());
        }
        ASSERT_EQ(m_messages.size(), 1u) << r.shown.toStdString();
        EXPECT_EQ(m_messages[0].toStdString(), r.shown.toStdString());
        dialog.reject();
    }
}

// A window whose session cannot be made (here a proofer without a profile)
// tells why, at START and at SET TOLERANCES alike, and the program's log
// names the reason; telling a failure writes no error line of its own.
TEST_F(InlineDialogTest, AWindowWithoutASessionTellsWhyAtStartAndAtSetTolerances)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    auto* log = new ProofingTest::Recorder;
    FaultJournal::ErrorLogger::install(log);
    struct Ends
    {
        ~Ends() { FaultJournal::ErrorLogger::install(nullptr); }
    } ends;
    connection->profile = "No Such Profile";
    m_messages.clear();
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    EXPECT_FALSE(dialog.recalibration());
    const QString told = "Recalibration error: Cannot recalibrate proofer without profile. Close the window and start "
                         "the check and recalibration again.";
    dialog.startRecalibration();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].toStdString(), told.toStdString());
    dialog.setThresholds();
    ASSERT_EQ(m_messages.size(), 2u) << "SET TOLERANCES says nothing";
    EXPECT_EQ(m_messages[1].toStdString(), told.toStdString());
    EXPECT_EQ(log->errors(), std::vector<std::string>{"The recalibration of Proofer One cannot be made: Cannot "
                                                      "recalibrate proofer without profile\n"});
    // Each failure text, the time-out's (which names no server) among them.
    for (const char* cause : {"", "TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER.",
                              "THE PROOF SERVER %1 CANNOT BE REACHED."})
        InlineCheckAndRecalibrateDialog::failureText(localize(cause, ""), "demo-proof-server");
    EXPECT_EQ(log->errors().size(), 1u) << log->errors().back();
    dialog.reject();
}

namespace {

// A proof server that stopped answering: its port on 127.0.0.1 listens, so
// connections are made, but nothing sent to it is ever read or answered.
class SilentServer
{
public:
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = 0;
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_fd, 16) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    // Empty when the socket could not be made.
    const std::string& name() const { return m_name; }

private:
    int m_fd = -1;
    std::string m_name;
};

// The proofer's own server is the silent one.
class SilentServerConnection : public InlineConnection
{
public:
    std::string server;
    std::string serverName() const override { return server; }
};

// The environment variable as it was, put back at the end.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The login a stand-in proof server of these tests takes, and the platform
// folder its client reads, for the test's life.
struct ServerLogin
{
    static constexpr const char* user = "inline-test";
    static constexpr const char* digest = "00112233445566778899aabbccddeeff";
    explicit ServerLogin(const fs::path& platformRoot)
        : loginUser("KRN_LOGIN_USER", user), loginDigest("KRN_LOGIN_DIGEST", digest),
          platform("ZQ_PLATFORM_ROOT", platformRoot.string())
    {}
    EnvironmentValue loginUser, loginDigest, platform;
};

} // namespace

// While the chart waits for a proof server that does not answer, the window
// says what it waits for, over an empty bar; once the client's reply
// time-out has given it up, the box tells that the server cannot be reached.
TEST_F(InlineDialogTest, AProofServerThatDoesNotAnswerIsShownAsWaitedForUntilTheRunGivesItUp)
{
    const ServerLogin login(m_dir / "platform");
    // The client's reply time-out: what the run waits for each request the
    // silent server never answers.
    EnvironmentValue replyTimeout("COMPANEL_TIMEOUT_MS", "2000");
    // The program's connection was made while its server answered.
    proofsim::ServerConfig config;
    config.root = m_dir / "proof-server";
    config.persist = false;
    config.manualJobs = true;
    config.loginUser = ServerLogin::user;
    config.loginDigest = ServerLogin::digest;
    proofsim::ProofServer answering(config);
    answering.start();
    struct ControlEnd
    {
        ~ControlEnd() { VynConnectControl::destroy(); }
    } controlEnd;
    ASSERT_TRUE(VynConnectControl::create(answering.serverName()));

    SilentServer silent;
    ASSERT_FALSE(silent.name().empty());
    auto silentConnection = boost::make_shared<SilentServerConnection>();
    silentConnection->server = silent.name();
    InlineCheckAndRecalibrateDialog dialog(
        nullptr, boost::shared_ptr<ProoferModel>(new ProoferModel(silentConnection, "Proofer One")), false, false);
    auto* bar = dialog.findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    dialog.startRecalibration();
    const QString waiting = tr("SENDING CHART TO PROOF SERVER...") + " (waiting for the proof server "
                            + QString::fromStdString(silent.name()) + ")";
    EXPECT_TRUE(waitUntil([&] { return dialog.statusLabel()->text() == waiting; }, 60000))
        << dialog.statusLabel()->text().toStdString();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(m_messages.empty());

    waitUntil([&] { return !m_messages.empty(); }, 120000);
    waitIdle(dialog);
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::Error));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              translateReplacingToQString(
                  "RECALIBRATION ERROR: %1",
                  {"%1", localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED. CLOSE THE WINDOW AND START THE "
                                          "CHECK AGAIN.",
                                          {"%1", silent.name()}, "")},
                  std::string()));
    EXPECT_EQ(dialog.statusLabel()->text(), tr("RECALIBRATION ERROR."));
    dialog.reject();
}

// Calls back as each message box comes up, before anything answers it.
class ShownBoxes : public QObject
{
public:
    explicit ShownBoxes(std::function<void()> shown) : m_shown(std::move(shown)) { qApp->installEventFilter(this); }
    ~ShownBoxes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};

// The proof server stops answering (SIGSTOP) while the chart's job waits
// on it: the job times out once the connection check finds the server
// silent, and the box tells the user so with the temporary workflow already
// let go, asking that server nothing more.
TEST_F(InlineDialogTest, AJobTimedOutOnAStoppedServerIsToldWithoutAskingThatServerAgain)
{
    const ServerLogin login(m_dir / "platform");
    EnvironmentValue replyTimeout("COMPANEL_TIMEOUT_MS", "1000");
    ProofingTest::StoppableServer stoppable(ServerLogin::user, ServerLogin::digest);
    ASSERT_FALSE(stoppable.name.empty());
    struct Continue
    {
        pid_t pid;
        ~Continue() { kill(pid, SIGCONT); }
    } continueAtTheEnd{stoppable.pid};
    auto* log = new ProofingTest::Recorder;
    FaultJournal::ErrorLogger::install(log);
    struct Ends
    {
        ~Ends()
        {
            VynJob::waitForThreads(std::chrono::seconds(60));
            VynJob::setSleeper({});
            VynConnectControl::destroy();
            FaultJournal::ErrorLogger::install(nullptr);
        }
    } ends;
    // The watchdog's own seconds pass at once, once the server is stopped.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    VynJob::setSleeper([stopped](std::chrono::milliseconds) {
        while (!*stopped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Released on every way out of the test too, so a failed step does not
    // leave the job's threads sleeping.
    const struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{stopped};
    ASSERT_TRUE(VynConnectControl::create(stoppable.name));
    auto serverConnection = boost::make_shared<SilentServerConnection>();
    serverConnection->server = stoppable.name;
    serverConnection->folder = (m_dir / "proof").string();
    fs::create_directories(serverConnection->folder);
    InlineCheckAndRecalibrateDialog dialog(
        nullptr, boost::shared_ptr<ProoferModel>(new ProoferModel(serverConnection, "Sim Proofer 24")), false, false);
    const std::string left = "is left for the clean-up.\n";
    const auto workflowLeft = [&] {
        for (const auto& line : log->infos())
            if (line.size() >= left.size() && line.compare(line.size() - left.size(), left.size(), left) == 0)
                return true;
        return false;
    };
    int boxes = 0;
    ShownBoxes shown([&] { ++boxes; });
    dialog.startRecalibration();
    // Submitted: the job is on the server, started, and reports nothing.
    // The server holds a job's "Cancelled" key (0) once it has started it;
    // before, the key is missing (-1). The server is asked through the
    // program's own connection, whose calls take turns: asked on every tick,
    // the test would keep the job's own start from its turn on a busy
    // machine, so it asks again only after a pause.
    const std::string created = "VynWorkflow - Job ";
    auto nextAsk = std::chrono::steady_clock::time_point();
    const bool submitted = waitUntil(
        [&] {
            for (const auto& line : log->infos())
                if (line.rfind(created, 0) == 0 && line.find(" created on ") != std::string::npos) {
                    const int id = std::atoi(line.c_str() + created.size());
                    const auto job = VynConnectModel::instance().findJob(id, stoppable.name);
                    if (!job || job->state() != VynJob::Submitted)
                        continue;
                    const auto now = std::chrono::steady_clock::now();
                    if (now < nextAsk)
                        return false;
                    nextAsk = now + std::chrono::milliseconds(100);
                    if (VynConnect_getJobCanceled(id, stoppable.name.c_str()) == 0)
                        return true;
                }
            return false;
        },
        120000);
    if (submitted) {
        // Stopped once waitpid says so: kill only queues the signal.
        int status = 0;
        kill(stoppable.pid, SIGSTOP);
        waitpid(stoppable.pid, &status, WUNTRACED);
    }
    *stopped = true;
    ASSERT_TRUE(submitted) << dialog.statusLabel()->text().toStdString() << "\n"
                           << ::testing::PrintToString(log->errors()) << "\n"
                           << (m_messages.empty() ? std::string() : m_messages.back().toStdString());
    waitUntil([&] { return !m_messages.empty(); }, 120000);
    waitIdle(dialog);
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::Error));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              translateReplacingToQString(
                  "RECALIBRATION ERROR: %1",
                  {"%1", localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", stoppable.name}, "")
                             + " " + localizeKey("CLOSE THE WINDOW AND START THE CHECK AGAIN.")},
                  std::string()));
    EXPECT_EQ(boxes, 1);
    // The job's own threads hold the workflow, so it is let go whenever the
    // last of them ends, before the box or after it; let go, it asks the
    // stopped server nothing.
    EXPECT_TRUE(waitUntil(workflowLeft, 120000));
    dialog.reject();
}

// A proofer whose proof folder is unknown (no share of its server): the
// run stops with the reason and writes nothing where the program was started.
TEST_F(InlineDialogTest, AProoferWithoutAProofFolderIsToldAndNothingIsWrittenWhereTheProgramRuns)
{
    const ServerLogin login(m_dir / "platform");
    EnvironmentValue shares("ZQ_PROOF_SHARES", "");
    ProofingTest::StoppableServer server(ServerLogin::user, ServerLogin::digest);
    ASSERT_FALSE(server.name.empty());
    struct Ends
    {
        ~Ends() { VynConnectControl::destroy(); }
    } ends;
    ASSERT_TRUE(VynConnectControl::create(server.name));
    const fs::path started = m_dir / "started-here";
    fs::create_directories(started);
    const fs::path before = fs::current_path();
    fs::current_path(started);
    auto connection = boost::make_shared<SilentServerConnection>();
    connection->server = server.name;
    ASSERT_EQ(connection->proofFolder(), "");
    {
        InlineCheckAndRecalibrateDialog dialog(
            nullptr, boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Sim Proofer 24")), false, false);
        m_messages.clear();
        dialog.startRecalibration();
        waitUntil([&] { return !m_messages.empty(); }, 120000);
        waitIdle(dialog);
        EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::Error));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0],
                  translateReplacingToQString("RECALIBRATION ERROR: %1",
                                              {"%1", InlineCheckAndRecalibrateDialog::failureText(
                                                         "Could not get mounted hot folder", server.name)},
                                              std::string()));
        dialog.reject();
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(started));
}

TEST_F(InlineDialogTest, CyclesAreJudgedByTheUsedThresholds)
{
    CAndRTolerances t;
    t.useAverageDE = t.useMaximumDE = t.useSubstrateDE = true;
    t.averageDE = t.maximumDE = t.substrateDE = 1.0;
    t.usePrimariesDE = t.useGreyDE = false;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(t);
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    ASSERT_TRUE(dialog.ensureSession());
    const auto session = dialog.recalibration();
    ASSERT_TRUE(session);
    // clang-format off
    const struct { int cycle; double strength; int result; bool allOnTarget; int runResult; } cases[] = {
        {0, 1.0, 0, true, InlineCheckAndRecalibrateDialog::CheckDone},
        {1, 0.8, 1, false, InlineCheckAndRecalibrateDialog::RecalibrationDone},
    };
    // clang-format on
    for (const auto& c : cases) {
        const TCgats* chart = session->generateChart(nullptr);
        ASSERT_TRUE(chart);
        const TCgats measured = measure(*chart, c.strength);
        session->processMeasurements(&measured, nullptr);
        bool allOnTarget = !c.allOnTarget;
        EXPECT_EQ(dialog.evaluateCycle(c.cycle, true, &allOnTarget), c.result) << c.cycle;
        EXPECT_EQ(allOnTarget, c.allOnTarget);
        EXPECT_EQ(dialog.runResult(), c.runResult);
    }
    waitUntil([&] { return dialog.cyclesView()->topLevelItemCount() >= 2; }, 60000);
    EXPECT_EQ(dialog.cyclesView()->topLevelItemCount(), 2);
    // Evaluating again for the table changes neither the run's result.
    EXPECT_EQ(dialog.evaluateCycle(0, false, nullptr), 0);
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::RecalibrationDone));
}

// Each cycle's chart printed on a drifted proofer of the print world and
// read by its inline instrument, the way the proof server hands the
// dialog its measurements, then judged by the dialog.
TEST_F(InlineDialogTest, ADriftedProoferFailsItsFirstCheckAndRecalibrationBringsItWithinTolerance)
{
    printworld::setFolder((m_dir / "world").string());
    printworld::DeviceSpec spec;
    spec.name = "Proofer One";
    spec.profile = (m_dir / "cms" / "profiles" / "Proof Paper.icc").string();
    spec.seed = 7;
    spec.drift = 0.5;
    printworld::World world;
    ASSERT_TRUE(world.setDevice(spec));
    CAndRTolerances t;
    t.useAverageDE = t.useMaximumDE = t.useSubstrateDE = t.usePrimariesDE = t.useGreyDE = true;
    t.averageDE = 2.0;
    t.maximumDE = 4.0;
    t.substrateDE = 1.0;
    t.primariesDE = 2.0;
    t.greyDE = 2.0;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(t);
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    ASSERT_TRUE(dialog.ensureSession());
    const auto session = dialog.recalibration();
    ASSERT_TRUE(session);
    fs::create_directories(m_dir / "inline");
    std::vector<double> averages;
    std::vector<bool> onTarget;
    for (int cycle = 0; cycle < 5 && (onTarget.empty() || !onTarget.back()); ++cycle) {
        const TCgats* chart = session->generateChart(nullptr);
        ASSERT_TRUE(chart) << cycle;
        const std::string path = (m_dir / "inline" / ("cycle " + std::to_string(cycle) + ".it8")).string();
        ASSERT_EQ(chart->SaveAs(path.c_str()), 0);
        std::string error;
        ASSERT_TRUE(printworld::printChartFile(world, "Proofer One", path, &error)) << error;
        const TCgats measured = TCgats::FromText(printworld::measuredCgats(world, path));
        ASSERT_EQ(measured.GetNrSamples(0), chart->GetNrSamples(0));
        session->processMeasurements(&measured, nullptr);
        bool allOnTarget = false;
        dialog.evaluateCycle(cycle, true, &allOnTarget);
        const auto statistics = session->statistics(cycle, false);
        ASSERT_TRUE(statistics) << cycle;
        averages.push_back(statistics->values[0]);
        onTarget.push_back(allOnTarget);
        std::printf("inline cycle %d: average dE %.2f, maximum %.2f, %s\n", cycle, statistics->values[0],
                    statistics->values[1], allOnTarget ? "within tolerance" : "out of tolerance");
    }
    ASSERT_GE(averages.size(), 2u);
    EXPECT_FALSE(onTarget.front()) << "the first check of the drifted proofer";
    EXPECT_TRUE(onTarget.back()) << "after " << averages.size() - 1 << " recalibration cycles";
    EXPECT_LE(averages.size(), 5u);
    EXPECT_LT(averages.back(), averages.front());
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::RecalibrationDone));
    waitUntil([&] { return dialog.cyclesView()->topLevelItemCount() >= int(averages.size()); }, 60000);
    EXPECT_EQ(dialog.cyclesView()->topLevelItemCount(), int(averages.size()));
    printworld::setFolder(std::string());
}

TEST_F(InlineDialogTest, DetailsToggleTheCycleTableAndTheReportWaitsForTheRun)
{
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.show();
    EXPECT_FALSE(dialog.cyclesView()->isVisible());
    EXPECT_TRUE(dialog.detailsLink()->text().contains(tr("SHOW DETAILS")));
    ASSERT_TRUE(dialog.frame() && dialog.informationFrame());
    const QSize frameSize = dialog.frame()->size();
    dialog.toggleDetails(true);
    EXPECT_TRUE(dialog.cyclesView()->isVisible());
    EXPECT_TRUE(dialog.detailsLink()->text().contains(tr("HIDE DETAILS")));
    // The upper frame keeps its size while the details come and go.
    EXPECT_EQ(dialog.frame()->fixedSize(), std::optional<QSize>(frameSize));
    EXPECT_EQ(dialog.frame()->sizeHint(), frameSize);
    EXPECT_EQ(dialog.frame()->height(), frameSize.height());
    dialog.toggleDetails(true);
    EXPECT_FALSE(dialog.cyclesView()->isVisible());
    EXPECT_EQ(dialog.frame()->height(), frameSize.height());
    dialog.stopButton()->setEnabled(true);
    dialog.showReport();
    EXPECT_TRUE(m_messages.empty());
    dialog.stopButton()->setEnabled(false);
    dialog.showReport();
    EXPECT_EQ(m_messages, std::vector<QString>{"report"});
    dialog.hide();
}

TEST(InlineRecalibrationFrames, AFixedSizeHintStandsForTheirOwnUntilCleared)
{
    InlineRecalibrationFrame frame;
    InlineRecalibrationInfoFrame info;
    const QSize frameOwn = frame.sizeHint(), infoOwn = info.sizeHint();
    frame.setFixedSizeHint(QSize(321, 123));
    info.setFixedSizeHint(QSize(222, 100));
    EXPECT_EQ(frame.sizeHint(), QSize(321, 123));
    EXPECT_EQ(info.sizeHint(), QSize(222, 100));
    frame.setFixedSizeHint(std::nullopt);
    info.setFixedSizeHint(std::nullopt);
    EXPECT_EQ(frame.sizeHint(), frameOwn);
    EXPECT_EQ(info.sizeHint(), infoOwn);
}

} // namespace

namespace {

TEST_F(InlineDialogTest, DroppedFilesAndFoldersGiveTheRecordedMeasurementFiles)
{
    const fs::path folder = m_dir / "dropped";
    fs::create_directories(folder / "sub");
    for (const char* name :
         {"inline_measurements relinearization.txt", "notes.txt", "sub/inline_measurements Cycle 9.txt"})
        std::ofstream((folder / name).string()) << "x";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((m_dir / "inline_measurements Cycle 1.txt").string())),
                  QUrl::fromLocalFile(QString::fromStdString((m_dir / "inline_measurements Cycle 2.TXT").string())),
                  QUrl::fromLocalFile(QString::fromStdString((m_dir / "other.txt").string())),
                  QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
    const std::vector<std::string> expected = {(m_dir / "inline_measurements Cycle 1.txt").string(),
                                               (folder / "inline_measurements relinearization.txt").string()};
    EXPECT_EQ(InlineCheckAndRecalibrateDialog::measurementFilesFromMimeData(&data), expected);
}

TEST_F(InlineDialogTest, AMissingCycleLoadsNothing)
{
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.loadRecordedMeasurements(
        {(m_dir / "inline_measurements Cycle 1.txt").string(), (m_dir / "inline_measurements Cycle 3.txt").string()});
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], tr("MEASUREMENT CYCLE %1 IS MISSING").arg(2));
    EXPECT_EQ(dialog.recordedMeasurementCount(), 0u);
    EXPECT_EQ(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
}

TEST_F(InlineDialogTest, ARecordedRunIsReplayedAndItsCheckSaved)
{
    // What the printer measured of the check chart: the chart as the
    // profile promises it.
    const auto recording = ProoferRecalibrationSession::createForInline(proofer(), CAndRTolerances(), false, false);
    const TCgats* chart = recording->generateChart(nullptr);
    ASSERT_TRUE(chart);
    const std::string file = (m_dir / "inline_measurements Cycle 1.txt").string();
    ASSERT_EQ(chart->SaveAs(file.c_str()), 0);

    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.loadRecordedMeasurements({file});
    EXPECT_EQ(dialog.recordedMeasurementCount(), 1u);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages[0],
              tr("THE MEASUREMENTS YOU ARE ABOUT TO RESTORE MAY HAVE COME FROM A DIFFERENT DEVICE. IF THE RESTORED "
                 "RECALIBRATION COMPLETES SUCCESSFULLY, DO YOU WANT TO SAVE IT ON YOUR DEVICE?"));
    waitIdle(dialog);
    EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::CheckDone));
    EXPECT_EQ(dialog.lastCycle(), 0);
    EXPECT_EQ(dialog.statusLabel()->text(),
              tr("CHECK COMPLETE: NO RECALIBRATION REQUIRED. CLOSE THE WINDOW TO FINISH."));
    EXPECT_TRUE(dialog.outcomeSaved());
    waitUntil([&] { return dialog.cyclesView()->topLevelItemCount() >= 1; }, 60000);
    EXPECT_EQ(dialog.cyclesView()->topLevelItemCount(), 1);
    LocalDateTime date;
    int kind = -1;
    bool within = false;
    ASSERT_TRUE(dialog.recalibration()->prooferModel()->lastSetupItem(date, kind, within));
    EXPECT_EQ(kind, int(ProoferModel::Check));
}

} // namespace

namespace {

TEST_F(InlineDialogTest, AnExternalListInTheProofersWorkingFolderStandsInForThePrinter)
{
    const auto recording = ProoferRecalibrationSession::createForInline(proofer(), CAndRTolerances(), false, false);
    const TCgats* chart = recording->generateChart(nullptr);
    ASSERT_TRUE(chart);
    connection->folder = (m_dir / "proof").string();
    const fs::path working = m_dir / "proof" / "inline";
    fs::create_directories(working);
    const std::string file = (m_dir / "check.txt").string();
    ASSERT_EQ(chart->SaveAs(file.c_str()), 0);
    ASSERT_EQ(chart->SaveAs((working / "kept.txt").string().c_str()), 0);

    // The program's current folder is no place for the list.
    const fs::path savedFolder = fs::current_path();
    fs::current_path(m_dir);
    const QString printed = translateReplacingToQString(
        "RECALIBRATION ERROR: %1",
        {"%1", localizeReplace1("THE PROOF SERVER %1 CANNOT BE REACHED. CLOSE THE WINDOW AND START THE CHECK AGAIN.",
                                {"%1", "server"}, "")},
        "");
    const QString unloaded = QString::fromStdString(
        InlineCheckAndRecalibrateDialog::failureText(localize("ERROR LOADING EXTERNAL MEASUREMENTS", ""), ""));
    // clang-format off
    const struct { fs::path list; std::string line; int runResult; QString message; } cases[] = {
        // Ignored: the run prints, and without a proof server it fails.
        {m_dir,   file,                               InlineCheckAndRecalibrateDialog::Error,     printed},
        {working, file + "\r",                        InlineCheckAndRecalibrateDialog::CheckDone, QString()},
        // A relative entry names a file of the working folder.
        {working, "kept.txt",                         InlineCheckAndRecalibrateDialog::CheckDone, QString()},
        {working, (m_dir / "missing.txt").string(),   InlineCheckAndRecalibrateDialog::Error,     unloaded},
        {working, "check.txt",                        InlineCheckAndRecalibrateDialog::Error,     unloaded},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const fs::path& where : {m_dir, working})
            fs::remove(where / "externalmeasurements.txt");
        std::ofstream(c.list / "externalmeasurements.txt") << c.line << "\n";
        m_messages.clear();
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
        dialog.startRecalibration();
        waitIdle(dialog);
        EXPECT_EQ(dialog.runResult(), c.runResult) << c.list << ": " << c.line;
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog.statusLabel()->text(),
                      tr("CHECK COMPLETE: NO RECALIBRATION REQUIRED. CLOSE THE WINDOW TO FINISH."));
            // The cycle's row comes through the event loop from the worker.
            waitUntil([&] { return dialog.cyclesView()->topLevelItemCount() > 0; }, 60000);
            EXPECT_EQ(dialog.cyclesView()->topLevelItemCount(), 1);
        } else {
            waitUntil([&] { return !m_messages.empty(); }, 60000);
            ASSERT_EQ(m_messages.size(), 1u) << c.line;
            EXPECT_EQ(m_messages[0], c.message);
        }
        dialog.reject();
    }
    fs::current_path(savedFolder);
}

} // namespace

namespace {

TEST_F(InlineDialogTest, ARecordedFileThatNamesNeitherInkSetNorInksLoadsNothing)
{
    const fs::path file = m_dir / "inline_measurements Cycle 1.txt";
    std::ofstream(file) << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t50\t0\t0\nEND_DATA\n";
    ASSERT_EQ(TCgats(file.string().c_str()).GetInkSetNumber(), -1);
    InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
    dialog.loadRecordedMeasurements({file.string()});
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], tr("ERROR GETTING MEASUREMENTS FROM CGATS"));
    EXPECT_EQ(dialog.recordedMeasurementCount(), 0u);
    EXPECT_EQ(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
}

} // namespace

#include "AppServices/ErrorLogger.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/TestSupport.h"

#include <QKeyEvent>

#include <functional>
#include <sstream>

namespace {

std::string logText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The user's end of the window before any outcome was saved, each way the
// user has: the log says the user ended it, as for the other windows that
// end a run.
TEST_F(InlineDialogTest, TheUsersEndOfTheWindowIsTold)
{
    const struct
    {
        const char* way;
        std::function<void(InlineCheckAndRecalibrateDialog&)> end;
    } ways[] = {
        {"Escape",
         [](InlineCheckAndRecalibrateDialog& d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &escape);
         }},
        {"CLOSE",
         [](InlineCheckAndRecalibrateDialog& d) {
             if (auto* close = d.findChild<QPushButton*>(QStringLiteral("CLOSE")))
                 close->click();
         }},
        {"the window's close", [](InlineCheckAndRecalibrateDialog& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        TempFolder dir;
        setLoggingFolder(dir.str());
        auto* logger = new ErrorLogger;
        FaultJournal::ErrorLogger::install(logger);
        {
            InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
            dialog.show();
            way.end(dialog);
            EXPECT_FALSE(dialog.isVisible()) << way.way;
            EXPECT_EQ(dialog.result(), int(QDialog::Rejected)) << way.way;
            const std::string title = dialog.windowTitle().toStdString();
            EXPECT_NE(logText(logger->logFilePath())
                          .find(title + ": ended by the user (Cancel, Escape or the window's close)"),
                      std::string::npos)
                << way.way << "\n"
                << logText(logger->logFilePath());
        }
        FaultJournal::ErrorLogger::install(nullptr);
        LoggingFolderSetting::reset();
    }
}

} // namespace

#include "AppServices/RunOutcome.h"
#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"
#include "Proofers/CheckAndRecalibrateLaunch.h"

#include <cstring>
#include <regex>

namespace {

// Runs of the window whose printer is the external list of its working
// folder: every cycle reads the same measurement of the check chart, made
// with the inks at the strength given.
class InlineOutcomeTest : public InlineDialogTest
{
protected:
    void SetUp() override
    {
        InlineDialogTest::SetUp();
        resetRunOutcome();
    }
    void TearDown() override
    {
        TRECAL_ForgetReportFolder();
        resetRunOutcome();
        InlineDialogTest::TearDown();
    }
    void listMeasurements(double strength, int cycles)
    {
        const auto recording = ProoferRecalibrationSession::createForInline(proofer(), CAndRTolerances(), false, false);
        const TCgats* chart = recording->generateChart(nullptr);
        ASSERT_TRUE(chart);
        connection->folder = (m_dir / "proof").string();
        const fs::path working = m_dir / "proof" / "inline";
        fs::create_directories(working);
        const TCgats measured = measure(*chart, strength);
        ASSERT_EQ(measured.SaveAs((working / "measured.txt").string().c_str()), 0);
        std::ofstream list(working / "externalmeasurements.txt");
        for (int k = 0; k < cycles; ++k)
            list << "measured.txt\n";
    }
    static CAndRTolerances allWithin(double limit, int cycles, bool paper = true)
    {
        CAndRTolerances t;
        t.useAverageDE = t.useMaximumDE = t.usePrimariesDE = t.useGreyDE = true;
        t.useSubstrateDE = paper;
        t.averageDE = t.maximumDE = t.substrateDE = t.primariesDE = t.greyDE = limit;
        t.maxNrInlineCycli = cycles;
        return t;
    }
};

// A recalibration that ends its cycles out of tolerance is saved, says
// "Recalibration failed." and leaves the reason for the run's end: which
// thresholds its last cycle missed, by how much; a check within tolerance
// leaves none.
TEST_F(InlineOutcomeTest, ARecalibrationThatMissesItsTolerancesIsAFailureThatSaysWhich)
{
    // clang-format off
    const struct { const char* what; double limit; bool paper; double strength; int runResult; const char* status;
                   const char* told; const char* box; } cases[] = {
        {"tolerance 0",      0.0,  false, 0.8, InlineCheckAndRecalibrateDialog::RecalibrationDone,
         "RECALIBRATION FAILED. CLOSE THE WINDOW TO FINISH.",
         "the recalibration failed on one or more thresholds after 2 recalibration cycles: average \u0394E ",
         "THE RECALIBRATION FAILED ON ONE OR MORE THRESHOLDS."},
        // The paper's threshold missed at the check ends the run there.
        {"paper off",        0.0,  true,  0.8, InlineCheckAndRecalibrateDialog::CheckDone,
         "CHECK COMPLETE. CLOSE THE WINDOW TO FINISH.",
         "the check found that the measured paper colour does not match (average \u0394E ",
         "THE MEASURED PAPER COLOR DOESN'T MATCH."},
        {"within tolerance", 50.0, true,  1.0, InlineCheckAndRecalibrateDialog::CheckDone,
         "CHECK COMPLETE: NO RECALIBRATION REQUIRED. CLOSE THE WINDOW TO FINISH.", nullptr, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(listMeasurements(c.strength, 3));
        m_messages.clear();
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(allWithin(c.limit, 3, c.paper));
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
        dialog.startRecalibration();
        waitIdle(dialog);
        EXPECT_EQ(dialog.runResult(), c.runResult);
        EXPECT_EQ(dialog.statusLabel()->text().toStdString(), tr(c.status).toStdString());
        const std::vector<std::string> failures = dialog.runFailures();
        if (!c.told) {
            EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
            dialog.reject();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
        EXPECT_EQ(failures[0].rfind(c.told, 0), 0u) << failures[0];
        // The figures are those of the cycle the run ended on, against its
        // limits.
        const int last = c.runResult == InlineCheckAndRecalibrateDialog::CheckDone ? 0 : 2;
        const auto statistics = dialog.recalibration()->statistics(last, true);
        ASSERT_TRUE(statistics);
        char average[64];
        std::snprintf(average, sizeof average, "average \u0394E %.2f over its limit 0.00", statistics->values[0]);
        EXPECT_NE(failures[0].find(average), std::string::npos) << failures[0];
        if (c.runResult == InlineCheckAndRecalibrateDialog::RecalibrationDone)
            EXPECT_NE(failures[0].find("; it was saved on the proofer all the same"), std::string::npos) << failures[0];
        // The window's message box says it too.
        waitUntil([&] { return !m_messages.empty(); }, 60000);
        ASSERT_FALSE(m_messages.empty());
        EXPECT_TRUE(m_messages.back().startsWith(tr(c.box))) << m_messages.back().toStdString();
        dialog.reject();
        EXPECT_TRUE(dialog.outcomeSaved());
    }
}

// The settings-file run's dialog, started by keys and closed by the user as
// the status tells: the run's failure is told for the program's end, and
// the dialog's own result still says that the outcome was saved.
TEST_F(InlineOutcomeTest, TheSettingsFileRunTellsAFailedRecalibrationAsTheRunsFailure)
{
    ASSERT_NO_FATAL_FAILURE(listMeasurements(0.8, 3));
    bool started = false, closed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<InlineCheckAndRecalibrateDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!started) {
            started = true;
            KeyPresses::pressKey(dialog->startButton(), Qt::Key_Space);
        } else if (dialog->runState() == InlineCheckAndRecalibrateDialog::Idle && !closed) {
            closed = true;
            dialog->close();
        }
    });
    driver.start(20);
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(allWithin(0.0, 3, false));
    const int result = runInlineCheckAndRecalibrate(proofer(), false);
    driver.stop();
    EXPECT_TRUE(started && closed);
    EXPECT_EQ(result, int(QDialog::Accepted));
    const std::vector<std::string> failures = runFailures();
    ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
    EXPECT_EQ(failures[0].rfind("the recalibration failed on one or more thresholds after 2 recalibration cycles: ", 0),
              0u)
        << failures[0];
}

// A report that cannot be written (a full disk, a folder that takes no
// file) is told on screen, in the status and in a box with the file and the
// reason, and as the run's failure; the check is saved all the same.
TEST_F(InlineOutcomeTest, AReportThatCannotBeWrittenIsToldOnScreenAndAsTheRunsFailure)
{
    const fs::path reports = m_dir / "logs" / "checkandrecalibrate";
    fs::create_directories(reports);
    struct Refusal
    {
        const char* what;
        std::function<int()> apply; // the errno a write then meets; 0: not here
    };
    std::unique_ptr<FullDisk> full;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    const Refusal refusals[] = {
        {"a full disk",
         [&] {
             full = std::make_unique<FullDisk>(reports.string());
             return full->available() && full->fill() ? full->errorNumber : 0;
         }},
        {"a folder that takes no file",
         [&] {
             readOnly = std::make_unique<ReadOnlyFolder>(reports.string());
             return readOnly->errorNumber;
         }},
    };
    int refusalsMet = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(listMeasurements(1.0, 1));
        const int errorNumber = r.apply();
        if (errorNumber == 0) {
            std::printf("not run here: %s\n", r.what);
            continue;
        }
        ++refusalsMet;
        ASSERT_EQ(TRECAL_Setup(reports.c_str()), 0);
        m_messages.clear();
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(allWithin(50.0, 3));
        InlineCheckAndRecalibrateDialog dialog(nullptr, proofer(), false, false);
        dialog.startRecalibration();
        waitIdle(dialog);
        EXPECT_EQ(dialog.runResult(), int(InlineCheckAndRecalibrateDialog::CheckDone));
        EXPECT_TRUE(dialog.outcomeSaved());
        EXPECT_EQ(dialog.statusLabel()->text(),
                  tr("CHECK COMPLETE, BUT ITS REPORT COULD NOT BE WRITTEN. CLOSE THE WINDOW TO FINISH."));
        const std::string reason = std::strerror(errorNumber);
        const std::vector<std::string> failures = dialog.runFailures();
        ASSERT_EQ(failures.size(), 1u) << ::testing::PrintToString(failures);
        const std::regex told("the report " + reports.string()
                              + "/Proofer One [0-9_-]+( \\([0-9]+\\))? Check\\.txt could "
                                "not be written: "
                              + reason);
        EXPECT_TRUE(std::regex_match(failures[0], told)) << failures[0];
        waitUntil([&] { return !m_messages.empty(); }, 60000);
        ASSERT_EQ(m_messages.size(), 1u);
        const std::string box = m_messages[0].toStdString();
        const std::regex shown(localizeReplace1("A REPORT OF THE RUN COULD NOT BE WRITTEN: %1",
                                                {"%1", reports.string()
                                                           + "/Proofer One [0-9_-]+( \\([0-9]+\\))? "
                                                             "Check\\.txt: "
                                                           + reason},
                                                ""));
        EXPECT_TRUE(std::regex_match(box, shown)) << box;
        // Nothing half-written is left where the report would be.
        for (const auto& entry : fs::directory_iterator(reports))
            EXPECT_EQ(entry.path().filename().string().find("Proofer One"), std::string::npos) << entry.path();
        dialog.reject();
        full.reset();
        readOnly.reset();
        TRECAL_ForgetReportFolder();
    }
    EXPECT_GE(refusalsMet, 1);
}

} // namespace

namespace {

// The proofer on a proof server of the test: the inline instrument is
// looked up there (the look-ups counted), the rest is the test's.
class InstrumentServerConnection : public InlineConnection
{
public:
    explicit InstrumentServerConnection(const std::string& server)
        : InlineConnection(server, boost::make_shared<VynDeviceSettingsInterface>(server))
    {}
    int inlineDeviceIdentification(const std::string& name) const override
    {
        ++lookups;
        return VynConnectionModel::inlineDeviceIdentification(name);
    }
    mutable int lookups = 0;
};

} // namespace

// The proofer's proof server is stopped (SIGSTOP) before the window opens:
// making and showing the window asks the server nothing, and START makes
// the run's session then, asking the server for the inline instrument with
// the window's events going on (the timer ticks) until the client's bound
// gives the silent server up; the run then starts on that session.
TEST_F(InlineDialogTest, TheWindowOpensWithoutAskingTheServerAndStartOnAStoppedServerKeepsItsEventsGoing)
{
    const ServerLogin login(m_dir / "platform");
    EnvironmentValue replyTimeout("COMPANEL_TIMEOUT_MS", "2000");
    ProofingTest::StoppableServer stoppable(ServerLogin::user, ServerLogin::digest);
    ASSERT_FALSE(stoppable.name.empty());
    const struct Continue
    {
        pid_t pid;
        ~Continue() { kill(pid, SIGCONT); }
    } continueAtTheEnd{stoppable.pid};
    const auto serverConnection = boost::make_shared<InstrumentServerConnection>(stoppable.name);
    int status = 0;
    kill(stoppable.pid, SIGSTOP);
    waitpid(stoppable.pid, &status, WUNTRACED);
    InlineCheckAndRecalibrateDialog dialog(
        nullptr, boost::shared_ptr<ProoferModel>(new ProoferModel(serverConnection, "Proofer One")), false, false);
    dialog.show();
    EXPECT_EQ(serverConnection->lookups, 0) << "the window asked the server as it was made or shown";
    EXPECT_FALSE(dialog.recalibration());
    EXPECT_TRUE(dialog.startButton()->isEnabled());

    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    dialog.startRecalibration();
    const int ticksWhileStarting = ticks;
    timer.stop();
    EXPECT_GT(ticksWhileStarting, 0) << "the window's events stood still while the stopped server was asked";
    EXPECT_EQ(serverConnection->lookups, 1);
    ASSERT_TRUE(dialog.recalibration());
    EXPECT_EQ(dialog.recalibration()->mode(), int(ProoferRecalibrationSession::InlineSession));
    EXPECT_NE(dialog.runState(), int(InlineCheckAndRecalibrateDialog::Idle));
    dialog.stopRecalibration();
    kill(stoppable.pid, SIGCONT);
    waitIdle(dialog);
    dialog.reject();
}

namespace {

// A proofer that the launches find ready and able to measure inline, its
// inline instrument's look-ups counted.
class LaunchConnection : public InlineConnection
{
public:
    bool hasInlineMeasurementDevice(const std::string&) const override { return true; }
    int inlineDeviceIdentification(const std::string& name) const override
    {
        ++lookups;
        return InlineConnection::inlineDeviceIdentification(name);
    }
    mutable int lookups = 0;
};

// The two ways the program opens the window: the settings-file run, and
// the proofers section's check and recalibrate (its question answered
// with its default, "Inline").
struct Launch
{
    const char* what;
    std::function<void(const boost::shared_ptr<ProoferModel>&)> run;
};
const Launch kLaunches[] = {
    {"the settings-file run", [](const boost::shared_ptr<ProoferModel>& p) { runInlineCheckAndRecalibrate(p, false); }},
    {"the proofers section",
     [](const boost::shared_ptr<ProoferModel>& p) { checkAndRecalibrateProofer(nullptr, nullptr, p); }},
};

// What the user meets in the window a launch opened: the session as the
// window shows, the instrument's look-ups then and after START, and the
// boxes START brought. The window is closed once its run (if any) ended.
struct Opened
{
    bool seen = false, sessionAtOpen = false, sameSessionAfterStart = false;
    int lookupsAtOpen = -1, lookupsAfterStart = -1;
    std::size_t messagesBeforeStart = 0;
};

Opened openAndStart(const Launch& launch, const boost::shared_ptr<ProoferModel>& proofer,
                    const LaunchConnection& connection, const std::vector<QString>& messages)
{
    Opened o;
    bool busy = false, started = false, closed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<InlineCheckAndRecalibrateDialog*>(QApplication::activeModalWidget());
        if (busy || closed || !dialog)
            return;
        busy = true;
        if (!started) {
            started = true;
            o.seen = true;
            const auto session = dialog->recalibration();
            o.sessionAtOpen = bool(session);
            o.lookupsAtOpen = connection.lookups;
            o.messagesBeforeStart = messages.size();
            dialog->startButton()->click();
            o.lookupsAfterStart = connection.lookups;
            o.sameSessionAfterStart = session && dialog->recalibration() == session;
        } else if (dialog->runState() == InlineCheckAndRecalibrateDialog::Idle) {
            closed = true;
            dialog->close();
        }
        busy = false;
    });
    user.start(10);
    launch.run(proofer);
    user.stop();
    return o;
}

} // namespace

// Each launch makes the run's session before the window opens, asking the
// proof server for the inline instrument once; START then starts the run on
// that session and asks nothing more.
TEST_F(InlineDialogTest, EachLaunchMakesTheRunsSessionBeforeTheWindowOpens)
{
    for (const Launch& launch : kLaunches) {
        SCOPED_TRACE(launch.what);
        auto launchConnection = boost::make_shared<LaunchConnection>();
        const boost::shared_ptr<ProoferModel> p(new ProoferModel(launchConnection, "Proofer One"));
        const Opened o = openAndStart(launch, p, *launchConnection, m_messages);
        ASSERT_TRUE(o.seen) << "no window opened";
        EXPECT_TRUE(o.sessionAtOpen);
        EXPECT_EQ(o.lookupsAtOpen, 1);
        EXPECT_EQ(o.lookupsAfterStart, 1);
        EXPECT_TRUE(o.sameSessionAfterStart);
    }
}

// A session that cannot be made at the launch (thresholds the recalibration
// refuses, stored in the preferences): the window opens all the same and
// START tells why, as the window does when START makes the session; the
// failure is logged once, START not trying again.
TEST_F(InlineDialogTest, ASessionThatCannotBeMadeAtEitherLaunchIsToldAtStart)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    CAndRTolerances refused;
    refused.maximumDE = -1.0;
    GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(refused);
    for (const Launch& launch : kLaunches) {
        SCOPED_TRACE(launch.what);
        auto* log = new ProofingTest::Recorder;
        FaultJournal::ErrorLogger::install(log);
        struct Ends
        {
            ~Ends() { FaultJournal::ErrorLogger::install(nullptr); }
        } ends;
        auto launchConnection = boost::make_shared<LaunchConnection>();
        const boost::shared_ptr<ProoferModel> p(new ProoferModel(launchConnection, "Proofer One"));
        m_messages.clear();
        const Opened o = openAndStart(launch, p, *launchConnection, m_messages);
        ASSERT_TRUE(o.seen) << "no window opened";
        EXPECT_FALSE(o.sessionAtOpen);
        EXPECT_EQ(o.lookupsAtOpen, 1);
        EXPECT_EQ(o.lookupsAfterStart, 1);
        ASSERT_EQ(m_messages.size(), o.messagesBeforeStart + 1);
        EXPECT_EQ(m_messages.back().toStdString(),
                  "Recalibration error: Could not set recalibration thresholds. Close the window and start the "
                  "check and recalibration again.");
        EXPECT_EQ(log->errors(), std::vector<std::string>{"The recalibration of Proofer One cannot be made: Could "
                                                          "not set recalibration thresholds\n"});
    }
}
