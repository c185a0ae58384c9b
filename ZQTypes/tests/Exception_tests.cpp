// Exception records, raising, raise points and messages.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tstackentry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <sstream>

// Exercises exception objects from class lookup through raising, message completion, printing and
// packing to stack traces. Two local classes, TestEFamily and TestESubclass, give a base chain
// that belongs to these tests alone. Class records, errno and ZQ_STACKTRACE are shared by the
// whole process, so tests that change errno or the variable restore a neutral value at the end.
// The packing tests go through TestPacking, which collects bytes when writing and replays a given
// byte vector when reading.
ZQ_DECLARE_EXCEPTION(TestEFamily, ZQ_EException)
ZQ_DECLARE_EXCEPTION(TestESubclass, TestEFamily)
ZQ_DEFINE_EXCEPTION(TestEFamily, ZQ_EException)
ZQ_DEFINE_EXCEPTION(TestESubclass, TestEFamily)

namespace {

TEST(Exception, FindClassWithANameRegistersWithoutCompleting)
{
    TestESubclass e;
    // The inner cast picks the base subobject before the type is dropped to void*, since with
    // several bases an address may differ from that of the whole object.
    EXPECT_EQ(e.FindClass("TestEFamily"), static_cast<void*>(static_cast<TestEFamily*>(&e)));
    ZQ_TClassInfo* sub = ZQ_TClassInfo::Find("TestESubclass");
    ZQ_TClassInfo* family = ZQ_TClassInfo::Find("TestEFamily");
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(sub->GetBase(), family);
    EXPECT_EQ(family->GetBase(), ZQ_EException::ClassInfo());
    EXPECT_TRUE(family->IsComplete()); // asked for as the subclass's base
    // This must come before FindClass(nullptr), which completes the record; completion isn't
    // undone, so the check would fail afterwards.
    EXPECT_FALSE(sub->IsComplete());
    // With a null name the result is the class record itself, not an address inside the object.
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
    EXPECT_FALSE(e.Implements("ZQ_IThrowable")); // only ZQ_EException lists it
    EXPECT_EQ(e.Cast("ZQ_IThrowable"), static_cast<void*>(static_cast<ZQ_IThrowable*>(&e)));
    EXPECT_EQ(e.Cast("ZQ_IPrintable"), static_cast<void*>(static_cast<ZQ_IPrintable*>(&e)));
    EXPECT_EQ(e.Cast("ZQ_EStreamException"), static_cast<void*>(static_cast<ZQ_EStreamException*>(&e)));
    // Names are matched with regard to case.
    EXPECT_EQ(e.Cast("zq_estreamexception"), nullptr);
    ZQ_EStreamException family;
    // The lookup follows the object's real class upwards, so a family object never answers to one
    // of its subclasses.
    EXPECT_EQ(family.Cast("ZQ_EStreamIsNotReadable"), nullptr);
    ZQ_TObject* made = ZQ_EStreamEndReached::ClassInfo()->CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), "ZQ_EStreamEndReached");
    // CreateInstance hands over a new object that the caller must delete.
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
        // The reference keeps the temporary alive until Raise runs. The static type is only
        // ZQ_EException, so the TestESubclass handler matches only if Raise throws the object's
        // real class rather than a copy sliced to the base.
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
    // A leftover errno would add its text to the message, so it is cleared to get the bare class
    // name.
    errno = 0;
    ZQ_EOutOfMemory plain;
    plain.SetRaisePoint(25, "file");
    EXPECT_EQ(plain.GetMessage(), "ZQ_EOutOfMemory");

    errno = ENOMEM;
    ZQ_EOutOfMemory withError;
    withError.SetRaisePoint(25, "file");
    EXPECT_EQ(withError.GetMessage(), ZQ_TString("ZQ_EOutOfMemory: ") + std::strerror(ENOMEM));
    // The error text has been taken into the message, so the pending error is consumed.
    EXPECT_EQ(errno, 0);

    errno = ENOENT;
    ZQ_EStreamIOError kept(ZQ_TString("given"));
    kept.SetRaisePoint(3, "f");
    EXPECT_EQ(kept.GetMessage(), "given");
    EXPECT_EQ(errno, ENOENT); // a given message leaves the error pending
    // Cleared by hand, because the given message left ENOENT in place and a later test could pick
    // it up.
    errno = 0;
}

TEST(Exception, PrintsClassRaisePointAndMessage)
{
    // Even an exception that was never raised carries one trace entry, printed as unnamed and
    // without a position.
    ZQ_EException never;
    std::ostringstream a;
    a << never;
    EXPECT_EQ(a.str(), "Exception of class ZQ_EException\nraised at line 0 of file \"\"\n"
                       "Additional message:\n  \nStack trace:\n  [1] <unnamed>\n");
    ZQ_EIllegalCast e(ZQ_TString("bad cast"));
    e.SetRaisePoint(40, "ZQTypes/Private/Source/zq_tobject");
    std::ostringstream b;
    b << e;
    EXPECT_EQ(b.str(), "Exception of class ZQ_EIllegalCast\nraised at line 40 of file "
                       "\"ZQTypes/Private/Source/zq_tobject\"\nAdditional message:\n  bad cast\n"
                       "Stack trace:\n  [1] <unnamed> in ZQTypes/Private/Source/zq_tobject at line 40\n");
    ZQ_EStreamIOError withData(ZQ_TString("io"), ZQ_TAny("/tmp/file"));
    std::ostringstream c;
    c << withData;
    EXPECT_EQ(c.str(), "Exception of class ZQ_EStreamIOError\nraised at line 0 of file \"\"\n"
                       "Additional message:\n  io\nAdditional data:\n  /tmp/file\n"
                       "Stack trace:\n  [1] <unnamed>\n");
}

// Packs through the stream, which puts the class name in front so the reader can create the right
// object. Calling the object's own Pack writes the sections alone.
std::vector<uint8_t> PackedObject(const ZQ_IPackable& object)
{
    TestPacking out;
    out.Pack(object);
    return out.Bytes();
}

// The caller owns the object created from the bytes; its class comes from the name stored in them.
std::unique_ptr<ZQ_IPackable> Unpacked(const std::vector<uint8_t>& bytes)
{
    TestPacking in(bytes);
    return std::unique_ptr<ZQ_IPackable>(in.UnpackObject());
}

TEST(Exception, PacksOneSectionPerBaseLevel)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_EStreamIsNotReadable e(ZQ_TString("m"), ZQ_TAny(int32_t(7)));
    e.SetRaisePoint(5, "f");
    const std::vector<uint8_t> expected =
        Hex("0D 00000017 5A515F4553747265616D49734E6F745265616461626C65" // ZQ_EStreamIsNotReadable
            "0E 00000013 5A515F4553747265616D457863657074696F6E"         // section ZQ_EStreamException
            "0E 0000000D 5A515F45457863657074696F6E"                     // section ZQ_EException
            "47 07 00000001"                                             // the trace: one entry
            "40 05 12 0D 0000000E 5A515F54537461636B456E747279"          // ZQ_TStackEntry by name
            "41 07 00000000 0F 00000000"                                 //   function ""
            "41 07 00000001 0F 00000002 0066"                            //   file "f"
            "07 00000005 FF"                                             //   line 5
            "41 07 00000001 0F 00000002 006D"                            // message "m"
            "40 05 04 03 00000007"                                       // data int32 7
            "FF FF FF");
    EXPECT_EQ(PackedObject(e), expected);
    std::unique_ptr<ZQ_IPackable> back = Unpacked(expected);
    EXPECT_STREQ(back->GetClassName(), "ZQ_EStreamIsNotReadable");
    // Equality is asked of the rebuilt object, so the round trip is checked by value as well as by
    // class name.
    EXPECT_TRUE(back->Equals(e));
    auto* again = zq_cast<ZQ_EStreamIsNotReadable>(back.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetData(), ZQ_TAny(int32_t(7)));
    EXPECT_EQ(again->GetLine(), 5);

    ZQ_EException root;
    EXPECT_EQ(PackedObject(root).at(0), 0x0D);
    ZQ_ESocketTimeOutException deep;
    TestPacking out;
    // Packed directly, so the bytes start with a section tag, not the class tag 0D. The prefix
    // compared is 31 bytes: one for the tag, four for the length and 0x1A, or 26, for the name.
    deep.Pack(out);
    const std::vector<uint8_t> bytes = out.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 31),
              Hex("0E 0000001A 5A515F45436F756C644E6F74526561644672"
                  "6F6D536F636B6574"));
}

TEST(Exception, SiblingsShareTheirSectionsButCousinsDoNot)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_ECouldNotRemoveFile removed(ZQ_TString("gone"), ZQ_TAny("/x"));
    TestPacking out;
    // The direct Pack leaves out the object's own class name, which is what lets a sibling class
    // read these bytes.
    removed.Pack(out);
    ZQ_ECouldNotOpenFile open;
    TestPacking in(out.Bytes());
    open.Unpack(in);
    EXPECT_EQ(open.GetMessage(), "gone");
    ZQ_EStreamIOError io;
    // A second reader over the same bytes, since the first has already been read through.
    TestPacking in2(out.Bytes());
    EXPECT_ANY_THROW(io.Unpack(in2));
}

TEST(Exception, TimeOutIsCaughtByEveryBaseAndClonesAsItself)
{
    try {
        zq_raise<ZQ_ESocketTimeOutException>("f", 3);
    } catch (const ZQ_ECouldNotReadFromSocket& e) {
        EXPECT_STREQ(e.GetClassName(), "ZQ_ESocketTimeOutException");
        EXPECT_TRUE(e.IsA("ZQ_ESocketException"));
        EXPECT_FALSE(e.Implements("ZQ_IPackable"));
        // Implements looks at the interfaces the class lists itself, while Cast also searches its
        // bases.
        EXPECT_NE(e.Cast("ZQ_IPackable"), nullptr);
    }
    ZQ_ENotADirectory source(ZQ_TString("dir"), ZQ_TAny("/d"));
    std::unique_ptr<ZQ_IPackable> clone(source.Clone());
    EXPECT_STREQ(clone->GetClassName(), "ZQ_ENotADirectory");
    EXPECT_TRUE(clone->Equals(source));
    // The clone is destroyed before the source is read again, so the two must not share the
    // message in a way that ends with the clone.
    clone.reset();
    EXPECT_EQ(source.GetMessage(), "dir");
}

TEST(Exception, RegistersTheWholeFamily)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    int count = 0;
    size_t n = 0;
    const char* const* names = zq_ModuleClassNames(&n);
    for (size_t i = 0; i < n; ++i) {
        ZQ_TClassInfo* r = ZQ_TClassInfo::Find(names[i]);
        // The list also holds classes outside the family, and the root is skipped because it lists
        // interfaces of its own and would fail the zero check below.
        if (!r->IsA("ZQ_EException") || r == ZQ_EException::ClassInfo())
            continue;
        ++count;
        std::unique_ptr<ZQ_TObject> made(r->CreateInstance());
        ASSERT_NE(made, nullptr) << names[i];
        EXPECT_STREQ(made->GetClassName(), names[i]);
        EXPECT_EQ(r->GetInterfaceCount(), 0u);
    }
    // An exact total, so a class added to or dropped from the registered family needs this number
    // changed too.
    EXPECT_EQ(count, 113); // the family, the two socket classes and out of memory
}

TEST(Exception, EmptiedTraceGivesNoRaisePoint)
{
    ZQ_EException e;
    e.SetRaisePoint(9, "f");
    while (!e.GetStackTrace().IsEmpty())
        e.GetStackTrace().RemoveFirst();
    EXPECT_EQ(e.GetLine(), 0);
    EXPECT_TRUE(e.GetFile().IsEmpty());
    // The trace is an ordinary list that accepts any value, so a wrong entry type shows up only
    // when GetLine casts the first one.
    e.GetStackTrace().Append(ZQ_TAny(int32_t(1)));
    EXPECT_THROW(e.GetLine(), ZQ_EIllegalCast);
}

TEST(Exception, WalksTheStackOnlyWhenAsked)
{
    struct Case
    {
        // Null means the variable is unset. Text that is no number, such as x, leaves the walk off
        // just as 0 does, while 7 turns it on like 1.
        const char* value;
        bool walk;
    } cases[] = {{nullptr, false}, {"0", false}, {"x", false}, {"1", true}, {"7", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("ZQ_STACKTRACE", c.value, 1);
        else
            unsetenv("ZQ_STACKTRACE");
        // The offset of two points at the zq_raise call below, so the lines between must keep
        // their count. A walked trace reports the real source position, and passing the same
        // number by hand lets one check serve both modes.
        const int line = __LINE__ + 2;
        try {
            zq_raise<ZQ_EStreamIOError>("given", line);
        } catch (const ZQ_EException& e) {
            const ZQ_TList& trace = e.GetStackTrace();
            if (!c.walk) {
                ASSERT_EQ(trace.Size(), 1u);
                EXPECT_EQ(e.GetFile(), "given");
                EXPECT_EQ(e.GetLine(), line);
                continue;
            }
            // A walk must find callers beyond the raise point, so a single entry isn't enough
            // here.
            ASSERT_GT(trace.Size(), 2u) << c.value;
            // The first entry is the raise point, here in this test.
            EXPECT_EQ(e.GetLine(), line);
            const std::string file = e.GetFile().ToUTF8();
            // Either name is accepted: the one passed to zq_raise or the path of this source.
            EXPECT_TRUE(file == "given" || file.find("Exception_tests.cpp") != std::string::npos) << file;
            // The pointer form of zq_cast yields null on a mismatch, so a foreign entry is
            // reported without ending the loop.
            for (ZQ_TConstIterator i(&trace); !i.IsDone(); i.Next())
                EXPECT_NE(zq_cast<ZQ_TStackEntry>(&i.Current()), nullptr);
            std::ostringstream printed;
            printed << e;
            EXPECT_NE(printed.str().find("[2] "), std::string::npos);
        }
    }
    // The last case left the walk on; clearing it gives later raises their single entry back.
    unsetenv("ZQ_STACKTRACE");
}

} // namespace
