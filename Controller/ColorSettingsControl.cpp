// The colour-settings control: finding the two data folders of the
// colour-management library, loading it once, and the display link.
#include "Controller/ColorSettingsControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/Application.h"
#include "Controller/LayoutChart.h"
#include "View/TranslatedTexts.h"
#include "Controller/WorkflowServerAccess.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Models/ColorLibraryContext.h"
#include "Models/LayoutModel.h"
#include "Preferences/ColorSettingsPreferences.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>

namespace {

// Finds the two data folders of the colour library, the CMS one and the DGC one, from the source
// chosen in the preferences, then loads the library and builds the link from Lab to the display.
// The folder lookup comes in two forms: resolveFolders reports through status codes,
// determineFolders through alerts and a return code. loadCMS then takes the folders, and once the
// library is loaded it lives in ColorLibraryContext, where the other methods fetch it. The control
// itself keeps just the two folder names, which stay unset until a load succeeds.
const char* const kCmsVariable = "ZQ_DATA_CMS_V010";
const char* const kDgcVariable = "ZQ_DATA_DGC_V010";
// The share names serve the RemoteMachine source, the variables above the Local one.
const char* const kCmsShare = "zq_data_cms_v010";
const char* const kDgcShare = "zq_data_dgc_v010";

std::unique_ptr<ColorSettingsControl>& theControl()
{
    // A static local is built on first use, and as it holds a pointer, destroy can empty it and
    // instance can fill it again.
    static std::unique_ptr<ColorSettingsControl> control;
    return control;
}

void critical(const char* title, const char* message)
{
    showCriticalAlert(translateToQString(title), translateToQString(message));
}

void criticalWithFolder(const char* message, const std::string& folder)
{
    // The message must contain %1, which the folder replaces. Width 0 means no padding, so the
    // fill character has no effect.
    showCriticalAlert(translateToQString("INITIALIZATION ERROR"),
                      translateToQString(message).arg(QString::fromUtf8(folder.c_str()), 0, QChar(' ')));
}

// On failure out keeps its old value, so callers must go by the result.
bool environmentFolder(const char* variable, std::string& out)
{
    std::string value;
    if (!getenv_utf8(variable, value))
        return false;
    out = value;
    return true;
}

// A machine or share name that can stand as one path element: letters,
// digits, '-', '_' and '.', not only dots.
bool isPlainName(const std::string& name)
{
    // Refusing names made of dots alone keeps ".." from climbing out of the share root:
    // "press-1.local" passes, ".." and "a/b" do not.
    if (name.empty() || name.size() > 253 || name.find_first_not_of('.') == std::string::npos)
        return false;
    // The cast is needed because isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// Any kind of entry counts; a failing status query counts as missing.
bool entryExists(const std::string& path)
{
    // The overload with an error code reports a failing query through ec instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), ec) && !ec;
}

} // namespace

ColorSettingsControl* ColorSettingsControl::instance()
{
    if (!theControl())
        theControl().reset(new ColorSettingsControl);
    return theControl().get();
}

void ColorSettingsControl::destroy()
{
    // Pointers obtained from instance dangle after this, and the stored folder names go with the
    // control.
    theControl().reset();
    ColorLibraryContext::destroyInstance();
}

TCMSLibraryPtr ColorSettingsControl::cmsLibrary() const { return ColorLibraryContext::instance().library(); }

TCMSLibraryPtr ColorSettingsControl::loadCMS(const std::string& cmsFolderIn, const std::string& dgcFolderIn)
{
    // While a library is loaded, a further call returns it and ignores the folders passed in, so
    // new folders have no effect on it.
    if (TCMSLibraryPtr loaded = cmsLibrary()) {
        logErrorStream() << "ColorSettingsControl::loadCMS(), ZQCMS already initialized" << '\n';
        return loaded;
    }
    // Absolute, so that the names the library makes from its folder stay
    // valid and are accepted where a full path is required (the demo's
    // settings file names its folders relative to where it runs).
    const auto absolute = [](const std::string& folder) {
        std::error_code ec;
        const std::filesystem::path made =
            folder.empty() ? std::filesystem::path() : std::filesystem::absolute(folder, ec);
        // An empty folder stays empty here and below, since a slash added to it would name the
        // root directory. Run from /opt/app, "data/cms" becomes "/opt/app/data/cms" and then
        // "/opt/app/data/cms/". If the path cannot be made absolute, the text given is used.
        return ec || made.empty() ? folder : made.string();
    };
    const std::string cmsFolder = withTrailingBackslash(absolute(cmsFolderIn));
    const std::string dgcFolder = withTrailingBackslash(absolute(dgcFolderIn));
    logInfoStream() << "Initializing CMS." << '\n';
    logInfoStream() << "CMS folder = " << cmsFolder << '\n';
    logInfoStream() << "DGC folder = " << dgcFolder << '\n';

    // A failed load returns before any member or the context is changed, so the folder getters
    // answer as they did before.
    TCMSLibraryPtr library = TCMS_Init(cmsFolder.c_str(), dgcFolder.c_str(), nullptr, false, false);
    if (!library) {
        logErrorStream() << "Failed to init CMS: " << lastErrorText() << '\n';
        critical("INITIALIZATION ERROR", "COULD NOT INITIALIZE CHROMACORE");
        return TCMSLibraryPtr();
    }
    m_cmsFolder = cmsFolder;
    m_dgcFolder = dgcFolder;
    TandemaCalculator::pscalc_setCMSRoot(cmsFolder, 0);
    // This must come before setMonitorProfile below, which fetches the library from the context.
    ColorLibraryContext::instance().setLibrary(library);
    auto prefs = ColorSettingsPreferences::instance();
    const int formula = prefs->differenceFunction();
    prefs->setDifferenceFunction(formula);
    ColorLibraryContext::instance().setDeltaEFormula(formula);
    // The result is not looked at: without a display link the user has seen an alert, but the load
    // still counts as successful.
    setMonitorProfile(prefs->monitorProfile());
    LayoutModel::setChartGenerator(layoutChartProvider);
    return library;
}

bool ColorSettingsControl::colorSettingsFolder(std::string& out) const
{
    // The folder is written in any case; the result says whether a library is loaded, whereas
    // curveSettingsFolder goes by whether its folder is empty.
    out = m_cmsFolder;
    return static_cast<bool>(cmsLibrary());
}

bool ColorSettingsControl::curveSettingsFolder(std::string& out) const
{
    out = m_dgcFolder;
    return !m_dgcFolder.empty();
}

bool ColorSettingsControl::setMonitorProfile(const std::string& name)
{
    const TCMSLibraryPtr library = cmsLibrary();
    TProc* lab = TCMS_ProcLabNew(library, 5000.0);
    if (!lab) {
        critical("ERROR", "FAILED TO OPEN DEFAULT LAB PROFILE");
        return false;
    }
    TProc* monitor = TCMS_ProcDBNew(library, name.c_str());
    if (monitor) {
        // The preference is stored only when the named profile opened. The fallback below leaves
        // it alone, so the same name is tried again at the next load.
        ColorSettingsPreferences::instance()->setMonitorProfile(name);
    } else {
        showWarningAlert(translateToQString("MESSAGE"),
                         translateToQString("COULD NOT FIND MONITOR PROFILE '%1', USING DEFAULT MONITOR PROFILE.")
                             .arg(QString::fromUtf8(name.c_str()), 0, QChar(' ')));
        monitor = TCMS_ProcDBNew(library, ColorSettingsPreferences::defaultMonitorProfile().c_str());
        if (!monitor) {
            critical("ERROR", "FAILED TO OPEN DEFAULT MONITOR PROFILE");
            // The Lab profile is already open here, so this exit has to release it.
            TCMS_ProcKill(lab);
            return false;
        }
    }
    TCMS::ProcLinkPar parameters;
    parameters.quality = 5;
    TProcLink* link = TCMS_ProcLinkNew(library, "dic", lab, monitor, parameters);
    // Both profiles are released before the link is checked, which covers success and failure
    // alike.
    TCMS_ProcKill(lab);
    TCMS_ProcKill(monitor);
    if (!link) {
        critical("ERROR", "FAILED TO CREATE MONITOR DEVICE LINK");
        return false;
    }
    ColorLibraryContext::instance().setLabToRgbLink(link);
    return true;
}

void ColorSettingsControl::setDifferenceFunction(int formula)
{
    // Preference and context must change together, or the stored formula and the one in use would
    // differ until the next load.
    ColorSettingsPreferences::instance()->setDifferenceFunction(formula);
    ColorLibraryContext::instance().setDeltaEFormula(formula);
}

ColorSettingsFolders ColorSettingsControl::resolveFolders(ColorSettingsPreferences& prefs, Progress* parent)
{
    // Shows no alert and does not check that the folders exist. The status codes are 1 for a
    // failed login, 2 for a folder the server did not give, 3 for a variable that is not set and 4
    // for an unusable machine name.
    Progress progress(parent);
    ColorSettingsFolders f;
    switch (prefs.source()) {
    case WorkflowServer: {
        const WorkflowServerAccess server = workflowServerAccess();
        progress.setText(localizeKey("CONNECTING TO VANTREL SERVER..."));
        if (server.login() != 0) {
            f.cmsStatus = f.dgcStatus = 1;
            break;
        }
        progress.setValue(50);
        progress.setText(localizeKey("GETTING COLOR SETTINGS FOLDER FROM VANTREL SERVER..."));
        if (!server.colorSettingsFolder(f.cmsFolder, false))
            f.cmsStatus = 2;
        progress.setValue(75);
        progress.setText(localizeKey("GETTING CURVE SETTINGS FOLDER FROM VANTREL SERVER..."));
        if (!server.curveFolder(f.dgcFolder, false))
            f.dgcStatus = 2;
        break;
    }
    case RemoteMachine: {
        const std::string machine = prefs.remoteMachine();
        f.cmsFolder = remoteSharePath(machine, kCmsShare);
        f.dgcFolder = remoteSharePath(machine, kDgcShare);
        // A machine name that cannot stand in a path is no usable machine.
        if (f.cmsFolder.empty() || f.dgcFolder.empty()) {
            // An empty name gets status 4 too, but is not logged.
            if (!machine.empty())
                logErrorStream() << "Remote machine name is not a plain host name: " << machine << '\n';
            f.cmsStatus = f.dgcStatus = 4;
        }
        break;
    }
    case ExplicitFolders:
        f.cmsFolder = prefs.cmsFolderPath();
        f.dgcFolder = prefs.dgcFolderPath();
        break;
    case Local:
        if (!environmentFolder(kCmsVariable, f.cmsFolder))
            f.cmsStatus = 3;
        if (!environmentFolder(kDgcVariable, f.dgcFolder))
            f.dgcStatus = 3;
        break;
    default: break;
    }
    progress.setValue(100);
    return f;
}

const char* ColorSettingsControl::cmsFolderVariable() { return kCmsVariable; }
const char* ColorSettingsControl::dgcFolderVariable() { return kDgcVariable; }

// Returns 0 when both folders were found and exist, 1 when the server login failed and 2
// otherwise. The folders may be filled in even when the result is not 0.
int ColorSettingsControl::determineFolders(std::string& cmsFolder, std::string& dgcFolder, Progress* parent)
{
    Progress progress(parent);
    auto prefs = ColorSettingsPreferences::instance();
    bool cmsSet = false;
    bool dgcSet = false;
    switch (prefs->source()) {
    case WorkflowServer: {
        const WorkflowServerAccess server = workflowServerAccess();
        progress.setText(localizeKey("CONNECTING TO VANTREL SERVER..."));
        if (server.login() != 0) {
            showWarningAlert(translateToQString("MESSAGE"), translateToQString("COULD NOT LOGIN TO VANTREL SERVER."));
            progress.setValue(100);
            return 1;
        }
        progress.setValue(50);
        cmsSet = server.colorSettingsFolder(cmsFolder, true);
        if (!cmsSet)
            showWarningAlert(translateToQString("MESSAGE"),
                             translateToQString("COULD NOT GET COLOR SETTINGS FOLDER FROM VANTREL SERVER."));
        // Asked for even if the first folder failed, so the user hears about both.
        dgcSet = server.curveFolder(dgcFolder, true);
        if (!dgcSet)
            showWarningAlert(translateToQString("MESSAGE"),
                             translateToQString("COULD NOT GET CURVE SETTINGS FOLDER FROM VANTREL SERVER."));
        break;
    }
    case RemoteMachine: {
        // A machine name that cannot stand in a path gives folders that
        // never exist: they are reported by name and not looked for.
        const std::string machine = prefs->remoteMachine();
        const std::string cms = remoteSharePath(machine, kCmsShare);
        const std::string dgc = remoteSharePath(machine, kDgcShare);
        // The substitute path is for the message alone: machine "a/b" is reported as
        // "//a/b/zq_data_cms_v010".
        cmsFolder = cms.empty() ? "//" + machine + "/" + kCmsShare : cms;
        dgcFolder = dgc.empty() ? "//" + machine + "/" + kDgcShare : dgc;
        cmsSet = dgcSet = true;
        // Testing one path is enough, as both are built from the same machine name and the share
        // names are fixed.
        if (cms.empty()) {
            criticalWithFolder("COLOR SETTINGS FOLDER DOES NOT EXIST: %1", cmsFolder);
            progress.setValue(100);
            return 2;
        }
        break;
    }
    case ExplicitFolders:
        cmsFolder = prefs->cmsFolderPath();
        dgcFolder = prefs->dgcFolderPath();
        cmsSet = dgcSet = true;
        break;
    case Local:
        cmsSet = environmentFolder(kCmsVariable, cmsFolder);
        if (!cmsSet)
            critical("INITIALIZATION ERROR", "COULD NOT GET LOCAL COLOR SETTINGS FOLDER FROM ENVIRONMENT.");
        dgcSet = environmentFolder(kDgcVariable, dgcFolder);
        if (!dgcSet)
            critical("INITIALIZATION ERROR", "COULD NOT GET LOCAL CURVE SETTINGS FOLDER FROM ENVIRONMENT.");
        break;
    default: break;
    }
    // Only a folder that was obtained is checked, so one already reported above gets no second
    // alert. A missing CMS folder returns at once, and the curve folder is then not checked.
    if (cmsSet && !entryExists(cmsFolder)) {
        criticalWithFolder("COLOR SETTINGS FOLDER DOES NOT EXIST: %1", cmsFolder);
        progress.setValue(100);
        return 2;
    }
    if (dgcSet && !entryExists(dgcFolder)) {
        criticalWithFolder("CURVE SETTINGS FOLDER DOES NOT EXIST: %1", dgcFolder);
        progress.setValue(100);
        return 2;
    }
    progress.setValue(100);
    // An unknown source leaves both flags false and ends here with 2.
    return cmsSet && dgcSet ? 0 : 2;
}

std::pair<bool, bool> ColorSettingsControl::testRemoteMachine(const std::string& machine)
{
    // Both shares are tested before returning, so a failure of the first does not hide the state
    // of the second.
    const bool cms = checkRemoteShare(machine, kCmsShare);
    const bool dgc = checkRemoteShare(machine, kDgcShare);
    return {cms, dgc};
}

std::string withTrailingBackslash(const std::string& folder)
{
    // Either kind of slash at the end is accepted, but the one added is a forward slash.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + '/';
}

std::string remoteSharePath(const std::string& machine, const std::string& share)
{
    if (!isPlainName(machine) || !isPlainName(share))
        return std::string();
    std::string root;
    // A variable that is set but empty counts as unset. With the default root, machine "press1"
    // gives "/net/press1/zq_data_cms_v010".
    if (!getenv_utf8("ZQ_NETWORK_SHARES", root) || root.empty())
        root = "/net";
    return appendPath(appendPath(root, machine), share);
}

bool checkRemoteShare(const std::string& machine, const std::string& share)
{
    const std::string path = remoteSharePath(machine, share);
    if (path.empty())
        return false;
    // A connection is tried only when the directory cannot already be reached.
    return isExistingDirectory(path) || connectNetworkShare(path, "", "");
}
