// The ticket layer's C interface: the one export KrnGetInterface and the
// versioned table of 28 ticket operations it hands out. Every entry works on
// one connection to one proof server; results are 0 or a negative code.
//
// The table keeps its entry order with one pointer-sized slot per entry; the
// size asked for in the handshake is sizeof(KrnInterface).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

struct KrnConnection; // opaque to callers; never freed

// Called on the client library's notification thread. value points at the
// int32 for kind 2 and at the double for kind 3; for kind 4 it is the text.
typedef int (*KrnStatusCallback)(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t kind,
                                 const void* value);

enum : int32_t {
    KRN_VERSION = 5,

    KRN_OK = 0,
    KRN_ERR_LOAD = -101,       // client library missing or without ComGetInterface
    KRN_ERR_TABLE_SIZE = -102, // client library table too small
    KRN_ERR_INIT = -103,       // client library initialisation failed
    KRN_ERR_LOGIN = -104,      // login refused
    KRN_ERR_TOO_LONG = -105,   // string longer than the caller's max length
    KRN_ERR_NOT_SET = -106,
    KRN_ERR_WRITE = -107,
    KRN_ERR_NO_TICKETS = -108,
    KRN_ERR_JOB_CREATE = -109,
    KRN_ERR_JOB_OPEN = -110,
    KRN_ERR_ABORT = -111,
    KRN_ERR_NOTIFICATION = -112,
    KRN_ERR_WORKFLOW_OPEN = -113,
    KRN_ERR_TICKET_CREATE = -115,
    KRN_ERR_MERGE = -116,
    KRN_ERR_DELETE = -117,
    KRN_ERR_CONNECTION_LOST = -120,
    KRN_ERR_EXCEPTION = -121,
    KRN_ERR_BACKUP = -123,
    KRN_ERR_BACKUP_FILE = -124,
    KRN_ERR_RESTORE = -125,

    // Login types: slot 0 always logs in fully; the connection library's
    // light connect passes KRN_LOGIN_LIGHT to slot 27.
    KRN_LOGIN_FULL = 0x0001,
    KRN_LOGIN_LIGHT = 0x0002,

    KRN_ALL_JOBS = -3,
};

// Ticket types.
enum : int32_t {
    KRN_TICKET_SYSTEM = 0,
    KRN_TICKET_USER = 1,
    KRN_TICKET_WORKFLOW = 2,
    KRN_TICKET_JOB = 3,
    KRN_TICKET_PRINTER_INFO = 5,
    KRN_TICKET_PRINTER = 7,
    KRN_TICKET_WORKFLOW_TEMPLATE = 8,
    KRN_TICKET_PAPER_LINEARISATION = 10,
    KRN_TICKET_QUALITY_SETTING = 11,
};

struct KrnInterface
{
    int (*Connect)(const char* server, KrnConnection** out);  // 0
    int (*Disconnect)(KrnConnection* conn);                   // 1
    int (*GetTicketCount)(KrnConnection* conn, int32_t type); // 2
    // ids holds capacity entries; ids past it are not written.
    int (*GetTicketIDs)(KrnConnection* conn, int32_t type, int32_t* ids, int32_t capacity);      // 3
    int (*CreateJob)(KrnConnection* conn, const char* file, int32_t* jobId, int32_t* printerId); // 4
    int (*CreateJobInWorkflow)(KrnConnection* conn, const char* file, int32_t workflowId,
                               int32_t* jobId);                                              // 5
    int (*AbortJob)(KrnConnection* conn, int32_t jobId);                                     // 6
    int (*PrintJob)(KrnConnection* conn, int32_t jobId);                                     // 7
    int (*RegisterStatusCallback)(KrnConnection* conn, int32_t jobId, KrnStatusCallback cb); // 8
    int (*GetStringParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, char* buffer,
                              uint32_t maxLength, int32_t pos); // 9
    int (*SetStringParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key,
                              const char* text); // 10
    int (*SetStringArrayParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, const char* text,
                                   int32_t pos); // 11
    int (*GetIntParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t* out,
                           int32_t pos);                                                               // 12
    int (*SetIntParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v); // 13
    int (*SetIntArrayParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v,
                                int32_t pos); // 14
    int (*GetDoubleParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, double* out,
                              int32_t pos);                                                              // 15
    int (*SetDoubleParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v); // 16
    int (*SetDoubleArrayParameter)(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v,
                                   int32_t pos);                                       // 17
    int (*CreateTicket)(KrnConnection* conn, int32_t type, int32_t* newId);            // 18
    int (*CloneTicket)(KrnConnection* conn, int32_t type, int32_t id, int32_t* newId); // 19
    int (*MergeTicket)(KrnConnection* conn, int32_t srcType, int32_t srcId, int32_t dstType,
                       int32_t dstId);                                                  // 20
    int (*DeleteTicket)(KrnConnection* conn, int32_t type, int32_t id);                 // 21
    int (*DeleteJob)(KrnConnection* conn, int32_t jobId);                               // 22
    int (*GetFile)(KrnConnection* conn, const char* localPath, const char* serverPath); // 23
    int (*IsAlive)(KrnConnection* conn);                                                // 24
    int (*Backup)(KrnConnection* conn, const char* localPath, const char* components);  // 25
    int (*Restore)(KrnConnection* conn, const char* localPath);                         // 26
    int (*ConnectEx)(const char* server, int32_t loginType, KrnConnection** out);       // 27
};
static_assert(sizeof(KrnInterface) == 28 * sizeof(void*));
static_assert(offsetof(KrnInterface, RegisterStatusCallback) == 8 * sizeof(void*));
static_assert(offsetof(KrnInterface, GetStringParameter) == 9 * sizeof(void*));
static_assert(offsetof(KrnInterface, CreateTicket) == 18 * sizeof(void*));
static_assert(offsetof(KrnInterface, DeleteJob) == 22 * sizeof(void*));
static_assert(offsetof(KrnInterface, ConnectEx) == 27 * sizeof(void*));

// Hands out a new table when size is sizeof(KrnInterface) and version is at
// least 5; always writes 5 to *outVersion.
typedef KrnInterface* (*KrnGetInterfaceFn)(int size, int version, int* outVersion);
__attribute__((visibility("default"))) KrnInterface* KrnGetInterface(int size, int version, int* outVersion);

} // extern "C"
