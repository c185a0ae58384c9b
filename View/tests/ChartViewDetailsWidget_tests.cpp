/*
 * Checks the chart view's details pane by calling its setters and reading the outcome from child
 * widgets found by object name, from getters and from signals collected in lambdas. Most cases
 * build the pane without a chart or colour data. The last one loads the ink books and a profile,
 * because it compares real swatch pixels. Signals are connected only after the set-up calls that
 * must not be counted, so the order of connecting and setting matters in these cases.
 */
#include "View/ChartViewDetailsWidget.h"
#include "View/PatchDetailsWidget.h"
#include "View/TranslatedTexts.h"

#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/Style.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// clang-format off
const char* const kValueLabels[7] = {
    "AVERAGE DELTA E TEXT", "MAXIMUM DELTA E TEXT", "MAXIMUM DELTA E BEST 90% TEXT", "PRIMARIES DELTA E TEXT",
    "PRIMARIES DELTA H TEXT", "GREY DELTA E TEXT", "SUBSTRATE DELTA E TEXT",
};
// clang-format on

QString valueText(const ChartViewDetailsWidget& w, int row)
{
    // Labels are looked up by object name, so the names in kValueLabels must match those the
    // widget gives its value labels. An absent label yields a text that no expectation uses, which
    // makes the comparison fail instead of dereferencing null.
    auto* label = w.findChild<QLabel*>(QString::fromLatin1(kValueLabels[row]));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Null when the box is absent. The first test asserts on that; the others use the result directly.
QComboBox* highlightBox(const ChartViewDetailsWidget& w)
{
    return w.findChild<QComboBox*>(QStringLiteral("HIGHLIGHT COMBOBOX"));
}

} // namespace

TEST(ChartViewDetailsWidget, BuildsThreeGroupsWithTheHighlightChoices)
{
    ChartViewDetailsWidget w(nullptr, false);
    EXPECT_EQ(w.statisticsGroup()->title(), translateToQString("STATISTICS"));
    EXPECT_EQ(w.highlightsGroup()->title(), translateToQString("HIGHLIGHTS"));
    EXPECT_FALSE(w.statisticsGroup()->isEnabled());
    EXPECT_EQ(w.statisticsGroup()->sizeHint().width(), 380);
    EXPECT_EQ(w.statisticsGroup()->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // A new pane has its seven value labels, but they are empty. The dashes appear only once
    // statistics were set or cleared.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(valueText(w, row), QString()) << row;
    auto* box = highlightBox(w);
    ASSERT_TRUE(box);
    // The order matters because highlight() returns the index of the entry: HighLightGreys is 5,
    // the position of "GREYS" here.
    const char* const entries[] = {
        "NONE",           "PATCHES WITH ABOVE AVERAGE DELTA E", "WORST 10 PERCENT", "SUBSTRATE", "PRIMARIES", "GREYS",
        "MAXIMUM DELTA E"};
    ASSERT_EQ(box->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(box->itemText(i), translateToQString(entries[i]));
    EXPECT_NE(w.findChild<DeltaEFormulaComboBox*>(), nullptr);
    EXPECT_NE(w.patchDetails(), nullptr);
}

TEST(ChartViewDetailsWidget, WritesStatisticsWithTwoDecimalsAndDashesForMissingOnes)
{
    ChartViewDetailsWidget w(nullptr, false);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero is a real result and is printed, while a negative value or NaN counts as missing. Rows
    // 1 (-0.01) and 4 (NaN) therefore show a dash, and the small positive 0.005 in row 6 still
    // shows a number.
    const double values[7] = {0.0, -0.01, 1.234, 2.345, nan, 10.0, 0.005};
    w.setStatistics(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]);
    EXPECT_TRUE(w.statisticsGroup()->isEnabled());
    const QString expected[7] = {formatDouble(0.0, 2, 0),   "-", formatDouble(1.234, 2, 0),
                                 formatDouble(2.345, 2, 0), "-", formatDouble(10.0, 2, 0),
                                 formatDouble(0.005, 2, 0)};
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(valueText(w, row), expected[row]) << row;
    // Ties the text to the default locale, so the decimal separator follows the locale and must
    // not be written literally in an expectation.
    EXPECT_EQ(valueText(w, 0), QLocale().toString(0.0, 'f', 2));
    w.clearStatistics();
    EXPECT_FALSE(w.statisticsGroup()->isEnabled());
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(valueText(w, row), "-") << row;
}

TEST(ChartViewDetailsWidget, SetHighlightSelectsAndAlwaysReports)
{
    ChartViewDetailsWidget w(nullptr, false);
    std::vector<int> reported;
    w.highlightChanged.connect([&](ChartViewDetailsWidget::HighLightValue v) { reported.push_back(v); });
    EXPECT_TRUE(w.setHighlight(ChartViewDetailsWidget::HighLightGreys));
    EXPECT_EQ(w.highlight(), 5);
    // There are seven entries, so 9 cannot be selected. The call returns false and the selection
    // stays at 5, yet the signal still carries 9, which is why two reports are expected below.
    EXPECT_FALSE(w.setHighlight(static_cast<ChartViewDetailsWidget::HighLightValue>(9)));
    EXPECT_EQ(w.highlight(), 5);
    EXPECT_EQ(reported, (std::vector<int>{5, 9}));
    // The user's own choice is read, not reported.
    highlightBox(w)->setCurrentIndex(2);
    EXPECT_EQ(w.highlight(), 2);
    EXPECT_EQ(reported.size(), 2u);
}

TEST(ChartViewDetailsWidget, UnmeasuredChartsResetAndDisableTheHighlightSilently)
{
    for (bool hidden : {false, true}) {
        ChartViewDetailsWidget w(nullptr, hidden);
        // isVisible() is true only if the parents are shown as well, so the pane must be shown
        // before the group's visibility means anything.
        w.show();
        EXPECT_EQ(w.highlightsGroup()->isVisible(), !hidden);
        // Set before the signal is connected, so that the count holds only what setMeasured()
        // emits. It also gives the reset something to undo: the index must go from 5 to 0.
        w.setHighlight(ChartViewDetailsWidget::HighLightGreys);
        int reports = 0;
        w.highlightChanged.connect([&](ChartViewDetailsWidget::HighLightValue) { ++reports; });
        w.setMeasured(false);
        EXPECT_EQ(w.highlight(), 0);
        EXPECT_EQ(reports, 0);
        EXPECT_FALSE(w.highlightsGroup()->isEnabled());
        w.setMeasured(true);
        EXPECT_TRUE(w.highlightsGroup()->isEnabled());
        // Measuring enables the group again but must not reveal one that was hidden at
        // construction.
        EXPECT_EQ(w.highlightsGroup()->isVisible(), !hidden);
    }
}

TEST(ChartViewDetailsWidget, ReportsEachChangeOfFormulaOnce)
{
    ChartViewDetailsWidget w(nullptr, false);
    std::vector<int> reported;
    w.differenceFunctionChanged.connect([&](TLabSpace::DifferenceFunction f) { reported.push_back(f); });
    ASSERT_TRUE(w.setDifferenceFunction(TLabSpace::CIEDE2000));
    EXPECT_EQ(w.differenceFunction(), TLabSpace::CIEDE2000);
    // Choosing the current formula again succeeds without a second report, and the refused value 7
    // is not reported either.
    EXPECT_TRUE(w.setDifferenceFunction(TLabSpace::CIEDE2000));
    EXPECT_FALSE(w.setDifferenceFunction(static_cast<TLabSpace::DifferenceFunction>(7)));
    // Unlike the highlight box, a choice made directly in the formula box is reported. The list is
    // thus 2 from the setter and 4 from here.
    w.findChild<DeltaEFormulaComboBox*>()->setCurrentIndex(4);
    EXPECT_EQ(reported, (std::vector<int>{2, 4}));
}

TEST(ChartViewDetailsWidget, PassesPatchDetailsAndTitlesOn)
{
    ChartViewDetailsWidget w(nullptr, false);
    w.setPatchTitles("TARGET", "READ");
    w.setPatchDetails({}, {}, {}, {50.0, 10.0, -10.0}, {51.0, 9.0, -11.0}, 1.5);
    w.show();
    // Patch details were already set, so it is the missing measurement alone that hides the
    // measured Lab values.
    w.setMeasured(false);
    EXPECT_FALSE(w.patchDetails()->measuredLabWidget()->isVisible());
    w.setMeasured(true);
    EXPECT_TRUE(w.patchDetails()->measuredLabWidget()->isVisibleTo(&w));
}

// The chart view's pane names each channel by the chart's ink names and shows
// every ink's own swatch beside it.
class ChartViewDetailsWithLibraryTest : public ModelsTest::ColourSettingsTest
{};

TEST_F(ChartViewDetailsWithLibraryTest, ChannelRowsShowTheInksSwatches)
{
    // The profile's inks are those of the loaded process ink book.
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
    colorObjectDatabaseModel()->inkBooks()->loadChildren(true, nullptr, nullptr);
    ProfileModelPtr profile(new ProfileModel(createProfileModel("Offset CMYK")));
    const auto inks = profile->inks();
    ASSERT_EQ(inks.size(), 4u);
    ChartViewDetailsWidget w(nullptr, false);
    w.setPatchDetails(inks, {"c", "m", "y", "k"}, {0.1, 0.2, 0.3, 0.4}, {50.0, 10.0, -10.0}, {51.0, 9.0, -11.0}, 1.5);
    ColorValueWidget* channels = w.patchDetails()->channelWidget();
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->objectName(), QStringLiteral("PERCENTAGES"));
    std::vector<QColor> centres;
    for (int i = 0; i < 4; ++i) {
        // Child names count rows from 1, so channel 0 is found as "CHANNEL LABEL 1" and "CHANNEL
        // ICON 1".
        const QString row = QString::number(i + 1);
        EXPECT_EQ(channels->findChild<QLabel*>(QStringLiteral("CHANNEL LABEL ") + row)->text(),
                  QString(QChar("CMYK"[i])));
        const QImage icon = channels->findChild<QLabel*>(QStringLiteral("CHANNEL ICON ") + row)->pixmap().toImage();
        ASSERT_FALSE(icon.isNull()) << i;
        // The pixel near the corner belongs to the icon's white margin, the one at (8, 8) to the
        // swatch itself.
        EXPECT_EQ(icon.pixelColor(1, 1), QColor(Qt::white)) << i;
        centres.push_back(icon.pixelColor(8, 8));
    }
    // Only the character of each colour is compared, with a margin of 50, because the exact values
    // come out of the colour conversion. Cyan needs more blue than red, magenta more red than
    // green, yellow more green than blue, and black must be dark.
    EXPECT_GT(centres[0].blue(), centres[0].red() + 50);
    EXPECT_GT(centres[1].red(), centres[1].green() + 50);
    EXPECT_GT(centres[2].green(), centres[2].blue() + 50);
    EXPECT_LT(centres[3].lightness(), 80);
}
