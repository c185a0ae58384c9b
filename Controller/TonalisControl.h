// The control of the curves module: the one object that knows where the
// separately installed curve-management product lies and which curve folder
// it is to work on. The start-up makes it once, right after the curve
// library.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HotFolderSet;

class TonalisControl
{
public:
    // Makes the control unless it exists; a standard exception from making
    // it goes to the error stream. Whether the control exists afterwards.
    static bool create();
    // Null before create() succeeded.
    static TonalisControl* instance();
    ~TonalisControl();

    // Emitted on the GUI thread when a watched curve folder changed.
    boost::signals2::signal<void()> curvesChanged;

    bool isInstalled() const { return !m_installationFolder.empty(); }
    const std::string& installationFolder() const { return m_installationFolder; }
    // The curve-settings folder of the colour-settings control when made.
    const std::string& curveFolder() const { return m_curveFolder; }

    // How the installation folder is found; the environment search unless
    // replaced (for tests).
    // Starts the curve editor detached on the curve folder; false when the
    // product is not installed, its editor is no executable file or the
    // start failed. The editor gets its settings in its own environment
    // only: the program's environment is never changed.
    bool startEditor();
    // The editor's program, arguments and working folder.
    std::string editorProgram() const;
    std::vector<std::string> editorArguments() const;
    std::string editorWorkingFolder() const;

    // Watches the curve folder and its "refdgc" sub-folder every five
    // seconds, or stops; false without a curve folder or when either
    // folder cannot be watched (then nothing is watched).
    bool setWatching(bool on);
    bool isWatching() const { return m_watcher != nullptr; }
    // The poll interval of the next watcher (for tests).
    static void setWatchInterval(unsigned int milliseconds);

    using InstallationLookup = std::function<std::string()>;
    static void setInstallationLookup(InstallationLookup lookup);

    TonalisControl(const TonalisControl&) = delete;
    TonalisControl& operator=(const TonalisControl&) = delete;

private:
    TonalisControl();

    std::string m_installationFolder;
    std::string m_curveFolder;
    boost::shared_ptr<HotFolderSet> m_watcher;
    boost::signals2::scoped_connection m_folderChanged;
    boost::signals2::scoped_connection m_fileReady;
    boost::signals2::scoped_connection m_fileRemoved;
};

// The installation: the first of the variables ZQ_PROG_ARCWISE_V999,
// ...V990, V989, ... down to V010 that names an existing folder; empty when
// none does.
std::string findTonalisInstallation();

// The curves module's control, made once; false when it could not be made.
bool createCurvesControl();
