// The packed form of strings, byte for byte.
#include "TestPacking.h"

#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StringPacking, PacksTheUnitCountThenTheUnitsHighByteFirst)
{
    struct Case
    {
        ZQ_TString text;
        const char* fields;
    } cases[] = {
        {ZQ_TString("Ab"), "07 00000002 0F 00000004 0041 0062"},
        {ZQ_TString(), "07 00000000 0F 00000000"},
        {ZQ_TString("\xE2\x82\xAC"), "07 00000001 0F 00000002 20AC"},
        {ZQ_TString(L"\U0001F600"), "07 00000002 0F 00000004 D83D DE00"},
    };
    for (const Case& c : cases) {
        TestPacking out;
        c.text.Pack(out);
        EXPECT_EQ(out.Bytes(), Hex(c.fields)) << c.text.ToUTF8();
        TestPacking in(out.Bytes());
        ZQ_TString back("previous content");
        back.Unpack(in);
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(in.Position(), out.Bytes().size());
    }
}

TEST(StringPacking, PacksAsIndex65AfterModuleInitialisation)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    EXPECT_EQ(zq_GetPackedClass(65), ZQ_TString::ClassInfo());
    TestPacking out;
    out.Pack(ZQ_TString("M"));
    EXPECT_EQ(out.Bytes(), Hex("41 07 00 00 00 01 0F 00 00 00 02 00 4D"));
    TestPacking in(out.Bytes());
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Equals(ZQ_TString("M")));
}

// Before module initialisation a text is packed under its class's name, in
// a process of its own (see List.PacksByNameBeforeModuleInitialisation).
TEST(StringPacking, PacksByNameBeforeModuleInitialisation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PackInAFreshProcess(
                    [] {
                        TestPacking out;
                        out.Pack(ZQ_TString("M"));
                        return out.Bytes();
                    },
                    Hex("0D 0000000A 5A515F54537472696E67"
                        "07 00000001 0F 00000002 004D FF")),
                ::testing::ExitedWithCode(0), "");
}

TEST(StringPacking, KeepsZeroUnitsAndLeavesEmptyTextAfterAFailedUnpack)
{
    TestPacking zeros(Hex("07 00000003 0F 00000006 0061 0000 0062"));
    ZQ_TString s;
    s.Unpack(zeros);
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_EQ(s.CharAt(1).Unit(), 0);
    EXPECT_EQ(s.CharAt(2).Unit(), 'b');

    TestPacking truncated(Hex("07 00000003 0F 00000006 0061"));
    ZQ_TString t("previous");
    EXPECT_ANY_THROW(t.Unpack(truncated));
    EXPECT_TRUE(t.IsEmpty());
    TestPacking wrongSize(Hex("07 00000002 0F 00000002 0061"));
    EXPECT_ANY_THROW(t.Unpack(wrongSize));
    EXPECT_TRUE(t.IsEmpty());
}

} // namespace
