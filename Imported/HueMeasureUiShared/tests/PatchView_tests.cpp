// The patch view's colours: a patch measured in the set shown, else read
// with the chart, shows that colour; one without a measurement shows what
// the chart's inks print; one of unknown inks shows a grey.
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Measurement.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A chart of four patches of the same device values, with the header lines
// and, when given, the Lab read for each.
boost::shared_ptr<Measure::Model> chartOf(const std::string& header, const std::string& fields,
                                          const std::string& values, const std::string& lab)
{
    // The process id and a running count keep the file names apart, both between charts of one run
    // and between test programs running at the same time.
    static int count = 0;
    const std::string path =
        ::testing::TempDir() + "patch-view-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".it8";
    {
        // The inner block closes the stream, so the whole file is written out before the model
        // reads it.
        std::ofstream out(path);
        out << "CGATS.17\n"
            << header << "NUMBER_OF_SETS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID " << fields
            << (lab.empty() ? "" : " LAB_L LAB_A LAB_B") << "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
        // The columns must match the format line: with Lab values the first row reads 1 100 0 0 0
        // 65 55 70, for the id, four inks and three Lab fields. An empty lab leaves out both the
        // field names and the values, which makes the patch unmeasured.
        for (int patch = 1; patch <= 4; ++patch)
            out << patch << ' ' << values << (lab.empty() ? "" : " " + lab) << '\n';
        out << "END_DATA\n";
    }
    auto model = Measure::Model::newFromLayout(path, std::string());
    // The layout has been read by now, and the model is drawn later without the file.
    std::remove(path.c_str());
    return model;
}

// What a rendered view comes down to, so that tests can compare colours without depending on exact
// pixels or on the layout of the patches.
struct Drawn
{
    int hue = -1;      // mean hue of the strongly coloured pixels, -1 for none
    int coloured = 0;  // how many pixels are strongly coloured
    int patchGrey = 0; // value of the darkest pixel
};

// Renders the model in a fresh view and sums up its pixels. The default type 4 is the one under
// which the tests add plain measurements.
Drawn draw(const boost::shared_ptr<Measure::Model>& model, int measurementType = 4)
{
    Measure::View view;
    view.resize(200, 200);
    view.setScalingMode(1);
    view.setMeasurementType(2, measurementType, std::string(), std::string());
    view.setModel(model);
    // Grabbing renders the widget without showing it, so no window or event loop is needed.
    const QImage image = view.viewport()->grab().toImage();
    double x = 0.0, y = 0.0;
    Drawn drawn;
    // The search for the darkest pixel starts at the highest value.
    drawn.patchGrey = 255;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const QColor pixel = image.pixelColor(column, row);
            drawn.patchGrey = std::min(drawn.patchGrey, pixel.value());
            // Paper, greys and near-black pixels would blur the mean. Qt also gives a colour
            // without hue the value -1, and its saturation of 0 keeps it out here.
            if (pixel.hsvSaturation() < 100 || pixel.value() < 60)
                continue;
            // Hues lie on a circle, so they are added as unit vectors: 350 and 10 degrees average
            // to 0, where a plain mean would give 180.
            x += std::cos(pixel.hsvHueF() * 2.0 * M_PI);
            y += std::sin(pixel.hsvHueF() * 2.0 * M_PI);
            ++drawn.coloured;
        }
    if (drawn.coloured > 0) {
        // The angle comes out between -0.5 and 0.5 turns, and a negative one is raised by a full
        // turn: -0.1 becomes 0.9, or 324 degrees. The remainder turns a hue rounded up to 360 into
        // 0.
        const double turns = std::atan2(y, x) / (2.0 * M_PI);
        drawn.hue = int(std::lround((turns < 0.0 ? turns + 1.0 : turns) * 360.0)) % 360;
    }
    return drawn;
}

class PatchView : public ::testing::Test
{
protected:
    // Widgets need a QApplication, which keeps referring to argc and argv. Members are initialised
    // in the order declared, so app must stay last: its arguments are then ready before it and
    // outlive it.
    PatchView() : app(std::make_unique<QApplication>(argc, argv)) {}
    int argc = 1;
    char name[16] = "patch-view";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

TEST_F(PatchView, PatchesShowTheirMeasuredColourElseTheColourTheirInksPrint)
{
    const char* const omyk = "INK_NAMES \"orange,magenta,yellow,black\"\n";
    // This list has blanks after its commas and the other two have none; both spellings must yield
    // usable ink names.
    const char* const cgyk = "INK_NAMES \"cyan, green, yellow, black\"\n";
    const char* const cmvk = "INK_NAMES \"cyan,magenta,violet,black\"\n";
    // These field names give only a channel number, so the inks must come from the header. The
    // CMYK fields below name their inks themselves.
    const char* const four = "4CLR_1 4CLR_2 4CLR_3 4CLR_4";
    const char* const cmyk = "CMYK_C CMYK_M CMYK_Y CMYK_K";
    // clang-format off
    const struct { const char* what; const char* header; const char* fields; const char* values; const char* lab;
                   // The hue must lie between low and high degrees, both included. The ranges are
                   // wide because the exact shade of an ink is not the point.
                   int low, high; } table[] = {
        {"orange solid, inks named",        omyk,            four, "100 0 0 0", "",            10,  50},
        {"green solid, inks named",         cgyk,            four, "0 100 0 0", "",            90, 170},
        {"violet solid, inks named",        cmvk,            four, "0 0 100 0", "",           240, 300},
        {"cyan solid, ink set 0",           "INK_SET 0\n",   four, "100 0 0 0", "",           180, 220},
        {"magenta solid, process fields",   "",              cmyk, "0 100 0 0", "",           300, 350},
        {"orange measured, inks named",     omyk,            four, "100 0 0 0", "65 55 70",    10,  50},
        // What was measured wins over what the inks would print.
        {"orange measured, cyan named",     "INK_SET 0\n",   four, "100 0 0 0", "65 55 70",    10,  50},
    };
    // clang-format on
    for (const auto& row : table) {
        const auto model = chartOf(row.header, row.fields, row.values, row.lab);
        ASSERT_FALSE(model->loadError()) << row.what << ": " << model->loadErrorText();
        const Drawn drawn = draw(model);
        // A mean hue of a few stray pixels would prove little, so a fair area must be coloured.
        EXPECT_GT(drawn.coloured, 100) << row.what;
        EXPECT_GE(drawn.hue, row.low) << row.what;
        EXPECT_LE(drawn.hue, row.high) << row.what;
    }
}

// A list of names counts only if it covers the channels: two names for four channels give way to
// the ink set. With no source at all, each channel remains, with an empty ink name.
TEST_F(PatchView, TheChartsInksFollowItsInkNamesElseItsInkSetElseItsProcessFields)
{
    // clang-format off
    const struct { const char* header; const char* fields; std::vector<std::string> inks; } table[] = {
        {"INK_NAMES \"orange,magenta,yellow,black\"\n", "4CLR_1 4CLR_2 4CLR_3 4CLR_4",
         {"orange", "magenta", "yellow", "black"}},
        {"INK_SET 0\n",                                 "4CLR_1 4CLR_2 4CLR_3 4CLR_4", {"cyan", "magenta", "yellow", "black"}},
        {"INK_NAMES \"orange,magenta\"\nINK_SET 0\n",   "4CLR_1 4CLR_2 4CLR_3 4CLR_4", {"cyan", "magenta", "yellow", "black"}},
        {"",                                            "CMYK_C CMYK_M CMYK_Y CMYK_K", {"cyan", "magenta", "yellow", "black"}},
        {"",                                            "4CLR_1 4CLR_2 4CLR_3 4CLR_4", {"", "", "", ""}},
    };
    // clang-format on
    for (const auto& row : table) {
        const auto model = chartOf(row.header, row.fields, "0 0 0 0", "");
        std::vector<std::string> inks;
        for (const auto& [book, ink] : model->channelInks())
            inks.push_back(ink);
        EXPECT_EQ(inks, row.inks) << row.header << row.fields;
    }
}

TEST_F(PatchView, APatchOfUnknownInksIsGreyAndAMeasurementTakenShowsAtOnce)
{
    const auto unknown = chartOf("", "4CLR_1 4CLR_2 4CLR_3 4CLR_4", "100 0 0 0", "");
    const Drawn grey = draw(unknown);
    EXPECT_EQ(grey.coloured, 0);
    // Without coloured pixels the patch could also be missing, so something clearly darker than
    // paper must be drawn.
    EXPECT_LT(grey.patchGrey, 100);
    // The measuring pages show what was read of a patch.
    const double green[3] = {55.0, -70.0, 20.0};
    // Samples are numbered from 0 here, while the ids in the chart file run from 1 to 4. All four
    // are filled so that no grey patch remains.
    for (unsigned sample = 0; sample < 4; ++sample) {
        Measure::Measurement measured;
        measured.set(green);
        ASSERT_TRUE(unknown->addMeasurement(sample, 4, measured, true, std::string()));
    }
    const Drawn read = draw(unknown);
    EXPECT_GE(read.hue, 90);
    EXPECT_LE(read.hue, 170);
}

TEST_F(PatchView, TypeZeroIsTheCorrectedMeasurementElseTheMeasuredOne)
{
    const auto model = chartOf("", "4CLR_1 4CLR_2 4CLR_3 4CLR_4", "100 0 0 0", "");
    const double measuredLab[3] = {50.0, 10.0, -10.0};
    const double correctedLab[3] = {60.0, -5.0, 5.0};
    Measure::Measurement measured, corrected;
    measured.set(measuredLab);
    corrected.set(correctedLab);
    Measure::Sample* sample = model->sample(0);
    ASSERT_NE(sample, nullptr);
    // A sample without measurements hands out an empty one, not a null pointer.
    EXPECT_TRUE(sample->measurement(0)->empty());
    ASSERT_TRUE(model->addMeasurement(0, 4, measured, true, std::string()));
    EXPECT_DOUBLE_EQ(sample->measurement(0)->lab().l(), 50.0);
    // A correction stored as type 0 is a type-1 measurement and stands
    // before the measured one.
    ASSERT_TRUE(model->addMeasurement(0, 0, corrected, true, std::string()));
    EXPECT_DOUBLE_EQ(sample->measurement(1)->lab().l(), 60.0);
    EXPECT_DOUBLE_EQ(sample->measurement(0)->lab().l(), 60.0);
    // The correction hides the measured value for type 0 but does not overwrite it. The sample
    // pointer was fetched before both additions, so these must reach the same object.
    EXPECT_DOUBLE_EQ(sample->measurement(4)->lab().l(), 50.0);
}

} // namespace
