// iconv-based code-page conversion; a fresh descriptor per call keeps it
// thread-safe without shared state.
#include "vynconnect/LocalEncoding.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace vyn {
namespace {

std::string codePage()
{
    const char* cp = std::getenv("ZQ_LOCAL_CODEPAGE");
    return (cp && *cp) ? cp : "ISO-8859-1";
}

// Length of the UTF-8 sequence starting with byte c (1 for stray bytes).
size_t utf8Length(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    if (c >= 0xE0)
        return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0)
        return 2;
    return 1;
}

std::string convert(const std::string& in, const std::string& to, const std::string& from, bool fromUtf8,
                    bool* lossy = nullptr)
{
    if (in.empty())
        return in;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in; // unknown code page: pass the bytes on unchanged
    std::string out;
    std::string chunk(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = chunk.data();
        size_t dstLeft = chunk.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk.data(), chunk.size() - dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace the offending character and go on.
        size_t skip = fromUtf8 ? utf8Length(static_cast<unsigned char>(*src)) : 1;
        if (skip > srcLeft)
            skip = srcLeft;
        src += skip;
        srcLeft -= skip;
        out.push_back('?');
        if (lossy)
            *lossy = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string UTF8ToLocalEncoding(const std::string& utf8) { return convert(utf8, codePage(), "UTF-8", true); }

bool UTF8ToLocalEncodingExact(const std::string& utf8, std::string& out)
{
    bool lossy = false;
    std::string converted = convert(utf8, codePage(), "UTF-8", true, &lossy);
    if (lossy)
        return false;
    out = std::move(converted);
    return true;
}

std::string LocalEncodingToUTF8(const std::string& local) { return convert(local, "UTF-8", codePage(), false); }

} // namespace vyn
