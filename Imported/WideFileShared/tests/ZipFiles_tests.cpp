// Archives read through a descriptor the reader opened: never by the name.
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Imported/WideFileShared/ZipFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>
#include <unistd.h>

namespace {

// Makes an archive with a single deflated entry. The ASSERT macros leave the function with a plain
// return, so it has to be void.
void writeArchive(const std::string& path, const std::string& entry, const std::string& bytes)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    // zipClose writes the central directory, by which readers find the entries, so the archive
    // cannot be read before this.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

} // namespace

// Once the reader has opened it, the archive is read from the descriptor
// alone: another file put at the name, and the name removed, change nothing;
// the descriptor stays the caller's.
TEST(ZipFiles, AnArchiveIsReadFromTheDescriptorNotAgainByItsName)
{
    const std::string folder = zq_test_scratch::MakeFolder("zip-files-").string();
    const std::string path = folder + "/book.zip";
    writeArchive(path, "book", std::string(70000, 'b'));
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Failed;
    std::string why;
    // The descriptor is taken before the name changes hands. From here on it alone keeps the first
    // archive's file alive.
    const int fd = WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, result, why);
    ASSERT_GE(fd, 0) << why;
    writeArchive(folder + "/other.zip", "other", "o");
    // The rename puts another archive at the name and the unlink then removes it, so opening the
    // name again would fail.
    ASSERT_EQ(::rename((folder + "/other.zip").c_str(), path.c_str()), 0);
    ASSERT_EQ(::unlink(path.c_str()), 0);

    // The second round shows that unzClose left fd open, and that nothing the first round did to
    // it matters to a new reader.
    for (int round = 0; round < 2; ++round) {
        unzFile zip = WideFile::OpenZipOnDescriptor(fd);
        ASSERT_NE(zip, nullptr) << round;
        ASSERT_EQ(unzLocateFile(zip, "book", 1), UNZ_OK);
        ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
        // The buffer is larger than the entry, so a count of 70000 means the entry ended there and
        // the buffer did not cut it.
        std::string bytes(80000, '\0');
        const int read = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        // After an entry was read to its end, closing it also compares the checksum, so UNZ_OK
        // vouches for the bytes as well.
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
        EXPECT_EQ(read, 70000);
        EXPECT_EQ(bytes.substr(0, 70000), std::string(70000, 'b'));
        // Only the archive put at the name later has an entry "other".
        EXPECT_EQ(unzLocateFile(zip, "other", 1), UNZ_END_OF_LIST_OF_FILE);
        EXPECT_EQ(unzClose(zip), UNZ_OK);
    }
    // Closing succeeds only if the descriptor is still open, so the archive reader has not closed
    // it.
    EXPECT_EQ(::close(fd), 0);
}

// Bytes that are no archive, and no descriptor, give no archive.
TEST(ZipFiles, NoArchiveIsMadeOfOtherBytesOrOfNoDescriptor)
{
    const std::string folder = zq_test_scratch::MakeFolder("zip-files-").string();
    const std::string path = folder + "/notes.txt";
    ASSERT_EQ(write_file_atomically_utf8(path.c_str(), std::string(100, 'n')), 0);
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, result, why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_EQ(WideFile::OpenZipOnDescriptor(fd), nullptr);
    // A failed attempt leaves the descriptor open and the caller's, too.
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(WideFile::OpenZipOnDescriptor(-1), nullptr);
}
