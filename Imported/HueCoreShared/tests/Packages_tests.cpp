// Reading packages that hold more than an export of the program writes, one
// entry name twice or a damaged entry: refused with the reason, nothing
// returned.
#include "Imported/HueCoreShared/Packages.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/PackageFileCheck.h"
#include "Imported/WideFileShared/tests/PipeSwapper.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Entry
{
    std::string name;
    std::string data;
    // Raw entries carry data deflated beforehand, with this stated size.
    unsigned long long statedSize = 0;
    uLong crc = 0;
};

// Deflated zero bytes, for entries that state a large size cheaply.
Entry zeros(const std::string& name, unsigned long size)
{
    Entry entry{name, {}, size, crc32(0L, Z_NULL, 0)};
    const std::string block(size, '\0');
    entry.crc = crc32(entry.crc, reinterpret_cast<const Bytef*>(block.data()), uInt(block.size()));
    uLongf length = compressBound(uLong(size));
    std::string out(length, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    z.avail_in = uInt(block.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    entry.data = out;
    return entry;
}

void writeZip(const std::string& path, const std::vector<Entry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        const bool raw = e.statedSize > 0;
        ASSERT_EQ(zipOpenNewFileInZip2(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, raw ? 1 : 0),
                  ZIP_OK);
        if (!e.data.empty())
            ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size())), ZIP_OK);
        ASSERT_EQ(raw ? zipCloseFileInZipRaw64(zip, e.statedSize, e.crc) : zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

} // namespace

TEST(Packages, TooLargeOrDuplicatedPackagesAreRefusedWithTheReason)
{
    const std::string path = ::testing::TempDir() + "hostile-package.zip";
    const Entry manifest{"manifest", "ArchiveType=3\nName=book\n"};
    const Entry fifteenMiB = zeros("part", 15ul << 20);
    std::vector<Entry> tooMuch{manifest};
    for (int i = 0; i < 9; ++i) {
        tooMuch.push_back(fifteenMiB);
        tooMuch.back().name = "part" + std::to_string(i);
    }
    std::vector<Entry> justEnough(tooMuch.begin(), tooMuch.begin() + 9);
    const std::string longName(300, 'n');
    // An entry whose bytes are not those its checksum was made of.
    Entry damaged = zeros("book", 4096);
    damaged.crc ^= 1;
    // clang-format off
    const struct { const char* what; std::vector<Entry> entries; const char* reason; } cases[] = {
        {"two books", {manifest, {"book", "one"}, {"book", "two"}}, "package holds the entry \"book\" twice"},
        {"two manifests", {manifest, {"book", "one"}, {"manifest", "ArchiveType=1\nName=other\n"}},
         "package holds the entry \"manifest\" twice"},
        {"too much in all", tooMuch, "package unpacks to more than 134217728 bytes"},
        {"long name", {manifest, {longName, "x"}, {longName.substr(0, 255) + "y", "x"}}, "package entry cannot be read"},
        {"a damaged entry", {manifest, damaged}, "package entry \"book\" is damaged"},
        {"just enough", justEnough, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        writeZip(path, c.entries);
        int kind = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        const int status = TCMSDB_ReadPackage(path.c_str(), &kind, name, entries, error);
        if (*c.reason == '\0') {
            EXPECT_EQ(status, 0) << c.what << ": " << error;
            EXPECT_EQ(entries.size(), c.entries.size() - 1) << c.what;
            continue;
        }
        EXPECT_NE(status, 0) << c.what;
        EXPECT_EQ(std::string(error), std::string(c.reason) + ": " + path) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
        EXPECT_TRUE(name.empty()) << c.what;
    }
    std::remove(path.c_str());
}

// A package whose name a hostile folder keeps swapping for a pipe: each
// reader reads the package whole or refuses the pipe as the one reader
// does ("is not a regular file"), and none waits on the pipe or reads it as
// a package that is damaged or empty.
TEST(Packages, APackageSwappedForAPipeIsReadWholeOrRefusedAsNotARegularFile)
{
    const std::filesystem::path folder = zq_test_scratch::MakeFolder("package-swap-");
    const std::string path = (folder / "Book.prc").string();
    ASSERT_EQ(TCMSDB_WritePackage(path.c_str(), 2, "Book", {{"book", std::string(5000, 'b')}}), 0);
    const std::string refusal = "'" + path + "' is not a regular file";
    PipeSwapper swapper(path);
    ASSERT_TRUE(swapper.ready());
    swapper.awaitFirstSwap();
    int read = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        int kind = 0;
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        char error[1024] = {};
        if (TCMSDB_ReadPackage(path.c_str(), &kind, name, entries, error) == 0) {
            ++read;
            EXPECT_EQ(kind, 2);
            EXPECT_EQ(name, "Book");
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].second, std::string(5000, 'b'));
        } else {
            ++refused;
            EXPECT_EQ(std::string(error), "cannot open package: " + refusal) << "attempt " << i;
        }

        const int type = TCMSDB_GetArchiveType(path.c_str());
        if (type != 2)
            EXPECT_EQ(std::string(error_get()), "TCMSDB_GetArchiveType: " + refusal) << "attempt " << i;

        const huecore::PackageFileDamage damage = huecore::packageFileDamage(path);
        if (damage.kind != huecore::PackageFileDamage::None) {
            EXPECT_EQ(damage.kind, huecore::PackageFileDamage::Unreadable) << "attempt " << i;
            EXPECT_EQ(huecore::packageFileDamageText(damage), refusal) << "attempt " << i;
        }
    }
    swapper.stop();
    RecordProperty("packagesRead", read);
    RecordProperty("pipesRefused", refused);
}
