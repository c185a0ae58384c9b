// Start-up: settings file, error log, application object, translations,
// resources, log window, preferences from the settings file, the
// initialisation run behind a busy dialog, wizard dispatch, writing the
// settings file back, and shutdown in a fixed order.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"

#include "AppServices/ErrorLogger.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/RunOutcome.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Resources.h"
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"
#include "ChromacoreAssistant/ModuleInitialisers.h"
#include "ChromacoreAssistant/RIWizardSpawner.h"
#include "Controller/Application.h"
#include "Controller/InkLibraryServiceControl.h"
#include "View/LogWindow.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "Controller/SpectroControl.h"
#include "Models/VynJob.h"
#include "View/TranslatedTexts.h"
#include "Imported/HueChartShared/ChartLog.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "View/DetectSpectroDialog.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "Preferences/SpectroPreferences.h"
#include "Preferences/WizardRunSettings.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/ProoferReadiness.h"
#include "Proofers/RIPageSupport.h"
#include "Proofers/RefineInksTasks.h"

#include <boost/make_shared.hpp>

#include <QDialog>
#include "Widgets/Style.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <ostream>
#include <strings.h>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace {

const char* progressLabel(int wizardType)
{
    switch (wizardType) {
    case 1: return "INITIALIZING REFINE INKS WIZARD";
    case 2:
    case 3: return "INITIALIZING CHECK AND RECALIBRATE WIZARD";
    default: return "";
    }
}

} // namespace

int pushSettingsIntoPreferences(const WizardInitializationSettings& settings, int wizardType)
{
    auto colour = ColorSettingsPreferences::instance();
    const std::string monitor = settings.getMonitorProfile();
    if (!monitor.empty())
        colour->setMonitorProfile(monitor);
    if (settings.getDifferenceFunction() >= 0)
        colour->setDifferenceFunction(settings.getDifferenceFunction());
    SpectroPreferences* spectro = SpectroPreferences::instance();
    if (settings.measurementMode >= 0)
        spectro->setMeasurementMode(settings.measurementMode);
    if (wizardType == 3)
        return 0;
    // The file's choice of the simulated instrument is the run's: the user's
    // own stays stored, and the preferences' pane says which the run uses.
    const std::string preferred = settings.getPreferredSpectro();
    if (::strcasecmp(preferred.c_str(), "dummy") == 0) {
        spectro->chooseDummySpectroForRun(true, 0);
        return 0;
    }
    const int type = Measure::Meter::instance()->meterType(preferred);
    spectro->chooseDummySpectroForRun(false, type);
    if (type != 0)
        spectro->setPreferredSpectro(type);
    else if (!preferred.empty())
        logInfoStream() << "Unknown measuring instrument \"" << preferred
                        << "\" in the settings file (PreferredSpectro in [Wizard]); the run goes on with the "
                           "instrument that can be made ready"
                        << '\n';
    return type;
}

namespace {

// The imported libraries end after the application object is gone.
void endImportedLibraries()
{
    TDM_End(std::exchange(deviceManagerHandle(), nullptr));
    CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
    Measure::finalize();
    TCMS_MeasureEnd();
    TCMS_ChartCloseLogFile();
}

// The settings file's recalibration tolerances over the given block; with
// cycles, also its maximum number of inline cycles.
void readRecalibrationSettings(const WizardInitializationSettings& settings, bool withCycles, CAndRTolerances& t)
{
    settings.getProoferRecalibrationSettings(t.differenceFunction, t.useAverageDE, t.averageDE, t.useMaximumDE,
                                             t.maximumDE, t.useSubstrateDE, t.substrateDE, t.usePrimariesDE,
                                             t.primariesDE, t.useGreyDE, t.greyDE);
    settings.getProoferRelinearizationSettings(t.relinearizationDeltaH, t.relinearizationDeltaE);
    if (withCycles)
        t.maxNrInlineCycli = settings.getMaxNrOfCycli();
}

// The tolerances of a run without a recalibration launcher: the preferred
// ones with the settings file's over them, kept to the run, so that a run
// that never gets to a wizard writes back what it read.
void takeRecalibrationSettings(const WizardInitializationSettings& settings, WizardRunSettings& run)
{
    readRecalibrationSettings(settings, false, run.tolerances);
}

// The recalibration launchers' first step: the file's tolerances go into the
// general preferences' block and stay there; the wizard and the inline
// dialog work with that block, and main writes it back into the file. A key
// the file does not give leaves the stored value: the settings class would
// give its default, and a file without tolerances would reset the user's.
void storeRecalibrationSettings(const WizardInitializationSettings& settings, bool withCycles)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const CAndRTolerances stored = preferences->checkAndRecalibrateTolerances();
    CAndRTolerances file = stored;
    readRecalibrationSettings(settings, withCycles, file);
    CAndRTolerances t = stored;
    const auto given = [&settings](const char* key) { return settings.givesValue("Recalibration", key); };
    if (given("DifferenceFunction"))
        t.differenceFunction = file.differenceFunction;
    const struct
    {
        const char* key;
        bool CAndRTolerances::*use;
        double CAndRTolerances::*limit;
    } pairs[] = {
        {"Average", &CAndRTolerances::useAverageDE, &CAndRTolerances::averageDE},
        {"Maximum", &CAndRTolerances::useMaximumDE, &CAndRTolerances::maximumDE},
        {"Substrate", &CAndRTolerances::useSubstrateDE, &CAndRTolerances::substrateDE},
        {"Primaries", &CAndRTolerances::usePrimariesDE, &CAndRTolerances::primariesDE},
        {"Grey", &CAndRTolerances::useGreyDE, &CAndRTolerances::greyDE},
    };
    for (const auto& p : pairs)
        if (given(p.key)) {
            t.*p.use = file.*p.use;
            t.*p.limit = file.*p.limit;
        }
    if (given("RelinDeltaH"))
        t.relinearizationDeltaH = file.relinearizationDeltaH;
    if (given("RelinDeltaE"))
        t.relinearizationDeltaE = file.relinearizationDeltaE;
    if (withCycles && given("MaxCycles"))
        t.maxNrInlineCycli = file.maxNrInlineCycli;
    preferences->setCheckAndRecalibrateTolerances(t);
}

// "The proofer was not found." with the name the file gave, the proofers
// there are and where the name goes.
QString prooferNotFoundMessage(const std::string& wanted)
{
    QStringList names;
    if (const auto& root = colorObjectDatabaseModel()) {
        const auto proofers = root->proofers();
        for (int i = 0; proofers && i < proofers->numProofers(); ++i)
            if (const auto proofer = proofers->proofer(i))
                names << QString::fromStdString(proofer->prooferName());
    }
    QString text =
        translateToQString("PROOFER NOT FOUND") + QLatin1Char(' ')
        + translateToQString("THE SETTINGS FILE NAMES THE PROOFER \"%1\".").arg(QString::fromStdString(wanted));
    text += QLatin1Char(' ');
    if (names.isEmpty())
        text += translateToQString("THE PROOF SERVER HAS NO PROOFERS.");
    else
        text += translateToQString("THE PROOF SERVER HAS: %1. PUT ONE OF THEM AS PROOFERNAME IN THE SECTION "
                                   "[RECALIBRATION] OF THE SETTINGS FILE.")
                    .arg(names.join(QLatin1String(", ")));
    return text;
}

// "The strategy was not found." with the name the file gave, the strategies
// refine inks can work on and where the name goes.
QString strategyNotFoundMessage(const std::string& wanted)
{
    QStringList names;
    if (const auto& root = colorObjectDatabaseModel()) {
        const auto strategies = root->strategies();
        for (int i = 0; strategies && i < strategies->numStrategies(); ++i)
            if (const auto strategy = strategies->strategy(i); strategy && isStrategyUsableForRefineInks(strategy))
                names << QString::fromStdString(strategy->strategyName());
    }
    QString text =
        translateToQString("STRATEGY NOT FOUND") + QLatin1Char(' ')
        + translateToQString("THE SETTINGS FILE NAMES THE STRATEGY \"%1\".").arg(QString::fromStdString(wanted));
    text += QLatin1Char(' ');
    if (names.isEmpty())
        text += translateToQString("THE COLOR LIBRARY HAS NO STRATEGY FOR REFINE INKS.");
    else
        text += translateToQString("THE COLOR LIBRARY HAS THESE STRATEGIES FOR REFINE INKS: %1. PUT ONE OF THEM AS "
                                   "STRATEGYID IN THE SECTION [REFINEINKS] OF THE SETTINGS FILE.")
                    .arg(names.join(QLatin1String(", ")));
    return text;
}

// No instrument could be made ready for a wizard measured by hand. When the
// file names one the program does not know, the user learns the names it
// knows and where the name goes.
void tellUnknownInstrument(const WizardInitializationSettings& settings)
{
    const std::string name = settings.getPreferredSpectro();
    if (name.empty() || ::strcasecmp(name.c_str(), "dummy") == 0 || Measure::Meter::instance()->meterType(name) != 0)
        return;
    QStringList names{QStringLiteral("dummy")};
    for (int type = 1; type < Measure::Meter::kMeterTypeCount; ++type)
        names << QString::fromStdString(Measure::Meter::meterName(type)).toLower();
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                      translateToQString("THE SETTINGS FILE NAMES THE MEASURING INSTRUMENT \"%1\", WHICH THE PROGRAM "
                                         "DOES NOT KNOW.")
                              .arg(QString::fromStdString(name))
                          + QLatin1Char(' ')
                          + translateToQString("THE PROGRAM KNOWS: %1. PUT ONE OF THEM AS PREFERREDSPECTRO IN THE "
                                               "SECTION [WIZARD] OF THE SETTINGS FILE.")
                                .arg(names.join(QLatin1String(", "))));
}

// The instrument the run measures with, made ready; false, the user told,
// when none can be.
bool spectroReadyForRun(const WizardInitializationSettings& settings)
{
    if (ensureSpectroReady(nullptr, 1, 0, 0))
        return true;
    tellUnknownInstrument(settings);
    return false;
}

// Why the log folder cannot take the log, empty when it can: it is made
// when missing and must be a folder the program can write in.
std::string logFolderProblem(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.message();
    if (!std::filesystem::is_directory(folder, error))
        return std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::string();
}

// The refusal of a recalibration launcher, with what the user can do about it.
QString refusalWithReason(int readiness, const ProoferModel& proofer, bool inlineRun, const std::string& cause)
{
    // A server that went away is the reason itself.
    if (const QString gone = proofServerGoneMessage(proofer); !gone.isEmpty())
        return gone;
    QString text = recalibrationRefusalMessage(readiness, proofer.prooferName());
    const char* reason = nullptr;
    if (readiness == 3)
        reason = "THE PROOFER HAS NO OUTPUT PROFILE. SET ONE WITH SET PROFILE IN THE PROOFERS SECTION OF THE MAIN "
                 "WINDOW.";
    else if (inlineRun && readiness == -1)
        reason = "THE PROOFER HAS NO INLINE MEASURING DEVICE. CHOOSE A PROOFER WITH ONE, OR RUN CHECK AND "
                 "RECALIBRATE (WIZARD TYPE 2) WITH A HAND-HELD INSTRUMENT.";
    if (reason)
        text += QLatin1Char(' ') + translateToQString(reason);
    if (!cause.empty())
        text += QStringLiteral(" (") + QString::fromStdString(cause) + QLatin1Char(')');
    return text;
}

// The refine-inks wizard on the settings file's strategy; 0 when it was
// finished, -1 otherwise. The strategy it ended with goes back into the file.
int runRefineInks(WizardInitializationSettings& settings, ProgressDialog& dialog, WizardRunSettings& run)
{
    run.riOutOfGamutDeltaE = settings.getOutOfGamutTolerance();
    run.riOnTargetDeltaE = settings.getInGamutTolerance();
    run.preferredInkBook = settings.getPreferredInkBook();
    if (settings.getDifferenceFunction() >= 0)
        run.differenceFunction = settings.getDifferenceFunction();
    auto strategy = findStrategyByName(settings.getStrategyCMSIdentifier());
    if (!strategy) {
        dialog.hide();
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                          strategyNotFoundMessage(settings.getStrategyCMSIdentifier()));
        return -1;
    }
    if (!isStrategyUsableForRefineInks(strategy)) {
        dialog.hide();
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                          translateToQString("INVALID COLOR STRATEGY FOR REFINE INKS"));
        return -1;
    }
    dialog.hide();
    if (!spectroReadyForRun(settings))
        return -1;
    // The wizard offers the proof server's proofers: a server gone while the
    // instrument was made ready would leave an empty list without a word.
    bool answers = false;
    {
        const KeepGuiEventsGoing launching;
        answers = VynJob::serverAnswers(settings.getIP());
    }
    if (!answers) {
        showCriticalAlert(
            translateToQString("INITIALIZATION ERROR"),
            translateReplacingToQString("THE PROOF SERVER %1 CANNOT BE REACHED. START THE REFINEMENT AGAIN.",
                                        Placeholder("%1", settings.getIP()), std::string()));
        return -1;
    }
    if (!confirmStrategyMeasurementMode(strategy))
        return -1;
    auto print = boost::make_shared<ProoferPreferencesModel>();
    print->assign(settings.getWhiteUnderprint(), settings.getRotation(), settings.getGeneratePreview(),
                  settings.getUseExtendedFeedback() ? 1 : 0, 0.0);
    RIWizardSpawner spawner(strategy, print, settings.getStrategyGUIName(), run);
    spawner.show();
    const int loop = QApplication::exec();
    const boost::shared_ptr<StrategyModel> ended = spawner.strategy();
    if (ended && !ended->isSameObject(*strategy))
        settings.setStrategy(settings.getStrategyCMSIdentifier(), ended->strategyName());
    if (loop != 0)
        return loop;
    return spawner.wizardResult() == QDialog::Accepted ? 0 : -1;
}

// The settings file's proofer. The proofers may not have been read yet: the
// server is asked with the launch's events going.
ProoferModelPtr launchersProofer(const WizardInitializationSettings& settings)
{
    const KeepGuiEventsGoing launching;
    return findProoferByName(settings.getProoferName());
}

} // namespace

// The check-and-recalibrate wizard on the settings file's proofer; 0 when
// it was finished, -1 otherwise.
int ChromacoreAssistantApplication::runCheckAndRecalibrate(WizardInitializationSettings& settings,
                                                           ProgressDialog& dialog)
{
    storeRecalibrationSettings(settings, false);
    const ProoferModelPtr proofer = launchersProofer(settings);
    if (!proofer) {
        dialog.hide();
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                          prooferNotFoundMessage(settings.getProoferName()));
        return -1;
    }
    dialog.hide();
    if (!spectroReadyForRun(settings))
        return -1;
    // The readiness and a refusal's reason ask the proof server: the GUI
    // thread's events go on while it is waited for.
    QString refusal;
    {
        const KeepGuiEventsGoing launching;
        std::string cause;
        const int readiness = prooferRecalibrationReadiness(proofer, &cause);
        if (readiness != 7)
            refusal = refusalWithReason(readiness, *proofer, false, cause);
    }
    if (!refusal.isEmpty()) {
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"), refusal);
        return -1;
    }
    if (!confirmProoferMeasurementMode(proofer))
        return -1;
    ProoferPreferencesModel print;
    print.assign(settings.getWhiteUnderprint(), settings.getRotation(), settings.getGeneratePreview(),
                 settings.getUseExtendedFeedback() ? 1 : 0, 0.0);
    return runCheckAndRecalibrateWizard(proofer, settings.relinearize, print) == QDialog::Accepted ? 0 : -1;
}

// The inline check-and-recalibrate dialog on the settings file's proofer; 0
// when a run's outcome was saved, -1 otherwise.
int ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(WizardInitializationSettings& settings,
                                                                 ProgressDialog& dialog)
{
    storeRecalibrationSettings(settings, true);
    const ProoferModelPtr proofer = launchersProofer(settings);
    dialog.hide();
    if (!proofer) {
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                          prooferNotFoundMessage(settings.getProoferName()));
        return -1;
    }
    QString refusal;
    {
        const KeepGuiEventsGoing launching;
        std::string cause;
        int readiness = prooferRecalibrationReadiness(proofer, &cause);
        if (readiness == 7 && !proofer->hasInlineMeasurementDevice())
            readiness = -1;
        if (readiness != 7)
            refusal = refusalWithReason(readiness, *proofer, true, cause);
    }
    if (!refusal.isEmpty()) {
        showCriticalAlert(translateToQString("INITIALIZATION ERROR"), refusal);
        return -1;
    }
    return ::runInlineCheckAndRecalibrate(proofer, settings.relinearize) == QDialog::Accepted ? 0 : -1;
}

namespace {

// The launcher of the settings file's wizard type; refine inks with the
// run's values (the file's tolerances, the rest the preferences' until the
// launcher takes the file's).
int dispatchWizard(WizardInitializationSettings& settings, ProgressDialog& dialog, WizardRunSettings& run)
{
    switch (settings.getWizardType()) {
    case 0: return refuseUnknownWizard(dialog);
    case 1:
        // Refine inks may offer the online ink books without a log-on.
        if (settings.getHasPantoneLiveSupport())
            InkLibraryServiceControl::instance()->useOffline();
        return runRefineInks(settings, dialog, run);
    case 2: return ChromacoreAssistantApplication::runCheckAndRecalibrate(settings, dialog);
    case 3: return ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(settings, dialog);
    default: return 0;
    }
}

} // namespace

bool writeBackRunSettings(WizardInitializationSettings& settings, const WizardRunSettings& run, int wizardType)
{
    const CAndRTolerances& t = run.tolerances;
    settings.setProoferRecalibrationSettings(t.differenceFunction, t.useAverageDE, t.averageDE, t.useMaximumDE,
                                             t.maximumDE, t.useSubstrateDE, t.substrateDE, t.usePrimariesDE,
                                             t.primariesDE, t.useGreyDE, t.greyDE);
    settings.setProoferRelinearizationSettings(t.relinearizationDeltaH, t.relinearizationDeltaE);
    if (wizardType == 3)
        settings.setMaxNrOfCycli(t.maxNrInlineCycli);
    if (settings.writeToFile())
        return true;
    logErrorStream() << "Could not write the settings file " << settings.path() << ": " << settings.writeError()
                     << '\n';
    // The run has ended: this is no failure of the start-up.
    showCriticalAlert(translateToQString("RESULT NOT WRITTEN BACK"),
                      translateToQString("THE SETTINGS FILE %1 COULD NOT BE WRITTEN BACK (%2). IT STILL HOLDS WHAT IT "
                                         "HELD BEFORE THIS RUN, NOT THE RESULT OF THE RUN.")
                          .arg(QString::fromStdString(settings.path()), QString::fromStdString(settings.writeError())));
    return false;
}

bool startupAlertsHaveAScreen(const char* platform, const char* display, const char* waylandDisplay)
{
    if (platform && *platform)
        return std::strcmp(platform, "offscreen") != 0 && std::strcmp(platform, "minimal") != 0;
    return (display && *display) || (waylandDisplay && *waylandDisplay);
}

void reportEarlyStartupFailure(int argc, char** argv, const std::string& text, bool screen)
{
    std::fprintf(stderr, "ChromacoreAssistant: %s\n", text.c_str());
    if (!screen)
        return;
    // A user who started the program from a desktop has no terminal to read.
    static int qtArgc = 0;
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        qtArgc = argc > 0 ? 1 : 0;
        app = std::make_unique<QApplication>(qtArgc, argv);
    }
    // The text catalogue comes with the resources package, which start-up
    // registers only once the application object exists: before that the
    // box would be titled with the catalogue's key. The program ends after
    // this box, so the package is not registered twice.
    if (Kestrix::Packages::GetInstance().Count() == 0 && registerResourcesPackage())
        Kestrix::Localization::Reload();
    // The terminal's line goes on after the program's name; the box's text
    // is a sentence of its own.
    QString sentence = QString::fromUtf8(text.c_str());
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"), sentence);
}

int refuseUnknownWizard(QWidget& progressDialog)
{
    progressDialog.hide();
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"), translateToQString("UNKNOWN WIZARD REQUESTED"));
    return -1;
}

bool loadQtTranslations(QTranslator& translator, const std::string& folder, const QString& localeName)
{
    return translator.load(QStringLiteral("qt_") + localeName, QString::fromUtf8(folder.c_str()), QString(), QString());
}

bool mainWindowRequested(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], kMainWindowOption) == 0)
            return true;
    return false;
}

void installToolkitTranslator()
{
    setTranslator([](const std::string& key) { return translateToQString(key, std::string()); });
}

// An open profile keeps its file open while Little CMS reads its tags on demand, and listing the colour settings
// opens every profile: a library of more profiles than the usual soft limit of 1,024 descriptors would fail to
// open the rest. The hard limit is the user's to give; the program takes all of it.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int chromacoreAssistantMain(int argc, char** argv)
{
    raiseOpenFileLimit();
    QCoreApplication::setOrganizationName("Vantrel");
    QCoreApplication::setOrganizationDomain("vantrel.example");
    QCoreApplication::setApplicationName("Chromaplan");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    auto settingsStore = std::make_unique<QSettings>();

    const std::string settingsPath = argc > 1 ? argv[1] : "";
    auto wizardSettings = std::make_unique<WizardInitializationSettings>(settingsPath);
    const bool settingsRead = wizardSettings->loadFromFile();

    const std::string logFolder = wizardSettings->getLogPath();
    if (logFolder.empty()) {
        const bool screen = startupAlertsHaveAScreen(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                     std::getenv("WAYLAND_DISPLAY"));
        if (!settingsRead && !wizardSettings->loadError().empty())
            reportEarlyStartupFailure(
                argc, argv, "the settings file " + wizardSettings->loadError() + "; nothing was done.", screen);
        else if (settingsPath.empty())
            reportEarlyStartupFailure(argc, argv,
                                      "no settings file given.\n"
                                      "Usage: ChromacoreAssistant <wizard-initialisation settings file>",
                                      screen);
        else
            reportEarlyStartupFailure(argc, argv,
                                      "the settings file " + settingsPath
                                          + " names no log folder (LogPath in [Wizard]) or cannot be read; nothing "
                                            "was done.",
                                      screen);
        return -1;
    }
    // Found here, the fault is told as the file's: later the folders made
    // in it would report it as theirs.
    if (const std::string problem = logFolderProblem(logFolder); !problem.empty()) {
        reportEarlyStartupFailure(argc, argv,
                                  "the settings file " + settingsPath + " names the log folder " + logFolder
                                      + " (LogPath in [Wizard]), which cannot be made or written (" + problem
                                      + "); nothing was done. Put a folder the program can write as LogPath in the "
                                        "section [Wizard] of the settings file.",
                                  startupAlertsHaveAScreen(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                                           std::getenv("WAYLAND_DISPLAY")));
        return -1;
    }

    setLoggingFolder(logFolder);
    auto* errorLogger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(errorLogger);
    logInfoStream() << "ChromacoreAssistant starts with " << settingsPath << '\n';
    for (const std::string& problem : wizardSettings->readProblems())
        logErrorStream() << problem << '\n';
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__())
        logErrorStream() << "A module of the program could not be initialised" << '\n';

    bool alreadyRunning = false;
    int qtArgc = argc;
    auto app = std::make_unique<ChromacoreAssistantApplication>(qtArgc, argv, &alreadyRunning, *wizardSettings);
    auto translator = std::make_unique<QTranslator>();
    QApplication::setQuitOnLastWindowClosed(true);

    int result = 0;
    // A std::shared_ptr, as the error logger's forks are.
    std::shared_ptr<ErrorLoggerFork> logWindowFork;
    if (alreadyRunning) {
        logInfoStream() << "Another instance of the program is running; this one ends" << '\n';
    } else {
        const std::string translations = resourcePath("translations");
        if (!translations.empty()) {
            // Qt's own texts are optional; the translator is installed either way.
            [[maybe_unused]] const bool loaded =
                loadQtTranslations(*translator, translations, QLocale::system().name());
            QCoreApplication::installTranslator(translator.get());
        }
        if (!registerResourcesPackage()) {
            showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                              translateToQString("COULD NOT INITIALIZE RESOURCES"));
            translator.reset();
            app.reset();
            wizardSettings.reset();
            settingsStore.reset();
            return -1;
        }
        if (settingsStore->value("EnableLogWindow").toBool()) {
            if (LogWindow::instance()) {
                logWindowFork = LogWindow::errorLoggerFork();
                errorLogger->addFork(logWindowFork);
            }
        }

        installToolkitTranslator();

        const int wizardType = wizardSettings->getWizardType();
        {
            ProgressQObject progress(static_cast<QObject*>(nullptr));
            ProgressDialog dialog(nullptr, translateToQString(progressLabel(wizardType)), QString(), nullptr);
            dialog.show();
            const int meterType = pushSettingsIntoPreferences(*wizardSettings, wizardType);

            if (app->runInitialization(&progress, &dialog) != 0) {
                showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                                  translateToQString("COULD NOT INITIALIZE"));
                result = -1;
            } else {
                if (meterType != 0) {
                    if (SpectroControl* control = SpectroControl::instance())
                        control->setPreferredSpectro(meterType, true);
                    logInfoStream() << "Preferred measuring instrument: " << Measure::Meter::meterName(meterType)
                                    << '\n';
                }
                if (mainWindowRequested(argc, argv)) {
                    // The library's window instead of a wizard; no wizard
                    // result to write back.
                    dialog.hide();
                    Application::instance()->openNewWindow();
                    result = QApplication::exec() == 0 ? 0 : -1;
                } else {
                    WizardRunSettings run = WizardRunSettings::fromPreferences();
                    const bool recalibration = wizardType == 2 || wizardType == 3;
                    if (!recalibration)
                        takeRecalibrationSettings(*wizardSettings, run);
                    result = dispatchWizard(*wizardSettings, dialog, run);
                    // The recalibration launchers left the file's tolerances,
                    // and what the run saved there, in the preferences.
                    if (recalibration)
                        run.tolerances = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
                    if (!writeBackRunSettings(*wizardSettings, run, wizardType))
                        result = -1;
                    // A run that failed, or could not keep what it made,
                    // ends as failed and says why.
                    if (const std::string why = runFailureText(); !why.empty()) {
                        logErrorStream() << "The run failed: " << why << '\n';
                        std::fprintf(stderr, "ChromacoreAssistant: the run failed: %s\n", why.c_str());
                        result = -1;
                    }
                }
            }

            if (logWindowFork)
                errorLogger->removeFork(logWindowFork);
            // A proof job's threads let go of the job (and it of its
            // workflow, which speaks to the proof server) as soon as the job
            // ends, and of one the server still prints from its accepted
            // preview when told: they end before the services and libraries
            // they use do.
            VynConnectModel::instance().letGoOfJobs();
            if (!VynJob::waitForThreads(std::chrono::seconds(5)))
                logErrorStream() << "Proof jobs were still running when the program ended" << '\n';
            Application::shutdownServices();
        }
        LogWindow::destroyInstance();
    }

    translator.reset();
    app.reset();
    endImportedLibraries();
    LoggingFolderSetting::reset();
    logInfoStream() << "ChromacoreAssistant ends with " << result << '\n';
    if (!writeRunOutcomeFile())
        std::fprintf(stderr, "ChromacoreAssistant: the outcome file %s cannot be written: %s\n",
                     std::getenv(kRunOutcomeFileVariable), std::strerror(errno));
    wizardSettings.reset();
    settingsStore.reset();
    // A restart asked for from the main window goes on in this process.
    Application::relaunchIfRestartRequested();
    return result;
}
