// Lengths shown in the unit that the general preferences choose: the
// conversions between a stored unit and the display unit, the display
// unit's decimals and smallest step, and lengths written with the unit's
// short name. The display unit is read from the preferences on every call.
#pragma once

#include <QString>

enum LengthUnit : int {
    LengthMillimeters = 0,
    LengthCentimeters = 1,
    LengthInches = 2
};

// Unit codes other than the three give 0.
double toMillimeters(double value, LengthUnit unit);
double fromMillimeters(double millimeters, LengthUnit unit);

// Fine asks for millimetres instead of centimetres in decimal mode, and
// two decimals instead of one for inches.
LengthUnit displayLengthUnit(bool fine);
int displayLengthDecimals(bool fine);
double displayLengthStep(bool fine);
QString displayUnitShortName(bool fine);

class LengthFormatter
{
public:
    LengthFormatter(LengthUnit sourceUnit, int fine);

    // Source unit to display unit and back, through millimetres.
    double toDisplayUnit(double value) const;
    double fromDisplayUnit(double value) const;
    // In the display unit with its decimals, rounded by the locale.
    QString formatNumber(double value) const;
    // The same followed by a space and the display unit's short name.
    QString formatWithUnit(double value) const;

private:
    LengthUnit m_sourceUnit;
    int m_fine;
};
