// Runs the desktop program on wizard-initialisation files and checks its
// exit code, what it tells the user, the log and the rewritten file.
#include "AppServices/SingleInstance.h"
#include "tests/e2e/E2ESupport.h"

#include "cmake/testmain/ZqNotFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kProofServerUser = "e2e-startup";
constexpr const char* kProofServerDigest = "8899aabbccddeeff0011223344556677";

const QString kProgram = QString::fromUtf8(ZQ_BIN_DIR "/ChromacoreAssistant");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<unreadable>");
}

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

using ProgramRun = e2e::ChildRun;

// Each run gets its own home, settings store and runtime folder, so runs in
// parallel never meet each other's instance lock or preferences.
class StartupEndToEnd : public e2e::DemoRunTest
{
protected:
    StartupEndToEnd() : DemoRunTest(kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DemoRunTest::SetUp();
        settingsFile = home.path() + "/wizard.ini";
        logFolder = logs();
        // The demo colour settings and the simulated proof server the
        // settings file names.
        ASSERT_NO_FATAL_FAILURE(startDemo(true));
    }

    ProgramRun run(const QStringList& arguments) { return runChild(kProgram, arguments, 120000); }

    QString settingsText(int type, const QString& extra = QString()) const
    {
        return QString("; written by the calling program\n[Wizard]\nType=%1\nLogPath=%2\nPreferredSpectro=dummy\n"
                       "MonitorProfile=demo-monitor\nDifferenceFunction=2\n\n[Paths]\nColorSettings=%3/cms\n"
                       "Curves=%3/dgc\nProofServer=%5\n\n[Recalibration]\nProoferName=DemoProofer\n"
                       "Average=false,9.5\nMaxCycles=7\nCustom=kept\n%4")
            .arg(type)
            .arg(logFolder, home.path(), extra, proofServerName());
    }

    QString settingsFile;
    QString logFolder;
};

struct WizardCase
{
    int type;
    int exitCode;
    const char* toldOnStandardError; // empty: nothing
    const char* maxCycles;           // expected MaxCycles after the run
    const char* average;             // expected Average after the run
};

TEST_F(StartupEndToEnd, RunsStartUpDispatchesAndWritesTheFileBack)
{
    const WizardCase cases[] = {
        // A type without a wizard hands back the tolerances it read.
        {5, 0, "", "MaxCycles=7", "Average=false,9.5"},
        {0, 255, "The settings file asks for a wizard that does not exist: Type in [Wizard] must be 1 (refine inks)",
         "MaxCycles=7", "Average=false,9.5"},
        // Refine inks takes the file's tolerances first, then needs its strategy.
        {1, 255, "Start-up error: The strategy was not found. The settings file names the strategy", "MaxCycles=7",
         "Average=false,9.5"},
        // The check-and-recalibrate launchers take the file's tolerances (the
        // inline one its cycle limit too), then need the file's proofer.
        {2, 255, "Start-up error: The proofer was not found.", "MaxCycles=7", "Average=false,9.5"},
        {3, 255, "Start-up error: The proofer was not found.", "MaxCycles=7", "Average=false,9.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("wizard type " + std::to_string(c.type));
        QString text = settingsText(c.type);
        if (c.type == 2 || c.type == 3)
            text.replace("ProoferName=DemoProofer", "ProoferName=Nobody");
        writeFile(settingsFile, text);
        const ProgramRun r = run({settingsFile});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (*c.toldOnStandardError)
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.toldOnStandardError))) << r.err.toStdString();
        else
            EXPECT_FALSE(r.err.contains("error", Qt::CaseInsensitive)) << r.err.toStdString();

        const QString written = readAll(settingsFile);
        EXPECT_TRUE(written.startsWith("; written by the calling program\n[Wizard]\nType=")) << written.toStdString();
        EXPECT_TRUE(written.contains("Custom=kept"));
        EXPECT_TRUE(written.contains(QString(c.average) + "\n")) << written.toStdString();
        EXPECT_TRUE(written.contains("Grey=true,2\n"));
        EXPECT_TRUE(written.contains("RelinDeltaH=4\n"));
        EXPECT_TRUE(written.contains("DifferenceFunction=0\n"));
        EXPECT_TRUE(written.contains(QString(c.maxCycles) + "\n")) << written.toStdString();
    }
    // The log: one file of the user alone, lines of every run, and the
    // report folder the start-up prepares.
    const QString log = logFolder + "/Chromaplan.log";
    ASSERT_TRUE(QFileInfo::exists(log));
    EXPECT_EQ(QFileInfo(log).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const QString logText = readAll(log);
    EXPECT_EQ(logText.count("ChromacoreAssistant starts with "), 5);
    EXPECT_TRUE(logText.contains(" : Alert: Start-up error: The proofer was not found.")) << logText.toStdString();
    EXPECT_TRUE(QFileInfo(logFolder + "/checkandrecalibrate").isDir());
    // Every start-up loaded the colour settings of the file.
    EXPECT_EQ(logText.count("CMS folder = " + home.path() + "/cms/"), 5) << logText.toStdString();
}

// A recalibration the program refuses tells which proofer it looked for, why
// it cannot go on and what the user can do.
TEST_F(StartupEndToEnd, ARefusedRecalibrationNamesTheProoferAndTheRemedy)
{
    const struct
    {
        int type;
        const char* proofer;
        const char* told;
    } cases[] = {
        {2, "Nobody",
         "Start-up error: The proofer was not found. The settings file names the proofer \"Nobody\". The proof "
         "server has: Sim Proofer 24, LFUV54_0, Sim Proofer 6. Put one of them as ProoferName in the section "
         "[Recalibration] of the settings file."},
        {3, "Nobody", "The settings file names the proofer \"Nobody\"."},
        {3, "Sim Proofer 6",
         "Start-up error: Error: unable to check and recalibrate device Sim Proofer 6. The proofer has no inline "
         "measuring device. Choose a proofer with one, or run check and recalibrate (wizard type 2) with a "
         "hand-held instrument."},
        {3, "LFUV54_0",
         "Start-up error: Error: unable to check and recalibrate device LFUV54_0. The proofer has no output "
         "profile. Set one with Set Profile in the Proofers section of the main window."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.proofer);
        writeFile(settingsFile,
                  settingsText(c.type).replace("ProoferName=DemoProofer", QString("ProoferName=") + c.proofer));
        const ProgramRun r = run({settingsFile});
        EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.told))) << r.err.toStdString();
    }
}

TEST_F(StartupEndToEnd, WithoutTheProofServerTheStartUpFails)
{
    const QString original = settingsText(1);
    writeFile(settingsFile, original);
    proofServer->stop();
    const ProgramRun r = run({settingsFile});
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    // The server the file names and what to do, not only that it failed.
    EXPECT_TRUE(r.err.contains(QString("The proof server could not be reached.\n\nThe settings file names the proof "
                                       "server %1 (ProofServer in the section [Paths]), which does not answer. Check "
                                       "that it is running and that the name is right, then start the program again.")
                                   .arg(proofServerName())))
        << r.err.toStdString();
    // A failed start-up never writes the file.
    EXPECT_EQ(readAll(settingsFile), original);
}

TEST_F(StartupEndToEnd, KeepsTheTolerancesOfThePreferencesOutOfTheFile)
{
    writeFile(home.path() + "/config/Vantrel/Chromaplan.ini",
              "[General]\nCRAverageDE=1.25\nCRUseGreyDE=false\nCRRelinearizationDeltaE=2.5\nMaxNrInlineCycli=6\n"
              "EnableLogWindow=true\n");
    // A type without a wizard: the file's own tolerances, and where it
    // has none the defaults the launchers read for them, never the user's.
    writeFile(settingsFile, settingsText(5));
    const ProgramRun r = run({settingsFile});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString written = readAll(settingsFile);
    EXPECT_TRUE(written.contains("Average=false,9.5\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("Grey=true,2\n"));
    EXPECT_TRUE(written.contains("RelinDeltaE=4\n"));
    // The cycle limit is written back by the inline run only.
    EXPECT_TRUE(written.contains("MaxCycles=7\n"));
}

// A value that does not read as its key expects is told in the log with its
// line, and its line is written back as it stood; the number just past it,
// with a decimal point, reads and is written back as read.
TEST_F(StartupEndToEnd, AValueThatDoesNotReadIsToldWithItsLineAndKeptAsItStood)
{
    const struct
    {
        const char* average;
        const char* logged; // empty: nothing about the key
    } cases[] = {
        {"Average=true,2,95", "line 16: [Recalibration] Average=true,2,95 is not true or false, a comma and a number "
                              "with a decimal point from 0 to 999; true,2 is used in its place and the line is kept "
                              "as it stands"},
        {"Average=true,2.95", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.average);
        writeFile(settingsFile, settingsText(5).replace("Average=false,9.5", c.average));
        // The log goes on from run to run: this run's part of it.
        const qsizetype before = readAll(logFolder + "/Chromaplan.log").size();
        const ProgramRun r = run({settingsFile});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString log = readAll(logFolder + "/Chromaplan.log").mid(before);
        if (*c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        else
            EXPECT_FALSE(log.contains("[Recalibration] Average=")) << log.toStdString();
        const QString written = readAll(settingsFile);
        EXPECT_TRUE(written.contains(QString(c.average) + "\n")) << written.toStdString();
    }
}

TEST_F(StartupEndToEnd, AnInstrumentNamedInTheFileBecomesThePreferredOne)
{
    // The runs share one settings store, so a name the program does not know
    // leaves the type chosen by the run before. Whether a run simulates the
    // instrument is the run's file's choice: the store keeps the user's.
    const struct
    {
        const char* name;
        const char* logged; // empty: nothing particular
        int preferredType;
    } cases[] = {
        {"table spectrophotometer", "Preferred measuring instrument: TABLE SPECTROPHOTOMETER", 3},
        {"Mystery Meter",
         "Unknown measuring instrument \"Mystery Meter\" in the settings file (PreferredSpectro in "
         "[Wizard])",
         3},
        {"DuMmY", "", 3},
        {"strip spectrophotometer", "Preferred measuring instrument: STRIP SPECTROPHOTOMETER", 2},
    };
    const QString store = home.path() + "/config/Vantrel/Chromaplan.ini";
    {
        QSettings user(store, QSettings::IniFormat);
        user.setValue("UseDummySpectro", true);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(settingsFile,
                  settingsText(5).replace("PreferredSpectro=dummy", QString("PreferredSpectro=") + c.name));
        const ProgramRun r = run({settingsFile});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString log = readAll(logFolder + "/Chromaplan.log");
        if (*c.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.toStdString();
        }
        // The instrument control wrote the type into the program's store.
        const QSettings stored(store, QSettings::IniFormat);
        EXPECT_EQ(stored.value("UseDummySpectro").toString(), "true") << readAll(store).toStdString();
        EXPECT_EQ(stored.value("PreferredSpectro").toString(), QString::number(c.preferredType))
            << readAll(store).toStdString();
    }
}

TEST_F(StartupEndToEnd, WithoutALogFolderNothingIsDoneAndTheUserIsTold)
{
    const QString original = "[Wizard]\nType=1\n[Recalibration]\nAverage=false,9.5\n";
    writeFile(settingsFile, original);
    ProgramRun r = run({settingsFile});
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("names no log folder")) << r.err.toStdString();
    EXPECT_EQ(readAll(settingsFile), original);

    r = run({});
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Usage: ChromacoreAssistant")) << r.err.toStdString();

    r = run({home.path() + "/missing.ini"});
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/missing.ini"));
}

// A pipe, a folder or a device named as the settings file: the program
// does not wait on it or read it without end, but says which file it is and
// why it is not read, and ends having done nothing. So does a name with no
// file.
TEST_F(StartupEndToEnd, ASettingsFileThatIsNoRegularFileIsRefusedByNameAtOnce)
{
    struct Case
    {
        std::string what;
        QString path;
        QString told;
    };
    const QString absent = home.path() + "/absent.ini";
    std::vector<Case> cases = {{"no file", absent, "'" + absent + "' cannot be read: No such file or directory"}};
    for (const auto& n : zq_test_scratch::NotFiles()) {
        const QString at = home.path() + "/" + QString::fromUtf8(n.what) + ".ini";
        n.place(at.toStdString());
        cases.push_back({n.what, at, "'" + at + "' is not a regular file"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun r = run({c.path});
        EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ChromacoreAssistant: the settings file " + c.told + "; nothing was done.\n"))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(logFolder + "/Chromaplan.log"));
    }
}

// A settings file that cannot be read, where the platform asks for a screen
// first: the box the user reads is titled in plain English, although the
// failure comes before the application object that loads the texts. With
// no display to connect to, the box is printed as the offscreen platform
// prints it, title first.
TEST_F(StartupEndToEnd, AnUnreadableSettingsFileIsShownInABoxTitledInEnglish)
{
    static const char bytes[] = "\x00\xff\xfe not a settings file [[[\n";
    const QByteArray garbage(bytes, sizeof bytes - 1);
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(garbage);
    file.close();
    const ProgramRun r = runChild(kProgram, {settingsFile}, 120000,
                                  {{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    const QString line = "settings file " + settingsFile
                         + " names no log folder (LogPath in [Wizard]) or cannot be read; nothing was done.";
    EXPECT_TRUE(r.err.contains("ChromacoreAssistant: the " + line)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("\nStart-up error: The " + line)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("INITIALIZATION ERROR")) << r.err.toStdString();
    QFile after(settingsFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), garbage);
}

TEST_F(StartupEndToEnd, ASecondInstanceEndsAtOnceAndLeavesTheFileAlone)
{
    // This test process holds the program's identity, as a first instance would.
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    releaseSingleInstance();
    setProgramIdentity(kProgram);
    ASSERT_TRUE(acquireSingleInstance());
    const QString original = settingsText(1);
    writeFile(settingsFile, original);
    const ProgramRun r = run({settingsFile});
    releaseSingleInstance();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(settingsFile), original);
    EXPECT_TRUE(readAll(logFolder + "/Chromaplan.log").contains("Another instance of the program is running"));
}

} // namespace
