// The shared state of one process, private to the library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct TInk;
struct TProc;

namespace huecore {

struct ProcessData {
    std::string name;
    int channels = 0;
    std::vector<double> filters; // ink model: 3 XYZ factors per ink; empty for file profiles
    std::vector<std::string> inkNames, inkGroups; // empty for file profiles
    void* profile = nullptr;     // cmsHPROFILE, null beyond the ICC ink limit
    // Profiles of a colour-settings database: the folder they live in (empty
    // for generated and built-in processes) and what their sidecar says.
    std::string databaseFolder;
    std::string type;
    bool icc = true;
    std::map<std::string, std::string> sidecar;
    ~ProcessData();
    void inkToLab(const double* coverage, double lab[3]) const;
};

std::shared_ptr<ProcessData> findProcess(const char* name);
std::shared_ptr<ProcessData> processOf(const TProc* proc);
std::shared_ptr<ProcessData> newInkProcess(const TInk* const* inks, int count, std::string* name);

} // namespace huecore

struct TProc {
    std::shared_ptr<huecore::ProcessData> data;
};
