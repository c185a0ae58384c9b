// Error callback, last-error text and small text helpers.
#include "Imported/CommonBitsShared/CommonBits.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// Shared by all threads and atomic, so it can be swapped while other threads report errors.
std::atomic<error_callback> g_callback{nullptr};
thread_local std::string t_lastError;
// Kept apart from the text so that an empty error still counts: after error_set(nullptr),
// error_get returns "" and not null.
thread_local bool t_hasError = false;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Takes an unsigned char so that bytes above 127 stay positive; they pass through unchanged,
// whatever the locale.
int lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

} // namespace

void error_hand_set_callback(error_callback callback) { g_callback.store(callback); }

void error_set(const char* text)
{
    t_lastError = text ? text : "";
    t_hasError = true;
    // Loaded once, so a removal on another thread cannot slip between the test and the call. The
    // text is stored first, so error_get already returns it inside the callback.
    if (const error_callback cb = g_callback.load())
        cb(t_lastError.c_str());
}

// The pointer refers to this thread's own string, so the next error_set or error_clear on the
// thread may invalidate it.
const char* error_get() { return t_hasError ? t_lastError.c_str() : nullptr; }

void error_clear()
{
    t_hasError = false;
    t_lastError.clear();
}

char* normstr_wc(char* text)
{
    if (!text)
        return text;
    // The write position never overtakes the read position, which is what makes working in place
    // possible.
    char* out = text;
    bool pendingSpace = false;
    for (const char* in = text; *in; ++in) {
        if (isSpace(*in)) {
            // A space is only noted here and written before the next visible character. Leading
            // space is dropped because nothing has been written yet, trailing space because no
            // character follows: " a  b " becomes "a b".
            pendingSpace = out != text;
            continue;
        }
        if (pendingSpace)
            *out++ = ' ';
        pendingSpace = false;
        *out++ = *in;
    }
    *out = '\0';
    return text;
}

int strcmp_ci(const char* a, const char* b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++pa, ++pb) {
        const int d = lowerAscii(*pa) - lowerAscii(*pb);
        // If only one text ends, d is already nonzero, so testing pa alone for the end keeps both
        // pointers inside their texts.
        if (d != 0 || *pa == 0)
            return d;
    }
}

int strncmp_ci(const char* a, const char* b, unsigned long n)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (; n > 0; --n, ++pa, ++pb) {
        const int d = lowerAscii(*pa) - lowerAscii(*pb);
        if (d != 0 || *pa == 0)
            return d;
    }
    return 0;
}

const char* strstr_ci(const char* text, const char* needle)
{
    if (!text || !needle)
        return nullptr;
    for (const char* start = text;; ++start) {
        const char* t = start;
        const char* n = needle;
        while (*n && *t && lowerAscii(static_cast<unsigned char>(*t)) == lowerAscii(static_cast<unsigned char>(*n)))
            ++t, ++n;
        // Tested before the end of text, so an empty needle matches at once, even in an empty
        // text.
        if (!*n)
            return start;
        if (!*start)
            return nullptr;
    }
}

void error_mess_fl(const char* text, const char* file, int line)
{
    char buffer[1024];
    // The buffer holds 1023 characters and the terminator; anything longer is cut at the end,
    // where the file and line stand.
    std::snprintf(buffer, sizeof buffer, "%s (File %s line %d)", text ? text : "", file ? file : "", line);
    std::fprintf(stderr, "%s\n", buffer);
    error_set(buffer);
}
