#include "AppServices/ProcessHandles.h"

TDM_Registry*& deviceManagerHandle()
{
    static TDM_Registry* handle = nullptr;
    return handle;
}

CMSDFE_Link*& frontEndConnectionHandle()
{
    static CMSDFE_Link* handle = nullptr;
    return handle;
}

CCurveContext*& curveLibraryHandle()
{
    static CCurveContext* handle = nullptr;
    return handle;
}
