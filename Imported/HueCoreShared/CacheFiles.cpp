// The library's topic/key stores: parsing, typed look-up and atomic writes.
#include "Imported/HueCoreShared/CacheFiles.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Flush writes this line and parse demands it character for character, so changing it makes stores
// already on disk unreadable.
constexpr const char* kMagic = "#TCMSCACHE 1";
constexpr std::streamoff kMaxFileBytes = 16 << 20;

// isText decides which of the other two members counts; the unused one keeps its default.
struct Value
{
    bool isText = true;
    std::string text;
    int number = 0;
};

struct Topic
{
    std::string name;
    // A vector keeps the order in which keys were first set, which is the order Flush writes.
    // Names stay unique because set() replaces an existing key.
    std::vector<std::pair<std::string, Value>> keys;
};

} // namespace

struct TCacheFile
{
    std::string path;
    std::vector<Topic> topics;

    Topic* find(const std::string& name)
    {
        for (Topic& t : topics)
            if (t.name == name)
                return &t;
        return nullptr;
    }
    // An existing topic is returned as it is, so a name is not stored twice. The reference holds
    // only until another topic is added, which may move the vector.
    Topic& topic(const std::string& name)
    {
        if (Topic* t = find(name))
            return *t;
        topics.push_back(Topic{name, {}});
        return topics.back();
    }
    // Null for a missing topic, a missing key or a null name. The value stays in the store, and a
    // later set() may move or overwrite it.
    const Value* value(const char* topicName, const char* key)
    {
        Topic* t = topicName && key ? find(topicName) : nullptr;
        if (t)
            for (const auto& k : t->keys)
                if (k.first == key)
                    return &k.second;
        return nullptr;
    }
    void set(const char* topicName, const char* key, Value v)
    {
        Topic& t = topic(topicName);
        for (auto& k : t.keys)
            if (k.first == key) {
                // The key keeps its place but may change its type: an integer key set with a text
                // becomes a text key.
                k.second = std::move(v);
                return;
            }
        t.keys.emplace_back(key, std::move(v));
    }
};

namespace {

// Line breaks turn into a backslash and a letter so that a key with its value stays on one line,
// and "a=b" becomes "a\=b" so that the first bare '=' ends the key.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=': out += "\\="; break;
        case '[': out += "\\["; break;
        case ']': out += "\\]"; break;
        default: out += c;
        }
    }
    return out;
}

// Reads an escaped text up to an unescaped stop character (or the end);
// false for a dangling or unknown escape.
bool unescape(const std::string& line, size_t& at, char stop, std::string& out)
{
    // On success at rests on the stop character or on the end of the line, and the caller must
    // check which. With stop '=', the line "a\=b=s:x" gives "a=b" and leaves at on 4.
    out.clear();
    while (at < line.size() && line[at] != stop) {
        char c = line[at++];
        if (c == '\\') {
            if (at >= line.size())
                return false;
            const char e = line[at++];
            switch (e) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case '\\':
            case '=':
            case '[':
            case ']': c = e; break;
            default: return false;
            }
        }
        out += c;
    }
    return true;
}

bool parseNumber(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    // strtol reports overflow through errno but does not reset it on success, so a stale value
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // end must have reached the terminator, so "12x" is refused. The limits matter where long has
    // 64 bits: 3000000000 fits there but not in an int.
    if (errno != 0 || *end != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = int(v);
    return true;
}

bool fail(const std::string& path, int line, const std::string& why)
{
    error_set(("not a cache file: " + path + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why).c_str());
    return false;
}

bool parse(TCacheFile& store, std::istream& in)
{
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return fail(store.path, 1, "missing header");
    // Stays valid between topic lines: the set() below names a topic that exists, so the vector
    // does not grow.
    Topic* current = nullptr;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        size_t at = 0;
        std::string name;
        if (line[0] == '[') {
            at = 1;
            // The closing bracket must be the last character: "[a]x" stops at 2 in a line of 4 and
            // is refused. Without a bracket, at equals the line length and the test fails as well.
            if (!unescape(line, at, ']', name) || at + 1 != line.size())
                return fail(store.path, number, "bad topic");
            // A topic named twice continues the earlier one.
            current = &store.topic(name);
            continue;
        }
        if (!current)
            return fail(store.path, number, "key outside a topic");
        // An at equal to the line length means that no bare '=' was found.
        if (!unescape(line, at, '=', name) || at >= line.size() || name.empty())
            return fail(store.path, number, "bad key");
        const std::string rest = line.substr(at + 1);
        Value v;
        if (rest.rfind("s:", 0) == 0) {
            size_t from = 2;
            // The stop is a NUL and not '=', so a bare '=' within a text is accepted.
            if (!unescape(rest, from, '\0', v.text))
                return fail(store.path, number, "bad text");
        } else if (rest.rfind("i:", 0) == 0) {
            v.isText = false;
            if (!parseNumber(rest.substr(2), v.number))
                return fail(store.path, number, "bad integer");
        } else {
            return fail(store.path, number, "unknown value type");
        }
        store.set(current->name.c_str(), name.c_str(), std::move(v));
    }
    return true;
}

} // namespace

TCacheFile* TCMS_CacheFileNew(const char* path, int create)
{
    if (!path || !*path) {
        error_set("no cache-file path");
        return nullptr;
    }
    auto* store = new TCacheFile{path, {}};
    if (create)
        return store;
    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileBytes, text, why);
    if (read == WideFile::RegularFileRead::TooLarge) {
        fail(path, 0, "too large");
        delete store;
        return nullptr;
    }
    if (read != WideFile::RegularFileRead::Ok) {
        error_set(("cannot read cache file: " + WideFile::RegularFileProblem(path, read, why)).c_str());
        delete store;
        return nullptr;
    }
    std::istringstream in(text);
    // parse has already set the error text, so only the store is left to free.
    if (!parse(*store, in)) {
        delete store;
        return nullptr;
    }
    return store;
}

int TCMS_CacheFileCreateTopic(TCacheFile* store, const char* topic)
{
    if (!store || !topic)
        return 1;
    store->topic(topic);
    return 0;
}

int TCMS_CacheFileChangeString(TCacheFile* store, const char* topic, const char* key, const char* value, bool, bool)
{
    // An empty key is refused because parse would not read it back; an empty text is allowed.
    if (!store || !topic || !key || !*key || !value)
        return 1;
    store->set(topic, key, Value{true, value, 0});
    return 0;
}

int TCMS_CacheFileChangeInt(TCacheFile* store, const char* topic, const char* key, int value)
{
    if (!store || !topic || !key || !*key)
        return 1;
    store->set(topic, key, Value{false, {}, value});
    return 0;
}

int TCMS_CacheFileSearchString(TCacheFile* store, const char* topic, const char* key, char* out, int capacity, bool,
                               bool)
{
    const Value* v = store ? store->value(topic, key) : nullptr;
    // A text of 5 bytes needs a capacity of 6 because of its terminator.
    if (!v || !v->isText || !out || capacity <= 0 || v->text.size() >= size_t(capacity))
        return 1;
    std::memcpy(out, v->text.c_str(), v->text.size() + 1);
    return 0;
}

int TCMS_CacheFileSearchInt(TCacheFile* store, const char* topic, const char* key, int* out)
{
    const Value* v = store ? store->value(topic, key) : nullptr;
    if (!v || v->isText || !out)
        return 1;
    *out = v->number;
    return 0;
}

int TCMS_CacheFileFlush(TCacheFile* store)
{
    if (!store)
        return 1;
    std::ostringstream out;
    out << kMagic << '\n';
    // Topics without keys get their line too, so they survive being read back.
    for (const Topic& t : store->topics) {
        out << '[' << escape(t.name) << "]\n";
        for (const auto& k : t.keys)
            out << escape(k.first) << '='
                << (k.second.isText ? "s:" + escape(k.second.text) : "i:" + std::to_string(k.second.number)) << '\n';
    }
    if (!huecore::writeFileAtomically(store->path, out.str())) {
        error_set(("could not write cache file: " + store->path + ": " + std::strerror(errno)).c_str());
        return 1;
    }
    return 0;
}

// Changes not yet flushed are lost; null is accepted.
void TCMS_CacheFileKill(TCacheFile* store) { delete store; }
