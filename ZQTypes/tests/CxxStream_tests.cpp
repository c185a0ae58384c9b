// The standard-stream adapter.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tcxxstream.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tstring.h"

#include <utility>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Wraps standard string streams in ZQ_TCxxStream and checks each result against the text or
// characters the wrapped stream holds. The adapter takes its direction from the reference it is
// built on: an istream can be read, an ostream written, an iostream both. It writes straight
// through, so the tests look at the standard stream itself, which is declared before its adapter
// and outlives it. Errors come as distinct exception types, and the tests tell them apart.
TEST(CxxStream, ReadsWithMinimumAndExactCounts)
{
    char buffer[16] = {};
    std::istringstream five("abcde");
    ZQ_TCxxStream a(five);
    EXPECT_TRUE(a.IsReadable());
    EXPECT_FALSE(a.IsWritable());
    // Gives 1 with five characters waiting and 0 once they are read, so it answers whether there
    // is more, not how much.
    EXPECT_EQ(a.Available(), 1u);
    // Asks for at least 2 and at most 10 bytes: the five present satisfy it, while the single "x"
    // below falls short of 2 and raises.
    EXPECT_EQ(a.Read(buffer, 2, 10), 5u);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_EQ(a.Available(), 0u);

    std::istringstream one("x");
    ZQ_TCxxStream b(one);
    EXPECT_THROW(b.Read(buffer, 2, 10), ZQ_EStreamIOError);

    std::istringstream three("xyz");
    ZQ_TCxxStream c(three);
    EXPECT_THROW(c.Read(buffer, 4), ZQ_EStreamIOError);

    std::istringstream two("pq");
    ZQ_TCxxStream d(two);
    EXPECT_EQ(d.Read(), 'p');
    EXPECT_EQ(d.Read(), 'q');
    EXPECT_THROW(d.Read(), ZQ_EStreamEndReached);
    EXPECT_THROW(d.Write(uint8_t('x')), ZQ_EStreamIsNotWritable);
}

TEST(CxxStream, WritesAndKeepsTheStreamState)
{
    std::ostringstream out;
    ZQ_TCxxStream a(out);
    a.Write("ab", 2).Write(uint8_t('c'));
    EXPECT_EQ(out.str(), "abc");
    EXPECT_THROW(a.Read(), ZQ_EStreamIsNotReadable);
    EXPECT_EQ(a.Available(), 0u);
    EXPECT_THROW(a.Tell(), ZQ_EStreamIsNotSeekable);
    // Skip moves the write position; the text written after it lands there.
    std::stringstream seekable;
    seekable << "0123456789";
    seekable.seekp(2);
    // The cast picks the ostream form, so the skip starts from the put position: 2 + 3 = 5, and
    // 'x' replaces the '5'.
    ZQ_TCxxStream s(static_cast<std::ostream&>(seekable));
    EXPECT_TRUE(s.Skip(3));
    s.Write(uint8_t('x'));
    EXPECT_EQ(seekable.str(), "01234x6789");
    std::istringstream input("abcdef");
    ZQ_TCxxStream r(input);
    EXPECT_TRUE(r.Skip(4));
    EXPECT_EQ(r.Read(), 'e');

    std::stringstream both("z");
    ZQ_TCxxStream b(static_cast<std::iostream&>(both));
    EXPECT_EQ(b.GetMode(), ZQ_TCxxStream::InOut);
    EXPECT_EQ(b.Read(), 'z');
    EXPECT_THROW(b.Read(), ZQ_EStreamEndReached);
    // The end-of-file flag stays: the adapter never clears it.
    EXPECT_THROW(b.Write(uint8_t('y')), ZQ_EStreamIOError);
}

TEST(CxxStream, UnboundAndCopies)
{
    ZQ_TCxxStream none;
    EXPECT_THROW(none.IsReadable(), ZQ_EStreamIsNotBound);
    EXPECT_THROW(none.Flush(), ZQ_EStreamIsNotBound);
    // Without a stream these two answer false, while IsReadable and Flush raise.
    EXPECT_FALSE(none.IsSeekable());
    EXPECT_FALSE(none.IsMarkable());

    std::ostringstream out;
    ZQ_TCxxStream a(out);
    a = std::as_const(a); // self-assignment
    ZQ_TCxxStream b;
    // A copy refers to the same standard stream, so what b writes arrives in out.
    b = a;
    b.Write("k", 1);
    EXPECT_EQ(out.str(), "k");
}

TEST(CxxStream, CarriesTheHumanReadableForm)
{
    std::ostringstream out;
    ZQ_TCxxStream adapter(out);
    ZQ_THumanReadableStream stream(&adapter);
    stream << ZQ_TString("hi");
    stream.Flush();
    EXPECT_EQ(out.str(), "\"hi\"");
}

} // namespace
