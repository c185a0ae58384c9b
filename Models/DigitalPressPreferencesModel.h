// The printing preferences of a press configuration: a plain value. Beside
// the four press settings it carries the job's page mode and, for mode 1,
// the pages to print with the page-range text they were read from.
#pragma once

#include <string>
#include <vector>

class DigitalPressPreferencesModel
{
public:
    // Marks the preferences as set.
    void setValues(bool mirror, bool magentaOne, bool whiteUnderprint, int rotation, int mode)
    {
        m_set = true;
        m_mirror = mirror;
        m_magentaOne = magentaOne;
        m_whiteUnderprint = whiteUnderprint;
        m_rotation = rotation;
        m_mode = mode;
    }
    // The job's pages (zero-based) and the page-range text they came from.
    void setValues(const std::vector<int>& pages, const std::string& pageRangeText)
    {
        m_pages = pages;
        m_pageRangeText = pageRangeText;
    }
    void setStepAndRepeat(bool on, double first, double second)
    {
        m_stepAndRepeat = on;
        m_stepFirst = first;
        m_stepSecond = second;
    }

    bool isSet() const { return m_set; }
    bool mirror() const { return m_mirror; }
    bool magentaOne() const { return m_magentaOne; }
    bool whiteUnderprint() const { return m_whiteUnderprint; }
    int rotation() const { return m_rotation; }
    // 0 the press lays out the sheet; 1 one page per sheet, of the pages below.
    int mode() const { return m_mode; }
    // The pages when mode is 1, else none.
    std::vector<int> valuesForJob() const { return m_mode == 1 ? m_pages : std::vector<int>(); }
    std::string pageRangeText() const { return m_pageRangeText; }
    // The flag, with the two distances.
    bool stepAndRepeat(double& first, double& second) const
    {
        first = m_stepFirst;
        second = m_stepSecond;
        return m_stepAndRepeat;
    }

private:
    bool m_set = false;
    bool m_mirror = false;
    bool m_magentaOne = false;
    bool m_whiteUnderprint = false;
    int m_rotation = 0;
    int m_mode = 0;
    bool m_stepAndRepeat = false;
    double m_stepFirst = 0.0;
    double m_stepSecond = 0.0;
    std::vector<int> m_pages;
    std::string m_pageRangeText;
};
