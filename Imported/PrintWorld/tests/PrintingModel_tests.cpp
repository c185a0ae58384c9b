/*
 * Checks the colours PrintingModel gives for ink percentages, and what drift makes of those
 * percentages. All but the last test start from one seven-ink spec, alter a field or two and
 * compare Lab values by their deltaE76 distance. The profile test goes in a circle: a four-ink
 * model is sampled into a CMYK profile file, a second model reads that file, and its colours are
 * held against those of a model built from the solids alone. The last test gives no solids and
 * checks the defaults that stand in for them.
 */
#include "Imported/PrintWorld/PrintingModel.h"
#include "Imported/PrintWorld/tests/CmykProfiles.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <filesystem>
#include <unistd.h>

namespace {

using printworld::DeviceSpec;
using printworld::Lab;
using printworld::PrintingModel;

// The seed is fixed, so two devices made with the same drift are equal and a test differs only in
// the fields it sets itself.
DeviceSpec productDevice(double drift = 0.0)
{
    DeviceSpec spec;
    spec.name = "Press A";
    spec.solids = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}, {64, 55, 75}, {55, -70, 20}, {30, 40, -60}};
    spec.paper = {95, 0, -2};
    spec.drift = drift;
    spec.seed = 5;
    return spec;
}

// A CMYK output profile whose table is the product model of process inks.
int sampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* model)
{
    std::vector<double> percent;
    // Sixteen-bit full scale becomes full ink: 65535 / 655.35 = 100 percent.
    for (int i = 0; i < 4; ++i)
        percent.push_back(in[i] / 655.35);
    const Lab lab = static_cast<PrintingModel*>(model)->colour(percent);
    cmsCIELab l{lab.L, lab.a, lab.b};
    cmsFloat2LabEncoded(out, &l);
    return 1;
}

std::string writeCmykProfile(const std::filesystem::path& file)
{
    DeviceSpec spec = productDevice();
    // The sampler hands over four percentages, so the three extra solids go and the model has just
    // the channels of the profile.
    spec.solids.resize(4);
    // The sampler gets this object as an untyped pointer, so it has to stay alive while the table
    // is filled.
    PrintingModel model(spec);
    cmsHPROFILE p = printworld::testing::cmykTableProfile(sampleCmyk, &model, 11);
    cmsSaveProfileToFile(p, file.string().c_str());
    cmsCloseProfile(p);
    return file.string();
}

TEST(PrintingModel, ProductModelGoesFromPaperToEachSolid)
{
    PrintingModel model(productDevice());
    EXPECT_LT(printworld::deltaE76(model.colour({0, 0, 0, 0, 0, 0, 0}), Lab{95, 0, -2}), 0.01);
    EXPECT_LT(printworld::deltaE76(model.paper(), Lab{95, 0, -2}), 0.01);
    // clang-format off
    const struct { int channel; Lab solid; } cases[] = {
        {0, {55, -37, -50}}, {1, {48, 74, -3}}, {2, {89, -5, 93}}, {3, {16, 0, 0}},
        {4, {64, 55, 75}}, {5, {55, -70, 20}}, {6, {30, 40, -60}},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<double> percent(7, 0.0);
        percent[std::size_t(c.channel)] = 100.0;
        // Solids are relative to the paper, so they come back as given but
        // for the paper's own tint under the chromatic channels.
        EXPECT_LT(printworld::deltaE76(model.colour(percent), c.solid), 2.5) << c.channel;
        // More ink is darker, and the tone value increase lifts the mid tone
        // above a linear mix.
        percent[std::size_t(c.channel)] = 50.0;
        const Lab half = model.colour(percent);
        EXPECT_LT(half.L, 95.0) << c.channel;
        // Channel 3, with its solid at L 16, has to come out below 95 - 0.5 * 79 + 0.5 = 56 at
        // half tone.
        EXPECT_LT(half.L, 95.0 - 0.5 * (95.0 - c.solid.L) + 0.5) << c.channel;
    }
}

TEST(PrintingModel, EveryInkUpToFifteenChangesTheColour)
{
    DeviceSpec spec = productDevice();
    // Channels 0 to 6 keep their own solids; the added 7 to 14 all get this one.
    spec.solids.resize(15, Lab{60, 10, 10});
    PrintingModel model(spec);
    const Lab paper = model.colour(std::vector<double>(15, 0.0));
    for (int i = 0; i < 15; ++i) {
        std::vector<double> percent(15, 0.0);
        percent[std::size_t(i)] = 60.0;
        EXPECT_GT(printworld::deltaE76(model.colour(percent), paper), 5.0) << i;
    }
}

TEST(PrintingModel, DriftIsSeededAndGrowsWithAgeAndPrints)
{
    PrintingModel still(productDevice(0.0)), moving(productDevice(1.0)), again(productDevice(1.0));
    const std::vector<double> tone{40, 30, 20, 10};
    // Equality is exact: without drift, age and print count change no value, and four entries come
    // back as four although the device has seven inks.
    EXPECT_EQ(still.laidDown(tone, 1000, 1000), tone);
    // Two separate objects with the same seed must agree, so the drift may not depend on which
    // object computes it.
    EXPECT_EQ(moving.laidDown(tone, 0, 0), again.laidDown(tone, 0, 0));
    DeviceSpec other = productDevice(1.0);
    other.seed = 6;
    EXPECT_NE(PrintingModel(other).laidDown(tone, 0, 0), moving.laidDown(tone, 0, 0));
    auto distance = [&](double hours, std::int64_t prints) {
        // Both colours come from the same model, so the distance is due to the change in laid-down
        // ink alone.
        return printworld::deltaE76(moving.colour(moving.laidDown(tone, hours, prints)), moving.colour(tone));
    };
    EXPECT_GT(distance(0, 0), 1.0);
    EXPECT_GT(distance(48, 0), distance(0, 0));
    EXPECT_GT(distance(0, 200), distance(0, 0));
    // Laid-down ink stays within 0..100 whatever the drift.
    for (double v : moving.laidDown({100, 100, 100, 100, -5, 250, 50}, 5000, 5000)) {
        // The input holds -5 and 250, so values already out of range before the drift must be
        // brought back too.
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 100.0);
    }
}

TEST(PrintingModel, ProfileGivesTheColourOfItsChannelsAndTheSolidsTheRest)
{
    // The process id keeps test runs going on at the same time from writing each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("printworld-cmyk-" + std::to_string(::getpid()) + ".icc");
    DeviceSpec spec = productDevice();
    spec.profile = writeCmykProfile(file);
    PrintingModel withProfile(spec);
    DeviceSpec bare = productDevice();
    PrintingModel product(bare);
    EXPECT_EQ(withProfile.profileChannels(), 4);
    // clang-format off
    const std::vector<std::vector<double>> cases = {
        {0, 0, 0, 0}, {100, 0, 0, 0}, {30, 60, 10, 0}, {20, 20, 20, 50}, {0, 0, 0, 0, 80, 0, 0}, {10, 20, 0, 0, 0, 70, 40},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The model with the profile gets the list as it is, with four or seven entries; the plain
        // one gets it padded with zero ink.
        std::vector<double> seven = c;
        seven.resize(7, 0.0);
        // A tolerance is needed because colours between the table's sampled points are
        // interpolated.
        EXPECT_LT(printworld::deltaE76(withProfile.colour(c), product.colour(seven)), 1.0);
    }
    // The colours are all read by now, so the file can go, and its path then serves as one that
    // names nothing.
    std::filesystem::remove(file);
    PrintingModel missing([&] {
        DeviceSpec s = productDevice();
        s.profile = file.string();
        return s;
    }());
    EXPECT_EQ(missing.profileChannels(), 0) << "a profile that cannot be read leaves the product model";
}

} // namespace

// A channel without a solid of its own prints a usual process ink among the
// first four, a mid grey past them.
TEST(PrintingModel, ChannelsWithoutASolidPrintTheDefaultOne)
{
    // clang-format off
    const struct { std::size_t channel; Lab solid; } cases[] = {
        {0, {55.0, -37.0, -50.0}}, {1, {48.0, 74.0, -3.0}}, {2, {89.0, -5.0, 93.0}},
        {3, {16.0, 0.0, 0.0}},     {4, {50.0, 0.0, 0.0}},    {14, {50.0, 0.0, 0.0}},
    };
    // clang-format on
    DeviceSpec spec;
    spec.inks.assign(15, "ink");
    const PrintingModel model(spec);
    for (const auto& c : cases) {
        const Lab d = printworld::defaultSolid(c.channel);
        EXPECT_DOUBLE_EQ(d.L, c.solid.L) << c.channel;
        EXPECT_DOUBLE_EQ(d.a, c.solid.a) << c.channel;
        EXPECT_DOUBLE_EQ(d.b, c.solid.b) << c.channel;
        // The model prints it: the solid alone, given, reads the same.
        std::vector<double> laid(15, 0.0);
        laid[c.channel] = 100.0;
        DeviceSpec given = spec;
        // The other channels carry no ink in this comparison, so their grey stands in without
        // affecting the result.
        given.solids.assign(15, Lab{50.0, 0.0, 0.0});
        given.solids[c.channel] = c.solid;
        EXPECT_LT(printworld::deltaE76(model.colour(laid), PrintingModel(given).colour(laid)), 1e-9) << c.channel;
    }
}
