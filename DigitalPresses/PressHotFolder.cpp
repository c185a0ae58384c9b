#include "DigitalPresses/PressHotFolder.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Models/DigitalPressModel.h"

#include <ostream>

namespace {

// The hand-over's own words of what failed, then the press's sentence of
// the folder and what to do: one sentence after the other.
std::string followedBy(const std::string& cause, const std::string& sentence)
{
    std::string text = cause;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    if (text.empty())
        return sentence;
    const char last = text.back();
    return text + (last == '.' || last == '!' || last == '?' || last == ':' ? " " : ". ") + sentence;
}

constexpr const char* kNoHotFolder = "Hotfolder does not exist";

std::string unreachableText(const std::string& folder)
{
    return followedBy(kNoHotFolder, localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
                                                     {"%1", folder}, std::string()));
}

} // namespace

std::string reachableHotFolder(const DigitalPressModel* press)
{
    std::string folder;
    if (press) {
        try {
            folder = press->hotfolderPath();
        } catch (const std::exception&) {
            // The URL names the folder the user knows when no path comes of it.
            folder = press->hotfolderUrl();
        }
    }
    if (folder.empty() || !isExistingDirectory(folder)) {
        logErrorStream() << "Hot folder does not exist: " << folder << '\n';
        throw std::runtime_error(unreachableText(folder));
    }
    return folder;
}

std::runtime_error handOverFailed(const std::string& hotFolder, const std::string& reason)
{
    logErrorStream() << "Could not hand the chart over: " << reason << '\n';
    // The folder went away after it was found: told as a folder not there.
    if (reason == kNoHotFolder)
        return std::runtime_error(unreachableText(hotFolder));
    return std::runtime_error(
        followedBy(reason, localizeReplace1("THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
                                            {"%1", hotFolder}, std::string())));
}

std::runtime_error noChosenPageInChart(const std::string& chartName)
{
    logErrorStream() << "No page chosen in the print settings is a page of the chart: " << chartName << '\n';
    return std::runtime_error(localizeReplace1("NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.",
                                               {"%1", chartName}, std::string()));
}
