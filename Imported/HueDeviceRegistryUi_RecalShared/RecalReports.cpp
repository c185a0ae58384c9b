// The per-cycle reports of the desktop recalibration sessions.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalReports.h"

#include "Imported/HueCoreShared/Library.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A proofer's name as a file name: no folder separators.
std::string fileNamePart(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return name.empty() ? std::string("proofer") : name;
}

// The first cycle is the check, as the wizard calls it; the later ones keep
// their number among all cycles.
std::string cycleFile(const std::string& folder, const std::string& stem, int cycle)
{
    const std::string label = cycle == 0 ? std::string("Check") : "Cycle " + std::to_string(cycle + 1);
    return (fs::u8path(folder) / fs::u8path(stem + " " + label + ".txt")).string();
}

const char* const kFigures[] = {"AVERAGE_DE", "MAXIMUM_DE", "SUBSTRATE_DE", "PRIMARIES_DH", "GREY_DE"};

} // namespace

std::string recalReportStem(const std::string& folder, const std::string& proofer)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = fileNamePart(proofer) + " " + stamp;
    std::string stem = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::u8path(cycleFile(folder, stem, 0)), ec) && n < 1000; ++n)
        stem = base + " (" + std::to_string(n) + ")";
    return stem;
}

bool writeRecalCycleReport(const std::string& folder, const std::string& stem, const RecalCycleReport& report)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::u8path(folder), ec))
        return false;
    const std::size_t n = report.printed.empty() ? 0 : report.printed.front().size();
    std::ostringstream out;
    out.precision(6);
    out << "CGATS.17\nORIGINATOR \"check and recalibrate\"\n";
    out << "KEYWORD \"PROOFER\"\nPROOFER \"" << report.proofer << "\"\n";
    out << "KEYWORD \"PROFILE\"\nPROFILE \"" << report.profile << "\"\n";
    out << "KEYWORD \"CYCLE\"\nCYCLE " << report.cycle + 1 << "\n";
    out << "KEYWORD \"DELTA_E_FORMULA\"\nDELTA_E_FORMULA " << report.formula << "\n";
    bool passed = true;
    for (std::size_t m = 0; m < 5; ++m) {
        const bool within = !report.used[m] || report.values[m] <= report.limits[m];
        passed = passed && within;
        out << "KEYWORD \"" << kFigures[m] << "\"\n"
            << kFigures[m] << " \"" << std::fixed << report.values[m] << " limit " << report.limits[m]
            << (report.used[m] ? (within ? " within" : " exceeded") : " not checked") << "\"\n";
        out.unsetf(std::ios::fixed);
    }
    out << "KEYWORD \"WITHIN_TOLERANCES\"\nWITHIN_TOLERANCES \"" << (passed ? "yes" : "no") << "\"\n";
    out << "NUMBER_OF_FIELDS " << (1 + n + 7) << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (std::size_t k = 0; k < n; ++k)
        out << (n == 4 ? std::string(" CMYK_") + "CMYK"[k] : " " + std::to_string(n) + "CLR_" + std::to_string(k + 1));
    out << " LAB_L LAB_A LAB_B REFERENCE_L REFERENCE_A REFERENCE_B DELTA_E\nEND_DATA_FORMAT\n";
    out << "NUMBER_OF_SETS " << report.printed.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < report.printed.size(); ++i) {
        out << i + 1;
        for (double v : report.printed[i])
            out << ' ' << v * 100.0;
        for (const auto* lab : {&report.measured, &report.reference})
            for (double v : i < lab->size() ? (*lab)[i] : std::array<double, 3>{})
                out << ' ' << v;
        out << ' ' << (i < report.deltas.size() ? report.deltas[i] : 0.0) << '\n';
    }
    out << "END_DATA\n";
    return huecore::writeFileAtomically(cycleFile(folder, stem, report.cycle), out.str());
}
