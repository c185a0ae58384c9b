// Proof and merge tickets in memory, stored as record-database files:
// topic "ticket" (or "mergeticket") with the options, topic "hpi" with the
// press options ("i:" whole numbers, "s:" texts).
#include "Imported/tessalinticket/TessalinTicket.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "Imported/anydict/AnyDict.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The options of a ticket as stored, by key.
struct Options
{
    std::map<std::string, std::string> values;
    std::unique_ptr<CStringKeyDict> hpi;

    std::string text(const char* key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    int number(const char* key) const { return std::atoi(text(key).c_str()); }
    void set(const char* key, const std::string& value) { values[key] = value; }
};

bool fits(const char* s) { return s && std::strlen(s) <= rdb::kMaxText; }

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

int configOption(const Options& o, char* config, int configCapacity, char* output, int outputCapacity)
{
    const std::string c = o.text("config");
    if (c.empty())
        return kTicketBadArgument;
    if (int rc = copyOut(c, config, configCapacity); rc != 0)
        return rc;
    return copyOut(o.text("output"), output, outputCapacity);
}

int setConfigOption(Options& o, const char* config, const char* output)
{
    if (!fits(config) || !*config || (output && !fits(output)))
        return kTicketBadArgument;
    o.set("config", config);
    o.set("output", output ? output : "");
    return 0;
}

bool readFile(const char* path, std::string& text)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    char chunk[65536];
    size_t n = 0;
    bool ok = true;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        text.append(chunk, n);
        if (text.size() > rdb::kMaxFileBytes) {
            ok = false;
            break;
        }
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

int readOptions(const char* path, const char* topicName, Options& out)
{
    std::string text;
    if (!readFile(path, text))
        return kTicketUnreadable;
    const std::optional<rdb::Document> doc = rdb::parse(text.data(), text.size());
    if (!doc)
        return kTicketUnreadable;
    Options o;
    bool found = false;
    for (const rdb::Topic& t : doc->topics) {
        const bool options = t.name == topicName, hpi = t.name == "hpi";
        found = found || options;
        for (const rdb::Item& item : t.items) {
            if (!item.value)
                return kTicketUnreadable;
            if (options) {
                o.values[item.key] = *item.value;
            } else if (hpi) {
                const std::string& v = *item.value;
                if (!o.hpi)
                    o.hpi = std::make_unique<CStringKeyDict>();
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

int writeOptions(const char* path, const char* topicName, const Options& o)
{
    if (!path || !*path)
        return kTicketBadArgument;
    rdb::Document doc;
    doc.topics.push_back(rdb::Topic{rdb::kHeaderTopic, {}});
    rdb::Topic options{topicName, {}};
    for (const auto& [key, value] : o.values)
        options.items.push_back(rdb::Item{key, value});
    doc.topics.push_back(std::move(options));
    if (o.hpi) {
        rdb::Topic hpi{"hpi", {}};
        for (const auto& [key, value] : o.hpi->items()) {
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
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return kTicketUnwritable;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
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

struct TessalinMergeTicket
{
    Options options;
};

TessalinTicket* TESSALINTICKET_New_Ticket() { return new TessalinTicket; }

void TESSALINTICKET_Delete_Ticket(TessalinTicket* ticket) { delete ticket; }

int TESSALINTICKET_Read_Ticket(TessalinTicket* ticket, const char* path)
{
    return ticket ? readOptions(path, "ticket", ticket->options) : kTicketBadArgument;
}

int TESSALINTICKET_Write_Ticket(const TessalinTicket* ticket, const char* path)
{
    return ticket ? writeOptions(path, "ticket", ticket->options) : kTicketBadArgument;
}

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

int TESSALINTICKET_Set_OutputProfileToBeEmbedded(TessalinTicket* ticket, const char* profile)
{
    if (!ticket || (profile && !fits(profile)))
        return kTicketBadArgument;
    ticket->options.set("embeddedProfile", profile ? profile : "");
    return 0;
}

const CStringKeyDict* TESSALINTICKET_Get_HPIOptions(const TessalinTicket* ticket)
{
    return ticket ? ticket->options.hpi.get() : nullptr;
}

namespace {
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

TessalinMergeTicket* TESSALINTICKET_Open_MergeTicket(const char* path)
{
    auto t = std::make_unique<TessalinMergeTicket>();
    if (readOptions(path, "mergeticket", t->options) != 0)
        return nullptr;
    return t.release();
}

void TESSALINTICKET_Delete_MergeTicket(TessalinMergeTicket* ticket) { delete ticket; }

int TESSALINTICKET_Write_MergeTicket(const TessalinMergeTicket* ticket, const char* path)
{
    return ticket ? writeOptions(path, "mergeticket", ticket->options) : kTicketBadArgument;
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
