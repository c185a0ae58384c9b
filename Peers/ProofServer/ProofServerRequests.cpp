// The request table: one handler per operation name of the client library's
// wire. Handlers run under the server mutex and write their reply body; the
// file handlers and the remote dispatch take the mutex only around state.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace proofsim {

namespace op = companel::op;

namespace {

void readKeyList(WireReader& r, bool& hasKeys, std::vector<std::string>& keys)
{
    hasKeys = r.i32() != 0;
    keys.clear();
    if (!hasKeys)
        return;
    uint32_t n = r.count(4);
    for (uint32_t i = 0; i < n; ++i)
        keys.push_back(r.str());
}

Status onLogin(ProofServer::Impl& m, RequestContext& c)
{
    std::string user = c.args.str();
    std::string digest = c.args.str();
    int32_t loginType = c.args.i32();
    std::string client = c.args.str();
    // Both fields are compared, whatever the first gives, in constant time.
    bool userOk = !m.config.loginUser.empty() && constantTimeEquals(user, m.config.loginUser);
    bool digestOk = !m.config.loginDigest.empty() && constantTimeEquals(digest, m.config.loginDigest);
    bool refused = m.refuseLogins > 0;
    if (refused)
        --m.refuseLogins;
    if (!(userOk & digestOk) || refused || c.session.loggedIn
        || (loginType != kLoginFull && loginType != kLoginLight)) {
        // Who a refused caller claims to be is not worth keeping.
        m.note(op::Login, loginType, -1, "refused");
        return Status::Refused;
    }
    client.resize(std::min(client.size(), sizeof(ComPanelLoginBlock::clientName) - 1));
    m.note(op::Login, loginType, 0, client);
    c.session.loggedIn = true;
    c.session.loginType = loginType;
    c.session.clientName = client;
    m.lastLoginType = loginType;
    c.out.i32(c.session.id);
    return Status::Ok;
}

Status onLogout(ProofServer::Impl& m, RequestContext& c)
{
    m.note(op::Logout, c.session.loginType, c.session.id, c.session.clientName);
    c.session.loggedIn = false;
    c.session.registrations.clear();
    return Status::Ok;
}

Status onTicketIds(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32();
    m.note(op::TicketIds, type, -1, "");
    auto ids = m.store.ids(type);
    c.out.u32(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids)
        c.out.i32(id);
    return Status::Ok;
}

Status onGet(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32();
    std::string key = c.args.str();
    int32_t kind = c.args.i32(), pos = c.args.i32();
    m.note(op::Get, type, id, key);
    auto v = m.store.get(type, id, key, kind, pos);
    if (!v)
        return Status::Refused;
    companel::writeValue(c.out, *v);
    return Status::Ok;
}

Status onSet(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32();
    std::string key = c.args.str();
    int32_t pos = c.args.i32();
    WireValue v = companel::readValue(c.args);
    m.note(op::Set, type, id, key);
    return m.setKey(type, id, key, pos, std::move(v)) ? Status::Ok : Status::Refused;
}

// Entries are written in the order given; each gets its own result, a later
// entry of the same key overwrites an earlier one.
Status onSetMulti(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32();
    uint32_t n = c.args.count(13);
    struct Entry
    {
        std::string key;
        int32_t pos;
        WireValue v;
    };
    std::vector<Entry> entries;
    entries.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        Entry e;
        e.key = c.args.str();
        e.pos = c.args.i32();
        e.v = companel::readValue(c.args);
        entries.push_back(std::move(e));
    }
    bool all = m.store.exists(type, id);
    c.out.u32(n);
    for (const auto& e : entries) {
        m.note(op::SetMulti, type, id, e.key);
        bool ok = m.setKey(type, id, e.key, e.pos, e.v);
        all = all && ok;
        c.out.i32(ok ? 0 : -1);
    }
    return all ? Status::Ok : Status::Refused;
}

void writeSnapshot(ProofServer::Impl& m, RequestContext& c, int32_t type, int32_t id)
{
    auto elems = m.store.snapshot(type, id);
    c.out.u32(static_cast<uint32_t>(elems.size()));
    for (const auto& e : elems) {
        c.out.str(e.key).i32(e.pos);
        companel::writeValue(c.out, e.value);
    }
}

Status onOpen(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32();
    m.note(op::Open, type, id, "");
    if (!m.store.exists(type, id))
        return Status::Refused;
    writeSnapshot(m, c, type, id);
    return Status::Ok;
}

Status onCreate(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32();
    m.note(op::Create, type, -4, "");
    int32_t id = m.createTicket(type);
    if (id < 0)
        return Status::Refused;
    if (type == 3)
        m.store.set(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
    c.out.i32(id);
    return Status::Ok;
}

Status onRemove(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32();
    m.note(op::Delete, type, id, "");
    if (type == 3)
        return m.deleteJob(id) ? Status::Ok : Status::Refused;
    // The system and user tickets stay.
    if (id == 0 && (type == 0 || type == 1))
        return Status::Refused;
    if (!m.store.remove(type, id))
        return Status::Refused;
    m.notifyOperation(type, id, COMPANEL_OP_DELETE);
    return Status::Ok;
}

Status onNewTicket(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32();
    m.note(op::New, type, -1, "");
    if (m.refuseNewTicket > 0) {
        --m.refuseNewTicket;
        return Status::Refused;
    }
    int32_t id = m.createTicket(type);
    if (id < 0)
        return Status::Refused;
    // A new job reads status 0 ("unknown job state") but is not started:
    // only a client's write of 0 starts it (see the job runner).
    if (type == 3)
        m.store.set(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
    c.out.i32(id);
    return Status::Ok;
}

Status onMerge(ProofServer::Impl& m, RequestContext& c)
{
    int32_t tType = c.args.i32(), tId = c.args.i32(), sType = c.args.i32(), sId = c.args.i32();
    m.note(op::Merge, tType, tId, std::to_string(sType) + "/" + std::to_string(sId));
    if (!m.store.exists(tType, tId) || !m.store.exists(sType, sId))
        return Status::Refused;
    // The job's keys, never its start: a status of 0 copied into a job is a
    // key like any other (as a new job reads 0 without running), and the
    // keys of a run of the source stay with the source.
    bool all = true;
    for (const auto& e : m.store.snapshot(sType, sId)) {
        if (tType == 3 && ProofServer::Impl::isRunKey(e.key))
            continue;
        const WireValue* stored = m.store.set(tType, tId, e.key, e.pos == 0 ? -1 : e.pos, e.value);
        if (stored)
            m.notifyKey(tType, tId, e.key, e.pos == 0 ? -1 : e.pos, *stored);
        all = stored != nullptr && all;
    }
    return all ? Status::Ok : Status::Refused;
}

Status onRegisterNotification(ProofServer::Impl& m, RequestContext& c)
{
    int32_t requested = c.args.i32();
    NotificationRegistration reg;
    reg.allTickets = c.args.i32() != 0;
    readKeyList(c.args, reg.hasKeys, reg.keys);
    m.note(op::Register, reg.allTickets ? 1 : 0, requested, reg.hasKeys && !reg.keys.empty() ? reg.keys[0] : "");
    if (m.refuseRegistrations > 0 && (reg.allTickets || !m.refuseAllTicketsOnly)) {
        --m.refuseRegistrations;
        return Status::Refused;
    }
    if (requested != COMPANEL_NEW_NOTIFICATION) {
        // Re-registering an existing id replaces its flag and keys.
        auto it = c.session.registrations.find(requested);
        if (it == c.session.registrations.end())
            return Status::Refused;
        it->second.allTickets = reg.allTickets;
        it->second.hasKeys = reg.hasKeys;
        it->second.keys = reg.keys;
        c.out.i32(requested);
        return Status::Ok;
    }
    reg.id = m.nextRegistration++;
    c.out.i32(reg.id);
    c.session.registrations[reg.id] = std::move(reg);
    return Status::Ok;
}

Status onEnableNotification(ProofServer::Impl& m, RequestContext& c)
{
    int32_t type = c.args.i32(), id = c.args.i32(), rid = c.args.i32(), enable = c.args.i32();
    NotificationRegistration::Enabled e;
    readKeyList(c.args, e.hasKeys, e.keys);
    m.note(op::Enable, type, id, std::to_string(rid));
    auto it = c.session.registrations.find(rid);
    if (it == c.session.registrations.end() || !m.store.exists(type, id))
        return Status::Refused;
    if (enable)
        it->second.enabled[{type, id}] = std::move(e);
    else
        it->second.enabled.erase({type, id});
    return Status::Ok;
}

Status onRemote(ProofServer::Impl& m, RequestContext& c)
{
    std::string name = c.args.str();
    std::vector<uint8_t> block = c.args.bytes();
    std::unique_lock<std::mutex> lk(m.mutex);
    m.note(op::Remote, 0, 0, name);
    if (m.silenced.count(name)) {
        c.error = "\x01silent";
        return Status::Error;
    }
    RemoteContext rc{c.session, block, 0};
    auto refused = m.refusedRemote.find(name);
    auto it = m.remotes.find(name);
    if (refused != m.refusedRemote.end() && refused->second > 0) {
        --refused->second;
        rc.callResult = -1;
    } else if (it == m.remotes.end()) {
        rc.callResult = -2;
    } else {
        RemoteEntry entry = it->second;
        if (!entry.locked)
            lk.unlock();
        entry.handler(m, rc);
    }
    c.out.i32(rc.callResult);
    c.out.bytes(block.data(), static_cast<uint32_t>(block.size()));
    return Status::Ok;
}

Status onPutFile(ProofServer::Impl& m, RequestContext& c)
{
    std::string serverPath = c.args.str();
    std::string content = c.args.str();
    {
        std::lock_guard<std::mutex> lk(m.mutex);
        m.note(op::PutFile, 0, 0, serverPath);
    }
    auto target = m.paths.resolve(serverPath);
    if (!target || m.paths.isServerOwned(*target))
        return Status::Refused;
    std::error_code ec;
    fs::create_directories(target->parent_path(), ec);
    if (!m.paths.writeFile(*target, content, c.error))
        return Status::Error;
    return Status::Ok;
}

Status onGetFile(ProofServer::Impl& m, RequestContext& c)
{
    std::string serverPath = c.args.str();
    {
        std::lock_guard<std::mutex> lk(m.mutex);
        m.note(op::GetFile, 0, 0, serverPath);
    }
    auto source = m.paths.resolve(serverPath);
    if (!source)
        return Status::Refused;
    // Opened once: what the reply announces and sends is this file, also if
    // the store replaces the name meanwhile. A session reads one file at a
    // time, so the descriptors open stay within the sessions'.
    auto f = std::make_unique<FileStream>();
    f->server = &m;
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Ok;
    std::string reason;
    f->fd = WideFile::OpenRegularFile(source->string(), companel::kMaxFieldBytes, opened, reason);
    struct stat st
    {};
    if (f->fd < 0 || ::fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0
        || static_cast<uint64_t>(st.st_size) > companel::kMaxFieldBytes)
        return Status::Refused;
    f->name = serverPath;
    f->size = static_cast<size_t>(st.st_size);
    // What all sessions' replies hold together is bounded, and each holds
    // of its file only a window at a time: a reply waits for room for its
    // window before anything of its file is read.
    const size_t window = std::min(f->size, std::max<size_t>(m.config.fileReplyWindow, 1));
    switch (m.holdFileBytes(c.session, window)) {
    case ProofServer::Impl::FileRoom::Held: break;
    case ProofServer::Impl::FileRoom::Busy: c.error = companel::kBusyTryAgain; return Status::Error;
    case ProofServer::Impl::FileRoom::Stopping: c.error = "the server is stopping"; return Status::Error;
    }
    c.heldFileBytes = window;
    f->firstPart.resize(window);
    size_t got = 0;
    while (got < window) {
        const ssize_t r = ::read(f->fd, f->firstPart.data() + got, window - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Status::Refused;
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    if (got < window) {
        // Cut short before anything of it went out: the reply holds what
        // the file holds now.
        f->firstPart.resize(got);
        f->size = got;
    }
    if (f->size == f->firstPart.size()) {
        c.out.bytes(f->firstPart.data(), static_cast<uint32_t>(f->firstPart.size()));
        return Status::Ok;
    }
    f->left = f->size - f->firstPart.size();
    c.stream = std::move(f);
    return Status::Ok;
}

} // namespace

void ProofServer::Impl::installRequests()
{
    requests = {
        {op::Login, {onLogin}},
        {op::Logout, {onLogout}},
        {op::TicketIds, {onTicketIds}},
        {op::Get, {onGet}},
        {op::Set, {onSet}},
        {op::SetMulti, {onSetMulti}},
        {op::Open, {onOpen}},
        {op::Create, {onCreate}},
        {op::Delete, {onRemove}},
        {op::New, {onNewTicket}},
        {op::Merge, {onMerge}},
        {op::Register, {onRegisterNotification}},
        {op::Enable, {onEnableNotification}},
        {op::Remote, {onRemote, false}},
        {op::PutFile, {onPutFile, false}},
        {op::GetFile, {onGetFile, false}},
    };
}

} // namespace proofsim
