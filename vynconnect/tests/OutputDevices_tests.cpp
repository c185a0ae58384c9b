// Output devices: listing without internal printers, state, identity,
// the maker's id and profile kept on a device, inline-measurement values.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPrn = 7;

class Devices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->seedFile(std::filesystem::path(ZQ_TEST_DATA_DIR) / "devices.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    vyntest::Server server;
    std::string s;
};

// Rows of `size` bytes in one block, as the callers pass them.
struct Rows
{
    Rows(int n, int size) : size(size), block(static_cast<size_t>(n * size), '#'), base(block.data()) {}
    std::string at(int i) const { return std::string(block.data() + i * size); }
    int size;
    std::vector<char> block;
    char* base;
};

TEST_F(Devices, ListsOnlyUserDevices)
{
    EXPECT_EQ(VynConnect_getNbrOutputDevices(s.c_str()), 3);
    Rows rows(8, 64);
    ASSERT_EQ(VynConnect_getOutputDeviceNames(&rows.base, rows.size, s.c_str()), 3);
    EXPECT_EQ(rows.at(0), "Proofer Left");
    EXPECT_EQ(rows.at(1), "Wide Left");
    EXPECT_EQ(rows.at(2), "Desk Right");
    // A name that does not fit its row is left out.
    Rows small(8, 11);
    ASSERT_EQ(VynConnect_getOutputDeviceNames(&small.base, small.size, s.c_str()), 2);
    EXPECT_EQ(small.at(0), "Wide Left");
    EXPECT_EQ(small.at(1), "Desk Right");
    EXPECT_EQ(VynConnect_getNbrOutputDevices("127.0.0.1:1"), 0);
}

TEST_F(Devices, BoundedListStopsAtTheRowsTheCallerHas)
{
    Rows rows(3, 64);
    ASSERT_EQ(VynConnect_getOutputDeviceNamesBounded(&rows.base, rows.size, 2, s.c_str()), 2);
    EXPECT_EQ(rows.at(0), "Proofer Left");
    EXPECT_EQ(rows.at(1), "Wide Left");
    EXPECT_EQ(rows.block[2 * 64], '#'); // the row past the bound stays as it was
    EXPECT_EQ(VynConnect_getOutputDeviceNamesBounded(&rows.base, rows.size, 0, s.c_str()), 0);
}

TEST_F(Devices, StateAndSpectroProoferType)
{
    int state = 42;
    ASSERT_EQ(VynConnect_getOutputDeviceState("Wide Left", &state, s.c_str()), 1);
    EXPECT_EQ(state, 42); // online leaves the caller's preset
    ASSERT_EQ(VynConnect_getOutputDeviceState("Desk Right", &state, s.c_str()), 1);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(VynConnect_getOutputDeviceState("No Such", &state, s.c_str()), 0);

    int type = -5;
    EXPECT_EQ(VynConnect_getSpectroProoferType_OnOutputDevice("Wide Left", &type, s.c_str()), 0);
    EXPECT_EQ(type, 2);
    type = -5;
    EXPECT_EQ(VynConnect_getSpectroProoferType_OnOutputDevice("Desk Right", &type, s.c_str()), 0);
    EXPECT_EQ(type, -5); // no key: untouched
    EXPECT_EQ(VynConnect_getSpectroProoferType_OnOutputDevice("No Such", &type, s.c_str()), -1);
    ASSERT_EQ(VynConnect_setSpectroProoferType_OnOutputDevice("desk right", 4, s.c_str()), 1);
    EXPECT_EQ(server.sim->read(kPrn, 12, "Output/Prn/Config/ILSType", 2)->i, 4);
}

TEST_F(Devices, ManufacturerModelAndResolution)
{
    char out[256] = "junk";
    ASSERT_EQ(VynConnect_getVynOption_Manufacturer("Wide Semimatte", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Inkworks");
    ASSERT_EQ(VynConnect_getVynOption_Model("Desk Plain", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Lumora Desk 13");
    EXPECT_EQ(VynConnect_getVynOption_Manufacturer("Wide Semimatte", nullptr, s.c_str()), 0);
    ASSERT_EQ(VynConnect_getVynOption_Manufacturer_onOutputDevice("Desk Right", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Lumora");
    ASSERT_EQ(VynConnect_getVynOption_Model_onOutputDevice("Wide Left", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Inkworks Pro 44");
    // Model 101 of the base store has no manufacturer name.
    std::strcpy(out, "junk");
    EXPECT_EQ(VynConnect_getVynOption_Manufacturer_onOutputDevice("Proofer Left", out, s.c_str()), 0);
    EXPECT_STREQ(out, "");
    // A model id that names no ticket: the model read still answers 1.
    server.sim->write(kPrn, 12, "Output/Prn/Printer/Model", -1, proofsim::WireValue::ofInt(999));
    std::strcpy(out, "junk");
    EXPECT_EQ(VynConnect_getVynOption_Model_onOutputDevice("Desk Right", out, s.c_str()), 1);
    EXPECT_STREQ(out, "");

    char res[32] = "";
    ASSERT_EQ(VynConnect_getVynOption_PRNResolution_onOutputDevice("Wide Left", res, s.c_str()), 1);
    EXPECT_STREQ(res, "1440 x 720");
    ASSERT_EQ(VynConnect_getVynOption_PRNResolution_onOutputDevice("Desk Right", res, s.c_str()), 1);
    EXPECT_STREQ(res, "600 x 600");
    EXPECT_EQ(VynConnect_getVynOption_PRNResolution_onOutputDevice("Spare-VantrelInternal", res, s.c_str()), 0);
}

TEST_F(Devices, MediaSetAndAttributes)
{
    char name[512] = "";
    double w = -1, h = -1;
    ASSERT_EQ(VynConnect_getMediaset_onOutputDevice("Wide Left", name, &w, &h, s.c_str()), 1);
    EXPECT_STREQ(name, "A3");
    EXPECT_DOUBLE_EQ(w, 297.6);
    EXPECT_DOUBLE_EQ(h, 420);
    EXPECT_EQ(VynConnect_getMediaset_onOutputDevice("Wide Left", nullptr, nullptr, nullptr, s.c_str()), 1);
    w = h = -1;
    EXPECT_EQ(VynConnect_getMediaset_onOutputDevice("Desk Right", name, &w, &h, s.c_str()), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    EXPECT_EQ(VynConnect_getOutputDeviceNbrAttributes(s.c_str()), 7);
    EXPECT_EQ(VynConnect_getOutputDeviceNbrAttributes("127.0.0.1:1"), 0);
    ASSERT_EQ(VynConnect_setVantrelProfile_onOutputDevice("Wide Left", "Semi matte/v2.icc", s.c_str()), 1);
    struct Case
    {
        const char* device;
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        {"Wide Left",
         {{"Manufacturer", "Inkworks"},
          {"Model", "Inkworks Pro 44"},
          {"Proofer Resolution", "1440 x 720"},
          {"Linearization File", "/qlf/Inkworks/semimatte.qlf"},
          {"Paper Width", "297"},
          {"Paper Height", "420"},
          {"Profile", "Semi matte/v2.icc"}}},
        {"Desk Right",
         {{"Manufacturer", "Lumora"},
          {"Model", "Lumora Desk 13"},
          {"Proofer Resolution", "600 x 600"},
          {"Linearization File", ""},
          {"Paper Width", ""},
          {"Paper Height", ""},
          {"Profile", ""}}},
    };
    for (const auto& c : cases) {
        Rows names(7, 128), values(7, 128);
        ASSERT_EQ(VynConnect_getOutputDeviceAttributes(c.device, &names.base, &values.base, 128, s.c_str()), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(names.at(i), c.rows[i].first) << c.device << " " << i;
            EXPECT_EQ(values.at(i), c.rows[i].second) << c.device << " " << i;
        }
    }
    // A small row size never writes past a row.
    Rows names(7, 8), values(7, 8);
    ASSERT_EQ(VynConnect_getOutputDeviceAttributes("Wide Left", &names.base, &values.base, 8, s.c_str()), 7);
    EXPECT_EQ(values.at(4), "297");
    EXPECT_EQ(values.at(0), "");
    Rows n2(7, 64), v2(7, 64);
    EXPECT_EQ(VynConnect_getOutputDeviceAttributes("No Such", &n2.base, &v2.base, 64, s.c_str()), 0);
    EXPECT_EQ(VynConnect_getOutputDeviceAttributes("Wide Left", &n2.base, &v2.base, 0, s.c_str()), 0);
}

TEST_F(Devices, MakersIdentity)
{
    EXPECT_EQ(VynConnect_getVantrelID("Wide Left", s.c_str()), 5001);
    EXPECT_EQ(VynConnect_getVantrelID("Proofer Left", s.c_str()), -1);
    ASSERT_EQ(VynConnect_setVantrelID("Proofer Left", 77, s.c_str()), 1);
    EXPECT_EQ(VynConnect_getVantrelID("Proofer Left", s.c_str()), 77);
    EXPECT_EQ(VynConnect_setVantrelID("No Such", 77, s.c_str()), 0);

    struct Case
    {
        int id;
        int length;
        const char* expected;
    } cases[] = {{5002, 64, "Desk Right"},
                 {5003, 64, "Inkworks Pro 44 Linearization device"}, // every printer, internal ones too
                 {77, 64, "Proofer Left"},
                 {5001, 9, "unchanged"}, // too long for the buffer
                 {123, 64, "unchanged"}};
    for (const auto& c : cases) {
        char out[64] = "unchanged";
        EXPECT_EQ(VynConnect_getOutputDeviceNameForVantrelID(c.id, out, c.length, s.c_str()), 1) << c.id;
        EXPECT_STREQ(out, c.expected) << c.id;
    }
}

TEST_F(Devices, ProfileNamesAreStoredEncoded)
{
    char out[512] = "";
    ASSERT_EQ(VynConnect_getVantrelProfile("Wide Semimatte", out, s.c_str()), 1);
    EXPECT_STREQ(out, "None");
    std::strcpy(out, "junk");
    ASSERT_EQ(VynConnect_getVantrelProfile_onOutputDevice("Wide Left", out, s.c_str()), 1);
    EXPECT_STREQ(out, "");

    const char* names[] = {"Plain", "Semi matte v2", "Proofs/2024 [a]: x?y", "100% \"best\"; #1"};
    for (const char* name : names) {
        ASSERT_EQ(VynConnect_setVantrelProfile("Wide Semimatte", name, s.c_str()), 1) << name;
        auto stored = server.sim->read(kPrn, 11, "Output/Prn/Config/Profile", 4);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->s.find_first_of(" /[]:?\";#"), std::string::npos) << stored->s;
        ASSERT_EQ(VynConnect_getVantrelProfile("Wide Semimatte", out, s.c_str()), 1);
        EXPECT_STREQ(out, name);
        ASSERT_EQ(VynConnect_getVantrelProfile_onOutputDevice("Wide Left", out, s.c_str()), 1);
        EXPECT_STREQ(out, name);
    }
    ASSERT_EQ(VynConnect_setVantrelProfile_onOutputDevice("Wide Left", nullptr, s.c_str()), 1);
    EXPECT_EQ(server.sim->read(kPrn, 11, "Output/Prn/Config/Profile", 4)->s, "");
    // A name whose encoded form does not fit is refused, not cut.
    std::string longName(400, '/');
    EXPECT_EQ(VynConnect_setVantrelProfile_onOutputDevice("Wide Left", longName.c_str(), s.c_str()), 0);
    EXPECT_EQ(VynConnect_getVantrelProfile("No Such", out, s.c_str()), 0);
    EXPECT_STREQ(out, "None");
}

TEST_F(Devices, InlineMeasurementValues)
{
    EXPECT_EQ(VynConnect_getMeasurementDevice_onOutputDevice("Wide Left", s.c_str()), 7);
    EXPECT_EQ(VynConnect_getMeasurementDevice_onOutputDevice("Desk Right", s.c_str()), 0);
    EXPECT_EQ(VynConnect_getDryingTime_onOutputDevice("Wide Left", s.c_str()), 90);
    EXPECT_EQ(VynConnect_getDryingTime_onOutputDevice("Desk Right", s.c_str()), 0);
    EXPECT_EQ(VynConnect_getDryingTime_onOutputDevice("No Such", s.c_str()), -1);

    struct Case
    {
        const char* current;
        const char* expected;
    } cases[] = {{"A3", "A3 SpectroProofer"}, {"A2", "A2"}, {"A4", "A4"}};
    for (const auto& c : cases) {
        server.sim->write(kPrn, 11, "Output/Prn/Media/Size/Name", -1, proofsim::WireValue::ofString(c.current));
        char name[256] = "junk";
        ASSERT_EQ(VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice("Wide Left", name, s.c_str()), 1);
        EXPECT_STREQ(name, c.expected);
    }
    // A stored size name longer than the caller's 256 bytes is refused.
    server.sim->write(kPrn, 11, "Output/Prn/Media/Size/Name", -1, proofsim::WireValue::ofString(std::string(300, 'A')));
    char name[256] = "";
    EXPECT_EQ(VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice("Wide Left", name, s.c_str()), 0);
    EXPECT_EQ(VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice("Desk Right", name, s.c_str()), 0);
}

// The model's option and media lists are read at positions 0 to 999: an entry
// at 999 is found, one at 1000 is not.
TEST_F(Devices, ModelListsAreReadUpToTheThousandthPosition)
{
    using proofsim::WireValue;
    constexpr int32_t kInfo = 5, kModel = 201;
    for (int pos = 0; pos <= 1000; ++pos) {
        ASSERT_TRUE(
            server.sim->write(kInfo, kModel, "Output/Prn/Info/Option/Name", pos, WireValue::ofString("Heater")));
        ASSERT_TRUE(server.sim->write(kInfo, kModel, "Output/Prn/Info/Option/ID", pos, WireValue::ofInt(pos)));
        ASSERT_TRUE(server.sim->write(kInfo, kModel, "Output/Prn/Info/Media/Name", pos, WireValue::ofString("Roll")));
    }
    server.sim->write(kPrn, 11, "Output/Prn/Media/Size/Name", -1, WireValue::ofString("A3"));
    struct Case
    {
        int pos;
        int device;
        const char* media;
    } cases[] = {{999, 999, "A3 SpectroProofer"}, {1000, 0, "A3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        server.sim->write(kInfo, kModel, "Output/Prn/Info/Option/Name", c.pos, WireValue::ofString("Measure device"));
        server.sim->write(kInfo, kModel, "Output/Prn/Info/Media/Name", c.pos, WireValue::ofString("A3 SpectroProofer"));
        EXPECT_EQ(VynConnect_getMeasurementDevice_onOutputDevice("Wide Left", s.c_str()), c.device);
        char name[256] = "";
        EXPECT_EQ(VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice("Wide Left", name, s.c_str()), 1);
        EXPECT_STREQ(name, c.media);
        server.sim->write(kInfo, kModel, "Output/Prn/Info/Option/Name", c.pos, WireValue::ofString("Heater"));
        server.sim->write(kInfo, kModel, "Output/Prn/Info/Media/Name", c.pos, WireValue::ofString("Roll"));
    }
}

class DevicesBothBuilds : public ::testing::TestWithParam<vyntest::Api& (*)()>
{};

TEST_P(DevicesBothBuilds, ListsAndReadsAttributes)
{
    vyntest::Api& api = GetParam()();
    vyntest::Server server;
    server.sim->seedFile(std::filesystem::path(ZQ_TEST_DATA_DIR) / "devices.tsv");
    const std::string s = server.name();
    ASSERT_EQ(api.VynConnect_init(s.c_str(), 0), 1);
    EXPECT_EQ(api.VynConnect_getNbrOutputDevices(s.c_str()), 3);
    Rows names(7, 64), values(7, 64);
    EXPECT_EQ(api.VynConnect_getOutputDeviceAttributes("Wide Left", &names.base, &values.base, 64, s.c_str()), 7);
    EXPECT_EQ(values.at(1), "Inkworks Pro 44");
    EXPECT_EQ(api.VynConnect_getVynOption_NbrInkTypes("Wide Semimatte", s.c_str()), 3);
    EXPECT_EQ(api.VynConnect_setMediaset("Wide Semimatte", "a2", 0, 40, s.c_str()), 1);
    api.VynConnect_end(s.c_str());
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, DevicesBothBuilds, ::testing::Values(&vyntest::desktopBuild, &vyntest::hostBuild),
                         [](const auto& info) { return info.index == 0 ? "Desktop" : "Host"; });

} // namespace

TEST_F(Devices, BoundedListWritesNoMoreRowsThanItIsGiven)
{
    struct Case
    {
        int maxRows;
        int written;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{8, 3}}) {
        Rows rows(3, 64);
        ASSERT_EQ(VynConnect_getOutputDeviceNamesBounded(&rows.base, rows.size, c.maxRows, s.c_str()), c.written)
            << c.maxRows;
        for (int k = c.written; k < 3; ++k)
            EXPECT_EQ(rows.block[size_t(k * rows.size)], '#') << "row " << k << " of " << c.maxRows << " untouched";
        if (c.written > 0) {
            EXPECT_EQ(rows.at(0), "Proofer Left");
        }
    }
}

namespace {

int journalLines(proofsim::ProofServer& sim, const std::string& part)
{
    int n = 0;
    for (const auto& line : sim.journal())
        if (line.find(part) != std::string::npos)
            ++n;
    return n;
}

} // namespace

TEST_F(Devices, DeviceLookupsScanOnceAndFollowRenames)
{
    ASSERT_EQ(VynConnect_getVantrelID("Wide Left", s.c_str()), 5001);
    // A further setting of any device asks for the one name it finds, not
    // for every printer's name.
    server.sim->clearJournal();
    EXPECT_EQ(VynConnect_getVantrelID("Desk Right", s.c_str()), 5002);
    EXPECT_EQ(VynConnect_getVantrelID("wide left", s.c_str()), 5001); // names are case-blind
    EXPECT_EQ(journalLines(*server.sim, "Output/Prn/Info/Manufacturer/PrnName"), 2);

    // A renamed device answers to its new name only.
    server.sim->seed("#ticket\t7\t11\n7\t11\tOutput/Prn/Info/Manufacturer/PrnName\t4\t0\tWide Renamed\n");
    EXPECT_EQ(VynConnect_getVantrelID("Wide Left", s.c_str()), -1);
    EXPECT_EQ(VynConnect_getVantrelID("Wide Renamed", s.c_str()), 5001);
    // A device added since the scan is found, and the first device of a name
    // in server order answers for it.
    server.sim->seed("#ticket\t7\t40\n7\t40\tOutput/Prn/Info/Manufacturer/PrnName\t4\t0\tDesk Right\n"
                     "7\t40\tOutput/Prn/Config/vantrelID\t2\t0\t6000\n"
                     "#ticket\t7\t41\n7\t41\tOutput/Prn/Info/Manufacturer/PrnName\t4\t0\tLate Comer\n"
                     "7\t41\tOutput/Prn/Config/vantrelID\t2\t0\t6001\n");
    EXPECT_EQ(VynConnect_getVantrelID("Late Comer", s.c_str()), 6001);
    EXPECT_EQ(VynConnect_getVantrelID("Desk Right", s.c_str()), 5002);
}
