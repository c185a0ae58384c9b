// Runs the desktop program on the demo settings file with one thing off the
// main road: a wizard type it does not run, another installation of the
// program already running, a name or a folder the file gets wrong. Checks
// what the user is told, the exit code and the file written back.
#include "AppServices/SingleInstance.h"
#include "tests/e2e/E2ESupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kProofServerUser = "e2e-settings-file";
constexpr const char* kProofServerDigest = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// A run that waits for the user is a failure; it ends the test in time.
constexpr int kRunLimitMs = 90000;

const QString kProgram = QString::fromUtf8(ZQ_BIN_DIR "/ChromacoreAssistant");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<unreadable>");
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// "Section/Key" to value, as the settings file holds them.
QMap<QString, QString> iniValues(const QString& text)
{
    QMap<QString, QString> values;
    QString section;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('['))
            section = line.mid(1, line.indexOf(']') - 1);
        else if (const int eq = line.indexOf('='); eq > 0 && !line.startsWith(';'))
            values.insert(section + "/" + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

// The same value however it is spelt: "2.0" and "2", "true,1.5" and "true,1.50".
bool sameValue(const QString& a, const QString& b)
{
    const QStringList x = a.split(',');
    const QStringList y = b.split(',');
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        bool xNumber = false;
        bool yNumber = false;
        const double xv = x[i].toDouble(&xNumber);
        const double yv = y[i].toDouble(&yNumber);
        if (xNumber != yNumber || (xNumber ? xv != yv : x[i].compare(y[i], Qt::CaseInsensitive) != 0))
            return false;
    }
    return true;
}

class SettingsFileStartup : public e2e::DemoRunTest
{
protected:
    SettingsFileStartup() : DemoRunTest(kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DemoRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startDemo(true));
    }

    e2e::ChildRun run(const QString& settings) const { return runChild(kProgram, {settings}, kRunLimitMs); }

    // The program started as "bin/ChromacoreAssistant" from the folder
    // above its own, as run.sh starts it by a path relative to the checkout.
    e2e::ChildRun runByRelativePath(const QString& settings) const
    {
        const QString top = QFileInfo(QFileInfo(kProgram).absolutePath()).absolutePath();
        return runChild("/bin/sh", {"-c", "cd \"$1\" && exec bin/ChromacoreAssistant \"$2\"", "sh", top, settings},
                        kRunLimitMs);
    }

    QString log() const { return readAll(logs() + "/Chromaplan.log"); }
};

// The file's tolerances are the calling program's: a run that never gets to
// a wizard hands them back as it read them, whatever the user's preferences
// or their defaults hold.
TEST_F(SettingsFileStartup, ATypeWithoutAWizardWritesTheFileBackWithTheValuesItWasRead)
{
    QDir().mkpath(home.path() + "/config/Vantrel");
    writeFile(home.path() + "/config/Vantrel/Chromaplan.ini",
              "[General]\nCRDifferenceFuntion=1\nCRAverageDE=1.25\nCRUseGreyDE=false\n"
              "CRRelinearizationDeltaH=3.5\nCRRelinearizationDeltaE=2.5\nMaxNrInlineCycli=6\n");
    // clang-format off
    const struct { const char* type; int exitCode; } cases[] = {
        {"0", 255}, {"4", 0}, {"7", 0}, {"-1", 255}, {"-5", 255}, {"banana", 255}, {nullptr, 255},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "no Type");
        QString text = readAll(writeDemoSettings(1));
        text.replace("\nType=1\n", c.type ? QString("\nType=%1\n").arg(c.type) : QString("\n"));
        const QString settings = home.path() + "/wizard.ini";
        writeFile(settings, text);
        const e2e::ChildRun r = run(settings);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        expectNoSanitizerReport(r.err);

        const QMap<QString, QString> read = iniValues(text);
        const QMap<QString, QString> written = iniValues(readAll(settings));
        EXPECT_EQ(read.value("Recalibration/Average"), "true,1.5");
        for (auto it = read.begin(); it != read.end(); ++it)
            EXPECT_TRUE(sameValue(written.value(it.key()), it.value()))
                << it.key().toStdString() << " read " << it.value().toStdString() << ", written "
                << written.value(it.key()).toStdString();
    }
}

// Values outside their ranges, as a calling program may write them, and a
// key a second section gives: each is told in the program's log with the
// file's line and what is read instead, and the lines are written back as
// they stood.
TEST_F(SettingsFileStartup, ValuesOutsideTheirRangesAreToldInTheLogByLineAndWrittenBackAsTheyStood)
{
    QString text = readAll(writeDemoSettings(4, {{"Recalibration/Primaries", "true,-3"},
                                                 {"Recalibration/Average", "true,-3"},
                                                 {"RefineInks/OutOfGamutTolerance", "1e100"},
                                                 {"Print/Rotation", "99999"}}));
    text += "\n[RefineInks]\nInGamutTolerance=2.5\n";
    const QString settings = home.path() + "/wizard.ini";
    writeFile(settings, text);
    const QStringList lines = text.split('\n');
    auto lineOf = [&](const QString& start, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i + 1;
        return 0;
    };
    const e2e::ChildRun r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    expectNoSanitizerReport(r.err);
    const QString file = "The settings file " + settings + ", line ";
    const int second = lineOf("[RefineInks]", lineOf("[RefineInks]"));
    const QStringList told = {
        file + QString::number(lineOf("Primaries="))
            + ": [Recalibration] Primaries=true,-3 is not true or false, a comma "
              "and a number with a decimal point from 0 to 999; true,2 is used in its place and the line is kept as it "
              "stands",
        file + QString::number(lineOf("Average="))
            + ": [Recalibration] Average=true,-3 is not true or false, a comma "
              "and a number with a decimal point from 0 to 999; true,2 is used in its place and the line is kept as it "
              "stands",
        file + QString::number(lineOf("OutOfGamutTolerance="))
            + ": [RefineInks] OutOfGamutTolerance=1e100 is not a "
              "number with a decimal point from 0 to 99.99; 2 is used in its place and the line is kept as it stands",
        file + QString::number(lineOf("Rotation="))
            + ": [Print] Rotation=99999 is not a whole number from 0 to 3; 0 "
              "is used in its place and the line is kept as it stands",
        file + QString::number(second) + ": the section [RefineInks] begins a second time (first on line "
            + QString::number(lineOf("[RefineInks]")) + "); its keys are read as keys of that section",
        file + QString::number(second + 1) + ": [RefineInks] InGamutTolerance is given a second time (first on line "
            + QString::number(lineOf("InGamutTolerance=")) + "); the value of this later line, 2.5, is the one read",
    };
    for (const QString& line : told)
        EXPECT_TRUE(log().contains(line)) << line.toStdString() << "\nin\n" << log().toStdString();
    const QString written = readAll(settings);
    for (const char* kept : {"\nPrimaries=true,-3\n", "\nAverage=true,-3\n", "\nOutOfGamutTolerance=1e100\n",
                             "\nRotation=99999\n", "\nInGamutTolerance=2.5\n"})
        EXPECT_TRUE(written.contains(kept)) << kept << " in\n" << written.toStdString();
}

// Two checkouts of the program, each started by run.sh as
// "bin/ChromacoreAssistant" from its own folder: one running is no reason
// for the other not to. The same program started again, by whatever path,
// is a second instance.
TEST_F(SettingsFileStartup, AnotherInstallationRunningIsNoSecondInstance)
{
    // The other installation's program; only where it lies counts here.
    const QString other = home.path() + "/other-checkout";
    QDir().mkpath(other + "/bin");
    const QString otherProgram = other + "/bin/ChromacoreAssistant";
    if (::link(QFile::encodeName(kProgram).constData(), QFile::encodeName(otherProgram).constData()) != 0)
        writeFile(otherProgram, QString());
    const QString settings = writeDemoSettings(0);
    const QString original = readAll(settings);

    // This test process holds the identity the other installation's program
    // takes when started there by that path.
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    releaseSingleInstance();
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(other));
    setProgramIdentity("bin/ChromacoreAssistant");
    const bool held = acquireSingleInstance();
    QDir::setCurrent(here);
    ASSERT_TRUE(held);
    e2e::ChildRun r = runByRelativePath(settings);
    releaseSingleInstance();
    // This one runs: it tells the user the file asks for no wizard.
    EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("The settings file asks for a wizard that does not exist")) << r.err.toStdString();
    EXPECT_FALSE(log().contains("Another instance of the program is running"));

    // Now this program is the one running.
    writeFile(settings, original);
    setProgramIdentity(kProgram);
    ASSERT_TRUE(acquireSingleInstance());
    r = runByRelativePath(settings);
    releaseSingleInstance();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Start-up error")) << r.err.toStdString();
    EXPECT_EQ(readAll(settings), original);
    EXPECT_EQ(log().count("Another instance of the program is running"), 1) << log().toStdString();
}

// The instance is the running program file, whatever name started it: by
// a name found on the search path from another folder, or with a made-up
// first argument, the program that runs already is found.
TEST_F(SettingsFileStartup, TheProgramStartedByAnyNameIsTheSameInstance)
{
    const QString settings = writeDemoSettings(0);
    const QString original = readAll(settings);
    const QString bin = QFileInfo(kProgram).absolutePath();
    // clang-format off
    const struct { const char* how; QString script; } cases[] = {
        {"by a name on the search path", "cd \"$1\" && PATH=\"$2:$PATH\" exec ChromacoreAssistant \"$3\""},
        {"with another first argument",  "cd \"$1\" && exec -a ChromacoreAssistant \"$2/ChromacoreAssistant\" \"$3\""},
    };
    // clang-format on
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    releaseSingleInstance();
    setProgramIdentity(kProgram);
    ASSERT_TRUE(acquireSingleInstance());
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const e2e::ChildRun r =
            runChild("/bin/bash", {"-c", c.script, "bash", home.path(), bin, settings}, kRunLimitMs);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("The settings file asks for a wizard that does not exist")) << r.err.toStdString();
        EXPECT_EQ(log().count("Another instance of the program is running"), ++refused) << log().toStdString();
        EXPECT_EQ(readAll(settings), original);
    }
    releaseSingleInstance();
}

// A name or a folder the file gets wrong: the user reads what is wrong and
// which key of which section to change, in the program's own words. (An
// instrument the program does not know is told only once none can be made
// ready: InstrumentConnection_tests.cpp.)
TEST_F(SettingsFileStartup, AWrongNameOrFolderIsToldWithTheKeyToChange)
{
    const QString notAFolder = home.path() + "/logs-is-a-file";
    writeFile(notAFolder, "not a folder\n");
    const QString logFolder = "the settings file %1 names the log folder " + notAFolder
                              + " (LogPath in [Wizard]), which cannot be made or written (Not a directory); nothing "
                                "was done. Put a folder the program can write as LogPath in the section [Wizard] of "
                                "the settings file.";
    // clang-format off
    const struct { int type; const char* key; QString value; QString told; bool fileWritten; } cases[] = {
        {1, "RefineInks/StrategyId", "Nobody's strategy",
         "Start-up error: The strategy was not found. The settings file names the strategy \"Nobody's strategy\". "
         "The color library has these strategies for refine inks: Demo strategy, Offset to Proof, Offset to SP24. "
         "Put one of them as StrategyId in the section [RefineInks] of the settings file.", true},
        {1, "Wizard/LogPath", notAFolder, "ChromacoreAssistant: " + logFolder, false},
        {2, "Wizard/LogPath", notAFolder, "ChromacoreAssistant: " + logFolder, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.key);
        const QString settings = writeDemoSettings(c.type, {{c.key, c.value}});
        const QString original = readAll(settings);
        const e2e::ChildRun r = run(settings);
        EXPECT_EQ(r.exitCode, 255) << r.err.toStdString();
        expectNoSanitizerReport(r.err);
        const QString told = c.told.contains("%1") ? c.told.arg(settings) : c.told;
        EXPECT_TRUE(r.err.contains(told)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Start-up error: The folder for check-and-recalibrate reports"))
            << r.err.toStdString();
        EXPECT_EQ(readAll(settings) != original, c.fileWritten);
    }
}

// The calling program reads the file back as the run's result: one that
// cannot be written is told with its reason, the run fails, and the file
// stays as it was.
TEST_F(SettingsFileStartup, ASettingsFileThatCannotBeWrittenBackIsToldAndTheRunFails)
{
    // clang-format off
    const struct { const char* type; bool unwritable; int exitCode; } cases[] = {
        {"4", false, 0}, {"4", true, 255}, {"0", true, 255},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.unwritable ? " unwritable" : " writable"));
        const QString folder = home.path() + "/calling-program";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString settings = folder + "/wizard.ini";
        QString text = readAll(writeDemoSettings(1));
        text.replace("\nType=1\n", QString("\nType=%1\n").arg(c.type));
        writeFile(settings, text);
        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &before), 0);
        e2e::ChildRun r;
        int errorNumber = 0;
        {
            std::unique_ptr<e2e::UnwritableFile> unwritable;
            if (c.unwritable) {
                unwritable = std::make_unique<e2e::UnwritableFile>(settings);
                errorNumber = unwritable->errorNumber;
            }
            r = run(settings);
        }
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        expectNoSanitizerReport(r.err);
        const QString told = "Result not written back: The settings file " + settings + " could not be written back ("
                             + QString::fromUtf8(std::strerror(errorNumber))
                             + "). It still holds what it held before this run, not the result of the run.";
        if (c.unwritable) {
            EXPECT_TRUE(r.err.contains(told)) << r.err.toStdString();
            EXPECT_EQ(readAll(settings), text);
            EXPECT_TRUE(log().contains("Could not write the settings file " + settings + ": "
                                       + QString::fromUtf8(std::strerror(errorNumber))))
                << log().toStdString();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"wizard.ini"})
                << "no temporary file is left";
        } else {
            EXPECT_FALSE(r.err.contains("could not be written back")) << r.err.toStdString();
            // Written back through a new file renamed over the old one.
            struct stat after = {};
            ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &after), 0);
            EXPECT_NE(after.st_ino, before.st_ino) << "written back";
        }
    }
}

} // namespace
