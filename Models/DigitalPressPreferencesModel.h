// The printing preferences of a press configuration: a plain value.
#pragma once

class DigitalPressPreferencesModel
{
public:
    void setValues(bool mirror, bool magentaOne, bool whiteUnderprint, int rotation, int extra)
    {
        m_set = true;
        m_mirror = mirror;
        m_magentaOne = magentaOne;
        m_whiteUnderprint = whiteUnderprint;
        m_rotation = rotation;
        m_extra = extra;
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
    int extra() const { return m_extra; }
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
    int m_extra = 0;
    bool m_stepAndRepeat = false;
    double m_stepFirst = 0.0;
    double m_stepSecond = 0.0;
};
