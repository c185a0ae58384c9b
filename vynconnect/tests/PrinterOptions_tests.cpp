// Printer option lists of a workflow's printer model: counting, listing and
// selecting resolutions, halftone modes, inks, media types, trays and media sets.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInfo = 5;
constexpr int32_t kPrn = 7;

struct Rows
{
    Rows(int n, int size) : size(size), block(static_cast<size_t>(n * size), '#'), base(block.data()) {}
    std::string at(int i) const { return std::string(block.data() + i * size); }
    std::vector<std::string> first(int n) const
    {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back(at(i));
        return v;
    }
    int size;
    std::vector<char> block;
    char* base;
};

using Names = std::vector<std::string>;

class Options : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->seedFile(std::filesystem::path(ZQ_TEST_DATA_DIR) / "devices.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    int infoInt(const char* key, int pos = 0)
    {
        auto v = server.sim->read(kInfo, 201, key, 2, pos);
        return v ? v->i : -99999;
    }
    std::string prnText(const char* key)
    {
        auto v = server.sim->read(kPrn, 11, key, 4, 0);
        return v ? v->s : "<none>";
    }
    int prnInt(const char* key)
    {
        auto v = server.sim->read(kPrn, 11, key, 2, 0);
        return v ? v->i : -99999;
    }
    vyntest::Server server;
    std::string s;
    const char* wf = "Wide Semimatte";
    const char* desk = "Desk Plain";
};

TEST_F(Options, ListsOfTheModel)
{
    using Count = int (*)(const char*, const char*);
    using List = int (*)(const char*, char**, int, const char*);
    struct Case
    {
        const char* what;
        Count count;
        List list;
        Names expected;
    } cases[] = {
        {"resolutions",
         VynConnect_getVynOption_NbrPRNResolutions,
         VynConnect_getVynOption_AllPRNResolutions,
         {"720 x 720", "1440 x 720", "2880 x 1440"}},
        {"halftones",
         VynConnect_getVynOption_NbrHalftoneModes,
         VynConnect_getVynOption_AllHalftoneModes,
         {"Error diffusion", "Super fine"}},
        {"inks",
         VynConnect_getVynOption_NbrInkTypes,
         VynConnect_getVynOption_AllInkTypes,
         {"Photo Black", "Matte Black", "Reserved"}},
        {"media types",
         VynConnect_getVynOption_NbrMediaTypes,
         VynConnect_getVynOption_AllMediaTypes,
         {"Proofing Semimatte", "Photo Glossy"}},
        {"trays", VynConnect_getNbrPaperTrays, VynConnect_getALlPaperTrays, {"Roll", "Tray 1", "Tray 2"}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.expected.size());
        EXPECT_EQ(c.count(wf, s.c_str()), n) << c.what;
        Rows rows(8, 512);
        ASSERT_EQ(c.list(wf, &rows.base, rows.size, s.c_str()), n) << c.what;
        EXPECT_EQ(rows.first(n), c.expected) << c.what;
        // A model without the list, and an unknown workflow.
        EXPECT_EQ(c.count(desk, s.c_str()), 0) << c.what;
        EXPECT_EQ(c.list(desk, &rows.base, rows.size, s.c_str()), 0) << c.what;
        EXPECT_EQ(c.count("No Such", s.c_str()), 0) << c.what;
        // Rows shorter than a text get it cut, never overrun.
        Rows narrow(8, 6);
        ASSERT_EQ(c.list(wf, &narrow.base, narrow.size, s.c_str()), n) << c.what;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(narrow.at(i), c.expected[i].substr(0, 5)) << c.what;
    }
}

TEST_F(Options, HalftoneDefault)
{
    char out[256] = "";
    ASSERT_EQ(VynConnect_getVynOption_HalftoneMode(wf, out, s.c_str()), 1);
    EXPECT_STREQ(out, "Error diffusion");
    ASSERT_EQ(VynConnect_setVynOption_HalftoneMode(wf, "Not listed", s.c_str()), 1); // unchecked
    ASSERT_EQ(VynConnect_getVynOption_HalftoneMode(wf, out, s.c_str()), 1);
    EXPECT_STREQ(out, "Not listed");
    EXPECT_EQ(VynConnect_getVynOption_HalftoneMode(desk, out, s.c_str()), 0);
}

TEST_F(Options, SelectingInkAndMediaTypes)
{
    using Set = int (*)(const char*, const char*, const char*);
    struct Case
    {
        Set set;
        const char* name;
        int result;
        const char* valueKey;
        const char* nameKey;
        int value;
    } cases[] = {
        {VynConnect_setVynOption_InkType, "matte black", 1, "Output/Prn/Info/Ink/Value", "Output/Prn/Info/Ink/Name", 2},
        {VynConnect_setVynOption_InkType, "Reserved", 0, "Output/Prn/Info/Ink/Value", "Output/Prn/Info/Ink/Name", 2},
        {VynConnect_setVynOption_InkType, "Cyan", 0, "Output/Prn/Info/Ink/Value", "Output/Prn/Info/Ink/Name", 2},
        {VynConnect_setVynOption_MediaType, "PHOTO GLOSSY", 1, "Output/Prn/Info/Media/Spec/TypeID",
         "Output/Prn/Info/Media/Spec/TypeName", 12},
        {VynConnect_setVynOption_MediaType, nullptr, 0, "Output/Prn/Info/Media/Spec/TypeID",
         "Output/Prn/Info/Media/Spec/TypeName", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(wf, c.name, s.c_str()), c.result) << (c.name ? c.name : "null");
        EXPECT_EQ(prnInt(c.valueKey), c.value);
    }
    EXPECT_EQ(prnText("Output/Prn/Info/Ink/Name"), "matte black");
    EXPECT_EQ(prnText("Output/Prn/Info/Media/Spec/TypeName"), "PHOTO GLOSSY");
}

TEST_F(Options, Trays)
{
    char out[512] = "junk";
    ASSERT_EQ(VynConnect_getPaperTray(wf, out, s.c_str()), 1);
    EXPECT_STREQ(out, "Roll");
    std::strcpy(out, "junk");
    EXPECT_EQ(VynConnect_getPaperTray(desk, out, s.c_str()), 0);
    EXPECT_STREQ(out, "");

    int value = -1;
    ASSERT_EQ(VynConnect_getPaperTrayID(wf, "tray 2", &value, s.c_str()), 1);
    EXPECT_EQ(value, 42);
    value = -1;
    EXPECT_EQ(VynConnect_getPaperTrayID(wf, "Tray 3", &value, s.c_str()), 0);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(VynConnect_setPaperTray(wf, "TRAY 1", s.c_str()), 1);
    EXPECT_EQ(infoInt("Output/Prn/Info/Tray/Default"), 41);
    EXPECT_EQ(VynConnect_setPaperTray(wf, nullptr, s.c_str()), 0);

    int supply = -1;
    ASSERT_EQ(VynConnect_getPaperSupply(wf, &supply, s.c_str()), 1);
    EXPECT_EQ(supply, 0);
    // Already on the roll: nothing written.
    server.sim->clearJournal();
    ASSERT_EQ(VynConnect_setPaperSupply(wf, 0, s.c_str()), 1);
    for (const auto& line : server.sim->journal())
        EXPECT_EQ(line.find("UseTray"), std::string::npos) << line;
    // Sheet: the first sheet tray.
    ASSERT_EQ(VynConnect_setPaperSupply(wf, 1, s.c_str()), 1);
    EXPECT_EQ(infoInt("Output/Prn/Info/Media/UseTray", 0), 41);

    server.sim->write(kPrn, 11, "Output/Prn/Specific/MediaSourceName", -1, proofsim::WireValue::ofString("Tray 2"));
    ASSERT_EQ(VynConnect_getPaperSupply(wf, &supply, s.c_str()), 1);
    EXPECT_EQ(supply, 1);
    ASSERT_EQ(VynConnect_setPaperSupply(wf, 0, s.c_str()), 1);
    EXPECT_EQ(infoInt("Output/Prn/Info/Media/UseTray", 0), 40);
}

TEST_F(Options, MediaSets)
{
    struct Count
    {
        int borderless;
        int expected;
    } counts[] = {{-1, 4}, {0, 3}, {1, 1}, {2, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(VynConnect_getNbrMediasets(wf, c.borderless, s.c_str()), c.expected) << c.borderless;

    struct List
    {
        int borderless;
        int useTray;
        Names expected;
    } lists[] = {
        {-1, 40, {"A3", "A2"}},
        {0, 41, {"A3", "A3 SpectroProofer"}},
        {-1, 41, {"A3", "A3 SpectroProofer", "A4 borderless"}},
        {1, 42, {"A4 borderless"}},
        {0, 42, {}},
    };
    for (const auto& l : lists) {
        Rows rows(8, 512);
        const int n = static_cast<int>(l.expected.size());
        ASSERT_EQ(VynConnect_getAllMediasets(wf, l.borderless, l.useTray, &rows.base, rows.size, s.c_str()), n)
            << l.borderless << "/" << l.useTray;
        EXPECT_EQ(rows.first(n), l.expected);
    }
    Rows rows(8, 512);
    EXPECT_EQ(VynConnect_getAllMediasets(desk, -1, 0, &rows.base, rows.size, s.c_str()), 0);

    struct Size
    {
        const char* name;
        int borderless;
        int useTray;
        int result;
        double w, h;
    } sizes[] = {{"a4 BORDERLESS", 1, 42, 1, 210, 297},
                 {"A4 borderless", 0, 42, 0, 0, 0},
                 {"A2", 0, 41, 0, 0, 0},
                 {"A2", 0, 40, 1, 420, 594}};
    for (const auto& c : sizes) {
        double w = -1, h = -1;
        EXPECT_EQ(VynConnect_getMediasetSize(wf, c.name, c.borderless, c.useTray, &w, &h, s.c_str()), c.result)
            << c.name;
        EXPECT_DOUBLE_EQ(w, c.w);
        EXPECT_DOUBLE_EQ(h, c.h);
    }
    EXPECT_EQ(VynConnect_getMediasetSize(wf, "A2", 0, 40, nullptr, nullptr, s.c_str()), 0);

    // Usable with the first tray only: listed for 40 and selectable there.
    EXPECT_EQ(VynConnect_setMediaset(wf, "a2", 0, 41, s.c_str()), 0);
    ASSERT_EQ(VynConnect_setMediaset(wf, "a2", 0, 40, s.c_str()), 1);
    EXPECT_EQ(prnText("Output/Prn/Info/Media/Name"), "A2");
    EXPECT_EQ(prnInt("Output/Prn/Info/Media/ID"), 304);

    char name[512] = "";
    double w = -1, h = -1;
    ASSERT_EQ(VynConnect_getMediaset(wf, name, &w, &h, s.c_str()), 1);
    EXPECT_STREQ(name, "A3");
    EXPECT_DOUBLE_EQ(w, 297.6);
    w = h = -1;
    EXPECT_EQ(VynConnect_getMediaset(desk, name, &w, &h, s.c_str()), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Media sets are read at positions 0 to 999 only: a model listing more
// counts 1000, whatever follows.
TEST_F(Options, MediaSetsStopAtAThousand)
{
    using proofsim::WireValue;
    for (int m = 4; m < 1002; ++m) {
        ASSERT_TRUE(server.sim->write(kInfo, 201, "Output/Prn/Info/Media/Name", m,
                                      WireValue::ofString("Sheet " + std::to_string(m))));
        ASSERT_TRUE(server.sim->write(kInfo, 201, "Output/Prn/Info/Media/ID", m, WireValue::ofInt(1000 + m)));
        ASSERT_TRUE(server.sim->write(kInfo, 201, "Output/Prn/Info/Media/Borderless", m, WireValue::ofInt(1)));
    }
    EXPECT_EQ(VynConnect_getNbrMediasets(wf, -1, s.c_str()), 1000);
    EXPECT_EQ(VynConnect_getNbrMediasets(wf, 1, s.c_str()), 997);
    EXPECT_EQ(VynConnect_getNbrMediasets(wf, 0, s.c_str()), 3);
}

} // namespace
