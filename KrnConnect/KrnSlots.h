// The functions behind the KrnInterface slots, grouped by source file.
#pragma once

#include "KrnConnect/KrnInterface.h"

namespace krn {

// KrnConnect.cpp
int slotConnect(const char* server, KrnConnection** out);
int slotDisconnect(KrnConnection* conn);
int slotRegisterStatusCallback(KrnConnection* conn, int32_t job, KrnStatusCallback cb);
int slotConnectEx(const char* server, int32_t loginType, KrnConnection** out);

// KrnTickets.cpp
int slotGetTicketCount(KrnConnection* conn, int32_t type);
int slotGetTicketIDs(KrnConnection* conn, int32_t type, int32_t* ids, int32_t capacity);
int slotGetStringParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, char* buffer,
                           uint32_t maxLength, int32_t pos);
int slotSetStringParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, const char* text);
int slotSetStringArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, const char* text,
                                int32_t pos);
int slotGetIntParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t* out, int32_t pos);
int slotSetIntParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v);
int slotSetIntArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, int32_t v, int32_t pos);
int slotGetDoubleParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double* out, int32_t pos);
int slotSetDoubleParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v);
int slotSetDoubleArrayParameter(KrnConnection* conn, int32_t type, int32_t id, const char* key, double v, int32_t pos);
int slotCreateTicket(KrnConnection* conn, int32_t type, int32_t* newId);
int slotCloneTicket(KrnConnection* conn, int32_t type, int32_t id, int32_t* newId);
int slotMergeTicket(KrnConnection* conn, int32_t srcType, int32_t srcId, int32_t dstType, int32_t dstId);
int slotDeleteTicket(KrnConnection* conn, int32_t type, int32_t id);
int slotGetFile(KrnConnection* conn, const char* localPath, const char* serverPath);
int slotIsAlive(KrnConnection* conn);
int slotBackup(KrnConnection* conn, const char* localPath, const char* components);
int slotRestore(KrnConnection* conn, const char* localPath);

// KrnJobs.cpp
int slotCreateJob(KrnConnection* conn, const char* file, int32_t* jobId, int32_t* printerId);
int slotCreateJobInWorkflow(KrnConnection* conn, const char* file, int32_t workflowId, int32_t* jobId);
int slotAbortJob(KrnConnection* conn, int32_t jobId);
int slotPrintJob(KrnConnection* conn, int32_t jobId);
int slotDeleteJob(KrnConnection* conn, int32_t jobId);

} // namespace krn
