/*
 * Validates the module's class records, once for the whole process. The exported function holds
 * the mutex throughout, so threads that call together wait for a single run; a failed run leaves
 * the flag false, and the next call starts again.
 */
#include "ZQMWare/zqm_moduleinit.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tclient.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_moduleinit.h"

#include <mutex>

namespace {
std::mutex g_initMutex;
bool g_initialized = false;

bool RunInitialization()
{
    // The types module goes first, as the records below derive from its classes.
    if (!__ZQ_INITIALIZATION_FUNCTION_zqtypes__())
        return false;
    ZQ_TClassInfo* records[] = {
        ZQ_TObject::ClassInfo(),
        ZQM_TClient::ClassInfo(),
        ZQM_TServer::ClassInfo(),
        ZQM_EException::ClassInfo(),
        ZQM_EVersionConflict::ClassInfo(),
        ZQM_ETryAgain::ClassInfo(),
        ZQM_ENoSuchServerMethod::ClassInfo(),
        ZQM_EServerStartFailed::ClassInfo(),
        ZQM_EShutdownInProgress::ClassInfo(),
        ZQM_EAsyncHandlingNotPossible::ClassInfo(),
        ZQM_EConnectionDropped::ClassInfo(),
        ZQM_ENoServerImplementation::ClassInfo(),
        ZQM_ENotAnAsyncRequest::ClassInfo(),
    };
    // Stops at the first null or invalid record.
    for (ZQ_TClassInfo* record : records)
        if (!record || !record->Validate())
            return false;
    return true;
}
} // namespace

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_ZQMWare__()
{
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (!g_initialized)
        g_initialized = RunInitialization();
    return g_initialized;
}
