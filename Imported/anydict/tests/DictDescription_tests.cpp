/*
 * These tests write small XML descriptions to a temporary folder, make factories from them and
 * compare the outcome with the exact text of the refusals. Most go through a helper that turns a
 * refusal into a string, where an empty string means the dictionary fits. They cover fitting and
 * misfitting dictionaries, a factory without a description, and files that are refused as
 * descriptions. Because whole messages are compared, rewording one in the checker breaks tests
 * here.
 */
#include "Imported/anydict/AnyDict.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, made before the test and removed with its contents afterwards.
class DictDescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array and not a pointer to a literal, since mkdtemp replaces the X characters
        // in place with the name it made.
        char pattern[] = "/tmp/anydict-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a factory opens the path. An existing file of that name is overwritten.
        std::ofstream(path) << text;
        return path;
    }
    // Covers the type words text, integer, real and list, an optional key, and dictionaries nested
    // two lists deep. sepinfo and separation both refer to dictionaries described after them,
    // which works only because references are resolved once the file is read.
    std::string api()
    {
        return write("api.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<qrnoutapi>
  <dictionary name="pageinfo">
    <key name="height" type="integer"/>
    <key name="width" type="integer"/>
    <key name="tray" type="text" optional="1"/>
  </dictionary>
  <dictionary name="jobinfo">
    <key name="name" type="list" items="text"/>
    <key name="ppi" type="real"/>
  </dictionary>
  <dictionary name="sepinfo">
    <key name="separations" type="list" items="dictionary" of="separation"/>
  </dictionary>
  <dictionary name="separation">
    <key name="colorinfo" type="list" items="dictionary" of="colorinfo"/>
  </dictionary>
  <dictionary name="colorinfo">
    <key name="groupname" type="text"/>
    <key name="inkname" type="text"/>
  </dictionary>
</qrnoutapi>
)");
    }

    // Builds info, separation and colour inside one another, with the ink name left to the caller,
    // so a test can plant a value of the wrong kind at the deepest level.
    static CStringKeyDict sepinfo(const CUnivType& inkname)
    {
        CStringKeyDict colour;
        colour["groupname"] = "process";
        colour["inkname"] = inkname;
        CStringKeyDict separation;
        separation["colorinfo"].list().emplace_back() = colour;
        CStringKeyDict info;
        info["separations"].list().emplace_back() = separation;
        // The second, equal element makes a misfit occur twice; the check stops at the first, so
        // messages name separations[0].
        info["separations"].list().emplace_back() = separation;
        return info;
    }

    // Catches only CUnivBaseException; an exception of another type would fail the test instead of
    // passing as a refusal.
    static std::string refusal(const CDictContainerFactory& factory, const std::string& name,
                               const CStringKeyDict& dict)
    {
        try {
            factory.check(name, dict);
        } catch (const CUnivBaseException& e) {
            return e.what();
        }
        return "";
    }

    fs::path folder_;
};

TEST_F(DictDescription, DictionariesThatFitTheirDescriptionPass)
{
    const CDictContainerFactory factory(api(), 3);
    EXPECT_EQ(factory.debug(), 3);
    CStringKeyDict page;
    page["height"] = 100;
    page["width"] = 80;
    EXPECT_EQ(refusal(factory, "pageinfo", page), "");
    page["tray"] = "upper"; // optional, of its type
    EXPECT_EQ(refusal(factory, "pageinfo", page), "");

    CStringKeyDict job;
    job["name"].list().emplace_back() = "proof";
    job["ppi"] = 300.0;
    EXPECT_EQ(refusal(factory, "jobinfo", job), "");
    // Clearing leaves the key in place with a value of kind List, so the required key is still
    // present and there are no elements to test.
    job["name"].list().clear(); // an empty list holds nothing of another type
    EXPECT_EQ(refusal(factory, "jobinfo", job), "");

    // A value has no constructor taking a text, so an empty one is made and assigned to; the
    // temporary lasts until the call returns.
    CStringKeyDict info = sepinfo(CUnivType() = "Cyan");
    EXPECT_EQ(refusal(factory, "sepinfo", info), "");
    // wrap runs the same check before it makes the container, and the container then points at the
    // caller's own dictionary, not at a copy.
    CDictContainer* container = factory.wrap("sepinfo", &info);
    EXPECT_EQ(container->dict(), &info);
    factory.destroy(container);
}

TEST_F(DictDescription, DictionariesThatDoNotFitAreRefusedNamingWhat)
{
    const std::string file = api();
    const CDictContainerFactory factory(file, 0);
    const std::string misfit = "Dictionary \"pageinfo\" does not fit its description in " + file + ": ";

    // The page is mended step by step: each change removes the misfit just reported and brings in
    // the next one, so every expected message has a single cause.
    CStringKeyDict page;
    page["height"] = 100;
    EXPECT_EQ(refusal(factory, "pageinfo", page), misfit + "no key width");
    // The literal 80.0 is stored as Real, and a real is not accepted for an integer even when it
    // has no fraction.
    page["width"] = 80.0;
    EXPECT_EQ(refusal(factory, "pageinfo", page), misfit + "width is of type real, not integer");
    page["width"] = 80;
    page["ncopies"] = 2;
    EXPECT_EQ(refusal(factory, "pageinfo", page), misfit + "the key ncopies is not described");
    // Started afresh because keys are checked in sorted order: a leftover ncopies would be
    // reported before tray.
    page = CStringKeyDict();
    page["height"] = 100;
    page["width"] = 80;
    page["tray"] = 1;
    EXPECT_EQ(refusal(factory, "pageinfo", page), misfit + "tray is of type integer, not text");

    CStringKeyDict job;
    job["name"].list().emplace_back() = 7;
    job["ppi"] = 300.0;
    EXPECT_EQ(refusal(factory, "jobinfo", job), "Dictionary \"jobinfo\" does not fit its description in " + file
                                                    + ": name[0] is of type integer, not text");

    // The path in the message grows by one part per level, with an index for each list and a dot
    // for each dictionary, while the name at the front stays that of the outermost dictionary.
    CStringKeyDict info = sepinfo(CUnivType() = 4);
    EXPECT_EQ(refusal(factory, "sepinfo", info), "Dictionary \"sepinfo\" does not fit its description in " + file
                                                     + ": separations[0].colorinfo[0].inkname is of type integer, "
                                                       "not text");
    // The module never sees a dictionary the factory refused.
    EXPECT_THROW(factory.wrap("sepinfo", &info), CUnivBaseException);

    // Even an empty dictionary is refused when its name is not described.
    EXPECT_EQ(refusal(factory, "trayinfo", CStringKeyDict()), "Dictionary \"trayinfo\" is not described in " + file);
}

TEST_F(DictDescription, WithoutADescriptionNothingIsChecked)
{
    const CDictContainerFactory factory;
    EXPECT_EQ(factory.file(), "");
    CStringKeyDict anything;
    // Against the description used above this would be refused twice over, for a text as width and
    // for the missing height; here neither matters.
    anything["width"] = "wide";
    EXPECT_EQ(refusal(factory, "pageinfo", anything), "");
    EXPECT_EQ(refusal(factory, "trayinfo", anything), "");
}

TEST_F(DictDescription, AFileThatIsNoDescriptionIsRefusedWhenTheFactoryIsMade)
{
    struct Case
    {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"<qrnoutapi><dictionary name=\"a\">", "line 1: "},
        {"<api/>", "the root element is <api>, not <qrnoutapi>"},
        {"<qrnoutapi><dict name=\"a\"/></qrnoutapi>", "<dict> where a named <dictionary> belongs"},
        {"<qrnoutapi><dictionary name=\"a\"/><dictionary name=\"a\"/></qrnoutapi>",
         "the dictionary \"a\" is described twice"},
        {"<qrnoutapi><dictionary name=\"a\"><key name=\"k\" type=\"number\"/></dictionary></qrnoutapi>",
         "the key \"k\" of \"a\" has no known type"},
        {"<qrnoutapi><dictionary name=\"a\"><key name=\"k\" type=\"list\"/></dictionary></qrnoutapi>",
         "the list \"k\" of \"a\" has no known items type"},
        {"<qrnoutapi><dictionary name=\"a\"><key name=\"k\" type=\"dictionary\"/></dictionary></qrnoutapi>",
         "the key \"k\" of \"a\" does not say which dictionary it holds"},
        {"<qrnoutapi><dictionary name=\"a\"><key name=\"k\" type=\"dictionary\" of=\"b\"/></dictionary></qrnoutapi>",
         "the key \"k\" of \"a\" holds the undescribed dictionary \"b\""},
        {"<qrnoutapi><dictionary name=\"a\"><key name=\"k\" type=\"text\"/><key name=\"k\" type=\"text\"/>"
         "</dictionary></qrnoutapi>",
         "the key \"k\" of \"a\" is described twice"},
    };
    for (const Case& c : cases) {
        const std::string file = write("bad.xml", c.text);
        try {
            // The constructor itself must throw; reaching the next line means a bad description
            // was accepted.
            CDictContainerFactory factory(file, 0);
            ADD_FAILURE() << c.text;
        } catch (const CUnivBaseException& e) {
            const std::string expected = "The dictionary description " + file + " is not valid: " + c.why;
            // Compares only as many characters as expected has, which lets the parser's own
            // wording follow.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
        }
    }
    // A file that cannot be read gets a different message from one that is read and found invalid,
    // and here it is compared whole.
    const std::string missing = (folder_ / "missing.xml").string();
    try {
        CDictContainerFactory factory(missing, 0);
        ADD_FAILURE();
    } catch (const CUnivBaseException& e) {
        EXPECT_STREQ(e.what(), ("Cannot read the dictionary description " + missing).c_str());
    }
    // The smallest description: one dictionary of no keys.
    const CDictContainerFactory smallest(write("small.xml", "<qrnoutapi><dictionary name=\"a\"/></qrnoutapi>"), 0);
    // No keys described means none are required, so the empty dictionary fits.
    EXPECT_EQ(refusal(smallest, "a", CStringKeyDict()), "");
}

} // namespace
