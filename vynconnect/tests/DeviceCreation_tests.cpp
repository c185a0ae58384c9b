// Output devices made for a printer model, with their quality, media and
// connection settings and the report each setter writes.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using proofsim::WireValue;
// Ticket type number under which these tests read and write the devices they make, together with
// the id that makeOutputDevice hands back.
constexpr int kPrn = 7;

// A log file as a caller opens it; text() gives what was written so far.
struct Log
{
    // A tmpfile stream is removed by the system when it is closed, so a Log leaves nothing behind
    // even when an assertion ends the test early.
    Log() : file(std::tmpfile()) {}
    ~Log() { std::fclose(file); }
    std::string text() const
    {
        // The setter has just written to this stream, and C requires a flush or a repositioning
        // before the same stream is read. The loop below then reads to end of file, the one state
        // in which writing may follow reading directly, so a later report would append.
        std::fflush(file);
        std::rewind(file);
        std::string out;
        // c is an int so that a byte of 0xFF in the report stays distinct from EOF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            out.push_back(static_cast<char>(c));
        return out;
    }
    FILE* file;
};

// GoogleTest builds a new fixture for each test, so each starts on its own server with only the
// seeded tickets. Device numbers and stored settings never carry over from one test to another,
// though they do from case to case inside one.
class Creation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->seedFile(std::filesystem::path(ZQ_TEST_DATA_DIR) / "creation.tsv");
        s = server.name();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    // Runs before the members are destroyed, so the connection ends while the simulated server
    // still exists.
    void TearDown() override { VynConnect_end(s.c_str()); }
    // Reads the simulator directly and not through the library under test, so a setter is checked
    // against what reached the server. "<unset>" keeps a missing key apart from one that holds an
    // empty string, which the connection test relies on.
    std::string text(int type, int id, const char* key, int pos = 0) const
    {
        auto v = server.sim->read(type, id, key, 4, pos);
        return v ? v->s : "<unset>";
    }
    int intKey(int type, int id, const char* key) const
    {
        // -999 marks a missing key; it differs from the -1 that the connection test writes as a
        // starting value.
        auto v = server.sim->read(type, id, key, 2, 0);
        return v ? v->i : -999;
    }
    double number(int type, int id, const char* key) const
    {
        auto v = server.sim->read(type, id, key, 3, 0);
        return v ? v->d : -999;
    }
    int makeDevice(const char* model)
    {
        int id = -1;
        // A function that returns a value cannot use ASSERT, so a failure is recorded and -1 goes
        // back to the caller.
        EXPECT_EQ(VynConnect_makeOutputDevice("Base", model, &id, s.c_str()), 1) << model;
        return id;
    }
    vyntest::Server server;
    std::string s;
};

TEST_F(Creation, NewDeviceIsNumberedAfterTheHighestOfItsModel)
{
    // The order of the cases matters. The first makes IWP24_8, one above the seeded 7 with the gap
    // from 2 to 6 left unfilled, and only because it now exists does the second get IWP24_9. The
    // first model name is in lower case and still matches. A number of 0 is what a model without
    // devices starts from.
    struct Case
    {
        const char* model;
        const char* name;
        int prnId;
    } cases[] = {
        {"inkworks pro 24", "IWP24_8", 301}, // _0, _1 and _7 exist
        {"Inkworks Pro 24", "IWP24_9", 301},
        {"Lumora Desk 13", "LD13_4", 302},
        {"Sim Proofer 24", "SP24_0", 101},
    };
    for (const auto& c : cases) {
        int id = makeDevice(c.model);
        ASSERT_GT(id, 0);
        EXPECT_EQ(text(kPrn, id, "Output/Prn/Info/Manufacturer/PrnName"), c.name);
        EXPECT_EQ(intKey(kPrn, id, "Output/Prn/Printer/Model"), c.prnId);
        EXPECT_EQ(VynConnect_getOutputDeviceID(c.name, s.c_str()), id);
    }
    // A value no call would hand out, so the check at the end shows that the refused calls left
    // the caller's variable alone.
    int id = -5;
    // Models at ids of 100 and below, after a model that does not read
    // whole, or unknown are not found; both names must be given.
    for (const char* model : {"Old Model", "After Half", "Half Described", "No Such"})
        EXPECT_EQ(VynConnect_makeOutputDevice("Base", model, &id, s.c_str()), 0) << model;
    EXPECT_EQ(VynConnect_makeOutputDevice("", "Lumora Desk 13", &id, s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeOutputDevice("Base", "", &id, s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeOutputDevice("Base", "Lumora Desk 13", nullptr, s.c_str()), 0);
    EXPECT_EQ(id, -5);
}

TEST_F(Creation, QualityReportAndSettings)
{
    int printer = makeDevice("Inkworks Pro 24");
    Log log;
    // Ink, media and file name differ in case from the seeded ones, and the directory differs too:
    // /Qlf/IWP24 here, $(PAPER)/IWP24 in the profile. The match therefore rests on the part after
    // the last slash, compared without regard to case.
    ASSERT_EQ(VynConnect_setOptions_OutputDevice_Quality(printer, "photo black", "PROOFING SEMIMATTE",
                                                         "/Qlf/IWP24/pk_semimatte.QLF", log.file, s.c_str()),
              1);
    // Three profiles match printer, ink and media. The first is taken, and the search still goes
    // on to report why the other two are skipped.
    EXPECT_EQ(log.text(),
              "\t\tFound a paper profile, matching type of printer, ink and media\n"
              "\t\tOld Qlf was /Qlf/IWP24/pk_semimatte.QLF\n"
              "\t\tNew Qlf will be $(PAPER)/IWP24/PK_Semimatte.qlf\n"
              "\t\tCreated a quality output setting called IWP24_8, based on this Qlf "
              "($(PAPER)/IWP24/PK_Semimatte.qlf)\n"
              "\t\tSet quality output setting IWP24_8 for this output device\n"
              "\t\tFound a paper profile, matching type of printer, ink and media\n"
              "\t\tFound paper profile has an Qlf called /PK_Semimatte_v2.qlf, (not equal to the one we search for) "
              "so we skip it.\n"
              "\t\tFound a paper profile, matching type of printer, ink and media\n"
              "\t\tFound paper profile has an illegal Qlf file (noslash.qlf), so we skip it.\n");
    EXPECT_EQ(intKey(kPrn, printer, "Output/Prn/Info/Ink/Value"), 1);
    EXPECT_EQ(intKey(kPrn, printer, "Output/Prn/Specific/InkType"), 1);
    EXPECT_EQ(intKey(kPrn, printer, "Output/Quality/ProfileId"), 4); // index of the last matching linearisation
    EXPECT_EQ(text(kPrn, printer, "Output/Quality/Name"), "IWP24_8");
    // The profile's own path is stored, not the one the caller passed.
    EXPECT_EQ(text(kPrn, printer, "Output/Prn/Linearization/TvrPath"), "$(PAPER)/IWP24/PK_Semimatte.qlf");
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Input/RipResolutionX"), 1440);
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Input/RipResolutionY"), 720);
    // The setting itself lies under ticket type 11 at 301, the model id seen in the numbering
    // test, and at array position 1 instead of the default 0.
    EXPECT_EQ(text(11, 301, "Output/Quality/Name", 1), "IWP24_8");
    EXPECT_EQ(text(11, 301, "CMM/PaperProfile", 1), "IWP24_PK_Semimatte.icc");
}

TEST_F(Creation, QualityOutcomes)
{
    int printer = makeDevice("Inkworks Pro 24");
    struct Case
    {
        const char* ink;
        const char* media;
        const char* qlf;
        // 1 is success, including the cases where no quality settings are converted; -1 means no
        // matching profile has the file name; 0 means the ink or media was refused, and nothing is
        // reported.
        int result;
        const char* lastLine; // nullptr: no report at all
    } cases[] = {
        {"Photo Black", "Proofing Semimatte", "/x/unknown.qlf", -1,
         "\t\tNone of the matching paper profiles had an Qlf equal (in name) to /x/unknown.qlf \n"},
        {"Photo Black", "Proofing Semimatte", "<create new>", 1,
         "\t\tThe Qlf file is not a valid one, so no quality settings are converted\n"},
        {"Photo Black", "Proofing Semimatte", "", 1,
         "\t\tThe Qlf file is not a valid one, so no quality settings are converted\n"},
        {"Photo Black", "<Create New>", "/a/b.qlf", 1, nullptr},
        {"Photo Black", "", "/a/b.qlf", 0, nullptr},
        {"No Such Ink", "Proofing Semimatte", "/a/b.qlf", 0, nullptr},
        {"Unsupported", "Proofing Semimatte", "/a/b.qlf", 0, nullptr}, // negative ink value
        {"", "Proofing Semimatte", "/a/b.qlf", 0, nullptr},
        {"Matte Black", "Glossy", "/a/b.qlf", -1,
         "\t\tNone of the matching paper profiles had an Qlf equal (in name) to /a/b.qlf \n"},
    };
    for (const auto& c : cases) {
        Log log;
        EXPECT_EQ(VynConnect_setOptions_OutputDevice_Quality(printer, c.ink, c.media, c.qlf, log.file, s.c_str()),
                  c.result)
            << c.ink << " " << c.media << " " << c.qlf;
        std::string t = log.text();
        if (c.lastLine) {
            std::string last(c.lastLine);
            // Without this guard a report shorter than the expected ending would wrap the unsigned
            // subtraction below, and substr would throw.
            ASSERT_GE(t.size(), last.size()) << t;
            EXPECT_EQ(t.substr(t.size() - last.size()), last);
        } else {
            EXPECT_EQ(t, "") << c.ink << " " << c.media;
        }
    }
    // A null log is allowed; a printer without a model is not.
    EXPECT_EQ(VynConnect_setOptions_OutputDevice_Quality(printer, "Photo Black", "x", nullptr, nullptr, s.c_str()), 1);
    EXPECT_EQ(VynConnect_setOptions_OutputDevice_Quality(9999, "Photo Black", "x", "/a.qlf", nullptr, s.c_str()), 0);
}

TEST_F(Creation, MediaSourceFormatAndMargins)
{
    int printer = makeDevice("Inkworks Pro 24");
    Log log;
    // The width of 297 equals that of A3, so only the height draws a warning: 420 from the format
    // against 400 from the caller.
    ASSERT_EQ(VynConnect_setOptions_OutputDevice_Media(printer, 297, 400, "sheet feeder", "a3", log.file, s.c_str()),
              1);
    EXPECT_EQ(log.text(), "\t\tSet media source to 'sheet feeder' for this output device\n"
                          "\t\tSet media format to 'A3' for this output device\n"
                          "\t\tWARNING: Height of the media format (420.000000) was set, but was different from device "
                          "height of the configuration (400.000000)\n");
    EXPECT_EQ(intKey(kPrn, printer, "Output/Prn/Specific/MediaSource"), 41);
    EXPECT_EQ(text(kPrn, printer, "Output/Prn/Specific/MediaSourceName"), "sheet feeder");
    EXPECT_EQ(intKey(kPrn, printer, "Output/Prn/Media/Size/ID"), 501);
    EXPECT_EQ(text(kPrn, printer, "Output/Prn/Media/Size/Name"), "A3");
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Size/Width"), 297);
    // The format's height wins over the 400 that was passed in.
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Size/Height"), 420);
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Margin/Top"), 3);
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Margin/Bottom"), 14);
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Margin/Left"), 3);
    EXPECT_DOUBLE_EQ(number(kPrn, printer, "Output/Prn/Media/Margin/Right"), 3.5);

    // A media name the model does not offer: the tray is still set.
    Log other;
    ASSERT_EQ(VynConnect_setOptions_OutputDevice_Media(printer, 610, 914.4, "ROLL", "A0", other.file, s.c_str()), 1);
    EXPECT_EQ(other.text(), "\t\tSet media source to 'ROLL' for this output device\n");
    EXPECT_EQ(intKey(kPrn, printer, "Output/Prn/Specific/MediaSource"), 40);
    // The unknown A0 leaves the format of the first call in place.
    EXPECT_EQ(text(kPrn, printer, "Output/Prn/Media/Size/Name"), "A3");
    // Both sizes as configured: no warning.
    Log quiet;
    // "None" as the source adds no line to the report, and the call still succeeds.
    ASSERT_EQ(VynConnect_setOptions_OutputDevice_Media(printer, 610, 914.4, "None", "Roll 24in", quiet.file, s.c_str()),
              1);
    EXPECT_EQ(quiet.text(), "\t\tSet media format to 'Roll 24in' for this output device\n");
    EXPECT_EQ(VynConnect_setOptions_OutputDevice_Media(9999, 1, 1, "Roll", "A3", nullptr, s.c_str()), 0);
}

TEST_F(Creation, ConnectionPortTypes)
{
    int printer = makeDevice("Lumora Desk 13");
    // Type 3 is accepted with an empty name and refused with "usb0". A null name is accepted for
    // type 1 and stored as an empty string.
    struct Case
    {
        int type;
        const char* name;
        int result;
    } cases[] = {{2, "10.0.0.20", 1}, {8, "proof-queue", 1}, {3, "", 1}, {1, nullptr, 1}, {3, "usb0", 0}};
    for (const auto& c : cases) {
        // Both keys are reset before each case, so a value left by the previous one cannot satisfy
        // the checks below.
        server.sim->write(kPrn, printer, "Port/Type", -1, WireValue::ofInt(-1));
        server.sim->write(kPrn, printer, "Port/Ip/Protocol", -1, WireValue::ofInt(0));
        EXPECT_EQ(VynConnect_setOptions_OutputDevice_Connection(printer, c.type, c.name, nullptr, s.c_str()), c.result)
            << c.type;
        // The network keys are written in every case.
        EXPECT_EQ(text(kPrn, printer, "Port/Ip/Lpr/Name"), "");
        EXPECT_EQ(intKey(kPrn, printer, "Port/Ip/Protocol"), 1);
        EXPECT_EQ(intKey(kPrn, printer, "Port/Ip/Raw/Port"), 9100);
        // A refused call leaves the port type alone: for type 3 with "usb0" the -1 written above
        // is still there.
        EXPECT_EQ(intKey(kPrn, printer, "Port/Type"), c.result ? c.type : -1) << c.type;
        if (c.result) {
            EXPECT_EQ(text(kPrn, printer, "Port/Name"), c.name ? c.name : "");
        }
    }
    EXPECT_EQ(VynConnect_setOptions_OutputDevice_Connection(-1, 2, "x", nullptr, s.c_str()), 0);
}

} // namespace
