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
    }
}

} // namespace
