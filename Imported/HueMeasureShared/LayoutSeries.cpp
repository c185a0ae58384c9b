// The series structure of a chart: which device fields it has and how each
// is stepped, read from the chart file through the Little CMS IT8 parser.
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueKernelShared/CNumbers.h"

#include "Imported/HueKernelShared/Cgats.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <locale.h>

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

// Our charts may leave out NUMBER_OF_FIELDS, which the IT8 parser needs:
// it is counted from the data format when missing.
std::string withFieldCount(const std::string& text)
{
    if (text.find("NUMBER_OF_FIELDS") != std::string::npos)
        return text;
    const std::size_t begin = text.find("BEGIN_DATA_FORMAT");
    const std::size_t end = text.find("END_DATA_FORMAT");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return text;
    std::istringstream fields(text.substr(begin + 17, end - begin - 17));
    int count = 0;
    for (std::string field; fields >> field;)
        ++count;
    return text.substr(0, begin) + "NUMBER_OF_FIELDS " + std::to_string(count) + "\n" + text.substr(begin);
}

// Charts are small; a larger file is not a chart.
constexpr std::streamsize kMaxChartBytes = 64 << 20;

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
    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(chartPath, kMaxChartBytes, text, why);
    if (read != WideFile::RegularFileRead::Ok) {
        error_set(("cannot read the chart " + WideFile::RegularFileProblem(chartPath, read, why)).c_str());
        return -1;
    }
    if (text.empty()) {
        error_set(("cannot read the chart " + chartPath).c_str());
        return -1;
    }
    text = withFieldCount(text);
    const InCNumbers inC;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (!it8) {
        error_set(("not a chart: " + chartPath).c_str());
        return -1;
    }
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    // The keys under their own names, which Little CMS runs together when
    // they begin with a digit.
    const std::vector<std::string> written = CgatsFieldNames(text);
    for (int f = 0; f < fields && names; ++f) {
        const std::string name =
            int(written.size()) == fields ? written[std::size_t(f)] : std::string(names[f] ? names[f] : "");
        if (name.empty() || !isDeviceField(name.c_str()))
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
        keys.push_back(name);
        levels.push_back(int(distinct.size()));
        first.push_back(low);
        last.push_back(high);
    }
    cmsIT8Free(it8);
    if (keys.empty() || rows <= 0) {
        error_set(("the chart has no device values: " + chartPath).c_str());
        return -1;
    }
    return 0;
}
