// The connection built-ins through the host stand-in, against the stand-in
// proof server seeded with two printer models, a device on each and a
// workflow on each device: every row with its arguments, the connection
// call it makes (seen in the value it answers and in the server's state
// after a setter) and the value the script receives, failures included.
#include "BltinTestSupport.h"

#include "Imported/Platform/PlatformState.h"
#include "vynconnect/tests/VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace bltintest;
namespace fs = std::filesystem;
using platform::RegistryView;

namespace {

Value arr(std::vector<Value> v) { return Value::array(std::move(v)); }
Value strings(const std::vector<std::string>& texts)
{
    std::vector<Value> v;
    for (const auto& t : texts)
        v.push_back(str(t));
    return arr(v);
}

struct Row
{
    const char* builtin;
    std::vector<Value> args;
    Value expected;
};

class ConnectionBuiltins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->seedFile(fs::path(ZQ_TEST_DATA_DIR) / "connection.tsv");
        ASSERT_EQ(call("VynConnect_init", {str(s), num(1)}), num(1));
    }
    void TearDown() override
    {
        call("VynConnect_end", {str(s)});
        if (defaultOpen) {
            call("VynConnect_end", {str("")});
            ::unsetenv("ZQ_TESSALIN_PROOFHUB");
        }
    }
    static Value call(const std::string& name, const std::vector<Value>& args,
                      plugkit::Host::Checks checks = plugkit::Host::Checks::Host)
    {
        return connectionHost().call(name, args, checks);
    }
    // The default connection (the empty name) leads to this test's server.
    void openDefaultConnection()
    {
        ::setenv("ZQ_TESSALIN_PROOFHUB", s.c_str(), 1);
        ASSERT_EQ(call("VynConnect_init", {str(""), num(1)}), num(1));
        defaultOpen = true;
    }
    void expectRows(const std::vector<Row>& rows)
    {
        for (const Row& r : rows)
            EXPECT_EQ(call(r.builtin, r.args, plugkit::Host::Checks::Raw), r.expected) << r.builtin << arr(r.args);
    }
    std::optional<proofsim::WireValue> printerKey(int32_t printer, const std::string& key, int32_t kind) const
    {
        return server.sim->read(7, printer, key, kind);
    }

    vyntest::Server server;
    const std::string s = server.name();
    bool defaultOpen = false;
};

} // namespace

TEST(ConnectionBuiltinsVersion, LocalProofServerAnswersTwoOnlyForVersionSevenAndOneForAnyOther)
{
    vyntest::prepareEnvironment();
    const std::string k141 = "5A7C1E20-3B94-4F6D-8E21-14010C0FFEE1";
    const std::string k101 = "5A7C1E20-3B94-4F6D-8E21-10010C0FFEE1";
    const std::string k100 = "5A7C1E20-3B94-4F6D-8E21-100A0C0FFEE1";
    const std::string k70 = "5A7C1E20-3B94-4F6D-8E21-07000C0FFEE1";
    auto clear = [&] {
        for (const auto& c : {k141, k101, k100, k70})
            for (auto v : {RegistryView::Bits32, RegistryView::Bits64})
                platform::unregisterProduct(v, c);
    };
    // clang-format off
    const struct { std::vector<std::string> installed; long expected; } cases[] = {
        {{},            0},
        {{k70},         2},  // version text "7.0"
        {{k100},        1},  // "10.0.x"
        {{k101},        1},  // "10.1"
        {{k141},        1},  // "14.1"
        {{k70, k100},   1},  // the newest installed version answers
    };
    // clang-format on
    for (const auto& c : cases) {
        clear();
        for (const auto& code : c.installed)
            ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, code));
        EXPECT_EQ(connectionHost().call("VynConnect_IsLocalProofServerInstalled", {}), num(c.expected))
            << ::testing::PrintToString(c.installed);
        // Any arguments are ignored.
        EXPECT_EQ(connectionHost().call("VynConnect_IsLocalProofServerInstalled", {num(3), str("7.0")}),
                  num(c.expected));
    }
    clear();
}

TEST_F(ConnectionBuiltins, ConnectingTakesTheVariantAndTheOtherConnectionRowsAnswerTheirFlags)
{
    const std::string other = "127.0.0.1:1";
    expectRows({
        // A second reference to the open connection, by each variant.
        {"VynConnect_init", {str(s), num(1), num(0)}, num(1)},
        {"VynConnect_init", {str(s), num(1), num(1)}, num(1)},
        {"VynConnect_init", {str(s), num(1), num(2)}, num(1)},
        // A variant that is no integer counts as 0.
        {"VynConnect_init", {str(s), num(1), str("2")}, num(1)},
        // An unknown variant answers 0 without connecting.
        {"VynConnect_init", {str(other), num(1), num(5)}, num(0)},
        {"VynConnect_connectionIsValid", {str(other)}, num(0)},
        {"VynConnect_connectionIsValid", {str(s)}, num(1)},
        {"VynConnect_SetAllowConnectionToOldLocalProofServer", {num(1)}, Value::nil()},
        {"VynConnect_SetAllowConnectionToOldLocalProofServer", {num(0)}, Value::nil()},
        {"VynConnect_isQvxConfiguration", {str(s), str("wide semimatte")}, num(1)},
        {"VynConnect_isQvxConfiguration", {str(s), str("No Such Workflow")}, num(0)},
        {"VynConnect_isQvxConfiguration", {str(other), str("Wide Semimatte")}, num(0)},
    });
    // The four extra references made above, then the fixture's own: each
    // end releases one and answers 0.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(call("VynConnect_end", {str(s)}), num(0));
    EXPECT_EQ(call("VynConnect_connectionIsValid", {str(s)}), num(1));
    EXPECT_EQ(call("VynConnect_end", {str(s)}), num(0));
    EXPECT_EQ(call("VynConnect_connectionIsValid", {str(s)}), num(0));
    // An unknown variant does not connect to a server that is there either.
    const int sessions = server.sim->sessionCount();
    EXPECT_EQ(call("VynConnect_init", {str(s), num(1), num(5)}), num(0));
    EXPECT_EQ(call("VynConnect_connectionIsValid", {str(s)}), num(0));
    EXPECT_EQ(server.sim->sessionCount(), sessions);
    ASSERT_EQ(call("VynConnect_init", {str(s), num(1)}), num(1));
}

TEST_F(ConnectionBuiltins, WorkflowReadersAnswerTheWorkflowsValuesOrTheirFailureValue)
{
    const std::vector<std::string> workflows = {"Proof Semimatte", "PROOF SEMIMATTE", "Wide Semimatte", "Desk Plain"};
    expectRows({
        // The workflows linked with the user, then all of them.
        {"VynConnect_getWorkflowNames", {str(s)}, strings({"Wide Semimatte"})},
        {"VynConnect_getAllWorkflowNames", {str(s)}, strings(workflows)},
        {"VynConnect_getAllWorkflowNames", {str("127.0.0.1:1")}, arr({})},
        {"VynConnect_getWorkflowNames", {str("127.0.0.1:1")}, arr({})},
        {"VynConnect_getWorkflowID", {str(s), str("Desk Plain")}, num(22)},
        {"VynConnect_getWorkflowID", {str(s), str("No Such Workflow")}, num(-1)},
        // Verification on: type 4; no colour-management setting: type 2.
        {"VynConnect_getWorkflowType", {str(s), str("Wide Semimatte")}, num(4)},
        {"VynConnect_getWorkflowType", {str(s), str("Desk Plain")}, num(2)},
        {"VynConnect_getWorkflowType", {str(s), str("No Such Workflow")}, num(-1)},
        // Ready: 0; output stopped: 2.
        {"VynConnect_getWorkflowState", {str(s), str("Wide Semimatte")}, num(0)},
        {"VynConnect_getWorkflowState", {str(s), str("Desk Plain")}, num(2)},
        {"VynConnect_getWorkflowState", {str(s), str("No Such Workflow")}, num(-1)},
        {"VynConnect_getNesting", {str(s), str("Wide Semimatte")}, num(1)},
        {"VynConnect_getNesting", {str(s), str("Desk Plain")}, num(0)},
        {"VynConnect_getNesting", {str(s), str("No Such Workflow")}, num(-1)},
        // Mirror 3 is both flags, 1 the second only.
        {"VynConnect_getMirror", {str(s), str("Wide Semimatte")}, arr({num(1), num(1)})},
        {"VynConnect_getMirror", {str(s), str("Desk Plain")}, arr({num(0), num(1)})},
        {"VynConnect_getMirror", {str(s), str("No Such Workflow")}, Value::nil()},
        {"VynConnect_getOutputDevice", {str(s), str("Wide Semimatte")}, str("Wide Left")},
        {"VynConnect_getOutputDevice", {str(s), str("Desk Plain")}, str("Desk Right")},
        {"VynConnect_getOutputDevice", {str(s), str("No Such Workflow")}, Value::nil()},
    });
}

TEST_F(ConnectionBuiltins, RowsWithoutAServerWorkOnTheDefaultConnection)
{
    openDefaultConnection();
    const Value linked = strings({"Wide Semimatte"});
    expectRows({
        {"VynConnect_getNbrWorkflows", {}, num(1)},
        {"VynConnect_getWorkflowNames", {}, linked},
        // A first argument that is no string is taken as absent.
        {"VynConnect_getWorkflowNames", {num(3)}, linked},
        {"VynConnect_getAllWorkflowNames",
         {num(3)},
         strings({"Proof Semimatte", "PROOF SEMIMATTE", "Wide Semimatte", "Desk Plain"})},
        // The workflow is checked, not used: the count of attribute rows.
        {"VynConnect_getNbrAttributes", {str("No Such Workflow")}, num(14)},
    });
    const Value attributes = call("VynConnect_getAttributes", {str("Wide Semimatte")});
    ASSERT_EQ(attributes.kind, Value::Array) << attributes;
    ASSERT_EQ(attributes.items.size(), 2u);
    const Value& names14 = attributes.items[0];
    const Value& values14 = attributes.items[1];
    ASSERT_EQ(names14.items.size(), 14u);
    ASSERT_EQ(values14.items.size(), 14u);
    // clang-format off
    const char* const labels[14] = {
        "Configuration:", "OutputType:", "Output to:", "Manufacturer:", "ProoferType:", "Resolution:",
        "ProoferResolution:", "HalftoneMode:", "LinearizationFile:", "PaperTray:", "Papersize:", "Paper Width:",
        "Paper Height:", "Refinement:"};
    // clang-format on
    for (size_t k = 0; k < 14; ++k)
        EXPECT_EQ(names14.items[k], str(labels[k])) << k;
    EXPECT_EQ(values14.items[0], str("Wide Semimatte"));
    EXPECT_EQ(values14.items[1], str("E Printer"));
    EXPECT_EQ(values14.items[2], str("Device"));
    EXPECT_EQ(values14.items[3], str("Inkworks"));
    EXPECT_EQ(values14.items[4], str("Inkworks Pro 44"));
    // An unknown workflow fills no row: the rows are there, each nil.
    const Value none = call("VynConnect_getAttributes", {str("No Such Workflow")});
    ASSERT_EQ(none.items.size(), 2u);
    EXPECT_EQ(none.items[0], arr(std::vector<Value>(14, Value::nil())));
    EXPECT_EQ(none.items[1], arr(std::vector<Value>(14, Value::nil())));

    // Jobs on the default connection.
    const std::string file = server.printFile("job.tif");
    const Value job = call("VynConnect_createJob", {str("Wide Semimatte"), str(file)});
    ASSERT_EQ(job.kind, Value::Int) << job;
    ASSERT_GT(job.i, 0);
    EXPECT_TRUE(server.sim->ticketExists(3, int32_t(job.i)));
    EXPECT_LT(call("VynConnect_createJob", {str("No Such Workflow"), str(file)}).i, 0);
    server.sim->clearJournal();
    EXPECT_EQ(call("VynConnect_resetJobOptions", {num(0)}), num(0));
    EXPECT_EQ(call("VynConnect_resetJobOptions", {num(-3)}), num(0));
    EXPECT_TRUE(server.sim->journal().empty()) << "no call for a job id of 0 or less";
    EXPECT_EQ(call("VynConnect_resetJobOptions", {job}), num(1));
    EXPECT_FALSE(server.sim->journal().empty());
    EXPECT_EQ(call("VynConnect_deleteJob", {job}), num(1));
    EXPECT_FALSE(server.sim->ticketExists(3, int32_t(job.i)));
    EXPECT_EQ(call("VynConnect_deleteJob", {job}), num(0));
}

TEST_F(ConnectionBuiltins, DeviceReadersAnswerTheDevicesOptionsOrTheirFailureValue)
{
    expectRows({
        {"VynConnect_getOutputDeviceNames", {str(s)}, strings({"Proofer Left", "Wide Left", "Desk Right"})},
        {"VynConnect_getOutputDeviceNames", {str("127.0.0.1:1")}, arr({})},
        {"VynConnect_getOutputDeviceNbrInks", {str(s), str("Wide Left")}, num(4)},
        {"VynConnect_getOutputDeviceNbrInks", {str(s), str("No Such Device")}, num(0)},
        // The stored path in the server's own form.
        {"VynConnect_getVynOption_QlfFile_onOutputDevice",
         {str(s), str("Wide Left")},
         str("$(PAPER)\\Inkworks\\Semimatte.qlf")},
        {"VynConnect_getVynOption_QlfFile_onOutputDevice", {str(s), str("No Such Device")}, Value::nil()},
        {"VynConnect_getVynOption_Model_onOutputDevice", {str(s), str("Wide Left")}, str("Inkworks Pro 44")},
        {"VynConnect_getVynOption_Model_onOutputDevice", {str(s), str("Desk Right")}, str("Lumora Desk 13")},
        {"VynConnect_getVynOption_Model_onOutputDevice", {str(s), str("No Such Device")}, Value::nil()},
        // Texts also when the call fails: then empty.
        {"VynConnect_getRefinement_onOutputDevice", {str(s), str("No Such Device")}, str("")},
        {"VynConnect_getVantrelProfile_onOutputDevice", {str(s), str("No Such Device")}, str("")},
        {"VynConnect_getQualitySetting_onOutputDevice", {str(s), str("No Such Device")}, str("")},
        // Only the measuring option 65 is a built-in measuring device.
        {"VynConnect_getOutputDeviceHasInlineMeasurement", {str(s), str("Wide Left")}, num(1)},
        {"VynConnect_getOutputDeviceHasInlineMeasurement", {str(s), str("Desk Right")}, num(0)},
        {"VynConnect_getOutputDeviceHasInlineMeasurement", {str(s), str("No Such Device")}, num(0)},
        {"VynConnect_getVantrelID", {str(s), str("Wide Left")}, num(5001)},
        {"VynConnect_getVantrelID", {str(s), str("Desk Right")}, num(5002)},
        {"VynConnect_getVantrelID", {str(s), str("No Such Device")}, num(-1)},
    });
}

TEST_F(ConnectionBuiltins, DeviceSettersChangeTheDeviceAndAnswerTheirOwnFlags)
{
    // clang-format off
    const struct { const char* setter; Value value; long ok, failed; const char* getter; Value read; const char* key; } rows[] = {
        // Inverted: 0 when set, 1 when not.
        {"VynConnect_setVynOption_QlfFile_onOutputDevice", str("$(PAPER)/Shared/Glossy_OG.qlf"), 0, 1,
         "VynConnect_getVynOption_QlfFile_onOutputDevice", str("$(PAPER)\\Shared\\Glossy_OG.qlf"),
         "Output/Prn/Linearization/TvrPath"},
        {"VynConnect_setRefinement_onOutputDevice", str("Semimatte Inline"), 0, 1,
         "VynConnect_getRefinement_onOutputDevice", str("Semimatte Inline"), "Output/Prn/Config/Refinement"},
        {"VynConnect_setVantrelProfile_onOutputDevice", str("Wide Semimatte.icc"), 0, 1,
         "VynConnect_getVantrelProfile_onOutputDevice", str("Wide Semimatte.icc"), nullptr},
        // The call's own result.
        {"VynConnect_setQualitySetting_onOutputDevice", str("Glossy 2880"), 1, 0,
         "VynConnect_getQualitySetting_onOutputDevice", str("Glossy 2880"), nullptr},
        // 0 when set, -1 when not.
        {"VynConnect_setVantrelID", num(77), 0, -1, "VynConnect_getVantrelID", num(77),
         "Output/Prn/Config/vantrelID"},
    };
    // clang-format on
    for (const auto& r : rows) {
        EXPECT_EQ(call(r.setter, {str(s), str("Wide Left"), r.value}), num(r.ok)) << r.setter;
        EXPECT_EQ(call(r.getter, {str(s), str("Wide Left")}), r.read) << r.getter;
        if (r.key) {
            const auto stored = printerKey(11, r.key, r.value.kind == Value::Int ? 2 : 4);
            ASSERT_TRUE(stored) << r.key;
            if (r.value.kind == Value::Int) {
                EXPECT_EQ(stored->i, r.value.i) << r.key;
            } else {
                EXPECT_EQ(stored->s, r.value.s) << r.key;
            }
        }
        EXPECT_EQ(call(r.setter, {str(s), str("No Such Device"), r.value}), num(r.failed)) << r.setter;
        // The other device kept its own.
        EXPECT_NE(call(r.getter, {str(s), str("Desk Right")}), r.read) << r.getter;
    }
}

TEST_F(ConnectionBuiltins, QualitySettingRowsAnswerTheCallsResult)
{
    const std::string model = "Inkworks Pro 44";
    const std::string semimatte = "$(PAPER)/Inkworks/Semimatte.qlf";
    const std::string glossy = "$(PAPER)/Shared/Glossy_OG.qlf";
    expectRows({
        {"VynConnect_qualityOutputSettingExists", {str(s), str(model), str("Semimatte 1440")}, num(1)},
        {"VynConnect_qualityOutputSettingExists", {str(s), str(model), str("No Such Setting")}, num(0)},
        {"VynConnect_QlfExists", {str(s), str(glossy)}, num(1)},
        {"VynConnect_QlfExists", {str(s), str("$(PAPER)/Nowhere.qlf")}, num(0)},
        {"VynConnect_qualityOutputSettingAndQlfMatch", {str(s), str(model), str("Glossy 2880"), str(glossy)}, num(1)},
        {"VynConnect_qualityOutputSettingAndQlfMatch",
         {str(s), str(model), str("Glossy 2880"), str(semimatte)},
         num(0)},
        {"VynConnect_modelAndQlfMatch", {str(s), str(model), str(semimatte)}, num(1)},
        {"VynConnect_modelAndQlfMatch", {str(s), str("Lumora Desk 13"), str(semimatte)}, num(0)},
        {"VynConnect_FindQualityOutputSetting_forQlf", {str(s), str(model), str(glossy)}, str("Glossy 2880")},
        // The empty string when the call finds none.
        {"VynConnect_FindQualityOutputSetting_forQlf", {str(s), str(model), str("$(PAPER)/Nowhere.qlf")}, str("")},
    });
    EXPECT_EQ(call("VynConnect_makeQualitySetting_forDeviceModel",
                   {str(s), str(model), str("Semimatte Copy"), str(semimatte)}),
              num(1));
    EXPECT_EQ(call("VynConnect_qualityOutputSettingExists", {str(s), str(model), str("Semimatte Copy")}), num(1));
    EXPECT_EQ(call("VynConnect_makeQualitySetting_forDeviceModel",
                   {str(s), str("No Such Model"), str("Semimatte Copy"), str(semimatte)}),
              num(0));
}

TEST_F(ConnectionBuiltins, WorkflowForADeviceIsMadeLinkedAndDeletedByName)
{
    const Value made = call("VynConnect_makeWorkflowForDevice", {str(s), str("Desk Right")});
    ASSERT_EQ(made, str("Desk Right-VantrelInternal"));
    const Value id = call("VynConnect_getWorkflowID", {str(s), made});
    ASSERT_GT(id.i, 0) << made;
    // Linked with the first user.
    const auto user = server.sim->read(2, int32_t(id.i), "Workflow/ConnectedUser/ID", 2);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->i, 1);
    EXPECT_EQ(call("VynConnect_getOutputDevice", {str(s), made}), str("Desk Right"));
    // Deleted: 0; not there (any more): 1.
    EXPECT_EQ(call("VynConnect_deleteWorkflow", {str(s), made}), num(0));
    EXPECT_FALSE(server.sim->ticketExists(2, int32_t(id.i)));
    EXPECT_EQ(call("VynConnect_deleteWorkflow", {str(s), made}), num(1));
    EXPECT_EQ(call("VynConnect_makeWorkflowForDevice", {str(s), str("No Such Device")}), Value::nil());
}
