/*
 * Checks the panel that shows the details of one patch: channel rows with ink swatches, target and
 * measured Lab values, their difference and a two-colour swatch, along with the helper
 * rescaleValues. In the panel, setChannels or setProfile builds the channel rows first and
 * showValues then fills them, so the value lists have to fit the rows. Many labels are found by
 * object name, which makes those names part of what is tested. The plain tests run without a
 * display link and look at texts and layout; the library fixture is there for the one test that
 * needs real monitor colours.
 */
#include "View/PatchDetailsWidget.h"
#include "View/TranslatedTexts.h"

#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/Style.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

using InkPtr = PatchDetailsWidget::InkPtr;

// The inks belong to no loaded book: they have just a key made of a fixed book name and their own
// name, and null for the rest. Their swatches therefore come out white in the tests below.
std::vector<InkPtr> makeInks(const std::vector<std::string>& names)
{
    std::vector<InkPtr> inks;
    for (const auto& n : names)
        inks.push_back(boost::make_shared<InkModel>(nullptr, Keywords::ObjectKey({"Ink"}, {"Book", n}), nullptr));
    return inks;
}

// Rows count from 0 here and from 1 in the object names, so row 0 is "CHANNEL LABEL 1". The search
// covers all descendants and gives null if there is no such row.
QLabel* channelLabel(QWidget* widget, int row)
{
    return widget->findChild<QLabel*>(QStringLiteral("CHANNEL LABEL %1").arg(row + 1));
}

QImage rowIcon(QWidget* channels, int row)
{
    // The row must exist, since the label found is used at once.
    return channels->findChild<QLabel*>(QStringLiteral("CHANNEL ICON %1").arg(row + 1))->pixmap().toImage();
}

// Uses the default locale, so the expected text has the decimal separator of the machine the test
// runs on, as in 50.0 or 50,0.
QString oneDecimal(double v) { return QLocale().toString(v, 'f', 1); }

// The first letter of a name is raised and the rest kept: c becomes C, and Lc stays Lc. The
// horizontal form adds a colon. The last case gives one name for three inks, and the two spots
// keep their rows with an empty label.
TEST(PatchDetailsWidget, WritesInkAbbreviationsByOrientation)
{
    // clang-format off
    const struct { Qt::Orientation orientation; std::vector<std::string> inks, names; std::vector<const char*> shown; } cases[] = {
        {Qt::Horizontal, {"Cyan", "Magenta", "Light Cyan", "Black"}, {"c", "m", "Lc", "k"}, {"C:", "M:", "Lc:", "K:"}},
        {Qt::Vertical,   {"Cyan", "Magenta", "Light Cyan", "Black"}, {"c", "m", "Lc", "k"}, {"C", "M", "Lc", "K"}},
        {Qt::Vertical,   {"Yellow", "Spot 1", "Spot 2"},             {"y"},                 {"Y", "", ""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        PatchDetailsWidget details(nullptr, QString(), QString(), c.orientation);
        details.setChannels(makeInks(c.inks), c.names, QStringLiteral("PERCENTAGES"), {});
        ColorValueWidget* channels = details.channelWidget();
        ASSERT_NE(channels, nullptr);
        EXPECT_EQ(channels->objectName(), QStringLiteral("PERCENTAGES"));
        // The number of rows follows the inks and not the names. It has to be right before the
        // loop below looks up labels by row.
        ASSERT_EQ(channels->valueLabels().size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(channelLabel(channels, int(i))->text(), QString::fromLatin1(c.shown[i])) << i;
            // Every row, named or not, shows its ink's framed swatch.
            const QImage icon = rowIcon(channels, int(i));
            ASSERT_FALSE(icon.isNull()) << i;
            // The frame is one pixel wide: 0,0 lies on it, and 1,1 is already the ink's colour.
            EXPECT_EQ(QColor(icon.pixel(0, 0)), QColor(Qt::black)) << i;
            EXPECT_EQ(QColor(icon.pixel(1, 1)), QColor(Qt::white)) << i;
        }
    }
}

TEST(PatchDetailsWidget, ReplacesTheChannelRowsAndGreysChosenInks)
{
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Horizontal);
    const auto inks = makeInks({"Cyan", "Magenta"});
    details.setChannels(makeInks({"Old"}), {"o"}, QStringLiteral("REFINED COLOR VALUES"), {});
    // A QPointer turns null when its object is destroyed. No event loop runs before the check, so
    // setChannels has to destroy the old rows during the call. A plain pointer got from
    // channelWidget must not be kept across it.
    QPointer<ColorValueWidget> old = details.channelWidget();
    details.setChannels(inks, {"c", "m"}, QStringLiteral("REFINED COLOR VALUES"), {inks[1]});
    EXPECT_TRUE(old.isNull());
    ColorValueWidget* channels = details.channelWidget();
    EXPECT_EQ(channelLabel(channels, 0)->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Magenta was passed in the last list as well, so its label is grey, while Cyan's stays black.
    EXPECT_EQ(channelLabel(channels, 1)->palette().color(QPalette::WindowText), QColor(Qt::gray));
}

TEST(PatchDetailsWidget, ShowsPercentagesLabWithChromaAndHueAndTheDifference)
{
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Vertical);
    details.setChannels(makeInks({"Cyan", "Magenta"}), {"c", "m"}, QStringLiteral("PERCENTAGES"), {});
    // Channel values come in as fractions and are shown times 100: 0.5 as 50.0 and 1.0 as 100.0.
    // The measured list has a fourth entry, 99, that must not show up, since a Lab value takes the
    // first three.
    details.showValues({0.5, 1.0}, {50, 0, 50}, {60, 30, 0, 99}, 1.234);

    const auto channels = details.channelWidget()->valueLabels();
    EXPECT_EQ(channels[0]->text(), oneDecimal(50.0));
    EXPECT_EQ(channels[1]->text(), oneDecimal(100.0));
    // The names of the value labels count from 0, unlike those of the channel labels: "CHANNEL 1"
    // is the second row here.
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("PERCENTAGES CHANNEL 1 VALUE")), channels[1]);
    EXPECT_EQ(details.channelWidget()->findChild<QLabel*>(QStringLiteral("UNIT LABEL 1"))->text(), QStringLiteral("%"));

    // clang-format off
    const struct { LabValueWidget* widget; double rows[5]; } labs[] = {
        {details.targetLabWidget(),   {50, 0, 50, 50, 90}},
        {details.measuredLabWidget(), {60, 30, 0, 30, 0}},
    };
    // clang-format on
    for (const auto& lab : labs) {
        // The five rows are L, a, b, chroma and hue. For the target, a = 0 and b = 50 give a
        // chroma of sqrt(0 + 2500) = 50 and a hue of 90 degrees. For the measured value, a = 30
        // and b = 0 give chroma 30 and hue 0.
        const auto labels = lab.widget->valueLabels();
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(labels[i]->text(), oneDecimal(lab.rows[i])) << lab.widget->objectName().toStdString() << i;
    }
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("TARGET LAB VALUES L VALUE"))->text(), oneDecimal(50));
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("PROFILE VS MEASURED DELTA E VALUE"))->text(),
              QString::fromStdString(formatDoubleStd(1.234, 2, 0)));
    // Without a display link the colours stay at the buffer's zeros.
    EXPECT_EQ(details.swatch()->firstColor(), QColor(0, 0, 0));
    EXPECT_EQ(details.swatch()->secondColor(), QColor(0, 0, 0));
}

TEST(PatchDetailsWidget, ShowsNothingForValueListsTooShortForTheirRows)
{
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Horizontal);
    details.setChannels(makeInks({"Cyan", "Magenta", "Yellow"}), {}, QStringLiteral("PERCENTAGES"), {});
    // Fills the rows first. Without this the labels could be empty simply because nothing had been
    // written yet.
    details.showValues({0.2, 0.4, 0.6}, {50, 0, 50}, {50, 0, 50}, 0);
    // One value for three channels, two for the target and none for the measured colour. A list
    // that is too short blanks all its rows, even those it has a value for, so no number of the
    // previous patch stays behind.
    details.showValues({0.5}, {50, 0}, {}, 2.5);
    for (QLabel* label : details.channelWidget()->valueLabels())
        EXPECT_TRUE(label->text().isEmpty());
    for (LabValueWidget* lab : {details.targetLabWidget(), details.measuredLabWidget()})
        for (QLabel* label : lab->valueLabels())
            EXPECT_TRUE(label->text().isEmpty());
    // An invalid colour stands for nothing to show. That differs from the black a complete Lab
    // value gives when there is no display link.
    EXPECT_FALSE(details.swatch()->firstColor().isValid());
    EXPECT_FALSE(details.swatch()->secondColor().isValid());
    // Empty lists go the same way as short ones.
    details.showValues({}, {}, {}, 0);
    for (QLabel* label : details.channelWidget()->valueLabels())
        EXPECT_TRUE(label->text().isEmpty());
}

TEST(PatchDetailsWidget, HidingMeasuredValuesKeepsTheColumnWidthInVerticalOrientation)
{
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Vertical);
    const int measuredWidth = details.measuredLabWidget()->sizeHint().width();
    EXPECT_GT(measuredWidth, 0);
    // The strut is as wide as the measured column, so that it can take its place without changing
    // the width of the panel.
    EXPECT_EQ(details.strut()->sizeHint().width(), measuredWidth);
    QLabel* delta = details.findChild<QLabel*>(QStringLiteral("PROFILE VS MEASURED DELTA E VALUE"));
    // Before the first showValues the difference reads as a dash and not as an empty text.
    EXPECT_EQ(delta->text(), QStringLiteral("-"));
    // isVisible is true only if the parents are shown too, so the panel has to be on screen before
    // the checks below can tell anything.
    details.show();
    // The measured column and the strut take turns, with one of them visible at a time. The
    // difference goes along with the measured values, as it means nothing without them.
    details.setMeasuredVisible(false);
    EXPECT_FALSE(details.measuredLabWidget()->isVisible());
    EXPECT_TRUE(details.strut()->isVisible());
    EXPECT_FALSE(delta->isVisible());
    details.setMeasuredVisible(true);
    EXPECT_TRUE(details.measuredLabWidget()->isVisible());
    EXPECT_FALSE(details.strut()->isVisible());
    EXPECT_TRUE(delta->isVisible());

    PatchDetailsWidget horizontal(nullptr, QString(), QString(), Qt::Horizontal);
    // In the horizontal form the strut has no width, so no room is held for a hidden column.
    EXPECT_EQ(horizontal.strut()->sizeHint().width(), 0);
    EXPECT_EQ(horizontal.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(details.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(details.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(PatchDetailsWidget, EmptyTitlesBecomeProfileAndMeasured)
{
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Vertical);
    EXPECT_EQ(details.targetLabWidget()->titleLabel()->text(), translateToQString("PROFILE"));
    EXPECT_EQ(details.measuredLabWidget()->titleLabel()->text(), translateToQString("MEASURED"));
    PatchDetailsWidget titled(nullptr, QStringLiteral("Target"), QStringLiteral("Sample"), Qt::Vertical);
    EXPECT_EQ(titled.targetLabWidget()->titleLabel()->text(), QStringLiteral("Target"));
    // The panel is shown first because its title label would otherwise count as invisible in any
    // case.
    titled.show();
    // An empty title means something else here than in the constructor: the label is hidden, and
    // no default text steps in.
    titled.setTitles(QString(), QStringLiteral("Again"));
    EXPECT_FALSE(titled.targetLabWidget()->titleLabel()->isVisible());
    EXPECT_EQ(titled.measuredLabWidget()->titleLabel()->text(), QStringLiteral("Again"));
}

// With the colour library started: a real profile's inks and the monitor
// colours of the two Lab values.
class PatchDetailsWithLibraryTest : public ModelsTest::ColourSettingsTest
{};

TEST_F(PatchDetailsWithLibraryTest, ShowsTheProfilesInksAndBothColoursOnTheMonitor)
{
    // Turns Lab values into monitor colours. Without it the swatch would stay black and the colour
    // checks at the end would fail.
    ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
    // The profile's inks are those of the loaded process ink book.
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    colorObjectDatabaseModel()->inkBooks()->loadChildren(true, nullptr, nullptr);
    ProfileModelPtr profile(new ProfileModel(createProfileModel("Offset CMYK")));
    PatchDetailsWidget details(nullptr, QString(), QString(), Qt::Horizontal);
    // Takes the place of setChannels: the inks and their abbreviations come from the profile,
    // which yields four rows.
    details.setProfile(profile, {});
    ColorValueWidget* channels = details.channelWidget();
    EXPECT_EQ(channels->objectName(), QStringLiteral("REFINED COLOR VALUES"));
    const char* const shown[] = {"C:", "M:", "Y:", "K:"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(channelLabel(channels, i)->text(), QString::fromLatin1(shown[i]));
    // The rows' swatches show the process inks' own colours.
    const QColor cyan = rowIcon(channels, 0).pixel(8, 8), magenta = rowIcon(channels, 1).pixel(8, 8),
                 yellowInk = rowIcon(channels, 2).pixel(8, 8), black = rowIcon(channels, 3).pixel(8, 8);
    // The colours come out of a conversion, so they are compared by their tendency, with a margin
    // of 50, and not by exact values. The sampled pixel 8,8 lies well inside the frame.
    EXPECT_GT(cyan.blue(), cyan.red() + 50);
    EXPECT_GT(magenta.red(), magenta.green() + 50);
    EXPECT_GT(yellowInk.green(), yellowInk.blue() + 50);
    EXPECT_LT(black.lightness(), 80);

    details.showValues({0, 0, 1, 0}, {90, 0, 80}, {40, 60, 0}, 12.5);
    // The target comes first and the measured colour second. L 90 with b 80 is a light yellow, and
    // L 40 with a 60 is a dark red.
    const QColor yellow = details.swatch()->firstColor(), red = details.swatch()->secondColor();
    EXPECT_GT(yellow.red(), 150);
    EXPECT_GT(yellow.green(), 150);
    EXPECT_LT(yellow.blue(), 100);
    EXPECT_GT(red.red(), red.green() + 50);
    EXPECT_EQ(yellow.alpha(), 255);
}

TEST(TwoColorWidget, PaintsAWhiteFrameAroundTwoHalves)
{
    TwoColorWidget swatch;
    EXPECT_EQ(swatch.size(), QSize(60, 60));
    swatch.setColors(Qt::red, Qt::blue);
    // clang-format off
    const struct { int size; int x; int y; QColor color; } cases[] = {
        {60, 0, 0, Qt::white}, {60, 59, 30, Qt::white}, {60, 30, 0, Qt::white}, {60, 30, 59, Qt::white},
        {60, 1, 1, Qt::red},   {60, 29, 58, Qt::red},
        {60, 30, 1, Qt::blue}, {60, 58, 58, Qt::blue},
        // An odd inner width: the right half starts at half the full width.
        {61, 29, 30, Qt::red}, {61, 30, 30, Qt::blue}, {61, 59, 30, Qt::blue}, {61, 60, 30, Qt::white},
    };
    // clang-format on
    for (const auto& c : cases) {
        // With 60 pixels the frame takes columns 0 and 59, red fills 1 to 29 and blue 30 to 58.
        // With 61 the split is at 61 / 2 = 30, so red keeps its 29 columns and blue gets 30, from
        // 30 to 59.
        swatch.setFixedSize(c.size, c.size);
        const QImage image = swatch.grab().toImage();
        EXPECT_EQ(image.pixelColor(c.x, c.y), c.color) << c.size << " " << c.x << "," << c.y;
    }
}

TEST(RescaleValues, MapsOneRangeOntoAnother)
{
    const double values[] = {0.0, 0.5, 1.0, 0.25};
    // Halves and quarters are exact in binary, so the results can be compared without a tolerance.
    EXPECT_EQ(rescaleValues(values, 4, 0, 1, 0, 100), (std::vector<double>{0, 50, 100, 25}));
    // The target range may run downwards: 0 goes to 100 and 0.5 to 50. Only the first two values
    // are read, as the count says.
    EXPECT_EQ(rescaleValues(values, 2, 0, 1, 100, 0), (std::vector<double>{100, 50}));
    // Values beyond the source range are carried on and not clamped: 1.0 lies at twice the range 0
    // to 0.5, which gives -1 + 2 * 2 = 3.
    EXPECT_EQ(rescaleValues(values, 3, 0, 0.5, -1, 1), (std::vector<double>{-1, 1, 3}));
    EXPECT_TRUE(rescaleValues(values, 0, 0, 1, 0, 100).empty());
}

} // namespace
