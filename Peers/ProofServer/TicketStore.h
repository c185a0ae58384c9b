// The simulated server's state: tickets by type and id, each a set of keys
// whose values are arrays of one kind addressed by position. The store also
// reads and writes the one text dump used for persistence, backups and
// fixtures: escaped, tab-separated lines "type id key kind pos value".
#pragma once

#include "Imported/ComPanel/ComPanelProtocol.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace proofsim {

using companel::WireValue;

struct Value
{
    int32_t kind = 0;
    std::vector<WireValue> elements;
};

// Tickets and values are shared between the store and the copies made of it
// (TicketStore::copy), and copied only when the store changes one that a copy
// still holds: a copy costs as much as the list of tickets, not as their keys
// and values.
struct Ticket
{
    std::map<std::string, std::shared_ptr<Value>> keys;
};

struct Element
{
    std::string key;
    int32_t pos;
    WireValue value;
};

class DumpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TicketStore
{
public:
    // Largest array position a write may create.
    static constexpr int32_t kMaxPosition = 100000;
    // How far past an array's end one write may reach: arrays grow by what
    // is written, not by what a position announces.
    static constexpr int32_t kMaxGap = 1024;
    // Elements the whole store may hold.
    static constexpr size_t kMaxElements = 4000000;
    // Ticket ids run from 0 to kMaxId; the next id must stay representable.
    static constexpr int32_t kMaxId = INT32_MAX - 1;

    // Every change is handed to the recorder as one journal record (a line
    // without its newline) in the order the changes happen.
    using Recorder = std::function<void(std::string)>;
    void setRecorder(Recorder r) { recorder_ = std::move(r); }

    bool exists(int32_t type, int32_t id) const;
    std::vector<int32_t> ids(int32_t type) const;
    // Creates a ticket with the next free id of its type (ids start at 1);
    // -1 when the ids of the type are used up.
    int32_t create(int32_t type);
    // Creates the ticket with a given id (seeding); false when it exists.
    bool createWithId(int32_t type, int32_t id);
    bool remove(int32_t type, int32_t id);
    // The id create gives next when no ticket holds it (at least 0).
    int32_t nextId(int32_t type) const;
    // Makes create give no id below next (ids only grow).
    void raiseNextId(int32_t type, int32_t next);

    // Reads one element; -1 and 0 both read element 0. Fails for an unset
    // key, a position past the end or another kind (declared keys convert).
    std::optional<WireValue> get(int32_t type, int32_t id, const std::string& key, int32_t kind, int32_t pos) const;
    // Writes one element (-1: the whole value, leaving one element). Returns
    // the value as stored (declared keys convert; valid until the store
    // changes again), or null on failure.
    const WireValue* set(int32_t type, int32_t id, const std::string& key, int32_t pos, WireValue value);
    bool erase(int32_t type, int32_t id, const std::string& key);

    // Every element of a ticket in key order, positions 0 and up.
    std::vector<Element> snapshot(int32_t type, int32_t id) const;
    const Ticket* find(int32_t type, int32_t id) const;

    // Declares the kind of a key: writes of the other numeric kind convert.
    void declareKind(const std::string& key, int32_t kind) { declared_[key] = kind; }

    void dump(std::ostream& out) const;
    // The same, appended to out.
    void dump(std::string& out) const;
    // Dump of one ticket only.
    void dumpTicket(std::ostream& out, int32_t type, int32_t id) const;
    void dumpTicket(std::string& out, int32_t type, int32_t id) const;

    // The store as it is now, without its recorder, for another thread to
    // read (a dump) while this one goes on changing the store. The copy is
    // made and let go of under the lock that guards the store; reading it
    // needs none, as the store never changes what a copy still holds.
    // Replaces the whole store with a dump; on any error throws DumpError
    // naming the line and leaves the store as it was.
    void load(std::istream& in);
    // Adds or overwrites from a dump without clearing (fixtures).
    void merge(std::istream& in);

    TicketStore copy() const;

    void clear();

    // The changes one thread makes to one store while it keeps them, so
    // that they can be taken back.
    class UndoLog
    {
    public:
        bool empty() const { return steps_.empty(); }

    private:
        friend class TicketStore;
        const TicketStore* store_ = nullptr;
        std::vector<std::function<void(TicketStore&)>> steps_;
    };
    // Starts keeping this thread's changes of this store in log (nullptr:
    // stops).
    void keepUndo(UndoLog* log);
    // Takes back the changes kept in log, the last first, each recorded as
    // a change of its own; the log is empty afterwards.
    void undo(UndoLog& log);

    // Applies journal records ("<sequence>\t<record>" lines) newer than
    // after; returns the last sequence seen. Throws DumpError naming the
    // line on a broken record, leaving the store as it was.
    uint64_t replay(const std::string& journal, uint64_t after);

    size_t elementCount() const { return elements_; }

private:
    static TicketStore parse(std::istream& in);
    static void applyLine(TicketStore& s, const std::string& line);
    void record(std::string line) const
    {
        if (recorder_)
            recorder_(std::move(line));
    }
    // Adds an empty ticket unless it is there.
    void addTicket(int32_t type, int32_t id);
    void recordAll() const;
    bool keeping() const;
    // What a change is about to replace, kept in this thread's log.
    void keepKey(int32_t type, int32_t id, const std::string& key);
    void keepTicket(int32_t type, int32_t id);
    void keepNext(int32_t type);
    void keepAll();
    void recordKey(int32_t type, int32_t id, const std::string& key, const Value& v) const;
    static thread_local UndoLog* undoLog_;
    std::map<std::pair<int32_t, int32_t>, std::shared_ptr<Ticket>> tickets_;
    std::map<int32_t, int32_t> nextId_;
    std::map<std::string, int32_t> declared_;
    size_t elements_ = 0;
    Recorder recorder_;
};

// Escaping of the dump's fields: backslash, tab, newline and carriage return.
std::string escapeField(std::string_view s);
// The same, appended to out.
void appendEscaped(std::string& out, std::string_view s);
std::string unescapeField(std::string_view s);
std::string formatElementValue(const WireValue& v);
void appendElementValue(std::string& out, const WireValue& v);
// Opaque bytes as lower-case hex digits, and back (false on a bad digit).
std::string hexField(const std::string& s);
bool unhexField(const std::string& s, std::string& out);

} // namespace proofsim
