/*
 * Checks the conversion of lengths to and from millimetres, the choice of display unit, decimals
 * and step from the units preference, and the formatter that turns a length in a fixed source unit
 * into text in the display unit. The tests set the preference themselves before they read anything
 * that depends on it.
 */
#include "View/LengthUnit.h"

#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The units preference belongs to a shared instance that outlives a test, so its value is saved
// before each test and put back afterwards.
class LengthUnits : public ::testing::Test
{
protected:
    void SetUp() override { m_unitsBefore = GeneralPreferences::instance()->units(); }
    void TearDown() override { GeneralPreferences::instance()->setUnits(m_unitsBefore); }
    static void setUnits(int units) { GeneralPreferences::instance()->setUnits(units); }
    // Builds the expected text with the default locale, so the tests hold whether the decimal sign
    // is a point or a comma.
    static QString number(double value, int decimals) { return QLocale().toString(value, 'f', decimals); }

private:
    int m_unitsBefore = 0;
};

TEST_F(LengthUnits, ConvertsThroughMillimetres)
{
    // clang-format off
    const struct { double value; int unit; double millimeters; } cases[] = {
        {12.5, LengthMillimeters, 12.5},
        {12.5, LengthCentimeters, 125.0},
        {2.0,  LengthInches,      50.8},
        {7.0,  3,                 0.0},
        {7.0,  -1,                0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(toMillimeters(c.value, LengthUnit(c.unit)), c.millimeters) << c.unit;
        // The units 3 and -1 are unknown and give 0 in both directions, so the way back yields 0
        // and not the original 7.
        EXPECT_DOUBLE_EQ(fromMillimeters(c.millimeters, LengthUnit(c.unit)), c.millimeters == 0.0 ? 0.0 : c.value)
            << c.unit;
    }
    // The loop passes only 0 mm with unknown units; a length of 50 would become infinite if it
    // were divided by a zero factor.
    EXPECT_DOUBLE_EQ(fromMillimeters(50.0, LengthUnit(9)), 0.0) << "no division by a zero factor";
}

TEST_F(LengthUnits, DisplayUnitDecimalsAndStepFollowThePreferences)
{
    // clang-format off
    const struct { int units; bool fine; LengthUnit unit; int decimals; double step; const char* name; } cases[] = {
        {0, true,  LengthMillimeters, 1, 0.1,  "MILLIMETERS (SHORT)"},
        {0, false, LengthCentimeters, 1, 0.1,  "CENTIMETERS (SHORT)"},
        {1, true,  LengthInches,      2, 0.01, "INCHES (SHORT)"},
        {1, false, LengthInches,      1, 0.1,  "INCHES (SHORT)"},
        {5, true,  LengthCentimeters, 1, 0.1,  "CENTIMETERS (SHORT)"},
        {5, false, LengthCentimeters, 1, 0.1,  "CENTIMETERS (SHORT)"},
        {-1, true, LengthCentimeters, 1, 0.1,  "CENTIMETERS (SHORT)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        setUnits(c.units);
        // The fine flag changes the unit only for preference 0, from centimetres to millimetres.
        // For 1 it stays inches and gains a decimal, 2 instead of 1. The other values, 5 and -1,
        // give centimetres.
        EXPECT_EQ(displayLengthUnit(c.fine), c.unit) << c.units << c.fine;
        EXPECT_EQ(displayLengthDecimals(c.fine), c.decimals) << c.units << c.fine;
        // The step is one unit of the last decimal shown: 0.1 for one decimal, 0.01 for two.
        EXPECT_DOUBLE_EQ(displayLengthStep(c.fine), c.step) << c.units << c.fine;
        EXPECT_EQ(displayUnitShortName(c.fine), translateToQString(c.name)) << c.units << c.fine;
    }
}

TEST_F(LengthUnits, FormatterWritesLengthsInTheDisplayUnit)
{
    // clang-format off
    const struct { int units; int source; int fine; double value; double shown; int decimals; const char* name; } cases[] = {
        {1, LengthMillimeters, 1, 25.4,  1.0,  2, "INCHES (SHORT)"},
        {0, LengthMillimeters, 0, 123.0, 12.3, 1, "CENTIMETERS (SHORT)"},
        {0, LengthCentimeters, 1, 7.0,   70.0, 1, "MILLIMETERS (SHORT)"},
        {1, LengthCentimeters, 0, 2.54,  1.0,  1, "INCHES (SHORT)"},
        {5, LengthMillimeters, 1, 44.0,  4.4,  1, "CENTIMETERS (SHORT)"},
        {0, LengthMillimeters, 0, 12.96, 1.296, 1, "CENTIMETERS (SHORT)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        setUnits(c.units);
        const LengthFormatter formatter(LengthUnit(c.source), c.fine);
        // Compared with a tolerance, because the conversion factors can leave a small rounding
        // error. For example, 7 cm becomes 70 mm, and 2.54 cm becomes 1 inch.
        EXPECT_NEAR(formatter.toDisplayUnit(c.value), c.shown, 1e-12) << c.value;
        EXPECT_NEAR(formatter.fromDisplayUnit(c.shown), c.value, 1e-12) << c.value;
        EXPECT_EQ(formatter.formatNumber(c.value), number(c.shown, c.decimals)) << c.value;
        EXPECT_EQ(formatter.formatWithUnit(c.value),
                  number(c.shown, c.decimals) + QStringLiteral(" ") + translateToQString(c.name))
            << c.value;
    }
    setUnits(0);
    // 12.96 mm is 1.296 cm, which one decimal rounds to 1.3; cutting would give 1.2.
    // toDisplayUnit() above keeps the full 1.296, so only the text is rounded.
    EXPECT_EQ(LengthFormatter(LengthMillimeters, 0).formatNumber(12.96), number(1.3, 1)) << "rounded, not cut";
}

TEST_F(LengthUnits, DisplayUnitIsReadOnEveryCall)
{
    // Built before either preference is set and used under both: a formatter that remembered its
    // unit would fail one of the two checks.
    const LengthFormatter formatter(LengthMillimeters, 1);
    setUnits(0);
    EXPECT_EQ(formatter.formatNumber(25.4), number(25.4, 1));
    setUnits(1);
    EXPECT_EQ(formatter.formatNumber(25.4), number(1.0, 2));
}

} // namespace
