// The shared state of one process, private to the library.
#pragma once

#include <boost/shared_ptr.hpp>

#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TInk;
struct TProc;
struct TCMSLibrary;

namespace huecore {

// The colour-settings folder processes are read from: the one set with
// TCMS_SetSettingsFolder, else the logical name ZQ_COLOR_SETTINGS.
std::string colourSettingsFolder();

struct ProcessData
{
    std::string name;
    int channels = 0;
    std::vector<double> filters;                  // ink model: 3 XYZ factors per ink; empty for file profiles
    std::vector<std::string> inkNames, inkGroups; // empty for file profiles
    void* profile = nullptr;                      // cmsHPROFILE, null beyond the ICC ink limit
    // Profiles of a colour-settings database: the folder they live in (empty
    // for generated and built-in processes) and what their sidecar says.
    std::string databaseFolder;
    std::string type;
    bool icc = true;
    std::map<std::string, std::string> sidecar;
    // Lab processes: the white their colours are relative to (XYZ, Y = 1).
    double labWhite[3] = {0.0, 0.0, 0.0};
    // The library illuminant the colours of a made process refer to when the
    // caller names no white (0: D50).
    int illuminant = 0;
    // Opened from a package and not saved yet: sidecar changes stay here,
    // and so do the measurements the package carries (the text of a
    // profile's ".meas.txt", empty when it has none), which its save stores.
    bool detached = false;
    std::string measurements;
    std::shared_ptr<void> cache; // answers handed out as pointers, kept alive here
    ~ProcessData();
    void inkToLab(const double* coverage, double lab[3]) const;
};

std::shared_ptr<ProcessData> findProcess(const char* name);
// A profile of the colour settings, once opened, is found by its name too,
// so a refinement of that process opens it by the name it keeps.
void rememberProcess(const std::string& name, const std::shared_ptr<ProcessData>& process);
// A "1"/"0" entry of the sidecar of a database profile: unset when the
// sidecar lacks it, missing when there is no such profile.
bool profileFlag(const boost::shared_ptr<TCMSLibrary>& library, const char* name, const char* key, bool unset,
                 bool missing);
std::shared_ptr<ProcessData> processOf(const TProc* proc);
// Solves the n x n system a x = b in place (partial pivoting); false when
// singular.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n);
// Finds the coverages (0..1) whose Lab through forward is closest to the
// target, preferring little ink: damped Gauss-Newton from guess, which takes
// the answer so that the next, neighbouring target starts warm.
void invertToLab(const std::function<void(const double*, double*)>& forward, int channels, const double target[3],
                 std::vector<double>& guess, double* coverage, int iterations);
std::shared_ptr<ProcessData> newInkProcess(const TInk* const* inks, int count, std::string* name);

} // namespace huecore

struct TProc
{
    std::shared_ptr<huecore::ProcessData> data;
};
