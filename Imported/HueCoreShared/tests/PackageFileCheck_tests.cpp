// Packages cut short or with bytes after their end: told apart from files of
// another kind, with what is wrong; a whole package stays what it is.
#include "Imported/HueCoreShared/PackageFileCheck.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PackageFileCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = zq_test_scratch::MakeFolder("package-check-"); }
    void TearDown() override { fs::remove_all(m_dir); }

    // A package of the kind whose entry is large enough to be cut anywhere.
    std::string package(int kind)
    {
        const fs::path path = m_dir / ("whole-" + std::to_string(kind) + ".prc");
        std::string data;
        for (int i = 0; i < 2000; ++i)
            data += std::to_string(i * 7919 % 10007) + ' ';
        EXPECT_EQ(TCMSDB_WritePackage(path.string().c_str(), kind, "Travel", {{"data", data}}), 0);
        return readAll(path);
    }
    std::string file(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        writeAll(path, bytes);
        return path.string();
    }

    fs::path m_dir;
};

TEST_F(PackageFileCheckTest, APackageCutShortIsInvalidWithTheReasonAsEveryKindIs)
{
    using Damage = huecore::PackageFileDamage;
    for (const int kind :
         {TCMS::ArchiveInkBook, TCMS::ArchiveProfile, TCMS::ArchiveClassicStrategy, TCMS::ArchiveExtendedGamutStrategy,
          TCMS::ArchiveDigitalStrategy, TCMS::ArchiveChartLayout}) {
        const std::string whole = package(kind);
        ASSERT_GT(whole.size(), 200u);
        // clang-format off
        const struct { const char* cut; std::size_t keep; } cuts[] = {
            {"one byte short",          whole.size() - 1},
            {"the end record cut",      whole.size() - 10},
            {"in the middle",           whole.size() / 2},
            {"after the first header",  40},
        };
        // clang-format on
        for (const auto& c : cuts) {
            SCOPED_TRACE(std::to_string(kind) + ", " + c.cut);
            const std::string path = file("cut.prc", whole.substr(0, c.keep));
            EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), TCMS::ArchiveInvalid);
            const Damage damage = huecore::packageFileDamage(path);
            EXPECT_EQ(damage.kind, Damage::NoEndRecord);
            EXPECT_EQ(damage.fileSize, c.keep);
            const std::string reason = "the file holds " + std::to_string(c.keep)
                                       + " bytes and ends before the archive's table of contents: it is cut "
                                         "short or damaged";
            EXPECT_EQ(huecore::packageFileDamageText(damage), reason);
            EXPECT_EQ(std::string(error_get()), "TCMSDB_GetArchiveType: " + path + ": " + reason);
        }
    }
}

TEST_F(PackageFileCheckTest, BytesAfterTheEndAreReadAsFarAsAZipReaderLooks)
{
    const std::string whole = package(TCMS::ArchiveInkBook);
    using Damage = huecore::PackageFileDamage;
    // A reader finds the end record within the last 65,535 bytes.
    const std::size_t reach = std::size_t(huecore::kZipLongestComment);
    // clang-format off
    const struct { std::size_t extra; int type; Damage::Kind kind; } cases[] = {
        {0,                                 TCMS::ArchiveInkBook, Damage::None},
        {1000,                              TCMS::ArchiveInkBook, Damage::None},
        {reach - huecore::kZipEndRecordBytes, TCMS::ArchiveInkBook, Damage::None},
        {reach,                             TCMS::ArchiveInvalid, Damage::BytesAfterEnd},
        {70000,                             TCMS::ArchiveInvalid, Damage::BytesAfterEnd},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const std::string path = file("longer.prc", whole + std::string(c.extra, 'x'));
        EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), c.type);
        const Damage damage = huecore::packageFileDamage(path);
        EXPECT_EQ(damage.kind, c.kind);
        int type = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        EXPECT_EQ(TCMSDB_ReadPackage(path.c_str(), &type, name, entries, error) == 0, c.kind == Damage::None) << error;
        if (c.kind == Damage::BytesAfterEnd) {
            EXPECT_EQ(damage.bytesAfterEnd, c.extra);
            EXPECT_EQ(huecore::packageFileDamageText(damage),
                      "the file holds " + std::to_string(c.extra)
                          + " bytes after the end of the archive: it is damaged");
        } else {
            EXPECT_EQ(type, TCMS::ArchiveInkBook);
            EXPECT_EQ(name, "Travel");
        }
    }
}

TEST_F(PackageFileCheckTest, FilesOfAnotherKindStayUnknownAndADamagedManifestIsNamed)
{
    using Damage = huecore::PackageFileDamage;
    std::string whole = package(TCMS::ArchiveChartLayout);
    const std::string text = file("notes.prc", "Not an archive at all, only a few words of text.\n");
    EXPECT_EQ(TCMSDB_GetArchiveType(text.c_str()), TCMS::ArchiveUnknown);

    // A whole ZIP file without a manifest is some other program's archive.
    const fs::path other = m_dir / "other.zip";
    ASSERT_EQ(TCMSDB_WritePackage(other.string().c_str(), 2, "x", {}), 0);
    {
        // Written by hand: the package writer always adds the manifest.
        const std::string bytes = readAll(other);
        std::string renamed = bytes;
        for (std::size_t at = renamed.find("manifest"); at != std::string::npos; at = renamed.find("manifest", at))
            renamed.replace(at, 8, "readme.t");
        writeAll(other, renamed);
    }
    EXPECT_EQ(TCMSDB_GetArchiveType(other.string().c_str()), TCMS::ArchiveUnknown);
    EXPECT_EQ(huecore::packageFileDamage(other.string()).kind, Damage::None);

    // The manifest's stored bytes changed: its checksum no longer matches.
    const std::size_t header = whole.find("manifest");
    ASSERT_NE(header, std::string::npos);
    whole[header + 8 + 2] = char(whole[header + 8 + 2] ^ 0x55);
    const std::string damaged = file("damaged.prc", whole);
    EXPECT_EQ(TCMSDB_GetArchiveType(damaged.c_str()), TCMS::ArchiveInvalid);
    const Damage damage = huecore::packageFileDamage(damaged);
    EXPECT_EQ(damage.kind, Damage::EntryDamaged);
    EXPECT_EQ(huecore::packageFileDamageText(damage), "the archive's entry 'manifest' is damaged");
}

} // namespace
