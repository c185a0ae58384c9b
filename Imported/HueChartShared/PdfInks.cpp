// Reads a PDF job through qpdf: the page tree, then every resource a page
// can paint with, depth first. Objects reached twice (shared forms, a form
// that names itself) are looked at once; the work is bounded by the limits.
// The page tree is walked here, without recursion, since qpdf's own walk
// recurses once per level; object and cross-reference streams are decoded
// first into a counting sink, since qpdf decodes them whole into memory:
// the cross-reference chain by a pre-scan before qpdf opens the file, which
// refuses a chain it cannot follow as qpdf would.
// Whatever qpdf had to warn about (a stream length it had to guess, data
// nested past its parser's bound) refuses the file: a job read only in part
// would answer with too few inks.
#include "Imported/HueChartShared/PdfInks.h"

#include "Imported/HueCoreShared/InkNameText.h"
#include "Imported/WideFileShared/RegularFile.h"

#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace huechart {

namespace {

struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) { throw Refused(path + ": " + why); }

std::string escaped(const std::string& text) { return huecore::escapedText(text); }

// The values (numbers, names, keywords, strings, arrays and dictionaries)
// of PDF object text as it streams past: qpdf keeps an object of a few
// hundred bytes for each one it parses, so that a few kilobytes of packed
// "0 0 0 ..." would take gigabytes.
class ValueCount
{
public:
    void scan(unsigned char const* data, size_t len)
    {
        for (size_t i = 0; i < len; ++i) {
            const unsigned char c = data[i];
            if (m_stringDepth > 0) {
                if (m_escape)
                    m_escape = false;
                else if (c == '\\')
                    m_escape = true;
                else if (c == '(')
                    ++m_stringDepth;
                else if (c == ')')
                    --m_stringDepth;
                continue;
            }
            if (m_comment) {
                m_comment = c != '\n' && c != '\r';
                continue;
            }
            if (c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
                m_inRun = false;
            } else if (std::strchr("()<>[]{}/%", c)) {
                m_inRun = c == '/';
                if (c == '%')
                    m_comment = true;
                else if (c != ')' && c != '>' && c != ']' && c != '}')
                    ++m_values;
                if (c == '(')
                    m_stringDepth = 1;
            } else if (!m_inRun) {
                m_inRun = true;
                ++m_values;
            }
        }
    }
    std::size_t values() const { return m_values; }

private:
    std::size_t m_values = 0;
    int m_stringDepth = 0;
    bool m_escape = false, m_comment = false, m_inRun = false;
};

// Counts what a stream decodes to and stops the decoding past the bound;
// over tells why the decoding stopped. With values, also counts those.
class BoundedSink : public Pipeline
{
public:
    BoundedSink(std::size_t room, ValueCount* values)
        : Pipeline("bounded sink", nullptr), m_room(room), m_values(values)
    {}

    void write(unsigned char const* data, size_t len) override
    {
        m_bytes += len;
        if (m_bytes > m_room) {
            m_over = true;
            throw std::length_error("decoded stream past its bound");
        }
        if (m_values)
            m_values->scan(data, len);
    }
    void finish() override {}

    std::size_t bytes() const { return m_bytes; }
    bool over() const { return m_over; }

private:
    std::size_t m_room;
    ValueCount* m_values;
    std::size_t m_bytes = 0;
    bool m_over = false;
};

// What the file's object and cross-reference streams have decoded to so
// far, against the limit.
class Expansion
{
public:
    Expansion(const std::string& path, std::size_t limit) : m_path(path), m_limit(limit) {}

    // The bytes the stream decodes to; false in decoded when it cannot be
    // decoded whole (a filter qpdf does not know, damaged data).
    std::size_t decode(QPDFObjectHandle stream, bool& decoded, ValueCount* values = nullptr)
    {
        BoundedSink sink(m_limit - m_total, values);
        decoded = false;
        // qpdf turns the sink's throw into a failed decode for a stream of
        // the file, not for one made in memory.
        try {
            decoded = stream.pipeStreamData(&sink, 0, qpdf_dl_specialized, true);
        } catch (const std::length_error&) {
            if (!sink.over())
                throw;
        }
        m_total += std::min(sink.bytes(), m_limit - m_total);
        if (sink.over())
            refuse(m_path,
                   "object and cross-reference streams expand to more than " + std::to_string(m_limit) + " bytes");
        return sink.bytes();
    }

private:
    std::string m_path;
    std::size_t m_limit;
    std::size_t m_total = 0;
};

// The longest row of the predictors the decode parameters name (a
// dictionary, or an array of one per filter): /Columns x /Colors x
// /BitsPerComponent bits in whole bytes, as qpdf sizes the two rows it holds
// before it decodes a byte. 0 without a predictor.
long double predictorRowBytes(QPDFObjectHandle parameters)
{
    std::vector<QPDFObjectHandle> each;
    if (parameters.isArray())
        for (int i = 0; i < parameters.getArrayNItems(); ++i)
            each.push_back(parameters.getArrayItem(i));
    else
        each.push_back(parameters);
    long double widest = 0;
    for (QPDFObjectHandle p : each) {
        if (!p.isDictionary())
            continue;
        const auto number = [&](const char* key, long long otherwise) {
            QPDFObjectHandle v = p.getKey(key);
            return v.isInteger() ? std::max(v.getIntValue(), 0LL) : otherwise;
        };
        if (number("/Predictor", 1) < 2)
            continue;
        const long double bits = static_cast<long double>(number("/Columns", 1))
                                 * static_cast<long double>(number("/Colors", 1))
                                 * static_cast<long double>(number("/BitsPerComponent", 8));
        widest = std::max(widest, std::ceil(bits / 8));
    }
    return widest;
}

// Refuses a stream whose predictor rows pass the bound, before anything
// decodes it: a few hundred bytes could ask for gigabytes.
void boundPredictor(const std::string& path, const PdfInkLimits& limits, QPDFObjectHandle parameters,
                    const char* stream)
{
    const long double row = predictorRowBytes(parameters);
    if (row > static_cast<long double>(limits.maxPredictorRowBytes)) {
        char bytes[32];
        std::snprintf(bytes, sizeof bytes, "%.0Lf", row);
        refuse(path, std::string("the predictor of ") + stream + " has rows of " + bytes + " bytes, more than "
                         + std::to_string(limits.maxPredictorRowBytes));
    }
}

std::string readAt(std::FILE* file, long long at, std::size_t size)
{
    std::string out(size, '\0');
    if (at < 0 || ::fseeko(file, off_t(at), SEEK_SET) != 0)
        return {};
    out.resize(std::fread(out.data(), 1, out.size(), file));
    return out;
}

// The first offset at or after from where text starts, -1 when none.
long long findFrom(std::FILE* file, long long from, const std::string& text)
{
    const std::size_t chunk = 1 << 16;
    for (long long at = from;;) {
        const std::string part = readAt(file, at, chunk + text.size());
        const std::size_t found = part.find(text);
        if (found != std::string::npos)
            return at + static_cast<long long>(found);
        if (part.size() < chunk + text.size())
            return -1;
        at += static_cast<long long>(chunk);
    }
}

// True when the object or anything inside it is an indirect reference:
// before its cross-reference is read, qpdf may resolve one to what the
// pre-scan cannot see. (A reference the scratch file resolves to null is
// one that qpdf's key look-ups take as missing: the entries are read as
// written.)
bool holdsIndirect(QPDFObjectHandle object, int depth = 0)
{
    if (object.isIndirect() || depth > 8)
        return true;
    if (object.isArray()) {
        for (int i = 0; i < object.getArrayNItems(); ++i)
            if (holdsIndirect(object.getArrayItem(i), depth + 1))
                return true;
    } else if (object.isDictionary()) {
        for (const auto& entry : object.getDictAsMap())
            if (holdsIndirect(entry.second, depth + 1))
                return true;
    }
    return false;
}

// Whether the dictionary holds the key as written, also with a value that
// resolves to null.
bool writtenWith(QPDFObjectHandle dictionary, const std::string& key)
{
    const std::map<std::string, QPDFObjectHandle> entries = dictionary.getDictAsMap();
    return entries.find(key) != entries.end();
}

// Reads a cross-reference stream's entries as they are decoded, keeping
// the type and second field (an offset, or an object stream's number) of
// each entry of the objects watched.
class EntrySink : public Pipeline
{
public:
    struct Found
    {
        int number;
        unsigned long long type, field;
    };

    EntrySink(const std::vector<long long>& widths, const std::vector<long long>& index, const std::set<int>& watched)
        : Pipeline("entry sink", nullptr), m_widths(widths), m_index(index), m_watched(watched)
    {
        for (long long w : widths)
            m_entrySize += std::size_t(w);
    }

    void write(unsigned char const* data, size_t len) override
    {
        for (size_t i = 0; i < len; ++i) {
            m_entry.push_back(data[i]);
            if (m_entry.size() == m_entrySize) {
                entry();
                m_entry.clear();
            }
        }
    }
    void finish() override {}

    const std::vector<Found>& found() const { return m_found; }

private:
    void entry()
    {
        // The object the entry is of: subsections of (first, count).
        while (m_pair + 1 < m_index.size() && m_inPair >= m_index[m_pair + 1]) {
            m_pair += 2;
            m_inPair = 0;
        }
        if (m_pair + 1 >= m_index.size())
            return;
        const long long number = m_index[m_pair] + m_inPair++;
        if (!m_watched.count(int(number)))
            return;
        unsigned long long fields[3] = {m_widths[0] == 0 ? 1u : 0u, 0, 0};
        std::size_t at = 0;
        for (std::size_t f = 0; f < 3; ++f)
            for (long long b = 0; b < m_widths[f]; ++b)
                fields[f] = (fields[f] << 8) | m_entry[at++];
        m_found.push_back({int(number), fields[0], fields[1]});
    }

    std::vector<long long> m_widths, m_index;
    const std::set<int>& m_watched;
    std::size_t m_entrySize = 0;
    std::vector<unsigned char> m_entry;
    std::size_t m_pair = 0;
    long long m_inPair = 0;
    std::vector<Found> m_found;
};

// The cross-reference chain as qpdf follows it, read with qpdf's own
// tokenizer and parser, each stream decoded into the bound before qpdf
// decodes it whole. What qpdf would only warn about (and so refuse the
// file after reading it) this refuses before: a chain that is not plainly
// well formed is one whose streams the pre-scan could miss.
class CrossReferenceChain
{
public:
    CrossReferenceChain(std::FILE* file, const std::string& path, const PdfInkLimits& limits, Expansion& expansion)
        : m_file(file), m_path(path), m_limits(limits), m_expansion(expansion),
          m_input(std::make_shared<FileInputSource>(path.c_str(), file, false))
    {
        m_scratch.emptyPDF();
        m_scratch.setSuppressWarnings(true);
    }

    void bound()
    {
        struct stat st
        {};
        if (::fstat(::fileno(m_file), &st) != 0)
            refuse(m_path, "cannot read its size");
        m_size = st.st_size;
        findHeader();
        std::vector<long long> todo{startxref()};
        std::set<long long> seen;
        std::size_t sections = 0;
        while (!todo.empty()) {
            const long long at = todo.back();
            todo.pop_back();
            // qpdf ends a loop itself; each section is bounded once.
            if (!seen.insert(at).second)
                continue;
            if (++sections > m_limits.maxCrossReferenceSections)
                refuse(m_path,
                       "more than " + std::to_string(m_limits.maxCrossReferenceSections) + " cross-reference sections");
            if (at <= 0 || at >= m_size - m_header)
                cannotFollow("a cross-reference section lies outside the file");
            QPDFObjectHandle dictionary = section(m_header + at);
            watchEncryption(dictionary);
            for (const char* key : {"/Prev", "/XRefStm"}) {
                if (!writtenWith(dictionary, key))
                    continue;
                QPDFObjectHandle next = dictionary.getKey(key);
                if (next.isIndirect() || !next.isInteger())
                    cannotFollow(std::string("its ") + (key + 1) + " is no offset");
                todo.push_back(next.getIntValue());
            }
            if (m_entries > m_limits.maxObjects)
                refuse(m_path, "more than " + std::to_string(m_limits.maxObjects) + " objects");
        }
        if (!m_encryption.empty())
            boundEncryption();
    }

    std::size_t fileSize() const { return std::size_t(m_size); }

    // Before qpdf reads an object stream's own object: it must be a plain
    // object whose length is a number (or a plain object holding one) and
    // whose filters are given directly, so that reading it decodes no other
    // object stream whole. offset is qpdf's, from the header.
    void checkObjectStream(const std::map<QPDFObjGen, QPDFXRefEntry>& table, int number)
    {
        QPDFObjectHandle dictionary = objectAt(table, number, "object stream");
        QPDFObjectHandle length = dictionary.getKey("/Length");
        if (length.isIndirect()) {
            QPDFObjectHandle value = objectAt(table, length.getObjectID(), "object stream's length", false);
            if (!value.isInteger())
                cannotFollow("an object stream's length is no number");
        }
        if (holdsIndirect(dictionary.getKey("/Filter")) || holdsIndirect(dictionary.getKey("/DecodeParms")))
            cannotFollow("an object stream's filters are not given directly");
        boundPredictor(m_path, m_limits, dictionary.getKey("/DecodeParms"), "an object stream");
    }

private:
    struct Section
    {
        bool table;
        long long at, end; // a table's "xref" and "trailer"; a stream's data
        QPDFObjectHandle filter, parameters;
        std::vector<long long> widths, index;
    };

    [[noreturn]] void cannotFollow(const std::string& why) const
    {
        refuse(m_path, "a cross-reference the reader cannot follow: " + why);
    }

    // The object of the number as its plain entry in qpdf's table places
    // it, parsed here; a dictionary unless told.
    QPDFObjectHandle objectAt(const std::map<QPDFObjGen, QPDFXRefEntry>& table, int number, const char* what,
                              bool dictionary = true)
    {
        const auto entry = table.find(QPDFObjGen(number, 0));
        if (entry == table.end() || entry->second.getType() != 1)
            cannotFollow(std::string("an ") + what + " is no plain object");
        const long long at = entry->second.getOffset();
        if (at <= 0 || at >= m_size - m_header)
            cannotFollow(std::string("an ") + what + " lies outside the file");
        m_input->seek(m_header + at, SEEK_SET);
        const QPDFTokenizer::Token n = m_tokenizer.readToken(m_input, m_path);
        const QPDFTokenizer::Token generation = m_tokenizer.readToken(m_input, m_path);
        if (!n.isInteger() || !generation.isInteger() || !m_tokenizer.readToken(m_input, m_path).isWord("obj"))
            cannotFollow(std::string("an ") + what + " is no object");
        if (dictionary)
            return parseAt(m_input->tell(), what);
        bool empty = false;
        try {
            return QPDFObjectHandle::parse(m_input, what, m_tokenizer, empty, nullptr, &m_scratch);
        } catch (const std::exception&) {
            cannotFollow(std::string("an ") + what + " does not parse");
        }
    }

    // qpdf reads the encryption dictionary (and what it names) while it
    // opens the file, before an object stream can be bounded: it must be a
    // plain object that names no other.
    void watchEncryption(QPDFObjectHandle dictionary)
    {
        if (writtenWith(dictionary, "/ID") && holdsIndirect(dictionary.getKey("/ID")))
            cannotFollow("its file identifier is not given directly");
        if (!writtenWith(dictionary, "/Encrypt"))
            return;
        QPDFObjectHandle encryption = dictionary.getKey("/Encrypt");
        if (encryption.isIndirect())
            m_encryption.insert(encryption.getObjectID());
        else if (holdsIndirect(encryption))
            cannotFollow("its encryption dictionary names other objects");
    }

    void boundEncryption()
    {
        std::vector<EntrySink::Found> found;
        for (const Section& section : m_sections) {
            const std::vector<EntrySink::Found> more = section.table ? tableEntries(section) : streamEntries(section);
            found.insert(found.end(), more.begin(), more.end());
        }
        for (const EntrySink::Found& entry : found) {
            if (entry.type == 2)
                cannotFollow("its encryption dictionary lies in an object stream");
            if (entry.type != 1)
                continue;
            if (entry.field >= static_cast<unsigned long long>(m_size - m_header))
                cannotFollow("its encryption dictionary lies outside the file");
            m_input->seek(m_header + static_cast<long long>(entry.field), SEEK_SET);
            const QPDFTokenizer::Token number = m_tokenizer.readToken(m_input, m_path);
            const QPDFTokenizer::Token generation = m_tokenizer.readToken(m_input, m_path);
            if (!number.isInteger() || !generation.isInteger() || !m_tokenizer.readToken(m_input, m_path).isWord("obj"))
                cannotFollow("its encryption dictionary is no object");
            if (holdsIndirect(parseAt(m_input->tell(), "encryption dictionary")))
                cannotFollow("its encryption dictionary names other objects");
        }
    }

    // The entries of the objects watched in a classic table: subsections
    // of a first number and a count, then an offset, a generation and n
    // or f for each.
    std::vector<EntrySink::Found> tableEntries(const Section& section)
    {
        std::istringstream in(readAt(m_file, section.at + 4, std::size_t(section.end - section.at - 4)));
        std::vector<EntrySink::Found> found;
        long long first = 0, count = 0;
        while (in >> first >> count) {
            if (first < 0 || count < 0)
                cannotFollow("a table's subsection is no pair of numbers");
            for (long long i = 0; i < count; ++i) {
                unsigned long long offset = 0, generation = 0;
                std::string kind;
                if (!(in >> offset >> generation >> kind) || (kind != "n" && kind != "f"))
                    cannotFollow("a table's entry is not an offset, a generation and n or f");
                if (m_encryption.count(int(first + i)))
                    found.push_back({int(first + i), kind == "n" ? 1u : 0u, offset});
            }
        }
        return found;
    }

    std::vector<EntrySink::Found> streamEntries(const Section& section)
    {
        EntrySink sink(section.widths, section.index, m_encryption);
        QPDFObjectHandle data = QPDFObjectHandle::newStream(&m_scratch);
        data.replaceStreamData(readAt(m_file, section.at, std::size_t(section.end - section.at)), section.filter,
                               section.parameters);
        try {
            data.pipeStreamData(&sink, 0, qpdf_dl_specialized, true);
        } catch (const std::exception&) {
            cannotFollow("its stream cannot be decoded");
        }
        return sink.found();
    }

    // qpdf counts offsets from the first "%PDF-" of the first kilobyte.
    void findHeader()
    {
        const std::string head = readAt(m_file, 0, 1024 + 16);
        const std::size_t at = head.find("%PDF-");
        std::size_t digits = at + 5;
        auto number = [&] {
            const std::size_t from = digits;
            while (digits < head.size() && head[digits] >= '0' && head[digits] <= '9')
                ++digits;
            return digits > from;
        };
        if (at == std::string::npos || at >= 1024 || !number() || digits >= head.size() || head[digits++] != '.'
            || !number())
            refuse(m_path, "no PDF header in its first kilobyte");
        m_header = static_cast<long long>(at);
    }

    // The offset after the last "startxref" of the file's end that qpdf's
    // tokenizer reads as the keyword and a number.
    long long startxref()
    {
        const long long from = std::max(m_header, m_size - 2048);
        const std::string tail = readAt(m_file, from, std::size_t(m_size - from));
        for (std::size_t at = tail.rfind("startxref"); at != std::string::npos;
             at = at == 0 ? std::string::npos : tail.rfind("startxref", at - 1)) {
            m_input->seek(from + static_cast<long long>(at), SEEK_SET);
            if (!m_tokenizer.readToken(m_input, m_path).isWord("startxref"))
                continue;
            const QPDFTokenizer::Token offset = m_tokenizer.readToken(m_input, m_path);
            if (!offset.isInteger())
                continue;
            return QUtil::string_to_ll(offset.getValue().c_str());
        }
        cannotFollow("no startxref at its end");
    }

    QPDFObjectHandle parseAt(long long at, const char* what)
    {
        m_input->seek(at, SEEK_SET);
        bool empty = false;
        QPDFObjectHandle object;
        try {
            object = QPDFObjectHandle::parse(m_input, what, m_tokenizer, empty, nullptr, &m_scratch);
        } catch (const std::exception&) {
            cannotFollow(std::string("its ") + what + " does not parse");
        }
        if (empty || !object.isDictionary())
            cannotFollow(std::string("its ") + what + " is no dictionary");
        return object;
    }

    // The dictionary of the section at the offset (in the file), its
    // stream decoded into the bound and its entries counted.
    QPDFObjectHandle section(long long at)
    {
        const std::string head = readAt(m_file, at, 5);
        if (head.size() == 5 && head.compare(0, 4, "xref") == 0 && QUtil::is_space(head[4])) {
            const long long trailer = findFrom(m_file, at, "trailer");
            if (trailer < 0)
                cannotFollow("a table without a trailer");
            // A table's entries are twenty bytes each.
            m_entries += std::size_t(trailer - at) / 20;
            m_sections.push_back({true, at, trailer, {}, {}, {}, {}});
            return parseAt(trailer + 7, "trailer dictionary");
        }
        m_input->seek(at, SEEK_SET);
        const QPDFTokenizer::Token number = m_tokenizer.readToken(m_input, m_path);
        const QPDFTokenizer::Token generation = m_tokenizer.readToken(m_input, m_path);
        const QPDFTokenizer::Token obj = m_tokenizer.readToken(m_input, m_path);
        if (!number.isInteger() || !generation.isInteger() || !obj.isWord("obj"))
            cannotFollow("a section that is neither a table nor a stream object");
        QPDFObjectHandle dictionary = parseAt(m_input->tell(), "stream dictionary");
        if (!m_tokenizer.readToken(m_input, m_path).isWord("stream"))
            cannotFollow("a section that is neither a table nor a stream object");
        long long dataAt = m_input->tell();
        const std::string eol = readAt(m_file, dataAt, 2);
        if (eol == "\r\n")
            dataAt += 2;
        else if (!eol.empty() && eol[0] == '\n')
            dataAt += 1;
        else
            cannotFollow("its stream keyword is not followed by a line end");
        QPDFObjectHandle length = dictionary.getKey("/Length");
        if (length.isIndirect() || !length.isInteger() || length.getIntValue() < 0
            || length.getIntValue() > m_size - dataAt)
            cannotFollow("its stream length is no direct number within the file");
        QPDFObjectHandle filter = dictionary.getKey("/Filter"), parameters = dictionary.getKey("/DecodeParms");
        if (holdsIndirect(filter) || holdsIndirect(parameters))
            cannotFollow("its stream's filters are not given directly");
        boundPredictor(m_path, m_limits, parameters, "a cross-reference stream");
        Section record{false, dataAt, dataAt + length.getIntValue(), filter, parameters, {}, {}};
        QPDFObjectHandle widths = dictionary.getKey("/W");
        long long entrySize = 0;
        if (widths.isArray() && !widths.isIndirect() && widths.getArrayNItems() == 3)
            for (int i = 0; i < widths.getArrayNItems(); ++i) {
                QPDFObjectHandle w = widths.getArrayItem(i);
                if (w.isIndirect() || !w.isInteger() || w.getIntValue() < 0 || w.getIntValue() > 8)
                    cannotFollow("its entry widths are no small direct numbers");
                entrySize += w.getIntValue();
                record.widths.push_back(w.getIntValue());
            }
        if (entrySize == 0)
            cannotFollow("its entry widths are no small direct numbers");
        // Its subsections: a first object number and a count each, all
        // the objects below its size when none are given.
        QPDFObjectHandle index = dictionary.getKey("/Index"), size = dictionary.getKey("/Size");
        if (!writtenWith(dictionary, "/Index") && !size.isIndirect() && size.isInteger())
            record.index = {0, size.getIntValue()};
        else if (index.isArray() && !index.isIndirect() && index.getArrayNItems() % 2 == 0)
            for (int i = 0; i < index.getArrayNItems(); ++i) {
                QPDFObjectHandle n = index.getArrayItem(i);
                if (n.isIndirect() || !n.isInteger() || n.getIntValue() < 0)
                    cannotFollow("its subsections are no direct numbers");
                record.index.push_back(n.getIntValue());
            }
        else
            cannotFollow("its subsections are no direct numbers");
        m_sections.push_back(record);
        QPDFObjectHandle data = QPDFObjectHandle::newStream(&m_scratch);
        data.replaceStreamData(readAt(m_file, dataAt, std::size_t(length.getIntValue())), filter, parameters);
        bool decoded = false;
        std::size_t bytes = 0;
        try {
            bytes = m_expansion.decode(data, decoded);
        } catch (const Refused&) {
            throw;
        } catch (const std::exception&) {
            decoded = false;
        }
        if (!decoded)
            cannotFollow("its stream cannot be decoded");
        m_entries += bytes / std::size_t(entrySize);
        return dictionary;
    }

    std::FILE* m_file;
    const std::string& m_path;
    const PdfInkLimits& m_limits;
    Expansion& m_expansion;
    std::shared_ptr<InputSource> m_input;
    QPDFTokenizer m_tokenizer;
    QPDF m_scratch;
    long long m_size = 0;
    long long m_header = 0;
    std::size_t m_entries = 0;
    std::vector<Section> m_sections;
    // Object numbers of the encryption dictionaries the trailers name.
    std::set<int> m_encryption;
};

// Decodes every object stream the cross-reference names into the bound;
// qpdf reads each whole when an object in it is first reached.
void boundObjectStreams(QPDF& pdf, const std::string& path, const PdfInkLimits& limits, Expansion& expansion,
                        CrossReferenceChain& chain)
{
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    if (table.size() > limits.maxObjects)
        refuse(path, "more than " + std::to_string(limits.maxObjects) + " objects");
    std::set<int> streams;
    for (const auto& entry : table)
        if (entry.second.getType() == 2)
            streams.insert(entry.second.getObjStreamNumber());
    if (streams.size() > limits.maxObjectStreams)
        refuse(path, "more than " + std::to_string(limits.maxObjectStreams) + " object streams");
    for (int number : streams)
        chain.checkObjectStream(table, number);
    ValueCount values;
    for (int number : streams) {
        QPDFObjectHandle stream = pdf.getObjectByID(number, 0);
        bool decoded = false;
        // One that cannot be decoded qpdf warns about when it reads it.
        if (stream.isStream())
            expansion.decode(stream, decoded, &values);
    }
    // As many as the file could hold written out, and the bound besides.
    const std::size_t room = limits.maxPackedValues + chain.fileSize() / 2;
    if (values.values() > room)
        refuse(path, "its object streams hold more than " + std::to_string(room) + " values");
}

// The array's item, null past its end: qpdf would warn about the access,
// and a warning refuses the file.
QPDFObjectHandle itemOf(QPDFObjectHandle array, int i)
{
    return array.isArray() && i < array.getArrayNItems() ? array.getArrayItem(i) : QPDFObjectHandle::newNull();
}

// Colourants a Separation or DeviceN space may name that are no spot inks.
bool isSpotColourant(const std::string& name)
{
    static const char* const kNotSpot[] = {"Cyan", "Magenta", "Yellow", "Black", "All", "None"};
    if (name.empty())
        return false;
    for (const char* n : kNotSpot)
        if (name == n)
            return false;
    return true;
}

// The components of an alternate space that carry a colour: 4 CMYK, 3 RGB,
// 1 grey; 0 for another space (Lab, CalRGB, ...).
int deviceComponents(QPDFObjectHandle space)
{
    if (space.isName()) {
        const std::string n = space.getName();
        return n == "/DeviceCMYK" ? 4 : n == "/DeviceRGB" ? 3 : n == "/DeviceGray" ? 1 : 0;
    }
    if (space.isArray() && space.getArrayNItems() == 2 && space.getArrayItem(0).isName()
        && space.getArrayItem(0).getName() == "/ICCBased" && space.getArrayItem(1).isStream()) {
        QPDFObjectHandle n = space.getArrayItem(1).getDict().getKey("/N");
        if (n.isInteger()) {
            const long long c = n.getIntValue();
            return c == 4 || c == 3 || c == 1 ? int(c) : 0;
        }
    }
    return 0;
}

// The full-tint colour of a Separation space whose tint transform is an
// exponential function (C0 + t^N (C1 - C0): C1 at tint 1) into a device
// space, as a chart file's measured values of kind 0 (CMYK) or 1 (RGB).
void addFullTintColour(VEDEvive::FileInkInfo& ink, QPDFObjectHandle alternate, QPDFObjectHandle tint)
{
    const int components = deviceComponents(alternate);
    if (components == 0 || !tint.isDictionary())
        return;
    QPDFObjectHandle type = tint.getKey("/FunctionType");
    if (!type.isInteger() || type.getIntValue() != 2)
        return;
    std::vector<double> full;
    QPDFObjectHandle c1 = tint.getKey("/C1");
    if (c1.isNull())
        full.push_back(1.0);
    else if (c1.isArray())
        for (int i = 0; i < c1.getArrayNItems() && i <= 4; ++i) {
            QPDFObjectHandle v = c1.getArrayItem(i);
            if (!v.isNumber())
                return;
            full.push_back(v.getNumericValue());
        }
    if (int(full.size()) != components)
        return;
    for (double& v : full) {
        if (!std::isfinite(v))
            return;
        v = std::clamp(v, 0.0, 1.0);
    }
    if (components == 1)
        ink.values[0] = {0.0, 0.0, 0.0, 1.0 - full[0]};
    else
        ink.values[components == 4 ? 0 : 1] = full;
}

class Walker
{
public:
    Walker(const std::string& path, const PdfInkLimits& limits) : m_path(path), m_limits(limits) {}

    // A page with the resources it names or inherits.
    void page(QPDFObjectHandle page, QPDFObjectHandle pageResources)
    {
        contents(page.getKey("/Contents"));
        resources(pageResources, 0);
        transparencyGroup(page.getKey("/Group"), 0);
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (!annotations.isArray())
            return;
        for (int i = 0; i < annotations.getArrayNItems(); ++i) {
            QPDFObjectHandle annotation = annotations.getArrayItem(i);
            if (!enter(annotation, 0) || !annotation.isDictionary())
                continue;
            QPDFObjectHandle appearances = annotation.getKey("/AP");
            if (!enter(appearances, 1) || !appearances.isDictionary())
                continue;
            // Normal, rollover and down appearances: a form each, or a
            // form per appearance state.
            for (const char* key : {"/N", "/R", "/D"}) {
                QPDFObjectHandle appearance = appearances.getKey(key);
                if (appearance.isStream()) {
                    xobject(appearance, 2);
                } else if (appearance.isDictionary() && enter(appearance, 2)) {
                    for (const std::string& state : appearance.getKeys())
                        xobject(appearance.getKey(state), 3);
                }
            }
        }
    }

    std::vector<VEDEvive::FileInkInfo> inks() const { return m_inks; }

private:
    [[noreturn]] void refuse(const std::string& why) const { throw Refused(m_path + ": " + why); }

    // A page's content streams, each read as a form is, so that one whose
    // length lies is told as a form's is: qpdf checks a stream's length
    // when it reads the stream's object.
    void contents(QPDFObjectHandle contents)
    {
        if (contents.isArray()) {
            for (int i = 0; i < contents.getArrayNItems(); ++i)
                if (enter(contents.getArrayItem(i), 1))
                    contents.getArrayItem(i).isStream();
        } else if (enter(contents, 0)) {
            contents.isStream();
        }
    }

    // Counts the visit and checks the depth; false for an object seen before
    // (each indirect object is looked at once, which also ends cycles).
    bool enter(QPDFObjectHandle object, int depth)
    {
        if (++m_visits > m_limits.maxVisits)
            refuse("more than " + std::to_string(m_limits.maxVisits) + " resource objects");
        if (depth > m_limits.maxDepth)
            refuse("resources nested more than " + std::to_string(m_limits.maxDepth) + " deep");
        if (!object.isIndirect())
            return true;
        return m_seen.insert(object.getObjGen()).second;
    }

    void addInk(const std::string& pdfName, QPDFObjectHandle alternate, QPDFObjectHandle tint)
    {
        const std::string name = pdfName.size() > 1 ? pdfName.substr(1) : std::string();
        if (!isSpotColourant(name))
            return;
        const std::string problem = huecore::inkNameProblem(name);
        if (!problem.empty())
            refuse(problem);
        if (!m_names.insert(name).second)
            return;
        if (m_inks.size() >= m_limits.maxInks)
            refuse("more than " + std::to_string(m_limits.maxInks) + " spot colours");
        VEDEvive::FileInkInfo ink;
        ink.name = name;
        if (!alternate.isNull())
            addFullTintColour(ink, alternate, tint);
        m_inks.push_back(std::move(ink));
    }

    void colourSpace(QPDFObjectHandle space, int depth)
    {
        if (!enter(space, depth) || !space.isArray() || space.getArrayNItems() < 2)
            return;
        QPDFObjectHandle family = itemOf(space, 0);
        if (!family.isName())
            return;
        const std::string kind = family.getName();
        if (kind == "/Separation" && itemOf(space, 1).isName()) {
            addInk(itemOf(space, 1).getName(), itemOf(space, 2), itemOf(space, 3));
        } else if (kind == "/DeviceN" && itemOf(space, 1).isArray()) {
            QPDFObjectHandle names = itemOf(space, 1);
            QPDFObjectHandle attributes = itemOf(space, 4);
            if (!attributes.isDictionary())
                attributes = QPDFObjectHandle::newDictionary();
            QPDFObjectHandle colorants = attributes.getKey("/Colorants");
            // An NChannel space names its process colourants (those of an
            // RGB process too): they are no spot inks either.
            std::set<std::string> process;
            QPDFObjectHandle processDictionary = attributes.getKey("/Process");
            QPDFObjectHandle components = processDictionary.isDictionary() ? processDictionary.getKey("/Components")
                                                                           : QPDFObjectHandle::newNull();
            if (components.isArray())
                for (int i = 0; i < components.getArrayNItems() && i < 32; ++i)
                    if (components.getArrayItem(i).isName())
                        process.insert(components.getArrayItem(i).getName());
            for (int i = 0; i < names.getArrayNItems(); ++i) {
                if (++m_visits > m_limits.maxVisits)
                    refuse("more than " + std::to_string(m_limits.maxVisits) + " resource objects");
                QPDFObjectHandle name = names.getArrayItem(i);
                if (!name.isName() || process.count(name.getName()))
                    continue;
                // A spot colourant's own Separation space, when the job
                // gives one, tells its colour.
                QPDFObjectHandle own =
                    colorants.isDictionary() ? colorants.getKey(name.getName()) : QPDFObjectHandle::newNull();
                if (own.isArray() && own.getArrayNItems() == 4 && itemOf(own, 0).isName()
                    && itemOf(own, 0).getName() == "/Separation")
                    addInk(name.getName(), itemOf(own, 2), itemOf(own, 3));
                else
                    addInk(name.getName(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            }
            if (colorants.isDictionary())
                for (const std::string& key : colorants.getKeys())
                    colourSpace(colorants.getKey(key), depth + 1);
        } else if (kind == "/Indexed" || kind == "/Pattern") {
            colourSpace(itemOf(space, 1), depth + 1);
        }
    }

    void shading(QPDFObjectHandle shading, int depth)
    {
        if (!enter(shading, depth))
            return;
        QPDFObjectHandle dictionary = shading.isStream() ? shading.getDict() : shading;
        if (dictionary.isDictionary())
            colourSpace(dictionary.getKey("/ColorSpace"), depth + 1);
    }

    void pattern(QPDFObjectHandle pattern, int depth)
    {
        if (!enter(pattern, depth))
            return;
        QPDFObjectHandle dictionary = pattern.isStream() ? pattern.getDict() : pattern;
        if (!dictionary.isDictionary())
            return;
        // A tiling pattern paints with resources of its own, a shading
        // pattern through its shading.
        resources(dictionary.getKey("/Resources"), depth + 1);
        shading(dictionary.getKey("/Shading"), depth + 1);
    }

    void transparencyGroup(QPDFObjectHandle group, int depth)
    {
        if (group.isDictionary())
            colourSpace(group.getKey("/CS"), depth + 1);
    }

    void xobject(QPDFObjectHandle object, int depth)
    {
        if (!enter(object, depth) || !object.isStream())
            return;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
        if (!subtype.isName())
            return;
        if (subtype.getName() == "/Form") {
            resources(dictionary.getKey("/Resources"), depth + 1);
            transparencyGroup(dictionary.getKey("/Group"), depth);
        } else if (subtype.getName() == "/Image") {
            colourSpace(dictionary.getKey("/ColorSpace"), depth + 1);
        }
    }

    void graphicsState(QPDFObjectHandle state, int depth)
    {
        if (!enter(state, depth) || !state.isDictionary())
            return;
        QPDFObjectHandle mask = state.getKey("/SMask");
        if (mask.isDictionary() && enter(mask, depth + 1))
            xobject(mask.getKey("/G"), depth + 2);
    }

    void font(QPDFObjectHandle font, int depth)
    {
        if (!enter(font, depth) || !font.isDictionary())
            return;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (subtype.isName() && subtype.getName() == "/Type3")
            resources(font.getKey("/Resources"), depth + 1);
    }

    // Each entry of a resource category (a dictionary of names).
    template <typename Visit>
    void eachOf(QPDFObjectHandle resources, const char* category, int depth, Visit visit)
    {
        QPDFObjectHandle entries = resources.getKey(category);
        if (entries.isNull() || !enter(entries, depth) || !entries.isDictionary())
            return;
        for (const std::string& key : entries.getKeys())
            visit(entries.getKey(key));
    }

    void resources(QPDFObjectHandle resources, int depth)
    {
        if (!enter(resources, depth) || !resources.isDictionary())
            return;
        const int inner = depth + 1;
        eachOf(resources, "/ColorSpace", inner, [&](QPDFObjectHandle o) { colourSpace(o, inner + 1); });
        eachOf(resources, "/Shading", inner, [&](QPDFObjectHandle o) { shading(o, inner + 1); });
        eachOf(resources, "/Pattern", inner, [&](QPDFObjectHandle o) { pattern(o, inner + 1); });
        eachOf(resources, "/XObject", inner, [&](QPDFObjectHandle o) { xobject(o, inner + 1); });
        eachOf(resources, "/ExtGState", inner, [&](QPDFObjectHandle o) { graphicsState(o, inner + 1); });
        eachOf(resources, "/Font", inner, [&](QPDFObjectHandle o) { font(o, inner + 1); });
    }

    std::string m_path;
    PdfInkLimits m_limits;
    std::size_t m_visits = 0;
    std::set<QPDFObjGen> m_seen;
    std::set<std::string> m_names;
    std::vector<VEDEvive::FileInkInfo> m_inks;
};

// Every page in the order of the page tree, each with the resources it
// names or inherits from a node above it.
void walkPageTree(QPDF& pdf, const std::string& path, const PdfInkLimits& limits, Walker& walker)
{
    struct Node
    {
        QPDFObjectHandle node;
        QPDFObjectHandle resources;
        int depth;
    };
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle count = root.isDictionary() ? root.getKey("/Count") : QPDFObjectHandle::newNull();
    if (count.isInteger() && count.getIntValue() > static_cast<long long>(limits.maxPageTreeNodes))
        refuse(path, "the page tree counts more than " + std::to_string(limits.maxPageTreeNodes) + " pages");
    std::vector<Node> todo{{root, QPDFObjectHandle::newNull(), 0}};
    std::set<QPDFObjGen> seen;
    std::size_t nodes = 0;
    while (!todo.empty()) {
        Node at = todo.back();
        todo.pop_back();
        if (++nodes > limits.maxPageTreeNodes)
            refuse(path, "more than " + std::to_string(limits.maxPageTreeNodes) + " page tree nodes");
        if (at.depth > limits.maxPageTreeDepth)
            refuse(path, "page tree nested more than " + std::to_string(limits.maxPageTreeDepth) + " deep");
        if (!at.node.isDictionary())
            continue;
        // A node met twice (also a node that is its own kid) is walked once.
        if (at.node.isIndirect() && !seen.insert(at.node.getObjGen()).second)
            continue;
        QPDFObjectHandle own = at.node.getKey("/Resources");
        QPDFObjectHandle resources = own.isNull() ? at.resources : own;
        QPDFObjectHandle kids = at.node.getKey("/Kids");
        if (!kids.isArray()) {
            walker.page(at.node, resources);
            continue;
        }
        for (int i = kids.getArrayNItems(); i-- > 0;)
            todo.push_back({kids.getArrayItem(i), resources, at.depth + 1});
    }
}

} // namespace

bool looksLikePdf(const std::string& head)
{
    const std::size_t at = head.find("%PDF-");
    return at != std::string::npos && at < 1024;
}

std::vector<VEDEvive::FileInkInfo> readPdfInks(const std::string& path, const PdfInkLimits& limits)
{
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Ok;
    std::string reason;
    std::FILE* file = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, result, reason);
    if (!file)
        throw std::runtime_error("cannot read PDF file: " + WideFile::RegularFileProblem(path, result, reason));
    // qpdf closes the file once processFile has it; until then, this does.
    bool handedOver = false;
    try {
        // The pre-scan reads the same file on its own (the one opened
        // twice): qpdf keeps its own place in the one it is handed.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> scan(
            WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, result, reason), &std::fclose);
        struct stat opened = {}, again = {};
        if (!scan || ::fstat(::fileno(file), &opened) != 0 || ::fstat(::fileno(scan.get()), &again) != 0
            || opened.st_dev != again.st_dev || opened.st_ino != again.st_ino)
            refuse(path, "cannot read it a second time");
        Expansion expansion(path, limits.maxExpandedBytes);
        CrossReferenceChain chain(scan.get(), path, limits, expansion);
        chain.bound();
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A damaged file is refused, not rebuilt by guessing at its objects.
        pdf.setAttemptRecovery(false);
        handedOver = true;
        pdf.processFile(path.c_str(), file, true);
        boundObjectStreams(pdf, path, limits, expansion, chain);
        Walker walker(path, limits);
        walkPageTree(pdf, path, limits, walker);
        if (pdf.anyWarnings()) {
            const std::vector<QPDFExc> warnings = pdf.getWarnings();
            refuse(path, "the file is damaged: " + escaped(warnings.front().getMessageDetail()));
        }
        return walker.inks();
    } catch (const Refused&) {
        if (!handedOver)
            std::fclose(file);
        throw;
    } catch (const std::exception& e) {
        if (!handedOver)
            std::fclose(file);
        // qpdf's reasons name the file already.
        const std::string what = e.what();
        throw std::runtime_error(what.find(path) == std::string::npos ? path + ": " + what : what);
    }
}

} // namespace huechart
