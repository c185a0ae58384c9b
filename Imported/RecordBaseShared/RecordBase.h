// Record databases: one text file of named topics, each an ordered list of
// key/value items. The file's first topic is the header "_internal_"
// (position 0); the topics after it are the records. Keys, values and topic
// names hold up to 255 bytes.
//
// File syntax (UTF-8, LF line ends, deterministic):
//   #RDB 1
//   [_internal_]
//   key = value
//   [topic name]
//   key = value
// A backslash escapes "\\", "\n", "\r", "=" and "]"; a line that starts with
// "[" or "#" is a topic or the magic line, so such keys begin with "\[" or
// "\#". A value that is missing is written as "key" alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rdb {

constexpr std::size_t kMaxText = 255;
constexpr const char* kHeaderTopic = "_internal_";
// Inputs larger than this are refused before parsing.
constexpr std::size_t kMaxFileBytes = 16u << 20;

struct Item
{
    std::string key;
    std::optional<std::string> value;
};
struct Topic
{
    std::string name;
    std::vector<Item> items;
};
struct Document
{
    std::vector<Topic> topics; // topics[0] is the header
};

// Parses a whole file held in memory. nullopt with a message naming the line
// and the offending text when the text is no record database or is damaged.
std::optional<Document> parse(const char* text, std::size_t size, std::string* error = nullptr);
// True when the text begins with the magic line.
bool looksLikeRecordBase(const char* text, std::size_t size);
std::string serialize(const Document& document);

// What reading a whole file gave.
enum class ReadResult {
    ok,
    missing,
    failed,
    tooLarge
};
// Reads a whole regular file through one descriptor (size and bytes of the
// same file, so a rename over it while reading cannot cut the text); a pipe,
// device or folder is refused without waiting. reason, when given, gets the
// file's name and why it was not read.
ReadResult readFile(const std::string& path, std::string& text, std::string* reason = nullptr);
// Writes text into a new, exclusively created temporary file beside path,
// syncs it and renames it over path (then syncs the folder): the file is
// either the old or the whole new text, also after a crash. 0 or -1.
int replaceFile(const std::string& path, const std::string& text);

// An exclusive lock of one database file between processes and threads,
// held from construction to destruction. It lives in "<path>.lock" beside
// the file, since the file itself is replaced on every write. A thread that
// already holds the lock of a path takes it again without waiting. Without
// create, a lock file that does not exist is not made (and nothing is
// locked): files only ever read get none. Where no lock file can be made
// (a read-only folder) the lock is not held.
class FileLock
{
public:
    explicit FileLock(const std::string& path, bool create = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return held_; }

private:
    std::string key_;
    bool registered_ = false;
    bool held_ = false;
};

} // namespace rdb

// ---- the library's C-style interface

struct RDB;       // an open database
struct RDB_RFILE; // its record file

// An empty database without a file.
RDB* rdb_open();
// Creates a new, empty record file (only the header topic) for path; the
// file is written by rdb_flush. Null when the database already has a file.
RDB_RFILE* rdb_create_rfile(RDB* db, const char* path);
// Opens an existing database file; null when it cannot be read or parsed.
// It holds the file's lock (rdb::FileLock) until rdb_close when the file
// has a lock file (every file this library wrote has one), so that a read,
// change and flush is not interleaved with another writer's; a file only
// ever read gets no lock file. A flush of a database opened without the
// lock fails when the file changed since it was opened.
RDB* rdb_open_push(const char* path, RDB_RFILE** root);
// Opens the file, or starts a new one when it does not exist, holding its
// lock until rdb_close; null when an existing file cannot be read or parsed
// (it is never overwritten then).
RDB* rdb_open_create(const char* path, RDB_RFILE** root);

// Appends a topic (an empty name is allowed); 0, or -1 for a missing or too
// long name.
int rdb_add_topic(RDB* db, RDB_RFILE* root, const char* topic, const char* unused);
// Appends an item to the topic of that name added last (so two topics of
// one name keep their own items). 0, or -1 when the topic does not exist or
// the key or value is missing or longer than 255 bytes.
int rdb_add_item(RDB* db, const char* topic, const char* key, const char* value, int flags);
// 1 when a topic of that name (exact) exists, else 0.
int rdb_topic_present(RDB* db, const char* topic);
// Removes every topic of that name; 0, or -1 when there was none.
int rdb_remove_topic(RDB* db, RDB_RFILE* root, const char* topic);
// Number of topics, the header included.
int rdb_get_nr_topics(RDB* db, RDB_RFILE* root);
// Name of the topic at a position (0 is the header), or null. Valid until
// the database changes.
const char* rdb_posat_topic(RDB* db, RDB_RFILE* root, int position);
// Items of the first topic of that name; -1 when there is none.
int rdb_get_nr_items(RDB* db, const char* topic);
const char* rdb_posat_item(RDB* db, const char* topic, int position);
// Copies the value of the first item named item (exact) of the first topic
// of that name into buffer (cut to size - 1, terminated); 0 when found, -1
// otherwise (the buffer then holds an empty text).
int rdb_search_string(RDB* db, const char* topic, const char* item, char* buffer, int size);
// Writes the file under its lock: into a new temporary file beside it,
// synced, then renamed over it, so a failed write or a crash leaves the old
// file as it was. 0 or -1.
int rdb_flush(RDB* db);
void rdb_close(RDB* db);

// ---- the text scanner of a record database held in memory

struct RDB_CURSOR;
// Parses text (not copied; size bytes). Never null.
RDB_CURSOR* str_rdb_cursor(const char* text, std::size_t size);
void str_rdb_cursor_free(RDB_CURSOR* cursor);
// Why the text was refused, or an empty text.
const char* str_rdb_error(RDB_CURSOR* cursor);
// Number of topics after the header: 0 when the text is no record database,
// -2 when it claims to be one but is damaged (str_rdb_error says where).
int str_get_nr_of_rdb_topics(RDB_CURSOR* cursor);
// Finds a header item; 0 when found (value copied, 256 bytes), else -1.
int str_search_rdb_item(RDB_CURSOR* cursor, const char* key, char* value);
// The next item of the current topic, starting with the header; -1 after
// the last. key and value hold 256 bytes; a missing value is empty.
int str_get_next_rdb_item(RDB_CURSOR* cursor, char* key, char* value);
// Moves to the next topic and copies its name (256 bytes); -1 after the last.
int str_get_next_rdb_topic(RDB_CURSOR* cursor, char* name);
