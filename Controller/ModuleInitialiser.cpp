// The Controller module's initialiser: registers the types that travel
// through queued Qt connections, once, before any worker thread exists.
#include "Controller/PostToGuiThread.h"
#include "Controller/ProgressQObject.h"

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__()
{
    static bool initialised = false;
    if (!initialised) {
        qRegisterMetaType<VoidFunctionPtr>("VoidFunctionPtr");
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<Progress::LogMessageType>("Progress::LogMessageType");
        initialised = true;
    }
    return initialised;
}
