// The class registry, records, casts and class tests by name.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tclassinfo.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ClassInfo, HashesNamesByteBySignedByte)
{
    struct Case
    {
        const char* name;
        // Each step computes h = b - 15h and the low 12 bits give the bucket. For "abc": 97, then
        // 98 - 1455 = -1357, then 99 + 20355 = 20454, and 20454 mod 4096 = 4070. The byte E9
        // counts as -23, which gives 4096 - 23 = 4073.
        int bucket;
    } cases[] = {{"a", 97}, {"abc", 4070}, {"\xE9", 4073}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZQ_TClassInfo::Hash(c.name), c.bucket) << c.name;
    // h = b - 15h in 16 bits gives the same bucket as the full product.
    const char* name = "ZQ_TString";
    int16_t h = 0;
    // The int8_t cast makes the byte signed whatever the platform does with char. Cutting h to 16
    // bits at each step loses nothing, because the result depends on the low 12 bits alone.
    for (const char* p = name; *p; ++p)
        h = int16_t(int8_t(*p) - 15 * h);
    EXPECT_EQ(ZQ_TClassInfo::Hash(name), h & 0xFFF);
}

TEST(ClassInfo, HasSixteenPrimitiveRecordsFromLoad)
{
    struct Case
    {
        const char* name;
        bool isInterface;
        uint32_t size;
    } cases[] = {
        // clang-format off
        {"ZQ_TBool", false, 1},   {"ZQ_TCPointer", false, sizeof(void*)},
        {"ZQ_TChar", false, 1},   {"ZQ_TDouble", false, 8},
        {"ZQ_TFloat", false, 4},  {"ILLEGAL", true, 0},
        {"ZQ_TInt16", false, 2},  {"ZQ_TInt32", false, 4},
        {"ZQ_TInt64", false, 8},  {"ZQ_TInt8", false, 1},
        {"NULL", true, 0},        {"ZQ_TPointer", false, sizeof(void*)},
        // clang-format on
        {"ZQ_TUInt16", false, 2},
        {"ZQ_TUInt32", false, 4},
        {"ZQ_TUInt64", false, 8},
        {"ZQ_TUInt8", false, 1},
    };
    for (const Case& c : cases) {
        ZQ_TClassInfo* r = ZQ_TClassInfo::Find(c.name);
        // Stops the test before a missing record is dereferenced below.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->IsInterface(), c.isInterface) << c.name;
        EXPECT_EQ(r->GetInstanceSize(), c.size) << c.name;
        EXPECT_EQ(r->GetBase(), nullptr);
        EXPECT_EQ(r->GetFactory(), nullptr);
        // These records have no factory, so asking for an instance gives null instead of raising.
        EXPECT_EQ(r->CreateInstance(), nullptr);
    }
}

// An initializer is passed as a plain function pointer and cannot capture anything, so its result
// and call count live in globals that the test sets and reads.
bool g_failingInitializerResult = false;
int g_failingInitializerCalls = 0;
bool FailingInitializer()
{
    ++g_failingInitializerCalls;
    return g_failingInitializerResult;
}
bool SucceedingInitializer() { return true; }
// The caller owns the new object.
ZQ_TObject* MakeObject() { return new ZQ_TString("made"); }

TEST(ClassInfo, RegisterKeepsTheFirstRecordOfAName)
{
    ZQ_TClassInfo* first = ZQ_TClassInfo::Register(false, "TestRegisterTwice", 12, nullptr, &MakeObject, nullptr);
    // Differs from the first call in every argument but the name. The checks below show that none
    // of it reaches the existing record, not even the initializer that was null before.
    ZQ_TClassInfo* second = ZQ_TClassInfo::Register(true, "TestRegisterTwice", 99, ZQ_TObject::ClassInfo(), nullptr,
                                                    &SucceedingInitializer);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetInstanceSize(), 12u);
    EXPECT_FALSE(second->IsInterface());
    EXPECT_EQ(second->GetBase(), nullptr);
    EXPECT_EQ(second->GetInitializer(), nullptr);
    EXPECT_EQ(ZQ_TClassInfo::Find("TestRegisterTwice"), first);
    ZQ_TObject* made = first->CreateInstance();
    ASSERT_NE(made, nullptr);
    // The name comes from the object that the factory made, not from the record it was made
    // through.
    EXPECT_STREQ(made->GetClassName(), "ZQ_TString");
    delete made;
}

TEST(ClassInfo, FindGivesTheLaterOfTwoConstructedRecords)
{
    // Constructing a record directly adds it even if the name is taken, unlike Register. Neither
    // record is deleted here, since the registry goes on finding them by name.
    auto* older = new ZQ_TClassInfo(false, "TestConstructedTwice", 1, nullptr, nullptr, nullptr);
    auto* newer = new ZQ_TClassInfo(false, "TestConstructedTwice", 2, nullptr, nullptr, nullptr);
    EXPECT_NE(older, newer);
    EXPECT_EQ(ZQ_TClassInfo::Find("TestConstructedTwice"), newer);
    EXPECT_EQ(ZQ_TClassInfo::Find("TestNeverRegistered"), nullptr);
    // Names are compared with their case.
    EXPECT_EQ(ZQ_TClassInfo::Find("testconstructedtwice"), nullptr);
}

// Register is asked again and again by the same name; a record inserted in
// between under that name is the one it gives from then on, and a buffer
// reused for another name is not mistaken for the first.
TEST(ClassInfo, RepeatedRegisterFollowsLaterInsertionsAndNameChanges)
{
    static const char kName[] = "TestRegisteredRepeatedly";
    ZQ_TClassInfo* first = ZQ_TClassInfo::Register(false, kName, 1, nullptr, nullptr, nullptr);
    // The same name pointer again gives the same record.
    EXPECT_EQ(ZQ_TClassInfo::Register(false, kName, 1, nullptr, nullptr, nullptr), first);
    auto* newer = new ZQ_TClassInfo(false, kName, 2, nullptr, nullptr, nullptr);
    // Register must not go on returning an earlier answer once a newer record has the name: it has
    // to agree with Find.
    EXPECT_EQ(ZQ_TClassInfo::Register(false, kName, 1, nullptr, nullptr, nullptr), newer);
    EXPECT_EQ(ZQ_TClassInfo::Find(kName), newer);

    char buffer[32] = "ZQ_TString";
    EXPECT_EQ(ZQ_TClassInfo::Register(false, buffer, 1, nullptr, nullptr, nullptr), ZQ_TString::ClassInfo());
    // Same address, other text: a lookup that recognized names by their pointer would still answer
    // ZQ_TString here.
    std::strcpy(buffer, "ZQ_TDataBlock");
    EXPECT_EQ(ZQ_TClassInfo::Register(false, buffer, 1, nullptr, nullptr, nullptr), ZQ_TDataBlock::ClassInfo());
}

TEST(ClassInfo, AnswersIsAImplementsAndImplementsOrIs)
{
    ZQ_TClassInfo* s = ZQ_TString::ClassInfo();
    EXPECT_TRUE(s->IsA("ZQ_TString"));
    EXPECT_TRUE(s->IsA("ZQ_TObject"));
    // IsA follows the chain of base classes and Implements the interfaces, so each refuses what
    // the other accepts. ImplementsOrIs takes both.
    EXPECT_FALSE(s->IsA("ZQ_IHashable"));
    EXPECT_TRUE(s->Implements("ZQ_IHashable"));
    EXPECT_TRUE(s->Implements("ZQ_IPackable")); // through ZQ_IHashable
    EXPECT_TRUE(s->Implements("ZQ_IInterface"));
    EXPECT_FALSE(s->Implements("ZQ_TString"));
    EXPECT_TRUE(s->ImplementsOrIs("ZQ_TString"));
    EXPECT_TRUE(s->ImplementsOrIs("ZQ_IScanable"));
    EXPECT_FALSE(s->ImplementsOrIs("ZQ_IStream"));

    // Interfaces that only a base class lists are not seen.
    ZQ_TClassInfo* family = ZQ_EStreamException::ClassInfo();
    // ZQ_EException declares the interface and the derived record does not repeat it. The class is
    // still found through IsA, so callers that need an inherited interface have to ask the base
    // record.
    EXPECT_FALSE(family->Implements("ZQ_IThrowable"));
    EXPECT_TRUE(ZQ_EException::ClassInfo()->Implements("ZQ_IThrowable"));
    EXPECT_TRUE(family->IsA("ZQ_EException"));
}

TEST(ClassInfo, CompletesTheInterfaceListOnce)
{
    ZQ_TString s;
    // Repeated lookups must not add the interfaces again: the count below stays 4 rather than
    // growing to 12.
    for (int i = 0; i < 3; ++i)
        s.FindClass(nullptr);
    ZQ_TClassInfo* r = ZQ_TString::ClassInfo();
    EXPECT_TRUE(r->IsComplete());
    ASSERT_EQ(r->GetInterfaceCount(), 4u);
    EXPECT_STREQ(r->GetInterface(0)->GetName(), "ZQ_IHashable");
    EXPECT_STREQ(r->GetInterface(1)->GetName(), "ZQ_IPrintable");
    EXPECT_STREQ(r->GetInterface(2)->GetName(), "ZQ_IScanable");
    EXPECT_STREQ(r->GetInterface(3)->GetName(), "ZQ_IHumanReadable");
    // An index one past the end gives null instead of raising.
    EXPECT_EQ(r->GetInterface(4), nullptr);
    ZQ_TClassInfo* hashable = r->GetInterface(0);
    // The record lists direct interfaces alone. ZQ_IPackable hangs under ZQ_IHashable, which is
    // why it is missing from the four above although the string implements it.
    ASSERT_EQ(hashable->GetInterfaceCount(), 1u);
    EXPECT_STREQ(hashable->GetInterface(0)->GetName(), "ZQ_IPackable");
    EXPECT_TRUE(hashable->IsInterface());
    EXPECT_EQ(hashable->GetInstanceSize(), 0u);
}

TEST(ClassInfo, CompletesARecordOnceUnderConcurrentFirstUse)
{
    ZQ_TClassInfo* r = ZQ_TClassInfo::Register(false, "TestConcurrentComplete", 1, nullptr, nullptr, nullptr);
    std::vector<std::thread> threads;
    // Eight threads offer the same one-entry list to a fresh record. Exactly one may fill it in:
    // if the check and the filling were not one step, the count could exceed 1.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([r] { r->Complete({ZQ_IPackable::ClassInfo()}); });
    // The count may be read once all threads have ended.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(r->GetInterfaceCount(), 1u);
}

TEST(ClassInfo, ValidateFailsWhileABaseInitializerFailsAndRetries)
{
    // The base fails while the flag is false, and the derived class could succeed by itself, so a
    // failure of derived can come from the base alone.
    ZQ_TClassInfo* base = ZQ_TClassInfo::Register(false, "TestFailingBase", 1, nullptr, nullptr, &FailingInitializer);
    ZQ_TClassInfo* derived =
        ZQ_TClassInfo::Register(false, "TestFailingDerived", 1, base, nullptr, &SucceedingInitializer);
    g_failingInitializerResult = false;
    g_failingInitializerCalls = 0;
    // Validating a class validates its base as well. The failure leaves both records open for
    // another try, and the registry itself stays initialized.
    EXPECT_FALSE(derived->Validate());
    EXPECT_FALSE(derived->IsValidated());
    EXPECT_FALSE(base->IsValidated());
    EXPECT_TRUE(ZQ_TClassInfo::IsRegistryInitialized());
    EXPECT_EQ(g_failingInitializerCalls, 1);
    g_failingInitializerResult = true;
    // The retry calls the base initializer a second time and now passes. The third Validate leaves
    // the count at 2.
    EXPECT_TRUE(derived->Validate());
    EXPECT_TRUE(base->IsValidated());
    EXPECT_EQ(g_failingInitializerCalls, 2);
    EXPECT_TRUE(derived->Validate());
    EXPECT_EQ(g_failingInitializerCalls, 2); // a successful initializer runs once
}

TEST(ObjectModel, CastsByNameToEveryPartOfTheObject)
{
    ZQ_TString s("x");
    EXPECT_EQ(s.Cast(nullptr), nullptr);
    // Cast returns an untyped pointer to the requested part. Parts of one object can lie at
    // different addresses, so each expected value is converted with static_cast first and turned
    // into void* last; comparing with &s alone would be wrong for the interfaces.
    EXPECT_EQ(s.Cast("ZQ_TString"), static_cast<void*>(&s));
    EXPECT_EQ(s.Cast("ZQ_TObject"), static_cast<void*>(static_cast<ZQ_TObject*>(&s)));
    EXPECT_EQ(s.Cast("ZQ_IPackable"), static_cast<void*>(static_cast<ZQ_IPackable*>(&s)));
    EXPECT_EQ(s.Cast("ZQ_IPrintable"), static_cast<void*>(static_cast<ZQ_IPrintable*>(&s)));
    EXPECT_EQ(s.Cast("ZQ_IInterface"), static_cast<void*>(static_cast<ZQ_IInterface*>(&s)));
    EXPECT_EQ(s.Cast("ZQ_IStream"), nullptr);
    EXPECT_EQ(s.Cast("zq_tstring"), nullptr);
    EXPECT_TRUE(s.Implements("ZQ_IPackable"));

    // Any part answers for the whole object.
    ZQ_IScanable* scanable = &s;
    // Starting from an interface part, the cast has to get back to the start of the whole object.
    EXPECT_EQ(scanable->Cast("ZQ_TString"), static_cast<void*>(&s));
    EXPECT_STREQ(scanable->GetClassName(), "ZQ_TString");
    EXPECT_EQ(scanable->Self(), static_cast<void*>(&s));
    EXPECT_TRUE(scanable->IsA("ZQ_TObject"));
    EXPECT_EQ(zq_cast<ZQ_TString>(scanable), &s);
    // An unrelated class gives null, not an exception.
    EXPECT_EQ(zq_cast<ZQ_TDataBlock>(scanable), nullptr);

    // Deleting through any part deletes the whole object.
    ZQ_IPrintable* printable = new ZQ_TString("y");
    // Needs virtual destruction through the interface: the pointer may not even hold the address
    // that was allocated.
    delete printable;
}

TEST(ObjectModel, RootObjectAndInterfacelessClassesDoNotAnswerTheRootInterface)
{
    ZQ_TObject plain;
    // A class answers the root interface just if it has interfaces. The plain object and the
    // iterator have none, while the memory stream has ZQ_IStream and so answers.
    EXPECT_EQ(plain.Cast("ZQ_IInterface"), nullptr);
    EXPECT_EQ(plain.Cast("ZQ_TObject"), static_cast<void*>(&plain));
    EXPECT_STREQ(plain.GetClassName(), "ZQ_TObject");
    ZQ_TConstIterator iterator;
    EXPECT_EQ(iterator.Cast("ZQ_IInterface"), nullptr);
    EXPECT_FALSE(iterator.Implements("ZQ_IInterface"));
    ZQ_TMemoryStream stream;
    EXPECT_NE(stream.Cast("ZQ_IInterface"), nullptr);
    EXPECT_EQ(stream.Cast("ZQ_IStream"), static_cast<void*>(static_cast<ZQ_IStream*>(&stream)));
}

TEST(ObjectModel, ImplementsInterfaceLooksAtTheClassesOwnRecord)
{
    ZQ_TString s;
    EXPECT_TRUE(s.ImplementsInterface("ZQ_IPackable"));
    EXPECT_TRUE(s.ImplementsInterface("ZQ_IHumanReadable"));
    EXPECT_FALSE(s.ImplementsInterface("ZQ_IStream"));
    // An exception's interfaces are declared by ZQ_EException, not by its class.
    ZQ_EStreamIOError e;
    // The exception does derive from ZQ_EException, but the question is put to its own record,
    // which lists nothing.
    EXPECT_FALSE(e.ImplementsInterface("ZQ_IPackable"));
    EXPECT_TRUE(ZQ_EException().ImplementsInterface("ZQ_IPackable"));
}

TEST(ObjectModel, CheckedCastRaisesIllegalCastWithItsRaisePoint)
{
    struct Case
    {
        std::function<void()> cast;
        // The place the exception must report. The const and non-const versions in both classes
        // raise at separate points, so the line tells which one ran; moving that code means
        // updating the numbers here.
        const char* file;
        int line;
    };
    ZQ_TString s;
    const ZQ_TString& cs = s;
    // The same object seen through its root interface. The message must still name ZQ_TString, the
    // class of the whole object.
    ZQ_IInterface& root = s;
    const ZQ_IInterface& croot = s;
    const Case cases[] = {
        {[&] { s.CheckedCast("ZQ_TDict"); }, "ZQTypes/Private/Source/zq_tobject", 40},
        {[&] { cs.CheckedCast("ZQ_TDict"); }, "ZQTypes/Private/Source/zq_tobject", 52},
        {[&] { root.CheckedCast("ZQ_TDict"); }, "ZQTypes/Private/Source/zq_iinterface", 19},
        {[&] { croot.CheckedCast("ZQ_TDict"); }, "ZQTypes/Private/Source/zq_iinterface", 31},
        {[&] { s.CheckedCast("ZQ_TDict", "caller", 7); }, "caller", 7},
    };
    for (const Case& c : cases) {
        try {
            c.cast();
            // Without this a cast that wrongly succeeds would pass unnoticed, since the checks sit
            // in the catch block.
            ADD_FAILURE() << "no exception for " << c.file;
        } catch (const ZQ_EIllegalCast& e) {
            EXPECT_EQ(e.GetMessage(), "Illegal cast from \"ZQ_TString\" to \"ZQ_TDict\"");
            EXPECT_EQ(e.GetFile(), c.file);
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
    // A cast that succeeds gives the address of the requested part, as Cast does.
    EXPECT_EQ(s.CheckedCast("ZQ_IHashable"), static_cast<void*>(static_cast<ZQ_IHashable*>(&s)));
}

TEST(ObjectModel, CreatesObjectsByNameThroughTheRegistry)
{
    // Asking for the record first makes sure it is registered before Find looks it up by name.
    ZQ_TString::ClassInfo();
    ZQ_TClassInfo* r = ZQ_TClassInfo::Find("ZQ_TString");
    ASSERT_NE(r, nullptr);
    ZQ_TObject* o = r->CreateInstance();
    ASSERT_NE(o, nullptr);
    auto* s = zq_cast<ZQ_TString>(o);
    ASSERT_NE(s, nullptr);
    // The factory makes a default string, which is empty.
    EXPECT_TRUE(s->IsEmpty());
    delete o;
    // The root class and interfaces have records but cannot be created from them; the result is
    // null, which callers must check.
    EXPECT_EQ(ZQ_TObject::ClassInfo()->CreateInstance(), nullptr);
    EXPECT_EQ(ZQ_IPackable::ClassInfo()->CreateInstance(), nullptr);
}

} // namespace
