// Makes a small colour-settings folder for tests and the demo: monitor
// profiles, print profiles from the subtractive ink model, strategies and a
// device link that reference them.
#pragma once

#include <ctime>
#include <string>

namespace huecore {

// Fills cmsFolder (created when missing) and creates dgcFolder. False with
// a reason in error when a file cannot be written.
bool buildColourSettings(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error);

// The same folder with what the demo's settings name besides: the monitor
// profile "demo-monitor", the ink book "designer" and the strategy
// "Demo strategy".
bool buildDemoColourSettings(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error);

// The demo's whole world on top of the demo folder: the proofers' output
// profiles and strategies that match them, spot colours in and out of the
// proofers' gamut, overprint-chart layouts, dot-gain curves, an ink
// limitation and a press front end with one press of two configurations,
// whose hot folder is the folder "hotfolder" beside cmsFolder.
bool buildDemoWorld(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error);

// The date a profile's sidecar gives a profile made at `when`
// (" 5 Mar 13 at 09:07:05", local time; English month names, whatever the
// locale); empty when the time has no local form.
std::string profileDate(std::time_t when);

} // namespace huecore

namespace huecore {

// Adds the print profile `name` to a colour-settings folder: the ICC profile
// of the library process `process` (e.g. "crom_offs", "cmykog") and the
// sidecar text as given (format, type, inks, paper linearisation ...).
bool addProcessProfile(const std::string& cmsFolder, const std::string& name, const std::string& process,
                       const std::string& sidecar, std::string* error);

} // namespace huecore

namespace huecore {

// How much a large library holds (see buildLargeLibrary).
struct LargeLibrarySize
{
    int inkBooks = 50;
    int inksPerBook = 200;
    int profiles = 2000;
    int strategies = 500;
};

// The demo's world with a large library on top, the same on every run: ink
// books of spot colours ("Bench Book 01" ... with inks "Tone 01-001" ...),
// print profiles ("Bench Press 0001" ..., one ICC profile shared by all of
// them) and strategies ("Bench Strategy 001" ...) from the offset profile to
// them, each naming two inks of the books.
bool buildLargeLibrary(const std::string& cmsFolder, const std::string& dgcFolder, const LargeLibrarySize& size,
                       std::string* error);

} // namespace huecore
