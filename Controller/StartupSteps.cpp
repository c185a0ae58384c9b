// Steps shared by the start-up sequences.
#include "Controller/StartupSteps.h"

#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "Controller/Application.h"
#include "View/TranslatedTexts.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/KeywordsDatabase.h"

#include <memory>
#include <ostream>

namespace {

void curveLog(void* /*user*/, int type, const char* text) { curveLibraryLogCallback(type, text); }

} // namespace

int failStartup(const char* messageKey, int result)
{
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"), translateToQString(messageKey));
    return result;
}

int failStartup(const char* messageKey, const std::string& reason, int result)
{
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                      translateToQString(messageKey) + "\n\n" + QString::fromStdString(reason));
    return result;
}

int openKeywordsDatabase(const std::string& cmsFolder, Progress* progress, std::chrono::milliseconds busyTimeout)
{
    int lockRetries = 0;
    bool setAside = false;
    for (;;) {
        if (KeywordsDatabase::initialize(cmsFolder, progress, busyTimeout))
            return 0;
        const KeywordsDatabase::OpenFailure failure = KeywordsDatabase::lastOpenFailure();
        const Placeholder file{"%1", failure.file};
        // The file is named once: the reason's own copy of it goes.
        const std::string prefix = failure.file + ": ";
        const Placeholder reason{"%2", failure.reason.compare(0, prefix.size(), prefix) == 0
                                           ? failure.reason.substr(prefix.size())
                                           : failure.reason};
        const QString title = translateToQString("INITIALIZATION ERROR");
        if (failure.kind == KeywordsDatabase::OpenFailure::Damaged && !setAside) {
            const int choice = Application::presentChoice(
                Application::AlertIcon::Critical, title,
                translateReplacingToQString("THE KEYWORD DATABASE %1 IS DAMAGED: %2", file, reason, std::string()),
                {translateToQString("KEEP IT ASIDE AND START WITH A NEW DATABASE"), translateToQString("QUIT")});
            if (choice != 0)
                return 2;
            std::string error;
            if (KeywordsDatabase::setAsideDatabaseFile(cmsFolder, error).empty())
                return failStartup("COULD NOT INITIALIZE KEYWORDS DATABASE", error, 2);
            setAside = true;
            continue;
        }
        if (failure.kind == KeywordsDatabase::OpenFailure::Locked && lockRetries < kKeywordDatabaseLockRetries) {
            const int choice = Application::presentChoice(
                Application::AlertIcon::Warning, title,
                translateReplacingToQString("THE KEYWORD DATABASE %1 IS IN USE BY ANOTHER PROCESS: %2", file, reason,
                                            std::string()),
                {translateToQString("RETRY"), translateToQString("QUIT")});
            if (choice != 0)
                return 2;
            ++lockRetries;
            continue;
        }
        return failStartup("COULD NOT INITIALIZE KEYWORDS DATABASE", failure.reason, 2);
    }
}

int startCurveLibrary(const std::string& curveFolder)
{
    CCurveContext* curves = CCurveInitByRootDir(curveFolder.c_str());
    if (!curves)
        return failStartup("COULD NOT INITIALIZE DOT GAIN CURVES", 4);
    // A second run replaces the context; the old one is ended, not leaked.
    if (CCurveContext* old = curveLibraryHandle(); old && old != curves)
        CCurveExit(old);
    curveLibraryHandle() = curves;
    CCurveSetLogFunction(curves, &curveLog, nullptr);
    Application::setServiceRelease(Application::Service::CurveLibrary, [] {
        if (CCurveContext* c = curveLibraryHandle()) {
            curveLibraryHandle() = nullptr;
            CCurveExit(c);
        }
    });
    return 0;
}

int startMeasurement(const TCMSLibraryPtr& library, bool& initialisedFlag)
{
    if (initialisedFlag)
        return 0;
    if (TCMS_MeasureInit(library) != 0)
        return failStartup("COULD NOT INITIALIZE MEASUREMENT SYSTEM", 4);
    // The measurement interface takes a std::shared_ptr and keeps its own owner of the library.
    std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
    Measure::initialize(shared);
    initialisedFlag = true;
    return 0;
}

int startDeviceManager(const TCMSLibraryPtr& library, int ioMode, TDM_Registry*& handle)
{
    if (handle) {
        logErrorStream() << "TDM already initialized" << '\n';
        return 0;
    }
    handle = TDM_Init(library, ioMode);
    if (!handle)
        return failStartup("COULD NOT INITIALIZE DEVICE MANAGER", 4);
    return 0;
}

int prepareRecalibrationLogging()
{
    const std::string folder = appendPath(loggingFolder(nullptr), "checkandrecalibrate");
    if (!isExistingDirectory(folder) && !makeDirectories(folder) && !isExistingDirectory(folder)) {
        logErrorStream() << "Could not create logging folder for Check and Recalibrate: " << folder << '\n';
        return failStartup("COULD NOT INITIALIZE LOGGING", 4);
    }
    TRECAL_Setup(folder.c_str());
    return 0;
}

int loadColorObjects(const std::string& cmsFolder, bool withoutKeywords, Progress* progress)
{
    if (!createColorObjectDatabaseModel(withoutKeywords))
        return failStartup("COULD NOT INITIALIZE COLOR OBJECT DATABASE", 4);
    Application::setServiceRelease(Application::Service::ColorObjectDatabase,
                                   [] { releaseColorObjectDatabaseModel(); });
    {
        // The task records live in the colour settings' write folder, which
        // only the keyword database makes otherwise.
        ensureDirectory(appendPath(cmsFolder, "w"));
        Progress records(progress, progress->value(), 85, true);
        if (!initIncompleteWorkModel(cmsFolder, &records))
            return failStartup("COULD NOT INITIALIZE INCOMPLETE WORK", 4);
    }
    Application::setServiceRelease(Application::Service::IncompleteWork, [] { resetIncompleteWorkModel(); });
    Progress loading(progress, progress->value(), 100, true);
    colorObjectDatabaseModel()->loadChildren(true, &loading, nullptr);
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
