/*
 * Pins the mapping from numeric error codes to message texts, and checks that the trace function
 * accepts its formats and that codes work as exceptions. One table compares exact wording, a
 * second list checks the fallback text, and a sweep over a code range checks the common prefix and
 * the number of texts. Callers may match on these strings and numbers, so a changed text has to be
 * changed here too.
 */
#include "RirAreviLib/core/ColorCtrlErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColorCtrlErrors, ReturnsTheTextOfEveryCode)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {-185, "Invalid GetColorMode()"},
        {-191, "Invalid WriteRGBRefFile()"},
        {-195, "Invalid InitChartParams()"},
        {-196, "FreeLibrary failed"},
        {-197, "Specified Dll is not in current list"},
        {-198, "Empty list of loaded Dlls"},
        {-199, "LoadLibrary failed"},
        {-200, "Unable to create memory in DllCtrl class"},
        {-2354,
         "RirAreviLib: The chart should have a different name or be in a different location as the selected IT8 reference file."},
        {-2355, "RirAreviLib: Invalid page size."},
        {-2359, "RirAreviLib: EndData not found"},
        {-2361, "RirAreviLib: No CMYK data found"},
        {-2363, "RirAreviLib: Data coordinates out of range"},
        {-2364, "RirAreviLib: Wrong number of data in row"},
        {-2365, "RirAreviLib: Number of sets reads smaller than number of sets"},
        {-2366, "RirAreviLib: Empty row found after BeginData"},
        {-2367, "RirAreviLib: BeginData not found"},
        {-2368, "RirAreviLib: No data format available"},
        {-2369, "RirAreviLib: Number of sets are equal to zero"},
        {-2370, "RirAreviLib: Cannot open data"},
        {-2372, "RirAreviLib: Empty page vector"},
        {-2376, "RirAreviLib: Invalid measurement handle"},
        {-2377, "RirAreviLib: Division by zero"},
        {-2384, "RirAreviLib: Initialize Tiff Header failed"},
        {-2385, "RirAreviLib: Cannot allocate raster"},
        {-2387, "RirAreviLib: No RGB data found"},
        {-2388, "RirAreviLib: RGB index out of range"},
        {-2389, "RirAreviLib: No Lab data found"},
        {-2390, "RirAreviLib: Lab index out of range"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetColorCtrlErrorText(c.code), c.text) << c.code;
}

TEST(ColorCtrlErrors, CodesWithoutTextAreUnknownError)
{
    // The sign matters: 2370 is unknown while -2370 has a text. -184 and -201 lie just outside the
    // block from -185 to -200.
    for (int code : {0, 1, 2370, -2356, -2357, -2358, -2375, -2400, -201, -184})
        EXPECT_STREQ(GetColorCtrlErrorText(code), "Unknown error") << code;
}

TEST(ColorCtrlErrors, EveryRirAreviLibTextCarriesTheLibraryPrefix)
{
    int withText = 0;
    // The sweep starts at -2354 because the codes from -185 to -200 have texts without the prefix.
    for (int code = -2400; code <= -2354; ++code) {
        const std::string text = GetColorCtrlErrorText(code);
        if (text == "Unknown error")
            continue;
        ++withText;
        // With position 0, rfind can match only at the very start, so a prefix found later in the
        // text fails.
        EXPECT_EQ(text.rfind("RirAreviLib: ", 0), 0u) << code;
    }
    // This is an exact count, so adding or removing a text in the swept range means changing it.
    // The table above spells out 21 of these 25.
    EXPECT_EQ(withText, 25);
}

TEST(ColorCtrlErrors, TraceSinkAcceptsFormatsWithAndWithoutText)
{
    EXPECT_EQ(traceMessage("HpZ/initChartParams: Exit initChartParams: refDataName is empty", 0, 0), 0);
    EXPECT_EQ(traceMessage("RirArevi/GetPageSizeInfo: %s", 0, 0, GetColorCtrlErrorText(-2376)), 0);
}

TEST(ColorCtrlErrors, CodesAreThrownAndCaughtByValue)
{
    try {
        throw eNoLabData;
    } catch (eColorCtrlErrors code) {
        // The handler takes the enum type itself, and the value converts to the same number the
        // text lookup uses: -2389 is the missing Lab data entry.
        EXPECT_EQ(int(code), -2389);
    }
}

} // namespace
