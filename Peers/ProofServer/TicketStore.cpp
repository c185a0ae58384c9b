// Ticket values by position, kind rules, and the text dump.
#include "Peers/ProofServer/TicketStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <ostream>
#include <sstream>
#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <string>
#include <system_error>

namespace proofsim {

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

WireValue defaultOf(int32_t kind)
{
    WireValue v;
    v.kind = kind;
    return v;
}

bool convert(WireValue& v, int32_t kind)
{
    if (v.kind == kind)
        return true;
    if (v.kind == 2 && kind == 3) {
        v.d = v.i;
    } else if (v.kind == 3 && kind == 2) {
        if (!std::isfinite(v.d) || v.d > 2147483647.0 || v.d < -2147483648.0)
            return false;
        v.i = static_cast<int32_t>(std::lround(v.d));
    } else {
        return false;
    }
    v.kind = kind;
    return true;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
        size_t t = line.find('\t', start);
        f.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
        if (t == std::string::npos)
            break;
        start = t + 1;
    }
    return f;
}

bool toInt(const std::string& s, int32_t& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The ticket or value a change is about to make: the one held, unless a copy
// of the store (or an undo log) shares it, then a copy of its own.
Ticket& own(std::shared_ptr<Ticket>& t)
{
    if (!t)
        t = std::make_shared<Ticket>();
    else if (t.use_count() > 1)
        t = std::make_shared<Ticket>(*t);
    return *t;
}

Value& own(std::shared_ptr<Value>& v)
{
    if (!v)
        v = std::make_shared<Value>();
    else if (v.use_count() > 1)
        v = std::make_shared<Value>(*v);
    return *v;
}

// The characters a field escapes.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> e{};
    for (unsigned char c : {'\\', '\t', '\n', '\r'})
        e[c] = true;
    return e;
}();

} // namespace

std::string hexField(const std::string& s)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool unhexField(const std::string& s, std::string& out)
{
    if (s.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = s[i + k];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else
                return false;
        }
        out += static_cast<char>(v);
    }
    return true;
}

void appendEscaped(std::string& out, std::string_view s)
{
    // One look at each character; the runs between special ones are copied
    // whole, as values reach many megabytes.
    out.reserve(out.size() + s.size());
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* run = begin;
    const auto escape = [&](const char* p) {
        out.append(run, static_cast<size_t>(p - run));
        out += '\\';
        out += *p == '\t' ? 't' : *p == '\n' ? 'n' : *p == '\r' ? 'r' : '\\';
        run = p + 1;
    };
    const char* p = begin;
#if defined(__SSE2__)
    // Sixteen characters at a time, as long as none of them is special.
    const __m128i backslash = _mm_set1_epi8('\\'), tab = _mm_set1_epi8('\t'), newline = _mm_set1_epi8('\n'),
                  ret = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, backslash), _mm_cmpeq_epi8(c, tab)),
                                           _mm_or_si128(_mm_cmpeq_epi8(c, newline), _mm_cmpeq_epi8(c, ret))));
        if (found == 0) {
            p += 16;
            continue;
        }
        p += __builtin_ctz(static_cast<unsigned>(found));
        escape(p);
        ++p;
    }
#endif
    for (; p != end; ++p)
        if (kEscaped[static_cast<unsigned char>(*p)])
            escape(p);
    out.append(run, static_cast<size_t>(end - run));
}

std::string escapeField(std::string_view s)
{
    std::string out;
    appendEscaped(out, s);
    return out;
}

std::string unescapeField(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    while (from < s.size()) {
        const void* hit = std::memchr(s.data() + from, '\\', s.size() - from);
        const size_t at = hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : s.size();
        out.append(s.data() + from, at - from);
        if (at == s.size())
            break;
        if (at + 1 >= s.size())
            throw DumpError("dangling escape");
        switch (s[at + 1]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: throw DumpError(std::string("unknown escape \\") + s[at + 1]);
        }
        from = at + 2;
    }
    return out;
}

void appendElementValue(std::string& out, const WireValue& v)
{
    if (v.kind == 2) {
        out += std::to_string(v.i);
    } else if (v.kind == 3) {
        out += cNumber(v.d, std::chars_format::general, 17);
    } else if (v.kind == 4) {
        appendEscaped(out, v.s);
    } else {
        out += hexField(v.s);
    }
}

std::string formatElementValue(const WireValue& v)
{
    std::string out;
    appendElementValue(out, v);
    return out;
}

void TicketStore::addTicket(int32_t type, int32_t id)
{
    auto& t = tickets_[{type, id}];
    if (!t)
        t = std::make_shared<Ticket>();
}

TicketStore TicketStore::copy() const
{
    TicketStore s;
    s.tickets_ = tickets_;
    s.nextId_ = nextId_;
    s.declared_ = declared_;
    s.elements_ = elements_;
    return s;
}

bool TicketStore::exists(int32_t type, int32_t id) const { return tickets_.count({type, id}) != 0; }

std::vector<int32_t> TicketStore::ids(int32_t type) const
{
    std::vector<int32_t> out;
    for (auto it = tickets_.lower_bound({type, INT32_MIN}); it != tickets_.end() && it->first.first == type; ++it)
        out.push_back(it->first.second);
    return out;
}

int32_t TicketStore::nextId(int32_t type) const
{
    const auto it = nextId_.find(type);
    return it == nextId_.end() ? 0 : it->second;
}

void TicketStore::raiseNextId(int32_t type, int32_t next)
{
    if (next <= nextId(type) || next > kMaxId + 1)
        return;
    keepNext(type);
    nextId_[type] = next;
    record("#next\t" + std::to_string(type) + "\t" + std::to_string(next));
}

int32_t TicketStore::create(int32_t type)
{
    int32_t& next = nextId_[type];
    // Printer-information ids lie above 100, apart from printer ids.
    const int32_t first = type == 5 ? 101 : 1;
    if (next < first)
        next = first;
    while (next <= kMaxId && tickets_.count({type, next}))
        ++next;
    if (next > kMaxId)
        return -1;
    keepNext(type);
    keepTicket(type, next);
    int32_t id = next++;
    addTicket(type, id);
    record("#ticket\t" + std::to_string(type) + "\t" + std::to_string(id));
    record("#next\t" + std::to_string(type) + "\t" + std::to_string(next));
    return id;
}

bool TicketStore::createWithId(int32_t type, int32_t id)
{
    if (id < 0 || id > kMaxId || tickets_.count({type, id}))
        return false;
    keepNext(type);
    keepTicket(type, id);
    addTicket(type, id);
    record("#ticket\t" + std::to_string(type) + "\t" + std::to_string(id));
    if (nextId_[type] <= id) {
        nextId_[type] = id + 1;
        record("#next\t" + std::to_string(type) + "\t" + std::to_string(id + 1));
    }
    return true;
}

bool TicketStore::remove(int32_t type, int32_t id)
{
    auto it = tickets_.find({type, id});
    if (it == tickets_.end())
        return false;
    keepTicket(type, id);
    for (const auto& [key, v] : it->second->keys)
        elements_ -= v->elements.size();
    tickets_.erase(it);
    record("#remove\t" + std::to_string(type) + "\t" + std::to_string(id));
    return true;
}

const Ticket* TicketStore::find(int32_t type, int32_t id) const
{
    auto it = tickets_.find({type, id});
    return it == tickets_.end() ? nullptr : it->second.get();
}

std::optional<WireValue> TicketStore::get(int32_t type, int32_t id, const std::string& key, int32_t kind,
                                          int32_t pos) const
{
    const Ticket* t = find(type, id);
    if (!t)
        return std::nullopt;
    auto it = t->keys.find(key);
    if (it == t->keys.end())
        return std::nullopt;
    if (pos < 0)
        pos = 0;
    const Value& v = *it->second;
    if (static_cast<size_t>(pos) >= v.elements.size())
        return std::nullopt;
    WireValue e = v.elements[static_cast<size_t>(pos)];
    if (e.kind != kind) {
        if (!declared_.count(key) || !convert(e, kind))
            return std::nullopt;
    }
    return e;
}

const WireValue* TicketStore::set(int32_t type, int32_t id, const std::string& key, int32_t pos, WireValue value)
{
    auto tit = tickets_.find({type, id});
    if (tit == tickets_.end() || key.empty() || !companel::isKnownKind(value.kind) || pos > kMaxPosition)
        return nullptr;
    if (auto d = declared_.find(key); d != declared_.end() && !convert(value, d->second))
        return nullptr;
    const auto kit = tit->second->keys.find(key);
    const size_t have = kit == tit->second->keys.end() ? 0 : kit->second->elements.size();
    const bool whole = pos < 0 || (have == 1 && pos == 0 && kit->second->kind != value.kind);
    if (!whole && have > 0 && kit->second->kind != value.kind)
        return nullptr;
    const size_t after = whole ? 1 : std::max(have, static_cast<size_t>(pos) + 1);
    if (!whole && static_cast<size_t>(pos) > have + kMaxGap)
        return nullptr;
    if (after > have && elements_ + (after - have) > kMaxElements)
        return nullptr;
    keepKey(type, id, key);
    std::shared_ptr<Value>& slot = own(tit->second).keys[key];
    const WireValue* stored = nullptr;
    if (whole) {
        // A new value: what a copy or an undo log holds stays as it was.
        auto fresh = std::make_shared<Value>();
        fresh->kind = value.kind;
        fresh->elements.push_back(std::move(value));
        slot = std::move(fresh);
        stored = &slot->elements[0];
    } else {
        Value& v = own(slot);
        v.kind = value.kind;
        if (v.elements.size() < after)
            v.elements.resize(after, defaultOf(v.kind));
        v.elements[static_cast<size_t>(pos)] = std::move(value);
        stored = &v.elements[static_cast<size_t>(pos)];
    }
    elements_ = elements_ + after - have;
    if (recorder_) {
        std::string line = "#set\t" + std::to_string(type) + "\t" + std::to_string(id) + "\t";
        appendEscaped(line, key);
        line += '\t';
        line += std::to_string(stored->kind);
        line += '\t';
        line += std::to_string(whole ? -1 : pos);
        line += '\t';
        appendElementValue(line, *stored);
        record(std::move(line));
    }
    return stored;
}

bool TicketStore::erase(int32_t type, int32_t id, const std::string& key)
{
    auto tit = tickets_.find({type, id});
    if (tit == tickets_.end())
        return false;
    const auto kit = tit->second->keys.find(key);
    if (kit == tit->second->keys.end())
        return false;
    keepKey(type, id, key);
    elements_ -= kit->second->elements.size();
    own(tit->second).keys.erase(key);
    record("#erase\t" + std::to_string(type) + "\t" + std::to_string(id) + "\t" + escapeField(key));
    return true;
}

std::vector<Element> TicketStore::snapshot(int32_t type, int32_t id) const
{
    std::vector<Element> out;
    const Ticket* t = find(type, id);
    if (!t)
        return out;
    for (const auto& [key, v] : t->keys)
        for (size_t i = 0; i < v->elements.size(); ++i)
            out.push_back(Element{key, static_cast<int32_t>(i), v->elements[i]});
    return out;
}

void TicketStore::dumpTicket(std::string& out, int32_t type, int32_t id) const
{
    const Ticket* t = find(type, id);
    if (!t)
        return;
    const std::string which = std::to_string(type) + "\t" + std::to_string(id) + "\t";
    out += "#ticket\t" + which;
    out.back() = '\n';
    for (const auto& [key, v] : t->keys) {
        std::string prefix = which;
        appendEscaped(prefix, key);
        prefix += '\t';
        prefix += std::to_string(v->kind);
        prefix += '\t';
        for (size_t i = 0; i < v->elements.size(); ++i) {
            out += prefix;
            out += std::to_string(i);
            out += '\t';
            appendElementValue(out, v->elements[i]);
            out += '\n';
        }
    }
}

void TicketStore::dumpTicket(std::ostream& out, int32_t type, int32_t id) const
{
    std::string text;
    dumpTicket(text, type, id);
    out << text;
}

void TicketStore::dump(std::string& out) const
{
    for (const auto& [type, next] : nextId_)
        out += "#next\t" + std::to_string(type) + "\t" + std::to_string(next) + "\n";
    for (const auto& [tid, t] : tickets_)
        dumpTicket(out, tid.first, tid.second);
}

void TicketStore::dump(std::ostream& out) const
{
    std::string text;
    dump(text);
    out << text;
}

namespace {

WireValue parseValue(int32_t kind, const std::string& text)
{
    WireValue v;
    v.kind = kind;
    if (kind == 2) {
        if (!toInt(text, v.i))
            throw DumpError("bad integer '" + text + "'");
    } else if (kind == 3) {
        char* end = nullptr;
        v.d = cStrtod(text.c_str(), &end);
        if (text.empty() || *end)
            throw DumpError("bad double '" + text + "'");
    } else if (kind == 4) {
        v.s = unescapeField(text);
    } else if (!unhexField(text, v.s)) {
        throw DumpError("bad hex value");
    }
    return v;
}

bool validId(int32_t id) { return id >= 0 && id <= TicketStore::kMaxId; }

} // namespace

// One line of a dump, or one journal record: "#ticket", "#next", "#set"
// (a write at a position or of the whole value), "#remove", "#erase",
// "#clear", or an element line "type id key kind pos value".
void TicketStore::applyLine(TicketStore& s, const std::string& line)
{
    auto f = splitTabs(line);
    const std::string& tag = f[0];
    int32_t a = 0, b = 0;
    if (tag == "#ticket" || tag == "#next" || tag == "#remove") {
        if (f.size() != 3 || !toInt(f[1], a) || !toInt(f[2], b))
            throw DumpError("bad " + tag + " line");
        if (tag == "#next") {
            if (b < 0 || b > kMaxId + 1)
                throw DumpError("next id out of range");
            s.nextId_[a] = b;
        } else if (!validId(b)) {
            throw DumpError("ticket id out of range");
        } else if (tag == "#ticket") {
            s.addTicket(a, b);
        } else {
            s.remove(a, b);
        }
        return;
    }
    if (tag == "#clear") {
        s.clear();
        return;
    }
    if (tag == "#erase") {
        if (f.size() != 4 || !toInt(f[1], a) || !toInt(f[2], b))
            throw DumpError("bad #erase line");
        s.erase(a, b, unescapeField(f[3]));
        return;
    }
    const bool setRecord = tag == "#set";
    if (!setRecord && !tag.empty() && tag[0] == '#')
        return; // comments and headers
    const size_t o = setRecord ? 1 : 0;
    int32_t type, id, kind, pos;
    if (f.size() != 6 + o || !toInt(f[o], type) || !toInt(f[o + 1], id) || !toInt(f[o + 3], kind)
        || !toInt(f[o + 4], pos))
        throw DumpError("expected type, id, key, kind, position and value");
    if (!validId(id) || pos < (setRecord ? -1 : 0) || pos > kMaxPosition || !companel::isKnownKind(kind))
        throw DumpError("id, kind or position out of range");
    std::string key = unescapeField(f[o + 2]);
    if (key.empty())
        throw DumpError("empty key");
    WireValue v = parseValue(kind, f[o + 5]);
    s.addTicket(type, id);
    if (!s.set(type, id, key, pos, v))
        throw DumpError("value of another kind at a position of key '" + key + "', or the store is full");
    if (s.nextId_[type] <= id)
        s.nextId_[type] = id + 1;
}

TicketStore TicketStore::parse(std::istream& in)
{
    TicketStore s;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        try {
            applyLine(s, line);
        } catch (const DumpError& e) {
            throw DumpError("line " + std::to_string(lineNo) + ": " + e.what());
        }
    }
    return s;
}

uint64_t TicketStore::replay(const std::string& journal, uint64_t after)
{
    TicketStore s;
    s.tickets_ = tickets_;
    s.nextId_ = nextId_;
    s.declared_ = declared_;
    s.elements_ = elements_;
    uint64_t last = after;
    size_t start = 0;
    int lineNo = 0;
    while (start < journal.size()) {
        size_t nl = journal.find('\n', start);
        std::string line = journal.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        start = nl == std::string::npos ? journal.size() : nl + 1;
        ++lineNo;
        if (line.empty())
            continue;
        try {
            size_t tab = line.find('\t');
            char* end = nullptr;
            errno = 0;
            unsigned long long seq = std::strtoull(line.c_str(), &end, 10);
            if (tab == std::string::npos || end != line.c_str() + tab || errno)
                throw DumpError("record without a sequence number");
            if (seq <= after)
                continue;
            applyLine(s, line.substr(tab + 1));
            last = seq;
        } catch (const DumpError& e) {
            throw DumpError("journal line " + std::to_string(lineNo) + ": " + e.what());
        }
    }
    tickets_ = std::move(s.tickets_);
    nextId_ = std::move(s.nextId_);
    elements_ = s.elements_;
    return last;
}

void TicketStore::recordAll() const
{
    if (!recorder_)
        return;
    std::ostringstream out;
    dump(out);
    std::istringstream in(out.str());
    std::string line;
    while (std::getline(in, line))
        recorder_(line);
}

void TicketStore::load(std::istream& in)
{
    TicketStore s = parse(in);
    keepAll();
    tickets_ = std::move(s.tickets_);
    nextId_ = std::move(s.nextId_);
    elements_ = s.elements_;
    record("#clear");
    recordAll();
}

void TicketStore::merge(std::istream& in)
{
    TicketStore s = parse(in);
    keepAll();
    for (auto& [tid, t] : s.tickets_) {
        Ticket& mine = own(tickets_[tid]);
        for (auto& [key, v] : t->keys) {
            auto old = mine.keys.find(key);
            if (old != mine.keys.end())
                elements_ -= old->second->elements.size();
            elements_ += v->elements.size();
            mine.keys[key] = v;
        }
    }
    for (auto& [type, next] : s.nextId_)
        if (nextId_[type] < next)
            nextId_[type] = next;
    // The merged part as it now stands.
    if (recorder_) {
        std::ostringstream out;
        for (const auto& [type, next] : s.nextId_)
            out << "#next\t" << type << '\t' << nextId_[type] << '\n';
        for (const auto& [tid, t] : s.tickets_) {
            out << "#ticket\t" << tid.first << '\t' << tid.second << '\n';
            for (const auto& [key, v] : t->keys) {
                // The whole key first, then its positions.
                out << "#erase\t" << tid.first << '\t' << tid.second << '\t' << escapeField(key) << '\n';
                for (size_t i = 0; i < v->elements.size(); ++i)
                    out << tid.first << '\t' << tid.second << '\t' << escapeField(key) << '\t' << v->kind << '\t' << i
                        << '\t' << formatElementValue(v->elements[i]) << '\n';
            }
        }
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line))
            recorder_(line);
    }
}

void TicketStore::clear()
{
    keepAll();
    tickets_.clear();
    nextId_.clear();
    elements_ = 0;
    record("#clear");
}

thread_local TicketStore::UndoLog* TicketStore::undoLog_ = nullptr;

void TicketStore::keepUndo(UndoLog* log)
{
    if (log)
        log->store_ = this;
    undoLog_ = log;
}

// Only the store the log is for: parsing and replaying go through stores of
// their own.
bool TicketStore::keeping() const { return undoLog_ && undoLog_->store_ == this; }

void TicketStore::recordKey(int32_t type, int32_t id, const std::string& key, const Value& v) const
{
    if (!recorder_)
        return;
    const std::string prefix = std::to_string(type) + "\t" + std::to_string(id) + "\t" + escapeField(key) + "\t";
    for (size_t i = 0; i < v.elements.size(); ++i)
        record(prefix + std::to_string(v.kind) + "\t" + std::to_string(i) + "\t" + formatElementValue(v.elements[i]));
}

void TicketStore::keepKey(int32_t type, int32_t id, const std::string& key)
{
    if (!keeping())
        return;
    // The value itself is kept, not a copy of it: the store makes a value
    // of its own before it changes one the log holds.
    std::shared_ptr<Value> was;
    if (const Ticket* t = find(type, id))
        if (auto it = t->keys.find(key); it != t->keys.end())
            was = it->second;
    undoLog_->steps_.push_back([type, id, key, was](TicketStore& s) {
        auto tit = s.tickets_.find({type, id});
        if (tit == s.tickets_.end())
            return;
        Ticket& t = own(tit->second);
        if (auto kit = t.keys.find(key); kit != t.keys.end()) {
            s.elements_ -= kit->second->elements.size();
            t.keys.erase(kit);
        }
        s.record("#erase\t" + std::to_string(type) + "\t" + std::to_string(id) + "\t" + escapeField(key));
        if (was) {
            t.keys[key] = was;
            s.elements_ += was->elements.size();
            s.recordKey(type, id, key, *was);
        }
    });
}

void TicketStore::keepTicket(int32_t type, int32_t id)
{
    if (!keeping())
        return;
    std::shared_ptr<Ticket> was;
    if (auto it = tickets_.find({type, id}); it != tickets_.end())
        was = it->second;
    undoLog_->steps_.push_back([type, id, was](TicketStore& s) {
        const std::string which = std::to_string(type) + "\t" + std::to_string(id);
        if (auto it = s.tickets_.find({type, id}); it != s.tickets_.end()) {
            for (const auto& [key, v] : it->second->keys)
                s.elements_ -= v->elements.size();
            s.tickets_.erase(it);
            s.record("#remove\t" + which);
        }
        if (!was)
            return;
        s.tickets_[{type, id}] = was;
        s.record("#ticket\t" + which);
        for (const auto& [key, v] : was->keys) {
            s.elements_ += v->elements.size();
            s.recordKey(type, id, key, *v);
        }
    });
}

void TicketStore::keepNext(int32_t type)
{
    if (!keeping())
        return;
    const auto it = nextId_.find(type);
    const int32_t was = it == nextId_.end() ? 0 : it->second;
    undoLog_->steps_.push_back([type, was](TicketStore& s) {
        s.nextId_[type] = was;
        s.record("#next\t" + std::to_string(type) + "\t" + std::to_string(was));
    });
}

void TicketStore::keepAll()
{
    if (!keeping())
        return;
    undoLog_->steps_.push_back([tickets = tickets_, next = nextId_, elements = elements_](TicketStore& s) {
        s.tickets_ = tickets;
        s.nextId_ = next;
        s.elements_ = elements;
        s.record("#clear");
        s.recordAll();
    });
}

void TicketStore::undo(UndoLog& log)
{
    UndoLog* const kept = undoLog_;
    undoLog_ = nullptr;
    for (auto step = log.steps_.rbegin(); step != log.steps_.rend(); ++step)
        (*step)(*this);
    log.steps_.clear();
    undoLog_ = kept;
}

} // namespace proofsim
