// The exported entry ComGetInterface and every table entry behind it. Each
// entry catches all exceptions and answers with its failure value; nothing
// throws across the C boundary.
#include "Imported/ComPanel/ComPanel.h"
#include "Imported/ComPanel/ComPanelFiles.h"
#include "Imported/ComPanel/ComPanelSession.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace companel;

namespace {

constexpr int32_t kLoginRefused = -104;
constexpr int32_t kLoginUnreachable = -1;

std::shared_ptr<Session> sessionOf(void* handle)
{
    return findSession(static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)));
}

WireValue valueFrom(int32_t kind, const void* value)
{
    if (!value || !isKnownKind(kind))
        throw WireError("no value");
    WireValue v;
    v.kind = kind;
    if (kind == 2) {
        std::memcpy(&v.i, value, sizeof v.i);
    } else if (kind == 3) {
        std::memcpy(&v.d, value, sizeof v.d);
    } else if (kind == 4) {
        v.s = static_cast<const char*>(value);
    } else {
        const auto* blob = static_cast<const ComPanelBlob*>(value);
        if (blob->size < 0 || (blob->size > 0 && !blob->data))
            throw WireError("bad blob");
        v.s.assign(reinterpret_cast<const char*>(blob->data), static_cast<size_t>(blob->size));
    }
    return v;
}

// Text values read through the ticket access stay valid until the calling
// thread's next read.
thread_local std::string tlText;
thread_local ComPanelBlob tlBlob;

bool storeOut(const WireValue& v, int32_t kind, void* out, std::string& text, ComPanelBlob& blob)
{
    if (v.kind != kind || !out)
        return false;
    if (kind == 2) {
        std::memcpy(out, &v.i, sizeof v.i);
    } else if (kind == 3) {
        std::memcpy(out, &v.d, sizeof v.d);
    } else if (kind == 4) {
        text = v.s;
        const char* p = text.c_str();
        std::memcpy(out, &p, sizeof p);
    } else {
        text = v.s;
        blob.size = static_cast<int32_t>(text.size());
        blob.data = reinterpret_cast<const unsigned char*>(text.data());
        const ComPanelBlob* p = &blob;
        std::memcpy(out, &p, sizeof p);
    }
    return true;
}

void writeKeys(WireWriter& w, const char* const* keys)
{
    if (!keys) {
        w.i32(0);
        return;
    }
    w.i32(1);
    uint32_t n = 0;
    while (keys[n])
        ++n;
    w.u32(n);
    for (uint32_t i = 0; i < n; ++i)
        w.str(keys[i]);
}

// ------------------------------------------------------------ open ticket

OpenTicket* ticketOf(void* handle) { return static_cast<OpenTicket*>(handle); }

int ticketGetParameter(void* h, const char* key, int32_t kind, void* out, int32_t pos)
{
    try {
        OpenTicket* t = ticketOf(h);
        if (!t || !key)
            return 0;
        auto* e = t->find(key, pos);
        if (!e || e->value.kind != kind || !out)
            return 0;
        if (kind == 2)
            std::memcpy(out, &e->value.i, sizeof(int32_t));
        else if (kind == 3)
            std::memcpy(out, &e->value.d, sizeof(double));
        else if (kind == 4) {
            const char* p = e->value.s.c_str();
            std::memcpy(out, &p, sizeof p);
        } else {
            const ComPanelBlob* p = &e->blob;
            std::memcpy(out, &p, sizeof p);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int ticketEnumerateKeys(void* h, ComPanelKeyCallback cb, void* context, const char* prefix, int32_t limit)
{
    try {
        OpenTicket* t = ticketOf(h);
        if (!t || !cb)
            return 0;
        std::string pre = prefix ? prefix : "";
        int32_t n = 0;
        for (auto& e : t->elements) {
            if (limit > 0 && n >= limit)
                break;
            if (e.key.compare(0, pre.size(), pre) != 0)
                continue;
            const void* value = e.value.kind == 2   ? static_cast<const void*>(&e.value.i)
                                : e.value.kind == 3 ? static_cast<const void*>(&e.value.d)
                                : e.value.kind == 4 ? static_cast<const void*>(e.value.s.c_str())
                                                    : static_cast<const void*>(&e.blob);
            ++n;
            if (!cb(context, e.key.c_str(), e.value.kind, value, e.pos))
                break;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int ticketSetParameter(void* h, const char* key, int32_t kind, const void* value, int32_t pos)
{
    try {
        OpenTicket* t = ticketOf(h);
        if (!t || !key)
            return 0;
        auto s = findSession(t->localSession);
        if (!s)
            return 0;
        WireValue v = valueFrom(kind, value);
        WireWriter w;
        w.i32(t->type).i32(t->id).str(key).i32(pos);
        writeValue(w, v);
        if (!s->call(op::Set, w).ok())
            return 0;
        t->upsert(key, pos, v);
        return 1;
    } catch (...) {
        return 0;
    }
}

int ticketSetMultiParameter(void* h, ComPanelParameterEntry* entries)
{
    try {
        OpenTicket* t = ticketOf(h);
        if (!t || !entries)
            return 0;
        auto s = findSession(t->localSession);
        if (!s)
            return 0;
        uint32_t n = 0;
        while (entries[n].key)
            ++n;
        WireWriter w;
        w.i32(t->type).i32(t->id).u32(n);
        std::vector<WireValue> values;
        values.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            values.push_back(valueFrom(entries[i].kind, entries[i].value));
            w.str(entries[i].key).i32(entries[i].pos);
            writeValue(w, values.back());
        }
        Reply r = s->call(op::SetMulti, w);
        if (r.status == Status::Error)
            return 0;
        WireReader rd = r.body();
        uint32_t m = rd.count(4);
        bool all = m == n;
        for (uint32_t i = 0; i < m && i < n; ++i) {
            entries[i].result = rd.i32();
            if (entries[i].result == 0)
                t->upsert(entries[i].key, entries[i].pos, values[i]);
            else
                all = false;
        }
        return all && r.ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

OpenTicket* makeOpenTicket(Session& s, int32_t type, int32_t id)
{
    auto t = std::make_unique<OpenTicket>();
    t->localSession = s.localId();
    t->type = type;
    t->id = id;
    t->table.size = sizeof(ComPanelTicket);
    t->table.handle = t.get();
    t->table.getParameter = ticketGetParameter;
    t->table.enumerateKeys = ticketEnumerateKeys;
    t->table.setParameter = ticketSetParameter;
    t->table.SetMultiParameter = ticketSetMultiParameter;
    return s.adoptTicket(std::move(t));
}

// Opens a ticket: the server's snapshot of all its elements.
OpenTicket* openTicket(Session& s, int32_t type, int32_t id)
{
    WireWriter w;
    w.i32(type).i32(id);
    Reply r = s.call(op::Open, w);
    if (!r.ok())
        return nullptr;
    WireReader rd = r.body();
    uint32_t n = rd.count(13);
    std::vector<OpenTicket::Element> elems;
    elems.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        OpenTicket::Element e;
        e.key = rd.str();
        e.pos = rd.i32();
        e.value = readValue(rd);
        elems.push_back(std::move(e));
    }
    OpenTicket* t = makeOpenTicket(s, type, id);
    for (auto& e : elems)
        t->upsert(e.key, e.pos, e.value);
    return t;
}

// ------------------------------------------------------------ ticket access

int accessGetParameter(void* h, int32_t type, int32_t id, const char* key, int32_t kind, void* out, int32_t pos)
{
    try {
        auto s = sessionOf(h);
        if (!s || !key || !out)
            return 0;
        WireWriter w;
        w.i32(type).i32(id).str(key).i32(kind).i32(pos);
        Reply r = s->call(op::Get, w);
        if (!r.ok())
            return 0;
        WireReader rd = r.body();
        return storeOut(readValue(rd), kind, out, tlText, tlBlob) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int accessEnumerateTicketIds(void* h, ComPanelIdCallback cb, void* context, int32_t type)
{
    try {
        auto s = sessionOf(h);
        if (!s || !cb)
            return 0;
        WireWriter w;
        w.i32(type);
        Reply r = s->call(op::TicketIds, w);
        if (!r.ok())
            return 0;
        WireReader rd = r.body();
        uint32_t n = rd.count(4);
        std::vector<int32_t> ids(n);
        for (auto& id : ids)
            id = rd.i32();
        for (int32_t id : ids)
            if (!cb(context, type, id))
                break;
        return 1;
    } catch (...) {
        return 0;
    }
}

int accessSetParameter(void* h, int32_t type, int32_t id, const char* key, int32_t kind, const void* value, int32_t pos)
{
    try {
        auto s = sessionOf(h);
        if (!s || !key)
            return 0;
        WireWriter w;
        w.i32(type).i32(id).str(key).i32(pos);
        writeValue(w, valueFrom(kind, value));
        return s->call(op::Set, w).ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int accessMergeTicket(void* h, int32_t targetType, int32_t targetId, ComPanelTicket* source, int32_t, int32_t)
{
    try {
        auto s = sessionOf(h);
        if (!s || !source)
            return 0;
        OpenTicket* src = ticketOf(source->handle);
        if (!src)
            return 0;
        WireWriter w;
        w.i32(targetType).i32(targetId).i32(src->type).i32(src->id);
        return s->call(op::Merge, w).ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int accessTicketOperation(void* h, int32_t type, int32_t id, int32_t operation, void* out)
{
    try {
        auto s = sessionOf(h);
        if (!s)
            return 0;
        if (operation == COMPANEL_OP_OPEN) {
            OpenTicket* t = openTicket(*s, type, id);
            if (!t)
                return 0;
            if (out) {
                ComPanelTicket* table = &t->table;
                std::memcpy(out, &table, sizeof table);
            }
            return 1;
        }
        if (operation == COMPANEL_OP_CREATE) {
            WireWriter w;
            w.i32(type);
            Reply r = s->call(op::Create, w);
            if (!r.ok())
                return 0;
            WireReader rd = r.body();
            int32_t newId = rd.i32();
            if (out)
                std::memcpy(out, &newId, sizeof newId);
            return 1;
        }
        if (operation == COMPANEL_OP_DELETE) {
            WireWriter w;
            w.i32(type).i32(id);
            return s->call(op::Delete, w).ok() ? 1 : 0;
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

int accessRegisterNotification(void* h, int32_t* notificationId, const ComPanelNotificationHandlers* handlers,
                               int32_t allTickets, const char* const* keys)
{
    try {
        auto s = sessionOf(h);
        if (!s || !notificationId || !handlers)
            return 0;
        Registration reg;
        // Copy no more than our record holds, whatever size the caller claims.
        size_t n = handlers->size < sizeof reg.handlers ? handlers->size : sizeof reg.handlers;
        if (n < offsetof(ComPanelNotificationHandlers, other7))
            return 0;
        std::memcpy(&reg.handlers, handlers, n);
        reg.allTickets = allTickets ? 1 : 0;
        reg.hasKeys = keys != nullptr;
        for (size_t i = 0; keys && keys[i]; ++i)
            reg.keys.emplace_back(keys[i]);
        if (*notificationId == COMPANEL_NEW_NOTIFICATION) {
            if (auto same = s->findRegistration(reg)) {
                *notificationId = *same;
                return 1;
            }
        }
        WireWriter w;
        w.i32(*notificationId).i32(reg.allTickets);
        writeKeys(w, keys);
        Reply r = s->call(op::Register, w);
        if (!r.ok())
            return 0;
        WireReader rd = r.body();
        int32_t id = rd.i32();
        s->addRegistration(id, std::move(reg));
        *notificationId = id;
        return 1;
    } catch (...) {
        return 0;
    }
}

int accessEnableNotification(void* h, int32_t type, int32_t id, int32_t notificationId, int32_t enable,
                             const char* const* keys)
{
    try {
        auto s = sessionOf(h);
        if (!s)
            return 0;
        WireWriter w;
        w.i32(type).i32(id).i32(notificationId).i32(enable);
        writeKeys(w, keys);
        return s->call(op::Enable, w).ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

ComPanelTicket* accessNewTicket(void* h, int32_t type, int32_t* id)
{
    try {
        auto s = sessionOf(h);
        if (!s)
            return nullptr;
        WireWriter w;
        w.i32(type);
        Reply r = s->call(op::New, w);
        if (!r.ok())
            return nullptr;
        WireReader rd = r.body();
        int32_t newId = rd.i32();
        if (id)
            *id = newId;
        return &makeOpenTicket(*s, type, newId)->table;
    } catch (...) {
        return nullptr;
    }
}

// ------------------------------------------------------------ main table

void copyBounded(char* dst, size_t cap, const std::string& src)
{
    size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

std::string boundedText(const char* p, size_t cap) { return std::string(p, strnlen(p, cap)); }

int comInit(ComPanelLoginBlock* block)
{
    if (!block || block->size != COMPANEL_LOGIN_BLOCK_SIZE)
        return -1;
    return 0;
}

int comLogin(ComPanelLoginBlock* block)
{
    try {
        if (!block || block->size != COMPANEL_LOGIN_BLOCK_SIZE)
            return kLoginUnreachable;
        std::string reason;
        std::string server = boundedText(block->serverName, sizeof block->serverName);
        int fd = connectToServer(server, block->port, reason);
        if (fd < 0) {
            block->loginType = kLoginUnreachable;
            return kLoginUnreachable;
        }
        auto s = std::make_shared<Session>(nextLocalSessionId(), fd);
        s->start();
        char host[128] = {};
        gethostname(host, sizeof host - 1);
        std::string client = std::string(host) + ":" + std::to_string(::getpid());
        WireWriter w;
        w.str(boundedText(block->userName, sizeof block->userName))
            .str(boundedText(block->passwordDigest, sizeof block->passwordDigest))
            .i32(block->loginType)
            .str(client);
        Reply r = s->call(op::Login, w);
        if (!r.ok()) {
            s->close();
            block->loginType = kLoginRefused;
            return kLoginRefused;
        }
        WireReader rd = r.body();
        s->serverSession = rd.i32();
        addSession(s);
        block->session = s->localId();
        copyBounded(block->clientName, sizeof block->clientName, client);
        block->loginType = 0;
        return 0;
    } catch (...) {
        if (block)
            block->loginType = kLoginUnreachable;
        return kLoginUnreachable;
    }
}

void endSession(int32_t session, bool sayLogout)
{
    auto s = removeSession(session);
    if (!s)
        return;
    if (sayLogout) {
        try {
            s->call(op::Logout, WireWriter());
        } catch (...) {
        }
    }
    s->close();
}

void comLogout(int32_t session)
{
    try {
        endSession(session, true);
    } catch (...) {
    }
}

// Ends whatever is left of the block's session without a logout; may run on
// the session's own notification thread.
void comExit(ComPanelLoginBlock* block)
{
    try {
        if (block && block->session > 0)
            endSession(block->session, false);
    } catch (...) {
    }
}

int comRemoteOperation(int32_t session, const char* name, int32_t size, void* block)
{
    try {
        auto s = findSession(session);
        if (!s || !name || !block || size < 0 || size > 65536)
            return -1;
        WireWriter w;
        w.str(name).bytes(block, static_cast<uint32_t>(size));
        Reply r = s->call(op::Remote, w);
        if (r.status == Status::Error)
            return -1;
        WireReader rd = r.body();
        int32_t result = rd.i32();
        std::vector<uint8_t> back = rd.bytes();
        if (back.size() == static_cast<size_t>(size))
            std::memcpy(block, back.data(), back.size());
        return result;
    } catch (...) {
        return -1;
    }
}

ComPanelTicketAccess* comTicketAccess(int32_t session)
{
    auto s = findSession(session);
    return s ? s->access() : nullptr;
}

int comPutFile(int32_t session, const char* localPath, const char* serverPath)
{
    try {
        auto s = findSession(session);
        if (!s || !localPath || !serverPath)
            return -1;
        // Regular files only, and no more than one frame field carries.
        std::string error;
        auto content = companel::readRegularFile(localPath, kMaxFieldBytes + 1, error);
        if (!content)
            return -2;
        if (content->size() > kMaxFieldBytes)
            return -3;
        WireWriter w;
        w.str(serverPath).str(*content);
        return s->call(op::PutFile, w).ok() ? 0 : -4;
    } catch (...) {
        return -1;
    }
}

// Writes through a fresh temporary sibling, so a failed copy leaves no half
// file and a link planted beside the target is never followed. A server whose
// file replies are held up by slower readers answers "busy, try again" once
// its own wait is over: the file is asked for again, every ask within one
// reply time-out from the first, so that a reader beside slow ones gets its
// file as soon as there is room, and the caller waits no longer than for any
// other reply.
int comGetFile(int32_t session, const char* localPath, const char* serverPath)
{
    try {
        auto s = findSession(session);
        if (!s || !localPath || !serverPath || !*localPath)
            return -1;
        WireWriter w;
        w.str(serverPath);
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(replyTimeoutMs());
        // A server that answers busy at once is not asked in a busy loop.
        constexpr auto kPause = std::chrono::milliseconds(50);
        Reply r = s->call(op::GetFile, w, deadline);
        while (r.status == Status::Error && r.error == kBusyTryAgain && Clock::now() + kPause < deadline) {
            std::this_thread::sleep_for(kPause);
            r = s->call(op::GetFile, w, deadline);
        }
        if (!r.ok())
            return -4;
        WireReader rd = r.body();
        std::string content = rd.str();
        std::string error;
        return companel::writeFileAtomically(localPath, content, error) ? 0 : -3;
    } catch (...) {
        return -1;
    }
}

} // namespace

namespace companel {
void fillTicketAccess(ComPanelTicketAccess& t, int32_t localId)
{
    t = ComPanelTicketAccess{};
    t.size = sizeof(ComPanelTicketAccess);
    t.handle = reinterpret_cast<void*>(static_cast<intptr_t>(localId));
    t.getParameter = accessGetParameter;
    t.enumerateTicketIds = accessEnumerateTicketIds;
    t.setParameter = accessSetParameter;
    t.mergeTicket = accessMergeTicket;
    t.ticketOperation = accessTicketOperation;
    t.registerNotification = accessRegisterNotification;
    t.enableNotification = accessEnableNotification;
    t.newTicket = accessNewTicket;
}
} // namespace companel

extern "C" __attribute__((visibility("default"))) int ComGetInterface(ComPanelInterface* table)
{
    if (!table || table->size < sizeof(ComPanelInterface))
        return 0;
    *table = ComPanelInterface{};
    table->size = sizeof(ComPanelInterface);
    table->ComInit = comInit;
    table->login = comLogin;
    table->logout = comLogout;
    table->exit = comExit;
    table->remoteOperation = comRemoteOperation;
    table->ticketAccess = comTicketAccess;
    table->putFile = comPutFile;
    table->getFile = comGetFile;
    return static_cast<int>(sizeof(ComPanelInterface));
}
