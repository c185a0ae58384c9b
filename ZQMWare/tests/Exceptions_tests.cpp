/*
 * Checks that the exception classes can be found by name, caught through their bases, packed to a
 * fixed byte layout and rebuilt from it. These properties depend on each other: a reader gets only
 * a class name from the stream and needs a registered class to create the object before its fields
 * can be read. The helpers build expected bytes by hand, so the layout is compared with something
 * other than the packing code itself.
 */
#include "TestPeer.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {
// Builds the header of one base-class section: the byte 0x0E, the name's length with its highest
// byte first, then the name without a closing zero. For "ZQ_EException" that is 0E 00 00 00 0D and
// 13 letters.
Bytes Section(const char* name)
{
    uint32_t n = uint32_t(std::strlen(name));
    Bytes out = {0x0E, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), name, name + n);
    return out;
}

bool StartsWith(const Bytes& bytes, const Bytes& prefix)
{
    // The length is compared first, since std::equal would read past the end of a shorter input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Raises E without a message and returns the text it then carries. An empty result means nothing
// was thrown; an exception of another type passes through and fails the test.
template <class E>
std::string RaisedMessage()
{
    // Cleared so that an error number left by an earlier system call cannot play a part in the
    // result.
    errno = 0;
    try {
        zq_raise<E>("ZQMWare/tests/Exceptions_tests", __LINE__);
    } catch (const E& e) {
        return e.GetMessage().ToUTF8();
    }
    return {};
}
} // namespace

TEST(MiddlewareExceptions, FindClassAnswersOwnNameAndBaseChain)
{
    ZQM_ENoServerImplementation e;
    // Its own name must give the object's own address. For bases only a non-null answer is
    // required, and a class outside the chain gives null.
    EXPECT_EQ(e.FindClass("ZQM_ENoServerImplementation"), static_cast<void*>(&e));
    EXPECT_NE(e.FindClass("ZQM_EException"), nullptr);
    EXPECT_NE(e.FindClass("ZQ_EException"), nullptr);
    EXPECT_EQ(e.FindClass("ZQ_ESocketException"), nullptr);
    EXPECT_STREQ(e.GetClassName(), "ZQM_ENoServerImplementation");
}

TEST(MiddlewareExceptions, RecordsExistAfterModuleInitialisation)
{
    for (const char* name : {"ZQM_EException", "ZQM_EVersionConflict", "ZQM_ETryAgain", "ZQM_ENoSuchServerMethod",
                             "ZQM_EServerStartFailed", "ZQM_EShutdownInProgress", "ZQM_EAsyncHandlingNotPossible",
                             "ZQM_EConnectionDropped", "ZQM_ENoServerImplementation", "ZQM_ENotAnAsyncRequest",
                             "ZQM_TClient", "ZQ_ESocketException", "ZQ_ECouldNotBindSocket", "ZQ_EOutOfMemory"}) {
        SCOPED_TRACE(name);
        ZQ_TClassInfo* record = ZQ_TClassInfo::Find(name);
        ASSERT_NE(record, nullptr);
        // The new instance belongs to the caller. Asking it for its class name closes the circle
        // and catches a record that creates the wrong class.
        std::unique_ptr<ZQ_TObject> object(record->CreateInstance());
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST(MiddlewareExceptions, CaughtThroughTheirBases)
{
    EXPECT_THROW(zq_raise<ZQ_ECouldNotBindSocket>("f", 1), ZQ_ESocketException);
    EXPECT_THROW(zq_raise<ZQM_EConnectionDropped>("f", 1), ZQM_EException);
    EXPECT_THROW(zq_raise<ZQM_EVersionConflict>("f", 1), ZQ_EException);
    ZQ_ECouldNotBindSocket bind;
    EXPECT_STREQ(bind.GetClassName(), "ZQ_ECouldNotBindSocket");
}

TEST(MiddlewareExceptions, DefaultMessageIsTheClassName)
{
    EXPECT_EQ(RaisedMessage<ZQM_EConnectionDropped>(), "ZQM_EConnectionDropped");
    EXPECT_EQ(RaisedMessage<ZQM_EAsyncHandlingNotPossible>(), "ZQM_EAsyncHandlingNotPossible");
}

TEST(MiddlewareExceptions, PackedFormsNestOneSectionPerBase)
{
    struct Case
    {
        std::unique_ptr<ZQ_EException> exception;
        Bytes sections;
    };
    // Names only the direct base of each exception; a base other than ZQ_EException implies one
    // more section inside it, which the loop adds.
    Case cases[] = {
        {std::make_unique<ZQ_EOutOfMemory>(), Section("ZQ_EException")},
        {std::make_unique<ZQ_ESocketException>(), Section("ZQ_EException")},
        {std::make_unique<ZQM_EException>(), Section("ZQ_EException")},
        {std::make_unique<ZQ_ECouldNotBindSocket>(), Section("ZQ_ESocketException")},
        {std::make_unique<ZQM_ENotAnAsyncRequest>(), Section("ZQM_EException")},
        {std::make_unique<ZQM_EVersionConflict>(), Section("ZQM_EException")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.exception->GetClassName());
        Bytes packed = PackObject(*c.exception);
        const char* name = c.exception->GetClassName();
        uint32_t n = uint32_t(std::strlen(name));
        // The object itself starts with 0x0D where a section has 0x0E; length and name follow in
        // the same form.
        Bytes head = {0x0D, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        head.insert(head.end(), name, name + n);
        head.insert(head.end(), c.sections.begin(), c.sections.end());
        bool twoLevels = c.sections != Section("ZQ_EException");
        if (twoLevels) {
            Bytes inner = Section("ZQ_EException");
            head.insert(head.end(), inner.begin(), inner.end());
        }
        EXPECT_TRUE(StartsWith(packed, head));
        // The object's end and one end byte per section.
        size_t ends = twoLevels ? 3 : 2;
        ASSERT_GE(packed.size(), ends);
        for (size_t i = 0; i < ends; ++i)
            EXPECT_EQ(packed[packed.size() - 1 - i], 0xFF);
    }
}

TEST(MiddlewareExceptions, UnpackByNameGivesTheSameClassAndFields)
{
    ZQM_ENotAnAsyncRequest original(ZQ_TString("late"), ZQ_TAny(int32_t(42)));
    original.SetRaisePoint(17, "ZQMWare/tests/Exceptions_tests");
    Bytes packed = PackObject(original);
    ZQ_TMemoryStream memory;
    memory.Write(packed.data(), uint32_t(packed.size()));
    // Writing leaves the position at the end, so it goes back to the start before unpacking.
    memory.Seek(0);
    ZQ_TDataStream stream(&memory);
    std::unique_ptr<ZQ_IPackable> copy(stream.UnpackObject());
    ASSERT_NE(copy, nullptr);
    // The cast is what proves the class, because Equals does not compare it, as the next test
    // shows; the data is checked separately for the same reason.
    auto* e = zq_cast<ZQM_ENotAnAsyncRequest>(copy.get());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Equals(original));
    EXPECT_STREQ(e->GetMessage().ToUTF8(), "late");
    EXPECT_EQ(e->GetData().ToInt32(), 42);
    EXPECT_EQ(e->GetLine(), 17);
}

TEST(MiddlewareExceptions, EqualsIgnoresClassAndData)
{
    ZQ_EOutOfMemory a(ZQ_TString("m"));
    // Differs from a in class and in data but shares the message, so equality here shows that
    // neither of the two counts.
    ZQ_ESocketException b(ZQ_TString("m"), ZQ_TAny(int32_t(5)));
    EXPECT_TRUE(a.Equals(b));
    ZQ_ESocketException c(ZQ_TString("other"));
    EXPECT_FALSE(a.Equals(c));
}
