// Ticket values by position, kind rules, and the text dump.
#include "Peers/ProofServer/TicketStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace proofsim {

namespace {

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

std::string hex(const std::string& s)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool unhex(const std::string& s, std::string& out)
{
    if (s.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = s[i + k];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else return false;
        }
        out += static_cast<char>(v);
    }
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

} // namespace

std::string escapeField(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeField(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            throw DumpError("dangling escape");
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: throw DumpError(std::string("unknown escape \\") + s[i]);
        }
    }
    return out;
}

std::string formatElementValue(const WireValue& v)
{
    if (v.kind == 2)
        return std::to_string(v.i);
    if (v.kind == 3) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v.d);
        return buf;
    }
    if (v.kind == 4)
        return escapeField(v.s);
    return hex(v.s);
}

bool TicketStore::exists(int32_t type, int32_t id) const { return tickets_.count({type, id}) != 0; }

std::vector<int32_t> TicketStore::ids(int32_t type) const
{
    std::vector<int32_t> out;
    for (auto it = tickets_.lower_bound({type, INT32_MIN}); it != tickets_.end() && it->first.first == type; ++it)
        out.push_back(it->first.second);
    return out;
}

int32_t TicketStore::create(int32_t type)
{
    int32_t& next = nextId_[type];
    // Printer-information ids lie above 100, apart from printer ids.
    const int32_t first = type == 5 ? 101 : 1;
    if (next < first)
        next = first;
    while (tickets_.count({type, next}))
        ++next;
    int32_t id = next++;
    tickets_[{type, id}];
    return id;
}

bool TicketStore::createWithId(int32_t type, int32_t id)
{
    if (id < 0 || tickets_.count({type, id}))
        return false;
    tickets_[{type, id}];
    if (nextId_[type] <= id)
        nextId_[type] = id + 1;
    return true;
}

bool TicketStore::remove(int32_t type, int32_t id) { return tickets_.erase({type, id}) != 0; }

const Ticket* TicketStore::find(int32_t type, int32_t id) const
{
    auto it = tickets_.find({type, id});
    return it == tickets_.end() ? nullptr : &it->second;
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
    const Value& v = it->second;
    if (static_cast<size_t>(pos) >= v.elements.size())
        return std::nullopt;
    WireValue e = v.elements[static_cast<size_t>(pos)];
    if (e.kind != kind) {
        if (!declared_.count(key) || !convert(e, kind))
            return std::nullopt;
    }
    return e;
}

std::optional<WireValue> TicketStore::set(int32_t type, int32_t id, const std::string& key, int32_t pos,
                                          WireValue value)
{
    auto tit = tickets_.find({type, id});
    if (tit == tickets_.end() || key.empty() || !companel::isKnownKind(value.kind) || pos > kMaxPosition)
        return std::nullopt;
    if (auto d = declared_.find(key); d != declared_.end() && !convert(value, d->second))
        return std::nullopt;
    Value& v = tit->second.keys[key];
    if (pos < 0) {
        v.kind = value.kind;
        v.elements.assign(1, value);
        return value;
    }
    if (!v.elements.empty() && v.kind != value.kind) {
        if (v.elements.size() == 1 && pos == 0) {
            v.kind = value.kind;
            v.elements.assign(1, value);
            return value;
        }
        return std::nullopt;
    }
    v.kind = value.kind;
    if (v.elements.size() <= static_cast<size_t>(pos))
        v.elements.resize(static_cast<size_t>(pos) + 1, defaultOf(value.kind));
    v.elements[static_cast<size_t>(pos)] = value;
    return value;
}

bool TicketStore::erase(int32_t type, int32_t id, const std::string& key)
{
    auto tit = tickets_.find({type, id});
    return tit != tickets_.end() && tit->second.keys.erase(key) != 0;
}

std::vector<Element> TicketStore::snapshot(int32_t type, int32_t id) const
{
    std::vector<Element> out;
    const Ticket* t = find(type, id);
    if (!t)
        return out;
    for (const auto& [key, v] : t->keys)
        for (size_t i = 0; i < v.elements.size(); ++i)
            out.push_back(Element{key, static_cast<int32_t>(i), v.elements[i]});
    return out;
}

void TicketStore::dumpTicket(std::ostream& out, int32_t type, int32_t id) const
{
    const Ticket* t = find(type, id);
    if (!t)
        return;
    out << "#ticket\t" << type << '\t' << id << '\n';
    for (const auto& [key, v] : t->keys)
        for (size_t i = 0; i < v.elements.size(); ++i)
            out << type << '\t' << id << '\t' << escapeField(key) << '\t' << v.kind << '\t' << i << '\t'
                << formatElementValue(v.elements[i]) << '\n';
}

void TicketStore::dump(std::ostream& out) const
{
    for (const auto& [type, next] : nextId_)
        out << "#next\t" << type << '\t' << next << '\n';
    for (const auto& [tid, t] : tickets_)
        dumpTicket(out, tid.first, tid.second);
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
        auto fail = [&](const std::string& why) {
            throw DumpError("line " + std::to_string(lineNo) + ": " + why);
        };
        auto f = splitTabs(line);
        try {
            if (f[0] == "#ticket" || f[0] == "#next") {
                int32_t a, b;
                if (f.size() != 3 || !toInt(f[1], a) || !toInt(f[2], b))
                    fail("bad " + f[0] + " line");
                if (f[0] == "#next")
                    s.nextId_[a] = b;
                else if (b >= 0)
                    s.tickets_[{a, b}];
                else
                    fail("negative ticket id");
                continue;
            }
            if (f[0].size() > 0 && f[0][0] == '#')
                continue;
            int32_t type, id, kind, pos;
            if (f.size() != 6 || !toInt(f[0], type) || !toInt(f[1], id) || !toInt(f[3], kind) ||
                !toInt(f[4], pos))
                fail("expected type, id, key, kind, position and value");
            if (id < 0 || pos < 0 || pos > kMaxPosition || !companel::isKnownKind(kind))
                fail("id, kind or position out of range");
            std::string key = unescapeField(f[2]);
            if (key.empty())
                fail("empty key");
            WireValue v;
            v.kind = kind;
            if (kind == 2) {
                if (!toInt(f[5], v.i))
                    fail("bad integer '" + f[5] + "'");
            } else if (kind == 3) {
                char* end = nullptr;
                v.d = std::strtod(f[5].c_str(), &end);
                if (f[5].empty() || *end)
                    fail("bad double '" + f[5] + "'");
            } else if (kind == 4) {
                v.s = unescapeField(f[5]);
            } else if (!unhex(f[5], v.s)) {
                fail("bad hex value");
            }
            s.tickets_[{type, id}];
            if (!s.set(type, id, key, pos, v))
                fail("value of another kind at a position of key '" + key + "'");
            if (s.nextId_[type] <= id)
                s.nextId_[type] = id + 1;
        } catch (const DumpError& e) {
            if (std::string(e.what()).rfind("line ", 0) == 0)
                throw;
            fail(e.what());
        }
    }
    return s;
}

void TicketStore::load(std::istream& in)
{
    TicketStore s = parse(in);
    tickets_ = std::move(s.tickets_);
    nextId_ = std::move(s.nextId_);
}

void TicketStore::merge(std::istream& in)
{
    TicketStore s = parse(in);
    for (auto& [tid, t] : s.tickets_) {
        Ticket& mine = tickets_[tid];
        for (auto& [key, v] : t.keys)
            mine.keys[key] = std::move(v);
    }
    for (auto& [type, next] : s.nextId_)
        if (nextId_[type] < next)
            nextId_[type] = next;
}

void TicketStore::clear()
{
    tickets_.clear();
    nextId_.clear();
}

} // namespace proofsim
