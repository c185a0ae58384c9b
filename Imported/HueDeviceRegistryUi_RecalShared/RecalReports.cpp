// The per-cycle reports of the desktop recalibration sessions.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalReports.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/Library.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// File names hold at most 255 bytes. The stem's date, " (n)" and the
// cycle's suffix take under 50 of them; a longer proofer name is cut and
// the digest of the whole name keeps two cut names apart.
constexpr std::size_t kMaxProoferPart = 120;

// FNV-1a: short, and the same in every run.
std::string nameDigest(const std::string& name)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(h));
    return text;
}

// A proofer's name as a file name: no folder separators or control
// characters, and short enough to leave room for the rest of the name.
std::string fileNamePart(const std::string& proofer)
{
    std::string name = proofer;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    if (name.empty())
        return "proofer";
    if (name.size() <= kMaxProoferPart)
        return name;
    const std::string digest = "~" + nameDigest(proofer);
    std::size_t cut = kMaxProoferPart - digest.size();
    // Never inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
        --cut;
    return name.substr(0, cut) + digest;
}

// The report's file name of a cycle: the one place it is made.
std::string cycleFileName(const std::string& stem, int cycle)
{
    const std::string label = cycle == 0 ? std::string("Check") : "Cycle " + std::to_string(cycle + 1);
    return stem + " " + label + ".txt";
}

// The first cycle is the check, as the wizard calls it; the later ones keep
// their number among all cycles.
std::string cycleFile(const std::string& folder, const std::string& stem, int cycle)
{
    return (fs::u8path(folder) / fs::u8path(cycleFileName(stem, cycle))).string();
}

// A text as one quoted CGATS field: a quote would end it early and a line
// end would start a line of its own.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    return out + '"';
}

bool unwritten(const std::string& path, const std::string& reason, std::string* problem)
{
    FaultJournal::ErrorLogger::instance().errorStream()
        << "Could not write the check and recalibrate report " << path << ": " << reason << '\n';
    if (problem)
        *problem = path + ": " + reason;
    return false;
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

bool writeRecalCycleReport(const std::string& folder, const std::string& stem, const RecalCycleReport& report,
                           std::string* problem)
{
    const std::string path = cycleFile(folder, stem, report.cycle);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::u8path(folder), ec))
        return unwritten(path, "the folder does not exist", problem);
    const std::size_t n = report.printed.empty() ? 0 : report.printed.front().size();
    std::ostringstream out;
    out.precision(6);
    out << "CGATS.17\nORIGINATOR \"check and recalibrate\"\n";
    out << "KEYWORD \"PROOFER\"\nPROOFER " << quoted(report.proofer) << "\n";
    out << "KEYWORD \"PROFILE\"\nPROFILE " << quoted(report.profile) << "\n";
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
    errno = 0;
    if (!huecore::writeFileAtomically(path, out.str()))
        return unwritten(path, errno ? std::strerror(errno) : "unknown error", problem);
    if (problem)
        problem->clear();
    return true;
}
