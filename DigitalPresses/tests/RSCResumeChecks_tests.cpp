#include "DigitalPresses/RSCResumeChecks.h"

#include "DigitalPresses/tests/PressSessionFixture.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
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
        if (Measure::Meter* meter = Measure::Meter::instance())
            m_preferredCondition = meter->preferredMeasurementCondition();
    }
    void TearDown() override
    {
        if (Measure::Meter* meter = Measure::Meter::instance())
            meter->setPreferredMeasurementCondition(m_preferredCondition);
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
    int m_preferredCondition = 0;
};

TEST_F(RSCResumeChecksTest, NamesTheFirstCheckThatFails)
{
    using Change = std::function<void(RefineSpotColorsRecord&)>;
    const std::string profile = strategy->effectiveProfile()->profileName();
    const std::string inkSetNow = inkSetName(strategy->inkSetNumber(), 1);
    const std::string otherInkSet = inkSetName(strategy->inkSetNumber() + 1, 1);
    const std::string upperProfile = QString::fromStdString(profile).toUpper().toStdString();
    // clang-format off
    const struct { const char* name; Change change; std::string message; } cases[] = {
        {"valid", [](RefineSpotColorsRecord&) {}, ""},
        {"strategy name in other letter case", [](RefineSpotColorsRecord& r) { r.StrategyName = "OFFSET TO PROOF"; }, ""},
        {"no spot colours", [](RefineSpotColorsRecord& r) { r.SpotColors.clear(); }, ""},
        {"strategy missing, all else wrong too", [](RefineSpotColorsRecord& r) {
             r.StrategyName = "Gone"; r.StrategyInkSet = 99; r.CmsId = 77; },
         localizeReplace1("STRATEGY %1 NOT FOUND.", {"%1", "Gone"}, "")},
        {"ink set", [&](RefineSpotColorsRecord& r) { r.StrategyInkSet = strategy->inkSetNumber() + 1; },
         localizeReplace2("STRATEGY INKSET IS '%1' WHILE IT WAS '%2' WHEN THE SESSION WAS SAVED.", {"%1", inkSetNow},
                          {"%2", otherInkSet}, "")},
        {"profile name in other letter case", [&](RefineSpotColorsRecord& r) { r.ProfileName = upperProfile; },
         localizeReplace2("DESTINATION PROFILE OF STRATEGY IS '%1' WHILE THE PROFILE USED IN THE REFINEMENT SESSION "
                          "WAS '%2'.", {"%1", profile}, {"%2", upperProfile}, "")},
        {"configuration", [](RefineSpotColorsRecord& r) { r.CmsId = 77; }, "CONFIGURATION NOT FOUND"},
        // Its profile "No Such Profile" is not in the library: no name to match.
        {"configuration without a usable profile", [](RefineSpotColorsRecord& r) { r.CmsId = 3; },
         localizeReplace2("PROFILE '%1' IS ATTATCHED TO THE CONFIGURATION WHILE THE UNFINISHED REFINEMENT SESSION USED "
                          "PROFILE '%2'.", {"%1", ""}, {"%2", profile}, "")},
        {"ink", [](RefineSpotColorsRecord& r) { r.SpotColors[1]->InkName = "Gone"; },
         localizeReplace2("INK '%1' COULD NOT BE FOUND IN BOOK '%2'.", {"%1", "Gone"}, {"%2", "Spot"}, "")},
        {"Lab off by 0.5 in every component", [](RefineSpotColorsRecord& r) {
             for (double& v : r.SpotColors[0]->SpotLabValues) v += 0.5; }, ""},
        {"Lab off by more than 0.5", [](RefineSpotColorsRecord& r) { r.SpotColors[0]->SpotLabValues[2] -= 0.5001; },
         localizeReplace2("INK '%1' IN BOOK '%2' HAS LAB VALUES THAT DO NOT MATCH THE RECORD.", {"%1", "Deep Red"},
                          {"%2", "Spot"}, "")},
        {"Lab saved as zeros", [](RefineSpotColorsRecord& r) { r.SpotColors[1]->SpotLabValues = {0.0, 0.0, 0.0}; },
         localizeReplace2("INK '%1' IN BOOK '%2' HAS LAB VALUES THAT DO NOT MATCH THE RECORD.", {"%1", "Leaf"},
                          {"%2", "Spot"}, "")},
        // A spot colour of the run outside the quit cycle comes back too.
        {"spot colour outside the cycle", [](RefineSpotColorsRecord& r) {
             r.OtherSpotColors.push_back(r.SpotColors[1]); r.SpotColors.pop_back(); }, ""},
        {"spot colour outside the cycle gone", [](RefineSpotColorsRecord& r) {
             r.OtherSpotColors.push_back(r.SpotColors[1]); r.SpotColors.pop_back();
             r.OtherSpotColors[0]->InkName = "Gone"; },
         localizeReplace2("INK '%1' COULD NOT BE FOUND IN BOOK '%2'.", {"%1", "Gone"}, {"%2", "Spot"}, "")},
        {"spot colour outside the cycle with other Lab", [](RefineSpotColorsRecord& r) {
             r.OtherSpotColors.push_back(r.SpotColors[1]); r.SpotColors.pop_back();
             r.OtherSpotColors[0]->SpotLabValues[0] += 0.5001; },
         localizeReplace2("INK '%1' IN BOOK '%2' HAS LAB VALUES THAT DO NOT MATCH THE RECORD.", {"%1", "Leaf"},
                          {"%2", "Spot"}, "")},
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
        // No instrument is connected: the preferred condition is the current one.
        meter->setPreferredMeasurementCondition(c.now);
        ASSERT_EQ(meter->getMeasurementCondition(), c.now);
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
                      localizeReplace2("THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS CURRENTLY M%1 "
                                       "WHILE IT WAS M%2 DURING THE RECORDING OF THE SESSION THAT IS BEING RESTORED.",
                                       {"%1", "1"}, {"%2", "2"}, ""));
        } else {
            EXPECT_TRUE(answerer.texts().isEmpty());
        }
    }
}

} // namespace
