// The host's value interface, statement syntax and the built-in table format.
#include "BltinTestSupport.h"

#include "Imported/plugkit/Plugkit.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace bltintest;

// An integer v is kept as the word 2v + 1: 5 gives 11, and -3 gives -5, which as an unsigned word
// is all ones less 4. The way back must keep the sign, or the two negative rows would come out as
// huge positive numbers. Zero is the word 1, so truth cannot be found by comparing the word with
// 0.
TEST(ScriptValues, SmallIntegersAreOddWordsWithArithmeticShiftBack)
{
    struct Case
    {
        long v;
        pk_value word;
        bool truth;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, false},
        {1, 3, true},
        {5, 11, true},
        {-1, ~pk_value(0), true},
        {-3, ~pk_value(0) - 4, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(pk_from_int(c.v), c.word) << c.v;
        EXPECT_TRUE(pk_is_int(c.word));
        EXPECT_EQ(pk_int(c.word), c.v);
        EXPECT_EQ(pk_true(c.word), c.truth) << c.v;
    }
}

TEST(ScriptValues, ObjectsCarryTypeAtOffsetTwoAndPayloadAtOffsetEight)
{
    // Only the first 3 of the 6 characters are taken, and the string comparison below also needs a
    // terminating zero right after them.
    pk_value s = str_obj(3, "abcdef");
    ASSERT_FALSE(pk_is_int(s));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(s)[2], PK_TYPE_STRING);
    EXPECT_STREQ(reinterpret_cast<const char*>(s) + 8, "abc");
    EXPECT_TRUE(pk_true(s));

    pk_value f = flt_obj(2.5);
    double d;
    std::memcpy(&d, reinterpret_cast<const char*>(f) + 8, sizeof d);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(pk_type(f), PK_TYPE_FLOAT);

    pk_value a = arr_obj(3, nil_obj());
    ASSERT_EQ(pk_array_size(a), 3);
    EXPECT_EQ(pk_array_elements(a)[2], nil_obj());
    // The array owns s from here on; a separate pk_free(s) would free the string twice.
    pk_array_elements(a)[1] = s;
    pk_free(a); // frees the string with it
    pk_free(f);
    // Two elements of the freed array were nil, and nil must have outlived it.
    EXPECT_EQ(pk_type(nil_obj()), PK_TYPE_NIL);
    EXPECT_TRUE(pk_true(nil_obj())) << "every object is true, nil too";
    EXPECT_EQ(str_obj(-1, "x"), nil_obj());
}

// Arguments come back as text: strings without their quotes and with escapes resolved, the number
// -12 as its characters. The rows are escaped twice, for C++ and for the reader: a doubled
// backslash before n reaches the reader as two characters and becomes a newline, while the row
// with a single one holds a real line break inside the string and is refused. Text after the
// closing bracket refuses the whole statement.
TEST(ScriptValues, StatementReaderAcceptsOneCallWithLiteralArguments)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* function;
        std::vector<std::string> args;
    };
    // clang-format off
    const Case cases[] = {
        {"VexaOut_Dialog:LogFinish()", true, "VexaOut_Dialog:LogFinish", {}},
        {"VexaOut_Dialog:LogError(\"a 'b' c\\\\d\\n\")", true, "VexaOut_Dialog:LogError", {"a 'b' c\\d\n"}},
        {"Appl:UpdateProgress(-12)", true, "Appl:UpdateProgress", {"-12"}},
        {"Appl:ProofFeedBack(\"x\\x01y\")", true, "Appl:ProofFeedBack", {"x\x01y"}},
        {"Appl:ProofFeedBack(\"x\") os:exit(\"\")", false, "", {}},
        {"Appl:ProofFeedBack(\"x\"y\")", false, "", {}},
        {"Appl:ProofFeedBack(\"line\nbreak\")", false, "", {}},
        {"Appl:ProofFeedBack(\"open", false, "", {}},
        {"Appl:UpdateProgress(1", false, "", {}},
        {"(1)", false, "", {}},
        {"Appl:UpdateProgress(-)", false, "", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto call = plugkit::parseStatement(c.text);
        // A mismatch must end the test here, since the lines below dereference call, which is
        // empty for refused text.
        ASSERT_EQ(call.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(call->function, c.function);
            EXPECT_EQ(call->args, c.args) << c.text;
        }
    }
    EXPECT_EQ(plugkit_exec("Appl:UpdateProgress(3)", 0), 0);
    EXPECT_EQ(plugkit_exec("Appl:UpdateProgress(3", 0), -1);
    EXPECT_EQ(plugkit_exec(nullptr, 0), -1);
}

namespace {
// clang-format off
const char* const kConnectionNames[] = {
    "VynConnect_IsLocalProofServerInstalled", "VynConnect_SetAllowConnectionToOldLocalProofServer",
    "VynConnect_init", "VynConnect_end", "VynConnect_connectionIsValid", "VynConnect_isQvxConfiguration",
    "VynConnect_getNbrWorkflows", "VynConnect_getWorkflowNames", "VynConnect_getAllWorkflowNames",
    "VynConnect_getWorkflowID", "VynConnect_getNbrAttributes", "VynConnect_getAttributes", "VynConnect_makeProof",
    "VynConnect_cancelProof", "VynConnect_getWorkflowType", "VynConnect_getWorkflowState", "VynConnect_getNesting",
    "VynConnect_getMirror", "VynConnect_makeWorkflowForDevice", "VynConnect_deleteWorkflow",
    "VynConnect_qualityOutputSettingExists", "VynConnect_QlfExists", "VynConnect_qualityOutputSettingAndQlfMatch",
    "VynConnect_modelAndQlfMatch", "VynConnect_FindQualityOutputSetting_forQlf",
    "VynConnect_makeQualitySetting_forDeviceModel", "VynConnect_getOutputDeviceNames", "VynConnect_getOutputDevice",
    "VynConnect_getOutputDeviceNbrInks", "VynConnect_getVynOption_QlfFile_onOutputDevice",
    "VynConnect_setVynOption_QlfFile_onOutputDevice", "VynConnect_getVynOption_Model_onOutputDevice",
    "VynConnect_getRefinement_onOutputDevice", "VynConnect_setRefinement_onOutputDevice",
    "VynConnect_getVantrelProfile_onOutputDevice", "VynConnect_setVantrelProfile_onOutputDevice",
    "VynConnect_getQualitySetting_onOutputDevice", "VynConnect_setQualitySetting_onOutputDevice",
    "VynConnect_getOutputDeviceHasInlineMeasurement", "VynConnect_getVantrelID", "VynConnect_setVantrelID",
    "VynConnect_deleteJob", "VynConnect_createJob", "VynConnect_resetJobOptions",
};
// Count and argument types of the rows that are not plain "n strings".
struct Shape { int row; uint32_t argc; uint8_t types[4]; };
// The row number indexes both kConnectionNames and the host's table: 13 is VynConnect_cancelProof.
// Adding or moving an entry shifts the rows after it, which then need new numbers here.
const Shape kConnectionShapes[] = {
    {0, 0xFFFF, {0, 0, 0, 0}}, {1, 1, {0, 0, 0, 0}}, {2, 0xFFFF, {0, 0, 0, 0}}, {6, 0, {0, 0, 0, 0}},
    {7, 0xFFFF, {0, 0, 0, 0}}, {12, 0xFFFF, {0, 0, 0, 0}}, {13, 2, {4, 0, 0, 0}}, {22, 4, {4, 4, 4, 4}},
    {40, 3, {4, 4, 0, 0}}, {41, 1, {0, 0, 0, 0}}, {42, 2, {4, 4, 0, 0}}, {43, 1, {0, 0, 0, 0}},
};
// clang-format on
} // namespace

TEST(BuiltinTable, ConnectionTableHoldsItsFortyFourEntriesInOrderThenAnEndEntry)
{
    plugkit::Host& host = connectionHost();
    // Checked first and fatally, because the loop indexes the table up to 43 and must not run past
    // its end.
    ASSERT_EQ(host.entries().size(), 44u);
    for (size_t k = 0; k < 44; ++k) {
        const pk_entry& e = host.table()[k];
        EXPECT_EQ(e.tag, 0x00038AD0u);
        EXPECT_EQ(e.size, sizeof(pk_entry));
        EXPECT_STREQ(e.name, kConnectionNames[k]) << k;
    }
    static const pk_entry kZero{};
    // The end entry sits at index 44, beyond the count that entries() gives, and must be zero in
    // all its bytes.
    EXPECT_EQ(std::memcmp(&host.table()[44], &kZero, sizeof kZero), 0);
    for (const Shape& s : kConnectionShapes) {
        const pk_entry& e = host.table()[s.row];
        EXPECT_EQ(e.argc, s.argc) << e.name;
        EXPECT_EQ(std::memcmp(e.types, s.types, 4), 0) << e.name;
    }
}

TEST(BuiltinTable, SelfCheckingBuiltinsPrintTheirNameAndAnswerZero)
{
    struct Case
    {
        const char* name;
        std::vector<Value> args;
    };
    // Each makeProof row is wrong in one way: four arguments, a number in third place, a string in
    // fourth. A string of digits such as str("7") does not pass for a number.
    const Case cases[] = {
        {"VynConnect_init", {num(1), num(1)}},
        {"VynConnect_init", {str("x")}},
        {"VynConnect_makeProof", {str("s"), str("w"), str("f"), num(4)}},
        {"VynConnect_makeProof", {str("s"), str("w"), num(3), num(4), num(0)}},
        {"VynConnect_makeProof", {str("s"), str("w"), str("f"), str("4"), num(0)}},
        {"VynConnect_getNbrAttributes", {num(2)}},
        {"VynConnect_getAttributes", {num(2)}},
        {"VynConnect_deleteJob", {str("7")}},
        {"VynConnect_createJob", {str("w"), num(3)}},
        {"VynConnect_resetJobOptions", {str("7")}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // With Raw the mismatched arguments reach the builtin's own check; the next test leaves it
        // out and meets the host's.
        Value r = connectionHost().call(c.name, c.args, plugkit::Host::Checks::Raw);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, num(0)) << c.name;
        EXPECT_EQ(out, std::string("Bltin '") + c.name + "' has been called with invalid number/type of arguments.\n");
    }
}

TEST(BuiltinTable, HostRefusesWrongFixedCountsAndNonStringsWhereStringsAreDue)
{
    // VynConnect_end has no row in kConnectionShapes, so it takes plain strings: the empty list
    // fails on the count, the number on its type.
    EXPECT_THROW(connectionHost().call("VynConnect_end", {}), plugkit::CallRefused);
    EXPECT_THROW(connectionHost().call("VynConnect_end", {num(1)}), plugkit::CallRefused);
    EXPECT_THROW(connectionHost().call("VynConnect_noSuchThing", {}), plugkit::CallRefused);
    // 0 is also the answer to bad arguments, so what these two calls add is that the host lets
    // zero and negative numbers through without throwing.
    EXPECT_EQ(connectionHost().call("VynConnect_resetJobOptions", {num(0)}), num(0));
    EXPECT_EQ(connectionHost().call("VynConnect_resetJobOptions", {num(-4)}), num(0));
}
