/*
 * Checks the linearization settings widget, the ink list item and above all the curve display.
 * Curve entries go in through setCurves, which turns each into 300 heights, one per pixel column.
 * Some tests read these heights directly from pixelCurves, others render the widget into an image
 * and look at single pixels. Heights count upwards from the bottom while image rows count
 * downwards, so the drawing tests subtract them from H.
 */
#include "Proofers/RelinearizationCurves.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <numeric>

namespace {

CurveEntry entry(std::vector<double> values, bool connected, QColor colour = Qt::red)
{
    CurveEntry e;
    e.values = std::move(values);
    e.connected = connected;
    e.visible = true;
    e.colour = colour;
    return e;
}

// One value for each percent from 0 to 100. These 101 points make 100 steps of 3 pixels in a
// display 300 wide, so value 50 lands at column 150 with height 150.
std::vector<double> identity()
{
    std::vector<double> v(101);
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

QImage render(RelinearizationCurveDisplayWidget& display)
{
    QImage image(display.size(), QImage::Format_ARGB32);
    // A new QImage has undefined content, so pixels the widget leaves unpainted need a known
    // colour first.
    image.fill(Qt::transparent);
    display.render(&image);
    return image;
}

// The last column and row of the 300 by 300 display, not its size. A point h pixels above the
// bottom is at row H - h.
constexpr int W = 299;
constexpr int H = 299;

} // namespace

TEST(CreateLinearizationSettingsTest, OffersTheReductionLinkAndAppliesByDefault)
{
    CreateLinearizationSettingsWidget widget;
    EXPECT_TRUE(widget.applyLinearization()->isChecked());
    EXPECT_EQ(widget.applyLinearization()->text(), "Apply linearization");
    EXPECT_EQ(widget.gamutReductionLink()->text(), "<a href=gamut reduction settings>Gamut Reduction Settings</a>");
    EXPECT_EQ(widget.gamutReductionLink()->textFormat(), Qt::RichText);
    // The title is looked up by its text among all child labels.
    bool titled = false;
    for (auto* label : widget.findChildren<QLabel*>())
        titled = titled || label->text() == "Create Linearization Settings:";
    EXPECT_TRUE(titled);
}

TEST(InkLinearizationDataItemTest, StartsWithBothLabsUnknown)
{
    // The colours start as zeros, which would also be a valid Lab value (black). The flags are
    // what tells an unknown colour from a measured one.
    InkLinearizationDataItem item("SUBSTRATE", 0, "ON TARGET", true, 0);
    EXPECT_TRUE(item.profileLabUnknown);
    EXPECT_TRUE(item.measuredLabUnknown);
    EXPECT_EQ(item.profileLab[0], 0);
    EXPECT_EQ(item.measuredLab[2], 0);
}

TEST(CurveDisplayTest, InterpolatesTheIdentityAlongTheDiagonal)
{
    for (auto variant :
         {RelinearizationCurveDisplayWidget::ResultPageVariant, RelinearizationCurveDisplayWidget::DetailsVariant}) {
        RelinearizationCurveDisplayWidget display(nullptr, variant);
        EXPECT_EQ(display.sizeHint(), QSize(300, 300));
        EXPECT_EQ(display.size(), QSize(300, 300));
        display.setCurves({entry(identity(), true)});
        ASSERT_EQ(display.pixelCurves().size(), 1u);
        const auto& pixel = display.pixelCurves()[0];
        ASSERT_EQ(pixel.size(), 300u);
        for (int x = 0; x <= 296; ++x)
            ASSERT_EQ(pixel[std::size_t(x)], x) << x;
        // The last segment is shifted by one pixel so that the curve ends on its last value:
        // column 297 would give 297 by plain interpolation but gives 298, and column 299 reaches
        // 300.
        EXPECT_EQ(pixel[297], 298);
        EXPECT_EQ(pixel[298], 299);
        EXPECT_EQ(pixel[299], 300);
    }
}

TEST(CurveDisplayTest, HoldsMarkerValuesAndRunsConnectedCurvesToTheRightEdge)
{
    RelinearizationCurveDisplayWidget display;
    // Three values: a step of 150 pixels.
    display.setCurves({entry({0, 10, 20}, false), entry({0, 10, 20}, true), entry({40}, true), entry({}, true)});
    const auto& marker = display.pixelCurves()[0];
    // Each marker value holds back to the previous point; the last point
    // is clamped to pixel 299.
    EXPECT_EQ(marker[0], 0);
    // Heights are the value times the step, here 10 * 150 = 1500.
    EXPECT_EQ(marker[1], 1500);
    EXPECT_EQ(marker[149], 1500);
    EXPECT_EQ(marker[150], 3000);
    EXPECT_EQ(marker[299], 3000);
    const auto& curve = display.pixelCurves()[1];
    // The first segment rises by 10 per column, so column 149 has 1490. Column 150 starts the last
    // segment one pixel further on, at 1510 instead of 1500, and column 299 thereby reaches 3000.
    EXPECT_EQ(curve[149], 1490);
    EXPECT_EQ(curve[150], 1510);
    EXPECT_EQ(curve[299], 3000);
    // A single value holds its height over the whole width.
    const auto& flat = display.pixelCurves()[2];
    // With one value there is no step between points; the height is 40 * 3 = 120.
    EXPECT_EQ(flat[0], 120);
    EXPECT_EQ(flat[299], 120);
    // An entry without values still gets its full array, filled with zeros.
    EXPECT_EQ(display.pixelCurves()[3], std::vector<double>(300, 0.0));

    // More values than pixels stay inside the array.
    display.setCurves({entry(std::vector<double>(1000, 50.0), true), entry(std::vector<double>(1000, 50.0), false)});
    EXPECT_EQ(display.pixelCurves()[0].size(), 300u);
}

// The divisions are whole-number ones: the light lines are expected at 74 and at 74 + 149 = 223,
// the middle lines at 149. The point at column 100 and height 100 lies on the diagonal.
TEST(CurveDisplayTest, DrawsGridTextsAndFrameEvenWithoutEntries)
{
    RelinearizationCurveDisplayWidget display;
    const QImage image = render(display);
    // clang-format off
    const struct { int x, y; QColor colour; } points[] = {
        {W / 4,           10,              QColor(220, 220, 220)},
        {W / 4 + W / 2,   10,              QColor(220, 220, 220)},
        {200,             H / 4,           QColor(220, 220, 220)},
        {W / 2,           10,              QColor(175, 175, 175)},
        {200,             H / 2,           QColor(175, 175, 175)},
        {100,             H - 100,         QColor(175, 175, 175)},
        {0,               50,              QColor(Qt::black)},
        {50,              H,               QColor(Qt::black)},
        {30,              30,              QColor(Qt::white)},
    };
    // clang-format on
    for (const auto& p : points)
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(CurveDisplayTest, DrawsVisibleEntriesOnlyAsCurvesOrCrosses)
{
    RelinearizationCurveDisplayWidget display;
    std::vector<double> gentle, jump, flat(101, 20.0);
    for (int k = 0; k <= 100; ++k) {
        // Heights are three times the value, so this curve runs at 60 + x / 2: 109.5 at column 99
        // and 110 at column 100, the two red pixels checked below.
        gentle.push_back(20 + 0.5 * k);
        jump.push_back(k < 50 ? 0 : 100);
    }
    // Five markers at x = 0, w/5 .. 4w/5; a gentle curve drawn as points, a
    // jump joined by a line; an invisible flat curve.
    std::vector<CurveEntry> entries{entry({50, 50, 50, 50, 50}, false, Qt::blue), entry(gentle, true, Qt::red),
                                    entry(jump, true, Qt::darkGreen), entry(flat, true, Qt::green)};
    entries[3].visible = false;
    display.setCurves(entries);
    QImage image = render(display);
    const int y = H - int(50 * H / 100.0);
    // Starts at 1 because the cross at x = 0 lies half outside the image. The others are centred
    // at columns 59, 119, 179 and 239, in row 299 - 149 = 150.
    for (int k = 1; k < 5; ++k) {
        const int x = int(double(k * W) / 5);
        // A cross of two short diagonals around the value's point.
        int blue = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                blue += image.pixelColor(x + dx, y + dy) == QColor(Qt::blue);
        EXPECT_GE(blue, 3) << k;
    }
    EXPECT_EQ(image.pixelColor(99, H - 109), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, H - 110), QColor(Qt::red));
    // The jump from 0 to 200 pixels between x = 147 and 148 is one line.
    for (int dy = 110; dy < 190; dy += 10)
        EXPECT_TRUE(image.pixelColor(147, H - dy) == QColor(Qt::darkGreen)
                    || image.pixelColor(148, H - dy) == QColor(Qt::darkGreen))
            << dy;
    // The hidden curve has value 20 and would run 60 pixels above the bottom.
    for (int x = 10; x < 290; x += 7)
        EXPECT_NE(image.pixelColor(x, H - 60), QColor(Qt::green)) << x;

    display.setCurveVisible(1, false);
    // There are four entries, so index 7 does not exist and the call must be ignored.
    display.setCurveVisible(7, true);
    image = render(display);
    EXPECT_NE(image.pixelColor(100, H - 110), QColor(Qt::red));
}
