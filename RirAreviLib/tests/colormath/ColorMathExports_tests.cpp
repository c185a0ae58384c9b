// The exported colour maths, called through the deliverable itself.

#include "RirAreviLib/colormath/ColorDifference.h"
#include "RirAreviLib/VynChartColorMath.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <string>

namespace {

// Each name is looked up unmangled, so an export that loses its C linkage or drops out of the
// export list comes back from dlsym as null and is reported with its library.
TEST(ColorMathExports, BothLibrariesExportThePlainNames)
{
    const char* const names[] = {"GetDeltaE_CIE76",
                                 "GetDeltaE_CIE94",
                                 "GetDeltaE_CIECMC",
                                 "GetDeltaE_CIE2000",
                                 "GetDeltaF",
                                 "GetDeltaH",
                                 "GetWeightedDeltaCh",
                                 "GetWeightedDeltaL",
                                 "GetDeltaLFograMediaRelativeDarkAreas",
                                 "GetDeltaT",
                                 "GetDeltaTArray",
                                 "GetLABfromXYZ",
                                 "GetLABfromXYZ_Ex",
                                 "GetXYZfromLAB",
                                 "GetXYZrelative",
                                 "GetRGBfromXYZ",
                                 "GetXYZFromRGB",
                                 "GetLABFromRGB",
                                 "GetRGBFromLab",
                                 "GetLCHFromLab",
                                 "GetLabFromLCH",
                                 "GetRGBFromCMYK",
                                 "GetRGBFromCMYKOG",
                                 "GetRGBFromCMYKRGB",
                                 "AddGreyVeilToRGB",
                                 "GetXYZfromSPECTRAL",
                                 "GetXYZfromSPECTRAL_Ex",
                                 "GetDesityfromSPECTRAL",
                                 "GetWholeSummary",
                                 "GetGrayColorPatches",
                                 "GetPSDResult"};
    for (const char* library : {"libvynchartinterface.so", "libVynChartInterfaceShared.so"}) {
        const std::string path = std::string(ZQ_BIN_DIR) + "/" + library;
        // RTLD_NOW resolves the library's undefined functions at load, so an unresolved one fails
        // here and not at a later call. RTLD_LOCAL keeps the first library's symbols from
        // resolving references in the second.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        for (const char* name : names)
            EXPECT_NE(dlsym(handle, name), nullptr) << library << ": " << name;
        // Internal helpers stay hidden.
        EXPECT_EQ(dlsym(handle, "_ZN11RirAreviLib9colormath9getDeltaEEPK9LabRecordS3_i"), nullptr);
        dlclose(handle);
    }
}

// Results are compared in two ways: against worked numbers, and bit for bit against the internal
// functions the exports are built on.
TEST(ColorMathExports, DifferencesUseTheExportedFamily)
{
    using namespace RirAreviLib::colormath;
    const LabRecord r{50, 2.6772, -79.7751}, s{50, 0, -82.7485};
    EXPECT_NEAR(GetDeltaE_CIE2000(r.L, r.a, r.b, s.L, s.a, s.b), 2.0425, 1e-4);
    // Exact equality holds only while the export passes kExportPi. A pi that differs in a late
    // digit could change the last bits of the result.
    EXPECT_EQ(GetDeltaE_CIE2000(r.L, r.a, r.b, s.L, s.a, s.b), deltaE2000(r, s, kExportPi));
    EXPECT_EQ(GetDeltaE_CIECMC(r.L, r.a, r.b, s.L, s.a, s.b), deltaECMC(r, s, 1, 1, kExportPi));
    EXPECT_EQ(GetDeltaE_CIE94(r.L, r.a, r.b, s.L, s.a, s.b), deltaE94(r, s));
    // sqrt(9 + 16 + 144) = 13, so all three components count.
    EXPECT_DOUBLE_EQ(GetDeltaE_CIE76(0, 0, 0, 3, 4, 12), 13.0);
    // The lightness difference of 50 has no effect: the result is sqrt(9 + 16) = 5 from a and b
    // alone.
    EXPECT_DOUBLE_EQ(GetDeltaF(0, 3, 4, 50, 0, 0), 5.0);
    EXPECT_NEAR(GetDeltaH(40, 30, 0, 60, 30, 0), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(GetWeightedDeltaL(60, 50, 40), 10.0);
    // The third argument scales the difference: full weight at 40, a quarter at 100, and 1 - 0.375
    // = 0.625 at 75. This fits a straight fall between 50 and 100. Swapping the first two
    // arguments keeps the result positive.
    EXPECT_DOUBLE_EQ(GetWeightedDeltaL(60, 50, 100), 2.5);
    EXPECT_DOUBLE_EQ(GetWeightedDeltaL(50, 60, 75), 10.0 * (1 - 0.375));
    EXPECT_DOUBLE_EQ(GetWeightedDeltaCh(4.0, 30), 4.0);
    EXPECT_DOUBLE_EQ(GetWeightedDeltaCh(4.0, 100), 1.0);
}

TEST(ColorMathExports, ConversionsWriteThroughTheirPointers)
{
    // The start value -1 is none of the expected results, so an output that is not written shows
    // up.
    double L = -1, a = -1, b = -1;
    EXPECT_EQ(GetLABfromXYZ(96.42, 100, 82.51, &L, &a, &b, 0), 0);
    EXPECT_NEAR(L, 100, 1e-9);
    EXPECT_EQ(GetLABfromXYZ_Ex(96.72, 100, 81.43, &L, &a, &b, 0, 1), 0);
    EXPECT_NEAR(b, 0, 1e-9);
    // Null output pointers are accepted, and the call still returns 0.
    EXPECT_EQ(GetLABfromXYZ(1, 2, 3, nullptr, nullptr, nullptr, 0), 0);
    double X = 0, Y = 0, Z = 0;
    EXPECT_EQ(GetXYZfromLAB(100, 0, 0, &X, &Y, &Z, 1), 0);
    EXPECT_NEAR(Z, 108.88, 1e-9);
    int32_t R = -1, G = -1, B = -1;
    EXPECT_EQ(GetRGBfromXYZ(95.04, 100, 108.88, &R, &G, &B, 1), 0);
    // With channels limited to 255, the sum 765 = 3 x 255 is reached only when all three are full.
    EXPECT_EQ(R + G + B, 765);
    ColorTriplex out{};
    // The zero in the last triple would be a divisor, so the call has to return -1.
    EXPECT_EQ(GetXYZrelative({1, 2, 3}, &out, 0, 0, {0, 1, 1}), -1);
    // Full ink is 100 here, whereas the chart lists passed to GetWholeSummary use 255.
    const tagRGBRecord cyan = GetRGBFromCMYK({100, 0, 0, 0});
    EXPECT_EQ(cyan.R, 0);
    EXPECT_EQ(cyan.G, 255);
    // With a = 0 and b = 10 the hue is 90 degrees and the chroma 10, so the way back must give b =
    // 10 again.
    const LCHRecord lch = GetLCHFromLab({50, 0, 10});
    EXPECT_NEAR(lch.h, 90.0, 1e-12);
    const LabRecord lab = GetLabFromLCH(lch);
    EXPECT_NEAR(lab.b, 10.0, 1e-9);
    const tagRGBRecord white = GetRGBFromLab(GetLABFromRGB({255, 255, 255}));
    EXPECT_EQ(white.R + white.G + white.B, 765);
}

// Casting a NaN or an out-of-range double to an integer is undefined behaviour. The results are
// dropped, so this test only tells something in a build whose sanitizer checks float-to-int casts.
TEST(ColorMathExports, NonFiniteInputNeverReachesAnIntegerConversion)
{
    // 1e308 is finite, but squaring it or scaling it by 100 gives infinity, so checking the
    // arguments alone would not be enough.
    const double bad[] = {std::nan(""), INFINITY, -INFINITY, 1e308, -1e308};
    for (double v : bad) {
        int32_t R, G, B;
        GetRGBfromXYZ(v, v, v, &R, &G, &B, 1);
        GetRGBFromLab({v, v, v});
        GetRGBFromCMYK({v, v, v, v});
        GetRGBFromCMYKOG({v, v, v, v, v, v});
        GetRGBFromCMYKRGB({v, v, v, v, 0, 0, 0});
        AddGreyVeilToRGB({255, 0, 0});
        GetLCHFromLab({v, v, v});
        GetDeltaE_CIE2000(v, v, v, 0, 0, 0);
        GetDeltaE_CIECMC(v, v, v, 0, 0, 0);
    }
    SUCCEED() << "no sanitizer report";
}

} // namespace
