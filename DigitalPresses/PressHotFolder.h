// What the press wizards' print pages tell the user of a chart's way into
// the press's hot folder: a folder the press's front end does not serve, a
// hand-over that failed, and a print that would send nothing.
#pragma once

#include <stdexcept>
#include <string>

class DigitalPressModel;

// The press's hot folder; raises the user's text when it cannot be reached:
// the hand-over's own "Hotfolder does not exist", then the folder and what
// to do. A folder that is not there is one the front end does
// not serve now: making it here would only fill a local folder nobody
// prints from.
std::string reachableHotFolder(const DigitalPressModel* press);

// The user's text of a hand-over into the hot folder that failed: the
// hand-over's own reason ("Error copying file"), then the folder and what to
// do; the reason also goes to the error log.
std::runtime_error handOverFailed(const std::string& hotFolder, const std::string& reason);

// The user's text of a print whose page selection holds no page of the
// chart: nothing would go to the press.
std::runtime_error noChosenPageInChart(const std::string& chartName);
