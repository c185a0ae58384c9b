// UTF-8 file and string helpers: the narrow/wide text conversions and the
// few file-system calls that take UTF-8 names. Paths are UTF-8 throughout;
// UTF-16 appears only where callers keep 16-bit text.
#pragma once

#include <cstdint>
#include <string>

namespace WideFile {

// UTF-8 to UTF-16. Malformed sequences become U+FFFD, one per bad byte.
std::u16string Utf8ToUnicode(const std::string& text);
// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string UnicodeToUtf8(const std::u16string& text);
// Same, from a NUL-ended buffer of 16-bit units.
std::string UnicodeToUtf8(const char16_t* text);

} // namespace WideFile

// True when text (NUL-ended) is well-formed UTF-8 (no overlong forms, no
// surrogates); false for null.
bool IsValidUTF8String(const char* text);
// Text of the local code page (Windows-1252 on the systems this library
// came from; bytes 0x80..0x9F without a character there are refused) to
// UTF-8 into out (terminated). 0, or -1 when a byte has no character or the
// result does not fit.
int LocalEncodingToUTF8(const char* text, char* out, int capacity);

// The value of an environment variable as UTF-8; false when it is not set.
bool getenv_utf8(const char* name, std::string& value);

// Creates one folder; 0 on success, -1 on failure (errno set).
int mkdir_utf8(const char* path);

// File status with 64-bit times and size (seconds since 1970, bytes).
struct stat_time_size_utf8
{
    std::int64_t changeTime = 0;
    std::int64_t modificationTime = 0;
    std::int64_t size = 0;
    bool isDirectory = false;
};
// 0 on success, -1 when the path cannot be examined.
int stat_time32_size32_utf8(const char* path, stat_time_size_utf8* status);

// Writes the bytes to a new, exclusively created file beside the path
// ("<path>.tmp-" and 12 random hexadecimal digits), checks every write,
// syncs it, renames it over the path and syncs the folder: the path then
// holds the old bytes or the new ones, never a part, also with several
// writers at once. Refuses to replace anything but a regular file. 0 on
// success, -1 on failure (errno set).
int write_file_atomically_utf8(const char* path, const std::string& bytes);
// True for a file name of such a temporary, or "<name>.tmp" of earlier
// versions: a leftover of a killed write.
bool is_temporary_file_name_utf8(const std::string& name);
