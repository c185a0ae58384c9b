#include "DigitalPresses/PressHotFolder.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Models/DigitalPressModel.h"

#include <ostream>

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
    if (folder.empty() || !isExistingDirectory(folder))
        throw std::runtime_error(
            localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.", {"%1", folder}, std::string()));
    return folder;
}

std::runtime_error handOverFailed(const std::string& hotFolder, const std::string& reason)
{
    logErrorStream() << "Could not hand the chart over: " << reason << '\n';
    return std::runtime_error(localizeReplace1("THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
                                               {"%1", hotFolder}, std::string()));
}

std::runtime_error noChosenPageInChart(const std::string& chartName)
{
    logErrorStream() << "No page chosen in the print settings is a page of the chart: " << chartName << '\n';
    return std::runtime_error(localizeReplace1("NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.",
                                               {"%1", chartName}, std::string()));
}
