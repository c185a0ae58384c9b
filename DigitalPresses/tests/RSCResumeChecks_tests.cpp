#include "DigitalPresses/RSCResumeChecks.h"

#include "DigitalPresses/tests/PressSessionFixture.h"

#include "AppServices/InkSetNames.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace PressSessionsTest;

class RSCResumeChecksTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        ASSERT_TRUE(strategy->effectiveProfile());
        ASSERT_TRUE(configuration("WS-1", 2)->profile());
        ASSERT_EQ(strategy->effectiveProfile()->profileName(), configuration("WS-1", 2)->profile()->profileName());
    }
    void TearDown() override
    {
        if (Measure::Meter* meter = Measure::Meter::instance())
            meter->setMeasurementCondition(Measure::Meter::M0);
        SessionTest::TearDown();
    }

    // A task that passes every check.
    template <class Record, class Entry>
    boost::shared_ptr<Record> validRecord()
    {
        auto record = boost::make_shared<Record>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->StrategyName = "Offset to Proof";
        record->StrategyInkSet = strategy->inkSetNumber();
        record->ProfileName = strategy->effectiveProfile()->profileName();
        record->DigitalPressId = "WS-1";
        record->CmsId = 2;
        for (const char* name : {"Deep Red", "Leaf"}) {
            auto entry = boost::make_shared<Entry>();
            entry->InkBookName = "Spot";
            entry->InkName = name;
            double lab[3] = {0.0, 0.0, 0.0};
            EXPECT_TRUE(strategy->referenceLab(findInk("Spot", name), lab)) << name;
            entry->SpotLabValues = {lab[0], lab[1], lab[2]};
            record->SpotColors.push_back(entry);
        }
        return record;
    }
    static std::string failure(const boost::shared_ptr<RefineSpotColorsRecord>& record)
    {
        try {
            validateRefineTaskForResume(nullptr, record);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return std::string();
    }

    StrategyModelPtr strategy;
};

TEST_F(RSCResumeChecksTest, NamesTheFirstCheckThatFails)
{
    using Change = std::function<void(RefineSpotColorsRecord&)>;
    const std::string profile = strategy->effectiveProfile()->profileName();
    const std::string inkSetNow = inkSetName(strategy->inkSetNumber(), 1);
    const std::string otherInkSet = inkSetName(strategy->inkSetNumber() + 1, 1);
    // clang-format off
    const struct { const char* name; Change change; std::string message; } cases[] = {
        {"valid", [](RefineSpotColorsRecord&) {}, ""},
        {"strategy name in other letter case", [](RefineSpotColorsRecord& r) { r.StrategyName = "OFFSET TO PROOF"; }, ""},
        {"no spot colours", [](RefineSpotColorsRecord& r) { r.SpotColors.clear(); }, ""},
        {"strategy missing, all else wrong too", [](RefineSpotColorsRecord& r) {
             r.StrategyName = "Gone"; r.StrategyInkSet = 99; r.CmsId = 77; },
         "Strategy Gone not found."},
        {"ink set", [&](RefineSpotColorsRecord& r) { r.StrategyInkSet = strategy->inkSetNumber() + 1; },
         "Strategy inkset is '" + inkSetNow + "' while it was '" + otherInkSet + "' when the session was saved."},
        {"profile name in other letter case", [&](RefineSpotColorsRecord& r) {
             r.ProfileName = QString::fromStdString(profile).toUpper().toStdString(); },
         "Destination profile of strategy is '" + profile + "' while the profile used in the refinement session was '"
             + QString::fromStdString(profile).toUpper().toStdString() + "'."},
        {"configuration", [](RefineSpotColorsRecord& r) { r.CmsId = 77; }, "CONFIGURATION NOT FOUND"},
        {"configuration with another profile", [](RefineSpotColorsRecord& r) { r.CmsId = 3; },
         "Profile 'No Such Profile' is attatched to the configuration while the unfinished refinement session used "
         "profile '" + profile + "'."},
        {"ink", [](RefineSpotColorsRecord& r) { r.SpotColors[1]->InkName = "Gone"; },
         "Ink 'Gone' could not be found in book 'Spot'."},
        {"Lab off by 0.5 in every component", [](RefineSpotColorsRecord& r) {
             for (double& v : r.SpotColors[0]->SpotLabValues) v += 0.5; }, ""},
        {"Lab off by more than 0.5", [](RefineSpotColorsRecord& r) { r.SpotColors[0]->SpotLabValues[2] -= 0.5001; },
         "Ink 'Deep Red' in book 'Spot' has lab values that do not match the record."},
        {"Lab saved as zeros", [](RefineSpotColorsRecord& r) { r.SpotColors[1]->SpotLabValues = {0.0, 0.0, 0.0}; },
         "Ink 'Leaf' in book 'Spot' has lab values that do not match the record."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = validRecord<ManualRefineSpotColorsRecord, ManualRefineSpotColorRecord>();
        c.change(*record);
        EXPECT_EQ(failure(record), c.message);
    }
}

TEST_F(RSCResumeChecksTest, WarnsOnlyAboutAnAutomaticTasksChangedMeasurementCondition)
{
    Measure::Meter* meter = Measure::Meter::instance();
    ASSERT_TRUE(meter);
    // clang-format off
    const struct { const char* name; bool automatic; int saved; Measure::Meter::MeasurementCondition now; bool warns; } cases[] = {
        {"automatic, changed", true, 2, Measure::Meter::M1, true},
        {"automatic, same", true, 1, Measure::Meter::M1, false},
        {"automatic, none saved", true, -1, Measure::Meter::M1, false},
        {"manual, changed", false, 2, Measure::Meter::M1, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meter->setMeasurementCondition(c.now);
        if (meter->getMeasurementCondition() != c.now)
            GTEST_SKIP() << "the simulated instrument cannot take M" << int(c.now);
        boost::shared_ptr<RefineSpotColorsRecord> record;
        if (c.automatic) {
            auto automatic = validRecord<AutomaticRefineSpotColorsRecord, AutomaticRefineSpotColorRecord>();
            automatic->MeasurementCondtion = c.saved;
            record = automatic;
        } else {
            record = validRecord<ManualRefineSpotColorsRecord, ManualRefineSpotColorRecord>();
        }
        MessageBoxAnswerer answerer;
        EXPECT_NO_THROW(validateRefineTaskForResume(nullptr, record));
        if (c.warns) {
            ASSERT_EQ(answerer.texts().size(), 1);
            EXPECT_EQ(answerer.texts().front().toStdString(),
                      "The measurement condition of the attatched spectrophotometer is currently M1 while it was M2 "
                      "during the recording of the session that is being restored.");
        } else {
            EXPECT_TRUE(answerer.texts().isEmpty());
        }
    }
}

} // namespace
