// The Controller module's initialiser: registers the types that travel
// through queued Qt connections and initialises the middleware through which
// the workflow-server control speaks, once, before any worker thread exists.
// A failed middleware initialisation is tried again at the next call.
#include "Controller/PostToGuiThread.h"
#include "Controller/ProgressQObject.h"
#include "ZQMWare/zqm_moduleinit.h"

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__()
{
    static bool typesRegistered = false;
    static bool initialised = false;
    if (!typesRegistered) {
        qRegisterMetaType<VoidFunctionPtr>("VoidFunctionPtr");
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<Progress::LogMessageType>("Progress::LogMessageType");
        typesRegistered = true;
    }
    if (!initialised)
        initialised = __ZQ_INITIALIZATION_FUNCTION_ZQMWare__();
    return initialised;
}
