// Reads a PDF job through qpdf: the page tree, then every resource a page
// can paint with, depth first. Objects reached twice (shared forms, a form
// that names itself) are looked at once; the work is bounded by the limits.
// The page tree is walked here, without recursion, since qpdf's own walk
// recurses once per level; object and cross-reference streams are decoded
// first into a counting sink, since qpdf decodes them whole into memory.
// Whatever qpdf had to warn about (a stream length it had to guess, data
// nested past its parser's bound) refuses the file: a job read only in part
// would answer with too few inks.
#include "Imported/HueChartShared/PdfInks.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>
#include <qpdf/Pipeline.hh>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace huechart {

namespace {

struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) { throw Refused(path + ": " + why); }

// The text with every byte that is not printable ASCII written as \xNN, so
// that a reason never carries a name's raw bytes.
std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

bool isUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p++;
        int follow = 0;
        unsigned long code = 0;
        if (c < 0x80)
            continue;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < follow)
            return false;
        for (int i = 0; i < follow; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// Counts what a stream decodes to and stops the decoding past the bound;
// over tells why the decoding stopped.
class BoundedSink : public Pipeline
{
public:
    explicit BoundedSink(std::size_t room) : Pipeline("bounded sink", nullptr), m_room(room) {}

    void write(unsigned char const*, size_t len) override
    {
        m_bytes += len;
        if (m_bytes > m_room) {
            m_over = true;
            throw std::length_error("decoded stream past its bound");
        }
    }
    void finish() override {}

    std::size_t bytes() const { return m_bytes; }
    bool over() const { return m_over; }

private:
    std::size_t m_room;
    std::size_t m_bytes = 0;
    bool m_over = false;
};

// What the file's object and cross-reference streams have decoded to so
// far, against the limit.
class Expansion
{
public:
    Expansion(const std::string& path, std::size_t limit) : m_path(path), m_limit(limit) {}

    void decode(QPDFObjectHandle stream)
    {
        BoundedSink sink(m_limit - m_total);
        // qpdf turns the sink's throw into a failed decode for a stream of
        // the file, not for one made in memory.
        try {
            stream.pipeStreamData(&sink, 0, qpdf_dl_specialized, true);
        } catch (const std::length_error&) {
            if (!sink.over())
                throw;
        }
        m_total += std::min(sink.bytes(), m_limit - m_total);
        if (sink.over())
            refuse(m_path,
                   "object and cross-reference streams expand to more than " + std::to_string(m_limit) + " bytes");
    }

private:
    std::string m_path;
    std::size_t m_limit;
    std::size_t m_total = 0;
};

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

// The dictionary's indirect references (a trailer's /Root) point into the
// scratch file, where they are null: only direct entries are read.
QPDFObjectHandle parsedOrNull(QPDF& scratch, const std::string& text)
{
    try {
        return QPDFObjectHandle::parse(&scratch, text, "cross-reference dictionary");
    } catch (const std::exception&) {
        return QPDFObjectHandle::newNull();
    }
}

// Decodes every cross-reference stream of the chain from the last
// startxref (each /Prev, a classic table's /XRefStm) into the bound, before
// qpdf decodes them whole. What this cannot follow qpdf reads or refuses.
void boundCrossReferenceStreams(std::FILE* file, Expansion& expansion)
{
    struct stat st
    {};
    if (::fstat(::fileno(file), &st) != 0)
        return;
    const long long size = st.st_size;
    const long long tailAt = std::max(0LL, size - 1024);
    const std::string tail = readAt(file, tailAt, std::size_t(size - tailAt));
    const std::size_t keyword = tail.rfind("startxref");
    if (keyword == std::string::npos)
        return;
    std::vector<long long> todo{std::atoll(tail.c_str() + keyword + 9)};
    std::set<long long> seen;
    QPDF scratch;
    scratch.emptyPDF();
    scratch.setSuppressWarnings(true);
    while (!todo.empty() && seen.size() < 4096) {
        const long long at = todo.back();
        todo.pop_back();
        if (at <= 0 || at >= size || !seen.insert(at).second)
            continue;
        QPDFObjectHandle dictionary;
        const std::string head = readAt(file, at, 1 << 16);
        if (head.compare(0, 4, "xref") == 0) {
            const long long trailer = findFrom(file, at, "trailer");
            if (trailer < 0)
                continue;
            const std::string text = readAt(file, trailer + 7, 1 << 16);
            dictionary = parsedOrNull(scratch, text.substr(0, text.find("startxref")));
        } else {
            const std::size_t obj = head.find("obj");
            const std::size_t stream = obj == std::string::npos ? obj : head.find("stream", obj);
            if (stream == std::string::npos)
                continue;
            dictionary = parsedOrNull(scratch, head.substr(obj + 3, stream - obj - 3));
            if (!dictionary.isDictionary() || !dictionary.getKey("/Length").isInteger())
                continue;
            const long long length = dictionary.getKey("/Length").getIntValue();
            long long dataAt = at + static_cast<long long>(stream) + 6;
            if (head.compare(stream + 6, 2, "\r\n") == 0)
                dataAt += 2;
            else if (head.compare(stream + 6, 1, "\n") == 0 || head.compare(stream + 6, 1, "\r") == 0)
                dataAt += 1;
            if (length < 0 || length > size - dataAt)
                continue;
            QPDFObjectHandle data = QPDFObjectHandle::newStream(&scratch);
            data.replaceStreamData(readAt(file, dataAt, std::size_t(length)), dictionary.getKey("/Filter"),
                                   dictionary.getKey("/DecodeParms"));
            expansion.decode(data);
        }
        if (!dictionary.isDictionary())
            continue;
        for (const char* key : {"/Prev", "/XRefStm"})
            if (dictionary.getKey(key).isInteger())
                todo.push_back(dictionary.getKey(key).getIntValue());
    }
}

// Decodes every object stream the cross-reference names into the bound;
// qpdf reads each whole when an object in it is first reached.
void boundObjectStreams(QPDF& pdf, Expansion& expansion)
{
    std::set<int> streams;
    for (const auto& entry : pdf.getXRefTable())
        if (entry.second.getType() == 2)
            streams.insert(entry.second.getObjStreamNumber());
    for (int number : streams) {
        QPDFObjectHandle stream = pdf.getObjectByID(number, 0);
        if (stream.isStream())
            expansion.decode(stream);
    }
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
        // A name is shown, stored in ink books and written to chart files
        // line by line: none may carry a control character or bytes that
        // are not UTF-8.
        if (std::any_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
            refuse("an ink name holds a control character: " + escaped(name));
        if (!isUtf8(name))
            refuse("an ink name is not UTF-8 text: " + escaped(name));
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
    std::vector<Node> todo{{pdf.getRoot().getKey("/Pages"), QPDFObjectHandle::newNull(), 0}};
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
        Expansion expansion(path, limits.maxExpandedBytes);
        boundCrossReferenceStreams(file, expansion);
        std::rewind(file);
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A damaged file is refused, not rebuilt by guessing at its objects.
        pdf.setAttemptRecovery(false);
        handedOver = true;
        pdf.processFile(path.c_str(), file, true);
        boundObjectStreams(pdf, expansion);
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
