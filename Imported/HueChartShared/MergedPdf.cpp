// The merge of PDF chart files: a small reader of classic PDF files (cross-
// reference tables, uncompressed object headers) that copies each page with
// the objects it reaches, renumbered, under one new page tree.
#include "Imported/HueChartShared/MergedPdf.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// Handed to ReadRegularFile as the limit for one source, which is held in memory as a whole.
constexpr std::uintmax_t kMaxFileSize = 256u * 1024u * 1024u;
// Bounds the numbers in a cross-reference section and in references, so object numbers fit an int
// and a false count cannot keep the entry loop running.
constexpr long kMaxObjectNumber = 8 * 1024 * 1024;
constexpr int kMaxTreeDepth = 64;
// Arrays and dictionaries inside one another; charts nest a handful deep,
// and the bound keeps a hostile file from exhausting the stack.
constexpr int kMaxNesting = 256;

// Carries one of the MergedPdf codes from any depth of the reader up to writeMergedPdf, which
// turns it into the return value and the error text.
struct MergeError : std::runtime_error
{
    MergeError(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

// The six white-space characters of PDF, which include the zero byte.
bool isWhite(char c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
// The test for 0 is needed because strchr also finds the terminating zero of its string, which
// would make a zero byte a delimiter.
bool isDelimiter(char c) { return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr; }
bool isRegular(char c) { return !isWhite(c) && !isDelimiter(c); }

bool isUnsigned(const std::string& token)
{
    // Ten digits are the width of an offset in a cross-reference table, and any such number fits a
    // 64-bit long, so the conversions that follow this test do not overflow there.
    if (token.empty() || token.size() > 10)
        return false;
    for (const char c : token)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// One source file and its objects by number.
class SourcePdf
{
public:
    // Reads the whole file and its cross-reference tables, but no objects; those are parsed when
    // object() is first asked for them. A SourcePdf that exists therefore has its offsets and its
    // root number.
    SourcePdf(const std::string& path) : m_path(path)
    {
        std::string why;
        const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileSize, m_text, why);
        if (read != WideFile::RegularFileRead::Ok)
            throw MergeError(MergedPdfUnreadable, WideFile::RegularFileProblem(path, read, why));
        if (m_text.compare(0, 5, "%PDF-") != 0)
            throw MergeError(MergedPdfUnreadable, path + ": not a PDF file");
        readCrossReferences();
    }

    const std::string& path() const { return m_path; }
    const std::string& rootDictionary() const { return object(m_root).body; }
    int root() const { return m_root; }

    struct Object
    {
        std::string body; // the value, or a stream's dictionary
        bool stream = false;
        std::string data; // a stream's bytes
    };

    bool has(int number) const { return m_offsets.count(number) != 0; }

    // Parses an object at the first request and keeps it. References handed out stay valid while
    // others are added, because a std::map does not move its elements. readObject may come back
    // here for a stream's length, and a failed read leaves no entry behind.
    const Object& object(int number) const
    {
        const auto cached = m_objects.find(number);
        if (cached != m_objects.end())
            return cached->second;
        const auto at = m_offsets.find(number);
        if (at == m_offsets.end())
            throw MergeError(MergedPdfUnsupported, m_path + ": object " + std::to_string(number) + " is missing");
        return m_objects[number] = readObject(number, at->second);
    }

    // The value that follows position pos, ending before the next token.
    std::size_t skipValue(const std::string& s, std::size_t pos) const { return valueEnd(s, pos); }

private:
    [[noreturn]] void broken(const std::string& what) const
    {
        throw MergeError(MergedPdfUnsupported, m_path + ": " + what);
    }

    std::size_t skipWhite(std::size_t pos) const { return skipWhiteIn(m_text, pos); }

    // A comment counts as white space up to its line end. At the end of the text the result is
    // s.size(), so callers test the position before they read a character.
    static std::size_t skipWhiteIn(const std::string& s, std::size_t pos)
    {
        while (pos < s.size()) {
            if (isWhite(s[pos])) {
                ++pos;
            } else if (s[pos] == '%') {
                while (pos < s.size() && s[pos] != '\n' && s[pos] != '\r')
                    ++pos;
            } else {
                break;
            }
        }
        return pos;
    }

    // The run of regular characters from pos, empty when pos is at a delimiter, white space or the
    // end. pos is a copy, so a caller may pass the same variable as start and as end.
    static std::string tokenAt(const std::string& s, std::size_t pos, std::size_t* end)
    {
        std::size_t e = pos;
        while (e < s.size() && isRegular(s[e]))
            ++e;
        if (end)
            *end = e;
        return s.substr(pos, e - pos);
    }

    // Finds where a value ends without building it; the other methods cut the text at that point.
    // Arrays and dictionaries call it again for their contents with depth raised by one, and text
    // that breaks off or does not parse ends in broken().
    std::size_t valueEnd(const std::string& s, std::size_t pos, int depth = 0) const
    {
        pos = skipWhiteIn(s, pos);
        if (pos >= s.size())
            broken("value expected at the end");
        const char c = s[pos];
        if (c == '(') {
            // This depth counts the parentheses, which may nest unescaped in a string. A backslash
            // skips the character after it, so in (a(b)\)c) the escaped one does not count and the
            // last one closes the string.
            int depth = 0;
            for (; pos < s.size(); ++pos) {
                if (s[pos] == '\\') {
                    ++pos;
                } else if (s[pos] == '(') {
                    ++depth;
                } else if (s[pos] == ')' && --depth == 0) {
                    return pos + 1;
                }
            }
            broken("unterminated string");
        }
        if ((c == '[' || (c == '<' && pos + 1 < s.size() && s[pos + 1] == '<')) && depth >= kMaxNesting)
            broken("arrays or dictionaries nested more than " + std::to_string(kMaxNesting) + " deep");
        // Must be tested before the single "<", which would otherwise take a dictionary for a hex
        // string.
        if (c == '<' && pos + 1 < s.size() && s[pos + 1] == '<') {
            pos += 2;
            for (;;) {
                pos = skipWhiteIn(s, pos);
                if (pos + 1 < s.size() && s[pos] == '>' && s[pos + 1] == '>')
                    return pos + 2;
                if (pos >= s.size())
                    broken("unterminated dictionary");
                // Keys and values alike are stepped over as values; whether they pair up is left
                // to dictionary().
                pos = valueEnd(s, pos, depth + 1);
            }
        }
        if (c == '<') {
            const std::size_t end = s.find('>', pos);
            if (end == std::string::npos)
                broken("unterminated hex string");
            return end + 1;
        }
        if (c == '[') {
            ++pos;
            for (;;) {
                pos = skipWhiteIn(s, pos);
                if (pos < s.size() && s[pos] == ']')
                    return pos + 1;
                if (pos >= s.size())
                    broken("unterminated array");
                pos = valueEnd(s, pos, depth + 1);
            }
        }
        if (c == '/') {
            std::size_t end = pos + 1;
            // An empty name is valid, so a slash alone is a value of one character.
            tokenAt(s, end, &end);
            return end;
        }
        // What is left here are closing marks and braces, none of which can begin a value.
        if (!isRegular(c))
            broken(std::string("unexpected '") + c + "'");
        std::size_t end = pos;
        const std::string first = tokenAt(s, pos, &end);
        // "n g R" is one value.
        if (isUnsigned(first)) {
            // Looks ahead two tokens and gives them back when they do not complete a reference.
            // "12 0 R" ends after the R, while in "[12 0 7]" the value is just 12, and 0 and 7
            // follow as values of their own.
            std::size_t p = skipWhiteIn(s, end);
            std::size_t e2 = p;
            if (p < s.size() && isUnsigned(tokenAt(s, p, &e2))) {
                std::size_t q = skipWhiteIn(s, e2);
                std::size_t e3 = q;
                if (q < s.size() && tokenAt(s, q, &e3) == "R")
                    return e3;
            }
        }
        return end;
    }

    void readCrossReferences()
    {
        // Searched from the back, since each incremental update of a PDF appends another startxref
        // and the last one is in force.
        const std::size_t start = m_text.rfind("startxref");
        if (start == std::string::npos)
            broken("no cross-reference table");
        std::size_t end = 0;
        const std::string offsetText = tokenAt(m_text, skipWhite(start + 9), &end);
        if (!isUnsigned(offsetText))
            broken("bad startxref");
        // Offsets of the sections already read. A /Prev that leads back to one of them ends the
        // loop instead of running forever.
        std::set<std::size_t> seen;
        std::size_t at = std::stoul(offsetText);
        bool first = true;
        while (seen.insert(at).second) {
            // An offset beyond the file comes back unchanged, and the compare then throws
            // std::out_of_range, which writeMergedPdf reports as MergedPdfUnreadable.
            std::size_t pos = skipWhite(at);
            if (m_text.compare(pos, 4, "xref") != 0)
                broken("compressed cross-references are not read");
            pos += 4;
            // A table holds one or more subsections, each headed by its first number and its
            // count, until the word "trailer".
            for (;;) {
                pos = skipWhite(pos);
                if (m_text.compare(pos, 7, "trailer") == 0)
                    break;
                std::size_t e = pos;
                const std::string firstText = tokenAt(m_text, pos, &e);
                const std::string countText = tokenAt(m_text, skipWhite(e), &e);
                if (!isUnsigned(firstText) || !isUnsigned(countText))
                    broken("bad cross-reference section");
                const long number = std::stol(firstText);
                const long count = std::stol(countText);
                // Tested before the entries are read, so that the loop below stays bounded and
                // number + i fits an int.
                if (number + count > kMaxObjectNumber)
                    broken("too many objects");
                pos = e;
                for (long i = 0; i < count; ++i) {
                    // Entries are taken token by token rather than as records of 20 bytes, so a
                    // table with other line ends or spacing is still read. The middle token, the
                    // generation, is stepped over.
                    const std::string offset = tokenAt(m_text, skipWhite(pos), &e);
                    tokenAt(m_text, skipWhite(e), &e);
                    const std::string kind = tokenAt(m_text, skipWhite(e), &e);
                    pos = e;
                    if (!isUnsigned(offset) || (kind != "n" && kind != "f"))
                        broken("bad cross-reference entry");
                    // Newer sections are read first and win.
                    if (kind == "n" && !m_offsets.count(int(number + i)) && !m_free.count(int(number + i)))
                        m_offsets[int(number + i)] = std::stoul(offset);
                    else if (kind == "f")
                        m_free.insert(int(number + i));
                }
            }
            pos += 7;
            const std::size_t dictEnd = valueEnd(m_text, pos);
            // The trailer is cut out first, because dictionary() expects a text that starts with
            // its own "<<".
            const std::string trailer = m_text.substr(pos, dictEnd - pos);
            const auto entries = dictionary(trailer);
            if (entries.count("/Encrypt"))
                broken("encrypted files are not read");
            // The newest trailer is read first and names the catalog in force; the /Root of older
            // ones is ignored.
            if (first) {
                const auto root = entries.find("/Root");
                if (root == entries.end() || !reference(root->second, &m_root))
                    broken("no document catalog");
                first = false;
            }
            // The oldest section has no /Prev, and a value that is not a plain number ends the
            // chain in the same way.
            const auto previous = entries.find("/Prev");
            if (previous == entries.end() || !isUnsigned(trim(previous->second)))
                break;
            at = std::stoul(trim(previous->second));
        }
    }

    // Checks that "n g obj" stands at the offset before it trusts the table, then takes the value
    // and, if the word "stream" follows, the bytes after it. The generation is read but not
    // compared.
    Object readObject(int number, std::size_t offset) const
    {
        std::size_t pos = skipWhite(offset);
        std::size_t e = pos;
        const std::string n = tokenAt(m_text, pos, &e);
        tokenAt(m_text, skipWhite(e), &e);
        const std::string keyword = tokenAt(m_text, skipWhite(e), &e);
        if (!isUnsigned(n) || std::stol(n) != number || keyword != "obj")
            broken("object " + std::to_string(number) + " is not where the table says");
        const std::size_t bodyStart = e;
        const std::size_t bodyEnd = valueEnd(m_text, bodyStart);
        Object object;
        object.body = trim(m_text.substr(bodyStart, bodyEnd - bodyStart));
        pos = skipWhite(bodyEnd);
        if (m_text.compare(pos, 6, "stream") != 0)
            return object;
        object.stream = true;
        pos += 6;
        // A CR LF pair has to go as one line end; taking off the CR alone would make the LF the
        // first byte of the data.
        if (m_text.compare(pos, 2, "\r\n") == 0)
            pos += 2;
        else if (pos < m_text.size() && (m_text[pos] == '\n' || m_text[pos] == '\r'))
            ++pos;
        const auto entries = dictionary(object.body);
        const auto lengthEntry = entries.find("/Length");
        long length = -1;
        if (lengthEntry != entries.end()) {
            int lengthObject = 0;
            // The length may be a number or a reference to an object that holds one. When that
            // object is not in the table the text stays empty, length keeps its -1, and the search
            // for the keyword takes over.
            const std::string value =
                reference(lengthEntry->second, &lengthObject)
                    ? (lengthObject != number && has(lengthObject) ? this->object(lengthObject).body : std::string())
                    : trim(lengthEntry->second);
            if (isUnsigned(value))
                length = std::stol(value);
        }
        // The length is compared with what is left of the file before it is added to pos, so the
        // position cannot run past the end. It counts as right when "endstream" follows the data.
        if (length >= 0 && std::size_t(length) <= m_text.size() - pos
            && m_text.compare(skipWhite(pos + std::size_t(length)), 9, "endstream") == 0) {
            object.data = m_text.substr(pos, std::size_t(length));
            return object;
        }
        // A wrong length: the data end at the keyword.
        std::size_t end = m_text.find("endstream", pos);
        if (end == std::string::npos)
            broken("unterminated stream");
        // The line end before the keyword is not part of the data. The LF is taken first and the
        // CR after it, so a CR LF pair goes as a whole.
        if (end > pos && m_text[end - 1] == '\n')
            --end;
        if (end > pos && m_text[end - 1] == '\r')
            --end;
        object.data = m_text.substr(pos, end - pos);
        return object;
    }

public:
    static std::string trim(const std::string& s)
    {
        std::size_t b = 0;
        std::size_t e = s.size();
        while (b < e && isWhite(s[b]))
            ++b;
        while (e > b && isWhite(s[e - 1]))
            --e;
        return s.substr(b, e - b);
    }

    // True when the whole value is a single reference; "3 0 R" passes, "3 0 R 4" and "3 0" do not.
    // *number is written on success alone, so a caller's default survives a failure.
    static bool reference(const std::string& value, int* number)
    {
        std::istringstream in(value);
        std::string n, g, r, rest;
        if (!(in >> n >> g >> r) || (in >> rest) || r != "R" || !isUnsigned(n) || !isUnsigned(g)
            || std::stol(n) > kMaxObjectNumber)
            return false;
        *number = int(std::stol(n));
        return true;
    }

    // The top-level entries of a dictionary, values as written.
    std::map<std::string, std::string> dictionary(const std::string& text) const
    {
        // Keys keep their slash, as in "/Root". A text that is not a dictionary gives an empty
        // map, which callers see as missing entries, and for a repeated key the last value stays.
        std::map<std::string, std::string> entries;
        std::size_t pos = skipWhiteIn(text, 0);
        if (text.compare(pos, 2, "<<") != 0)
            return entries;
        pos += 2;
        for (;;) {
            pos = skipWhiteIn(text, pos);
            if (pos >= text.size() || text.compare(pos, 2, ">>") == 0)
                break;
            if (text[pos] != '/')
                broken("dictionary key expected");
            std::size_t keyEnd = pos + 1;
            tokenAt(text, keyEnd, &keyEnd);
            const std::string key = text.substr(pos, keyEnd - pos);
            const std::size_t valueStart = skipWhiteIn(text, keyEnd);
            // Nested dictionaries and arrays are stepped over whole, so their keys do not mix with
            // those of this level.
            const std::size_t end = valueEnd(text, valueStart);
            entries[key] = text.substr(valueStart, end - valueStart);
            pos = end;
        }
        return entries;
    }

    // Calls onReference for every "n g R" outside strings; its answer
    // replaces the reference in the returned text.
    std::string rewriteReferences(const std::string& text, const std::function<std::string(int)>& onReference) const
    {
        // Walks the text once and copies all but the references as written. Brackets are copied
        // singly and their contents met by the same loop, so references at any depth are found
        // without recursion here.
        std::string out;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const char c = text[pos];
            if (isWhite(c)) {
                out += c;
                ++pos;
            } else if (c == '(' || (c == '<' && text.compare(pos, 2, "<<") != 0) || c == '/' || c == '%') {
                std::size_t end = pos;
                // Comments need their own case: valueEnd treats them as white space and would run
                // on through the value behind, so a reference there would be copied with its old
                // number.
                if (c == '%') {
                    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
                        ++end;
                } else {
                    // Strings, hex strings and names are copied whole, which keeps text such as (1
                    // 0 R) from being taken for a reference.
                    end = valueEnd(text, pos);
                }
                out.append(text, pos, end - pos);
                pos = end;
            } else if (!isRegular(c)) {
                const std::size_t n = (text.compare(pos, 2, "<<") == 0 || text.compare(pos, 2, ">>") == 0) ? 2 : 1;
                out.append(text, pos, n);
                pos += n;
            } else {
                // valueEnd yields "n g R" as one piece, so reference() sees it complete; numbers
                // and words such as true are copied unchanged.
                const std::size_t end = valueEnd(text, pos);
                const std::string value = text.substr(pos, end - pos);
                int number = 0;
                out += reference(value, &number) ? onReference(number) : value;
                pos = end;
            }
        }
        return out;
    }

private:
    std::string m_path;
    std::string m_text;
    // Byte offsets of the objects in use, the newest entry for each number. has() looks here, so
    // it is true for an object that has not been parsed yet.
    std::map<int, std::size_t> m_offsets;
    // Numbers freed by a section already read. Without them an older section would bring a deleted
    // object back.
    std::set<int> m_free;
    // Mutable because the const object() fills it on demand; even const calls on one SourcePdf
    // therefore must not run on two threads at once.
    mutable std::map<int, Object> m_objects;
    int m_root = 0;
};

// The entries that PDF lets a page take from the nodes above it. The old nodes are not copied, so
// these have to be written into each page.
const char* const kInheritable[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

// The pages of one source in order, each with the inheritable entries its
// ancestors give it.
struct SourcePage
{
    int number = 0;
    std::map<std::string, std::string> entries;
};

// Walks the tree in page order. inherited is passed by value, so what one branch adds does not
// reach its siblings; visited, treeNodes and pages are shared by the whole walk.
void collectPages(const SourcePdf& pdf, int node, std::map<std::string, std::string> inherited, int depth,
                  std::set<int>& visited, std::set<int>& treeNodes, std::vector<SourcePage>& pages)
{
    // A node met a second time is refused, whether it is its own ancestor or is listed twice, and
    // the depth limit bounds the recursion on a long chain.
    if (depth > kMaxTreeDepth || !visited.insert(node).second)
        throw MergeError(MergedPdfUnsupported, pdf.path() + ": the page tree loops");
    const auto entries = pdf.dictionary(pdf.object(node).body);
    const auto type = entries.find("/Type");
    // Anything not marked as /Page is treated as a node of the tree; without /Kids it adds no
    // pages.
    const bool isPage = type != entries.end() && SourcePdf::trim(type->second) == "/Page";
    for (const char* key : kInheritable) {
        // The node's own value replaces the one from above, so the nearest one reaches the page.
        const auto own = entries.find(key);
        if (own != entries.end())
            inherited[key] = own->second;
    }
    if (isPage) {
        SourcePage page;
        page.number = node;
        page.entries = entries;
        // emplace leaves existing keys alone, so the page's own entries stand and just the missing
        // ones are filled in.
        for (const auto& [key, value] : inherited)
            page.entries.emplace(key, value);
        // The old parent goes, because mergeInto writes a new /Parent into each page and a
        // dictionary must not hold the key twice.
        page.entries.erase("/Parent");
        pages.push_back(std::move(page));
        return;
    }
    treeNodes.insert(node);
    const auto kids = entries.find("/Kids");
    if (kids == entries.end())
        return;
    const std::string& list = kids->second;
    // Used here as a way to visit each reference in order; the text it returns is dropped.
    pdf.rewriteReferences(list, [&](int kid) {
        collectPages(pdf, kid, inherited, depth + 1, visited, treeNodes, pages);
        return std::string();
    });
}

std::string pdfNumber(int n) { return std::to_string(n) + " 0 R"; }

// keep, when given, holds the indexes of the pages to copy, counted over
// the sources' pages in order; the others are left out, and a reference to
// one of them becomes null.
void mergeInto(const std::vector<std::string>& sources, std::string& file, const std::set<int>* keep = nullptr)
{
    // The object with number n is at index n - 1 here and in all the code below. Slots 0 and 1 are
    // filled at the end, when the pages are known.
    std::vector<std::string> objects(2); // catalog and page tree come first
    std::vector<int> pageObjects;
    // Counts from 0 and is not reset between sources: with a first file of 3 pages, index 3 is the
    // first page of the second file.
    int pageIndex = 0;
    for (const auto& path : sources) {
        const SourcePdf pdf(path);
        const auto catalog = pdf.dictionary(pdf.rootDictionary());
        const auto pagesEntry = catalog.find("/Pages");
        int pagesRoot = 0;
        if (pagesEntry == catalog.end() || !SourcePdf::reference(pagesEntry->second, &pagesRoot))
            throw MergeError(MergedPdfUnsupported, path + ": no page tree");
        std::vector<SourcePage> pages;
        std::set<int> visited;
        std::set<int> treeNodes;
        collectPages(pdf, pagesRoot, {}, 0, visited, treeNodes, pages);
        if (pages.empty())
            throw MergeError(MergedPdfUnsupported, path + ": no pages");
        std::set<int> leftOut;
        // pageIndex moves on for each page, kept or not. Pages left out are remembered so that
        // links to them become null instead of pulling them into the file.
        if (keep) {
            std::vector<SourcePage> kept;
            for (auto& page : pages)
                if (keep->count(pageIndex++))
                    kept.push_back(std::move(page));
                else
                    leftOut.insert(page.number);
            pages = std::move(kept);
            // Nothing of this source has been added to objects yet, so it can be passed over
            // without a trace.
            if (pages.empty())
                continue;
        }

        // Pages first, so that references to them stay pages; the nodes of
        // the old tree become the new one.
        std::map<int, int> renumbered;
        for (const int node : treeNodes)
            renumbered[node] = 2;
        for (const auto& page : pages) {
            // Reserves the number with an empty body; the body is written after all the pages of
            // this source have theirs.
            objects.emplace_back();
            renumbered[page.number] = int(objects.size());
            pageObjects.push_back(int(objects.size()));
        }
        std::vector<int> queue;
        // Gives the new reference for an old number. An object seen for the first time gets the
        // next number and is queued, so whatever the pages reach is copied once and nothing else
        // is. As the number is noted before the body is read, objects that refer to each other do
        // not loop.
        const auto map = [&](int old) {
            if (!pdf.has(old) || leftOut.count(old))
                return std::string("null");
            auto found = renumbered.find(old);
            if (found == renumbered.end()) {
                objects.emplace_back();
                found = renumbered.emplace(old, int(objects.size())).first;
                queue.push_back(old);
            }
            return pdfNumber(found->second);
        };
        for (const auto& page : pages) {
            std::string dict = "<< /Parent 2 0 R";
            for (const auto& [key, value] : page.entries)
                dict += " " + key + " " + pdf.rewriteReferences(value, map);
            // The text is finished before objects is indexed: map may add elements while
            // rewriting, and that can move the vector's storage.
            objects[std::size_t(renumbered[page.number] - 1)] = dict + " >>";
        }
        // Copying a body can queue further objects, so this runs until none are left. The order is
        // free, as the numbers are already given out.
        while (!queue.empty()) {
            const int old = queue.back();
            queue.pop_back();
            const SourcePdf::Object& source = pdf.object(old);
            std::string body = pdf.rewriteReferences(source.body, map);
            // The bytes go over as they were read, still encoded, and the filters named in the
            // dictionary continue to apply to them.
            if (source.stream)
                body += "\nstream\n" + source.data + "\nendstream";
            objects[std::size_t(renumbered[old] - 1)] = body;
        }
    }
    // Reached when the sources have pages but none of the wanted indexes is among them.
    if (pageObjects.empty())
        throw MergeError(MergedPdfNoInput, "no page of the sources was chosen");
    std::string kids;
    for (const int page : pageObjects)
        kids += (kids.empty() ? "" : " ") + pdfNumber(page);
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    // Page order is the order of the sources and, within each, of its tree. The new tree is flat,
    // so /Count is simply the number of kids.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageObjects.size()) + " >>";

    // The second line is a comment of bytes above 127, the usual sign to other programs that the
    // file is binary.
    file = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at the first digit of its "n 0
        // obj" line.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    // The table includes object 0, the head of the free list, hence the 1 added: five objects give
    // "0 6". /Size in the trailer counts the same way.
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[24];
        // Each entry must be exactly 20 bytes, as readers compute its position: ten digits, a
        // space, five digits, a space, the letter, a space and the line end. With the terminating
        // zero that is 21, within the buffer of 24.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n";
}

void writeThroughTemporary(const std::string& target, const std::string& content)
{
    // The temporary file lies beside the target, so the rename stays within one file system, and
    // the process number keeps two processes from writing the same one.
    const std::string temporary = target + "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << content;
        // Buffered output can fail as late as the flush, so the state is tested after it. The
        // block then closes the stream before the file is renamed.
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw MergeError(MergedPdfWriteFailed, "could not write " + target);
        }
    }
    std::error_code ec;
    // On POSIX systems this replaces an existing target in one step; a reader finds either the old
    // file or the complete new one.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw MergeError(MergedPdfWriteFailed, "could not write " + target);
    }
}

} // namespace

namespace {

// Both exports: the merged file is written whole or not at all, and every
// failure becomes its code and text.
int writeMergedPdf(const char* targetPath, const std::vector<std::string>& sourcePaths, const std::set<int>* keep,
                   int* error)
{
    // The merged text is built in memory first, so a source that cannot be read leaves the target
    // untouched.
    int code = MergedPdfOk;
    try {
        // A null keep means all pages, while an empty one means that none were chosen and is
        // refused like a missing target or an empty list of sources.
        if (!targetPath || !*targetPath || sourcePaths.empty() || (keep && keep->empty()))
            throw MergeError(MergedPdfNoInput, keep ? "nothing to copy" : "nothing to merge");
        std::string file;
        mergeInto(sourcePaths, file, keep);
        writeThroughTemporary(targetPath, file);
    } catch (const MergeError& e) {
        code = e.code;
        error_set(e.what());
    } catch (const std::exception& e) {
        // Errors of the standard library, such as a position beyond the text, have no code of
        // their own and are reported as an unreadable source.
        code = MergedPdfUnreadable;
        error_set(e.what());
    }
    // The same code goes out both ways, so callers that use the return value may pass null.
    if (error)
        *error = code;
    return code;
}

} // namespace

int TCMS_ChartMakeMergedPdf(const char* targetPath, const std::vector<std::string>& sourcePaths, int* error)
{
    return writeMergedPdf(targetPath, sourcePaths, nullptr, error);
}

int TCMS_ChartMakePdfOfPages(const char* targetPath, const std::vector<std::string>& sourcePaths,
                             const std::vector<int>& pages, int* error)
{
    // As a set, the list loses its order and its repeats: 3, 1, 1 copies pages 1 and 3 once each,
    // in the order of the sources. Indexes beyond the last page match nothing.
    const std::set<int> keep(pages.begin(), pages.end());
    return writeMergedPdf(targetPath, sourcePaths, &keep, error);
}
