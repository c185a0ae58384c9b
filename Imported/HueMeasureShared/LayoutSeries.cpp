// The series structure of a chart: which device fields it has and how each
// is stepped, read from the chart file through the Little CMS IT8 parser.
#include "Imported/HueMeasureShared/Layouts.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

bool isDeviceField(const char* name)
{
    static const char* const kNotDevice[] = {"SAMPLE_ID", "SAMPLE_NAME", "SAMPLE_LOC", "LAB_", "XYZ_",
                                             "SPECTRAL_", "STDEV_",      "MEAN_DE",    "RGB_"};
    for (const char* prefix : kNotDevice)
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return false;
    return true;
}

} // namespace

int TCMS_LayoutGetKeysAndSeries(const std::string& chartPath, std::vector<std::string>& keys,
                                std::vector<int>& channels, std::vector<int>& levels, std::vector<double>& first,
                                std::vector<double>& last)
{
    keys.clear();
    channels.clear();
    levels.clear();
    first.clear();
    last.clear();
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, chartPath.c_str());
    if (!it8)
        return -1;
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    for (int f = 0; f < fields && names; ++f) {
        if (!names[f] || !isDeviceField(names[f]))
            continue;
        std::set<long> distinct;
        double low = 0.0, high = 0.0;
        for (int r = 0; r < rows; ++r) {
            const double v = cmsIT8GetDataRowColDbl(it8, r, f);
            distinct.insert(std::lround(v * 1000.0));
            low = r == 0 ? v : std::min(low, v);
            high = r == 0 ? v : std::max(high, v);
        }
        channels.push_back(int(keys.size()));
        keys.emplace_back(names[f]);
        levels.push_back(int(distinct.size()));
        first.push_back(low);
        last.push_back(high);
    }
    cmsIT8Free(it8);
    return keys.empty() || rows <= 0 ? -1 : 0;
}
