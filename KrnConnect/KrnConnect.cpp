// Connecting, login and notifications: slots 0, 1, 8 and 27, the handlers the
// client library calls on its notification thread, and the status-callback
// table.
#include "KrnConnect/KrnConnection.h"
#include "KrnConnect/KrnLog.h"
#include "KrnConnect/KrnSettings.h"
#include "KrnConnect/KrnSlots.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <vector>

namespace krn {

namespace {

struct Records
{
    std::mutex mutex;
    std::vector<KrnConnection*> all;
};
Records& records()
{
    static Records* r = new Records;
    return *r;
}

struct CallbackTable
{
    std::mutex mutex;
    std::map<std::pair<KrnConnection*, int32_t>, KrnStatusCallback> entries;
};
CallbackTable& callbacks()
{
    static CallbackTable* t = new CallbackTable;
    return *t;
}

const char* const kJobKeys[] = {
    "Job/Identification/Status",
    "Output/Progress/Percent",
    "Print/Progress/Percent",
    "Process/Progress/Percent",
    "Footer/ControlstripFile",
    "Workflow/Verify/MeasurementWorkflow",
    nullptr,
};
const char* const kSystemKeys[] = {"System/ServerUp", nullptr};

int acceptNotification(void*, ...) { return 1; }
int acceptKey(void*, int32_t, int32_t, const char*, int32_t, const void*, int32_t) { return 1; }
int acceptKeys(void*, int32_t, int32_t, ComPanelParameterEntry*) { return 1; }
int acceptOperation(void*, int32_t, int32_t, int32_t) { return 1; }

int notificationSetParameter(void* context, int32_t type, int32_t id, const char* key, int32_t kind, const void* value,
                             int32_t pos);
int notifyParameterArray(void* context, int32_t type, int32_t id, ComPanelParameterEntry* entries);
int notificationOperation(void* context, int32_t type, int32_t id, int32_t operation);

ComPanelNotificationHandlers makeHandlers(KrnConnection* conn, ComPanelKeyChangedHandler key,
                                          ComPanelKeysChangedHandler keys, ComPanelOperationHandler op)
{
    ComPanelNotificationHandlers h{};
    h.size = sizeof h;
    h.version = 2;
    h.context = conn;
    h.flag = 0;
    h.keyChanged = key;
    h.keysChanged = keys;
    h.operation = op;
    h.other7 = acceptNotification;
    h.other28 = acceptNotification;
    h.other29 = acceptNotification;
    h.other30 = acceptNotification;
    return h;
}

// Calls the job's status callback, else the connection's all-jobs entry.
// Returns false when the callback threw. operation: called by
// Notification_operation, else by Notification_setParameter, whose names
// the trace lines carry.
bool callStatusCallback(KrnConnection* conn, int32_t id, const char* key, int32_t kind, const void* value,
                        bool operation)
{
    bool found = false;
    KrnStatusCallback cb = findStatusCallback(conn, id, found);
    if (!found) {
        writeLogLine(2, conn,
                     operation ? "Notification_operation: no Status callback set\n"
                               : "Notification_setParameter: no Status callback set\n");
        cb = findStatusCallback(conn, KRN_ALL_JOBS, found);
        if (!found) {
            writeLogLine(0, conn,
                         operation ? "Notification_operation: no Status callback set for any ticket\n"
                                   : "Notification_setParameter: no Status callback set for any ticket\n");
            return true;
        }
    }
    if (!cb)
        return true;
    writeLogLine(2, conn,
                 operation ? "Notification_operation: Calling callback for ticket %d...\n"
                           : "Notification_setParameter: Calling callback for ticket %d...\n",
                 id);
    try {
        cb(conn, KRN_TICKET_JOB, id, key, kind, value);
    } catch (...) {
        if (operation)
            writeLogLine(0, conn, "Catch case in Notification_operation, Ticket ID %d\n", id);
        else
            writeLogLine(0, conn, "Catch case in Notification_setParameter, Ticket ID %d, Key %s\n", id, key);
        return false;
    }
    writeLogLine(2, conn,
                 operation ? "Notification_operation: Callback finished for ticket %d.\n"
                           : "Notification_setParameter: Callback finished for ticket %d.\n",
                 id);
    return true;
}

int notificationSetParameter(void* context, int32_t type, int32_t id, const char* key, int32_t kind, const void* value,
                             int32_t)
{
    auto* conn = static_cast<KrnConnection*>(context);
    if (!conn || !key)
        return 1;
    if (kind == 2 && value)
        writeLogLine(2, conn, "Notification_setParameter %d, %d, %s, %d\n", type, id, key,
                     *static_cast<const int32_t*>(value));
    else if (kind == 3 && value)
        writeLogLine(2, conn, "Notification_setParameter %d, %d, %s, %.3f\n", type, id, key,
                     *static_cast<const double*>(value));
    else if (kind == 4 && value)
        writeLogLine(2, conn, "Notification_setParameter %d, %d, %s, %s\n", type, id, key,
                     static_cast<const char*>(value));
    if (!isConnected(conn)) {
        writeLogLine(0, conn, "Notification: Connection is not valid\n");
        return 1;
    }
    if (type == KRN_TICKET_SYSTEM) {
        if (std::strcmp(key, "System/ServerUp") == 0 && kind == 2 && value
            && *static_cast<const int32_t*>(value) == 0) {
            writeLogLine(0, conn, "Notification: Server is down\n");
            {
                std::lock_guard<std::mutex> lk(conn->mutex);
                conn->connected = false;
            }
            disconnect(conn);
        }
        return 1;
    }
    if (type == KRN_TICKET_JOB)
        return callStatusCallback(conn, id, key, kind, value, false) ? 1 : 0;
    return 1;
}

int notifyParameterArray(void* context, int32_t type, int32_t id, ComPanelParameterEntry* entries)
{
    if (!entries)
        return 0;
    for (ComPanelParameterEntry* e = entries; e->key; ++e)
        e->result = notificationSetParameter(context, type, id, e->key, e->kind, e->value, e->pos);
    return 1;
}

int notificationOperation(void* context, int32_t type, int32_t id, int32_t operation)
{
    auto* conn = static_cast<KrnConnection*>(context);
    if (!conn || type != KRN_TICKET_JOB || operation != COMPANEL_OP_DELETE)
        return 1;
    writeLogLine(2, conn, "Notification_operation %d, %d, %d\n", type, id, operation);
    if (!isConnected(conn)) {
        writeLogLine(0, conn, "Notification: Connection is not valid\n");
        return 1;
    }
    static const int32_t kTrash = 257;
    return callStatusCallback(conn, id, "Job/Identification/Status", 2, &kTrash, true) ? 1 : 0;
}

void closeMutex(KrnConnection* conn)
{
    std::lock_guard<std::mutex> lk(conn->mutex);
    conn->mutexOpen = false;
}

void logoutConnection(KrnConnection* conn)
{
    bool wasConnected = false;
    try {
        bool wasLoggedIn;
        {
            std::lock_guard<std::mutex> lk(conn->mutex);
            wasConnected = conn->connected;
            wasLoggedIn = conn->loggedIn;
            conn->connected = false;
        }
        if (wasConnected && wasLoggedIn) {
            writeLogLine(0, conn, "logout '%s'\n", conn->login.clientName);
            if (conn->com.logout)
                conn->com.logout(conn->session);
        }
        {
            std::lock_guard<std::mutex> lk(conn->mutex);
            conn->loggedIn = false;
        }
        if (conn->com.exit)
            conn->com.exit(&conn->login);
        if (wasConnected && conn->module) {
            // The session's end has ended the waits of the calls still
            // inside the library; the library goes once they left it.
            std::unique_lock<std::mutex> lk(conn->mutex);
            if (conn->callsInside > 0) {
                writeLogLine(0, conn, "logout waits for %d calls to leave ComPanel.dll\n", conn->callsInside);
                conn->callsLeft.wait(lk, [conn] { return conn->callsInside == 0; });
            }
            lk.unlock();
            dlclose(conn->module);
            conn->module = nullptr;
        }
    } catch (...) {
    }
    std::lock_guard<std::mutex> lk(conn->mutex);
    conn->connected = false;
}

void copyText(char* dst, size_t cap, const std::string& s)
{
    std::memset(dst, 0, cap);
    std::memcpy(dst, s.data(), s.size() < cap - 1 ? s.size() : cap - 1);
}

} // namespace

KrnConnection* newConnection()
{
    auto* c = new KrnConnection;
    auto& r = records();
    std::lock_guard<std::mutex> lk(r.mutex);
    r.all.push_back(c);
    return c;
}

ClientCall::ClientCall(KrnConnection* conn) : conn_(conn)
{
    if (!conn_)
        return;
    std::lock_guard<std::mutex> lk(conn_->mutex);
    entered_ = conn_->connected;
    if (entered_)
        ++conn_->callsInside;
}

ClientCall::~ClientCall()
{
    if (!entered_)
        return;
    std::lock_guard<std::mutex> lk(conn_->mutex);
    if (--conn_->callsInside == 0)
        conn_->callsLeft.notify_all();
}

bool isConnected(KrnConnection* conn)
{
    std::lock_guard<std::mutex> lk(conn->mutex);
    return conn->connected;
}

void setStatusCallback(KrnConnection* conn, int32_t jobId, KrnStatusCallback cb)
{
    auto& t = callbacks();
    std::lock_guard<std::mutex> lk(t.mutex);
    t.entries[{conn, jobId}] = cb;
}

void removeStatusCallback(KrnConnection* conn, int32_t jobId)
{
    auto& t = callbacks();
    std::lock_guard<std::mutex> lk(t.mutex);
    t.entries.erase({conn, jobId});
}

KrnStatusCallback findStatusCallback(KrnConnection* conn, int32_t jobId, bool& found)
{
    auto& t = callbacks();
    std::lock_guard<std::mutex> lk(t.mutex);
    auto it = t.entries.find({conn, jobId});
    found = it != t.entries.end();
    return found ? it->second : nullptr;
}

int disconnect(KrnConnection* conn)
{
    writeLogLine(0, conn, "KrnDisconnect '%s'\n", conn->login.clientName);
    bool loggedIn;
    {
        std::lock_guard<std::mutex> lk(conn->mutex);
        loggedIn = conn->loggedIn;
    }
    if (loggedIn) {
        writeLogLine(0, conn, "KrnDisconnect calling logout '%s'\n", conn->login.clientName);
        logoutConnection(conn);
        writeLogLine(0, conn, "KrnDisconnect logout finished'%s'\n", conn->login.clientName);
    }
    bool open;
    {
        std::lock_guard<std::mutex> lk(conn->mutex);
        open = conn->mutexOpen;
    }
    if (open) {
        writeLogLine(0, conn, "KrnDisconnect delete mutex\n");
        closeMutex(conn);
        writeLogLine(0, conn, "KrnDisconnect mutex deleted\n");
    }
    writeLogLine(0, conn, "KrnDisconnect finished '%s'\n", conn->login.clientName);
    return KRN_OK;
}

// ------------------------------------------------------------ slots

int slotConnectEx(const char* server, int32_t loginType, KrnConnection** out)
{
    const char* name = server ? server : "";
    writeLogLine(0, nullptr, "KrnConnectEx: %s, Logintype: 0x%x\n", name, static_cast<unsigned>(loginType));
    KrnConnection* conn = newConnection();
    if (out)
        *out = conn;
    try {
        writeLogLine(2, conn, "KrnConnect: Trying to load ComPanel.dll\n");
        std::string error;
        conn->module = loadClientLibrary(error);
        if (!conn->module) {
            writeLogLine(0, conn, "Cannot load ComPanel.dll\n");
            return KRN_ERR_LOAD;
        }
        writeLogLine(0, conn, "ComPanel.dll sucessfully loaded.\n");
        auto get = reinterpret_cast<ComGetInterfaceFn>(dlsym(conn->module, "ComGetInterface"));
        if (!get) {
            dlclose(conn->module);
            conn->module = nullptr;
            writeLogLine(0, conn, "Error in loading ComPanel.dll\n");
            return KRN_ERR_LOAD;
        }
        conn->com = ComPanelInterface{};
        conn->com.size = sizeof(ComPanelInterface);
        int filled = get(&conn->com);
        if (filled < static_cast<int>(sizeof(ComPanelInterface)) || !conn->com.ComInit || !conn->com.login
            || !conn->com.exit) {
            dlclose(conn->module);
            conn->module = nullptr;
            conn->com = ComPanelInterface{};
            writeLogLine(0, conn, "Size mismatch in Interface of ComPanel.dll\n");
            return KRN_ERR_TABLE_SIZE;
        }
        std::memset(&conn->login, 0, sizeof conn->login);
        conn->login.size = COMPANEL_LOGIN_BLOCK_SIZE;
        int rc = conn->com.ComInit(&conn->login);
        if (rc != 0) {
            writeLogLine(0, conn, "Error %d in ComInit\n", rc);
            return KRN_ERR_INIT;
        }
        writeLogLine(0, conn, "ComPanel.dll sucessfully initialized.\n");

        // The block holds 127 characters of a server name: a longer one
        // would reach another server than the caller named.
        LoginSetting setting;
        std::string reason;
        bool haveSetting = loadLoginSetting(setting, reason);
        if (std::strlen(name) >= sizeof conn->login.serverName || !haveSetting
            || setting.user.size() >= sizeof conn->login.userName
            || setting.digest.size() >= sizeof conn->login.passwordDigest) {
            if (!haveSetting)
                writeLogLine(0, conn, "No login setting: %s\n", reason.c_str());
            else
                writeLogLine(0, conn, "Server name or login setting too long\n");
            conn->com.exit(&conn->login);
            writeLogLine(0, conn, "Error %d in Login\n", KRN_ERR_LOGIN);
            return KRN_ERR_LOGIN;
        }
        conn->login.loginType = loginType;
        copyText(conn->login.serverName, sizeof conn->login.serverName, name);
        copyText(conn->login.userName, sizeof conn->login.userName, setting.user);
        copyText(conn->login.passwordDigest, sizeof conn->login.passwordDigest, setting.digest);
        conn->login.port = COMPANEL_DEFAULT_PORT;
        conn->login.flags = 16;
        conn->loggedIn = false;
        writeLogLine(2, conn, "Trying to login.\n");
        rc = conn->com.login(&conn->login);
        // The digest has done its work; it does not stay in the record.
        std::memset(conn->login.passwordDigest, 0, sizeof conn->login.passwordDigest);
        if (rc < 0 || conn->login.loginType < 0) {
            int shown = rc < 0 ? rc : conn->login.loginType;
            conn->com.exit(&conn->login);
            writeLogLine(0, conn, "Error %d in Login\n", shown);
            return KRN_ERR_LOGIN;
        }
        conn->session = conn->login.session;
        writeLogLine(0, conn, "Login to server successful, server: %s, client %s.\n", conn->login.serverName,
                     conn->login.clientName);
        conn->access = conn->com.ticketAccess ? conn->com.ticketAccess(conn->session) : nullptr;

        int32_t level = 0;
        if (!conn->access || !conn->access->getParameter
            || !conn->access->getParameter(conn->access->handle, KRN_TICKET_SYSTEM, 0, "Debug/Level", 2, &level, 0))
            level = 0;
        setDebugLevel(level);
        writeLogLine(0, conn, "Set debug level to '%d'\n", level);

        {
            std::lock_guard<std::mutex> lk(conn->mutex);
            conn->loggedIn = true;
            conn->connected = true;
            conn->mutexOpen = true;
        }

        ComPanelTicketAccess* a = conn->access;
        auto system = makeHandlers(conn, notificationSetParameter, notifyParameterArray, acceptOperation);
        int32_t nid = COMPANEL_NEW_NOTIFICATION;
        if (!a || !a->registerNotification || !a->registerNotification(a->handle, &nid, &system, 0, kSystemKeys)) {
            writeLogLine(0, conn, "Error in SetNotification: Systemticket\n");
            // The session ends here, so the record must not look connected.
            {
                std::lock_guard<std::mutex> lk(conn->mutex);
                conn->connected = false;
                conn->loggedIn = false;
            }
            closeMutex(conn);
            conn->com.exit(&conn->login);
            return KRN_ERR_NOTIFICATION;
        }
        writeLogLine(2, conn, "SetNotification for Systemticket\n");
        if (a->enableNotification)
            a->enableNotification(a->handle, KRN_TICKET_SYSTEM, 0, nid, 1, kSystemKeys);

        auto jobs = makeHandlers(conn, acceptKey, acceptKeys, notificationOperation);
        int32_t jid = COMPANEL_NEW_NOTIFICATION;
        if (!a->registerNotification(a->handle, &jid, &jobs, 1, nullptr)) {
            writeLogLine(0, conn, "Error in enabling OperationNotification for all Jobtickets\n");
            return KRN_ERR_NOTIFICATION;
        }
        writeLogLine(2, conn, "Set OperationNotification for all Jobtickets\n");
        return KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "KrnConnectEx: unknown exception\n");
        return KRN_ERR_LOAD;
    }
}

int slotConnect(const char* server, KrnConnection** out)
{
    writeLogLine(0, nullptr, "KrnConnect: %s\n", server ? server : "");
    return slotConnectEx(server, KRN_LOGIN_FULL, out);
}

int slotDisconnect(KrnConnection* conn)
{
    try {
        if (!conn)
            return KRN_OK;
        return disconnect(conn);
    } catch (...) {
        writeLogLine(0, conn, "Disconnect: Connection lost\n");
        return KRN_ERR_EXCEPTION;
    }
}

int slotRegisterStatusCallback(KrnConnection* conn, int32_t job, KrnStatusCallback cb)
{
    try {
        if (job == KRN_ALL_JOBS)
            writeLogLine(2, conn, "RegisterStatusCallback: All job tickets\n");
        else
            writeLogLine(2, conn, "RegisterStatusCallback: Jobticket %d\n", job);
        const ClientCall call(conn);
        if (!call) {
            writeLogLine(0, conn, "KrnRegisterStatusCallback: Connection lost\n");
            return KRN_ERR_CONNECTION_LOST;
        }
        setStatusCallback(conn, job, cb);
        if (!cb)
            return KRN_OK;
        ComPanelTicketAccess* a = conn->access;
        auto h = makeHandlers(conn, notificationSetParameter, notifyParameterArray, acceptOperation);
        int32_t nid = COMPANEL_NEW_NOTIFICATION;
        if (job == KRN_ALL_JOBS) {
            if (!a->registerNotification(a->handle, &nid, &h, 1, kJobKeys)) {
                writeLogLine(0, conn, "Error in SetNotification: all Jobtickets\n");
                return KRN_ERR_NOTIFICATION;
            }
            writeLogLine(2, conn, "EnableNotification: all Jobtickets\n");
            return KRN_OK;
        }
        if (!a->registerNotification(a->handle, &nid, &h, 0, kJobKeys)) {
            writeLogLine(0, conn, "Error in SetNotification: Jobticket %d\n", job);
            return KRN_ERR_NOTIFICATION;
        }
        writeLogLine(2, conn, "SetNotification: Jobticket %d\n", job);
        return a->enableNotification(a->handle, KRN_TICKET_JOB, job, nid, 1, kJobKeys) ? KRN_OK : KRN_ERR_NOTIFICATION;
    } catch (...) {
        writeLogLine(0, conn, "RegisterStatusCallback: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

} // namespace krn
