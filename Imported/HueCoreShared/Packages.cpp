#include "Packages.h"

#include "ArchiveTypes.h"
#include "InkBooks.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool addEntry(zipFile zip, const std::string& name, const std::string& bytes)
{
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return false;
    const bool written = bytes.empty() || zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void setError(char* error, const std::string& text)
{
    if (error)
        std::snprintf(error, 1024, "%s", text.c_str());
}

} // namespace

int TCMSDB_WritePackage(const char* path, int archiveType, const char* name,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (!path || !*path || !name)
        return -1;
    zipFile zip = zipOpen64(path, APPEND_STATUS_CREATE);
    if (!zip)
        return -1;
    std::ostringstream manifest;
    manifest << "ArchiveType=" << archiveType << "\nName=" << name << "\n";
    bool ok = addEntry(zip, "manifest", manifest.str());
    for (const auto& entry : entries)
        ok = ok && entry.first != "manifest" && addEntry(zip, entry.first, entry.second);
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        std::remove(path);
    return ok ? 0 : -1;
}

int TIDB_ExportInkBook(const TCMSLibraryPtr& library, const char* book, const char* path, char* error)
{
    setError(error, "");
    if (!book || !TIDB_BookExists(library, book)) {
        setError(error, std::string("unknown ink book ") + (book ? book : ""));
        return -1;
    }
    std::string bytes;
    if (!readWholeFile(TIDB_BookFile(library, book), bytes)) {
        setError(error, std::string("cannot read ink book ") + book);
        return -1;
    }
    if (TCMSDB_WritePackage(path, TCMS::ArchiveInkBook, book, {{"book", bytes}}) != 0) {
        setError(error, std::string("cannot write ") + (path ? path : ""));
        return -1;
    }
    return 0;
}
