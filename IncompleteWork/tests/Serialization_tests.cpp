/*
 * Pins the exact values and failure messages that record documents give when written and read.
 * Most tests build XML text by hand with document() and item() and pass it to readName(), which
 * turns a good read or a failure into one string, so both compare alike. registerProbe fills the
 * registry that the versions in a document are checked against, so the expected messages follow
 * from its numbers. The last two tests leave documents aside and look at copies of the registry
 * and at writing files on disk.
 */
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/ValueEncodings.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Serialization;

namespace {

// Empty because only its typeid matters: it is the registry key and the type that a read asks for.
struct Probe
{};
struct Extra
{};

void registerProbe(TypeToVersion& registry)
{
    registry.add<Probe>("ProbePtr", 1, 1, 1);
    // Added second although its name sorts first, so the writing test can tell byte order from the
    // order of adding. Documents below that list only ProbePtr still read well, so an entry for
    // this type is not demanded when Probe is read.
    registry.add<Extra>("AnExtra", 3, 2, 2);
}

// The arguments go in unescaped, so callers pass ready markup. An empty marker makes an unmarked
// document, whose texts are decoded differently, and another root tries the check of the root
// name.
std::string document(const std::string& object, const std::string& versions,
                     const std::string& marker = "<Serialization Version=\"0\"/>", const std::string& root = "Probe")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "><Object>" + object + "</Object><Version>" + versions
           + "</Version>" + marker + "</" + root + ">";
}

// One entry of the version map: item("ProbePtr", 2, 1) says that version 2 wrote the object and
// that readers from version 1 on can take it.
std::string item(const std::string& name, int version, int oldest)
{
    return "<Item><first>" + name + "</first><second><Version>" + std::to_string(version)
           + "</Version><VersionOfOldestReader>" + std::to_string(oldest) + "</VersionOfOldestReader></second></Item>";
}

// The text of "Name" read from the document, or the failure's message.
std::string readName(const std::string& bytes)
{
    try {
        std::string name;
        readRecordDocument(bytes, "Probe", &registerProbe, typeid(Probe),
                           [&](AbstractDictionary& object, const ReadContext& context) {
                               name = readValue<std::string>(object, context, "Name");
                           });
        return name;
    } catch (const std::exception& e) {
        // The prefix keeps a failure apart from a name that was read, so expected failures below
        // begin with it.
        return std::string("! ") + e.what();
    }
}

TEST(Serialization, WritesTheDocumentAroundTheObject)
{
    const std::string bytes = writeRecordDocument("Probe", &registerProbe, [](AbstractDictionary& object) {
        // \xC3\xBC is "ü" in UTF-8, while & and < must be escaped in XML, so the round trip covers
        // encoding and escaping. A hex escape swallows every hex digit after it; "n" is none, but
        // a letter from a to f there would need a split literal.
        writeValue(object, "Name", std::string("Gr\xC3\xBCn & <blue>"));
    });
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    // The same form is used for messages below.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    // Names in byte order: upper-case "AnExtra" before "ProbePtr".
    EXPECT_LT(bytes.find("AnExtra"), bytes.find("ProbePtr"));
    // Needed besides the next check: find gives npos, the largest value, for a missing marker, and
    // the order alone would then pass.
    EXPECT_NE(bytes.find("<Serialization Version=\"0\"/>"), std::string::npos);
    EXPECT_LT(bytes.find("</Version>"), bytes.find("<Serialization"));
    EXPECT_EQ(readName(bytes), "Gr\xC3\xBCn & <blue>");
}

// The registry has ProbePtr at version 1. {2, 1} reads because the oldest reader, 1, is not above
// it; {2, 2} is too new because 2 > 1; {0, 1} is too old because 0 is below the oldest version
// still read. Messages are compared whole, so their wording is part of what is pinned.
TEST(Serialization, ChecksVersionsAgainstTheRegistry)
{
    // clang-format off
    const struct { int version; int oldest; const char* result; } cases[] = {
        {1, 1, "ok"},
        {2, 1, "ok"},
        {2, 2, "! The file is too new. 'ProbePtr' class is version 2 we are version 1 this file can be only be read by systems of version 2 or above"},
        {0, 1, "! The file is too old. 'ProbePtr' class is version 0 we are version 1 and we can only read version 1 or above"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(readName(document("<Name>ok</Name>", item("ProbePtr", c.version, c.oldest))), c.result);
    EXPECT_EQ(readName(document("<Name>ok</Name>", item("Other", 1, 1))),
              "! Cant find version info for class ProbePtr");
    // With a name listed twice the first entry counts: 9 and 9 would be too new for version 1.
    EXPECT_EQ(readName(document("<Name>ok</Name>", item("ProbePtr", 1, 1) + item("ProbePtr", 9, 9))), "ok");
}

TEST(Serialization, ThrowsTheVersionExceptionForVersionMismatches)
{
    // Calls the reader directly because readName keeps only the message and loses the exception's
    // type. The callback reads nothing, so the empty Name cannot be the cause of the throw.
    EXPECT_THROW(readRecordDocument(document("<Name/>", item("ProbePtr", 0, 1)), "Probe", &registerProbe, typeid(Probe),
                                    [](AbstractDictionary&, const ReadContext&) {}),
                 VersionException);
}

// Only the start of each message is compared, which leaves the parser's own details open. An
// element that must occur once is refused both when repeated and when absent, with the count found
// in the message.
TEST(Serialization, RefusesBrokenDocumentsWithTheirOwnMessages)
{
    const std::string versions = item("ProbePtr", 1, 1);
    // clang-format off
    const struct { std::string bytes; std::string prefix; } cases[] = {
        {"", "! Error parsing"},
        {"not xml at all", "! Error parsing"},
        {"<Probe><Object>", "! Error parsing"},
        {document("<Name>x</Name>", versions, "", "ProbePtr"), "! Invalid element name expected Probe but got ProbePtr"},
        {"<Probe><Object><Name>x</Name></Object><Object/>" "<Version>" + versions + "</Version></Probe>",
         "! expected one Object got 2"},
        {"<Probe><Object><Name>x</Name></Object></Probe>", "! expected one Version got 0"},
        {document("<Name>x</Name>", "<Item><first>ProbePtr</first><second><Version>one</Version>"
                  "<VersionOfOldestReader>1</VersionOfOldestReader></second></Item>"),
         "! Cant convert string to type : one"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(readName(c.bytes).rfind(c.prefix, 0), 0u) << c.bytes << " -> " << readName(c.bytes);
}

TEST(Serialization, RefusesDocumentTypeDeclarationsAndEntities)
{
    const std::string versions = item("ProbePtr", 1, 1);
    // Expanded, &b; would be just 8 times 8, or 64, characters. The refusal is thus for the
    // document type itself and not for the size it grows to.
    const std::string billionLaughs = "<?xml version=\"1.0\"?><!DOCTYPE Probe [<!ENTITY a \"aaaaaaaa\">"
                                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                      "<Probe><Object><Name>&b;</Name></Object><Version>"
                                      + versions + "</Version></Probe>";
    EXPECT_EQ(readName(billionLaughs).rfind("! Error parsing XML (document type", 0), 0u);
    // No entity is declared here: a document type that only points to an outside file is refused
    // too.
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE Probe SYSTEM \"file:///etc/passwd\">"
                                 "<Probe/>";
    EXPECT_EQ(readName(external).rfind("! Error parsing XML", 0), 0u);
    // A character reference is no entity declaration and is read as usual.
    EXPECT_EQ(readName(document("<Name>&#65;&amp;</Name>", versions)), "A&");
}

TEST(Serialization, RefusesADocumentLargerThanTheBound)
{
    // The name alone fills the bound, so the markup around it goes over. The version list is empty
    // and would fail later with another message, which shows that the size is checked first.
    const std::string huge = document("<Name>" + std::string(kMaxDocumentBytes, 'x') + "</Name>", "");
    EXPECT_EQ(readName(huge).rfind("! Error parsing XML (document larger than", 0), 0u);
}

TEST(Serialization, RefusesHostileElementAndAttributeCountsQuickly)
{
    const std::string versions = item("ProbePtr", 1, 1);
    std::string manyAttributes = "<Name";
    // The names are numbered because an attribute repeated in one element is malformed XML and
    // would fail for that reason instead.
    for (int i = 0; i < 300000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"x\"";
    manyAttributes += ">n</Name>";
    std::string manyElements;
    // Runs to the bound inclusive, so the siblings alone are one too many, before the elements
    // that document() adds are counted.
    for (std::size_t i = 0; i <= kMaxDocumentElements; ++i)
        manyElements += "<e/>";
    const struct
    {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"300,000 attributes of one element", document(manyAttributes, versions),
         "! Error parsing XML (more than 1000 attributes)"},
        {"one element more than allowed", document(manyElements, versions),
         "! Error parsing XML (more than 200000 elements)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The documents are built before the clock starts, so only reading is timed. 300,000
        // attributes make about 45 billion pairs, which a single pass never touches.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(readName(c.bytes), c.message);
        // Only a read that goes over every pair of attributes takes this long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
}

TEST(Serialization, CountsOnlyMarkupTowardsTheBounds)
{
    const std::string versions = item("ProbePtr", 1, 1);
    // Signs and brackets in quoted values, comments, character data and
    // processing instructions are no elements or attributes.
    std::string attributes;
    // Stops one attribute below the bound. Each value holds a further "=", so a counter that took
    // those for attributes would nearly double the number and refuse the document.
    for (std::size_t i = 0; i + 1 < kMaxDocumentAttributes; ++i)
        attributes += " a" + std::to_string(i) + "='x=y>z'";
    const std::string quiet = "<!-- <a b=\"1\"> = = --><?probe <x y=1?>"
                              "<Name"
                              + attributes + "><![CDATA[<c d=\"1\"/>]]></Name>";
    // The CDATA content comes back as plain text, and the comment and processing instruction
    // before Name do not hinder finding it.
    EXPECT_EQ(readName(document(quiet, versions)), "<c d=\"1\"/>");
}

TEST(Serialization, ReadsTextsOfUnmarkedDocumentsAsWindows1252)
{
    // Of the two letters used, "ü" exists in Windows-1252 and survives, while \xD0\x91 is Cyrillic
    // and comes back as "?".
    const std::string versions = item("ProbePtr", 1, 1);
    // The XML itself says UTF-8; the unmarked document's texts are taken
    // through the old code page, which has no Cyrillic letters.
    EXPECT_EQ(readName(document("<Name>Gr\xC3\xBCn \xD0\x91</Name>", versions, "")), "Gr\xC3\xBCn ?");
    // The marker's presence is enough, even without a Version attribute, for texts to be taken as
    // UTF-8.
    EXPECT_EQ(readName(document("<Name>Gr\xC3\xBCn \xD0\x91</Name>", versions, "<Serialization/>")),
              "Gr\xC3\xBCn \xD0\x91");
    // A marker that is no number fails as the integer conversion does.
    EXPECT_THROW(readRecordDocument(document("<Name>a</Name>", versions, "<Serialization Version=\"x\"/>"), "Probe",
                                    &registerProbe, typeid(Probe), [](AbstractDictionary&, const ReadContext&) {}),
                 boost::bad_lexical_cast);
}

TEST(Serialization, RefusesTextsThatXmlCannotCarry)
{
    // XML 1.0 cannot carry the bell character, not even as a character reference, so the write
    // fails instead of giving a document that no parser accepts.
    EXPECT_THROW(
        writeRecordDocument("Probe", &registerProbe,
                            [](AbstractDictionary& object) { writeValue(object, "Name", std::string("bell\x07")); }),
        Serialization::Exception);
    // The byte FF occurs nowhere in valid UTF-8.
    EXPECT_THROW(
        writeRecordDocument("Probe", &registerProbe,
                            [](AbstractDictionary& object) { writeValue(object, "Name", std::string("\xFF")); }),
        std::runtime_error);
    // Element names are checked as well as texts: a space would end the name and start an
    // attribute.
    EXPECT_THROW(
        writeRecordDocument("Probe", &registerProbe, [](AbstractDictionary& object) { object.addChild("no spaces"); }),
        Serialization::Exception);
}

TEST(Serialization, KeepsRegistryCopiesIndependent)
{
    TypeToVersion a;
    a.add<Probe>("ProbePtr", 1, 1, 1);
    TypeToVersion b(a);
    b.add<Extra>("AnExtra", 3, 2, 2);
    // Adding a type that is already there changes nothing: the first name stays and the count
    // remains 1.
    a.add<Probe>("Renamed", 5, 5, 5);
    EXPECT_EQ(a.versionsByName().size(), 1u);
    EXPECT_EQ(a.info(typeid(Probe)).name, "ProbePtr");
    EXPECT_EQ(b.versionsByName().size(), 2u);
    // The type added to the copy is unknown to the source, and asking for an unknown type throws
    // instead of giving an empty entry.
    EXPECT_THROW(a.info(typeid(Extra)), Serialization::Exception);
}

TEST(Serialization, FileWritesLeaveTheOldFileWhenTheyFail)
{
    const std::string folder = ::testing::TempDir() + "serialization-files";
    // The folder name is fixed, so remains of an interrupted run could otherwise affect the
    // checks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/record.xml";
    writeDocumentFile(path, "first");
    EXPECT_EQ(readDocumentFile(path), "first");
    writeDocumentFile(path, "second");
    EXPECT_EQ(readDocumentFile(path), "second");
    // On Linux this device reports that no space is left whenever it is written to. The next line
    // tries a folder as the target, which cannot be replaced by a file.
    EXPECT_THROW(writeDocumentFile("/dev/full", "x"), std::runtime_error);
    EXPECT_THROW(writeDocumentFile(folder, "x"), std::runtime_error);
    EXPECT_THROW(readDocumentFile(folder + "/none.xml"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove_all(folder);
}

} // namespace
