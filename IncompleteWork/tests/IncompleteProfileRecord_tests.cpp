/*
 * Pins the stored XML form of an IncompleteProfileRecord and the way a record behaves in memory.
 * Most tests go through three helpers: fullRecord() builds a record, bytesOf() writes one to a
 * string and fromBytes() reads one back, with the golden files as the fixed point between the two
 * directions. Faulty and older documents are made by editing the golden text, so a change to that
 * file reaches several tests at once. The last tests leave the document aside and check the
 * constructor's values and the lookup of an inline measurement session, which lives outside the
 * record and has to be opened and closed around the checks.
 */
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Models/PrintingPreferences.h"
#include "Models/InlineMeasurementSessionModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string golden(const char* name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

// Every field away from its default.
IncompleteProfileRecordPtr fullRecord()
{
    // The keywords go into a std::set, so the second "b" is dropped and the order becomes "a",
    // "b". The description holds a two-byte UTF-8 letter, which takes the round trip beyond plain
    // ASCII.
    auto record = boost::make_shared<IncompleteProfileRecord>(
        "Press & Paper", "dummy", 3, 2u, "press-7", 12, 4, "Chart 1617", true, std::set<std::string>{"b", "a", "b"},
        "Gl\xC3\xA4nzend", true, IncompleteProfileRecord::Strategies{{"Strategy One", 0}, {"Strategy Two", 10}}, 2);
    // Number and date are fixed here because a newly constructed record has number -1 and a date
    // of its own, and neither could match a golden file.
    record->setRecordNumber(3);
    record->setCreationDate(Keywords::DateTime(2014, 3, 7, 45296));
    record->usingInlineSpectro = true;
    record->inlineSessionId = "1981950255";
    record->useDummyInlineMeasurements = true;
    record->addWhiteInkToStrategy = true;
    record->digitalPressPreferences = boost::make_shared<PrintingPreferences>();
    record->digitalPressPreferences->setFromPress(true, true, true, 3, 0);
    return record;
}

std::string bytesOf(const IncompleteProfileRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "IncompleteProfileRecord");
    return out.str();
}

// An exception from loadObject passes through to the caller, which RefusesFaultyFields relies on
// to get at the message.
IncompleteProfileRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    IncompleteProfileRecordPtr record;
    loadObject(in, record, "IncompleteProfileRecord");
    return record;
}

// The comparison is byte for byte, so a change in element order, indentation or number format
// fails here even if the document would still read back correctly.
TEST(IncompleteProfileRecord, WritesTheGoldenDocumentOfAFullRecord)
{
    EXPECT_EQ(bytesOf(fullRecord()), golden("incomplete-profile-full.xml"));
}

TEST(IncompleteProfileRecord, ReadsEveryFieldBack)
{
    const auto back = fromBytes(golden("incomplete-profile-full.xml"));
    const auto full = fullRecord();
    EXPECT_EQ(back->recordNumber(), 3);
    // The number and date were set by hand, but the version comes from the constructor: 1 for a
    // new record, against 0 for the legacy document below.
    EXPECT_EQ(back->versionNumber(), 1);
    EXPECT_EQ(back->creationDate().toStorageString(), "2014 03 07 45296");
    EXPECT_EQ(back->profileName, full->profileName);
    EXPECT_EQ(back->spectroName, "dummy");
    EXPECT_EQ(back->strategyInkSet, 3);
    EXPECT_EQ(back->numMeasurementFiles, 2u);
    EXPECT_EQ(back->digitalPressId, "press-7");
    EXPECT_EQ(back->cmsId, 12);
    EXPECT_EQ(back->pageId, 4);
    EXPECT_EQ(back->chartName, "Chart 1617");
    EXPECT_TRUE(back->chartSize);
    EXPECT_EQ(back->profileKeywords, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(back->profileDescription, full->profileDescription);
    EXPECT_TRUE(back->createStrategy);
    EXPECT_EQ(back->strategies, full->strategies);
    EXPECT_TRUE(back->usingInlineSpectro);
    EXPECT_EQ(back->inlineSessionId, "1981950255");
    EXPECT_EQ(back->measurementCondition, 2);
    ASSERT_TRUE(back->digitalPressPreferences);
    EXPECT_TRUE(back->digitalPressPreferences->mirror());
    EXPECT_TRUE(back->digitalPressPreferences->magentaOne());
    EXPECT_TRUE(back->digitalPressPreferences->whiteUnderprint());
    EXPECT_EQ(back->digitalPressPreferences->rotate(), 3);
    EXPECT_TRUE(back->useDummyInlineMeasurements);
    EXPECT_TRUE(back->addWhiteInkToStrategy);
    EXPECT_TRUE(back->isResumable());
    // Writing the loaded record again has to give the same bytes, which also covers whatever the
    // document holds beyond the fields compared one by one above.
    EXPECT_EQ(bytesOf(back), golden("incomplete-profile-full.xml"));
}

TEST(IncompleteProfileRecord, ReadsALegacyDocumentWithItsDefaults)
{
    const auto record = fromBytes(golden("incomplete-profile-legacy.xml"));
    EXPECT_EQ(record->versionNumber(), 0);
    // Version 0 reads without an error, yet such a record cannot be resumed.
    EXPECT_FALSE(record->isResumable());
    // Without keywords the description and strategies beside them are not read.
    EXPECT_TRUE(record->profileKeywords.empty());
    EXPECT_EQ(record->profileDescription, "");
    EXPECT_FALSE(record->createStrategy);
    EXPECT_TRUE(record->strategies.empty());
    // The missing measurement condition becomes -1, not 0, since 0 is a value a record can be
    // constructed with.
    EXPECT_EQ(record->measurementCondition, -1);
    EXPECT_FALSE(record->useDummyInlineMeasurements);
    EXPECT_FALSE(record->addWhiteInkToStrategy);
    EXPECT_FALSE(record->usingInlineSpectro);
    EXPECT_FALSE(record->digitalPressPreferences);
}

// An earlier record has no "InkSetNumbering": its names are of the colour
// library's first numbers, so its "CMYKR" is the CMYKO it stored and its
// "CMYKRG" the CMYKOG, for the strategies listed beside it as well.
TEST(IncompleteProfileRecord, ReadsTheInkSetsOfAnEarlierRecordAsTheSetsItStored)
{
    std::string earlier = golden("incomplete-profile-full.xml");
    const std::string mark = "    <InkSetNumbering>2</InkSetNumbering>\n";
    ASSERT_NE(earlier.find(mark), std::string::npos);
    // The element goes together with its indentation and line break. The assertion before it
    // matters because erase() at npos would throw std::out_of_range instead of failing with a
    // clear message.
    earlier.erase(earlier.find(mark), mark.size());
    // The lengths 22 and 15 count the whole search text: 16 characters of opening tag, 5 of
    // "CMYKO" and the "<" make 22. They have to change with the text, or the replacement cuts into
    // its neighbours.
    earlier.replace(earlier.find("<StrategyInkSet>CMYKO<"), 22, "<StrategyInkSet>CMYKR<");
    earlier.replace(earlier.find("<second>CMYKOG<"), 15, "<second>CMYKRG<");
    const auto record = fromBytes(earlier);
    EXPECT_EQ(record->strategyInkSet, 3);
    EXPECT_EQ(record->strategies, fullRecord()->strategies);
    // Saving brings the record up to date: the current names and the numbering element are back,
    // so the earlier form does not survive a load and a store.
    EXPECT_EQ(bytesOf(record), golden("incomplete-profile-full.xml"));
}

TEST(IncompleteProfileRecord, WritesNoPreferencesElementWithoutPreferencesButListsTheirType)
{
    auto record = fullRecord();
    // Without the object its type is still listed in the document, and reading that document gives
    // a null pointer, not an object with default values.
    record->digitalPressPreferences.reset();
    const std::string bytes = bytesOf(record);
    EXPECT_EQ(bytes.find("DigitalPressPreferenes"), std::string::npos);
    EXPECT_NE(bytes.find("<first>DigitalPressPreferencesModel</first>"), std::string::npos);
    EXPECT_FALSE(fromBytes(bytes)->digitalPressPreferences);
}

TEST(IncompleteProfileRecord, RefusesFaultyFields)
{
    const std::string full = golden("incomplete-profile-full.xml");
    // Changes the first match only. If the golden file no longer holds the text, find() gives npos
    // and replace() throws, so a case cannot pass unnoticed on an unchanged document. The cases
    // cover a negative count that must not wrap round to a large unsigned one, ink set names that
    // are unknown or in the wrong case, missing elements and text in place of a number.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = full;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // clang-format off
    const struct { std::string document; const char* message; } cases[] = {
        {replaced("<NumMeasurementFiles>2<", "<NumMeasurementFiles>-2<"), "Cant convert string to type : -2"},
        {replaced("<StrategyInkSet>CMYKO<", "<StrategyInkSet>CMYKQ<"), "Unrecognised TCMS::InkSet string: CMYKQ"},
        {replaced("<second>CMYKOG<", "<second>cmykog<"), "Unrecognised TCMS::InkSet string: cmykog"},
        {replaced("<PageID>4</PageID>", ""), "expected one PageID got 0"},
        {replaced("<CreateStrategy>1</CreateStrategy>", ""), "expected one CreateStrategy got 0"},
        {replaced("<CmsId>12<", "<CmsId>x<"), "Cant convert string to type : x"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { fromBytes(c.document); }), c.message);
}

TEST(IncompleteProfileRecord, AcceptsAnyTypeNameInItsBase)
{
    std::string text = golden("incomplete-profile-full.xml");
    const std::string from = "<Type>IncompleteProfileRecord</Type>";
    text.replace(text.find(from), from.size(), "<Type>Unknown</Type>");
    // The type follows from the class that is read, so the name in the document has no say in it.
    EXPECT_EQ(fromBytes(text)->type(), IncompleteWorkRecord::IncompleteProfileRecord);
}

TEST(IncompleteProfileRecord, MadeByTheWizardIsResumableAndUsesNoObject)
{
    IncompleteProfileRecord record("P", "S", 0, 0u, "press", 1, 2, "C", false, {}, "", false, {}, 0);
    EXPECT_EQ(record.recordNumber(), -1);
    EXPECT_EQ(record.versionNumber(), 1);
    EXPECT_FALSE(record.creationDate().isNull());
    EXPECT_TRUE(record.isResumable());
    EXPECT_FALSE(record.usesObject({}));
    EXPECT_EQ(record.title(), "MEASURE PROFILE");
    // The plain number is checked because it also selects the folder on disk:
    // currentKindFolderName(4) is "profiles1".
    EXPECT_EQ(record.type(), 4);
}

TEST(IncompleteProfileRecord, FindsItsSessionOnlyWhenMeasuringInline)
{
    auto record = fullRecord();
    auto session = makeInlineMeasurementSession(record->inlineSessionId);
    // The record holds just the session's id, so the session must be open before the record can
    // find it.
    openInlineMeasurementSession(session);
    session->setState(InlineMeasurementSessionModel::Waiting);
    EXPECT_EQ(record->openInlineSession(), session);
    EXPECT_TRUE(record->isInlineSessionWaiting());
    // The states 2 to 6 are tried one by one: the session stays open through them, but none counts
    // as waiting.
    for (int state = 2; state <= 6; ++state) {
        session->setState(state);
        EXPECT_FALSE(record->isInlineSessionWaiting()) << state;
    }
    session->setState(InlineMeasurementSessionModel::Waiting);
    // With inline measuring off the session is not found, although it is still open and the record
    // still holds its id.
    record->usingInlineSpectro = false;
    EXPECT_FALSE(record->openInlineSession());
    EXPECT_FALSE(record->isInlineSessionWaiting());
    // Closing takes the session out of the shared state, so later tests do not meet it. The flag
    // is then set again to show that a closed session is not found even when measuring inline.
    closeInlineMeasurementSession(session->sessionKey());
    record->usingInlineSpectro = true;
    EXPECT_FALSE(record->openInlineSession());
}

} // namespace
