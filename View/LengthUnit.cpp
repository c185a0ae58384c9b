// Length conversion through millimetres and the display unit of the general
// preferences' "units" setting (0 decimal, 1 imperial).
#include "View/LengthUnit.h"

#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <cmath>

namespace {

double millimetersPer(LengthUnit unit)
{
    switch (unit) {
    case LengthMillimeters: return 1.0;
    case LengthCentimeters: return 10.0;
    case LengthInches: return 25.4;
    }
    return 0.0;
}

constexpr int kDecimalUnits = 0;
constexpr int kImperialUnits = 1;

} // namespace

double toMillimeters(double value, LengthUnit unit) { return value * millimetersPer(unit); }

double fromMillimeters(double millimeters, LengthUnit unit)
{
    const double factor = millimetersPer(unit);
    return factor == 0.0 ? 0.0 : millimeters / factor;
}

LengthUnit displayLengthUnit(bool fine)
{
    switch (GeneralPreferences::instance()->units()) {
    case kDecimalUnits: return fine ? LengthMillimeters : LengthCentimeters;
    case kImperialUnits: return LengthInches;
    default: return LengthCentimeters;
    }
}

int displayLengthDecimals(bool fine)
{
    return GeneralPreferences::instance()->units() == kImperialUnits && fine ? 2 : 1;
}

double displayLengthStep(bool fine) { return std::pow(10.0, -displayLengthDecimals(fine)); }

QString displayUnitShortName(bool fine)
{
    switch (displayLengthUnit(fine)) {
    case LengthMillimeters: return translateToQString("MILLIMETERS (SHORT)");
    case LengthCentimeters: return translateToQString("CENTIMETERS (SHORT)");
    case LengthInches: return translateToQString("INCHES (SHORT)");
    }
    return QString();
}

LengthFormatter::LengthFormatter(LengthUnit sourceUnit, int fine) : m_sourceUnit(sourceUnit), m_fine(fine) {}

double LengthFormatter::toDisplayUnit(double value) const
{
    return fromMillimeters(toMillimeters(value, m_sourceUnit), displayLengthUnit(m_fine != 0));
}

double LengthFormatter::fromDisplayUnit(double value) const
{
    return fromMillimeters(toMillimeters(value, displayLengthUnit(m_fine != 0)), m_sourceUnit);
}

QString LengthFormatter::formatNumber(double value) const
{
    return formatDoubleText(toDisplayUnit(value), displayLengthDecimals(m_fine != 0), 0);
}

QString LengthFormatter::formatWithUnit(double value) const
{
    return formatNumber(value) + QLatin1Char(' ') + displayUnitShortName(m_fine != 0);
}
