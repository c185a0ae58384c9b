// UTF-8 <-> UTF-16 conversion and the UTF-8 file-system calls.
#include "Imported/WideFileShared/WideFile.h"

#include <atomic>
#include <cerrno>
#include <random>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

namespace WideFile {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate; the callers replace bad input
// beforehand. Six bits go into each trailing byte: U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split in two halves of ten: U+1F600 leaves 0xF600, whose
        // halves 0x3D and 0x200 give D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

} // namespace

std::u16string Utf8ToUnicode(const std::string& text)
{
    std::u16string out;
    // Enough for the whole result, as no input byte produces more than one 16-bit unit: even a
    // four-byte sequence gives only two.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this sequence length. Anything lower is an overlong
        // form, such as C0 80, which decodes to 0 although two bytes require at least 0x80.
        char32_t minimum = 0;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
            minimum = 0x10000;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        // Also keeps the p[i + k] reads below inside the text. Only the lead byte is skipped, so
        // what follows it is examined afresh.
        if (i + static_cast<std::size_t>(extra) >= n) {
            // Truncated sequence at the end of the text.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cb = p[i + k];
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // Advancing by one byte rather than the whole sequence lets decoding resume at a valid
        // character right after a bad lead. The encoded surrogate ED A0 80 therefore gives three
        // replacement characters.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string UnicodeToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // The reverse of appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra ++i consumes the second half.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string UnicodeToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    return UnicodeToUtf8(std::u16string(text));
}

} // namespace WideFile

// A variable set to an empty string returns true with an empty value; when it is not set, or name
// is null, value keeps what it held.
bool getenv_utf8(const char* name, std::string& value)
{
    const char* v = name ? std::getenv(name) : nullptr;
    if (!v)
        return false;
    value = v;
    return true;
}

int mkdir_utf8(const char* path)
{
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // The process's umask narrows 0777. A folder that already exists is a failure with EEXIST,
    // which callers must tell apart themselves if it is acceptable.
    return ::mkdir(path, 0777) == 0 ? 0 : -1;
}

int stat_time32_size32_utf8(const char* path, stat_time_size_utf8* status)
{
    struct stat st
    {};
    // On failure status is left untouched. Links are followed, so the figures describe the target.
    if (!path || !status || ::stat(path, &st) != 0)
        return -1;
    status->changeTime = static_cast<std::int64_t>(st.st_ctime);
    status->modificationTime = static_cast<std::int64_t>(st.st_mtime);
    status->size = static_cast<std::int64_t>(st.st_size);
    status->isDirectory = S_ISDIR(st.st_mode);
    return 0;
}

namespace {

const char* temporaryInfix() { return ".tmp-"; }
constexpr std::size_t kSuffixLength = 12;

// Each thread has its own generator, so no lock is needed; the process id goes into the seed and
// the shared counter into each value. Twelve digits use the low 48 of the 64 bits. A repeated name
// is still possible and is handled by the exclusive open in write_file_atomically_utf8.
std::string randomSuffix()
{
    static std::atomic<unsigned> serial{0};
    static const char digits[] = "0123456789abcdef";
    thread_local std::mt19937_64 random(std::random_device{}() ^ (std::uint64_t(::getpid()) << 32));
    std::uint64_t bits = random() ^ serial++;
    std::string suffix(kSuffixLength, '0');
    for (char& c : suffix) {
        c = digits[bits & 0xF];
        bits >>= 4;
    }
    return suffix;
}

} // namespace

bool is_temporary_file_name_utf8(const std::string& name)
{
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
        return true; // the one name of earlier versions
    // The infix must have a name before it and exactly kSuffixLength lower-case hexadecimal digits
    // after it: "a.txt.tmp-0123456789ab" matches, "a.txt.tmp-12" does not. This has to stay in
    // step with randomSuffix, or leftovers would no longer be recognised.
    const auto at = name.rfind(temporaryInfix());
    if (at == std::string::npos || at == 0 || name.size() != at + std::strlen(temporaryInfix()) + kSuffixLength)
        return false;
    return name.find_first_not_of("0123456789abcdef", at + std::strlen(temporaryInfix())) == std::string::npos;
}

int write_file_atomically_utf8(const char* path, const std::string& bytes)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    const std::string target(path);
    struct stat existing;
    // lstat looks at the name itself, so a link is refused rather than replaced by the rename. A
    // path that does not exist yet passes.
    if (::lstat(path, &existing) == 0 && !S_ISREG(existing.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // A temporary of this write alone: several writers of one file each
    // write their own and the last rename wins whole.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + temporaryInfix() + randomSuffix();
        // O_EXCL makes the open fail with EEXIST if the name is taken, which leads to another
        // suffix; other errors end the attempt at once.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the data, and the loop continues from done. A return of 0
        // counts as failure, since otherwise the loop might never end.
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
    }
    int saved = errno;
    // fsync stands before "&& ok" so that it runs even after a failed write. It must precede the
    // rename: otherwise a crash could leave the path naming a file whose data never reached the
    // disk.
    ok = ::fsync(fd) == 0 && ok;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), path) != 0)
        ok = false;
    if (!ok) {
        // Taken before unlink, which may change errno. EIO stands in when no call left a code, so
        // a failure never comes with errno 0.
        saved = errno ? errno : saved;
        ::unlink(temporary.c_str());
        errno = saved ? saved : EIO;
        return -1;
    }
    const auto slash = target.find_last_of('/');
    // The folder holding the entry: "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
    // Syncing it makes the rename itself durable. The path already holds the new bytes by now, so
    // a failure here is not reported.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

bool IsValidUTF8String(const char* text)
{
    if (!text)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // C0 and C1 could only begin overlong two-byte forms, and leads above F4 only code points
        // beyond 0x10FFFF.
        if (extra < 0 || c == 0xC0 || c == 0xC1 || c > 0xF4)
            return false;
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three trailing bytes.
        unsigned long cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            // The closing NUL is no continuation byte either, so a sequence cut off by the end of
            // the text fails here before anything past it is read.
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF)
            || cp > 0x10FFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

int LocalEncodingToUTF8(const char* text, char* out, int capacity)
{
    // Windows-1252 at 0x80..0x9F; 0 where the code page has no character.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (!text || !out || capacity <= 0)
        return -1;
    std::u16string units;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Bytes outside 0x80..0x9F have the same number as their code point; 0x80 itself becomes
        // U+20AC through the table.
        const char16_t u = *p >= 0x80 && *p < 0xA0 ? high[*p - 0x80] : char16_t(*p);
        if (!u)
            return -1;
        units += u;
    }
    const std::string utf8 = WideFile::UnicodeToUtf8(units);
    // Equality is refused because the terminator needs a byte too: a lone 0x80 becomes three bytes
    // and needs a capacity of 4. out is written only once everything fits.
    if (utf8.size() >= size_t(capacity))
        return -1;
    std::memcpy(out, utf8.c_str(), utf8.size() + 1);
    return 0;
}
