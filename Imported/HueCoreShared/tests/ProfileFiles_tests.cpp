#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfileFileCheck.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProfileScan.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/CacheFiles.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/Private/IccFiles.h"
#include "Imported/HueCoreShared/ProcessFiles.h"
#include "Imported/WideFileShared/tests/PipeSwapper.h"
#include "cmake/testmain/ZqNotFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zq_test_scratch::FileText;

// One built folder per run; each test works on its own copy.
class ProfileFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        scratch_ = zq_test_scratch::MakeFolder("huecore-profile-files-");
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings((scratch_ / "built" / "cms").string(),
                                                 (scratch_ / "built" / "dgc").string(), &error))
            << error;
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    void SetUp() override
    {
        dir_ = scratch_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::copy(scratch_ / "built", dir_, fs::copy_options::recursive);
        profiles_ = dir_ / "cms" / "profiles";
        // An ICC file from outside, as an import reads it.
        icc_ = dir_ / "outside.icc";
        fs::copy_file(profiles_ / "Offset CMYK.icc", icc_);
        lib_ = TCMS_Init((dir_ / "cms").c_str(), (dir_ / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(lib_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(profiles_))
            names.insert(e.path().filename().string());
        return names;
    }

    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        int cursor = 0;
        while (const char* name = TCMSDB_ProcScanAll(lib_, &cursor, nullptr, 0, nullptr))
            names.push_back(name);
        return names;
    }

    long timesListed(const std::string& name) const
    {
        const std::vector<std::string> names = listed();
        return std::count(names.begin(), names.end(), name);
    }

public:
    // The ways a profile comes into the library.
    using Add = int (ProfileFiles::*)(const std::string&) const;
    // An import of the outside file saved under name, as the ICC importer
    // does it.
    int importIcc(const std::string& name) const
    {
        TProc* p = TCMS_ProcNewImportICC(lib_, name.c_str(), icc_.c_str());
        if (!p)
            return 1;
        const int rc = TCMS_ProcSave(p, name.c_str(), true, nullptr, nullptr);
        TCMS_ProcKill(p);
        return rc;
    }

    int addProfile(const std::string& name) const
    {
        const char* books[] = {"process", "process", "process", "process"};
        const char* inks[] = {"cyan", "magenta", "yellow", "black"};
        return TCMSDB_ProcAdd(lib_, name.c_str(), 4, books, inks, nullptr);
    }

    int copyOfOffset(const std::string& name) const { return TCMSDB_ProcCopy(lib_, "Offset CMYK", name.c_str()); }

protected:
    static fs::path scratch_;
    fs::path dir_, profiles_, icc_;
    TCMSLibraryPtr lib_;
};
fs::path ProfileFiles::scratch_;

} // namespace

// Every way a profile comes into the library stores a name that ends in
// ".icc" in a file that carries the extension once, beside its sidecar, and
// lists and opens it under its own name.
TEST_F(ProfileFiles, ANameWithTheExtensionIsStoredWithItOnce)
{
    const struct
    {
        const char* how;
        const char* name;
        Add add;
    } cases[] = {
        {"ICC import", "Exported CMYK.icc", &ProfileFiles::importIcc},
        {"ICC import, capitals", "Shouting.ICC", &ProfileFiles::importIcc},
        {"copy", "Offset Copy.icc", &ProfileFiles::copyOfOffset},
        {"new profile", "Measured later.icc", &ProfileFiles::addProfile},
        {"encoded characters", "a:b, 50%.icc", &ProfileFiles::importIcc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::set<std::string> before = files();
        ASSERT_EQ((this->*c.add)(c.name), 0) << error_get();
        const std::string file = huecore::encodeName(c.name);
        std::set<std::string> expected = before;
        expected.insert({file, file + ".ini"});
        EXPECT_EQ(files(), expected);
        EXPECT_EQ(timesListed(c.name), 1);
        EXPECT_EQ(TCMSDB_ProcGetFilePath(lib_, c.name), (profiles_ / file).string());
        EXPECT_EQ(TCMSDB_ProcPresent(lib_, c.name), 1);
        TProc* p = TCMS_ProcDBNew(lib_, c.name);
        ASSERT_NE(p, nullptr) << error_get();
        EXPECT_STREQ(TCMS_ProcGetName(p), c.name);
        EXPECT_EQ(TCMS_ProcGetChannels(p), 4);
        TCMS_ProcKill(p);
        ASSERT_EQ(TCMSDB_ProcRem(lib_, c.name), 0) << error_get();
        EXPECT_EQ(files(), before);
    }
    // The ICC file of the import holds the bytes that came in.
    ASSERT_EQ(importIcc("Exported CMYK.icc"), 0);
    EXPECT_EQ(FileText(profiles_ / "Exported CMYK.icc"), FileText(icc_));
}

// Folders written before hold "X.icc" as "X.icc.icc": it opens, lists and
// goes under its own name beside the profiles stored since, and a save
// writes the file it has.
TEST_F(ProfileFiles, AnEarlierFileOfANameWithTheExtensionStaysInUse)
{
    std::vector<std::string> expectedList = listed();
    fs::copy_file(icc_, profiles_ / "Earlier.icc.icc");
    std::ofstream(profiles_ / "Earlier.icc.ini") << "format=icc\ntype=print\n";
    // One without a sidecar too, as a file put there by hand.
    fs::copy_file(icc_, profiles_ / "By hand.icc.icc");
    // Stored since, the extension once.
    fs::copy_file(icc_, profiles_ / "Since.icc");
    std::ofstream(profiles_ / "Since.icc.ini") << "format=icc\ntype=print\n";
    const std::set<std::string> before = files();
    expectedList.insert(expectedList.end(), {"By hand.icc", "Earlier.icc", "Since.icc"});
    std::sort(expectedList.begin(), expectedList.end());
    EXPECT_EQ(listed(), expectedList);
    EXPECT_EQ(TCMSDB_ProcPresent(lib_, "Since"), 0);
    EXPECT_EQ(TCMSDB_ProcGetFilePath(lib_, "since.ICC"), (profiles_ / "Since.icc").string());
    for (const char* name : {"Earlier.icc", "By hand.icc"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(timesListed(name), 1);
        EXPECT_EQ(timesListed(std::string(name) + ".icc"), 0);
        EXPECT_EQ(TCMSDB_ProcGetFilePath(lib_, name), (profiles_ / (std::string(name) + ".icc")).string());
        TProc* p = TCMS_ProcDBNew(lib_, name);
        ASSERT_NE(p, nullptr) << error_get();
        EXPECT_STREQ(TCMS_ProcGetName(p), name);
        EXPECT_EQ(TCMS_ProcSave(p, name, true, nullptr, nullptr), 0) << error_get();
        TCMS_ProcKill(p);
    }
    TProc* shouted = TCMS_ProcDBNew(lib_, "EARLIER.ICC");
    ASSERT_NE(shouted, nullptr);
    EXPECT_STREQ(TCMS_ProcGetName(shouted), "Earlier.icc");
    TCMS_ProcKill(shouted);
    // The saves wrote the files there were, plus the sidecar of the one
    // that had none.
    std::set<std::string> expected = before;
    expected.insert("By hand.icc.ini");
    EXPECT_EQ(files(), expected);
    ASSERT_EQ(TCMSDB_ProcRem(lib_, "Earlier.icc"), 0) << error_get();
    EXPECT_FALSE(fs::exists(profiles_ / "Earlier.icc.icc"));
    EXPECT_FALSE(fs::exists(profiles_ / "Earlier.icc.ini"));
    EXPECT_EQ(timesListed("Earlier.icc"), 0);
}

// "X" and "X.icc" would have one ICC file: whichever is there, the other is
// refused with the reason, and the stored one keeps its file.
TEST_F(ProfileFiles, ANameAndTheSameNameWithTheExtensionCannotBothBeAdded)
{
    const struct
    {
        const char* stored;
        const char* refused;
    } cases[] = {
        {"Press", "Press.icc"}, {"Press.icc", "Press"},         {"Press", "press.ICC"},
        {"Press.icc", "PRESS"}, {"Press.icc", "Press.icc.icc"}, {"Press.icc.icc", "Press.icc"},
    };
    const struct
    {
        const char* how;
        Add add;
    } adders[] = {{"ICC import", &ProfileFiles::importIcc},
                  {"copy", &ProfileFiles::copyOfOffset},
                  {"new profile", &ProfileFiles::addProfile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.refused);
        ASSERT_EQ(copyOfOffset(c.stored), 0) << error_get();
        const std::string file = TCMSDB_ProcGetFilePath(lib_, c.stored);
        ASSERT_FALSE(file.empty());
        const std::string bytes = FileText(file);
        const std::set<std::string> before = files();
        const std::vector<std::string> listedBefore = listed();
        for (const auto& a : adders) {
            SCOPED_TRACE(a.how);
            EXPECT_NE((this->*a.add)(c.refused), 0);
            EXPECT_EQ(std::string(error_get()),
                      std::string("a profile of that name with or without the extension .icc exists: ") + c.stored);
            EXPECT_EQ(files(), before);
            EXPECT_EQ(FileText(file), bytes);
            EXPECT_EQ(TCMSDB_ProcPresent(lib_, c.refused), 0);
            EXPECT_EQ(listed(), listedBefore);
        }
        ASSERT_EQ(TCMSDB_ProcRem(lib_, c.stored), 0) << error_get();
    }
}

// Every profile the demo library is built with is whole; a file cut short
// is refused by the ICC import before anything of it is stored.
TEST_F(ProfileFiles, AnIccFileCutShortIsNotImported)
{
    int checked = 0;
    for (const auto& e : fs::directory_iterator(profiles_)) {
        const std::string extension = e.path().extension().string();
        if (extension != ".icc" && extension != ".icm")
            continue;
        const huecore::IccFileDamage damage = huecore::iccFileDamage(FileText(e.path()));
        EXPECT_EQ(damage.kind, huecore::IccFileDamage::None)
            << e.path().filename() << ": " << huecore::iccFileDamageText(damage);
        ++checked;
    }
    EXPECT_GT(checked, 3);

    const std::string whole = FileText(icc_);
    std::ofstream(icc_, std::ios::binary | std::ios::trunc) << whole.substr(0, 20000);
    const std::set<std::string> before = files();
    EXPECT_NE(importIcc("Damaged.icc"), 0);
    EXPECT_EQ(std::string(error_get()), "not a whole ICC profile: " + icc_.string()
                                            + ": the file holds 20000 bytes but "
                                              "its header gives "
                                            + std::to_string(whole.size()) + ": it is cut short or damaged");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(TCMSDB_ProcPresent(lib_, "Damaged.icc"), 0);
}

// Each file the library reads by a name it is given: a pipe, a folder or a
// device there is refused at once, with the file's name and why; a regular
// file, or a link to one, is read.
TEST_F(ProfileFiles, ANamedFileThatIsNoRegularFileIsRefusedByNameAtOnce)
{
    const auto said = [](bool done, const char* error) {
        return done ? std::string("read") : "refused: " + std::string(error ? error : "");
    };
    struct Reader
    {
        const char* what;
        std::function<std::string(const fs::path&)> read;
        std::string context; // before the file's name in the refusal
    };
    const Reader readers[] = {
        {"the kind of an archive",
         [&](const fs::path& p) {
             return said(TCMSDB_GetArchiveType(p.c_str()) == TCMS::ArchiveIccProfile, error_get());
         },
         "TCMSDB_GetArchiveType: "},
        {"an ICC profile to import",
         [&](const fs::path& p) {
             const std::string name = p.filename() == "link.icc" ? "Linked" : "Imported";
             return said(TCMS_ProcNewImportICC(lib_, name.c_str(), p.c_str()), error_get());
         },
         "not a readable ICC profile: "},
        {"a package",
         [&](const fs::path& p) {
             int type = 0;
             std::string name;
             std::vector<std::pair<std::string, std::string>> entries;
             char error[1024] = {};
             return said(TCMSDB_ReadPackage(p.c_str(), &type, name, entries, error) == 0, error);
         },
         "cannot open package: "},
        {"a CGATS chart", [&](const fs::path& p) { return said(TCMS_CGATSLoad(p.c_str()), error_get()); },
         "TCMS_CGATSLoad: "},
        {"a process file", [&](const fs::path& p) { return said(TCMS_ProcFileLoad(p.c_str()), error_get()); },
         "TCMS_ProcFileLoad: "},
        {"a cache file", [&](const fs::path& p) { return said(TCMS_CacheFileNew(p.c_str(), 0), error_get()); },
         "cannot read cache file: "},
    };
    // A link to a real profile is read as the profile.
    fs::create_symlink(icc_, dir_ / "link.icc");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(readers[i].what);
        const auto run = zq_test_scratch::RunGuarded([&] { return readers[i].read(dir_ / "link.icc"); });
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.said, "read");
    }
    for (const auto& n : zq_test_scratch::NotFiles()) {
        const fs::path at = dir_ / n.what;
        n.place(at);
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.what) + " as " + n.what);
            const auto run = zq_test_scratch::RunGuarded([&] { return r.read(at); });
            EXPECT_TRUE(run.ended) << "the reader waited";
            EXPECT_EQ(run.said, "refused: " + r.context + "'" + at.string() + "' is not a regular file");
        }
    }
    EXPECT_EQ(TCMSDB_ProcPresent(lib_, "Imported"), 0);
}

// A stored profile whose ICC file a hostile folder keeps swapping for a
// pipe: each open of the profile reads it whole or refuses the pipe as not
// a regular file, and none waits on it or takes it for a damaged profile.
TEST_F(ProfileFiles, AProfileSwappedForAPipeIsOpenedWholeOrRefusedAsNotARegularFile)
{
    const fs::path file = profiles_ / "Offset CMYK.icc";
    ASSERT_TRUE(fs::is_regular_file(file));
    PipeSwapper swapper(file.string());
    ASSERT_TRUE(swapper.ready());
    swapper.awaitFirstSwap();
    for (int i = 0; i < 300; ++i) {
        if (TProc* p = TCMS_ProcDBNew(lib_, "Offset CMYK")) {
            EXPECT_EQ(TCMS_ProcGetChannels(p), 4) << "attempt " << i;
            TCMS_ProcKill(p);
        } else {
            EXPECT_EQ(std::string(error_get()),
                      "profile unreadable: Offset CMYK: '" + file.string() + "' is not a regular file")
                << "attempt " << i;
        }
    }
}

// Opening a large profile reads its header and tag table, not the whole
// file (listing the colour settings opens every profile); its tags are read
// later from the file it was opened from, also once another file has taken
// its name, and a small profile holds no file open at all.
TEST_F(ProfileFiles, AnOpenedProfileReadsItsTagsFromTheFileItWasOpenedFrom)
{
    const fs::path large = profiles_ / "Offset CMYK.icc";
    ASSERT_GT(fs::file_size(large), huecore::kWholeIccFileBytes);
    std::string problem;
    cmsHPROFILE profile = huecore::openIccFile(large.string(), problem);
    ASSERT_TRUE(profile) << problem;
    // Another profile, of three channels, put in its place as a save does.
    cmsHPROFILE rgb = cmsCreate_sRGBProfile();
    ASSERT_TRUE(cmsSaveProfileToFile(rgb, (dir_ / "swap.icc").c_str()));
    cmsCloseProfile(rgb);
    fs::rename(dir_ / "swap.icc", large);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    ASSERT_TRUE(toLab);
    const double paper[4] = {0, 0, 0, 0};
    const double solid[4] = {0, 0, 0, 100};
    cmsCIELab white{}, black{};
    cmsDoTransform(toLab, paper, &white, 1);
    cmsDoTransform(toLab, solid, &black, 1);
    EXPECT_GT(white.L, 80.0);
    EXPECT_LT(black.L, 40.0);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    EXPECT_EQ(cmsChannelsOf(cmsGetColorSpace(profile)), 4u);
    cmsCloseProfile(profile);

    // The file now under the name is small: read whole, its file let go.
    ASSERT_LE(fs::file_size(large), huecore::kWholeIccFileBytes);
    profile = huecore::openIccFile(large.string(), problem);
    ASSERT_TRUE(profile) << problem;
    fs::remove(large);
    EXPECT_EQ(cmsChannelsOf(cmsGetColorSpace(profile)), 3u);
    EXPECT_TRUE(cmsIsTag(profile, cmsSigRedColorantTag));
    EXPECT_TRUE(cmsReadTag(profile, cmsSigRedColorantTag));
    cmsCloseProfile(profile);
}

// An ICC file is opened up to a bound: one of exactly the bound opens,
// one a byte larger is refused by name and why; bytes that are no profile
// are told apart from a file that cannot be read.
TEST_F(ProfileFiles, AnIccFileIsOpenedUpToItsBound)
{
    const fs::path file = profiles_ / "Offset CMYK.icc";
    const std::uint64_t size = fs::file_size(file);
    std::string problem;
    cmsHPROFILE profile = huecore::openIccFile(file.string(), problem, size);
    EXPECT_TRUE(profile);
    EXPECT_EQ(problem, "");
    if (profile)
        cmsCloseProfile(profile);
    EXPECT_FALSE(huecore::openIccFile(file.string(), problem, size - 1));
    EXPECT_EQ(problem, "'" + file.string() + "' is larger than " + std::to_string(size - 1) + " bytes");
    std::ofstream(dir_ / "notes.icc") << "no profile";
    EXPECT_FALSE(huecore::openIccFile((dir_ / "notes.icc").string(), problem));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(huecore::kMaxIccFileBytes, 256ull << 20);
}

namespace {

// The raw bytes of the extended-gamut tag ('xgmt') of an ICC file, read
// with Little CMS apart from the library; empty without the tag.
std::string extendedGamutTagOf(const fs::path& file)
{
    cmsHPROFILE h = cmsOpenProfileFromFile(file.c_str(), "r");
    if (!h)
        return "no profile";
    std::string bytes;
    const cmsTagSignature tag = cmsTagSignature(0x78676d74);
    if (cmsIsTag(h, tag)) {
        bytes.resize(cmsReadRawTag(h, tag, nullptr, 0));
        cmsReadRawTag(h, tag, bytes.data(), cmsUInt32Number(bytes.size()));
    }
    cmsCloseProfile(h);
    return bytes;
}

} // namespace

// A profile given an extended-gamut identifier carries the private tag in
// its own ICC file, and the question is answered from the ICC data a
// handle reads, not from the sidecar: a copy of the file imported from
// elsewhere has the tag without any identifier, a profile without the tag
// has none.
TEST_F(ProfileFiles, TheExtendedGamutTagIsWrittenIntoTheIccFileAndReadFromIt)
{
    EXPECT_EQ(TCMS_ProcIsICCProcWithPrivateTag(nullptr), 0);
    ASSERT_EQ(addProfile("Wide Press"), 0);
    TProc* wide = TCMS_ProcDBNew(lib_, "Wide Press");
    ASSERT_TRUE(wide);
    EXPECT_EQ(TCMS_ProcIsICCProcWithPrivateTag(wide), 0);
    EXPECT_EQ(extendedGamutTagOf(profiles_ / "Wide Press.icc"), "");
    ASSERT_EQ(TCMS_ProcSetOctavaneID(wide, "OCT-42"), 0) << error_get();
    EXPECT_EQ(TCMS_ProcIsICCProcWithPrivateTag(wide), 1);
    TCMS_ProcKill(wide);
    // 'text', four reserved bytes, the identifier and its zero.
    EXPECT_EQ(extendedGamutTagOf(profiles_ / "Wide Press.icc"), std::string("text\0\0\0\0OCT-42\0", 15));
    wide = TCMS_ProcDBNew(lib_, "Wide Press");
    ASSERT_TRUE(wide);
    EXPECT_EQ(TCMS_ProcIsICCProcWithPrivateTag(wide), 1);
    EXPECT_STREQ(TCMS_ProcGetOctavaneID(wide), "OCT-42");
    TCMS_ProcKill(wide);

    // Files from outside: the tag as the library writes it, and tags that
    // are not it.
    struct Case
    {
        const char* name;
        std::string tag; // empty: none written
        int answer;
    };
    const Case cases[] = {
        {"Copied Wide Press", extendedGamutTagOf(profiles_ / "Wide Press.icc"), 1},
        {"Shortest Id", std::string("text\0\0\0\0X\0", 10), 1},
        {"No Tag", "", 0},
        {"Empty Id", std::string("text\0\0\0\0\0", 9), 0},
        {"Other Type", std::string("desc\0\0\0\0OCT-42\0", 15), 0},
        {"Cut Short", std::string("text\0\0\0\0", 8), 0},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / (std::string(c.name) + ".icc");
        cmsHPROFILE h = cmsOpenProfileFromFile(icc_.c_str(), "r");
        ASSERT_TRUE(h);
        if (!c.tag.empty())
            ASSERT_TRUE(cmsWriteRawTag(h, cmsTagSignature(0x78676d74), c.tag.data(), cmsUInt32Number(c.tag.size())));
        ASSERT_TRUE(cmsSaveProfileToFile(h, file.c_str()));
        cmsCloseProfile(h);
        TProc* imported = TCMS_ProcNewImportICC(lib_, c.name, file.c_str());
        ASSERT_TRUE(imported) << c.name << ": " << error_get();
        EXPECT_EQ(TCMS_ProcGetOctavaneID(imported), nullptr) << c.name;
        EXPECT_EQ(TCMS_ProcIsICCProcWithPrivateTag(imported), c.answer) << c.name;
        TCMS_ProcKill(imported);
    }
}

// The mark changes the bytes of the ICC file: a file that carries the
// checksum of its profile (the header's profile ID) carries that of its
// new bytes, as Little CMS computes it; one without gets none.
TEST_F(ProfileFiles, TheExtendedGamutTagKeepsTheProfilesChecksumTrue)
{
    const auto headerId = [](cmsHPROFILE h) {
        cmsUInt8Number id[16] = {};
        cmsGetHeaderProfileID(h, id);
        return std::string(reinterpret_cast<const char*>(id), sizeof id);
    };
    const std::string none(16, '\0');
    for (const bool withChecksum : {false, true}) {
        const std::string name = withChecksum ? "Checked Press" : "Unchecked Press";
        const fs::path file = dir_ / (name + ".icc");
        cmsHPROFILE h = cmsOpenProfileFromFile(icc_.c_str(), "r");
        ASSERT_TRUE(h);
        if (withChecksum)
            ASSERT_TRUE(cmsMD5computeID(h));
        else
            cmsSetHeaderProfileID(h, reinterpret_cast<cmsUInt8Number*>(const_cast<char*>(none.data())));
        ASSERT_TRUE(cmsSaveProfileToFile(h, file.c_str()));
        cmsCloseProfile(h);
        TProc* p = TCMS_ProcNewImportICC(lib_, name.c_str(), file.c_str());
        ASSERT_TRUE(p) << error_get();
        ASSERT_EQ(TCMS_ProcSetOctavaneID(p, "OCT-5"), 0) << error_get();
        TCMS_ProcKill(p);
        cmsHPROFILE marked = cmsOpenProfileFromFile((profiles_ / (name + ".icc")).c_str(), "r");
        ASSERT_TRUE(marked) << name;
        const std::string stored = headerId(marked);
        if (withChecksum) {
            ASSERT_TRUE(cmsMD5computeID(marked));
            EXPECT_EQ(stored, headerId(marked)) << name;
            EXPECT_NE(stored, none) << name;
        } else {
            EXPECT_EQ(stored, none) << name;
        }
        cmsCloseProfile(marked);
    }
}
