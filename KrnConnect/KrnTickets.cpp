// Ticket operations: counting and listing tickets, reading and writing keys
// by position, creating, cloning, merging and deleting tickets, fetching
// files, the alive check, backup and restore.
#include "KrnConnect/KrnConnection.h"
#include "KrnConnect/KrnLog.h"
#include "KrnConnect/KrnSlots.h"

#include <cstring>
#include <string>
#include <vector>

namespace krn {

namespace {

constexpr int32_t kIntUnset = -9999;
constexpr double kDoubleFailed = -999.0;
constexpr double kDoubleUnsetBelow = -998.0;
constexpr const char* kStringUnset = "not set";

// The frame every ticket slot shares: a lost connection answers -120 before
// any client call, an exception -121. The connection mutex guards only the
// flag read and the count of calls inside; the client call runs without it.
template <typename Body>
int framed(KrnConnection* conn, const char* lostLine, const char* exceptionLine, Body body)
{
    try {
        const ClientCall call(conn);
        if (!call || !conn->access) {
            writeLogLine(0, conn, "%s", lostLine);
            return KRN_ERR_CONNECTION_LOST;
        }
        return body(*conn->access);
    } catch (...) {
        writeLogLine(0, conn, "%s", exceptionLine);
        return KRN_ERR_EXCEPTION;
    }
}

std::vector<int32_t> enumerateIds(ComPanelTicketAccess& a, int32_t type)
{
    std::vector<int32_t> ids;
    auto collect = [](void* ctx, int32_t, int32_t id) -> int {
        static_cast<std::vector<int32_t>*>(ctx)->push_back(id);
        return 1;
    };
    if (a.enumerateTicketIds)
        a.enumerateTicketIds(a.handle, collect, &ids, type);
    return ids;
}

int setValue(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t kind, const void* value,
             int32_t pos, const char* lostLine, const char* exceptionLine)
{
    return framed(conn, lostLine, exceptionLine, [&](ComPanelTicketAccess& a) -> int {
        const char* k = key ? key : "";
        if (key && value && a.setParameter && a.setParameter(a.handle, type, id, key, kind, value, pos)) {
            writeLogLine(2, conn, "Key %s set.\n", k);
            return KRN_OK;
        }
        writeLogLine(0, conn, "Error in setting key %s.\n", k);
        return KRN_ERR_WRITE;
    });
}

ComPanelTicket* openTicket(ComPanelTicketAccess& a, int32_t type, int32_t id)
{
    ComPanelTicket* t = nullptr;
    if (!a.ticketOperation || !a.ticketOperation(a.handle, type, id, COMPANEL_OP_OPEN, &t))
        return nullptr;
    return t;
}

bool fitsRemoteText(const char* text) { return std::strlen(text) < COMPANEL_REMOTE_TEXT_CAPACITY; }

} // namespace

int slotGetTicketCount(KrnConnection* conn, int32_t type)
{
    writeLogLine(2, conn, "KrnGetTicketCount: TicketType %d\n", type);
    return framed(conn, "KrnGetTicketCount: Connection lost\n", "GetTicketCount: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      auto ids = enumerateIds(a, type);
                      if (ids.empty()) {
                          writeLogLine(2, conn, "KrnGetTicketCount: No tickets found\n");
                          return KRN_ERR_NO_TICKETS;
                      }
                      writeLogLine(2, conn, "KrnGetTicketCount: %d tickets found\n", static_cast<int>(ids.size()));
                      return static_cast<int>(ids.size());
                  });
}

int slotGetTicketIDs(KrnConnection* conn, int32_t type, int32_t* out, int32_t capacity)
{
    writeLogLine(2, conn, "KrnGetTicketIDs: TicketType %d\n", type);
    return framed(conn, "KrnGetTicketIDs: Connection lost\n", "GetTicketIDs: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      auto ids = enumerateIds(a, type);
                      if (ids.empty()) {
                          writeLogLine(2, conn, "KrnGetTicketIDs: No tickets found\n");
                          return KRN_ERR_NO_TICKETS;
                      }
                      // Tickets made since the caller counted would not fit:
                      // the caller's capacity bounds the write.
                      size_t n = ids.size();
                      size_t room = out && capacity > 0 ? static_cast<size_t>(capacity) : 0;
                      if (n > room) {
                          writeLogLine(0, conn, "KrnGetTicketIDs: %d ids, room for %d\n", static_cast<int>(n),
                                       static_cast<int>(room));
                          n = room;
                      }
                      for (size_t i = 0; i < n; ++i) {
                          out[i] = ids[i];
                          writeLogLine(2, conn, "KrnGetTicketIDs, Index %d, Value %d\n", static_cast<int>(i), ids[i]);
                      }
                      return KRN_OK;
                  });
}

int slotGetStringParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, char* buffer,
                           uint32_t maxLength, int32_t pos)
{
    writeLogLine(2, conn, "KrnGetStringParameter: TicketType %d, TicketId %d, cKey '%s', maxLength %d, iPos %d\n", type,
                 id, key ? key : "", static_cast<int>(maxLength), pos);
    return framed(conn, "KrnGetStringParameter: Connection lost\n", "GetStringParameter: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      const char* value = nullptr;
                      if (!key || !a.getParameter || !a.getParameter(a.handle, type, id, key, 4, &value, pos) || !value)
                          value = kStringUnset;
                      size_t needed = std::strlen(value);
                      if (!buffer || needed > maxLength) {
                          writeLogLine(0, conn, "GetStringParameter: String is too long: maxLength: %d, needed: %d\n",
                                       static_cast<int>(maxLength), static_cast<int>(needed));
                          return KRN_ERR_TOO_LONG;
                      }
                      if (std::strcmp(value, kStringUnset) == 0) {
                          writeLogLine(1, conn, "GetStringParameter: Key '%s' is not set\n", key ? key : "");
                          return KRN_ERR_NOT_SET;
                      }
                      std::memcpy(buffer, value, needed + 1);
                      writeLogLine(2, conn, "KrnGetStringParameter returned %s\n", buffer);
                      return KRN_OK;
                  });
}

int slotSetStringParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, const char* text)
{
    writeLogLine(2, conn, "KrnSetStringParameter: TicketType %d, TicketId %d, cKey '%s', cValue '%s'\n", type, id,
                 key ? key : "", text ? text : "");
    return setValue(conn, type, id, key, 4, text, -1, "KrnSetStringParameter: Connection lost\n",
                    "SetStringParameter: unknown exception\n");
}

int slotSetStringArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, const char* text,
                                int32_t pos)
{
    writeLogLine(2, conn, "SetStringArrayParameter: TicketType %d, TicketId %d, cKey '%s', cValue '%s', Pos %d\n", type,
                 id, key ? key : "", text ? text : "", pos);
    return setValue(conn, type, id, key, 4, text, pos, "SetStringArrayParameter: Connection lost\n",
                    "SetStringArrayParameter: unknown exception\n");
}

int slotGetIntParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t* out, int32_t pos)
{
    writeLogLine(2, conn, "KrnGetIntParameter: TicketType %d, TicketId %d, cKey '%s', iPos %d\n", type, id,
                 key ? key : "", pos);
    return framed(conn, "KrnGetIntParameter: Connection lost\n", "GetIntParameter: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      int32_t v = kIntUnset;
                      if (!key || !a.getParameter || !a.getParameter(a.handle, type, id, key, 2, &v, pos))
                          v = kIntUnset;
                      writeLogLine(2, conn, "KrnGetIntParameter cKey '%s' returned %d\n", key ? key : "", v);
                      if (v == kIntUnset) {
                          writeLogLine(1, conn, "KrnGetIntParameter cKey '%s' not set\n", key ? key : "");
                          return KRN_ERR_NOT_SET;
                      }
                      if (out)
                          *out = v;
                      return KRN_OK;
                  });
}

int slotSetIntParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v)
{
    writeLogLine(2, conn, "KrnSetIntParameter: TicketType %d, TicketId %d, cKey '%s' Value: %d\n", type, id,
                 key ? key : "", v);
    return setValue(conn, type, id, key, 2, &v, -1, "KrnSetIntParameter: Connection lost\n",
                    "SetIntParameter: unknown exception\n");
}

int slotSetIntArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v, int32_t pos)
{
    writeLogLine(2, conn, "SetIntArrayParameter: TicketType %d, TicketId %d, cKey '%s', Value: %d, Pos%d\n", type, id,
                 key ? key : "", v, pos);
    return setValue(conn, type, id, key, 2, &v, pos, "SetIntArrayParameter: Connection lost\n",
                    "SetIntArrayParameter: unknown exception\n");
}

int slotGetDoubleParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double* out, int32_t pos)
{
    writeLogLine(2, conn, "KrnGetDoubleParameter: TicketType %d, TicketId %d, cKey '%s', iPos %d\n", type, id,
                 key ? key : "", pos);
    return framed(conn, "GetDoubleParameter: Connection lost\n", "GetDoubleParameter: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      double v = kDoubleFailed;
                      if (!key || !a.getParameter || !a.getParameter(a.handle, type, id, key, 3, &v, pos))
                          v = kDoubleFailed;
                      writeLogLine(2, conn, "KrnGetDoubleParameter cKey '%s' returned %.2f\n", key ? key : "", v);
                      if (v < kDoubleUnsetBelow) {
                          writeLogLine(1, conn, "KrnGetDoubleParameter cKey '%s' not set\n", key ? key : "");
                          return KRN_ERR_NOT_SET;
                      }
                      if (out)
                          *out = v;
                      return KRN_OK;
                  });
}

int slotSetDoubleParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v)
{
    writeLogLine(2, conn, "KrnSetDoubleParameter: TicketType %d, TicketId %d, cKey '%s' Value: %.2f\n", type, id,
                 key ? key : "", v);
    return setValue(conn, type, id, key, 3, &v, -1, "SetDoubleParameter: Connection lost\n",
                    "SetDoubleParameter: unknown exception\n");
}

int slotSetDoubleArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v, int32_t pos)
{
    writeLogLine(2, conn, "SetDoubleArrayParameter: TicketType %d, TicketId %d, cKey '%s', Value: %.2f, Pos %d\n", type,
                 id, key ? key : "", v, pos);
    return setValue(conn, type, id, key, 3, &v, pos, "SetDoubleArrayParameter: Connection lost\n",
                    "SetDoubleArrayParameter: unknown exception\n");
}

namespace {
int32_t createTicket(ComPanelTicketAccess& a, int32_t type)
{
    int32_t id = -1;
    if (!a.ticketOperation || !a.ticketOperation(a.handle, type, COMPANEL_NEW_ID, COMPANEL_OP_CREATE, &id))
        id = -1;
    return id;
}
} // namespace

int slotCreateTicket(KrnConnection* conn, int32_t type, int32_t* newId)
{
    writeLogLine(2, conn, "KrnCreateTicket: iTicketType %d\n", type);
    return framed(conn, "KrnCreateTicket: Connection lost\n", "CreateTicket: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      int32_t id = createTicket(a, type);
                      if (newId)
                          *newId = id;
                      return id <= 0 ? KRN_ERR_TICKET_CREATE : KRN_OK;
                  });
}

int slotCloneTicket(KrnConnection* conn, int32_t type, int32_t id, int32_t* newId)
{
    writeLogLine(2, conn, "KrnCloneTicket: iTicketType %d, iTicketId %d\n", type, id);
    return framed(conn, "KrnCloneTicket: Connection lost\n", "CloneTicket: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      int32_t created = createTicket(a, type);
                      if (newId)
                          *newId = created;
                      if (created < 0)
                          return KRN_ERR_TICKET_CREATE;
                      ComPanelTicket* source = openTicket(a, type, id);
                      if (!a.mergeTicket || !a.mergeTicket(a.handle, type, created, source, 0, 0))
                          return KRN_ERR_MERGE;
                      return KRN_OK;
                  });
}

int slotMergeTicket(KrnConnection* conn, int32_t srcType, int32_t srcId, int32_t dstType, int32_t dstId)
{
    writeLogLine(2, conn, "KrnMergeTicket: iTicketTypeSrc %d, iTicketIdSrc %d, iTicketTypeDest %d, iTicketIdDest %d\n",
                 srcType, srcId, dstType, dstId);
    return framed(conn, "KrnMergeTicket: Connection lost\n", "KrnMergeTicket: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      ComPanelTicket* source = openTicket(a, srcType, srcId);
                      if (!a.mergeTicket || !a.mergeTicket(a.handle, dstType, dstId, source, 0, 0))
                          return KRN_ERR_MERGE;
                      return KRN_OK;
                  });
}

int slotDeleteTicket(KrnConnection* conn, int32_t type, int32_t id)
{
    writeLogLine(2, conn, "KrnDeleteTicket: iTicketType %d, iTicketId %d\n", type, id);
    return framed(conn, "KrnDeleteTicket: Connection lost\n", "DeleteTicket: unknown exception\n",
                  [&](ComPanelTicketAccess& a) -> int {
                      if (!a.ticketOperation || !a.ticketOperation(a.handle, type, id, COMPANEL_OP_DELETE, nullptr))
                          return KRN_ERR_DELETE;
                      return KRN_OK;
                  });
}

int slotGetFile(KrnConnection* conn, const char* localPath, const char* serverPath)
{
    writeLogLine(2, conn, "GetFile: Local file '%s', remote file '%s'\n", localPath ? localPath : "",
                 serverPath ? serverPath : "");
    return framed(conn, "GetFile: Connection lost\n", "GetFile: unknown exception\n",
                  [&](ComPanelTicketAccess&) -> int {
                      if (!conn->com.getFile)
                          return -1;
                      return conn->com.getFile(conn->session, localPath, serverPath);
                  });
}

int slotIsAlive(KrnConnection* conn)
{
    try {
        writeLogLine(2, conn, "IsAlive\n");
        if (!conn)
            return 0;
        const ClientCall call(conn);
        if (!call) {
            writeLogLine(0, conn, "IsAlive: Connection to server %s is not valid\n", conn->login.serverName);
            return 0;
        }
        ComPanelRemoteBlock b{};
        b.size = COMPANEL_REMOTE_BLOCK_SIZE;
        b.result = -1;
        int rc = conn->com.remoteOperation
                     ? conn->com.remoteOperation(conn->session, "remote.system.isalive", sizeof b, &b)
                     : -1;
        if (rc == 0 && b.result >= 0) {
            writeLogLine(2, conn, "IsAlive: Server %s is running\n", conn->login.serverName);
            return 1;
        }
        writeLogLine(0, conn, "IsAlive: Server %s is down\n", conn->login.serverName);
        return 0;
    } catch (...) {
        writeLogLine(0, conn, "IsAlive: unknown exception\n");
        return 0;
    }
}

int slotBackup(KrnConnection* conn, const char* localPath, const char* components)
{
    try {
        writeLogLine(2, conn, "Krn Backup\n");
        const ClientCall call(conn);
        if (!call || !conn->com.remoteOperation || !conn->com.getFile)
            return KRN_ERR_BACKUP;
        const char* what = components && *components ? components : "PAP, TIK";
        if (!fitsRemoteText(what)) {
            writeLogLine(0, conn, "Backup failed with error code %d \n", -1);
            return KRN_ERR_BACKUP;
        }
        ComPanelRemoteBlock b{};
        b.size = COMPANEL_REMOTE_BLOCK_SIZE;
        std::strcpy(b.text, what);
        int rc = conn->com.remoteOperation(conn->session, "remote.system.backup", sizeof b, &b);
        if (rc != 0) {
            writeLogLine(0, conn, "Backup failed with error code %d \n", rc);
            return KRN_ERR_BACKUP;
        }
        if (b.result != 0)
            return KRN_ERR_BACKUP;
        b.fileName[sizeof b.fileName - 1] = '\0';
        if (!localPath || conn->com.getFile(conn->session, localPath, b.fileName) != 0)
            return KRN_ERR_BACKUP_FILE;
        return KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "Backup: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

int slotRestore(KrnConnection* conn, const char* localPath)
{
    try {
        writeLogLine(2, conn, "Krn Restore\n");
        if (!localPath || !*localPath)
            return KRN_ERR_BACKUP_FILE;
        const ClientCall call(conn);
        if (!call || !conn->com.remoteOperation)
            return KRN_ERR_RESTORE;
        std::string path = localPath;
        auto cut = path.find_last_of("\\/");
        std::string serverPath = "$(BACKUP)/" + (cut == std::string::npos ? path : path.substr(cut + 1));
        // The block holds 257 characters; a longer name cannot be restored.
        if (!fitsRemoteText(serverPath.c_str()))
            return KRN_ERR_BACKUP_FILE;
        if (conn->com.putFile)
            conn->com.putFile(conn->session, localPath, serverPath.c_str());
        ComPanelRemoteBlock b{};
        b.size = COMPANEL_REMOTE_BLOCK_SIZE;
        b.ticketId = 1;
        b.result = -1;
        std::strcpy(b.fileName, serverPath.c_str());
        conn->com.remoteOperation(conn->session, "remote.system.restore", sizeof b, &b);
        return b.result != 0 ? KRN_ERR_RESTORE : KRN_OK;
    } catch (...) {
        writeLogLine(0, conn, "Restore: unknown exception\n");
        return KRN_ERR_EXCEPTION;
    }
}

} // namespace krn
