// The desktop build: its decorated exports, the instrument of a workflow or
// output device through the device's model, and one measurement.
#include "InlineTestSupport.h"

#include "vynconnect/VynConnect.h"
#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using inlinetest::Server;

// The API takes char* even for its inputs, hence the cast. The pointer is into the string passed
// in, and a temporary such as server.name() or the one made from a literal lives only until the
// end of the full expression, so use the result inside the call and don't store it.
char* c(const std::string& s) { return const_cast<char*>(s.c_str()); }

TEST(DesktopInline, IdentifiesTheInstrumentOfAWorkflowByItsDevice)
{
    Server server;
    // The identification calls run on a connection that this test opens and ends itself; the
    // measurement test below opens none.
    ASSERT_EQ(VynConnect_init(server.name().c_str(), 1), 1);
    // The variable decides the Epson's answer (unset 45, "1" 47, "2" 45), so a value inherited
    // from the shell is cleared before the first check.
    unsetenv("PRSMR_ILS30");
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromWorkflow(c(server.name()), c("Inline HP")), 40);
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromWorkflow(c(server.name()), c("Inline Epson")), 45);
    // A workflow whose device name cannot be read.
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromWorkflow(c(server.name()), c("Lost Device")), 47);
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromWorkflow(c(server.name()), c("No Such Workflow")), 47);
    // Same process and same workflow as the 45 above: the answer has to follow a change of the
    // variable between two calls.
    setenv("PRSMR_ILS30", "1", 1);
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromWorkflow(c(server.name()), c("Inline Epson")), 47);
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromOutputDevice(server.name().c_str(), "Proofer Epson"), 47);
    setenv("PRSMR_ILS30", "2", 1);
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromOutputDevice(server.name().c_str(), "Proofer Epson"), 45);
    unsetenv("PRSMR_ILS30");
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromOutputDevice(server.name().c_str(), "Proofer HP"), 40);
    // An unknown output device gives 45, whereas an unknown workflow gives 47 above.
    EXPECT_EQ(VynIM_getInlineDeviceIdentificationFromOutputDevice(server.name().c_str(), "No Device"), 45);
    EXPECT_EQ(VynIM_getInlineDeviceIdentification(c("SpectroProofer")), -1);
    VynConnect_end(server.name().c_str());
}

TEST(DesktopInline, MeasuresAStripThroughTheDesktopConnection)
{
    // Jobs advance by themselves here (manualJobs is false), so the blocking call can run on the
    // test's own thread.
    Server server;
    const std::vector<std::array<double, 4>> patches = {{0, 0, 0, 0}, {0, 0, 0, 100}, {50, 50, 50, 0}};
    const std::string it8 = server.writeFile("strips/three.it8", inlinetest::cmykStrip(patches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    double** lab = nullptr;
    ASSERT_EQ(VynIM_inlineMeasurement(c(server.name()), c("Inline HP"), c(it8), c(job), &lab), 1);
    ASSERT_NE(lab, nullptr);
    // Index 0 of a row is L: paper is lighter than the 50% CMY patch, which is lighter than solid
    // black.
    EXPECT_GT(lab[0][0], lab[2][0]);
    EXPECT_GT(lab[2][0], lab[1][0]);
    for (int i = 0; i < 3; ++i)
        delete[] lab[i];
    delete[] lab;
}

} // namespace
