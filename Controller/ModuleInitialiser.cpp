// The Controller module's initialiser: registers the types that travel
// through queued Qt connections and initialises the middleware through which
// the workflow-server control speaks, once, before any worker thread exists.
// A failed middleware initialisation is tried again at the next call. It
// also installs the workflow-server control and the font list for the
// start-up steps that ask for them.
#include "Controller/Application.h"
#include "AppServices/PostToGuiThread.h"
#include "View/ProgressQObject.h"
#include "AppServices/SystemFontList.h"
#include "Controller/TaskaraControl.h"
#include "Controller/WorkflowServerAccess.h"
#include "ZQMWare/zqm_moduleinit.h"

namespace {

void installWorkflowServerAccess()
{
    WorkflowServerAccess access;
    access.create = [] {
        if (!TaskaraControl::create())
            return false;
        Application::setServiceRelease(Application::Service::TaskaraControl, [] { TaskaraControl::destroy(); });
        return true;
    };
    access.login = [] {
        const auto control = TaskaraControl::shared();
        return control ? int(control->login()) : 2;
    };
    access.colorSettingsFolder = [](std::string& folder, bool connect) {
        const auto control = TaskaraControl::shared();
        return control && control->getColorSettingsFolder(folder, connect);
    };
    access.curveFolder = [](std::string& folder, bool connect) {
        const auto control = TaskaraControl::shared();
        return control && control->getCurveFolder(folder, connect);
    };
    setWorkflowServerAccess(std::move(access));
    setSystemFontListRefresh([] { systemFontList().refresh(); });
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__()
{
    static bool typesRegistered = false;
    static bool initialised = false;
    if (!typesRegistered) {
        qRegisterMetaType<VoidFunctionPtr>("VoidFunctionPtr");
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<Progress::LogMessageType>("Progress::LogMessageType");
        installWorkflowServerAccess();
        typesRegistered = true;
    }
    if (!initialised)
        initialised = __ZQ_INITIALIZATION_FUNCTION_ZQMWare__();
    return initialised;
}
