// The shared state of one process, private to the library.
#pragma once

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
    ~ProcessData();
    void inkToLab(const double* coverage, double lab[3]) const;
};

std::shared_ptr<ProcessData> findProcess(const char* name);
std::shared_ptr<ProcessData> processOf(const TProc* proc);
std::shared_ptr<ProcessData> newInkProcess(const TInk* const* inks, int count, std::string* name);

} // namespace huecore
