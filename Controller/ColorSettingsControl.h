// The process-wide owner of the colour-management library: where its two
// folders lie (colour settings and dot-gain curves), loading it once from
// them, and the display link and colour-difference formula the rest of the
// program reads from the colour-library context.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <utility>

class ColorSettingsPreferences;
class Progress;

// Status of a folder: 0 found (or nothing to do), 1 the workflow server
// refused the logon, 2 the workflow server did not give the folder, 3 the
// environment variable is not set, 4 no remote machine is configured.
struct ColorSettingsFolders
{
    int cmsStatus = 0;
    std::string cmsFolder;
    int dgcStatus = 0;
    std::string dgcFolder;
};

class ColorSettingsControl
{
public:
    // Where the colour settings come from ("ColorSettingsSource").
    enum Source {
        Local = 0,
        WorkflowServer = 1,
        RemoteMachine = 2,
        ExplicitFolders = 3
    };

    // Never null; made with two empty folders on first use.
    static ColorSettingsControl* instance();
    // Deletes the control and empties the colour-library context.
    static void destroy();

    // Loads the library once; a later call returns it and ignores its
    // arguments. Null on failure (with an alert).
    TCMSLibraryPtr loadCMS(const std::string& cmsFolder, const std::string& dgcFolder);
    TCMSLibraryPtr cmsLibrary() const;
    // The colour-settings folder; true when the library is loaded.
    bool colorSettingsFolder(std::string& out) const;
    // The curve folder; true when it is not empty.
    bool curveSettingsFolder(std::string& out) const;
    // Builds and installs the Lab-to-monitor display link.
    bool setMonitorProfile(const std::string& name);
    void setDifferenceFunction(int formula);

    // Works the folders out from the given preferences, without alerts.
    static ColorSettingsFolders resolveFolders(ColorSettingsPreferences& prefs, Progress* parent);
    // From the current preferences, checked, with alerts: 0 both folders
    // set and present, 1 the workflow-server logon failed, 2 otherwise.
    static int determineFolders(std::string& cmsFolder, std::string& dgcFolder, Progress* parent);
    // Whether the colour-settings and the curve share of a machine are
    // reachable.
    static std::pair<bool, bool> testRemoteMachine(const std::string& machine);
    // The environment variables that name the two folders on this computer.
    static const char* cmsFolderVariable();
    static const char* dgcFolderVariable();

    ColorSettingsControl(const ColorSettingsControl&) = delete;
    ColorSettingsControl& operator=(const ColorSettingsControl&) = delete;

private:
    ColorSettingsControl() = default;

    std::string m_cmsFolder;
    std::string m_dgcFolder;
};

// The folder with a trailing separator; empty stays empty, and one that
// already ends in '/' or '\' gets no second one.
std::string withTrailingBackslash(const std::string& folder);
// The local path of a share of another machine: the machine's folder below
// the mount root of network shares ("ZQ_NETWORK_SHARES", else "/net").
// Empty when the machine or share name is not a plain name.
std::string remoteSharePath(const std::string& machine, const std::string& share);
// True when the share of the machine is an existing folder, else whether it
// could be connected.
bool checkRemoteShare(const std::string& machine, const std::string& share);
