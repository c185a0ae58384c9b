// What every end-to-end run of the desktop program needs, as run.sh prepares
// it: a home of its own (settings store, runtime folder), the demo colour
// settings, the stand-in proof server the settings name, the program in a
// child process with the environment run.sh gives it, and its output checked
// for sanitizer reports.
#pragma once

#include "Peers/ProofServer/ProofServer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <chrono>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace e2e {

// An installed locale whose numbers have a decimal comma (de_DE.UTF-8 when
// there, which scripts/install-deps makes); empty when none is installed.
std::string decimalCommaLocale();
// The French one (fr_FR.UTF-8, which scripts/install-deps makes too), whose
// thousands are grouped by a narrow no-break space; empty when not installed.
std::string frenchCommaLocale();

// ---- Inside the program ------------------------------------------------------

// Starts what drives the program from inside its own process, on the
// application object: call it from a routine run before that object runs
// (qAddPreRoutine). tick runs every tickMs; a run that outlives limitMs
// reports the failure overdue and ends at once with exit code 3; and, for a
// run of the main window, drive is called once, on the first look (every
// 100 ms) at which ready holds.
void startDriverTimers(int tickMs, std::function<void()> tick, int limitMs, const QString& overdue,
                       std::function<bool()> ready = {}, std::function<void()> drive = {});

// Reads a popup menu the next time it is shown, inside the menu's own loop,
// however late that loop gets to run: read is called once, is handed the
// open menu, and closes it (or clicks an entry). Until then the drivers'
// ticks, which close a popup that would block the run, leave it to its
// reader (isBeingRead). A reader that goes away unused forgets the menu.
class MenuReader : public QObject
{
public:
    MenuReader(QMenu* menu, std::function<void(QMenu*)> read);
    ~MenuReader() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readOnce();
    void forget();

    QPointer<QMenu> m_menu;
    std::function<void(QMenu*)> m_read;
    bool m_queued = false;
};

// Whether the popup is waiting for its MenuReader.
bool isBeingRead(const QWidget* popup);

// Clicks the menu's entry as the user's mouse does: pressed and released on
// it, so that the menu closes and runs the entry's action itself.
void clickMenuEntry(QMenu* menu, QAction* entry);

// ---- In the test --------------------------------------------------------------

// The demo's colour settings in home as MakeDemoSettings makes them: cms and
// dgc, and for the whole world the press's hot folder beside them and the
// extended-gamut profiles with their task records. False with a reason.
bool buildDemoAfresh(const QString& home, bool wholeWorld, std::string* error);

// The same, copied from the one this test program built for all its runs,
// with the paths of home and the proofers profiled now, as a build in home
// would have them. Whatever a run changes in its copy stays its own.
bool copyDemo(const QString& home, bool wholeWorld, std::string* error);

// A file made unchangeable as a user can: immutable where the file system
// lets this process mark it so (as root), else its folder read-only. Undone
// when it goes; errorNumber is what a write of the file then meets.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString& path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    int errorNumber = 0;

private:
    QByteArray m_path;
    QByteArray m_folder;
    bool m_immutable = false;
};

// What a child process left.
struct ChildRun
{
    int exitCode = -100; // -200 when it crashed
    QString out;
    QString err;
};

class DemoRunTest : public ::testing::Test
{
protected:
    // The login the program gives the proof server.
    DemoRunTest(const char* proofServerUser, const char* proofServerDigest);

    // The home and its runtime folder.
    void SetUp() override;
    void TearDown() override;

    // The demo's colour settings (the whole demo world, or only the demo
    // folder with what the demo's settings name), then the proof server
    // seeded with the demo store.
    void startDemo(bool wholeWorld);

    // Restarts the proof server as the next run.sh does: its state kept, on
    // another port, the hosts file naming this one.
    void restartProofServer();
    // The name the program knows the demo proof server by, and the hosts
    // file that maps it to the server's port.
    static QString proofServerName();
    QString proofServerHosts() const { return home.path() + "/proofserver.hosts"; }
    // Seeds the proof server with the demo store, names it in the hosts file
    // and registers the store's proofers, as run.sh does for each run.
    void prepareProofServerAsRunShDoes();

    QString cms() const { return home.path() + "/cms"; }
    QString dgc() const { return home.path() + "/dgc"; }
    QString logs() const { return home.path() + "/logs"; }
    // The print world the proof server prints into and the program's
    // instrument measures from.
    QString printWorld() const { return home.path() + "/print-world"; }

    // The demo settings file with the folders of this run and the proof
    // server; changes: "Section/Key" to value, added when the file lacks it.
    QString writeDemoSettings(int type, std::map<QString, QString> changes = {});
    // The instrument type the program's settings store prefers, which the
    // simulated instrument then is (the demo settings file names "dummy");
    // false when the store cannot be written.
    bool preferInstrument(int type) const;

    // The environment run.sh gives the program, with the changes given.
    QProcessEnvironment childEnvironment(const std::map<QString, QString>& changes = {}) const;
    // Runs the program (or this executable) with the arguments; a run not
    // ended within limitMs is killed and fails the test.
    ChildRun runChild(const QString& program, const QStringList& arguments, int limitMs,
                      const std::map<QString, QString>& environment = {},
                      QProcess::ProcessChannelMode mode = QProcess::SeparateChannels) const;

    // No sanitizer report, and no failure line of a driver (E2E-FAIL) when
    // driverFailures is set.
    static void expectNoSanitizerReport(const QString& err, bool driverFailures = true);
    // The program's log of a normal run names nothing that failed: no line
    // that says something could not be found, opened or done, or an error.
    void expectNoErrorLinesInTheLog() const;

    QTemporaryDir home;
    QString runtime;
    std::unique_ptr<proofsim::ProofServer> proofServer;
    proofsim::ServerConfig proofServerConfig;
    // How long the proof server takes for each step of a job, set before
    // startDemo.
    std::chrono::milliseconds proofServerStep{10};

private:
    const char* m_user;
    const char* m_digest;
};

} // namespace e2e
