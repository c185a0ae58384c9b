// The program started on a settings file whose instrument is not there: the
// instrument check says in words why it could not connect, and the run
// ends when the user cancels. Runs in the driven child process of
// AssistantRun_tests.cpp, whose driver reports what a failed check says.
#include "tests/e2e/E2ESupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr const char* kRunOption = "--assistant-run";
constexpr const char* kProofServerUser = "e2e-instrument";
constexpr const char* kProofServerDigest = "a0b1c2d3e4f5061728394a5b6c7d8e9f";
constexpr int kRunLimitMs = 120000;

class InstrumentConnection : public e2e::DemoRunTest
{
protected:
    InstrumentConnection() : DemoRunTest(kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DemoRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startDemo(true));
    }
};

TEST_F(InstrumentConnection, AnInstrumentThatIsNotThereIsToldInWords)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        const QString settings = writeDemoSettings(type, {{"Wizard/PreferredSpectro", "table spectrophotometer"}});
        const e2e::ChildRun r = runChild(QCoreApplication::applicationFilePath(), {kRunOption, settings}, kRunLimitMs,
                                         {}, QProcess::ForwardedOutputChannel);
        std::fputs(r.err.toUtf8().constData(), stderr);
        expectNoSanitizerReport(r.err);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_TRUE(r.err.contains("E2E-SPECTRO-FAILED The spectrophotometer could not be connected: No "
                                   "spectrophotometer was found.\n"))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("NO SPECTROPHOTOMETER"));
        EXPECT_FALSE(r.err.contains("which the program does not know")) << r.err.toStdString();
    }
}

// A name the program does not know is logged and not stored; the run goes
// on to the instrument check, and only once no instrument can be made ready
// does the user read the names the program knows.
TEST_F(InstrumentConnection, AnUnknownInstrumentIsToldOnlyWhenNoneCanBeMadeReady)
{
    const QString told = "Start-up error: The settings file names the measuring instrument \"Mystery Meter\", which "
                         "the program does not know. The program knows: dummy, handheld spectrophotometer, strip "
                         "spectrophotometer, table spectrophotometer, inline spectrophotometer. Put one of them as "
                         "PreferredSpectro in the section [Wizard] of the settings file.";
    const QString logged = "Unknown measuring instrument \"Mystery Meter\" in the settings file (PreferredSpectro in "
                           "[Wizard]); the run goes on with the instrument that can be made ready";
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        const QString settings = writeDemoSettings(type, {{"Wizard/PreferredSpectro", "Mystery Meter"}});
        const e2e::ChildRun r = runChild(QCoreApplication::applicationFilePath(), {kRunOption, settings}, kRunLimitMs,
                                         {}, QProcess::ForwardedOutputChannel);
        std::fputs(r.err.toUtf8().constData(), stderr);
        expectNoSanitizerReport(r.err);
        EXPECT_EQ(r.exitCode, 255);
        const qsizetype checked =
            r.err.indexOf("E2E-SPECTRO-FAILED The spectrophotometer could not be connected: No spectrophotometer "
                          "was found.\n");
        EXPECT_GE(checked, 0) << "the instrument check ran\n" << r.err.toStdString();
        EXPECT_GT(r.err.indexOf(told), checked) << r.err.toStdString();
        QFile log(logs() + "/Chromaplan.log");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(logged));
    }
}

} // namespace
