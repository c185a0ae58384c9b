// The unregistered-class holder.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tclassinfo.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tunknown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A class that registers only when a test asks it to, as a module
// initialiser run later would.
class TestLateClass : public ZQ_TString
{
    ZQ_DECLARE_CLASS(TestLateClass)
public:
    // This calls ClassInfo and thereby registers the class, so no object of it may be packed
    // before the test wants that.
    ZQ_TClassInfo* GetPackingClassInfo() const override { return ClassInfo(); }
};

ZQ_TObject* MakeLate() { return new TestLateClass(); }

// The class becomes known to the library through this call and not at program start, which is what
// lets the test see both states.
ZQ_TClassInfo* TestLateClass::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "TestLateClass", sizeof(TestLateClass), ZQ_TString::ClassInfo(), &MakeLate,
                                  nullptr, {});
}

// Null stands for the class information, the own name for this object, and any other name goes up
// to the base. Casts to "ZQ_TString" therefore work as well.
void* TestLateClass::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "TestLateClass") == 0)
        return this;
    return ZQ_TString::FindClass(name);
}

// The position must go back to the start after writing. The caller owns the result, which is a
// ZQ_TUnknown if the class is not registered.
std::unique_ptr<ZQ_IPackable> Read(const std::vector<uint8_t>& bytes)
{
    ZQ_TMemoryStream memory;
    memory.Write(bytes.data(), uint32_t(bytes.size()));
    memory.Seek(0);
    ZQ_TDataStream data(&memory);
    return std::unique_ptr<ZQ_IPackable>(data.UnpackObject());
}

TEST(Unknown, ResolvesOnceItsClassIsRegistered)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // "TestLateClass" holding the string "A".
    const auto bytes = Hex("0D 0000000D 546573744C617465436C617373 07 00000001 0F 00000002 0041 FF");
    // Registration lasts for the whole process, so a repeated run would find the class already
    // there and could not test the first half.
    if (ZQ_TClassInfo::Find("TestLateClass"))
        GTEST_SKIP() << "class registered earlier in this process";
    std::unique_ptr<ZQ_IPackable> held = Read(bytes);
    auto* unknown = zq_cast<ZQ_TUnknown>(held.get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown->GetClassName(), "ILLEGAL");
    EXPECT_EQ(unknown->Cast("TestLateClass"), nullptr);
    // From here on the name is known. The checks for the unresolved state must stay above this
    // line.
    TestLateClass::ClassInfo();
    // Asking for the name is enough to resolve the holder; no call of Resolve is needed.
    EXPECT_STREQ(unknown->GetClassName(), "TestLateClass");
    auto* late = static_cast<TestLateClass*>(unknown->Cast("TestLateClass"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(*late, "A");
    EXPECT_TRUE(unknown->IsA("ZQ_TString"));
}

TEST(Unknown, ResolvesToARegisteredBaseSection)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // The outer class "None" is unknown, but the data carries a section for its base ZQ_TString.
    // The holder settles for that base and answers with its name and value.
    const auto bytes = Hex("0D 00000004 4E6F6E65" // "None"
                           "0E 0000000A 5A515F54537472696E67 07 00000001 0F 00000002 0042 FF"
                           "FF");
    std::unique_ptr<ZQ_IPackable> held = Read(bytes);
    auto* unknown = zq_cast<ZQ_TUnknown>(held.get());
    ASSERT_NE(unknown, nullptr);
    ASSERT_TRUE(unknown->Resolve());
    EXPECT_STREQ(unknown->GetClassName(), "ZQ_TString");
    EXPECT_TRUE(unknown->Equals(ZQ_TString("B")));
}

TEST(Unknown, EmptyHolderNeitherPacksNorResolves)
{
    ZQ_TUnknown empty;
    TestPacking out;
    EXPECT_THROW(empty.Pack(out), ZQ_EIllegalCast);
    EXPECT_THROW(empty.GetPackingClassName(), ZQ_EIllegalCast);
    EXPECT_THROW(empty.Unpack(out), ZQ_EIllegalCast);
    EXPECT_FALSE(empty.Resolve());
    // An empty holder adds nothing and gives the seed back.
    EXPECT_EQ(empty.Hash(7), 7u);
    EXPECT_STREQ(empty.GetClassName(), "ILLEGAL");
    EXPECT_EQ(empty.GetPackingClassInfo(), nullptr);
}

TEST(Unknown, ComparesNameOffsetsAndBytes)
{
    ZQ_TUnknown a("Name", "body", 4);
    ZQ_TUnknown b("Name", "body", 4);
    ZQ_TUnknown c("Other", "body", 4);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_TRUE(a.NotEquals(c));
    // Name and bytes are still the same; the differing offset alone makes the holders unequal.
    b.SetBodyStart(1);
    EXPECT_FALSE(a.Equals(b));
    std::unique_ptr<ZQ_IPackable> copy(a.Clone());
    EXPECT_TRUE(copy->Equals(a));
    EXPECT_TRUE(a.Equals(static_cast<const ZQ_IPackable&>(*copy)));
    // Nothing is packed until the offsets say where the body is.
    a.SetBodyLength(4);
    TestPacking out;
    // Just the four body bytes go out, without the class name: 62 6F 64 79 is "body" in ASCII.
    a.Pack(out);
    EXPECT_EQ(out.Bytes(), Hex("626F6479"));
}

} // namespace
