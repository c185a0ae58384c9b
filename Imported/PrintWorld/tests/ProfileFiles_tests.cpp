/*
 * Checks that openProfileFile opens what Little CMS opens from the same path, refuses what it
 * refuses and converts to the same values. A CMYK profile generated in memory is written to a
 * scratch folder, whole or damaged, and in most comparisons opened both ways. labOf turns a handle
 * into a flat list of Lab numbers, so profiles are compared by what they convert and not only by
 * their header. Further tests overwrite the file after opening, or use paths that are links,
 * folders or no regular files.
 */
#include "Imported/PrintWorld/ProfileFiles.h"
#include "Imported/PrintWorld/tests/CmykProfiles.h"
#include "cmake/testmain/ZqNotFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A CMYK output profile with a table that is not linear in any channel, so
// a conversion that read a wrong byte of it would show.
int sampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    double k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = in[i] / 65535.0;
    // No ink gives Lab 95, 0, 0. Full ink in the first channel alone gives L = 95 * 0.7 = 66.5, a
    // = -35 and b = -50; full ink in the last alone gives L = 95 * 0.2 = 19.
    cmsCIELab lab{95.0 * (1.0 - 0.3 * k[0] * k[0]) * (1.0 - 0.2 * k[1]) * (1.0 - 0.1 * k[2]) * (1.0 - 0.8 * k[3]),
                  70.0 * k[1] - 35.0 * k[0] * (1.0 - k[3]), 90.0 * k[2] * k[2] - 50.0 * k[0]};
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

std::vector<char> cmykProfileBytes()
{
    cmsHPROFILE p = printworld::testing::cmykTableProfile(sampleCmyk, nullptr, 9);
    cmsUInt32Number size = 0;
    // With no buffer the call only reports the size needed; the second call fills a buffer of that
    // size.
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<char> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// Lab of a few CMYK values through the profile, or empty when no transform
// can be made of it.
std::vector<double> labOf(cmsHPROFILE profile)
{
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The double CMYK format takes percentages from 0 to 100, not fractions. The profile stays the
    // caller's to close.
    cmsHTRANSFORM t =
        cmsCreateTransform(profile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    // The transform does not need the Lab profile once it is made, so closing here covers the
    // failure path as well.
    cmsCloseProfile(lab);
    if (!t)
        return {};
    const double in[][4] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {13, 71, 29, 0}, {40, 40, 40, 100}, {87, 3, 55, 21}};
    std::vector<double> out;
    for (const auto& c : in) {
        cmsCIELab l;
        cmsDoTransform(t, c, &l, 1);
        out.insert(out.end(), {l.L, l.a, l.b});
    }
    cmsDeleteTransform(t);
    return out;
}

class ProfileFiles : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = zq_test_scratch::MakeFolder("profilefiles-"); }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::vector<char>& bytes) const
    {
        const fs::path file = m_dir / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file.string();
    }

    fs::path m_dir;
};

TEST_F(ProfileFiles, ConvertsExactlyAsTheProfileOpenedFromItsFile)
{
    const std::string file = write("cmyk.icc", cmykProfileBytes());
    cmsHPROFILE fromFile = cmsOpenProfileFromFile(file.c_str(), "r");
    cmsHPROFILE fromBytes = printworld::openProfileFile(file);
    // Stops the test here, since the calls below need both handles.
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(cmsGetColorSpace(fromBytes), cmsGetColorSpace(fromFile));
    EXPECT_EQ(cmsGetPCS(fromBytes), cmsGetPCS(fromFile));
    EXPECT_EQ(cmsGetDeviceClass(fromBytes), cmsGetDeviceClass(fromFile));
    EXPECT_EQ(cmsGetEncodedICCversion(fromBytes), cmsGetEncodedICCversion(fromFile));
    const std::vector<double> expected = labOf(fromFile);
    // Five colours of three values make 15. Without this check, two failed transforms would give
    // two empty lists and pass as equal.
    ASSERT_EQ(expected.size(), 15u);
    EXPECT_EQ(labOf(fromBytes), expected) << "every value bit for bit";
    cmsCloseProfile(fromFile);
    cmsCloseProfile(fromBytes);
}

TEST_F(ProfileFiles, KeepsNoHoldOnTheFile)
{
    const std::string file = write("cmyk.icc", cmykProfileBytes());
    cmsHPROFILE reference = cmsOpenProfileFromFile(file.c_str(), "r");
    const std::vector<double> expected = labOf(reference);
    // The expected values are taken and this handle closed before the file is overwritten, so they
    // come from the intact profile.
    cmsCloseProfile(reference);
    cmsHPROFILE profile = printworld::openProfileFile(file);
    ASSERT_NE(profile, nullptr);
    // The file overwritten in place, as a careless writer would, after the
    // profile was opened: what was read stays what converts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    // The transform is made only now, after the overwrite, so table data that Little CMS loads on
    // demand must not come from the file.
    EXPECT_EQ(labOf(profile), expected);
    cmsCloseProfile(profile);
}

// Whatever Little CMS refuses to open from the file is refused here too, and
// a damaged profile that opens fails where the file's would.
TEST_F(ProfileFiles, RefusesWhatTheFileWouldNotOpenAs)
{
    const std::vector<char> good = cmykProfileBytes();
    // Keeps the first n bytes; n may not exceed the size of the good profile.
    auto cut = [&](std::size_t n) { return std::vector<char>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    auto signedAs = [&](const char* signature) {
        std::vector<char> b = good;
        // Copies exactly four bytes over the signature field of the ICC header, so a signature of
        // zero characters works too.
        std::copy(signature, signature + 4, b.begin() + 36);
        return b;
    };
    std::vector<char> sizeTooLarge = good;
    // The header starts with the profile size, high byte first, so this declares at least
    // 0x7f000000 bytes, about 2 GB.
    sizeTooLarge[0] = char(0x7f);
    std::vector<char> longer = good;
    longer.insert(longer.end(), 1000, '\0');
    const struct
    {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than a header", cut(127)},
        {"the header alone", cut(128)},
        {"header and tag count cut", cut(130)},
        {"tags cut short", cut(good.size() / 2)},
        {"last byte missing", cut(good.size() - 1)},
        {"wrong signature", signedAs("ascp")},
        {"no signature", signedAs("\0\0\0\0")},
        {"declared size past the end", sizeTooLarge},
        {"bytes after the profile", longer},
        {"text", std::vector<char>(300, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reuses the name, and opening the stream truncates what the case before left.
        const std::string file = write("case.icc", c.bytes);
        cmsHPROFILE fromFile = cmsOpenProfileFromFile(file.c_str(), "r");
        cmsHPROFILE fromBytes = printworld::openProfileFile(file);
        // Little CMS decides the outcome: the table does not say which cases open, only that both
        // ways must agree.
        EXPECT_EQ(fromBytes == nullptr, fromFile == nullptr);
        // Equal lists may both be empty here, which is how a profile that opens but yields no
        // transform passes.
        if (fromFile && fromBytes)
            EXPECT_EQ(labOf(fromBytes), labOf(fromFile));
        if (fromFile)
            cmsCloseProfile(fromFile);
        if (fromBytes)
            cmsCloseProfile(fromBytes);
    }
    EXPECT_EQ(printworld::openProfileFile((m_dir / "missing.icc").string()), nullptr);
    EXPECT_EQ(printworld::openProfileFile(m_dir.string()), nullptr) << "a folder";
    EXPECT_EQ(printworld::openProfileFile(""), nullptr);
}

// A device's profile named by the user: a pipe, a folder or a device there
// is no profile, and is not waited on; a link to a profile is one.
TEST_F(ProfileFiles, APipeFolderOrDeviceIsNoProfileAndALinkToOneIs)
{
    const std::string file = write("real.icc", cmykProfileBytes());
    fs::create_symlink(file, m_dir / "link.icc");
    const auto opens = [](const fs::path& path) {
        cmsHPROFILE profile = printworld::openProfileFile(path.string());
        if (profile)
            cmsCloseProfile(profile);
        // The handle is closed by now; only whether it was null is still looked at.
        return std::string(profile ? "a profile" : "none");
    };
    // The link goes through the same guarded run as the paths below, which shows that the guard
    // itself does not turn a good profile into none.
    const auto linked = zq_test_scratch::RunGuarded([&] { return opens(m_dir / "link.icc"); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "a profile");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(m_dir, opens)) {
        SCOPED_TRACE(r.what);
        // Checked apart from the answer, so that an open that hangs is told from one that wrongly
        // succeeds.
        EXPECT_TRUE(r.run.ended) << "the profile was waited on";
        EXPECT_EQ(r.run.said, "none");
    }
}

} // namespace
