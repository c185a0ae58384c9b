// Exception records, raising, raise points and messages.
#include "ZQTypes/zq_exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>

ZQ_DECLARE_EXCEPTION(TestEFamily, ZQ_EException)
ZQ_DECLARE_EXCEPTION(TestESubclass, TestEFamily)
ZQ_DEFINE_EXCEPTION(TestEFamily, ZQ_EException)
ZQ_DEFINE_EXCEPTION(TestESubclass, TestEFamily)

namespace {

TEST(Exception, FindClassWithANameRegistersWithoutCompleting)
{
    TestESubclass e;
    EXPECT_EQ(e.FindClass("TestEFamily"), static_cast<void*>(static_cast<TestEFamily*>(&e)));
    ZQ_TClassInfo* sub = ZQ_TClassInfo::Find("TestESubclass");
    ZQ_TClassInfo* family = ZQ_TClassInfo::Find("TestEFamily");
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(sub->GetBase(), family);
    EXPECT_EQ(family->GetBase(), ZQ_EException::ClassInfo());
    EXPECT_TRUE(family->IsComplete());  // asked for as the subclass's base
    EXPECT_FALSE(sub->IsComplete());
    EXPECT_EQ(e.FindClass(nullptr), static_cast<void*>(sub));
    EXPECT_TRUE(sub->IsComplete());
    EXPECT_EQ(sub->GetInterfaceCount(), 0u);
    EXPECT_EQ(e.FindClass(nullptr), static_cast<void*>(sub));
}

TEST(Exception, AnswersNamesThroughItsBaseChain)
{
    ZQ_EStreamIsNotReadable e;
    EXPECT_STREQ(e.GetClassName(), "ZQ_EStreamIsNotReadable");
    EXPECT_TRUE(e.IsA("ZQ_EStreamException"));
    EXPECT_TRUE(e.IsA("ZQ_EException"));
    EXPECT_TRUE(e.IsA("ZQ_TObject"));
    EXPECT_FALSE(e.Implements("ZQ_IThrowable"));  // only ZQ_EException lists it
    EXPECT_EQ(e.Cast("ZQ_IThrowable"), static_cast<void*>(static_cast<ZQ_IThrowable*>(&e)));
    EXPECT_EQ(e.Cast("ZQ_IPrintable"), static_cast<void*>(static_cast<ZQ_IPrintable*>(&e)));
    EXPECT_EQ(e.Cast("ZQ_EStreamException"),
              static_cast<void*>(static_cast<ZQ_EStreamException*>(&e)));
    EXPECT_EQ(e.Cast("zq_estreamexception"), nullptr);
    ZQ_EStreamException family;
    EXPECT_EQ(family.Cast("ZQ_EStreamIsNotReadable"), nullptr);
    ZQ_TObject* made = ZQ_EStreamEndReached::ClassInfo()->CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), "ZQ_EStreamEndReached");
    delete made;
}

TEST(Exception, RaisesACopyOfItsOwnClassCaughtByAnyBase)
{
    try {
        zq_raise<ZQ_EStreamEndReached>("somewhere", 12);
    } catch (const ZQ_EStreamException& e) {
        EXPECT_STREQ(e.GetClassName(), "ZQ_EStreamEndReached");
        EXPECT_EQ(e.GetFile(), "somewhere");
        EXPECT_EQ(e.GetLine(), 12);
    }
    try {
        const ZQ_EException& asBase = TestESubclass(ZQ_TString("why"));
        asBase.Raise();
    } catch (const TestESubclass& e) {
        EXPECT_EQ(e.GetMessage(), "why");
    }
    try {
        zq_raise<ZQ_EIllegalCast>("f", 1, ZQ_TString("text"));
    } catch (const ZQ_IThrowable& t) {
        EXPECT_STREQ(t.GetClassName(), "ZQ_EIllegalCast");
    }
}

TEST(Exception, CompletesAnEmptyMessageAtTheRaisePoint)
{
    errno = 0;
    ZQ_EOutOfMemory plain;
    plain.SetRaisePoint(25, "file");
    EXPECT_EQ(plain.GetMessage(), "ZQ_EOutOfMemory");

    errno = ENOMEM;
    ZQ_EOutOfMemory withError;
    withError.SetRaisePoint(25, "file");
    EXPECT_EQ(withError.GetMessage(),
              ZQ_TString("ZQ_EOutOfMemory: ") + std::strerror(ENOMEM));
    EXPECT_EQ(errno, 0);

    errno = ENOENT;
    ZQ_EStreamIOError kept(ZQ_TString("given"));
    kept.SetRaisePoint(3, "f");
    EXPECT_EQ(kept.GetMessage(), "given");
    EXPECT_EQ(errno, ENOENT);  // a given message leaves the error pending
    errno = 0;
}

TEST(Exception, PrintsClassRaisePointAndMessage)
{
    ZQ_EException never;
    std::ostringstream a;
    a << never;
    EXPECT_EQ(a.str(), "Exception of class ZQ_EException\nraised at line 0 of file \"\"\n"
                       "Additional message:\n  \n");
    ZQ_EIllegalCast e(ZQ_TString("bad cast"));
    e.SetRaisePoint(40, "ZQTypes/Private/Source/zq_tobject");
    std::ostringstream b;
    b << e;
    EXPECT_EQ(b.str(), "Exception of class ZQ_EIllegalCast\nraised at line 40 of file "
                       "\"ZQTypes/Private/Source/zq_tobject\"\nAdditional message:\n  bad cast\n");
}

} // namespace
