// The check-and-recalibrate launchers of a settings-file run on the started
// program: the file's tolerances go into the general preferences first and
// stay there whatever becomes of the run; a key the file does not give
// keeps the stored value; a type-3 run on a proofer without an inline
// device is told why.
#include "ChromacoreAssistant/tests/StartedProgramFixture.h"

#include "Imported/HueToolsShared/WizardInitializationSettings.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Proofers/ProoferReadiness.h"
#include "View/ProgressDialog.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The user's own tolerances, none of them a value the files below give.
CAndRTolerances userTolerances()
{
    CAndRTolerances t;
    t.differenceFunction = 1;
    t.relinearizationDeltaH = 3.25;
    t.relinearizationDeltaE = 3.75;
    t.useAverageDE = false;
    t.averageDE = 0.75;
    t.useMaximumDE = true;
    t.maximumDE = 5.5;
    t.useSubstrateDE = false;
    t.substrateDE = 0.5;
    t.usePrimariesDE = true;
    t.primariesDE = 1.25;
    t.useGreyDE = false;
    t.greyDE = 1.5;
    t.maxNrInlineCycli = 9;
    return t;
}

class RecalibrationLaunchersTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        m_saved = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    }
    void TearDown() override
    {
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(m_saved);
        StartedProgramTest::TearDown();
    }
    // A settings file of the type naming the proofer, with the given lines
    // in its [Recalibration] section.
    WizardInitializationSettings settingsFor(int type, const std::string& proofer, const std::string& recalibration)
    {
        const std::string path = dir.path().toStdString() + "/recalibration.ini";
        std::ofstream(path) << "[Wizard]\nType=" << type << "\nLogPath=" << dir.path().toStdString()
                            << "\n[Paths]\nColorSettings=" << folders.cms << "\nCurves=" << folders.dgc
                            << "\nProofServer=" << server.name() << "\n[Recalibration]\nProoferName=" << proofer << "\n"
                            << recalibration;
        WizardInitializationSettings settings(path);
        EXPECT_TRUE(settings.loadFromFile());
        return settings;
    }
    static int launch(int type, WizardInitializationSettings& settings)
    {
        ProgressDialog progress(nullptr, QString(), QString(), nullptr);
        return type == 2 ? ChromacoreAssistantApplication::runCheckAndRecalibrate(settings, progress)
                         : ChromacoreAssistantApplication::runInlineCheckAndRecalibrate(settings, progress);
    }
    // A proofer of the server the launchers refuse with the readiness code.
    boost::shared_ptr<ProoferModel> prooferWithReadiness(int code) const
    {
        const auto proofers = colorObjectDatabaseModel()->proofers();
        for (int i = 0; proofers && i < proofers->numProofers(); ++i)
            if (const auto p = proofers->proofer(i); p && prooferRecalibrationReadiness(p) == code)
                return p;
        return nullptr;
    }

    CAndRTolerances m_saved;
};

// Every key of the block, with the file's values, all unlike the user's.
const char* const kFullBlock = "DifferenceFunction=3\nAverage=true,1.75\nMaximum=false,4.5\nSubstrate=true,1.125\n"
                               "Primaries=false,2.5\nGrey=true,2.25\nRelinDeltaH=1.5\nRelinDeltaE=2.75\nMaxCycles=7\n";

// The block the preferences hold once the launcher of the type ran on
// kFullBlock: the file's values, the cycle limit from the file for type 3
// only, the user's for type 2.
void expectFullBlockStored(int type)
{
    const CAndRTolerances t = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
    // clang-format off
    const struct { const char* what; double stored; double expected; } values[] = {
        {"difference function", double(t.differenceFunction), 3},
        {"average on",          double(t.useAverageDE),       1},
        {"average",             t.averageDE,                  1.75},
        {"maximum on",          double(t.useMaximumDE),       0},
        {"maximum",             t.maximumDE,                  4.5},
        {"substrate on",        double(t.useSubstrateDE),     1},
        {"substrate",           t.substrateDE,                1.125},
        {"primaries on",        double(t.usePrimariesDE),     0},
        {"primaries",           t.primariesDE,                2.5},
        {"grey on",             double(t.useGreyDE),          1},
        {"grey",                t.greyDE,                     2.25},
        {"relinearization dH",  t.relinearizationDeltaH,      1.5},
        {"relinearization dE",  t.relinearizationDeltaE,      2.75},
        {"inline cycles",       double(t.maxNrInlineCycli),   type == 3 ? 7.0 : 9.0},
    };
    // clang-format on
    for (const auto& v : values)
        EXPECT_EQ(v.stored, v.expected) << v.what;
}

// The run ends before any wizard, refused at the proofer or (type 3) at its
// readiness: the preferences keep the file's tolerances all the same. (A
// type-2 run asks for a calibrated instrument before the readiness; the
// end-to-end runs cancel its wizard.)
TEST_F(RecalibrationLaunchersTest, TheFilesTolerancesStayInThePreferencesWhenTheRunIsRefused)
{
    const auto refused = prooferWithReadiness(3);
    ASSERT_TRUE(refused);
    // clang-format off
    const struct { int type; std::string proofer; } cases[] = {
        {2, "No Such Proofer"}, {3, "No Such Proofer"}, {3, refused->prooferName()},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " on " + c.proofer);
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(userTolerances());
        WizardInitializationSettings settings = settingsFor(c.type, c.proofer, kFullBlock);
        const int before = int(alerts().size());
        EXPECT_EQ(launch(c.type, settings), -1);
        EXPECT_EQ(int(alerts().size()), before + 1);
        expectFullBlockStored(c.type);
    }
}

// A key the file does not give leaves the stored value: a file without
// tolerances changes nothing; one giving a few changes only those. A value
// out of its range is the file's key all the same: its default is taken, as
// for every run.
TEST_F(RecalibrationLaunchersTest, AKeyTheFileDoesNotGiveLeavesTheStoredValue)
{
    const CAndRTolerances user = userTolerances();
    CAndRTolerances some = user;
    some.useAverageDE = true;
    some.averageDE = 1.75;
    some.relinearizationDeltaE = 2.75;
    CAndRTolerances someInline = some;
    someInline.maxNrInlineCycli = 7;
    CAndRTolerances outOfRange = user;
    outOfRange.useAverageDE = true;
    outOfRange.averageDE = 2.0;
    // clang-format off
    const struct { const char* what; int type; const char* lines; CAndRTolerances expected; } cases[] = {
        {"no tolerances, type 2",  2, "",                                                   user},
        {"no tolerances, type 3",  3, "",                                                   user},
        {"a few keys, type 2",     2, "Average=true,1.75\nRelinDeltaE=2.75\nMaxCycles=7\n", some},
        {"a few keys, type 3",     3, "Average=true,1.75\nRelinDeltaE=2.75\nMaxCycles=7\n", someInline},
        {"out of range, type 2",   2, "Average=false,-3\n",                                 outOfRange},
        {"out of range, type 3",   3, "Average=false,-3\n",                                 outOfRange},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(user);
        WizardInitializationSettings settings = settingsFor(c.type, "No Such Proofer", c.lines);
        EXPECT_EQ(launch(c.type, settings), -1);
        EXPECT_EQ(GeneralPreferences::instance()->checkAndRecalibrateTolerances(), c.expected);
    }
}

// A type-3 run on a proofer that is ready but has no inline measuring
// device: the general refusal with the proofer's name, then what to do.
TEST_F(RecalibrationLaunchersTest, AnInlineRunOnAProoferWithoutAnInlineDeviceSaysWhatToDo)
{
    boost::shared_ptr<ProoferModel> plain;
    const auto proofers = colorObjectDatabaseModel()->proofers();
    for (int i = 0; !plain && i < proofers->numProofers(); ++i)
        if (const auto p = proofers->proofer(i);
            p && prooferRecalibrationReadiness(p) == 7 && !p->hasInlineMeasurementDevice())
            plain = p;
    ASSERT_TRUE(plain);
    WizardInitializationSettings settings = settingsFor(3, plain->prooferName(), "");
    EXPECT_EQ(launch(3, settings), -1);
    ASSERT_FALSE(alerts().isEmpty());
    EXPECT_EQ(alerts().back().toStdString(),
              "3|Start-up error|Error: unable to check and recalibrate device " + plain->prooferName()
                  + ". The proofer has no inline measuring device. Choose a proofer with one, or run check and "
                    "recalibrate (wizard type 2) with a hand-held instrument.");
}

} // namespace
