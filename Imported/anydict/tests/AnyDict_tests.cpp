#include "Imported/anydict/AnyDict.h"

#include <gtest/gtest.h>

TEST(AnyDict, KeepsTextsNumbersListsAndNestedDictionaries)
{
    CStringKeyDict colour;
    colour["groupname"] = "process";
    colour["inkname"] = "Cyan";
    CStringKeyDict dict;
    dict["separations"].list().emplace_back() = colour;
    dict["count"] = std::int64_t{1};

    CStringKeyDict copy = dict;
    dict["separations"].list().clear();

    ASSERT_EQ(copy.at("separations").list().size(), 1u);
    EXPECT_EQ(copy.at("separations").list()[0].dict().at("inkname").text(), "Cyan");
    EXPECT_EQ(copy.at("count").integer(), 1);
    EXPECT_TRUE(dict["separations"].list().empty());
}

TEST(AnyDict, WrongKindsAndMissingKeysRaise)
{
    CStringKeyDict dict;
    dict["a"] = "text";
    EXPECT_THROW(dict.at("a").integer(), CUnivBaseException);
    EXPECT_THROW(dict.at("a").list(), CUnivBaseException);
    EXPECT_THROW(dict.at("b"), CUnivBaseException);
    EXPECT_EQ(dict.size(), 1u);
}
