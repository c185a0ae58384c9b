// Fixed colours of every writer, the label colour choice and the colours
// beyond the ends of a row.
#include <gtest/gtest.h>

#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/layout/LabelColors.h"

namespace {

// Ink bytes run from 0 to 255, so kCyan40 is a tint of about 16 percent and kBlack128 about half
// black. Both sit between paper and full ink, where the label choices start to differ.
const CMYKColor kWhite(0, 0, 0, 0), kBlack(0, 0, 0, 255), kYellow(0, 0, 255, 0), kCyan(255, 0, 0, 0),
    kCyan40(40, 0, 0, 0), kBlack128(0, 0, 0, 128);

// Compares with the writer's own black instead of a literal, so the choice tests hold only while
// the fixed colours are right too.
bool isBlack(const CMYKColor& c) { return c == blackColor<WriteCMYK>(); }
bool isWhite(const CMYKColor& c) { return c == whiteColor<WriteCMYK>(); }

TEST(LabelColors, FixedColoursOfEveryWriter)
{
    EXPECT_EQ(blueColor<WriteCMYK>(), CMYKColor(255, 255, 0, 0));
    EXPECT_EQ(greyColor<WriteCMYK>(), CMYKColor(0, 0, 0, 125));
    // In the extra ink channels 255 means no ink, the reverse of C, M, Y and K. A blue or grey
    // built from the four base inks therefore still has to carry 255 in O, G, R and B.
    const CMYKOGColor og = blueColor<WriteCMYKOG>();
    EXPECT_EQ(og.C, 255);
    EXPECT_EQ(og.O, 255);
    EXPECT_EQ(og.G, 255);
    const CMYKRGBColor rgbInk = greyColor<WriteCMYKRGB>();
    EXPECT_EQ(rgbInk.K, 125);
    EXPECT_EQ(rgbInk.R, 255);
    EXPECT_EQ(rgbInk.B, 255);
    EXPECT_EQ(greyColor<WriteCMYKO>().O, 255);
    const LabColor labBlue = blueColor<WriteLAB>();
    EXPECT_EQ(labBlue.L, 53);
    EXPECT_EQ(labBlue.a, 29);
    EXPECT_EQ(labBlue.b, -53);
    EXPECT_EQ(greyColor<WriteLAB>().L, 125);
    const RGBColor rgbBlue = blueColor<WriteRGB>();
    EXPECT_EQ(rgbBlue.R, 0);
    EXPECT_EQ(rgbBlue.B, 255);
    EXPECT_EQ(greyColor<WriteRGB>().G, 125);
    EXPECT_EQ(blueColor<WriteSpotColor>().count, 4);
    EXPECT_EQ(greyColor<WriteSpotColor>().K, 125);
    EXPECT_TRUE(greyColor<WriteSpotColor>().channels.empty());
}

TEST(LabelColors, EstimatesOfThePaperAndInks)
{
    // Yellow is nearly as light as paper, 91.7 against 93.9, while cyan comes out at 45.6.
    // Lightness alone hardly separates yellow from white; the b value of 93.8 does.
    const LabRecord white = estimateLab<WriteCMYK>(kWhite);
    EXPECT_NEAR(white.L, 93.9, 0.1);
    EXPECT_NEAR(estimateLab<WriteCMYK>(kBlack).L, 12.6, 0.1);
    const LabRecord yellow = estimateLab<WriteCMYK>(kYellow);
    EXPECT_NEAR(yellow.L, 91.7, 0.1);
    EXPECT_NEAR(yellow.b, 93.8, 0.1);
    EXPECT_NEAR(estimateLab<WriteCMYK>(kCyan).L, 45.6, 0.1);
}

TEST(LabelColors, ChoiceOneTwoAndThree)
{
    // The three flags tell whether each choice gives black; false means white. In these rows the
    // first choice turns white once either patch is dark, the second stays black while one patch
    // is light, and the third also turns white for yellow. Two half-black patches split the first
    // two choices: white from the first, black from the second.
    struct Case
    {
        CMYKColor a, b;
        bool one, two, three;
    };
    const Case cases[] = {
        // clang-format off
      {kWhite, kWhite, true, true, true},         {kYellow, kWhite, true, true, false},
      {kYellow, kYellow, true, true, false},      {kWhite, kBlack, false, true, false},
      {kCyan, kWhite, false, true, false},        {kCyan40, kWhite, true, true, true},
        // clang-format on
        {kBlack128, kBlack128, false, true, false},
        {kBlack, kBlack, false, false, false},
        {kCyan, kCyan, false, false, false},
    };
    for (const auto& c : cases) {
        // Magenta is left out of the label because it is 0 in all the patches of the table.
        const std::string what = std::to_string(c.a.C) + "/" + std::to_string(c.a.Y) + "/" + std::to_string(c.a.K)
                                 + " + " + std::to_string(c.b.C) + "/" + std::to_string(c.b.Y) + "/"
                                 + std::to_string(c.b.K);
        const CMYKColor one = chooseLabelColor1<WriteCMYK>(c.a, c.b);
        const CMYKColor two = chooseLabelColor2<WriteCMYK>(c.a, c.b);
        const CMYKColor three = chooseLabelColor3<WriteCMYK>(c.a, c.b);
        // Both branches name an exact colour, so a result that is neither black nor white fails
        // whichever way the flag points.
        EXPECT_TRUE(c.one ? isBlack(one) : isWhite(one)) << "1: " << what;
        EXPECT_TRUE(c.two ? isBlack(two) : isWhite(two)) << "2: " << what;
        EXPECT_TRUE(c.three ? isBlack(three) : isWhite(three)) << "3: " << what;
    }
    // The instrument operations give the same answers.
    EyeOneRev1<WriteCMYK> eyeOne("");
    // White beside black is the pair that tells operations A and B apart: the first rule gives
    // white and the second black.
    EXPECT_TRUE(isWhite(eyeOne.separatorColorA(kWhite, kBlack)));
    EXPECT_TRUE(isBlack(eyeOne.separatorColorB(kWhite, kBlack)));
    EXPECT_TRUE(isBlack(eyeOne.separatorColorC(kCyan40, kWhite)));
}

TEST(LabelColors, PaperOrYellowTestPerWriter)
{
    // The yellow amount does not matter, so 77 passes, but the orange channel must be exactly 255.
    // At 254 there is a trace of ink and the patch no longer counts as paper.
    EXPECT_TRUE(isPaperOrYellow<WriteCMYKO>(CMYKOColor(0, 0, 77, 0, 255)));
    EXPECT_FALSE(isPaperOrYellow<WriteCMYKO>(CMYKOColor(0, 0, 77, 0, 254)));
    EXPECT_TRUE(isPaperOrYellow<WriteLAB>(LabColor(255, 0, 0)));
    // For Lab the b value is free while L must be 255. For RGB it is blue that is free, with red
    // and green both at 255.
    EXPECT_TRUE(isPaperOrYellow<WriteLAB>(LabColor(255, 0, 127)));
    EXPECT_FALSE(isPaperOrYellow<WriteLAB>(LabColor(254, 0, 0)));
    EXPECT_TRUE(isPaperOrYellow<WriteRGB>(RGBColor(255, 255, 0)));
    EXPECT_FALSE(isPaperOrYellow<WriteRGB>(RGBColor(255, 254, 255)));
    EXPECT_TRUE(isPaperOrYellow<WriteSpotColor>(SpotColor(0, 0, 200, 0)));
    // The first two extra inks are at 255 but the last is at 0, which is full ink, so one printed
    // extra channel is enough to fail the test.
    EXPECT_FALSE(isPaperOrYellow<WriteCMYKRGB>(CMYKRGBColor(0, 0, 0, 0, 255, 255, 0)));
    // Two such patches always give black, for every writer.
    EXPECT_EQ(chooseLabelColor1<WriteLAB>(LabColor(255, 0, 127), LabColor(255, 0, 0)).L, 0);
    EXPECT_EQ(chooseLabelColor1<WriteRGB>(RGBColor(255, 255, 0), RGBColor(255, 255, 255)).R, 0);
    // A dark patch gives each writer's own white.
    EXPECT_EQ(chooseLabelColor1<WriteLAB>(LabColor(0, 0, 0), LabColor(255, 0, 0)).L, 255);
    EXPECT_EQ(chooseLabelColor3<WriteSpotColor>(blackColor<WriteSpotColor>(), whiteColor<WriteSpotColor>()).K, 0);
    // K would be 0 in a white without extra inks as well, so O is checked to show that the white
    // belongs to this writer.
    EXPECT_EQ(chooseLabelColor1<WriteCMYKOG>(blackColor<WriteCMYKOG>(), whiteColor<WriteCMYKOG>()).O, 255);
}

TEST(LabelColors, ColoursBeyondTheEndsOfARow)
{
    Dtp70<WriteCMYK> dtp70("");
    for (int position = 0; position < 24; ++position) {
        // Dividing by the row length of 8 gives the row: positions 0 to 7 are white, 8 to 15 black
        // and 16 to 23 white again. Both ends of a row share the colour.
        const bool odd = (position / 8) % 2 != 0;
        EXPECT_EQ(dtp70.getStripStartColor(8, position), odd ? kBlack : kWhite) << position;
        EXPECT_EQ(dtp70.getStripEndColor(8, position), odd ? kBlack : kWhite) << position;
    }
    EyeOnePro2<WriteCMYK> pro2("");
    KM_FDx<WriteCMYK> km("");
    SpyderPrint<WriteCMYK> spyder("");
    EyeOneV<WriteCMYK> eyeOneV("");
    // These four instruments share one rule, black before the row and yellow after it, and are
    // called through the common base class.
    for (MeasureInstrument<WriteCMYK>* inst :
         std::initializer_list<MeasureInstrument<WriteCMYK>*>{&pro2, &km, &spyder, &eyeOneV}) {
        EXPECT_EQ(inst->getStripStartColor(5, 3), kBlack);
        EXPECT_EQ(inst->getStripEndColor(5, 3), kYellow);
    }
    HpZ<WriteLAB> hpz("");
    // The remaining two instruments put white at the ends, checked in Lab and in spot colours,
    // where white still has four channels.
    EXPECT_EQ(hpz.getStripStartColor(4, 9).L, 255);
    EXPECT_EQ(hpz.getStripEndColor(4, 9).a, 0);
    Canon<WriteSpotColor> canon("");
    EXPECT_EQ(canon.getStripEndColor(1, 1).count, 4);
    EXPECT_EQ(canon.getStripEndColor(1, 1).K, 0);
}

} // namespace
