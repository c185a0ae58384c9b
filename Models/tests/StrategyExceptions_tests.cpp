#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include "Models/tests/ColourSettingsFixture.h"

#include "Imported/HueCoreShared/StrategyExceptions.h"

#include <gtest/gtest.h>

using namespace ModelsTest;

TEST(StrategyExceptions, ExceptionTypesMapOntoLibraryOptions)
{
    // clang-format off
    const struct { ExceptionType type; int library; ExceptionType readBack; bool custom; } cases[] = {
        {-1, 0,  -1, false}, {0, 4,  0, true},  {1, 6,  1, false}, {2, 10, 2, true}, {3, 13, 3, false},
        {4,  8,  4,  false}, {5, 9,  5, false}, {6, 13, 3, true},   {7, 12, 7, true}, {8, 4,  0, true},
        {42, 4,  0,  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(toColTransfInkOption(c.type), c.library) << c.type;
        EXPECT_EQ(fromColTransfInkOption(toColTransfInkOption(c.type)), c.readBack) << c.type;
        EXPECT_EQ(exceptionTypeHasCustomValues(c.type), c.custom) << c.type;
    }
}

TEST(StrategyExceptions, DoubleStrikeValuesAreLayered)
{
    // A stand-in device: L* falls with ink, a* rises, b* falls.
    const DeviceToLab toLab = [](const std::vector<double>& device, double* lab) {
        double ink = 0;
        for (double d : device)
            ink += 1.0 - d;
        lab[0] = 95.0 - 30.0 * ink;
        lab[1] = 2.0 + 20.0 * ink;
        lab[2] = -3.0 - 10.0 * ink;
        return true;
    };
    std::vector<std::vector<double>> layers;
    double lab[3];
    ASSERT_TRUE(layeredInkValuesToLab({1.5, 0.3}, toLab, lab, &layers));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_NEAR(layers[0][0], 0.0, 1e-12);
    EXPECT_NEAR(layers[0][1], 0.7, 1e-12);
    EXPECT_NEAR(layers[1][0], 0.5, 1e-12);
    EXPECT_NEAR(layers[1][1], 1.0, 1e-12);
    // Layer 0 has 1.3 of ink, layer 1 0.5; the paper none.
    const double l0 = 95 - 39, l1 = 95 - 15, lp = 95;
    EXPECT_NEAR(lab[0], l0 * (l1 / lp), 1e-9);
    const double a0 = 28, a1 = 12, ap = 2;
    const double ca = (ap - a0 + 128) / 128 * ((ap - a1 + 128) / 128);
    EXPECT_NEAR(lab[1], ap - 128 * ca + 128, 1e-9);
    const double b0 = -16, b1 = -8, bp = -3;
    const double cb = (128 - (bp - b0)) / 128 * ((128 - (bp - b1)) / 128);
    EXPECT_NEAR(lab[2], 128 * cb + bp - 128, 1e-9);

    ASSERT_TRUE(layeredInkValuesToLab({2.5}, toLab, lab, &layers));
    EXPECT_EQ(layers.size(), 3u);
    const DeviceToLab failing = [](const std::vector<double>&, double*) { return false; };
    EXPECT_FALSE(layeredInkValuesToLab({1.5}, failing, lab));
}

namespace {

class StrategyExceptionTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        strategy = colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
        ASSERT_TRUE(strategy && strategy->handle());
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        red = findOrCreateInkModel("Spot", "Deep Red", false);
        n = strategy->exceptionValueCount();
        ASSERT_GT(n, 1);
    }
    StrategyModelPtr strategy;
    InkModelPtr sky, red;
    int n = 0;
};

} // namespace

TEST_F(StrategyExceptionTest, SetsExceptionsByTypeAndReadsThemBack)
{
    std::vector<double> values(static_cast<std::size_t>(n), 0.25);
    values[0] = 1.2;
    const double measured[3] = {50.0, 10.0, -20.0};
    EXPECT_TRUE(strategy->setException(sky, values.data(), 6, measured));
    ASSERT_EQ(strategy->numExceptions(), 1);
    EXPECT_EQ(TCMS_ColTransfAdvItemGetOption(strategy->handle(), 0), 13);
    EXPECT_EQ(strategy->exceptionOption(0), 3);
    EXPECT_EQ(strategy->exceptionInkIndex(sky), 0);
    EXPECT_EQ(strategy->exceptionInk(0)->inkName(), "Sky Blue");
    std::vector<double> read(static_cast<std::size_t>(n), -1.0);
    ASSERT_TRUE(strategy->exceptionValues(0, read.data(), nullptr));
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(read[static_cast<std::size_t>(k)], values[static_cast<std::size_t>(k)], 1e-12);
    const ExceptionMeasuredLab lab = strategy->exceptionMeasuredLab(0);
    EXPECT_EQ(lab.kind, 0);
    EXPECT_EQ(lab.lab, (std::vector<double>{50.0, 10.0, -20.0}));
    EXPECT_EQ(strategy->exceptionOptionName(0), strategy->exceptionOptionNames(0)[7]);

    // Saved with the strategy and read back by a new model.
    ASSERT_EQ(strategy->save(nullptr), 0);
    StrategyModel reopened(strategy->key(), strategy->strategyType());
    EXPECT_EQ(reopened.numExceptions(), 1);
    EXPECT_EQ(reopened.exceptionOption(0), 3);
}

TEST_F(StrategyExceptionTest, LibraryInksListTheirConversionTablesAndKeepTheChosenOne)
{
    TColTransf* handle = strategy->handle();
    ASSERT_EQ(TCMS_ColTransfAdvItemAdd(handle, 0, "Warm Red", "pms1000c", 7, 0, nullptr, nullptr), 0);
    ASSERT_EQ(TCMS_ColTransfAdvItemAdd(handle, 1, "Goe Blue", "goec", 0, 0, nullptr, nullptr), 0);
    ASSERT_EQ(TCMS_ColTransfAdvItemAdd(handle, 2, "Sky Blue", "Spot", 7, 0, nullptr, nullptr), 0);
    using Names = std::vector<std::string>;
    const Names common = {"DEFAULT",          "CUSTOM VALUES",  "PROCESS MATCH",   "SPOT MATCH",
                          "CONVERTED VALUES", "REFINED VALUES", "OVERPRINT VALUES"};
    // The library's first table takes the place of option 13, its other
    // tables follow.
    const struct
    {
        int index;
        Names last;
    } lists[] = {
        {0, {"Destination Profile", "LAB VALUES", "PROCESS EQUIVALENTS"}},
        {1, {"Destination Profile", "LAB VALUES"}},
        {2, {"KEEP SEPARATE"}},
    };
    for (const auto& list : lists) {
        Names expected = common;
        expected.insert(expected.end(), list.last.begin(), list.last.end());
        EXPECT_EQ(strategy->exceptionOptionNames(list.index), expected) << list.index;
        EXPECT_EQ(TCMS_ColTransfAdvItemMapOption(handle, list.index, 13), 7) << list.index;
    }
    EXPECT_EQ(strategy->exceptionOptionName(0), "Destination Profile");

    // Another table is option 13 as well, at its own place.
    ASSERT_EQ(TCMS_ColTransfAdvItemChange(handle, 0, "Warm Red", "pms1000c", 9, 0, nullptr, nullptr), 0);
    EXPECT_EQ(TCMS_ColTransfAdvItemGetOption(handle, 0), 13);
    EXPECT_EQ(TCMS_ColTransfAdvItemGetOptionGUI(handle, 0), 9);
    EXPECT_EQ(strategy->exceptionOptionName(0), "PROCESS EQUIVALENTS");
    EXPECT_EQ(strategy->exceptionOption(0), 3);
    // Places beyond an exception's own list are refused.
    EXPECT_NE(TCMS_ColTransfAdvItemChange(handle, 1, "Goe Blue", "goec", 9, 0, nullptr, nullptr), 0);
    EXPECT_NE(TCMS_ColTransfAdvItemChange(handle, 2, "Sky Blue", "Spot", 8, 0, nullptr, nullptr), 0);
    EXPECT_EQ(strategy->exceptionOptionName(2), "KEEP SEPARATE");

    // The chosen table is saved with the strategy.
    ASSERT_EQ(strategy->save(nullptr), 0);
    StrategyModel reopened(strategy->key(), strategy->strategyType());
    ASSERT_EQ(reopened.numExceptions(), 3);
    EXPECT_EQ(reopened.exceptionOptionName(0), "PROCESS EQUIVALENTS");
    EXPECT_EQ(reopened.exceptionOptionName(1), "DEFAULT");
}

TEST_F(StrategyExceptionTest, ValuesAreRequiredOnlyForCustomTypes)
{
    EXPECT_FALSE(strategy->setException(sky, nullptr, 2, nullptr));
    EXPECT_EQ(strategy->numExceptions(), 0);
    EXPECT_TRUE(strategy->setException(sky, nullptr, 1, nullptr));
    EXPECT_EQ(strategy->exceptionOption(0), 1);
    std::vector<double> read(static_cast<std::size_t>(n), -1.0);
    ASSERT_TRUE(strategy->exceptionValues(0, read.data(), nullptr));
    EXPECT_EQ(read, std::vector<double>(static_cast<std::size_t>(n), 0.0));
    EXPECT_EQ(strategy->exceptionMeasuredLab(0).kind, 1);

    // Type -1 adds an exception with option 0 and changes nothing else.
    EXPECT_TRUE(strategy->setException(red, nullptr, -1, nullptr));
    EXPECT_EQ(strategy->numExceptions(), 2);
    EXPECT_EQ(TCMS_ColTransfAdvItemGetOption(strategy->handle(), 1), 0);
    EXPECT_EQ(strategy->exceptionOption(1), -1);
    EXPECT_TRUE(strategy->setException(sky, nullptr, -1, nullptr));
    EXPECT_EQ(strategy->exceptionOption(0), 1);
}

TEST_F(StrategyExceptionTest, AddsRemovesAndChoosesOptions)
{
    EXPECT_EQ(strategy->addException(sky), 0);
    EXPECT_EQ(strategy->addException(sky), -1);
    EXPECT_EQ(strategy->addException(red), 1);
    EXPECT_EQ(strategy->exceptionInks().size(), 2u);
    EXPECT_TRUE(strategy->setExceptionOptionByName(1, "REFINED VALUES", nullptr));
    EXPECT_EQ(strategy->exceptionOption(1), 2);
    EXPECT_FALSE(strategy->setExceptionOptionByName(1, "refined values", nullptr));
    EXPECT_FALSE(strategy->setExceptionOptionIndex(5, 0, nullptr));
    EXPECT_TRUE(strategy->removeException(0));
    EXPECT_FALSE(strategy->removeException(3));
    EXPECT_EQ(strategy->exceptionInkIndex(red), 0);
    EXPECT_FALSE(strategy->exceptionInk(-1));
    EXPECT_FALSE(strategy->exceptionInk(1));
    EXPECT_EQ(strategy->exceptionOptionIndex(4), -1);
    EXPECT_TRUE(strategy->exceptionOptionName(4).empty());
}

TEST_F(StrategyExceptionTest, UnknownLibraryOptionLogsAndReadsAsEight)
{
    ASSERT_EQ(strategy->addException(sky), 0);
    // Position 4 of the library's list is its option 9, type 5; a stored
    // option the table does not know reads as 8.
    ASSERT_EQ(TCMS_ColTransfAdvItemChange(strategy->handle(), 0, "Sky Blue", "Spot", 4, 0, nullptr, nullptr), 0);
    EXPECT_EQ(strategy->exceptionOption(0), 5);
    EXPECT_EQ(fromColTransfInkOption(5), 8);
    EXPECT_TRUE(logged("Unrecognised exception type: 5"));
}

TEST_F(StrategyExceptionTest, LabOfAnExceptionsOwnValuesIsItsMeasuredLab)
{
    std::vector<double> values(static_cast<std::size_t>(n), 0.1);
    const double measured[3] = {61.0, -5.0, 7.0};
    ASSERT_TRUE(strategy->setException(sky, values.data(), 0, measured));
    double lab[3];
    std::vector<double> near = values;
    near[0] += 0.0005;
    ASSERT_TRUE(strategy->exceptionLab(near, lab, sky));
    EXPECT_EQ(std::vector<double>(lab, lab + 3), (std::vector<double>{61.0, -5.0, 7.0}));

    // Other values go through the effective profile: no ink is the paper,
    // and more ink is darker.
    double paper[3], inked[3], doubled[3];
    ASSERT_TRUE(strategy->exceptionLab(std::vector<double>(static_cast<std::size_t>(n), 0.0), paper, sky));
    ASSERT_TRUE(strategy->exceptionLab(std::vector<double>(static_cast<std::size_t>(n), 0.8), inked, InkModelPtr()));
    EXPECT_GT(paper[0], 80.0);
    EXPECT_LT(inked[0], paper[0]);
    std::vector<double> strike(static_cast<std::size_t>(n), 0.0);
    strike[3] = 1.8; // black above 100 %
    ASSERT_TRUE(strategy->exceptionLab(strike, doubled, InkModelPtr()));
    std::vector<double> full(static_cast<std::size_t>(n), 0.0);
    full[3] = 1.0;
    double once[3];
    ASSERT_TRUE(strategy->exceptionLab(full, once, InkModelPtr()));
    EXPECT_LT(doubled[0], once[0]);
}

TEST_F(StrategyExceptionTest, ValidateRejectsAnExceptionOfAMissingInk)
{
    EXPECT_NO_THROW(strategy->validate());
    ASSERT_TRUE(strategy->setException(red, nullptr, 1, nullptr));
    EXPECT_NO_THROW(strategy->validate());
    ASSERT_TRUE(strategy->setException(missingInkModel("Spot", "Gone"), nullptr, 1, nullptr));
    try {
        strategy->validate();
        ADD_FAILURE() << "validated";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Missing inks.");
    }
}
