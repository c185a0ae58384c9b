// The launchers' measurement-mode check: the instrument preferences' mode
// against the condition of the proofer's output profile or of the
// strategy's destination profile.
#include "Proofers/CheckAndRecalibrateLaunch.h"
#include "Proofers/RefineInksTasks.h"

#include "Proofers/tests/RecalibrationFixture.h"

#include "Models/ProfilesModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "WizardParts/MeasurementModeQuestion.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <fstream>
#include <functional>

namespace {

// "Proof Paper" is measured in M1.
class MeasurementModeGatesTest : public RecalibrationTest::RecalibrationFixture
{
protected:
    void SetUp() override
    {
        RecalibrationTest::RecalibrationFixture::SetUp();
        // Answered here, not by the fixture's default-button timer.
        m_timer->stop();
        std::ofstream(m_dir / "cms" / "profiles" / "Proof Paper.ini", std::ios::app) << "measurement=M1\n";
        releaseColorObjectDatabaseModel();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        ASSERT_EQ(measurementConditionOfProfile(findProfile("Proof Paper")), 1);
        savedMode = SpectroPreferences::instance()->measurementMode();
    }
    void TearDown() override
    {
        SpectroPreferences::instance()->setMeasurementMode(savedMode);
        RecalibrationTest::RecalibrationFixture::TearDown();
    }

    struct Outcome
    {
        bool goesOn = false;
        bool asked = false;
    };
    // Runs the check with the instrument mode; a question is answered with
    // the button of the key.
    static Outcome check(int instrumentMode, const char* answerKey, const std::function<bool()>& gate)
    {
        SpectroPreferences::instance()->setMeasurementMode(instrumentMode);
        Outcome outcome;
        ModalScript script({{isModal<QMessageBox>(), [&outcome, answerKey](QWidget* w) {
                                 outcome.asked = true;
                                 for (QAbstractButton* b : static_cast<QMessageBox*>(w)->buttons())
                                     if (b->text() == translateToQString(answerKey)) {
                                         b->click();
                                         return;
                                     }
                             }}});
        outcome.goesOn = gate();
        return outcome;
    }

    int savedMode = -1;
};

// clang-format off
const struct { int instrument; const char* answer; bool asked, goesOn; } kCases[] = {
    {-1, "NO",  false, true},
    {1,  "NO",  false, true},
    {2,  "YES", true,  true},
    {2,  "NO",  true,  false},
    {0,  "NO",  true,  false},
};
// clang-format on

TEST_F(MeasurementModeGatesTest, ProoferProfileAgainstTheInstrumentMode)
{
    const auto proofer = RefinementTest::makeProofer([](RefinementTest::DeviceConnection&) {});
    ASSERT_EQ(measurementConditionOfProfile(proofer->outputProfile()), 1);
    for (const auto& c : kCases) {
        const Outcome o = check(c.instrument, c.answer, [&] { return confirmProoferMeasurementMode(proofer); });
        EXPECT_EQ(o.asked, c.asked) << c.instrument << " " << c.answer;
        EXPECT_EQ(o.goesOn, c.goesOn) << c.instrument << " " << c.answer;
    }
    // A proofer without an output profile has no mode to compare.
    const auto bare = RefinementTest::makeProofer([](RefinementTest::DeviceConnection& d) { d.profile.clear(); });
    const Outcome o = check(2, "NO", [&] { return confirmProoferMeasurementMode(bare); });
    EXPECT_FALSE(o.asked);
    EXPECT_TRUE(o.goesOn);
}

TEST_F(MeasurementModeGatesTest, StrategyDestinationAgainstTheInstrumentMode)
{
    const auto strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    for (const auto& c : kCases) {
        const Outcome o = check(c.instrument, c.answer, [&] { return confirmStrategyMeasurementMode(strategy); });
        EXPECT_EQ(o.asked, c.asked) << c.instrument << " " << c.answer;
        EXPECT_EQ(o.goesOn, c.goesOn) << c.instrument << " " << c.answer;
    }
    // Without a destination profile, or without a strategy, nothing to ask.
    for (const auto& other : {findStrategyByName("No Profile"), StrategyModelPtr()}) {
        const Outcome o = check(2, "NO", [&] { return confirmStrategyMeasurementMode(other); });
        EXPECT_FALSE(o.asked);
        EXPECT_TRUE(o.goesOn);
    }
}

} // namespace
