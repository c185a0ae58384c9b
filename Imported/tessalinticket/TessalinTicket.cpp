// Proof and merge tickets in memory, stored as record-database files:
// topic "ticket" (or "mergeticket") with the options, topic "hpi" with the
// press options ("i:" whole numbers, "s:" texts).
#include "Imported/tessalinticket/TessalinTicket.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "Imported/anydict/AnyDict.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <strings.h>
#include <vector>
#include <memory>
#include <string>
#include <unistd.h>
#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <system_error>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // Made on the first call and kept for the life of the process, so later calls pay nothing for
    // it and the process locale is left alone.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // The largest double has 309 digits before the point in fixed form; with sign and point, 89
    // bytes are left for decimals.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    // to_chars writes no terminating zero, so the string is built from the range it reports. A
    // number that does not fit becomes "0".
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// The options of a ticket as stored, by key.
struct Options
{
    // Every option is kept as text, numbers included, so that a ticket can be stored without
    // knowing its keys. The map is sorted, so items are written in key order.
    std::map<std::string, std::string> values;
    // Null until the first press option is read or set; a ticket without one is stored without an
    // "hpi" topic.
    std::unique_ptr<CStringKeyDict> hpi;

    // An absent key and an empty value look the same to the caller. Getters with a default other
    // than zero build on that and test for empty text. The lookup adds no key.
    std::string text(const char* key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    // An absent key reads as 0, because atoi of empty text is 0. Where 0 is not the wanted
    // default, the caller has to test the text first.
    int number(const char* key) const { return std::atoi(text(key).c_str()); }
    void set(const char* key, const std::string& value) { values[key] = value; }
};

// Holds texts to the record database's length limit when they are set, before they can reach a
// file. Null does not fit, so callers with an optional text must test for null themselves.
bool fits(const char* s) { return s && std::strlen(s) <= rdb::kMaxText; }

// Copies the value with its terminating zero or not at all; a text is not cut short. "A4" needs a
// capacity of 3: with 2 the buffer becomes empty and kTicketTooLong is returned.
int copyOut(const std::string& value, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return kTicketBadArgument;
    if (value.size() >= size_t(capacity)) {
        buffer[0] = '\0';
        return kTicketTooLong;
    }
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return 0;
}

// Shared by proof and merge tickets. An empty "config" means that the option was never set, since
// setConfigOption refuses an empty one; an empty output is a valid answer.
int configOption(const Options& o, char* config, int configCapacity, char* output, int outputCapacity)
{
    const std::string c = o.text("config");
    if (c.empty())
        return kTicketBadArgument;
    // Config is copied first, so when the output buffer is the one too small, config has already
    // been filled.
    if (int rc = copyOut(c, config, configCapacity); rc != 0)
        return rc;
    return copyOut(o.text("output"), output, outputCapacity);
}

// Both texts are checked before either is stored, so a refused call leaves the old pair together.
// A null output is stored as empty text.
int setConfigOption(Options& o, const char* config, const char* output)
{
    if (!fits(config) || !*config || (output && !fits(output)))
        return kTicketBadArgument;
    o.set("config", config);
    o.set("output", output ? output : "");
    return 0;
}

// Reads at most rdb::kMaxFileBytes and answers just yes or no: the reason in why is dropped, as
// callers report kTicketUnreadable for any failure.
bool readFile(const char* path, std::string& text)
{
    std::string why;
    return path && WideFile::ReadRegularFile(path, rdb::kMaxFileBytes, text, why) == WideFile::RegularFileRead::Ok;
}

// Fills out from the named topic and from "hpi". The named topic must be present, though it may be
// empty, which keeps a merge ticket from being read as a proof ticket and the reverse.
int readOptions(const char* path, const char* topicName, Options& out)
{
    std::string text;
    if (!readFile(path, text))
        return kTicketUnreadable;
    const std::optional<rdb::Document> doc = rdb::parse(text.data(), text.size());
    if (!doc)
        return kTicketUnreadable;
    // Collected apart from out, so that a file failing halfway leaves the caller's options
    // untouched.
    Options o;
    bool found = false;
    for (const rdb::Topic& t : doc->topics) {
        const bool options = t.name == topicName, hpi = t.name == "hpi";
        found = found || options;
        for (const rdb::Item& item : t.items) {
            // Applies to every topic, also to those that are otherwise ignored: one item without a
            // value makes the whole file unreadable.
            if (!item.value)
                return kTicketUnreadable;
            if (options) {
                // A key that occurs twice keeps its last value.
                o.values[item.key] = *item.value;
            } else if (hpi) {
                const std::string& v = *item.value;
                if (!o.hpi)
                    o.hpi = std::make_unique<CStringKeyDict>();
                // The two characters before the value give its type: "i:42" becomes the whole
                // number 42, "s:42" the text "42". Any other start refuses the file.
                if (v.rfind("i:", 0) == 0)
                    (*o.hpi)[item.key] = std::int64_t(std::atoll(v.c_str() + 2));
                else if (v.rfind("s:", 0) == 0)
                    (*o.hpi)[item.key] = v.substr(2);
                else
                    return kTicketUnreadable;
            }
        }
    }
    if (!found)
        return kTicketUnreadable;
    out = std::move(o);
    return 0;
}

// Counterpart of readOptions: what is written here under topicName must be read with the same
// name. The whole text is built in memory before any file is touched.
int writeOptions(const char* path, const char* topicName, const Options& o)
{
    if (!path || !*path)
        return kTicketBadArgument;
    rdb::Document doc;
    doc.topics.push_back(rdb::Topic{rdb::kHeaderTopic, {}});
    rdb::Topic options{topicName, {}};
    // Keys and values go out as they are, so the dotted page and job keys need no handling of
    // their own.
    for (const auto& [key, value] : o.values)
        options.items.push_back(rdb::Item{key, value});
    doc.topics.push_back(std::move(options));
    if (o.hpi) {
        rdb::Topic hpi{"hpi", {}};
        for (const auto& [key, value] : o.hpi->items()) {
            // The type mark lets readOptions restore the kind. Values that are not whole numbers
            // are stored by their text.
            const std::string v =
                value.kind() == CUnivType::Integer ? "i:" + std::to_string(value.integer()) : "s:" + value.text();
            hpi.items.push_back(rdb::Item{key, v});
        }
        doc.topics.push_back(std::move(hpi));
    }
    const std::string text = rdb::serialize(doc);
    // A new file beside the old, renamed over it: a reader never sees half a
    // ticket, and a failed write leaves the old one.
    const std::string temp = std::string(path) + ".tmp-" + std::to_string(::getpid());
    // O_EXCL makes the call fail when the temporary name is already taken, instead of writing into
    // that file. The ticket is readable and writable by its owner alone.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return kTicketUnwritable;
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. A call
    // interrupted by a signal is repeated; any other failure, or zero bytes, ends the loop with
    // done short of the size.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // The data is forced to disk before the rename, so the final name does not come to stand for
    // contents that are not yet stored.
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    // close stands first so that it runs whatever happened before; its own failure counts too, as
    // it can report a late write error. The rename is reached only when everything else succeeded.
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path) != 0) {
        ::unlink(temp.c_str());
        return kTicketUnwritable;
    }
    return 0;
}

} // namespace

struct TessalinTicket
{
    Options options;
};

// One job of a merge ticket with its position on the sheet. The job owns its ticket, so removing
// the job deletes the ticket.
struct MergeJob
{
    std::unique_ptr<TessalinTicket> ticket;
    int x = 0, y = 0;
};

// The jobs live as objects while in memory and become "job." options only while written;
// unflattenJobs takes those keys out again after reading.
struct TessalinMergeTicket
{
    Options options;
    std::vector<MergeJob> jobs;
};

namespace {

// Pages and separations live among the options as "page.<p>.seq",
// "page.<p>.count" and "page.<p>.sep.<s>.<field>"; "pages" counts them.
std::string pageKey(int page, const char* field) { return "page." + std::to_string(page) + "." + field; }
// The third separation of the first page has its ink under "page.0.sep.2.ink"; both numbers count
// from 0.
std::string sepKey(int page, int sep, const char* field)
{
    return "page." + std::to_string(page) + ".sep." + std::to_string(sep) + "." + field;
}

// Every field a separation can have. Adding or removing a separation rewrites the page through
// this list, so a field stored under sepKey but absent here would be lost or left with the wrong
// separation.
const char* const kSepFields[] = {"file", "plane", "ink", "group", "v1", "v2", "rgb", "cmyk", "lab"};

using Separation = std::map<std::string, std::string>;

int pageCount(const Options& o) { return o.number("pages"); }
// A page outside the ticket has 0 separations, which lets loops and validSep work without a page
// check of their own.
int sepCount(const Options& o, int page)
{
    return page >= 0 && page < pageCount(o) ? o.number(pageKey(page, "count").c_str()) : 0;
}
// Covers the page too: for an unknown page sepCount is 0 and no index is below it.
bool validSep(const Options& o, int page, int sep) { return sep >= 0 && sep < sepCount(o, page); }

// Takes a page's separations out as a list that can be changed and handed back to
// storeSeparations. Fields that were not set stay absent instead of turning into empty texts.
std::vector<Separation> separations(const Options& o, int page)
{
    std::vector<Separation> out;
    for (int s = 0; s < sepCount(o, page); ++s) {
        Separation sep;
        for (const char* f : kSepFields)
            if (auto it = o.values.find(sepKey(page, s, f)); it != o.values.end())
                sep[f] = it->second;
        out.push_back(std::move(sep));
    }
    return out;
}

// Replaces all separations of a page by the given list and renumbers them from 0, creating the
// page when it does not exist.
void storeSeparations(Options& o, int page, const std::vector<Separation>& seps)
{
    // Must run while the old count is still stored. When three separations become two, the fields
    // of index 2 would otherwise stay behind and turn up again once a third is added.
    for (int s = 0; s < sepCount(o, page); ++s)
        for (const char* f : kSepFields)
            o.values.erase(sepKey(page, s, f));
    // Pages are numbered without gaps, so missing ones before the wanted page are made as well.
    // With one page present and page 3 asked for, pages 1, 2 and 3 are added, each empty and with
    // its index as sequence number, and "pages" becomes 4.
    while (pageCount(o) <= page) {
        const int p = pageCount(o);
        o.set(pageKey(p, "seq").c_str(), std::to_string(p));
        o.set(pageKey(p, "count").c_str(), "0");
        o.set("pages", std::to_string(p + 1));
    }
    o.set(pageKey(page, "count").c_str(), std::to_string(seps.size()));
    for (size_t s = 0; s < seps.size(); ++s)
        for (const auto& [f, v] : seps[s])
            o.set(sepKey(page, int(s), f.c_str()).c_str(), v);
}

// Numbers kept as text: "%.17g" joined by blanks, read back the same way.
std::string joinNumbers(const double* v, int n)
{
    std::string out;
    // Seventeen significant digits bring a finite double back exactly. The values 1.5 and 2 give
    // "1.5 2"; 0.1 gives "0.10000000000000001".
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + cNumber(v[i], std::chars_format::general, 17);
    return out;
}

// Reads n numbers one after the other, each search starting where the last number ended; strtod
// skips the blanks. Text after the last number is ignored.
int splitNumbers(const std::string& text, double* v, int n)
{
    const char* p = text.c_str();
    for (int i = 0; i < n; ++i) {
        char* end = nullptr;
        v[i] = cStrtod(p, &end);
        // No number was found here, as in "1.5" when two are wanted. v then already holds the
        // numbers before the failing one.
        if (end == p)
            return -1;
        p = end;
    }
    return 0;
}

// Common part of the RGB, CMYK and Lab getters; v must have room for n numbers. Gives -1 when the
// separation has no such values or too few of them, and kTicketBadArgument for a wrong index or
// null.
int simulation(const TessalinTicket* t, int page, int sep, const char* field, double* v, int n)
{
    if (!t || !v || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    const std::string text = t->options.text(sepKey(page, sep, field).c_str());
    return text.empty() ? -1 : splitNumbers(text, v, n);
}

// Compares without regard to case; a null b matches nothing, not even an empty text.
bool sameText(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

int textOut(const TessalinTicket* t, const char* key, char* buffer, int capacity)
{
    return t ? copyOut(t->options.text(key), buffer, capacity) : kTicketBadArgument;
}

// A null value is stored as empty text, which the getters cannot tell from an option that was
// never set.
int textIn(TessalinTicket* t, const char* key, const char* value)
{
    if (!t || (value && !fits(value)))
        return kTicketBadArgument;
    t->options.set(key, value ? value : "");
    return 0;
}

// The prefix picks the set of keys, so "process." and "intermediate." share this code. The three
// text buffers are required, since copyOut refuses null, while flag may be null. It stops at the
// first text that does not fit; buffers before it are already filled.
int processInfo(const TessalinTicket* t, const char* prefix, char* source, int sourceCapacity, char* destination,
                int destinationCapacity, char* intent, int intentCapacity, int* flag)
{
    if (!t)
        return kTicketBadArgument;
    const std::string p = prefix;
    if (int rc = copyOut(t->options.text((p + "source").c_str()), source, sourceCapacity); rc != 0)
        return rc;
    if (int rc = copyOut(t->options.text((p + "destination").c_str()), destination, destinationCapacity); rc != 0)
        return rc;
    if (int rc = copyOut(t->options.text((p + "intent").c_str()), intent, intentCapacity); rc != 0)
        return rc;
    if (flag)
        *flag = t->options.number((p + "flag").c_str());
    return 0;
}

int setProcessInfo(TessalinTicket* t, const char* prefix, const char* source, const char* destination,
                   const char* intent, int flag)
{
    const std::string p = prefix;
    // textIn also checks the ticket, so a null one returns on the first pass and the direct access
    // to t below the loop is not reached.
    for (auto [key, value] :
         {std::pair{p + "source", source}, std::pair{p + "destination", destination}, std::pair{p + "intent", intent}})
        if (int rc = textIn(t, key.c_str(), value); rc != 0)
            return rc;
    t->options.set((p + "flag").c_str(), std::to_string(flag));
    return 0;
}

// A merge ticket's jobs are stored among its options under "job.<i>.".
void flattenJobs(const TessalinMergeTicket& m, Options& o)
{
    // Starts from the ticket's own options, then adds the jobs beside them in the same flat map.
    o.values = m.options.values;
    o.set("jobs", std::to_string(m.jobs.size()));
    for (size_t i = 0; i < m.jobs.size(); ++i) {
        const std::string prefix = "job." + std::to_string(i) + ".";
        o.set((prefix + "x").c_str(), std::to_string(m.jobs[i].x));
        o.set((prefix + "y").c_str(), std::to_string(m.jobs[i].y));
        // The extra "t." keeps a job's own options apart from its position: "config" of the first
        // job becomes "job.0.t.config", while "job.0.x" is its place.
        for (const auto& [key, value] : m.jobs[i].ticket->options.values)
            o.values[prefix + "t." + key] = value;
    }
}

// Reverse of flattenJobs; consumes o. On false m may be partly filled and is to be thrown away.
bool unflattenJobs(Options&& o, TessalinMergeTicket& m)
{
    // The count comes from the file, so it is bounded before any job is made for it. An absent
    // count reads as 0.
    const int n = o.number("jobs");
    if (n < 0 || n > 4096)
        return false;
    m.jobs.clear();
    // All jobs are made first, each at position 0, 0, because the keys arrive in text order:
    // "job.10." comes before "job.2.".
    for (int i = 0; i < n; ++i)
        m.jobs.push_back(MergeJob{std::make_unique<TessalinTicket>(), 0, 0});
    for (auto it = o.values.begin(); it != o.values.end();) {
        if (it->first.rfind("job.", 0) != 0) {
            ++it;
            continue;
        }
        char* end = nullptr;
        // Skips the four characters of "job.". For "job.12.x" this gives i = 12 with end at the
        // second dot. An index outside the count or another character after it refuses the ticket.
        const long i = std::strtol(it->first.c_str() + 4, &end, 10);
        if (i < 0 || i >= n || *end != '.')
            return false;
        // Copied out of the key, because end points into the map entry that is erased further
        // down.
        const std::string rest = end + 1;
        if (rest == "x")
            m.jobs[size_t(i)].x = std::atoi(it->second.c_str());
        else if (rest == "y")
            m.jobs[size_t(i)].y = std::atoi(it->second.c_str());
        else if (rest.rfind("t.", 0) == 0)
            m.jobs[size_t(i)].ticket->options.values[rest.substr(2)] = it->second;
        // Job keys leave the map, so the merge ticket's options hold no second copy of its jobs.
        // erase hands back the next entry, since the iterator to the erased one is no longer
        // valid.
        it = o.values.erase(it);
    }
    // "jobs" does not start with "job.", so the loop above has passed it over. From here on the
    // number of jobs is the size of the vector.
    o.values.erase("jobs");
    m.options = std::move(o);
    return true;
}

} // namespace

TessalinTicket* TESSALINTICKET_New_Ticket() { return new TessalinTicket; }

void TESSALINTICKET_Delete_Ticket(TessalinTicket* ticket) { delete ticket; }

// Success replaces all options, press options included, so a dictionary pointer taken earlier from
// this ticket is no longer valid. After a failure the ticket is as it was.
int TESSALINTICKET_Read_Ticket(TessalinTicket* ticket, const char* path)
{
    return ticket ? readOptions(path, "ticket", ticket->options) : kTicketBadArgument;
}

int TESSALINTICKET_Write_Ticket(const TessalinTicket* ticket, const char* path)
{
    return ticket ? writeOptions(path, "ticket", ticket->options) : kTicketBadArgument;
}

// Gives kTicketBadArgument also for a ticket whose config was never set.
int TESSALINTICKET_Get_Config_Option(const TessalinTicket* ticket, char* config, int configCapacity, char* output,
                                     int outputCapacity)
{
    return ticket ? configOption(ticket->options, config, configCapacity, output, outputCapacity) : kTicketBadArgument;
}

int TESSALINTICKET_Set_Config_Option(TessalinTicket* ticket, const char* config, const char* output)
{
    return ticket ? setConfigOption(ticket->options, config, output) : kTicketBadArgument;
}

int TESSALINTICKET_Is_Monochrome_Black(const TessalinTicket* t) { return t ? t->options.number("monochromeBlack") : 0; }
int TESSALINTICKET_Get_Use_DGC(const TessalinTicket* t) { return t ? t->options.number("useDgc") : 0; }
int TESSALINTICKET_Get_ScaleToFitOption(const TessalinTicket* t) { return t ? t->options.number("scaleToFit") : 0; }
int TESSALINTICKET_Get_VariableDataFlag(const TessalinTicket* t) { return t ? t->options.number("variableData") : 0; }

void TESSALINTICKET_Set_Monochrome_Black(TessalinTicket* t, int v)
{
    if (t)
        t->options.set("monochromeBlack", std::to_string(v));
}
void TESSALINTICKET_Set_Use_DGC(TessalinTicket* t, int v)
{
    if (t)
        t->options.set("useDgc", std::to_string(v));
}
void TESSALINTICKET_Set_ScaleToFitOption(TessalinTicket* t, int v)
{
    if (t)
        t->options.set("scaleToFit", std::to_string(v));
}
void TESSALINTICKET_Set_VariableDataFlag(TessalinTicket* t, int v)
{
    if (t)
        t->options.set("variableData", std::to_string(v));
}

int TESSALINTICKET_Get_OutputProfileToBeEmbedded(const TessalinTicket* ticket, char* buffer, int capacity)
{
    return ticket ? copyOut(ticket->options.text("embeddedProfile"), buffer, capacity) : kTicketBadArgument;
}

// Null or empty takes the profile away again: the getter then returns 0 with an empty text.
int TESSALINTICKET_Set_OutputProfileToBeEmbedded(TessalinTicket* ticket, const char* profile)
{
    if (!ticket || (profile && !fits(profile)))
        return kTicketBadArgument;
    ticket->options.set("embeddedProfile", profile ? profile : "");
    return 0;
}

// The ticket keeps ownership. Null means a null ticket or one without press options.
const CStringKeyDict* TESSALINTICKET_Get_HPIOptions(const TessalinTicket* ticket)
{
    return ticket ? ticket->options.hpi.get() : nullptr;
}

namespace {
// Finds the dictionary to write to and makes it on first use. The key is tested before that, so a
// refused key leaves no empty dictionary behind; fits comes before the look at the first character
// because it rejects null.
CStringKeyDict* hpiOf(TessalinTicket* ticket, const char* key)
{
    if (!ticket || !fits(key) || !*key)
        return nullptr;
    if (!ticket->options.hpi)
        ticket->options.hpi = std::make_unique<CStringKeyDict>();
    return ticket->options.hpi.get();
}
} // namespace

int TESSALINTICKET_Set_HPIOption_Text(TessalinTicket* ticket, const char* key, const char* value)
{
    // The value is tested before hpiOf is called, so a refused value does not create a dictionary
    // either.
    CStringKeyDict* d = fits(value) ? hpiOf(ticket, key) : nullptr;
    if (!d)
        return kTicketBadArgument;
    (*d)[key] = value;
    return 0;
}

int TESSALINTICKET_Set_HPIOption_Int(TessalinTicket* ticket, const char* key, int value)
{
    CStringKeyDict* d = hpiOf(ticket, key);
    if (!d)
        return kTicketBadArgument;
    (*d)[key] = value;
    return 0;
}

TessalinMergeTicket* TESSALINTICKET_New_MergeTicket() { return new TessalinMergeTicket; }

// The caller owns the result and releases it with TESSALINTICKET_Delete_MergeTicket. Null covers
// both an unreadable file and job entries that do not fit together.
TessalinMergeTicket* TESSALINTICKET_Open_MergeTicket(const char* path)
{
    auto t = std::make_unique<TessalinMergeTicket>();
    Options o;
    if (readOptions(path, "mergeticket", o) != 0 || !unflattenJobs(std::move(o), *t))
        return nullptr;
    return t.release();
}

void TESSALINTICKET_Delete_MergeTicket(TessalinMergeTicket* ticket) { delete ticket; }

int TESSALINTICKET_Write_MergeTicket(const TessalinMergeTicket* ticket, const char* path)
{
    if (!ticket)
        return kTicketBadArgument;
    // The jobs are flattened into a temporary set, so writing leaves the ticket itself unchanged.
    Options o;
    flattenJobs(*ticket, o);
    return writeOptions(path, "mergeticket", o);
}

int TESSALINTICKET_Get_Merge_Config_Option(const TessalinMergeTicket* ticket, char* config, int configCapacity,
                                           char* output, int outputCapacity)
{
    return ticket ? configOption(ticket->options, config, configCapacity, output, outputCapacity) : kTicketBadArgument;
}

int TESSALINTICKET_Set_Merge_Config_Option(TessalinMergeTicket* ticket, const char* config, const char* output)
{
    return ticket ? setConfigOption(ticket->options, config, output) : kTicketBadArgument;
}

int TESSALINTICKET_Is_Merge_Monochrome_Black(const TessalinMergeTicket* t)
{
    return t ? t->options.number("monochromeBlack") : 0;
}

void TESSALINTICKET_Set_Merge_Monochrome_Black(TessalinMergeTicket* t, int v)
{
    if (t)
        t->options.set("monochromeBlack", std::to_string(v));
}

// ---- job options, colour management, pages and separations

TessalinTicket* TESSALINTICKET_Copy_Ticket(const TessalinTicket* ticket)
{
    if (!ticket)
        return nullptr;
    // The copy gets its own map and its own dictionary, so changing or deleting one ticket does
    // not touch the other.
    auto copy = std::make_unique<TessalinTicket>();
    copy->options.values = ticket->options.values;
    if (ticket->options.hpi)
        copy->options.hpi = std::make_unique<CStringKeyDict>(*ticket->options.hpi);
    return copy.release();
}

// Each output pointer may be null when its value is not wanted.
int TESSALINTICKET_Get_Job_Options(const TessalinTicket* t, int* algorithm, double* scaleX, double* scaleY,
                                   int* option1, int* option2)
{
    if (!t)
        return kTicketBadArgument;
    const Options& o = t->options;
    // An unset scale is 100, not the 0 that an absent number would give; a stored 0 is returned as
    // 0.
    auto scale = [&](const char* key) { return o.text(key).empty() ? 100.0 : cStrtod(o.text(key).c_str(), nullptr); };
    // The text is tested for the same reason: without an entry the algorithm is
    // TESSALIN_ALGORITHM_ACCURATE.
    if (algorithm)
        *algorithm = o.text("algorithm").empty() ? TESSALIN_ALGORITHM_ACCURATE : o.number("algorithm");
    if (scaleX)
        *scaleX = scale("scaleX");
    if (scaleY)
        *scaleY = scale("scaleY");
    if (option1)
        *option1 = o.number("option1");
    if (option2)
        *option2 = o.number("option2");
    return 0;
}

int TESSALINTICKET_Set_Job_Options(TessalinTicket* t, int algorithm, double scaleX, double scaleY, int option1,
                                   int option2)
{
    if (!t)
        return kTicketBadArgument;
    t->options.set("algorithm", std::to_string(algorithm));
    // joinNumbers with a count of 1 keeps all digits and the decimal point in every locale;
    // to_string would cut the scale to six decimals.
    t->options.set("scaleX", joinNumbers(&scaleX, 1));
    t->options.set("scaleY", joinNumbers(&scaleY, 1));
    t->options.set("option1", std::to_string(option1));
    t->options.set("option2", std::to_string(option2));
    return 0;
}

int TESSALINTICKET_Get_Offset(const TessalinTicket* t, double* x, double* y)
{
    if (!t || !x || !y)
        return kTicketBadArgument;
    // An offset that was never set is 0, 0. The numbers go to a local pair first, so x and y stay
    // untouched when the stored text is damaged.
    double v[2] = {0, 0};
    if (!t->options.text("offset").empty() && splitNumbers(t->options.text("offset"), v, 2) != 0)
        return kTicketUnreadable;
    *x = v[0];
    *y = v[1];
    return 0;
}

int TESSALINTICKET_Set_Offset(TessalinTicket* t, double x, double y)
{
    if (!t)
        return kTicketBadArgument;
    const double v[2] = {x, y};
    // Both coordinates share one entry: 1.5 and -2 are kept as "1.5 -2".
    t->options.set("offset", joinNumbers(v, 2));
    return 0;
}

int TESSALINTICKET_Get_Copies(const TessalinTicket* t)
{
    // One copy for a null ticket or an unset entry; a stored 0 comes back as 0.
    return t && !t->options.text("copies").empty() ? t->options.number("copies") : 1;
}
void TESSALINTICKET_Set_Copies(TessalinTicket* t, int copies)
{
    if (t)
        t->options.set("copies", std::to_string(copies));
}
int TESSALINTICKET_Get_Separated_Output(const TessalinTicket* t) { return t ? t->options.number("separated") : 0; }
void TESSALINTICKET_Set_Separated_Output(TessalinTicket* t, int value)
{
    if (t)
        t->options.set("separated", std::to_string(value));
}

int TESSALINTICKET_Get_CMS_Mode(const TessalinTicket* t)
{
    return t ? t->options.number("cmsMode") : TESSALIN_CMS_NOCMS;
}
void TESSALINTICKET_Set_CMS_Mode(TessalinTicket* t, int mode)
{
    if (t)
        t->options.set("cmsMode", std::to_string(mode));
}
int TESSALINTICKET_Get_Color_Strategy(const TessalinTicket* t, char* name, int capacity)
{
    return textOut(t, "strategy", name, capacity);
}
int TESSALINTICKET_Set_Color_Strategy(TessalinTicket* t, const char* name) { return textIn(t, "strategy", name); }
int TESSALINTICKET_Get_Process_Info(const TessalinTicket* t, char* source, int sourceCapacity, char* destination,
                                    int destinationCapacity, char* intent, int intentCapacity, int* flag)
{
    return processInfo(t, "process.", source, sourceCapacity, destination, destinationCapacity, intent, intentCapacity,
                       flag);
}
int TESSALINTICKET_Set_Process_Info(TessalinTicket* t, const char* source, const char* destination, const char* intent,
                                    int flag)
{
    return setProcessInfo(t, "process.", source, destination, intent, flag);
}
int TESSALINTICKET_Get_Intermediate_CMS_Mode(const TessalinTicket* t)
{
    // The text is tested so that an unset mode gives the named constant rather than whatever mode
    // 0 is.
    return t && !t->options.text("intermediateMode").empty() ? t->options.number("intermediateMode")
                                                             : TESSALIN_INTERMEDIATE_CMS_NOCMS;
}
void TESSALINTICKET_Set_Intermediate_CMS_Mode(TessalinTicket* t, int mode)
{
    if (t)
        t->options.set("intermediateMode", std::to_string(mode));
}
int TESSALINTICKET_Get_Intermediate_Color_Strategy(const TessalinTicket* t, char* name, int capacity)
{
    return textOut(t, "intermediateStrategy", name, capacity);
}
int TESSALINTICKET_Set_Intermediate_Color_Strategy(TessalinTicket* t, const char* name)
{
    return textIn(t, "intermediateStrategy", name);
}
int TESSALINTICKET_Get_Intermediate_Process_Info(const TessalinTicket* t, char* source, int sourceCapacity,
                                                 char* destination, int destinationCapacity, char* intent,
                                                 int intentCapacity, int* flag)
{
    return processInfo(t, "intermediate.", source, sourceCapacity, destination, destinationCapacity, intent,
                       intentCapacity, flag);
}
int TESSALINTICKET_Set_Intermediate_Process_Info(TessalinTicket* t, const char* source, const char* destination,
                                                 const char* intent, int flag)
{
    return setProcessInfo(t, "intermediate.", source, destination, intent, flag);
}
int TESSALINTICKET_Get_Refinement(const TessalinTicket* t, char* name, int capacity)
{
    return textOut(t, "refinement", name, capacity);
}
int TESSALINTICKET_Set_Refinement(TessalinTicket* t, const char* name) { return textIn(t, "refinement", name); }
int TESSALINTICKET_Get_Ink_Limit(const TessalinTicket* t, char* name, int capacity)
{
    return textOut(t, "inkLimit", name, capacity);
}
int TESSALINTICKET_Set_Ink_Limit(TessalinTicket* t, const char* name) { return textIn(t, "inkLimit", name); }

int TESSALINTICKET_Get_Nr_Of_Pages(const TessalinTicket* t) { return t ? pageCount(t->options) : 0; }

// The sequence number is separate from the page index. It starts out equal to it and can be
// changed without moving the page; -1 means there is no such page.
int TESSALINTICKET_Get_Page_Sequence_Number(const TessalinTicket* t, int page)
{
    if (!t || page < 0 || page >= pageCount(t->options))
        return -1;
    return t->options.number(pageKey(page, "seq").c_str());
}

int TESSALINTICKET_Set_Page_Sequence_Number(TessalinTicket* t, int page, int sequence)
{
    if (!t || page < 0 || page >= pageCount(t->options))
        return kTicketBadArgument;
    t->options.set(pageKey(page, "seq").c_str(), std::to_string(sequence));
    return 0;
}

int TESSALINTICKET_Get_Nr_Of_Separations(const TessalinTicket* t, int page)
{
    return t ? sepCount(t->options, page) : 0;
}

int TESSALINTICKET_Get_Separation_Name(const TessalinTicket* t, int page, int sep, char* file, int capacity)
{
    if (!t || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    return copyOut(t->options.text(sepKey(page, sep, "file").c_str()), file, capacity);
}

// A separation has no plane until one is set; that case gives -1 and leaves plane unwritten.
int TESSALINTICKET_Get_Plane_Number_Of_Separation(const TessalinTicket* t, int page, int sep, int* plane)
{
    if (!t || !plane || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    const std::string text = t->options.text(sepKey(page, sep, "plane").c_str());
    if (text.empty())
        return -1;
    *plane = std::atoi(text.c_str());
    return 0;
}

int TESSALINTICKET_Set_Plane_Number_Of_Separation(TessalinTicket* t, int page, int sep, int plane)
{
    if (!t || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    t->options.set(sepKey(page, sep, "plane").c_str(), std::to_string(plane));
    return 0;
}

// Ink and group buffers are both required; values may be null. Numbers that are not stored read as
// 0.
int TESSALINTICKET_Get_Color_Info_Of_Separation(const TessalinTicket* t, int page, int sep, char* ink, int inkCapacity,
                                                char* group, int groupCapacity, int values[2])
{
    if (!t || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    if (int rc = copyOut(t->options.text(sepKey(page, sep, "ink").c_str()), ink, inkCapacity); rc != 0)
        return rc;
    if (int rc = copyOut(t->options.text(sepKey(page, sep, "group").c_str()), group, groupCapacity); rc != 0)
        return rc;
    if (values) {
        values[0] = t->options.number(sepKey(page, sep, "v1").c_str());
        values[1] = t->options.number(sepKey(page, sep, "v2").c_str());
    }
    return 0;
}

int TESSALINTICKET_Get_RGB_Simulation_Of_Separation(const TessalinTicket* t, int page, int sep, double rgb[3])
{
    return simulation(t, page, sep, "rgb", rgb, 3);
}
int TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(const TessalinTicket* t, int page, int sep, double cmyk[4])
{
    return simulation(t, page, sep, "cmyk", cmyk, 4);
}
int TESSALINTICKET_Get_Lab_Simulation_Of_Separation(const TessalinTicket* t, int page, int sep, double lab[3])
{
    return simulation(t, page, sep, "lab", lab, 3);
}

// Returns the lowest index whose ink and group both match, whatever their case, or -1. An unknown
// page has nothing to search and gives -1 as well.
int TESSALINTICKET_Get_Index_Of_Color(const TessalinTicket* t, int page, const char* ink, const char* group)
{
    if (!t)
        return -1;
    for (int s = 0; s < sepCount(t->options, page); ++s)
        if (sameText(t->options.text(sepKey(page, s, "ink").c_str()), ink)
            && sameText(t->options.text(sepKey(page, s, "group").c_str()), group))
            return s;
    return -1;
}

// Appends to the page, so the new index is the former count. Group comes before ink in the
// arguments, the other way round than in the getters.
int TESSALINTICKET_Add_Sep_To_Ticket(TessalinTicket* t, int page, const char* file, const char* group, const char* ink)
{
    // The page index comes from the caller and all pages up to it would be created, so it is
    // limited to 1024.
    if (!t || page < 0 || page > 1024 || !fits(file) || !fits(group) || !fits(ink))
        return kTicketBadArgument;
    std::vector<Separation> seps = separations(t->options, page);
    // Plane and simulation values are left out and stay unset until their own setters are called.
    seps.push_back(Separation{{"file", file}, {"group", group}, {"ink", ink}});
    storeSeparations(t->options, page, seps);
    return 0;
}

// The separations behind the removed one move down by one, so indices a caller still holds past
// sep must be lowered. The page stays, even with no separation left.
int TESSALINTICKET_Remove_Separation(TessalinTicket* t, int page, int sep)
{
    if (!t || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    std::vector<Separation> seps = separations(t->options, page);
    seps.erase(seps.begin() + sep);
    storeSeparations(t->options, page, seps);
    return 0;
}

// values must hold four numbers for CMYK and three for RGB and Lab. Each colour space has its own
// entry, so setting one leaves the others in place.
int TESSALINTICKET_Set_Color_Simulation(TessalinTicket* t, int page, int sep, int colourSpace, const double* values)
{
    if (!t || !values || !validSep(t->options, page, sep))
        return kTicketBadArgument;
    const char* field = colourSpace == TESSALIN_COLORSPACE_RGB    ? "rgb"
                        : colourSpace == TESSALIN_COLORSPACE_CMYK ? "cmyk"
                        : colourSpace == TESSALIN_COLORSPACE_LAB  ? "lab"
                                                                  : nullptr;
    if (!field)
        return kTicketBadArgument;
    t->options.set(sepKey(page, sep, field).c_str(),
                   joinNumbers(values, colourSpace == TESSALIN_COLORSPACE_CMYK ? 4 : 3));
    return 0;
}

int TESSALINTICKET_Reset_Job_Layout(TessalinTicket* t)
{
    if (!t)
        return kTicketBadArgument;
    // "page." with its dot matches the page and separation keys but not the counter "pages", which
    // is erased on its own below. The other job options remain.
    for (auto it = t->options.values.begin(); it != t->options.values.end();)
        it = it->first.rfind("page.", 0) == 0 ? t->options.values.erase(it) : std::next(it);
    t->options.values.erase("pages");
    return 0;
}

// ---- merge jobs and sheet

TessalinMergeTicket* TESSALINTICKET_Copy_MergeTicket(const TessalinMergeTicket* ticket)
{
    if (!ticket)
        return nullptr;
    auto copy = std::make_unique<TessalinMergeTicket>();
    copy->options.values = ticket->options.values;
    // Each job's ticket is cloned through TESSALINTICKET_Copy_Ticket, as the unique_ptr cannot be
    // shared between the two merge tickets.
    for (const MergeJob& j : ticket->jobs)
        copy->jobs.push_back(
            MergeJob{std::unique_ptr<TessalinTicket>(TESSALINTICKET_Copy_Ticket(j.ticket.get())), j.x, j.y});
    return copy.release();
}

int TESSALINTICKET_Get_Merge_Separated_Output(const TessalinMergeTicket* t)
{
    return t ? t->options.number("separated") : 0;
}
void TESSALINTICKET_Set_Merge_Separated_Output(TessalinMergeTicket* t, int value)
{
    if (t)
        t->options.set("separated", std::to_string(value));
}
int TESSALINTICKET_Get_Horizontal_Sheet_Size(const TessalinMergeTicket* t)
{
    return t ? t->options.number("sheetWidth") : 0;
}
int TESSALINTICKET_Get_Vertical_Sheet_Size(const TessalinMergeTicket* t)
{
    return t ? t->options.number("sheetHeight") : 0;
}
void TESSALINTICKET_Set_Sheet_Size(TessalinMergeTicket* t, int width, int height)
{
    if (!t)
        return;
    t->options.set("sheetWidth", std::to_string(width));
    t->options.set("sheetHeight", std::to_string(height));
}
int TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(const TessalinMergeTicket* t) { return t ? int(t->jobs.size()) : 0; }

// The merge ticket keeps ownership, and changes made through the pointer change the job in it.
// Adding jobs leaves the pointer valid, because the ticket lies outside the vector; removing the
// jobs or deleting the merge ticket ends it.
TessalinTicket* TESSALINTICKET_Get_Job(const TessalinMergeTicket* t, int job)
{
    return t && job >= 0 && job < int(t->jobs.size()) ? t->jobs[size_t(job)].ticket.get() : nullptr;
}

int TESSALINTICKET_Get_Pos_Of_Job_On_Sheet(const TessalinMergeTicket* t, int job, int* x, int* y)
{
    if (!t || !x || !y || job < 0 || job >= int(t->jobs.size()))
        return kTicketBadArgument;
    *x = t->jobs[size_t(job)].x;
    *y = t->jobs[size_t(job)].y;
    return 0;
}

int TESSALINTICKET_Add_Job(TessalinMergeTicket* t, const TessalinTicket* job, int x, int y)
{
    if (!t || !job)
        return kTicketBadArgument;
    // A copy goes in, so the caller still owns job and later changes to it do not reach the sheet.
    t->jobs.push_back(MergeJob{std::unique_ptr<TessalinTicket>(TESSALINTICKET_Copy_Ticket(job)), x, y});
    return 0;
}

int TESSALINTICKET_Remove_All_Jobs(TessalinMergeTicket* t)
{
    if (!t)
        return kTicketBadArgument;
    // Deletes the tickets of all jobs; the merge ticket's own options, such as the sheet size,
    // stay.
    t->jobs.clear();
    return 0;
}
