// Pattern matching of strings: * ? [set] [^set] \x and (alt|alt) groups,
// with backtracking. The whole subject must match the whole pattern.
#include "ZQTypes/zq_tstring.h"

namespace {

struct Continuation
{
    int begin;
    int end;
    const Continuation* next;
};

class Matcher
{
public:
    Matcher(const char16_t* pattern, int patternLength, const char16_t* subject, int subjectLength, bool ignoreCase)
        : p(pattern), pn(patternLength), s(subject), sn(subjectLength), fold(ignoreCase)
    {}

    bool Run() { return Match(0, pn, 0, nullptr); }

private:
    bool Same(char16_t a, char16_t b) const { return fold ? zq_toupper(a) == zq_toupper(b) : a == b; }

    // Index of the "]" closing the set that opens at i, or -1.
    int SetEnd(int i, int end) const
    {
        int j = i + 1;
        if (j < end && p[j] == u'^')
            ++j;
        if (j < end && p[j] == u']')
            ++j;
        while (j < end && p[j] != u']')
            ++j;
        return j < end ? j : -1;
    }

    bool InSet(int open, int close, char16_t c) const
    {
        int j = open + 1;
        bool negate = false;
        if (j < close && p[j] == u'^') {
            negate = true;
            ++j;
        }
        bool found = false;
        // A "]" right after the opening (or after "^") lies before close and
        // so is a member like any other.
        for (; j < close && !found; ++j)
            found = Same(p[j], c);
        return found != negate;
    }

    // Finds the group opening at i: the starts of its alternatives and the
    // closing parenthesis. Sets and escaped units are skipped.
    bool Group(int i, int end, int* close, int* bars, int& barCount, int maxBars) const
    {
        int depth = 0;
        barCount = 0;
        for (int j = i + 1; j < end; ++j) {
            const char16_t c = p[j];
            if (c == u'\\') {
                ++j;
            } else if (c == u'[') {
                const int e = SetEnd(j, end);
                if (e < 0)
                    return false;
                j = e;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                if (depth == 0) {
                    *close = j;
                    return true;
                }
                --depth;
            } else if (c == u'|' && depth == 0) {
                if (barCount == maxBars)
                    return false;
                bars[barCount++] = j;
            }
        }
        return false;
    }

    bool Match(int pi, int pe, int si, const Continuation* next) const
    {
        while (pi < pe) {
            const char16_t c = p[pi];
            switch (c) {
            case u'*': {
                if (pi + 1 == pe && !next)
                    return true;
                for (int k = si; k <= sn; ++k)
                    if (Match(pi + 1, pe, k, next))
                        return true;
                return false;
            }
            case u'?':
                if (si >= sn)
                    return false;
                ++pi;
                ++si;
                continue;
            case u'[': {
                const int close = SetEnd(pi, pe);
                if (close < 0 || si >= sn || !InSet(pi, close, s[si]))
                    return false;
                pi = close + 1;
                ++si;
                continue;
            }
            case u'\\': {
                const char16_t literal = pi + 1 < pe ? p[pi + 1] : u'\\';
                if (si >= sn || !Same(literal, s[si]))
                    return false;
                pi += pi + 1 < pe ? 2 : 1;
                ++si;
                continue;
            }
            case u'(': {
                constexpr int kMaxBars = 256;
                int bars[kMaxBars];
                int barCount = 0;
                int close = -1;
                if (!Group(pi, pe, &close, bars, barCount, kMaxBars))
                    return false;
                const Continuation after{close + 1, pe, next};
                int begin = pi + 1;
                for (int b = 0; b <= barCount; ++b) {
                    const int end = b < barCount ? bars[b] : close;
                    if (Match(begin, end, si, &after))
                        return true;
                    begin = end + 1;
                }
                return false;
            }
            case u')':
            case u'|': return false; // outside any group
            default:
                if (si >= sn || !Same(c, s[si]))
                    return false;
                ++pi;
                ++si;
                continue;
            }
        }
        if (next)
            return Match(next->begin, next->end, si, next->next);
        return si == sn;
    }

    const char16_t* p;
    int pn;
    const char16_t* s;
    int sn;
    bool fold;
};

} // namespace

bool ZQ_TString::Match(const ZQ_TString& pattern, bool ignoreCase) const
{
    Matcher m(pattern.m_buffer, static_cast<int>(pattern.m_length), m_buffer, static_cast<int>(m_length), ignoreCase);
    return m.Run();
}
