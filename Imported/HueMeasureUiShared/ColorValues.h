// The colour values of the measurement library's user interface: a display
// colour with its subtractive mixing rules, and a Lab colour.
#pragma once

namespace Measure {

// Red, green and blue as fractions 0 to 1; empty until set.
class RGBValue
{
public:
    RGBValue() = default;
    RGBValue(double r, double g, double b) { set(r, g, b); }

    void set(double r, double g, double b);
    bool isEmpty() const { return m_empty; }
    double r() const { return m_rgb[0]; }
    double g() const { return m_rgb[1]; }
    double b() const { return m_rgb[2]; }

    // The colour printed as a tint of the given per cent on white paper:
    // each component 1 - p (1 - c).
    RGBValue percentage(double percent) const;
    // Prints other over this colour at the fraction p of its strength, as
    // inks multiply: c (1 - p + p o). An empty colour on either side leaves
    // this one as it was.
    void blendWith(const RGBValue& other, double fraction = 1.0);

private:
    double m_rgb[3] = {0.0, 0.0, 0.0};
    bool m_empty = true;
};

// L*, a* and b*; empty until set.
class LabValue
{
public:
    LabValue() = default;
    LabValue(double l, double a, double b) { set(l, a, b); }

    void set(double l, double a, double b);
    bool isEmpty() const { return m_empty; }
    double l() const { return m_lab[0]; }
    double a() const { return m_lab[1]; }
    double b() const { return m_lab[2]; }

private:
    double m_lab[3] = {0.0, 0.0, 0.0};
    bool m_empty = true;
};

} // namespace Measure
