// Names, number formats and the file output shared by the description files.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/writers/DescriptionFiles.h"

namespace {
// Supplies the description file builders with number formats and file names, and writes their
// finished text. Both public formats go through formatWith, which returns "0" if the conversion
// fails, and writeDescriptionFile compares its target with the reference file before opening it.
std::string formatWith(double value, std::chars_format format, int precision)
{
    // Large enough for any double in fixed form with three decimals, which needs at most 309
    // digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// Same file by identity when both exist, else by spelling.
bool sameFile(const std::string& a, const std::string& b)
{
    // An empty name matches nothing, so a chart without a reference name is not refused.
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec)
        return true;
    const auto na = std::filesystem::path(a).lexically_normal();
    const auto nb = std::filesystem::path(b).lexically_normal();
    return na == nb;
}
} // namespace

std::string formatGeneral(double value) { return formatWith(value, std::chars_format::general, 6); }

std::string formatFixed3(double value) { return formatWith(value, std::chars_format::fixed, 3); }

std::string descriptionFileName(const std::string& chartName, const char* extension)
{
    return chartNameStem(chartName) + extension;
}

std::string targetDescriptor(const std::string& chartName)
{
    const std::string stem = chartNameStem(chartName);
    const auto cut = stem.find_last_of("/\\");
    return cut == std::string::npos ? stem : stem.substr(cut + 1);
}

void writeDescriptionFile(const std::string& fileName, const std::string& text, const std::string& referenceName)
{
    if (sameFile(fileName, referenceName))
        throw static_cast<eColorCtrlErrors>(kChartNameIsReferenceCode);
    // Opening truncates the file, so the comparison above has to come first.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered data, so a late write error shows in the stream state tested
    // next.
    out.close();
    if (!out)
        std::remove(fileName.c_str());
}
