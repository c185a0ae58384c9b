// Record databases: the file syntax (parser and writer), the database
// handles of the rdb_ calls and the in-memory scanner of the str_ calls.
#include "Imported/RecordBaseShared/RecordBase.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rdb {

namespace {

constexpr const char* kMagic = "#RDB 1";

// The flags widen the set of escapes only where parse would misread a character: = in a key, ] in
// a topic name, [ or # at the start of a key. Backslashes and line breaks are escaped everywhere,
// so a record stays on one line. The key a=b becomes a\=b, while the value a=b is written
// unchanged, because parse splits at the first unescaped equals sign.
void escapeInto(std::string& out, const std::string& text, bool isKey, bool isTopic)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=':
            if (isKey)
                out += "\\=";
            else
                out += c;
            break;
        case ']':
            if (isTopic)
                out += "\\]";
            else
                out += c;
            break;
        case '[':
        case '#':
            if (isKey && i == 0)
                out += '\\';
            out += c;
            break;
        default: out += c;
        }
    }
}

// Unescapes text[from, to); false on a dangling or unknown escape.
bool unescape(const std::string& text, std::size_t from, std::size_t to, std::string& out)
{
    out.clear();
    for (std::size_t i = from; i < to; ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= to)
            return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '=': out += '='; break;
        case ']': out += ']'; break;
        case '[': out += '['; break;
        case '#': out += '#'; break;
        default: return false;
        }
    }
    return true;
}

// Position of the first unescaped occurrence of c in line[from, ...), or npos.
std::size_t findUnescaped(const std::string& line, char c, std::size_t from)
{
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            // Steps over the escaped character as well: in a\=b = c the search passes index 2 and
            // stops at index 5.
            ++i;
            continue;
        }
        if (line[i] == c)
            return i;
    }
    return std::string::npos;
}

std::string shown(const std::string& line)
{
    // Keeps an error message to one short line, with at most 60 bytes of the file and no control
    // characters.
    std::string s = line.substr(0, 60);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return s;
}

} // namespace

bool looksLikeRecordBase(const char* text, std::size_t size)
{
    const std::size_t n = std::strlen(kMagic);
    // The magic must fill the whole first line: "#RDB 10" fails because the byte after the match
    // is no line end.
    return text && size >= n && std::memcmp(text, kMagic, n) == 0 && (size == n || text[n] == '\n' || text[n] == '\r');
}

// Stops at the first fault, so the caller gets a whole document or none. Blank lines and comments
// are not stored, so a later serialize drops them. On success topics is never empty and starts
// with the header, which the scanner relies on when it reads topics[0].
std::optional<Document> parse(const char* text, std::size_t size, std::string* error)
{
    auto fail = [&](int line, const std::string& why, const std::string& content) -> std::optional<Document> {
        if (error) {
            char head[64];
            std::snprintf(head, sizeof head, "line %d: ", line);
            *error = head + why + (content.empty() ? std::string() : " \"" + shown(content) + "\"");
        }
        return std::nullopt;
    };
    if (!text || size > kMaxFileBytes)
        return fail(0, "no text or too large", {});
    if (!looksLikeRecordBase(text, size))
        return fail(1, "not a record database", {});
    Document doc;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && text[end] != '\n')
            ++end;
        std::string line(text + pos, end - pos);
        // After a last line without a newline pos becomes size + 1, which still ends the loop.
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            return fail(lineNo, "NUL byte", {});
        if (lineNo == 1)
            continue; // the magic line
        if (line.empty())
            continue;
        if (line[0] == '[') {
            const std::size_t close = findUnescaped(line, ']', 1);
            // The closing bracket must end the line, so "[a] b" is refused; a bracket inside the
            // name has to be written as \].
            if (close == std::string::npos || close + 1 != line.size())
                return fail(lineNo, "unterminated topic", line);
            Topic topic;
            if (!unescape(line, 1, close, topic.name) || topic.name.size() > kMaxText)
                return fail(lineNo, "bad topic name", line);
            if (doc.topics.empty() && topic.name != kHeaderTopic)
                return fail(lineNo, "first topic is not the header", line);
            doc.topics.push_back(std::move(topic));
            continue;
        }
        if (line[0] == '#')
            continue; // comment
        if (doc.topics.empty())
            return fail(lineNo, "item before the first topic", line);
        Item item;
        const std::size_t eq = findUnescaped(line, '=', 0);
        // Without an unescaped equals sign the item has no value at all, which is kept apart from
        // an empty value.
        if (eq == std::string::npos) {
            if (!unescape(line, 0, line.size(), item.key))
                return fail(lineNo, "bad escape", line);
        } else {
            // In "ab = c" the sign is at 3, so the key is [0, 2) and the value starts at 5. The
            // line may also end right after the sign: in "ab =" eq + 1 equals the size, and the
            // value is empty.
            if (eq == 0 || line[eq - 1] != ' ' || eq + 1 > line.size() || (eq + 1 < line.size() && line[eq + 1] != ' '))
                return fail(lineNo, "item without \" = \"", line);
            std::string value;
            if (!unescape(line, 0, eq - 1, item.key)
                || !unescape(line, eq + 1 < line.size() ? eq + 2 : eq + 1, line.size(), value))
                return fail(lineNo, "bad escape", line);
            item.value = std::move(value);
        }
        // A hand-edited line may align its "=" with more blanks; the key is
        // the same key.
        const std::size_t first = item.key.find_first_not_of(" \t");
        item.key = first == std::string::npos ? std::string()
                                              : item.key.substr(first, item.key.find_last_not_of(" \t") - first + 1);
        // Lengths are checked after unescaping, so the backslashes of escapes do not count toward
        // kMaxText.
        if (item.key.empty() || item.key.size() > kMaxText || (item.value && item.value->size() > kMaxText))
            return fail(lineNo, "empty or too long key or value", line);
        doc.topics.back().items.push_back(std::move(item));
    }
    // A file holding just the magic line still yields the header topic.
    if (doc.topics.empty())
        doc.topics.push_back(Topic{kHeaderTopic, {}});
    return doc;
}

std::string serialize(const Document& document)
{
    std::string out = kMagic;
    out += '\n';
    for (std::size_t t = 0; t < document.topics.size(); ++t) {
        const Topic& topic = document.topics[t];
        out += '[';
        escapeInto(out, topic.name, false, true);
        out += "]\n";
        for (const Item& item : topic.items) {
            escapeInto(out, item.key, true, false);
            // An empty value becomes "key =" and a missing one a bare "key"; parse tells them
            // apart in the same way.
            if (item.value) {
                out += item.value->empty() ? " =" : " = ";
                escapeInto(out, *item.value, false, false);
            }
            out += '\n';
        }
    }
    return out;
}

ReadResult readFile(const std::string& path, std::string& text, std::string* reason)
{
    std::string why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileBytes, text, why);
    if (reason)
        *reason = read == WideFile::RegularFileRead::Ok ? std::string() : WideFile::RegularFileProblem(path, read, why);
    // A path that is not a regular file and a read error both end as failed; only the reason text
    // separates them. Missing stays distinct because openPath may start a new database from it.
    switch (read) {
    case WideFile::RegularFileRead::Ok: return ReadResult::ok;
    case WideFile::RegularFileRead::Missing: return ReadResult::missing;
    case WideFile::RegularFileRead::TooLarge: return ReadResult::tooLarge;
    case WideFile::RegularFileRead::NotRegular:
    case WideFile::RegularFileRead::Failed: break;
    }
    return ReadResult::failed;
}

namespace {

// write may accept only part of the data, so the loop advances by what was taken and repeats a
// call interrupted by a signal. Zero counts as failure, since repeating it might never end.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Gives "a" for a/b, "/" for /b and "." for a bare b, so that the result can be opened as a
// directory.
std::string folderOf(const std::string& path)
{
    const auto sep = path.find_last_of('/');
    return sep == std::string::npos ? std::string(".") : sep == 0 ? std::string("/") : path.substr(0, sep);
}

} // namespace

// The text goes into a temporary file that then takes over the name, so whoever opens path finds
// the old or the new content and no half-written mix. A failure up to and including the rename
// returns -1 and leaves the old file in place.
int replaceFile(const std::string& path, const std::string& text)
{
    static std::atomic<unsigned> serial{0};
    std::random_device entropy;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u.%08x", static_cast<long>(::getpid()), serial++,
                      static_cast<unsigned>(entropy()));
        // The suffix extends the full path, which puts the temporary file into the same folder;
        // rename cannot cross file systems.
        temporary = path + suffix;
        // O_EXCL turns an existing name into an error instead of opening that file, and only this
        // error earns another attempt.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // close is evaluated first, so the descriptor is released even when writing failed.
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return -1;
    }
    // The rename itself is made durable by syncing the folder.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already replaced here, so a folder that cannot be opened does not make the call
    // fail.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

namespace {

// The locks this process holds, by path: flock locks belong to an open file
// description, so a second open of the same lock file by this process would
// wait for itself. One thread at a time owns a path's lock here.
struct HeldLock
{
    std::thread::id owner;
    // Number of FileLock objects the owner has on this path; the entry is erased when it falls to
    // 0.
    int depth = 0;
    // -1 while flock is still pending, and also when the lock could not be taken.
    int fd = -1;
};

std::mutex& locksMutex()
{
    static std::mutex m;
    return m;
}
// One condition serves all paths, so a woken thread has to look up its own key again.
std::condition_variable& locksChanged()
{
    static std::condition_variable c;
    return c;
}
std::map<std::string, HeldLock>& heldLocks()
{
    static std::map<std::string, HeldLock> locks;
    return locks;
}

// Lets different spellings share one entry: /d/x/../f and /d/f give the same key. The path is
// normalised as text only, without following links.
std::string lockKey(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

} // namespace

// Works in two layers: the map entry orders the threads of this process, flock orders processes.
// The object can exist without the lock, so callers that depend on it must ask held().
FileLock::FileLock(const std::string& path, bool create) : key_(lockKey(path))
{
    struct stat st;
    // Without create, a missing lock file means that no lock is taken and nothing is registered,
    // so a plain open adds no lock file next to the database.
    if (!create && ::stat((key_ + ".lock").c_str(), &st) != 0)
        return;
    registered_ = true;
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(locksMutex());
    for (;;) {
        auto it = heldLocks().find(key_);
        if (it == heldLocks().end())
            break;
        // The owner nests instead of waiting for itself. A flush within an open database raises
        // depth from 1 to 2, and the end of the flush brings it back to 1. held_ repeats the
        // outcome of the outer lock.
        if (it->second.owner == me) {
            ++it->second.depth;
            held_ = it->second.fd >= 0;
            return;
        }
        locksChanged().wait(guard);
    }
    HeldLock& entry = heldLocks()[key_];
    entry.owner = me;
    entry.depth = 1;
    // flock may block for long, so the mutex is released for users of other paths. The entry
    // already stands, which keeps other threads on this path waiting.
    guard.unlock();
    const std::string lockPath = key_ + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        int rc;
        do
            rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    guard.lock();
    // After a failure the entry stays with fd -1, so this thread still keeps the others of the
    // process out until the destructor runs.
    heldLocks()[key_].fd = fd;
    held_ = fd >= 0;
}

FileLock::~FileLock()
{
    if (!registered_)
        return;
    std::lock_guard<std::mutex> guard(locksMutex());
    auto it = heldLocks().find(key_);
    if (it == heldLocks().end() || --it->second.depth > 0)
        return;
    // Closing the descriptor gives up the flock; the lock file itself stays on disk.
    if (it->second.fd >= 0)
        ::close(it->second.fd);
    heldLocks().erase(it);
    // Wakes every waiter, because they may be waiting for different paths.
    locksChanged().notify_all();
}

} // namespace rdb

// ---- database handles

struct RDB_RFILE
{
    std::string path;
};

struct RDB
{
    rdb::Document doc;
    // Owned by the database, so a root pointer handed to a caller is valid until rdb_close.
    std::unique_ptr<RDB_RFILE> file;
    // Held from open to close by an opened (not a created) database.
    std::unique_ptr<rdb::FileLock> lock;
    // What an opened database read, for a flush without the lock held.
    bool opened = false;
    std::optional<std::string> openedText; // none: the file did not exist
};

namespace {

// create decides whether a missing file is an error or a new database with just the header. The
// lock is taken before the read, so programs using the same lock cannot change the file between
// open and close. Each failing return destroys db and thereby gives the lock back.
RDB* openPath(const char* path, RDB_RFILE** root, bool create)
{
    if (root)
        *root = nullptr;
    if (!path || !*path)
        return nullptr;
    auto db = std::make_unique<RDB>();
    db->lock = std::make_unique<rdb::FileLock>(path, create);
    db->opened = true;
    std::string text;
    const rdb::ReadResult read = rdb::readFile(path, text);
    if (read == rdb::ReadResult::missing) {
        if (!create)
            return nullptr;
        db->doc.topics.push_back(rdb::Topic{rdb::kHeaderTopic, {}});
    } else {
        if (read != rdb::ReadResult::ok)
            return nullptr;
        auto doc = rdb::parse(text.data(), text.size());
        if (!doc)
            return nullptr;
        db->doc = std::move(*doc);
        // The text is kept only when the lock is not held, since only then does rdb_flush have to
        // compare the file with it.
        if (!db->lock->held())
            db->openedText = std::move(text);
    }
    db->file = std::make_unique<RDB_RFILE>(RDB_RFILE{path});
    if (root)
        *root = db->file.get();
    return db.release();
}

// Searches from the end, so with repeated names new items go to the topic added last, while the
// lookups use firstTopic. The pointer is good only until topics are added or removed.
rdb::Topic* lastTopic(RDB* db, const char* name)
{
    for (auto it = db->doc.topics.rbegin(); it != db->doc.topics.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

rdb::Topic* firstTopic(RDB* db, const char* name)
{
    for (auto& topic : db->doc.topics)
        if (topic.name == name)
            return &topic;
    return nullptr;
}

bool textFits(const char* text) { return text && std::strlen(text) <= rdb::kMaxText; }

} // namespace

RDB* rdb_open()
{
    auto* db = new RDB;
    db->doc.topics.push_back(rdb::Topic{rdb::kHeaderTopic, {}});
    return db;
}

// Binds the path in memory; nothing reaches the disk before rdb_flush. Topics added before this
// call are discarded, and a database that already has a file is refused.
RDB_RFILE* rdb_create_rfile(RDB* db, const char* path)
{
    if (!db || db->file || !path || !*path)
        return nullptr;
    db->doc.topics.assign(1, rdb::Topic{rdb::kHeaderTopic, {}});
    db->file = std::make_unique<RDB_RFILE>(RDB_RFILE{path});
    return db->file.get();
}

RDB* rdb_open_push(const char* path, RDB_RFILE** root) { return openPath(path, root, false); }

RDB* rdb_open_create(const char* path, RDB_RFILE** root) { return openPath(path, root, true); }

// An existing name is no error: a second topic of that name is appended, and rdb_add_item then
// fills that one.
int rdb_add_topic(RDB* db, RDB_RFILE* /*root*/, const char* topic, const char* /*unused*/)
{
    if (!db || !textFits(topic))
        return -1;
    db->doc.topics.push_back(rdb::Topic{topic, {}});
    return 0;
}

int rdb_add_item(RDB* db, const char* topic, const char* key, const char* value, int /*flags*/)
{
    if (!db || !topic || !textFits(key) || !*key || (value && !textFits(value)))
        return -1;
    rdb::Topic* t = lastTopic(db, topic);
    if (!t)
        return -1;
    rdb::Item item{key, {}};
    // A null value leaves the item without one, while an empty string is stored as an empty value.
    if (value)
        item.value = value;
    t->items.push_back(std::move(item));
    return 0;
}

int rdb_topic_present(RDB* db, const char* topic) { return db && topic && firstTopic(db, topic) ? 1 : 0; }

// Removes all topics of the name and returns -1 if there was none. The header is refused because
// parse demands it as the first topic.
int rdb_remove_topic(RDB* db, RDB_RFILE* /*root*/, const char* topic)
{
    if (!db || !topic || std::strcmp(topic, rdb::kHeaderTopic) == 0)
        return -1;
    auto& topics = db->doc.topics;
    const std::size_t before = topics.size();
    std::erase_if(topics, [&](const rdb::Topic& t) { return t.name == topic; });
    return topics.size() == before ? -1 : 0;
}

// The header counts here and normally sits at position 0, whereas str_get_nr_of_rdb_topics leaves
// it out.
int rdb_get_nr_topics(RDB* db, RDB_RFILE* /*root*/) { return db ? static_cast<int>(db->doc.topics.size()) : 0; }

// The returned text belongs to the database and may become invalid when topics are added or
// removed.
const char* rdb_posat_topic(RDB* db, RDB_RFILE* /*root*/, int position)
{
    if (!db || position < 0 || static_cast<std::size_t>(position) >= db->doc.topics.size())
        return nullptr;
    return db->doc.topics[static_cast<std::size_t>(position)].name.c_str();
}

// An unknown topic gives -1, which keeps it apart from an empty one with 0.
int rdb_get_nr_items(RDB* db, const char* topic)
{
    rdb::Topic* t = db && topic ? firstTopic(db, topic) : nullptr;
    return t ? static_cast<int>(t->items.size()) : -1;
}

const char* rdb_posat_item(RDB* db, const char* topic, int position)
{
    rdb::Topic* t = db && topic ? firstTopic(db, topic) : nullptr;
    if (!t || position < 0 || static_cast<std::size_t>(position) >= t->items.size())
        return nullptr;
    return t->items[static_cast<std::size_t>(position)].key.c_str();
}

// The first item with the key wins. A value that does not fit is cut and still reported as 0: with
// size 4, abcdef arrives as abc. An item without a value gives an empty text, as does a failed
// search.
int rdb_search_string(RDB* db, const char* topic, const char* item, char* buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    rdb::Topic* t = db && topic && item ? firstTopic(db, topic) : nullptr;
    if (!t || !buffer || size <= 0)
        return -1;
    for (const auto& it : t->items) {
        if (it.key != item)
            continue;
        const std::string value = it.value.value_or(std::string());
        const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return 0;
    }
    return -1;
}

int rdb_flush(RDB* db)
{
    if (!db || !db->file)
        return -1;
    const std::string text = rdb::serialize(db->doc);
    // On the thread that opened the database with its lock this only nests; a created database
    // takes the lock here for the first time.
    const rdb::FileLock lock(db->file->path);
    // A created database has no lock object, so opened must be tested before lock is used.
    if (db->opened && !db->lock->held()) {
        // Opened without the lock: only a file nobody changed since is replaced.
        std::string now;
        const rdb::ReadResult read = rdb::readFile(db->file->path, now);
        // With openedText the file must still hold exactly those bytes. Without it the file must
        // still be missing, so one that appeared meanwhile is not overwritten.
        const bool same =
            db->openedText ? read == rdb::ReadResult::ok && now == *db->openedText : read == rdb::ReadResult::missing;
        if (!same)
            return -1;
    }
    return rdb::replaceFile(db->file->path, text);
}

// Saves nothing: changes since the last rdb_flush are lost. A lock held since opening is released
// here.
void rdb_close(RDB* db) { delete db; }

// ---- scanner

struct RDB_CURSOR
{
    // None both for text without the magic line and for text that failed to parse; claimed tells
    // the two apart.
    std::optional<rdb::Document> doc;
    bool claimed = false; // the text has the magic line
    std::string error;
    std::size_t topic = 0; // current topic; 0 is the header
    std::size_t item = 0;  // next item of the current topic
};

namespace {

// The buffer needs kMaxText + 1 bytes; a null buffer means the caller does not want this text.
// Parsed texts already respect the limit and arrive uncut.
void copy256(char* out, const std::string& text)
{
    if (!out)
        return;
    const std::size_t n = std::min(text.size(), rdb::kMaxText);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

} // namespace

// Returns a cursor even for unusable text, so it has to be freed in that case too. The document
// holds its own copies, so text need not outlive the call.
RDB_CURSOR* str_rdb_cursor(const char* text, std::size_t size)
{
    auto* cursor = new RDB_CURSOR;
    cursor->claimed = rdb::looksLikeRecordBase(text, size);
    if (cursor->claimed)
        cursor->doc = rdb::parse(text, size, &cursor->error);
    return cursor;
}

void str_rdb_cursor_free(RDB_CURSOR* cursor) { delete cursor; }

const char* str_rdb_error(RDB_CURSOR* cursor) { return cursor ? cursor->error.c_str() : ""; }

// Gives 0 for text without the magic line, -2 for a database that failed to parse, and otherwise
// the topics after the header. A database with the header alone therefore also gives 0.
int str_get_nr_of_rdb_topics(RDB_CURSOR* cursor)
{
    if (!cursor || !cursor->claimed)
        return 0;
    if (!cursor->doc)
        return -2;
    return static_cast<int>(cursor->doc->topics.size()) - 1;
}

// Looks only in the header, whichever topic the cursor stands on, and does not move the cursor.
int str_search_rdb_item(RDB_CURSOR* cursor, const char* key, char* value)
{
    if (!cursor || !cursor->doc || !key)
        return -1;
    for (const auto& item : cursor->doc->topics[0].items)
        if (item.key == key) {
            copy256(value, item.value.value_or(std::string()));
            return 0;
        }
    return -1;
}

// Starts in the header and stays within the current topic: with two header items the calls give 0,
// 0 and then -1. str_get_next_rdb_topic has to be called to go on from there.
int str_get_next_rdb_item(RDB_CURSOR* cursor, char* key, char* value)
{
    if (!cursor || !cursor->doc || cursor->topic >= cursor->doc->topics.size())
        return -1;
    const auto& items = cursor->doc->topics[cursor->topic].items;
    if (cursor->item >= items.size())
        return -1;
    const auto& item = items[cursor->item++];
    copy256(key, item.key);
    copy256(value, item.value.value_or(std::string()));
    return 0;
}

// Skips items not yet read and restarts at the first item of the next topic. At the last topic it
// returns -1 and leaves the position as it was.
int str_get_next_rdb_topic(RDB_CURSOR* cursor, char* name)
{
    if (!cursor || !cursor->doc || cursor->topic + 1 >= cursor->doc->topics.size())
        return -1;
    ++cursor->topic;
    cursor->item = 0;
    copy256(name, cursor->doc->topics[cursor->topic].name);
    return 0;
}
