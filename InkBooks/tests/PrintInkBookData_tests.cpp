/*
 * Checks the record of choices behind a print job: its defaults, its signals, the limits of its
 * setters and where its press comes from. One choice, step and repeat, is tied to the application
 * preferences in both directions: a new record reads it and the setter writes it back. The fixture
 * therefore saves that preference before a test and restores it afterwards.
 */
#include "InkBooks/PrintInkBookData.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBookModel.h"
#include "Preferences/GeneralPreferences.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

class PrintInkBookDataTest : public ::testing::Test
{
protected:
    // The tests change the preference of the running process, so the value found here is put back
    // by TearDown(), also when an assertion fails.
    void SetUp() override { before = GeneralPreferences::instance()->pitUseMultiPage(); }
    void TearDown() override { GeneralPreferences::instance()->setPitUseMultiPage(before); }
    bool before = false;
};

TEST_F(PrintInkBookDataTest, FreshRecordHasTheDefaultsAndThePreferencesStepAndRepeat)
{
    for (const bool preference : {false, true}) {
        // Set before the record is constructed, because a new record takes its step and repeat
        // value from the preference. Running both values rules out a fixed default.
        GeneralPreferences::instance()->setPitUseMultiPage(preference);
        PrintInkBookData data;
        // clang-format off
        const struct { const char* field; bool value; bool expected; } flags[] = {
            {"preserveLayout",       data.preserveLayout(),       false},
            {"outputValues",         data.outputValues(),         false},
            {"expectedDeltaE",       data.expectedDeltaE(),       false},
            {"markOutOfGamut",       data.markOutOfGamut(),       false},
            {"columnAndPageNumbers", data.columnAndPageNumbers(), true},
            {"stepAndRepeat",        data.stepAndRepeat(),        preference},
        };
        // clang-format on
        for (const auto& f : flags)
            EXPECT_EQ(f.value, f.expected) << f.field << ' ' << preference;
        EXPECT_EQ(data.layoutStyle(), 0);
        EXPECT_EQ(data.patchesPerStrip(), 1);
        EXPECT_TRUE(data.entries().empty());
        EXPECT_TRUE(data.inkBooks().empty());
        EXPECT_FALSE(data.configuration());
        EXPECT_FALSE(data.press());
    }
    // clang-format off
    const struct { PIBSelectionMode mode; int value; } modes[] = {
        {EntireInkBook, 0}, {PageRange, 1}, {InkSelection, 2},
    };
    // clang-format on
    for (const auto& m : modes)
        EXPECT_EQ(int(m.mode), m.value);
}

TEST_F(PrintInkBookDataTest, SettersOfEntriesAndModeAlwaysSignal)
{
    PrintInkBookData data;
    std::vector<std::size_t> entrySignals;
    std::vector<PIBSelectionMode> modeSignals;
    // Declared after the vectors and the record, the scoped connections are destroyed first, so no
    // slot can run on a vector that is gone.
    boost::signals2::scoped_connection a =
        data.entriesChanged.connect([&](const PrintInkBookData::Entries& e) { entrySignals.push_back(e.size()); });
    boost::signals2::scoped_connection b =
        data.selectionModeChanged.connect([&](PIBSelectionMode m) { modeSignals.push_back(m); });
    data.setEntries({});
    data.setEntries({});
    data.setSelectionMode(PageRange);
    data.setSelectionMode(PageRange);
    // Setting the books has to leave both watched signals alone: the lists below still hold two
    // items each, one for each repeated call with an equal value.
    data.setInkBooks({});
    EXPECT_EQ(entrySignals, (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(modeSignals, (std::vector<PIBSelectionMode>{PageRange, PageRange}));
    EXPECT_EQ(data.selectionMode(), PageRange);
}

TEST_F(PrintInkBookDataTest, StepAndRepeatFollowsIntoThePreferenceAndStripsHoldAPatch)
{
    PrintInkBookData data;
    // The opposite of the saved value is a real change whatever the preference was before.
    data.setStepAndRepeat(!before);
    EXPECT_EQ(GeneralPreferences::instance()->pitUseMultiPage(), !before);
    // clang-format off
    const struct { int asked; int kept; } strips[] = {{5, 5}, {1, 1}, {0, 1}, {-3, 1}};
    // clang-format on
    for (const auto& s : strips) {
        // A strip holds at least one patch: 5 is kept as 5, while 0 and -3 both read back as 1.
        data.setPatchesPerStrip(s.asked);
        EXPECT_EQ(data.patchesPerStrip(), s.kept) << s.asked;
    }
}

TEST_F(PrintInkBookDataTest, PressComesFromTheConfigurationWhenOneIsSet)
{
    PrintInkBookData data;
    auto stored = boost::make_shared<DigitalPressModel>("Stored Press");
    data.setPress(stored);
    EXPECT_EQ(data.press(), stored);
    // A configuration without a press still overrides the stored press.
    data.setConfiguration(boost::make_shared<DigitalPressCalibrationModel>(nullptr, "P1", 3));
    EXPECT_FALSE(data.press());
    // Clearing the configuration brings the stored press back, so setting a configuration hides
    // that press and does not overwrite it.
    data.setConfiguration(nullptr);
    EXPECT_EQ(data.press(), stored);
}

} // namespace
