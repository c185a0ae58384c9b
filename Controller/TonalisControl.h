// The control of the curves module: the one object that knows where the
// separately installed curve-management product lies and which curve folder
// it is to work on. The start-up makes it once, right after the curve
// library.
#pragma once

#include <functional>
#include <string>

class TonalisControl
{
public:
    // Makes the control unless it exists; a standard exception from making
    // it goes to the error stream. Whether the control exists afterwards.
    static bool create();
    // Null before create() succeeded.
    static TonalisControl* instance();

    bool isInstalled() const { return !m_installationFolder.empty(); }
    const std::string& installationFolder() const { return m_installationFolder; }
    // The curve-settings folder of the colour-settings control when made.
    const std::string& curveFolder() const { return m_curveFolder; }

    // How the installation folder is found; the environment search unless
    // replaced (for tests).
    using InstallationLookup = std::function<std::string()>;
    static void setInstallationLookup(InstallationLookup lookup);

    TonalisControl(const TonalisControl&) = delete;
    TonalisControl& operator=(const TonalisControl&) = delete;

private:
    TonalisControl();

    std::string m_installationFolder;
    std::string m_curveFolder;
};

// The installation: the first of the variables ZQ_PROG_ARCWISE_V999,
// ...V990, V989, ... down to V010 that names an existing folder; empty when
// none does.
std::string findTonalisInstallation();

// The curves module's control, made once; false when it could not be made.
bool createCurvesControl();
