// What a test of the started program undoes before the next test starts it
// again: the services, the device manager, the measuring library, the
// logging folder and the recently used list.
#pragma once

#include "AppServices/LoggingFolder.h"
#include "AppServices/ProcessHandles.h"
#include "Controller/Application.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/RecentlyUsedRegistry.h"

#include <QSettings>

#include <utility>

inline void shutDownStartedAssistant()
{
    Application::shutdownServices();
    TDM_End(std::exchange(deviceManagerHandle(), nullptr));
    CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
    Measure::finalize();
    LoggingFolderSetting::reset();
    QSettings().remove("Used");
    RecentlyUsedRegistry::instance().entries().clear();
}
