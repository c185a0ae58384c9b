// The framework's own start-up sequence, for a program whose colour
// settings come from its preferences: it finds the folders, opens the
// keyword database, connects to the proof server in the background, starts
// two device managers and the press front-end link, and on every fifth run
// checks the colour-object catalogue thoroughly inside one transaction.
#include "Controller/Application.h"

#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/SpectroControl.h"
#include "Controller/StartupSteps.h"
#include "Controller/TonalisControl.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WorkflowServerAccess.h"
#include "Imported/HueChartShared/ChartLog.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Keywords/TransactionGuard.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/RecentlyUsedStore.h"
#include "Preferences/ProofServerPreferences.h"

#include <QSettings>

#include <memory>
#include <optional>
#include <ostream>
#include <thread>

namespace {

// The framework's own flag, apart from the assistant's.
bool& measurementInitialised()
{
    static bool flag = false;
    return flag;
}

// The device manager of I/O mode 1; mode 0 is the process-wide handle.
TDM_Registry*& firstDeviceManager()
{
    static TDM_Registry* handle = nullptr;
    return handle;
}

// The background connection to the proof server; never outlives the
// sequence.
struct ProofServerConnector
{
    std::thread thread;
    ~ProofServerConnector() { join(); }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

int Application::initialize(Progress* progress)
{
    const int runCount = QSettings().value("RunCount", 0).toInt();
    const bool fixupRun = (runCount + 1) % 5 == 0;
    setColorObjectSynchronization(fixupRun);

    progress->setText(localizeKey("INITIALIZING..."));
    if (!workflowServerAccess().create())
        return failStartup("COULD NOT INITIALIZE VANTREL SERVER CONTROL", 4);

    std::string cmsFolder, dgcFolder;
    {
        Progress folders(progress, progress->value(), 10, true);
        const int status = ColorSettingsControl::determineFolders(cmsFolder, dgcFolder, &folders);
        folders.setValue(100);
        if (status == 1 || status == 2)
            return status;
    }

    ProofServerConnector connector;
    ProofServerPreferences* proofServer = ProofServerPreferences::instance();
    if (proofServer->option() != ProofServerPreferences::None) {
        const std::string server = proofServer->serverName();
        Application::setServiceRelease(Service::VynConnectControl, [] { VynConnectControl::release(); });
        connector.thread = std::thread([server] { VynConnectControl::create(server); });
    }

    progress->setText(localizeKey("INITIALIZING KEYWORDS..."));
    {
        Progress keywords(progress, progress->value(), 25, true);
        if (const int r = openKeywordsDatabase(cmsFolder, &keywords))
            return r;
        keywords.setValue(100);
    }
    Application::setServiceRelease(Service::KeywordsDatabase, [] { KeywordsDatabase::shutdown(); });

    // A fix-up run keeps the catalogue in one transaction, rolled back when
    // a later step fails.
    std::optional<Keywords::TransactionGuard> transaction;
    if (fixupRun) {
        try {
            transaction.emplace(*KeywordsDatabase::instance().database());
        } catch (const std::exception& e) {
            logErrorStream() << "Could not begin the catalogue check: " << e.what() << '\n';
        }
    }

    progress->setText(localizeKey("INITIALIZING CHROMACORE..."));
    const TCMSLibraryPtr library = ColorSettingsControl::instance()->loadCMS(cmsFolder, dgcFolder);
    Application::setServiceRelease(Service::ColorSettingsControl, [] { ColorSettingsControl::destroy(); });
    if (!library) {
        transaction.reset();
        KeywordsDatabase::shutdown();
        return 2;
    }

    progress->setValue(45);
    if (const int r = startCurveLibrary(dgcFolder))
        return r;
    if (!createCurvesControl())
        return 4;

    progress->setText(localizeKey("INITIALIZING..."));
    if (const int r = startMeasurement(library, measurementInitialised()))
        return r;
    if (TCMS_ChartOpenLogFile(appendPath(loggingFolder(nullptr), "vedevive.log").c_str()) != 0)
        logErrorStream() << "Could not open the chart log vedevive.log" << '\n';

    if (const int r = startDeviceManager(library, 1, firstDeviceManager()))
        return r;
    if (connector.thread.joinable()) {
        progress->setText(localizeKey("CONNECTING TO PROOF SERVER..."));
        connector.join();
    }
    if (const int r = startDeviceManager(library, 0, deviceManagerHandle()))
        return r;
    if (const int r = prepareRecalibrationLogging())
        return r;

    progress->setValue(50);
    // The press front end of the colour settings, with its presses.
    if (!frontEndConnectionHandle())
        frontEndConnectionHandle() = CMSDFE_Init(library, 0);
    progress->setValue(55);
    if (!SpectroControl::create())
        return failStartup("COULD NOT INITIALIZE SPECTRO CONTROL", 4);
    Application::setServiceRelease(Service::SpectroControl, [] { SpectroControl::destroy(); });

    loadRecentlyUsed();
    progress->setValue(60);
    progress->setText(localizeKey("LOADING FONTS..."));
    refreshSystemFontList();
    progress->setValue(65);
    if (fixupRun)
        Q_EMIT fixupHasStarted();

    progress->setText(localizeKey("SYNCHRONIZING COLOR OBJECTS..."));
    if (const int r = loadColorObjects(cmsFolder, false, progress))
        return r;
    setColorObjectSynchronization(false);
    if (transaction) {
        try {
            transaction->commit();
        } catch (const std::exception& e) {
            logErrorStream() << "The catalogue check could not be saved: " << e.what() << '\n';
        }
    }
    progress->setValue(100);
    return 0;
}
