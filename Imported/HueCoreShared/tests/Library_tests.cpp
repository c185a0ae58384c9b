/*
 * Exercises the colour library through its public calls against a settings folder on disk, from
 * name encoding and profile look-up to links, colour differences, strategies and refinements. The
 * fixture builds that folder once, and each of its tests opens a private copy as lib_, so a test
 * may add, edit or delete files without disturbing the next. Several tests change files behind an
 * open library and expect the following call to see it. The tests without the fixture cover what
 * needs no built settings. Processes, links and strategies are raw handles, given back with their
 * own Kill call.
 */
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/DeviceLinks.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileScan.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/CommonBitsShared/CommonBits.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One built folder per run; each test works on its own copy.
class ColourSettings : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A fresh folder: one named after the process id may be one a killed
        // run left behind under a reused id.
        scratch_ = zq_test_scratch::MakeFolder("huecore-settings-");
        // No test opens this folder: it serves as the source for the copies made in SetUp, so it
        // stays as built for the whole suite.
        built_ = scratch_ / "built";
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((built_ / "cms").string(), (built_ / "dgc").string(), &error))
            << error;
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    void SetUp() override
    {
        dir_ = scratch_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A recursive fs::copy without an overwrite option throws on a file that already exists,
        // so a folder of the same name has to go first.
        fs::remove_all(dir_);
        fs::copy(built_, dir_, fs::copy_options::recursive);
        lib_ = TCMS_Init((dir_ / "cms").c_str(), (dir_ / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(lib_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Takes the file name form, not the profile's own name: a profile "a/b" has to be asked for as
    // "a%2Fb", or the slash would be read as a folder.
    bool profileFileExists(const std::string& encoded) const
    {
        return fs::exists(dir_ / "cms" / "profiles" / (encoded + ".icc"));
    }

    static fs::path scratch_, built_;
    fs::path dir_;
    TCMSLibraryPtr lib_;
};
fs::path ColourSettings::scratch_;
fs::path ColourSettings::built_;

} // namespace

// Slashes, control characters and the other characters a file name may not hold become a percent
// sign and two hex digits. A dot is escaped at the start of a name but not later, so "../x" gives
// "%2E.%2Fx" while "x.icc" stays. The percent sign is escaped too, which keeps decoding
// unambiguous. Well-formed UTF-8 passes through; a stray byte such as 0xff, or a sequence cut
// short, is escaped byte by byte.
TEST(SettingsNames, EncodesNamesIntoFileNamesAndBack)
{
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        // clang-format off
        {"Offset CMYK", "Offset CMYK"}, {"a/b", "a%2Fb"},       {"../x", "%2E.%2Fx"},
        {"50%", "50%25"},               {"back\\slash", "back%5Cslash"}, {"Grün", "Grün"},
        {"tab\tname", "tab%09name"},    {"x.icc", "x.icc"},
        // A name reads the same in the folder, but for what a file name cannot hold.
        {"Demo Matte,CMYK + orange", "Demo Matte,CMYK + orange"}, {"a:b*c?", "a%3Ab%2Ac%3F"},
        {"<\"|\">", "%3C%22%7C%22%3E"}, {"[x]@#$;'&=", "[x]@#$;'&="}, {"bad\xff", "bad%FF"}, {"cut\xc3", "cut%C3"},
        // clang-format on
    };
    for (const auto& c : cases) {
        EXPECT_EQ(huecore::encodeName(c.name), c.file) << c.name;
        EXPECT_EQ(huecore::decodeName(c.file), c.name) << c.file;
    }
    EXPECT_EQ(huecore::encodeName(""), "");
    // A name too long for a file name is refused with an empty result and not shortened, since two
    // long names could otherwise end up as one file.
    EXPECT_EQ(huecore::encodeName(std::string(300, 'a')), "");
}

TEST(SettingsNames, EntriesNamedInTheEarlierFormAreRenamed)
{
    fs::path dir = fs::temp_directory_path() / ("huecore-rename-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each file holds its own first name, so that after the renaming its content still tells where
    // it came from.
    const auto touch = [&dir](const std::string& name) { std::ofstream(dir / name) << name; };
    for (const char* name :
         {"Demo Matte%2CCMYK %2B orange.icc", "Demo Matte%2CCMYK %2B orange.ini",
          "Demo Matte%2CCMYK %2B orange.meas.txt", "50%25.icc", "Gr%C3%BCn.ini", "kept%2C.ini", "kept,.ini"})
        touch(name);
    // Escapes the present encoding no longer makes turn into their characters: %2C becomes a
    // comma, %2B a plus and %C3%BC an ü. "50%25.icc" keeps its name, because a percent sign is
    // still escaped. The .ini and .meas.txt files change in the same way as the .icc, so they stay
    // matched to their profile.
    huecore::renameToPresentEncoding(dir);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    // "kept,.ini" exists already: the earlier one stays as it is.
    EXPECT_EQ(names, (std::set<std::string>{"Demo Matte,CMYK + orange.icc", "Demo Matte,CMYK + orange.ini",
                                            "Demo Matte,CMYK + orange.meas.txt", "50%25.icc", "Grün.ini", "kept%2C.ini",
                                            "kept,.ini"}));
    std::ifstream moved(dir / "Demo Matte,CMYK + orange.icc");
    std::string content;
    std::getline(moved, content);
    // The old name as content shows that the file was moved with its data and not created anew.
    EXPECT_EQ(content, "Demo Matte%2CCMYK %2B orange.icc");
    fs::remove_all(dir);
}

TEST(SettingsNames, WritesThroughATemporaryFileAndLeavesNoneBehind)
{
    fs::path dir = fs::temp_directory_path() / ("huecore-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(huecore::writeFileAtomically((dir / "f.ini").string(), "one\n"));
    // The second write goes to a name that exists and has to replace the file, not fail or append.
    ASSERT_TRUE(huecore::writeFileAtomically((dir / "f.ini").string(), "two\n"));
    // A missing parent folder is not created; the write reports failure.
    EXPECT_FALSE(huecore::writeFileAtomically((dir / "missing" / "f.ini").string(), "x"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    // A temporary file left by any of the three writes would raise this count above one.
    EXPECT_EQ(files, 1);
    std::ifstream in(dir / "f.ini");
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read, its newline included.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "two\n");
    fs::remove_all(dir);
}

TEST(Library, InitFailsForAMissingFolderWithAReason)
{
    // Clears any message from earlier calls, so that the text checked below can only come from
    // this failed start.
    error_clear();
    EXPECT_FALSE(TCMS_Init("/nonexistent/cms\\", "", nullptr, false, false));
    ASSERT_NE(error_get(), nullptr);
    EXPECT_NE(std::string(error_get()).find("/nonexistent/cms"), std::string::npos);
    // With an empty library pointer the calls answer with their ordinary failure values, null and
    // -1.
    EXPECT_EQ(TCMS_ProcDBNew(TCMSLibraryPtr(), "sRGB"), nullptr);
    EXPECT_EQ(TCMSDB_ProcRem(TCMSLibraryPtr(), "sRGB"), -1);
}

// The inks a proof server reports for its output devices: the process inks,
// and the extended-gamut inks under their own book.
// The viewing conditions are the colour settings' own, 0 when unset.
TEST_F(ColourSettings, DefaultViewingConditionsComeFromTheSettingsFolder)
{
    EXPECT_EQ(TCMS_GetDefaultGeometry(lib_), 0);
    // The file is written after the library was opened, and the new values are expected without
    // reopening it. The unnamed stream closes at the end of the statement, so the text is on disk
    // before the next call reads it.
    std::ofstream(dir_ / "cms" / "cms.ini") << "illuminant=1\nobserver=1\ngeometry=2\n";
    EXPECT_EQ(TCMS_GetDefaultIlluminant(lib_), 1);
    EXPECT_EQ(TCMS_GetDefaultObserver(lib_), 1);
    EXPECT_EQ(TCMS_GetDefaultGeometry(lib_), 2);
    // No library gives -1, which keeps it apart from 0, the answer for an unset value.
    EXPECT_EQ(TCMS_GetDefaultGeometry(TCMSLibraryPtr()), -1);
}

TEST_F(ColourSettings, NumbersTheInkSetOfADevicesInks)
{
    struct Case
    {
        // Parallel lists: ink i is names[i] in the book books[i]. The order does not matter: the
        // last seven-ink case runs from Violet back to Cyan and still gives 18, the set listed as
        // CMYKOGV.
        std::vector<const char*> books, names;
        int set;
    };
    // clang-format off
    const Case cases[] = {
        {{"process", "process", "process", "process"}, {"Cyan", "Magenta", "Yellow", "Black"}, 0},
        {{"process", "process", "process", "process", "ZazuzirOdavez", "ZazuzirOdavez"},
         {"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green"}, 10},
        {{"process", "process", "process", "process", "ZazuzirOdavez"}, {"Cyan", "Magenta", "Yellow", "Black", "Violet"}, 6},
        {{"process", "process", "process", "process", "ZazuzirOdavez", "ZazuzirOdavez", "ZazuzirOdavez"},
         {"Cyan", "Magenta", "Yellow", "Black", "Red", "Green", "Blue"}, 15},
        {{"process", "process", "process", "process", "process", "process", "process"},
         {"Violet", "Green", "Orange", "Black", "Yellow", "Magenta", "Cyan"}, 18},
        // Two inks of one group make no set; an unknown book names none.
        {{"process", "process", "process", "process", "process", "process"},
         {"Cyan", "Magenta", "Yellow", "Black", "Red", "Orange"}, -1},
        {{"process", "process", "process", "designer"}, {"Cyan", "Magenta", "Yellow", "Orange"}, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(TIDB_GetInkSetNumber(lib_, int(c.names.size()), c.books.data(), c.names.data(), true), c.set)
            << c.names.size() << " inks";
}

// Both separators are accepted, inside a path and at its end. The settings folder is kept without
// a closing separator and the curve root with exactly one slash, so code that appends a name to
// either must add a slash to the first and none to the second.
TEST_F(ColourSettings, TakesEitherSeparatorAndGivesTheCurveRootWithASlash)
{
    auto lib =
        TCMS_Init((dir_.string() + "/cms\\").c_str(), (dir_.string() + "\\dgc\\").c_str(), nullptr, false, false);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->cmsFolder, dir_.string() + "/cms");
    EXPECT_EQ(std::string(TCMS_GetCurveRoot(lib)), dir_.string() + "/dgc/");
}

TEST_F(ColourSettings, OpensProfilesWithoutRegardToCaseAndAnswersFromTheSidecar)
{
    const struct
    {
        const char* asked;
        const char* stored;
        const char* type;
        int icc, channels, writeProtected, complete;
    } cases[] = {
        {"srgb", "sRGB", "mon", 1, 3, 0, 1},
        {"CALIBRATOR", "calibrator", "mon", 1, 3, 1, 1},
        {"offset cmyk", "Offset CMYK", "print", 1, 4, 0, 1},
        {"Proof Paper", "Proof Paper", "print", 0, 6, 0, 1},
        {"Unused Press", "Unused Press", "print", 1, 4, 0, 0},
    };
    for (const auto& c : cases) {
        TProc* p = TCMS_ProcDBNew(lib_, c.asked);
        ASSERT_NE(p, nullptr) << c.asked;
        // The process reports the stored spelling and not the one asked for: "srgb" opens as
        // "sRGB".
        EXPECT_STREQ(TCMS_ProcGetName(p), c.stored);
        EXPECT_STREQ(TCMS_ProcGetType(p), c.type);
        EXPECT_EQ(TCMS_ProcIsICCProc(p), c.icc) << c.asked;
        EXPECT_EQ(TCMS_ProcGetChannels(p), c.channels) << c.asked;
        EXPECT_EQ(TCMSDB_ProcGetIsWriteProtected(lib_, c.asked), c.writeProtected) << c.asked;
        EXPECT_EQ(TCMSDB_ProcGetIsComplete(lib_, c.asked), c.complete) << c.asked;
        TCMS_ProcKill(p);
    }
    EXPECT_EQ(TCMS_ProcDBNew(lib_, "no such profile"), nullptr);
    // The name is not followed as a path. Taken as one, it would lead back to the existing sRGB
    // profile.
    EXPECT_EQ(TCMS_ProcDBNew(lib_, "../profiles/sRGB"), nullptr);
    // An unknown profile counts as write-protected, so this answer alone does not show that a
    // profile exists.
    EXPECT_EQ(TCMSDB_ProcGetIsWriteProtected(lib_, "no such profile"), 1);
}

// Profiles are found from a listing of the folder kept between calls: a
// profile added or removed at any moment, right after a look-up or long
// after, is seen by the next one.
TEST_F(ColourSettings, SeesProfilesAddedOrRemovedRightAfterOrLongAfterALookUp)
{
    const fs::path profiles = dir_ / "cms" / "profiles";
    // Lists the profile names from a fresh cursor. The scan moves the cursor on itself and ends
    // with null; each name is copied into a string before the next call.
    auto scanned = [&] {
        std::vector<std::string> names;
        int cursor = 0;
        while (const char* name = TCMSDB_ProcScanAll(lib_, &cursor, nullptr, 0, nullptr))
            names.push_back(name);
        return names;
    };
    const std::vector<std::string> before = scanned();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
    // Without a pause the copy can fall within the same file time stamp as the look-up before it,
    // where a listing compared by folder time alone would miss it. The longer pause covers a
    // listing that has had time to settle.
    for (const int pauseMs : {0, 250}) {
        SCOPED_TRACE(pauseMs);
        const std::string name = "Added " + std::to_string(pauseMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        // This look-up must come before the copy: it makes the library consult its listing while
        // the profile is still absent, so the check after the copy would catch a stale answer.
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, name.c_str()), 0);
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, "SRGB"), 1);
        fs::copy_file(profiles / "sRGB.icc", profiles / (name + ".icc"));
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, name.c_str()), 1);
        const std::vector<std::string> after = scanned();
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), name), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, name.c_str()), 1);
        fs::remove(profiles / (name + ".icc"));
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, name.c_str()), 0);
        // Comparing the full list also checks its order, and shows that the next pass starts from
        // the same state.
        EXPECT_EQ(scanned(), before);
    }
}

TEST_F(ColourSettings, SavesACopyButRefusesANameTakenInAnotherCase)
{
    TProc* p = TCMS_ProcDBNew(lib_, "Offset CMYK");
    ASSERT_NE(p, nullptr);
    // The name belongs to this very profile, in another case. Saving is refused with the third
    // argument false and with it true, as is saving under an empty name.
    EXPECT_NE(TCMS_ProcSave(p, "OFFSET cmyk", false, nullptr, nullptr), 0);
    EXPECT_NE(TCMS_ProcSave(p, "OFFSET cmyk", true, nullptr, nullptr), 0);
    EXPECT_NE(TCMS_ProcSave(p, "", false, nullptr, nullptr), 0);
    // Slashes and dots are allowed in a profile name. They are encoded into a single file name, so
    // the copy stays in the profiles folder and opens again under its own name in any case.
    ASSERT_EQ(TCMS_ProcSave(p, "Copy/../of it", false, nullptr, nullptr), 0);
    EXPECT_TRUE(profileFileExists("Copy%2F..%2Fof it"));
    TCMS_ProcKill(p);
    TProc* copy = TCMS_ProcDBNew(lib_, "copy/../OF IT");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(TCMS_ProcGetType(copy), "print");
    EXPECT_EQ(TCMS_ProcGetChannels(copy), 4);
    TCMS_ProcKill(copy);
    TProc* lab = TCMS_ProcLabNew(lib_, 5000.0);
    // A Lab process made from a temperature is not a profile of the settings and cannot be saved
    // as one.
    EXPECT_NE(TCMS_ProcSave(lab, "Lab copy", false, nullptr, nullptr), 0);
    TCMS_ProcKill(lab);
}

TEST_F(ColourSettings, RemovesOnlyUnreferencedWritableProfiles)
{
    const struct
    {
        const char* name;
        // 0 means removed, -2 that a strategy or link still uses the profile, and -1 that it is
        // write-protected or does not exist.
        int rc;
        bool fileLeft;
    } cases[] = {
        {"Offset CMYK", -2, true},  {"Proof Paper", -2, true},  {"calibrator", -1, true},
        {"unused press", 0, false}, {"never there", -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TCMSDB_ProcRem(lib_, c.name), c.rc) << c.name;
        // Opening the profile again shows whether it survived, independently of the code returned.
        // For the removed and the unknown name p is null and is still passed to TCMS_ProcKill.
        TProc* p = TCMS_ProcDBNew(lib_, c.name);
        EXPECT_EQ(p != nullptr, c.fileLeft) << c.name;
        TCMS_ProcKill(p);
    }
    // The settings file beside the profile goes with it, found under its stored spelling although
    // the removal was asked for in lower case.
    EXPECT_FALSE(fs::exists(dir_ / "cms" / "profiles" / "Unused Press.ini"));
}

TEST_F(ColourSettings, ListsTheStrategiesAndLinksThatUseAProfile)
{
    TCMS::ProcReferences refs;
    ASSERT_NE(TCMSDB_ProcIsReferenced(lib_, "offset cmyk", &refs), 0);
    // Both lists are sorted before comparing, so the test does not depend on the order in which
    // the folders are read.
    std::sort(refs.strategies.begin(), refs.strategies.end());
    EXPECT_EQ(refs.strategies, (std::vector<std::string>{"Offset Simulation", "Offset to Proof"}));
    // Link i belongs to product i, so the lists must be of equal length before they are paired.
    // "Broken" is expected among them: a link that cannot be opened still counts as a user of the
    // profile.
    ASSERT_EQ(refs.links.size(), refs.linkProducts.size());
    std::vector<std::pair<std::string, std::string>> links;
    for (size_t i = 0; i < refs.links.size(); ++i)
        links.emplace_back(refs.links[i], refs.linkProducts[i]);
    std::sort(links.begin(), links.end());
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Broken", "scan"},         {"Heavy Black", "gcr"},     {"Offset Preview", "coltrfrmpl"},
        {"Offset on Proof", "zq2400"}, {"Press to Proof", "qrnu"}, {"Scanner In", "scan"},
        {"Shouting", "GCR"},
    };
    // clang-format on
    EXPECT_EQ(links, expected);
    TCMS::ProcReferences none;
    EXPECT_EQ(TCMSDB_ProcIsReferenced(lib_, "Unused Press", &none), 0);
    EXPECT_TRUE(none.strategies.empty() && none.links.empty());
}

TEST(LabProcess, TurnsXyzIntoLabOfItsOwnWhiteWithoutAStartedLibrary)
{
    // clang-format off
    const struct { double kelvin; double xyz[3]; double lab[3]; } cases[] = {
        // 5000 K is the D50 white.
        {5000.0, {0.9642, 1.0, 0.8249},  {100.0, 0.0, 0.0}},
        {5000.0, {0.17356, 0.18, 0.14848}, {49.4961, 0.0, 0.0}},
        {5000.0, {0.4124, 0.2126, 0.0193}, {53.2329, 78.3040, 62.1645}},
        // Another temperature: its own white is neutral, D50 is not.
        {6500.0, {0.950166, 1.0, 1.087654}, {100.0, 0.0, 0.0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // An empty library pointer is enough here, because the white point follows from the
        // temperature alone. For the grey of the second case, with Y at 0.18 of the white, L is
        // 116 times the cube root of 0.18, less 16, which is 49.496.
        TProc* lab = TCMS_ProcLabNew(TCMSLibraryPtr(), c.kelvin);
        ASSERT_NE(lab, nullptr) << c.kelvin;
        EXPECT_EQ(TCMS_ProcGetChannels(lab), 3);
        // The -1 start values lie outside the tolerance around each expected figure, so a
        // component left unwritten fails.
        double out[3] = {-1, -1, -1};
        ASSERT_EQ(TCMS_ProcFromXYZ(lab, c.xyz, 1, out), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.lab[k], 0.05) << c.kelvin << " " << k;
        TCMS_ProcKill(lab);
    }
    TProc* d65 = TCMS_ProcLabNew(TCMSLibraryPtr(), 6500.0);
    const double d50White[3] = {0.9642, 1.0, 0.8249};
    double out[3];
    ASSERT_EQ(TCMS_ProcFromXYZ(d65, d50White, 1, out), 0);
    // Most of the distance is in b: 200 * (1 - cbrt(0.8249 / 1.0877)) is about 17.6, well above
    // the limit of 5.
    EXPECT_GT(std::hypot(out[1], out[2]), 5.0) << "D50 is not neutral under 6500 K";
    TCMS_ProcKill(d65);
    EXPECT_EQ(TCMS_ProcLabNew(TCMSLibraryPtr(), 100.0), nullptr) << "no white point so cold";
}

// The link takes Lab as inverted bytes: L is 255 - L / 110 * 255, so white at 100 gives 23 and
// black 255, and a and b are 128 minus the value, so neutral is 128. The output is inverted as
// well: white comes out as 0, 0, 0 and full red as 0, 255, 255.
TEST_F(ColourSettings, DisplayLinkTurnsEncodedLabIntoInvertedMonitorBytes)
{
    TProc* lab = TCMS_ProcLabNew(lib_, 5000.0);
    TProc* mon = TCMS_ProcDBNew(lib_, "sRGB");
    ASSERT_TRUE(lab && mon);
    TCMS::ProcLinkPar par;
    par.quality = 5;
    TProcLink* link = TCMS_ProcLinkNew(lib_, "dic", lab, mon, par);
    // The link must work without the two processes it was made from, so they are given back before
    // the first conversion.
    TCMS_ProcKill(lab);
    TCMS_ProcKill(mon);
    ASSERT_NE(link, nullptr);
    // White, black and a saturated red (sRGB 255,0,0 is Lab 54.29, 80.80, 69.89 under D50).
    unsigned char in[9] = {23,
                           128,
                           128,
                           255,
                           128,
                           128,
                           static_cast<unsigned char>(255 - 54.29 / 110 * 255 + 0.5),
                           static_cast<unsigned char>(255 - (80.8 + 127) + 0.5),
                           static_cast<unsigned char>(255 - (69.89 + 127) + 0.5)};
    unsigned char out[9] = {};
    ASSERT_EQ(TCMS_ProcLinkConvertAligned(link, in, 3, out, 3, 3), 0);
    const int expected[9] = {0, 0, 0, 255, 255, 255, 0, 255, 255};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(out[i], expected[i], 4) << i;
    // Four output channels do not fit a link to a three-channel monitor, and the call has to
    // refuse them.
    EXPECT_NE(TCMS_ProcLinkConvertAligned(link, in, 3, out, 4, 1), 0);
    TCMS_ProcLinkKill(link);
}

TEST_F(ColourSettings, DatabaseLinkConvertsAsALinkOfItsTwoProfiles)
{
    // The stored link names its two profiles; its conversions, planar and
    // interleaved and from several threads at once, are those of a link
    // made from the same two processes.
    TProc* press = TCMS_ProcDBNew(lib_, "Offset CMYK");
    TProc* proof = TCMS_ProcDBNew(lib_, "Proof Paper");
    ASSERT_TRUE(press && proof);
    ASSERT_EQ(TCMS_ProcGetChannels(press), 4);
    const int outputs = TCMS_ProcGetChannels(proof);
    ASSERT_GE(outputs, 1);
    TProcLink* direct = TCMS_ProcLinkNew("direct", press, proof, 0, 0, 255, 0, 255, 3, 0, 0, 0, 0, 0, 0);
    TCMS_ProcKill(press);
    TCMS_ProcKill(proof);
    ASSERT_NE(direct, nullptr);
    // Product and link name are given in another case; the link then reports both as stored.
    TProcLink* stored = TCMS_ProcLinkDBNew(lib_, "ZQ2400", "offset on proof", 0, 255, 0, 255);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(TCMS_ProcLinkGetProd(stored), "zq2400");
    EXPECT_STREQ(TCMS_ProcLinkGetName(stored), "Offset on Proof");

    constexpr int kPixels = 64;
    // Four inks of 64 pixels make 256 bytes. As 37 is odd, i * 37 modulo 256 takes each byte value
    // exactly once, so the input covers the full range.
    std::vector<unsigned char> lines(4 * kPixels);
    for (int i = 0; i < 4 * kPixels; ++i)
        lines[std::size_t(i)] = static_cast<unsigned char>((i * 37) % 256);
    // Treats lines as four planes, plane c starting at byte c * 64, and sizes the output itself.
    // It only reads the shared input and writes to the vector passed in, which lets several
    // threads run it at once.
    auto planar = [&](TProcLink* link, std::vector<unsigned char>& out) {
        out.assign(std::size_t(outputs * kPixels), 0);
        std::vector<unsigned char*> in, to;
        for (int c = 0; c < 4; ++c)
            in.push_back(lines.data() + c * kPixels);
        for (int c = 0; c < outputs; ++c)
            to.push_back(out.data() + c * kPixels);
        return TCMS_ProcLinkConvert(link, in.data(), 1, to.data(), 1, kPixels);
    };
    std::vector<unsigned char> expected, interleavedExpected(std::size_t(outputs * kPixels)),
        interleaved(std::size_t(outputs * kPixels));
    ASSERT_EQ(planar(direct, expected), 0);
    // The same bytes read as interleaved pixels are different colours: the first pixel is bytes 0
    // to 3 and not 0, 64, 128 and 192. That is why this layout has an expected result of its own.
    ASSERT_EQ(TCMS_ProcLinkConvertAligned(direct, lines.data(), 4, interleavedExpected.data(), outputs, kPixels), 0);

    // Sized before the threads start, so that no vector is moved while a thread writes to its
    // element.
    std::vector<std::vector<unsigned char>> results(4);
    std::vector<int> codes(4, -1);
    {
        std::vector<std::thread> threads;
        // The index is captured by value, because the loop changes t while earlier threads may
        // still be running.
        for (std::size_t t = 0; t < results.size(); ++t)
            threads.emplace_back([&, t] { codes[t] = planar(stored, results[t]); });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (std::size_t t = 0; t < results.size(); ++t) {
        EXPECT_EQ(codes[t], 0) << t;
        EXPECT_EQ(results[t], expected) << t;
    }
    ASSERT_EQ(TCMS_ProcLinkConvertAligned(stored, lines.data(), 4, interleaved.data(), outputs, kPixels), 0);
    EXPECT_EQ(interleaved, interleavedExpected);
    // The press has four inks, so three input channels are refused.
    EXPECT_NE(TCMS_ProcLinkConvertAligned(stored, lines.data(), 3, interleaved.data(), outputs, kPixels), 0);
    TCMS_ProcLinkKill(stored);
    TCMS_ProcLinkKill(direct);

    // A link whose profile is missing does not open.
    EXPECT_EQ(TCMS_ProcLinkDBNew(lib_, "scan", "Broken", 0, 255, 0, 255), nullptr);
}

TEST_F(ColourSettings, ColourDifferencesFollowThePublishedFormulas)
{
    // CIEDE2000 pairs from Sharma, Wu and Dalal's test data; CIE76 by hand.
    const struct
    {
        double a[3], b[3];
        // 2 selects CIEDE2000 and 0 CIE76. For 1, 3 and 4 the table checks just that equal colours
        // are at distance 0; 5 is refused below.
        int formula;
        double expected;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 2, 27.1492},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2, 2.0373},
        {{50, 0, 0}, {50, 3, 4}, 0, 5.0},
        {{50, 0, 0}, {50, 0, 0}, 1, 0.0},
        {{50, 0, 0}, {50, 0, 0}, 3, 0.0},
        {{50, 0, 0}, {50, 0, 0}, 4, 0.0},
    };
    for (const auto& c : cases) {
        double square = -1;
        // The call gives the square of the difference: for CIE76 the offsets 3 and 4 give 25,
        // whose root is the expected 5. If nothing were written, the root of -1 would be no number
        // and the comparison would fail.
        ASSERT_EQ(TInk_GetSquareDeltaEConverted(lib_, c.a, c.b, 0, c.formula, &square, 1, nullptr), 0);
        EXPECT_NEAR(std::sqrt(square), c.expected, 1e-4) << c.formula << " " << c.expected;
    }
    double square = 0, a[3] = {50, 0, 0};
    EXPECT_NE(TInk_GetSquareDeltaEConverted(lib_, a, a, 0, 5, &square, 1, nullptr), 0);
    EXPECT_NE(TInk_GetSquareDeltaEConverted(TCMSLibraryPtr(), a, a, 0, 0, &square, 1, nullptr), 0);
}

TEST_F(ColourSettings, ConvertsAClassicStrategyIntoANewDigitalOneLeavingTheClassicAsItIs)
{
    // A classic strategy, type 1, with two features and write protection, so the checks below can
    // tell what the conversion carries over.
    std::ofstream((dir_ / "cms" / "strategies" / "Foil.ini").string())
        << "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nfeatures=0 19\nprotected=1\n";
    // clang-format off
    const struct { const char* name; int type; bool made; } table[] = {
        {"Foil",              3, true},
        {"Foil",              2, false},
        {"Offset Simulation", 3, false}, // not classic
        {"Nothing",           3, false},
    };
    // clang-format on
    for (const auto& row : table) {
        // The conversion succeeds just for a classic strategy turned into type 3. Another target
        // type, a source that is not classic and an unknown name each give null.
        TColTransf* made = TCMS_ColTransfNewConvertType(lib_, row.name, row.type);
        EXPECT_EQ(made != nullptr, row.made) << row.name << " " << row.type;
        if (made)
            TCMS_ColTransfKill(made);
    }
    TColTransf* made = TCMS_ColTransfNewConvertType(lib_, "Foil", 3);
    ASSERT_TRUE(made);
    // The converted strategy has dropped the features type 3 cannot hold, while the classic one,
    // opened again further down, still lists 0 and 19.
    EXPECT_TRUE(TCMS_ColTransfGetUnsupportedFeatures(made, 3)->empty());
    EXPECT_EQ(TCMS_ColTransfSave(made, "Foil_Digital", nullptr), 0);
    TCMS_ColTransfKill(made);
    EXPECT_EQ(TCMSDB_ColTransfGetType(lib_, "Foil_Digital"), 3);
    // The protection of the source does not pass to the new strategy.
    EXPECT_EQ(TCMSDB_ColTransfGetIsWriteProtected(lib_, "Foil_Digital"), 0);
    EXPECT_EQ(TCMSDB_ColTransfGetType(lib_, "Foil"), 1);
    TColTransf* classic = TCMS_ColTransfDBNew(lib_, "Foil");
    ASSERT_TRUE(classic);
    EXPECT_EQ(*TCMS_ColTransfGetUnsupportedFeatures(classic, 3), (std::set<int>{0, 19}));
    TCMS_ColTransfKill(classic);
}

namespace {

// What TCMSDB_ProcMissingNameInfo handed out, one "book/ink" per index, "-"
// for a null pair.
std::vector<std::string> missingNames(const TCMSLibraryPtr& lib, const char* profile, int* rc)
{
    int count = 0;
    const char** books = nullptr;
    const char** inks = nullptr;
    *rc = TCMSDB_ProcMissingNameInfo(lib, profile, &count, &books, &inks);
    std::vector<std::string> out;
    // A profile that is not found must leave a count of zero and null lists, so that a caller has
    // nothing to walk through.
    if (*rc != 0) {
        EXPECT_EQ(count, 0);
        EXPECT_EQ(books, nullptr);
        EXPECT_EQ(inks, nullptr);
        return out;
    }
    for (int i = 0; i < count; ++i) {
        // Book and ink are either both null, for an ink the books hold, or both set. One without
        // the other would break the string built on the next line.
        EXPECT_EQ(books[i] == nullptr, inks[i] == nullptr) << i;
        out.push_back(books[i] ? std::string(books[i]) + "/" + inks[i] : "-");
    }
    return out;
}

} // namespace

TEST_F(ColourSettings, MissingNameInfoNamesTheInksTheBooksDoNotHold)
{
    struct Case
    {
        const char* profile;
        int rc;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Offset CMYK", 0, {"-", "-", "-", "-"}},
        {"offset cmyk", 0, {"-", "-", "-", "-"}},
        {"Octavane Press", 0, {"-", "-", "-", "-"}},
        {"Mixed Press", 0, {"-", "process/", "-", "-"}},
        {"Imported Press", 0, {"process/", "process/", "process/", "process/"}},
        {"No Such Profile", -1, {}},
        {"", -1, {}},
    };
    for (const Case& c : cases) {
        int rc = 0;
        EXPECT_EQ(missingNames(lib_, c.profile, &rc), c.names) << c.profile;
        EXPECT_EQ(rc, c.rc) << c.profile;
    }

    // An ink taken out of its book is missing from then on.
    int page = 0, column = 0, row = 0;
    // The position comes out as page, column, row, but the removal below takes page, row, column.
    // All three are plain ints, so a mix-up would compile.
    ASSERT_EQ(TIDB_GetPositionOfInk(lib_, "Spot", &page, &column, &row, "Deep Red"), 0);
    ASSERT_EQ(TIDB_RemoveInkFromBookAtPos(lib_, "Spot", page, row, column), 0);
    int rc = 0;
    EXPECT_EQ(missingNames(lib_, "Octavane Press", &rc), (std::vector<std::string>{"-", "-", "Spot/Deep Red", "-"}));

    // No library, no outputs: a failure that leaves the outputs alone.
    int count = 7;
    const char** books = nullptr;
    const char** inks = nullptr;
    EXPECT_NE(TCMSDB_ProcMissingNameInfo(TCMSLibraryPtr(), "Offset CMYK", &count, &books, &inks), 0);
    EXPECT_NE(TCMSDB_ProcMissingNameInfo(lib_, "Offset CMYK", nullptr, &books, &inks), 0);
    EXPECT_EQ(count, 7);
}

TEST_F(ColourSettings, MissingNameInfoFindsAProfileOpenedFromAPackageWhileItIsOpen)
{
    TProc* press = TCMS_ProcDBNew(lib_, "Mixed Press");
    ASSERT_TRUE(press);
    const std::string package = (dir_ / "mixed.fp").string();
    ASSERT_EQ(TCMS_ProcExport(press, package.c_str(), {}), 0);
    TCMS_ProcKill(press);

    // Opened from the package under a name the settings folder does not have, so the look-up below
    // can find it through the open process alone.
    TProc* opened = TCMS_ProcNewImport(lib_, package.c_str(), 1, "Travelling Press", nullptr);
    ASSERT_TRUE(opened);
    int rc = 0;
    EXPECT_EQ(missingNames(lib_, "travelling press", &rc), (std::vector<std::string>{"-", "process/", "-", "-"}));
    EXPECT_EQ(rc, 0);
    TCMS_ProcKill(opened);
    // Once the process is given back its name is unknown again, in any spelling, and the look-up
    // fails as for a missing profile.
    EXPECT_TRUE(missingNames(lib_, "Travelling Press", &rc).empty());
    EXPECT_NE(rc, 0);
}

// A refinement keeps its process by name: a profile of the colour settings,
// once opened through the library, opens by that name too.
TEST_F(ColourSettings, ARefinementOpensAProfileOfTheSettingsByItsName)
{
    TProc* proc = TCMS_ProcDBNew(lib_, "Offset CMYK");
    ASSERT_NE(proc, nullptr);
    const int channels = TCMS_ProcGetChannels(proc);
    // Given back before the refinement is made, so the refinement has to open the profile itself
    // and cannot lean on a process still held here.
    TCMS_ProcKill(proc);
    // The call receives the profile's name but no library, and the channel count has to come from
    // the profile, which is why it was read beforehand.
    TProcRefinement* refinement =
        TCMS_ProcRefinementNew(channels, "text", "proofer", "", "Offset CMYK", "", 0, "recalibration", 4, nullptr);
    ASSERT_NE(refinement, nullptr);
    TCMS_ProcRefinementKill(refinement);
    // A name no profile of the settings has still opens nothing.
    EXPECT_EQ(TCMS_ProcRefinementNew(4, "text", "proofer", "", "No Such Profile", "", 0, "recalibration", 4, nullptr),
              nullptr);
}
