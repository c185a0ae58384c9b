// The assistant's start-up sequence: the workflow-server and proof-server
// controls, the colour-management library from the settings file's folders,
// the curve and measurement libraries, the chart log, the device manager,
// the recalibration reports, the instrument control, the fonts, the
// colour-object models and the records of unfinished tasks.
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "AppServices/PostToGuiThread.h"
#include "Controller/SpectroControl.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WorkflowServerAccess.h"
#include "Imported/HueChartShared/ChartLog.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Models/DigitalPressHistory.h"
#include "Models/ModelNotifications.h"
#include "Models/RecentlyUsedStore.h"

#include <atomic>
#include <ostream>

namespace {

// Set after the first successful start of the measurement libraries.
bool& measurementInitialised()
{
    static bool flag = false;
    return flag;
}

} // namespace

ChromacoreAssistantApplication::ChromacoreAssistantApplication(int& argc, char** argv, bool* alreadyRunning,
                                                               const WizardInitializationSettings& settings)
    : Application(argc, argv, alreadyRunning, 0), m_settings(settings)
{}

ChromacoreAssistantApplication::~ChromacoreAssistantApplication() = default;

int ChromacoreAssistantApplication::initialize(Progress* progress)
{
    progress->setText(localizeKey("INITIALIZING..."));
    // Models that work on other threads notify the views through this.
    setModelNotificationPoster([](const std::function<void()>& notification) { runOnGuiThread(notification, false); });
    if (!workflowServerAccess().create())
        return failStartup("COULD NOT INITIALIZE VANTREL SERVER CONTROL", 4);

    const std::string cmsFolder = m_settings.getCMSLocation();
    const std::string curveFolder = m_settings.getDGCRecources();

    progress->setText(localizeKey("INITIALIZING PROOF SERVER..."));
    if (!VynConnectControl::create(m_settings.getIP()))
        // Which server the file names, and what the user can do about it.
        return failStartup("COULD NOT INITIALIZE PROOF SERVER",
                           localizeReplace1("THE PROOF SERVER %1 OF THE SETTINGS FILE CANNOT BE REACHED.",
                                            Placeholder("%1", m_settings.getIP()), std::string()),
                           2);
    Application::setServiceRelease(Application::Service::VynConnectControl, [] { VynConnectControl::release(); });

    progress->setText(localizeKey("INITIALIZING CHROMACORE..."));
    const TCMSLibraryPtr library = ColorSettingsControl::instance()->loadCMS(cmsFolder, curveFolder);
    Application::setServiceRelease(Application::Service::ColorSettingsControl, [] { ColorSettingsControl::destroy(); });
    if (!library)
        return 2;

    progress->setValue(45);
    if (const int r = startCurveLibrary(curveFolder))
        return r;

    progress->setText(localizeKey("INITIALIZING..."));
    if (const int r = startMeasurement(library, measurementInitialised()))
        return r;
    if (TCMS_ChartOpenLogFile("vedevive.log") != 0)
        logErrorStream() << "Could not open the chart log vedevive.log" << '\n';

    progress->setValue(50);
    if (const int r = startDeviceManager(library, 0, deviceManagerHandle()))
        return r;
    // The press configurations record their profiles and ink limitations
    // in the same database; without it no calibration could be assigned.
    static DeviceRegistryPressHistory pressHistory;
    setPressDeviceHistory(&pressHistory);
    if (const int r = prepareRecalibrationLogging())
        return r;
    // The press front end of the colour settings: without it the main
    // window lists no digital press and no ink limitation. main ends it.
    if (!frontEndConnectionHandle())
        frontEndConnectionHandle() = CMSDFE_Init(library, 0);

    if (!SpectroControl::create())
        return failStartup("COULD NOT INITIALIZE SPECTRO CONTROL", 4);
    Application::setServiceRelease(Application::Service::SpectroControl, [] { SpectroControl::destroy(); });

    loadRecentlyUsed();
    progress->setValue(60);
    progress->setText(localizeKey("LOADING FONTS..."));
    refreshSystemFontList();

    progress->setValue(65);
    progress->setText(localizeKey("SYNCHRONIZING COLOR OBJECTS..."));
    if (const int r = loadColorObjects(cmsFolder, true, progress))
        return r;
    progress->setValue(100);
    return 0;
}
