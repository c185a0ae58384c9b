/*
 * Fills parameter lists in memory and checks the entry array they hand out: order, shared texts,
 * number handling and keys taken over from a ticket. The tests append first, then cast each
 * entry's untyped value pointer to the type that was stored. The ticket test needs no server,
 * since a fake ticket calls the list's callback itself.
 */
#include "KrnConnect/KrnParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using krn::KrnParameterList;

TEST(KrnParameterList, KeepsInsertionOrderAndEndsWithAZeroEntry)
{
    KrnParameterList list;
    list.appendString("Input/Filename", "a.tif");
    list.appendInt("Job/Identification/Status", 1);
    list.appendDouble("Edit/ScaleFactorX", 100.0, 3);
    ComPanelParameterEntry* e = list.entries();
    EXPECT_STREQ(e[0].key, "Input/Filename");
    EXPECT_STREQ(static_cast<const char*>(e[0].value), "a.tif");
    EXPECT_EQ(e[0].pos, -1);
    EXPECT_EQ(*static_cast<const int32_t*>(e[1].value), 1);
    EXPECT_EQ(e[2].kind, 3);
    EXPECT_EQ(e[2].pos, 3);
    // entries() returns a bare pointer without a length, so a reader finds the end by the entry
    // whose bytes are all zero, here e[3] after three appends.
    const unsigned char zero[sizeof(ComPanelParameterEntry)] = {};
    EXPECT_EQ(std::memcmp(&e[3], &zero, sizeof zero), 0);
}

TEST(KrnParameterList, StoresEachTextOnceAndKeepsPointersValid)
{
    KrnParameterList list;
    std::string key = "Same/Key";
    list.appendString(key.c_str(), "value");
    const void* first = list.entries()[0].key;
    // Overwriting the caller's string shows that the list keeps its own copy of the key.
    key = "changed by the caller";
    // So many appends would make simple growing storage move, yet the key address saved above must
    // still hold. The string is entry 0, so number i is in entry i + 1 and e[1000] holds 999.
    for (int i = 0; i < 1000; ++i)
        list.appendInt("Same/Key", i);
    ComPanelParameterEntry* e = list.entries();
    EXPECT_EQ(e[0].key, first);
    EXPECT_EQ(e[1].key, first);
    EXPECT_STREQ(e[0].key, "Same/Key");
    EXPECT_EQ(*static_cast<const int32_t*>(e[1].value), 0);
    EXPECT_EQ(*static_cast<const int32_t*>(e[1000].value), 999);
}

TEST(KrnParameterList, StoresNonFiniteDoublesAsQuietNaN)
{
    KrnParameterList list;
    list.appendDouble("A", std::numeric_limits<double>::infinity());
    list.appendDouble("B", -std::numeric_limits<double>::infinity());
    list.appendDouble("C", 1.25);
    auto* e = list.entries();
    EXPECT_TRUE(std::isnan(*static_cast<const double*>(e[0].value)));
    EXPECT_TRUE(std::isnan(*static_cast<const double*>(e[1].value)));
    EXPECT_EQ(*static_cast<const double*>(e[2].value), 1.25);
}

namespace {
// Owns the values that the copied entries point to, so it has to outlive every read through the
// list.
struct FakeTicket
{
    ComPanelTicket table{};
    int32_t i = 7;
    ComPanelBlob blob{0, nullptr};
};
// Offers five keys, of which three may arrive: kinds 6 and 12 must be left out, while kind 5 is
// kept although it points to the same blob as kind 6. Position 0 becomes -1, the mark of a plain
// value, and position 1 stays 1.
int enumerate(void* h, ComPanelKeyCallback cb, void* ctx, const char* prefix, int32_t limit)
{
    auto* t = static_cast<FakeTicket*>(h);
    EXPECT_STREQ(prefix, "");
    EXPECT_EQ(limit, 8000);
    cb(ctx, "Scalar", 2, &t->i, 0);
    cb(ctx, "Array", 2, &t->i, 1);
    cb(ctx, "NeverCopied", 6, &t->blob, 0);
    cb(ctx, "Opaque", 5, &t->blob, 0);
    cb(ctx, "BadKind", 12, &t->i, 0);
    return 1;
}
} // namespace

TEST(KrnParameterList, CopiesTicketKeysExceptKindSixWithPositionZeroAsWhole)
{
    FakeTicket t;
    t.table.handle = &t;
    t.table.enumerateKeys = enumerate;
    KrnParameterList list;
    list.copyTicketInto(t.table);
    auto* e = list.entries();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(e[0].key, "Scalar");
    EXPECT_EQ(e[0].pos, -1);
    EXPECT_EQ(e[1].pos, 1);
    EXPECT_EQ(e[0].value, &t.i); // borrowed from the open ticket
    EXPECT_STREQ(e[2].key, "Opaque");
}
