/*
 * Checks which section an ink number falls into, the fixed numbers and defaults of the
 * tone-and-grey and desired-curve types, and the search for a free curve name. The first two tests
 * compare plain values. The last one adds files to a curve folder step by step, so each expected
 * name depends on the files written before it.
 */
#include "Octavane/OctavaneTypes.h"
#include "Octavane/OvnSection.h"

#include "AppServices/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(OctavaneTypes, PutsEachInkIntoItsSection)
{
    // clang-format off
    const struct { int ink; SectionID section; } cases[] = {
        {0, SectionCMYK}, {1, SectionCMYK}, {2, SectionCMYK}, {3, SectionCMYK}, {4, SectionRed},
        {5, SectionOrange}, {6, SectionGreen}, {7, SectionBlue}, {8, SectionViolet}, {-1, NrSectionIDs},
        {9, NrSectionIDs}, {100, NrSectionIDs},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both functions have to agree for every ink, including numbers outside the known inks.
        EXPECT_EQ(sectionOfInk(static_cast<TCMS::InkSetInk>(c.ink)), c.section) << c.ink;
        EXPECT_EQ(sectionIdOfInk(static_cast<TCMS::InkSetInk>(c.ink)), c.section) << c.ink;
    }
    // The end marker is also the answer for "no section", so it must stay one past the last kind.
    EXPECT_EQ(int(NrSectionIDs), 6);
}

TEST(OctavaneTypes, NumbersTheToneAndGreyChoices)
{
    // Unknown lies outside 0 to 2 and so cannot be mistaken for one of the choices.
    EXPECT_EQ(int(TandemaWrapper::Unknown), -1);
    EXPECT_EQ(int(TandemaWrapper::Tone), 0);
    EXPECT_EQ(int(TandemaWrapper::Both), 1);
    EXPECT_EQ(int(TandemaWrapper::Gray), 2);
    const OctavaneDesiredCurve curve;
    EXPECT_EQ(curve.type, DesiredCurveLinearDeP);
    EXPECT_FALSE(curve.curve);
    EXPECT_FALSE(curve.definition);
    EXPECT_TRUE(curve.name.empty());
    const OctavaneDesiredCurve g7(DesiredCurveG7, nullptr, "G7");
    EXPECT_EQ(g7.type, DesiredCurveG7);
    EXPECT_EQ(g7.name, "G7");
    EXPECT_FALSE(g7.definition);
}

TEST(OctavaneTypes, MakesCurveNamesThatNoCurveOfEitherKindHas)
{
    TempFolder temp;
    fs::create_directories(temp.path / "refdgc");
    const std::string root = temp.path.string();
    EXPECT_EQ(makeUniqueCurveName(root, "Cyan"), "Cyan");
    std::ofstream(temp.path / "Cyan.dgc") << "x";
    EXPECT_EQ(makeUniqueCurveName(root, "Cyan"), "Cyan_(1)");
    // Now the plain name is taken in the curve folder and the first numbered one in the reference
    // folder. The search has to check both folders for every candidate, and so goes on to 2.
    std::ofstream(temp.path / "refdgc" / "Cyan_(1).dgc") << "x";
    EXPECT_EQ(makeUniqueCurveName(root, "Cyan"), "Cyan_(2)");
    std::ofstream(temp.path / "refdgc" / "Magenta.dgc") << "x";
    EXPECT_EQ(makeUniqueCurveName(root, "Magenta"), "Magenta_(1)");
    // Another extension does not take the name.
    std::ofstream(temp.path / "Yellow.scrdgc") << "x";
    EXPECT_EQ(makeUniqueCurveName(root, "Yellow"), "Yellow");
}

} // namespace
