// The printing options of one press configuration: mirror, rotation,
// magenta-one, white underprint and the job options (two offsets, a job
// mode with its value list and the list's text). A plain value, copied
// freely; read from the front end, kept in task records, edited in the
// device preferences and passed to the front end with every job.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PrintingPreferences
{
public:
    PrintingPreferences() = default;
    PrintingPreferences(bool mirror, bool magentaOne, bool whiteUnderprint, std::int32_t rotate);

    void setFromPress(bool mirror, bool magentaOne, bool whiteUnderprint, std::int32_t rotate, std::int32_t mode);
    bool mirror() const { return m_mirror; }
    bool magentaOne() const { return m_magentaOne; }
    bool whiteUnderprint() const { return m_whiteUnderprint; }
    std::int32_t rotate() const { return m_rotate; }
    bool isValid() const { return m_valid; }
    void invalidate() { m_valid = false; }
    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    // A quarter turn: width and height trade places.
    bool rotationSwapsSides() const { return m_rotate == 1 || m_rotate == 3; }
    void setOffsets(bool on, double a, double b);
    bool offsets(double* a = nullptr, double* b = nullptr) const;
    // The value list when the job mode is 1, else empty.
    std::vector<std::int32_t> valuesForJob() const;
    void setValues(const std::vector<std::int32_t>& values, const std::string& text);
    std::string pageRangeText() const { return m_listText; }

    // The four values a task record keeps ("Mirror", "MagentaOne",
    // "WhiteUnderprint", "Rotate") and the preferences read back from them:
    // valid, no offsets, mode 0.
    std::map<std::string, std::string> recordValues() const;
    static PrintingPreferences fromRecordValues(const std::map<std::string, std::string>& values);

private:
    bool m_valid = false;
    bool m_mirror = false;
    bool m_magentaOne = false;
    bool m_whiteUnderprint = false;
    std::int32_t m_rotate = 0;
    bool m_hasOffsets = false;
    double m_offsetA = 0.0;
    double m_offsetB = 0.0;
    std::int32_t m_mode = 0;
    std::vector<std::int32_t> m_values;
    std::string m_listText;
};
using PrintingPreferencesPtr = boost::shared_ptr<PrintingPreferences>;

PrintingPreferencesPtr makeDefaultPrintingPreferences();
