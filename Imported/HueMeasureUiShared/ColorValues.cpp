// Display and Lab colours of the measurement user interface; mixing follows
// the multiplicative rule of transparent inks on paper.
#include "Imported/HueMeasureUiShared/ColorValues.h"

#include <algorithm>

namespace Measure {

namespace {
double clampUnit(double v) { return std::clamp(v, 0.0, 1.0); }
} // namespace

void RGBValue::set(double r, double g, double b)
{
    m_rgb[0] = clampUnit(r);
    m_rgb[1] = clampUnit(g);
    m_rgb[2] = clampUnit(b);
    m_empty = false;
}

RGBValue RGBValue::percentage(double percent) const
{
    if (m_empty)
        return {};
    const double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    return {1.0 - p * (1.0 - m_rgb[0]), 1.0 - p * (1.0 - m_rgb[1]), 1.0 - p * (1.0 - m_rgb[2])};
}

void RGBValue::blendWith(const RGBValue& other, double fraction)
{
    if (m_empty || other.m_empty)
        return;
    const double p = clampUnit(fraction);
    for (int i = 0; i < 3; ++i)
        m_rgb[i] = clampUnit(m_rgb[i] * (1.0 - p + p * other.m_rgb[i]));
}

void LabValue::set(double l, double a, double b)
{
    m_lab[0] = l;
    m_lab[1] = a;
    m_lab[2] = b;
    m_empty = false;
}

} // namespace Measure
