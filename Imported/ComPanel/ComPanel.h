// The proof server's client library as its callers see it: the tables that
// ComGetInterface hands out and the fixed blocks passed through them.
//
// Tables keep the library's entry order with one pointer-sized word per
// entry, so a 32-bit byte offset o is word o/4 here; their size words count
// the bytes of these structures. Pointer-free blocks keep their exact bytes.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// ---------------------------------------------------------------- blocks

// Login block: filled by the caller, completed by login (session, client
// name, result).
struct ComPanelLoginBlock
{
    int32_t size;             // 0: 1800
    char userName[128];       // 4
    char passwordDigest[260]; // 132: 32 hex digits and a zero
    char clientName[128];     // 392: written by login
    char serverName[128];     // 520
    int32_t port;             // 648: 50005 unless the name carries one
    char reserved652[128];    // 652
    int32_t session;          // 780: written by login
    int32_t loginType;        // 784: in: login type; out: result (< 0 refused)
    int32_t flags;            // 788: 16
    char reserved792[1008];   // 792
};
static_assert(sizeof(ComPanelLoginBlock) == 1800);
static_assert(offsetof(ComPanelLoginBlock, userName) == 4);
static_assert(offsetof(ComPanelLoginBlock, passwordDigest) == 132);
static_assert(offsetof(ComPanelLoginBlock, clientName) == 392);
static_assert(offsetof(ComPanelLoginBlock, serverName) == 520);
static_assert(offsetof(ComPanelLoginBlock, port) == 648);
static_assert(offsetof(ComPanelLoginBlock, session) == 780);
static_assert(offsetof(ComPanelLoginBlock, loginType) == 784);
static_assert(offsetof(ComPanelLoginBlock, flags) == 788);

enum : int32_t {
    COMPANEL_LOGIN_BLOCK_SIZE = 1800,
    COMPANEL_DEFAULT_PORT = 50005,
    COMPANEL_REMOTE_BLOCK_SIZE = 540,
    COMPANEL_NESTED_DELETE_BLOCK_SIZE = 544,
    COMPANEL_REMOTE_TEXT_CAPACITY = 258, // 257 characters and a zero
};

// Block of a remote operation: sent whole, returned whole.
struct ComPanelRemoteBlock
{
    int32_t reserved0;  // 0
    int32_t size;       // 4
    int32_t ticketId;   // 8
    int32_t ticketType; // 12
    int32_t reserved16; // 16
    int32_t result;     // 20: written by the server
    char text[258];     // 24
    char fileName[258]; // 282
};
static_assert(sizeof(ComPanelRemoteBlock) == 540);
static_assert(offsetof(ComPanelRemoteBlock, ticketId) == 8);
static_assert(offsetof(ComPanelRemoteBlock, ticketType) == 12);
static_assert(offsetof(ComPanelRemoteBlock, result) == 20);
static_assert(offsetof(ComPanelRemoteBlock, text) == 24);
static_assert(offsetof(ComPanelRemoteBlock, fileName) == 282);

// Block of "remote.nesting.job.delete": the parent job and one child.
struct ComPanelNestedDeleteBlock
{
    int32_t reserved0;    // 0
    int32_t size;         // 4: 544
    int32_t parentId;     // 8
    int32_t ticketType;   // 12: 3
    int32_t reserved16;   // 16
    int32_t count;        // 20: 1
    char reserved24[516]; // 24
    int32_t childId;      // 540
};
static_assert(sizeof(ComPanelNestedDeleteBlock) == 544);
static_assert(offsetof(ComPanelNestedDeleteBlock, parentId) == 8);
static_assert(offsetof(ComPanelNestedDeleteBlock, count) == 20);
static_assert(offsetof(ComPanelNestedDeleteBlock, childId) == 540);

// ---------------------------------------------------------------- values

// Value kinds of the server.
enum : int32_t {
    COMPANEL_KIND_INT = 2,
    COMPANEL_KIND_DOUBLE = 3,
    COMPANEL_KIND_STRING = 4,
    COMPANEL_KIND_NOT_COPIED = 6,
};

// Values of the opaque kinds (1, 5 to 9) travel as a pointer to this record.
struct ComPanelBlob
{
    int32_t size;
    const unsigned char* data;
};

// Value pointers: int32_t* for kind 2, double* for kind 3, the text itself
// (const char*) for kind 4, const ComPanelBlob* for the others.
struct ComPanelParameterEntry
{
    const char* key; // null ends the array
    int32_t kind;
    const void* value;
    int32_t pos;
    int32_t result; // written by the receiving handler
};

// Ticket operations of ticketOperation.
enum : int32_t {
    COMPANEL_OP_OPEN = 102,
    COMPANEL_OP_CREATE = 104,
    COMPANEL_OP_DELETE = 106,
};
enum : int32_t {
    COMPANEL_NEW_ID = -4,
    COMPANEL_NEW_NOTIFICATION = -3,
};

// ---------------------------------------------------------------- tables

struct ComPanelTicket;
struct ComPanelTicketAccess;
struct ComPanelNotificationHandlers;

typedef int (*ComPanelKeyCallback)(void* context, const char* key, int32_t kind, const void* value, int32_t pos);
typedef int (*ComPanelIdCallback)(void* context, int32_t type, int32_t id);

// An open ticket: a snapshot of one ticket's keys taken when it was opened.
// Writes go through to the server and into the snapshot. Open tickets belong
// to the session and are freed at logout.
struct ComPanelTicket
{
    size_t size;     // 0
    void* reserved1; // 4
    void* handle;    // 8
    int (*getParameter)(void* h, const char* key, int32_t kind, void* out,
                        int32_t pos);                                                                        // 12
    void* reserved4;                                                                                         // 16
    int (*enumerateKeys)(void* h, ComPanelKeyCallback cb, void* context, const char* prefix, int32_t limit); // 20
    void* reserved6[20];                                                                                     // 24..100
    int (*setParameter)(void* h, const char* key, int32_t kind, const void* value, int32_t pos);             // 104
    int (*SetMultiParameter)(void* h, ComPanelParameterEntry* entries);                                      // 108
};
static_assert(offsetof(ComPanelTicket, handle) == 2 * sizeof(void*));
static_assert(offsetof(ComPanelTicket, getParameter) == 3 * sizeof(void*));
static_assert(offsetof(ComPanelTicket, enumerateKeys) == 5 * sizeof(void*));
static_assert(offsetof(ComPanelTicket, setParameter) == 26 * sizeof(void*));
static_assert(offsetof(ComPanelTicket, SetMultiParameter) == 27 * sizeof(void*));

// Ticket access of one session.
struct ComPanelTicketAccess
{
    size_t size;                                                                                                   // 0
    void* reserved1;                                                                                               // 4
    void* handle;                                                                                                  // 8
    void* reserved3;                                                                                               // 12
    int (*getParameter)(void* h, int32_t type, int32_t id, const char* key, int32_t kind, void* out, int32_t pos); // 16
    void* reserved5[2]; // 20, 24
    int (*enumerateTicketIds)(void* h, ComPanelIdCallback cb, void* context,
                              int32_t type); // 28
    void* reserved8[20];                     // 32..108
    int (*setParameter)(void* h, int32_t type, int32_t id, const char* key, int32_t kind, const void* value,
                        int32_t pos);                                                                            // 112
    void* reserved29;                                                                                            // 116
    int (*mergeTicket)(void* h, int32_t targetType, int32_t targetId, ComPanelTicket* source, int32_t, int32_t); // 120
    int (*ticketOperation)(void* h, int32_t type, int32_t id, int32_t operation, void* out);                     // 124
    void* reserved32[21]; // 128..208
    int (*registerNotification)(void* h, int32_t* notificationId, const ComPanelNotificationHandlers* handlers,
                                int32_t allTickets,
                                const char* const* keys); // 212
    int (*enableNotification)(void* h, int32_t type, int32_t id, int32_t notificationId, int32_t enable,
                              const char* const* keys);               // 216
    void* reserved55[3];                                              // 220..228
    ComPanelTicket* (*newTicket)(void* h, int32_t type, int32_t* id); // 232
    void* reserved59;                                                 // 236
};
static_assert(offsetof(ComPanelTicketAccess, handle) == 2 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, getParameter) == 4 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, enumerateTicketIds) == 7 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, setParameter) == 28 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, mergeTicket) == 30 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, ticketOperation) == 31 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, registerNotification) == 53 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, enableNotification) == 54 * sizeof(void*));
static_assert(offsetof(ComPanelTicketAccess, newTicket) == 58 * sizeof(void*));

typedef int (*ComPanelKeyChangedHandler)(void* context, int32_t type, int32_t id, const char* key, int32_t kind,
                                         const void* value, int32_t pos);
typedef int (*ComPanelKeysChangedHandler)(void* context, int32_t type, int32_t id, ComPanelParameterEntry* entries);
typedef int (*ComPanelOperationHandler)(void* context, int32_t type, int32_t id, int32_t operation);
typedef int (*ComPanelOtherHandler)(void* context, ...);

// Handlers of one notification registration; the library keeps a copy.
struct ComPanelNotificationHandlers
{
    size_t size;                            // 0
    intptr_t version;                       // 4: 2
    void* context;                          // 8
    intptr_t flag;                          // 12: 0
    ComPanelKeyChangedHandler keyChanged;   // 16
    ComPanelKeysChangedHandler keysChanged; // 20
    ComPanelOperationHandler operation;     // 24
    ComPanelOtherHandler other7;            // 28
    void* reserved8[20];                    // 32..108
    ComPanelOtherHandler other28;           // 112
    ComPanelOtherHandler other29;           // 116
    ComPanelOtherHandler other30;           // 120
    void* reserved31[19];                   // 124..196
};
static_assert(sizeof(ComPanelNotificationHandlers) == 50 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, context) == 2 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, keyChanged) == 4 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, keysChanged) == 5 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, operation) == 6 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, other7) == 7 * sizeof(void*));
static_assert(offsetof(ComPanelNotificationHandlers, other28) == 28 * sizeof(void*));

// The library's main table.
struct ComPanelInterface
{
    size_t size;                               // 0
    int (*ComInit)(ComPanelLoginBlock* block); // 4
    void* reserved2;                           // 8
    int (*login)(ComPanelLoginBlock* block);   // 12
    void (*logout)(int32_t session);           // 16
    void (*exit)(ComPanelLoginBlock* block);   // 20
    void* reserved6[3];                        // 24..32
    int (*remoteOperation)(int32_t session, const char* name, int32_t size,
                           void* block);                    // 36
    void* reserved10[6];                                    // 40..60
    ComPanelTicketAccess* (*ticketAccess)(int32_t session); // 64
    int (*putFile)(int32_t session, const char* localPath,
                   const char* serverPath); // 68
    void* reserved18;                       // 72
    int (*getFile)(int32_t session, const char* localPath,
                   const char* serverPath); // 76
    void* reserved20[19];                   // 80..152
};
static_assert(sizeof(ComPanelInterface) == 39 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, ComInit) == 1 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, login) == 3 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, logout) == 4 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, exit) == 5 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, remoteOperation) == 9 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, ticketAccess) == 16 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, putFile) == 17 * sizeof(void*));
static_assert(offsetof(ComPanelInterface, getFile) == 19 * sizeof(void*));

// Fills a zero-filled table whose size word the caller has set and returns
// the number of bytes filled (0 when the caller's table is too small).
typedef int (*ComGetInterfaceFn)(ComPanelInterface* table);

} // extern "C"
