/*
 * Checks how inks map to the icon's section bits, and how the widget uses those bits for its
 * labels, colours, highlights and mouse clicks. The bits are 1, 2, 4 and 8 and combine into masks,
 * so a mask of 11 stands for sections 1, 2 and 8. setInkSet fills the shown and the highlighted
 * mask together; later setters change the highlight, a colour or a label on top of that.
 */
#include "Octavane/Views/OctavaneSectionsIcon.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using OctavaneViewsTest::kCmykogv;
using SectionsIconTest = OctavaneViewsTest::ViewsTest;

TCMS::InkSetInk ink(int number) { return static_cast<TCMS::InkSetInk>(number); }

TEST_F(SectionsIconTest, SectionBitsOfInks)
{
    // clang-format off
    const struct { int ink; int bit; } cases[] = {
        {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 4}, {7, 8}, {8, 8}, {9, 0}, {-1, 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(sectionBitOfInk(ink(c.ink)), c.bit) << c.ink;
    EXPECT_EQ(sectionBitOfInks({}), 0);
    EXPECT_EQ(sectionBitOfInks({ink(0), ink(1), ink(2), ink(3)}), 1);
    // Ink 6 among the others decides the result: 4, not 1 | 4 = 5. One ink without a bit, as in
    // the next line, makes the whole list 0 although ink 8 by itself gives 8.
    EXPECT_EQ(sectionBitOfInks({ink(0), ink(6), ink(2), ink(3)}), 4);
    EXPECT_EQ(sectionBitOfInks({ink(0), ink(9), ink(8)}), 0);
}

TEST_F(SectionsIconTest, InkSetShowsItsSectionsWithInkLabelsAndColours)
{
    OctavaneSectionsIcon icon(nullptr, true);
    EXPECT_EQ(icon.size(), QSize(144, 144));
    EXPECT_EQ(icon.sizeHint(), QSize(144, 144));
    EXPECT_EQ(icon.shownMask(), 0);
    EXPECT_EQ(icon.sectionLabel(2), "R");
    EXPECT_EQ(icon.sectionColor(8), QColor(0, 0, 255));
    EXPECT_FALSE(icon.sectionColor(1).isValid());
    EXPECT_FALSE(icon.sectionColor(16).isValid());

    // Orange and violet: the green sector stays away.
    const auto inks = inkModelsOfInkSet(12);
    icon.setInkSet(12, inks);
    EXPECT_EQ(icon.shownMask(), 1 | 2 | 8);
    EXPECT_EQ(icon.highlightMask(), 1 | 2 | 8);
    EXPECT_EQ(icon.sectionLabel(1).toStdString(), inkSetName(0, 1));
    EXPECT_EQ(icon.sectionLabel(2).toStdString(), localizedInkAbbreviation("o"));
    EXPECT_EQ(icon.sectionLabel(8).toStdString(), localizedInkAbbreviation("v"));
    // The fifth ink is the first one after the four of CMYK. Multiplying by 255.999999 and
    // truncating keeps 1.0 at 255, where a factor of 256 would leave the colour range; 0.5 gives
    // 127.
    const auto orange = inks[4]->rgb();
    EXPECT_EQ(icon.sectionColor(2),
              QColor(int(orange[0] * 255.999999), int(orange[1] * 255.999999), int(orange[2] * 255.999999)));

    icon.setInkSet(0, inkModelsOfInkSet(0));
    EXPECT_EQ(icon.shownMask(), 1);
}

TEST_F(SectionsIconTest, HighlightingPicksTheCmykPicture)
{
    OctavaneSectionsIcon icon(nullptr, false);
    icon.setInkSet(kCmykogv, inkModelsOfInkSet(kCmykogv));
    // grab renders the widget at once without showing it, so the picture name read next belongs to
    // the current highlight.
    icon.grab();
    EXPECT_EQ(icon.cmykPicture(), ":/OctavaneSectionsIcon_Cmyk.png");
    icon.setSectionStates({ink(0), ink(6), ink(2), ink(3)});
    EXPECT_EQ(icon.highlightMask(), 4);
    icon.grab();
    EXPECT_EQ(icon.cmykPicture(), ":/OctavaneSectionsIcon_Cmyk_whiteout.png");
    icon.setHighlightMask(0);
    EXPECT_EQ(icon.highlightMask(), 0);
    EXPECT_FALSE(icon.setSectionColor(1, Qt::red));
    EXPECT_TRUE(icon.setSectionColor(4, Qt::darkGreen));
    EXPECT_EQ(icon.sectionColor(4), QColor(Qt::darkGreen));
    // 3 is two bits at once and names no single section.
    EXPECT_FALSE(icon.setSectionLabel(3, "X"));
    EXPECT_TRUE(icon.setSectionLabel(4, "X"));
    EXPECT_EQ(icon.sectionLabel(4), "X");
}

TEST_F(SectionsIconTest, ReleaseReportsTheSectionUnderTheMouse)
{
    OctavaneSectionsIcon icon(nullptr, true);
    std::vector<int> clicked;
    QObject::connect(&icon, &OctavaneSectionsIcon::sectionClicked, [&](int bit) { clicked.push_back(bit); });
    // clang-format off
    const struct { int x, y; int bit; } cases[] = {
        {72, 72, 1}, {100, 72, 1}, {132, 72, 2}, {12, 72, 4}, {72, 132, 8}, {72, 12, 2}, {140, 140, 8},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The icon is 144 wide with its centre at 72, 72. A point 28 to the right still hits
        // section 1, one 60 to the right hits section 2, and the corner point 140, 140 reports
        // section 8.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.x, c.y), QPointF(c.x, c.y), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&icon, &release);
        ASSERT_FALSE(clicked.empty());
        EXPECT_EQ(clicked.back(), c.bit) << c.x << "," << c.y;
        clicked.clear();
    }
}

} // namespace
