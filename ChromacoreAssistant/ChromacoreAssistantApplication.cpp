// The assistant's start-up sequence. Steps whose services are not part of
// this build yet are skipped and named once in the log, so that the run
// still reaches its end and the wizards can be dispatched.
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"

#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/PostToGuiThread.h"
#include "Controller/SpectroControl.h"
#include "Controller/TranslatedTexts.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ModelNotifications.h"

#include <ostream>

namespace {

int fail(const char* messageKey, int result)
{
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"), translateToQString(messageKey));
    return result;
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
    logInfoStream() << "Start-up skips the services not built yet: workflow-server control, proof-server "
                       "control, colour-management library, dot-gain curves, measurement libraries, chart "
                       "log, device manager, recently used objects, font list, "
                       "colour-object models"
                    << '\n';
    const std::string cmsFolder = m_settings.getCMSLocation();
    const std::string curveFolder = m_settings.getDGCRecources();
    logInfoStream() << "Colour settings: " << cmsFolder << ", curves: " << curveFolder
                    << ", proof server: " << m_settings.getIP() << '\n';

    // Only steps that run show a text; the skipped services get theirs once
    // they are part of the build.
    progress->setValue(50);

    const std::string recalibrationFolder = appendPath(loggingFolder(nullptr), "checkandrecalibrate");
    if (!isExistingDirectory(recalibrationFolder) && !makeDirectories(recalibrationFolder)
        && !isExistingDirectory(recalibrationFolder)) {
        logErrorStream() << "Could not create logging folder for Check and Recalibrate: " << recalibrationFolder
                         << '\n';
        return fail("COULD NOT INITIALIZE LOGGING", 4);
    }

    if (!SpectroControl::create())
        return fail("COULD NOT INITIALIZE SPECTRO CONTROL", 4);
    Application::setServiceRelease(Application::Service::SpectroControl, [] { SpectroControl::destroy(); });

    {
        Progress records(progress);
        if (!initIncompleteWorkModel(cmsFolder, &records))
            return fail("COULD NOT INITIALIZE INCOMPLETE WORK", 4);
    }
    Application::setServiceRelease(Application::Service::IncompleteWork, [] { resetIncompleteWorkModel(); });

    progress->setValue(100);
    return 0;
}

void curveLibraryLogCallback(int type, const char* text)
{
    if (!text)
        return;
    if (type == 0) {
        logInfoStream() << text << '\n';
    } else if (type >= 1 && type <= 3) {
        logErrorStream() << text << '\n';
    } else {
        logErrorStream() << "unrecognised CCurve message type" << '\n';
        logErrorStream() << text << '\n';
    }
}
