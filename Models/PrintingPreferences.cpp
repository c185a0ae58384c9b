#include "Models/PrintingPreferences.h"

#include <cstdlib>

namespace {

// The record keys in the order a task record writes them.
constexpr const char* kMirror = "Mirror";
constexpr const char* kMagentaOne = "MagentaOne";
constexpr const char* kWhiteUnderprint = "WhiteUnderprint";
constexpr const char* kRotate = "Rotate";

bool flag(const std::map<std::string, std::string>& values, const char* key)
{
    auto it = values.find(key);
    return it != values.end() && (it->second == "1" || it->second == "true");
}

} // namespace

PrintingPreferences::PrintingPreferences(bool mirror, bool magentaOne, bool whiteUnderprint, std::int32_t rotate)
    : m_valid(true), m_mirror(mirror), m_magentaOne(magentaOne), m_whiteUnderprint(whiteUnderprint), m_rotate(rotate)
{}

void PrintingPreferences::setFromPress(bool mirror, bool magentaOne, bool whiteUnderprint, std::int32_t rotate,
                                       std::int32_t mode)
{
    m_mirror = mirror;
    m_magentaOne = magentaOne;
    m_whiteUnderprint = whiteUnderprint;
    m_rotate = rotate;
    m_mode = mode;
    m_valid = true;
}

void PrintingPreferences::setOffsets(bool on, double a, double b)
{
    m_hasOffsets = on;
    m_offsetA = a;
    m_offsetB = b;
}

bool PrintingPreferences::offsets(double* a, double* b) const
{
    if (a)
        *a = m_offsetA;
    if (b)
        *b = m_offsetB;
    return m_hasOffsets;
}

std::vector<std::int32_t> PrintingPreferences::valuesForJob() const
{
    return m_mode == 1 ? m_values : std::vector<std::int32_t>();
}

void PrintingPreferences::setValues(const std::vector<std::int32_t>& values, const std::string& text)
{
    m_values = values;
    m_listText = text;
}

std::map<std::string, std::string> PrintingPreferences::recordValues() const
{
    return {{kMirror, m_mirror ? "1" : "0"},
            {kMagentaOne, m_magentaOne ? "1" : "0"},
            {kWhiteUnderprint, m_whiteUnderprint ? "1" : "0"},
            {kRotate, std::to_string(m_rotate)}};
}

PrintingPreferences PrintingPreferences::fromRecordValues(const std::map<std::string, std::string>& values)
{
    auto rotate = values.find(kRotate);
    return PrintingPreferences(flag(values, kMirror), flag(values, kMagentaOne), flag(values, kWhiteUnderprint),
                               rotate == values.end() ? 0 : std::atoi(rotate->second.c_str()));
}

PrintingPreferencesPtr makeDefaultPrintingPreferences() { return PrintingPreferencesPtr(new PrintingPreferences); }
