/*
 * These tests pin down how universal values and dictionaries store, copy and convert their
 * contents, and who owns the dictionary inside a container. The container tests use a factory made
 * without a description, so no check interferes.
 */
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

    // The copy is deep: emptying the list of the original afterwards must not reach the list, or
    // the nested dictionary, in the copy.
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
    // The failed at("b") added no entry, unlike operator[], which creates a missing key.
    EXPECT_EQ(dict.size(), 1u);
}

TEST(AnyDict, RealsAndWholeNumbersReadAsReals)
{
    CStringKeyDict d;
    d["ppi"] = 1270.5;
    // An int is stored as Integer and keeps that kind when read as a real. The reverse raises:
    // 1270.5 is not cut to a whole number.
    d["bps"] = 8;
    EXPECT_EQ(d.at("ppi").kind(), CUnivType::Real);
    EXPECT_DOUBLE_EQ(d.at("ppi").real(), 1270.5);
    EXPECT_EQ(d.at("bps").kind(), CUnivType::Integer);
    EXPECT_DOUBLE_EQ(d.at("bps").real(), 8.0);
    EXPECT_THROW(d.at("ppi").integer(), CUnivBaseException);
    d["name"] = "x";
    EXPECT_THROW(d.at("name").real(), CUnivBaseException);
    const CStringKeyDict copy = d;
    EXPECT_DOUBLE_EQ(copy.at("ppi").real(), 1270.5);
}

TEST(AnyDict, ContainersOwnTheirDictionaryUntilItIsTaken)
{
    const CDictContainerFactory factory;
    CStringKeyDict mine;
    mine["a"] = 1;
    CDictContainer* wrapped = factory.wrap("jobinfo", &mine);
    EXPECT_EQ(wrapped->name(), "jobinfo");
    EXPECT_EQ(wrapped->dict(), &mine);
    factory.destroy(wrapped); // the caller's dictionary stays
    EXPECT_EQ(mine.at("a").integer(), 1);

    CDictContainer* made = factory.create("jobsettings");
    (*made->dict())["dpi_v"] = 600.0;
    // After this the container holds nothing, so destroying it leaves the dictionary alive and the
    // test has to delete it.
    CStringKeyDict* taken = made->takeDict();
    EXPECT_EQ(made->dict(), nullptr);
    factory.destroy(made);
    ASSERT_NE(taken, nullptr);
    EXPECT_DOUBLE_EQ(taken->at("dpi_v").real(), 600.0);
    delete taken;
    factory.destroy(factory.create("dropped")); // an untaken dictionary goes with its container
    factory.destroy(nullptr);
}
