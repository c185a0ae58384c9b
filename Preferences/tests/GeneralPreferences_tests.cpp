/*
 * Checks that the general and colour settings groups survive the trip through QSettings: defaults
 * from an empty store, values saved and read back by a fresh object, and the signal for changed
 * units. The later tests plant texts that are no numbers, catch the log through RecordedErrors
 * while a group loads, and then check the fallbacks and what a following save leaves in the store.
 * Counts of keys and log lines are compared exactly, so each test relies on starting with an empty
 * store.
 */
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"

#include "PreferencesTestStore.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QSettings>
#include <QStandardPaths>

#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

namespace {

TEST_F(PreferencesTest, EmptyStoreLoadsTheDefaultsOfBothTables)
{
    GeneralPreferences p;
    p.loadFromStore();
    EXPECT_EQ(p.units(), 0);
    EXPECT_TRUE(p.randomize());
    EXPECT_EQ(p.chartFont(), "ArialUnicodeMS");
    EXPECT_EQ(p.preferredInkBook(), "designer");
    EXPECT_EQ(p.conversionPostfix(), "_Digital");
    EXPECT_EQ(p.calibrationLife(), 31);
    EXPECT_DOUBLE_EQ(p.rscOutOfGamutDeltaE(), 2.0);
    EXPECT_DOUBLE_EQ(p.riOnTargetDeltaE(), 1.5);
    EXPECT_FALSE(p.enableExtraLogging());
    EXPECT_FALSE(p.enableLogWindow());
    EXPECT_TRUE(p.detectInkBookCorruption());
    EXPECT_EQ(p.octavaneWorkflow(), 3);
    EXPECT_TRUE(p.fillPage());
    // Positional, in member order: formula, relinearization limits H and E, then a switch and a
    // limit each for average, maximum, substrate, primaries and grey, and last the inline cycles.
    // Swapping two members of the same type would still compile and change what this line checks.
    const CAndRTolerances expected{0, 4.0, 4.0, true, 2.0, true, 4.0, true, 1.0, true, 2.0, true, 2.0, 3};
    EXPECT_EQ(p.checkAndRecalibrateTolerances(), expected);
    EXPECT_EQ(GeneralPreferences().conversionPostfix(), ""); // constructor default before loading
}

TEST_F(PreferencesTest, SavedValuesLoadBackIndependently)
{
    GeneralPreferences p;
    p.loadFromStore();
    p.setPitUseMultiPage(false);
    p.setDetectInkBookCorruption(true);
    p.setEnableLogWindow(true);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "c" of "cher" would become part of \xBC. The two bytes are one UTF-8 character, so a
    // wrong conversion to or from QString shows up.
    p.setPreferredInkBook("b\xC3\xBC"
                          "cher");
    CAndRTolerances t = p.checkAndRecalibrateTolerances();
    // One int, one bool and one double are moved off their defaults (3, true, 4.0); comparing the
    // whole block afterwards also shows whether the other members stayed as they were.
    t.maxNrInlineCycli = 8;
    t.useGreyDE = false;
    t.relinearizationDeltaH = 1.25;
    p.setCheckAndRecalibrateTolerances(t);
    p.saveToStore();
    {
        // QSettings objects of one process on the same file share their data, so this one sees the
        // save without a sync.
        QSettings s;
        EXPECT_EQ(s.value("PITUseMultiPage").toBool(), false);
        EXPECT_EQ(s.value("DetectInkBookCorruption").toBool(), true);
        EXPECT_EQ(s.value("CRDifferenceFuntion").toInt(), 0); // the store's own spelling
    }
    GeneralPreferences back;
    back.loadFromStore();
    EXPECT_TRUE(back.enableLogWindow());
    EXPECT_EQ(back.preferredInkBook(), "b\xC3\xBC"
                                       "cher");
    EXPECT_EQ(back.checkAndRecalibrateTolerances(), t);
}

TEST_F(PreferencesTest, EveryKeyIsWrittenWithItsValueAndReadBack)
{
    GeneralPreferences p;
    p.setUnits(1);
    p.setRandomize(false);
    p.setConversionPostfix("_D");
    p.setChartFont("DejaVu Sans");
    p.setJobFolderPath("/jobs");
    p.setCsvFolderPath("/csv");
    // In Qt's INI format a comma separates list entries and an equals sign ends a key, so this
    // path checks that such text comes back as one string.
    p.setImportFolderPath("/imp,ort=");
    p.setExportFolderPath("/exp");
    p.setPreferredInkBook("book");
    p.setPitStrategyName("strategy");
    p.setPitPressId("press");
    p.setPitUseMultiPage(true);
    p.setRscOutOfGamutDeltaE(3.5);
    p.setRscOnTargetDeltaE(0.5);
    p.setRiOutOfGamutDeltaE(4.5);
    p.setRiOnTargetDeltaE(0.75);
    p.setCalibrationLife(7);
    p.setPitCmsId(12);
    p.setEnableExtraLogging(true);
    p.setEnableLogWindow(true);
    p.setStartUpMaximized(true);
    p.setConversionCopy(false);
    p.setDetectInkBookCorruption(false);
    p.setCompareInksFolderPath("/cmp");
    p.setOctavaneWorkflow(1);
    p.setOctavaneCurveset("curves");
    p.setOctavaneImportMeasurementsPath("/meas");
    p.setFillPage(false);
    p.setSaveMeasurementsPath("/save-m");
    p.setSaveChartsPath("/save-c");
    // The five limits 1.25, 3.25, 0.5, 1.75 and 2.25 all differ, so two keys swapped in the save
    // would not go unnoticed.
    p.setCheckAndRecalibrateTolerances(
        {2, 1.5, 2.5, false, 1.25, false, 3.25, false, 0.5, false, 1.75, false, 2.25, 9});
    p.saveToStore();

    // The table below is compared as text, since a store may return a string where a bool or
    // number was written; true and "true" then match.
    QSettings s;
    // clang-format off
    const struct { const char* key; QVariant value; } stored[] = {
        {"units", 1}, {"randomize", false}, {"ConversionPostfix", "_D"}, {"ChartFont", "DejaVu Sans"},
        {"JobFolderPath", "/jobs"}, {"CSVFolderPath", "/csv"}, {"ImportFolderPath", "/imp,ort="},
        {"ExportFolderPath", "/exp"}, {"PreferredInkBook", "book"}, {"PITStrategyName", "strategy"},
        {"PITPressID", "press"}, {"PITUseMultiPage", true}, {"RSCOutOfGamutDeltaE", 3.5},
        {"RSCOnTargetDeltaE", 0.5}, {"RIOutOfGamutDeltaE", 4.5}, {"RIOnTargetDeltaE", 0.75},
        {"CalibrationLife", 7}, {"PITCMSID", 12}, {"EnableExtraLogging", true}, {"EnableLogWindow", true},
        {"StartUpMaximized", true}, {"ConversionCopy", false}, {"DetectInkBookCorruption", false},
        {"CompareInksFolderPath", "/cmp"}, {"OctavaneWorkflow", 1}, {"OctavaneCurveset", "curves"},
        {"OctavaneImportMeasurementsPath", "/meas"}, {"FillPage", false}, {"SaveMeasurementsPath", "/save-m"},
        {"SaveChartsPath", "/save-c"},
        {"CRDifferenceFuntion", 2}, {"CRRelinearizationDeltaH", 1.5}, {"CRRelinearizationDeltaE", 2.5},
        {"CRUseAverageDE", false}, {"CRAverageDE", 1.25}, {"CRUseMaximumDE", false}, {"CRMaximumDE", 3.25},
        {"CRUseSubstrateDE", false}, {"CRSubstrateDE", 0.5}, {"CRUsePrimariesDE", false}, {"CRPrimariesDE", 1.75},
        {"CRUseGreyDE", false}, {"CRGreyDE", 2.25}, {"MaxNrInlineCycli", 9},
    };
    // clang-format on
    for (const auto& k : stored)
        EXPECT_EQ(s.value(k.key).toString(), k.value.toString()) << k.key;
    // Catches the reverse case, a key that is saved but has no row above. A new setting needs a
    // setter call and a row here: now 30 general keys and 14 for the tolerances.
    EXPECT_EQ(s.allKeys().size(), static_cast<qsizetype>(std::size(stored)));

    GeneralPreferences back;
    back.loadFromStore();
    EXPECT_EQ(back.importFolderPath(), "/imp,ort=");
    EXPECT_EQ(back.octavaneImportMeasurementsPath(), "/meas");
    EXPECT_EQ(back.checkAndRecalibrateTolerances(), p.checkAndRecalibrateTolerances());
    EXPECT_FALSE(back.fillPage());
    EXPECT_EQ(back.pitCmsId(), 12);
}

TEST_F(PreferencesTest, UnitsChangedFiresOnlyWhenStoredUnitsChange)
{
    int fired = 0;
    // The signal is static and outlives the test, while the slot refers to a local counter; the
    // scoped connection disconnects before that counter is gone.
    boost::signals2::scoped_connection c = GeneralPreferences::unitsChanged().connect([&] {
        QSettings s;
        EXPECT_EQ(s.value("units").toInt(), 1); // keys are written first
        ++fired;
    });
    GeneralPreferences p;
    p.loadFromStore();
    // The store has no units key yet, and writing the default 0 must not count as a change.
    p.saveToStore();
    EXPECT_EQ(fired, 0);
    p.setUnits(1);
    p.saveToStore();
    EXPECT_EQ(fired, 1);
    // Saving the same 1 again finds it already stored, so the count stays at 1.
    p.saveToStore();
    EXPECT_EQ(fired, 1);
}

TEST_F(PreferencesTest, ChartFontFollowsTheInstalledFonts)
{
    // Installed before loading, because loading already picks the chart font from this list.
    GeneralPreferences::setSystemFontListProvider([] { return std::vector<std::string>{"DejaVu Sans", "Liberation"}; });
    GeneralPreferences p;
    p.loadFromStore();
    // The default "ArialUnicodeMS" is not in the list, so loading settles on a listed font, here
    // the first.
    EXPECT_EQ(p.chartFont(), "DejaVu Sans");
    p.setChartFont("Missing Font");
    EXPECT_EQ(p.availableChartFont(), "");
    p.setChartFont("Liberation");
    EXPECT_EQ(p.availableChartFont(), "Liberation");
}

TEST_F(PreferencesTest, EmptyJobFolderIsTheDesktopAndIsSavedSo)
{
    GeneralPreferences p;
    p.loadFromStore();
    // Asked from Qt rather than written out, as the desktop folder differs between users and
    // platforms.
    const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    EXPECT_EQ(p.jobFolderPath(), desktop);
    // The save stores the resolved path, not the empty text that led to it.
    p.saveToStore();
    EXPECT_EQ(QSettings().value("JobFolderPath").toString().toStdString(), desktop);
}

} // namespace

namespace {

// Collects log messages in a vector owned by the test, because the tests read them after the
// logger has been taken out again. Declare the vector before installing the logger, since only a
// reference is held.
struct RecordedErrors : FaultJournal::ErrorLogger
{
    explicit RecordedErrors(std::vector<std::string>& into) : lines(into) {}
    void writeError(const std::string& message) override { lines.push_back(message); }
    std::vector<std::string>& lines;
};

// A number of the store written otherwise than in the C form (by hand, or by
// a tool of a decimal-comma locale) is no 0 and no number cut at its comma:
// the key's default is used and the log says which key of which file.
TEST_F(PreferencesTest, AStoredValueThatIsNoNumberIsToldInTheLogAndTheDefaultUsed)
{
    {
        QSettings s;
        s.setValue("CRAverageDE", "2,5");
        // The C locale would by default take the comma for a group separator and read 1500;
        // storedNumber rejects group separators, so this text fails as well.
        s.setValue("CRMaximumDE", "1,500");
        s.setValue("RIOnTargetDeltaE", "abc");
        // A valid number, but this key is read as a whole number, and toInt refuses "3.5" instead
        // of cutting it to 3.
        s.setValue("MaxNrInlineCycli", "3.5");
        // Just inside: the C form, an exponent, a whole number.
        s.setValue("CRGreyDE", "2.75");
        s.setValue("CRSubstrateDE", "5e-1");
        s.setValue("CalibrationLife", "12");
    }
    std::vector<std::string> errors;
    // The recorder is in place just for the load, so messages from elsewhere do not enter the
    // exact comparison below.
    FaultJournal::ErrorLogger::install(new RecordedErrors(errors));
    GeneralPreferences p;
    p.loadFromStore();
    FaultJournal::ErrorLogger::install(nullptr);
    const CAndRTolerances t = p.checkAndRecalibrateTolerances();
    EXPECT_DOUBLE_EQ(t.averageDE, 2.0);
    EXPECT_DOUBLE_EQ(t.maximumDE, 4.0);
    EXPECT_DOUBLE_EQ(p.riOnTargetDeltaE(), 1.5);
    // The default is 3, which cutting "3.5" would give too; the log line expected below tells the
    // two apart.
    EXPECT_EQ(t.maxNrInlineCycli, 3);
    EXPECT_DOUBLE_EQ(t.greyDE, 2.75);
    EXPECT_DOUBLE_EQ(t.substrateDE, 0.5);
    EXPECT_EQ(p.calibrationLife(), 12);
    const std::string file = QSettings().fileName().toStdString();
    // The order is that in which the group reads its keys, not that of the writes above. The
    // fallbacks appear as the stream prints them, so 2.0 becomes "2" and 1.5 stays "1.5".
    const std::vector<std::string> expected = {
        "The stored value of RIOnTargetDeltaE in " + file + " is no number: 'abc'; 1.5 is used instead.\n",
        "The stored value of CRAverageDE in " + file + " is no number: '2,5'; 2 is used instead.\n",
        "The stored value of CRMaximumDE in " + file + " is no number: '1,500'; 4 is used instead.\n",
        "The stored value of MaxNrInlineCycli in " + file + " is no whole number: '3.5'; 3 is used instead.\n",
    };
    EXPECT_EQ(errors, expected);
}

// The same for the colour settings group: a smoothing factor written "3,5"
// is no factor 0 (the whole number past it is read as stored).
TEST_F(PreferencesTest, AStoredSmoothingFactorThatIsNoWholeNumberIsToldAndTheDefaultUsed)
{
    std::vector<std::string> errors;
    for (const auto& [stored, factor] : {std::pair<const char*, int>{"3,5", 3}, {"6", 6}}) {
        QSettings().setValue("SmoothFactor", stored);
        // Each pass must count its own messages, or the one from "3,5" would still be there when
        // "6" is checked.
        errors.clear();
        FaultJournal::ErrorLogger::install(new RecordedErrors(errors));
        ColorSettingsPreferences c;
        c.load();
        FaultJournal::ErrorLogger::install(nullptr);
        EXPECT_EQ(c.smoothFactor(), factor) << stored;
        // The default 3 is also what "3,5" cut at its comma would give, so the factor alone proves
        // nothing; the one logged message shows that the fallback was used.
        EXPECT_EQ(errors.size(), factor == 3 ? 1u : 0u) << stored;
    }
    ASSERT_EQ(errors.size(), 0u);
}

// OK writes every key of the group; a stored text that did not read and that
// the user left as it was stays as it was stored, and a changed one is written.
TEST_F(PreferencesTest, AStoredValueThatIsNoNumberIsNotRewrittenUnlessItWasChanged)
{
    {
        QSettings s;
        s.setValue("CRAverageDE", "2,5");
        s.setValue("RIOnTargetDeltaE", "abc");
        s.setValue("CRMaximumDE", "1,500");
        s.setValue("CRGreyDE", "2.75");
        s.setValue("SmoothFactor", "3,5");
    }
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new RecordedErrors(errors));
    // Both groups load before either saves, so the unread texts of both are remembered together
    // and saving one group must not lose those of the other.
    GeneralPreferences p;
    p.loadFromStore();
    ColorSettingsPreferences c;
    c.load();
    FaultJournal::ErrorLogger::install(nullptr);
    CAndRTolerances t = p.checkAndRecalibrateTolerances();
    t.maximumDE = 5.0; // the user's change
    p.setCheckAndRecalibrateTolerances(t);
    p.saveToStore();
    c.save();
    QSettings s;
    // The average loaded as its fallback 2 and was saved as 2; keepUnreadValues finds the two
    // equal and puts "2,5" back.
    EXPECT_EQ(s.value("CRAverageDE").toString(), "2,5");
    EXPECT_EQ(s.value("RIOnTargetDeltaE").toString(), "abc");
    EXPECT_EQ(s.value("SmoothFactor").toString(), "3,5");
    // Here 5 differs from the fallback 4, so the new number stays and the remembered "1,500" is
    // dropped.
    EXPECT_DOUBLE_EQ(s.value("CRMaximumDE").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(s.value("CRGreyDE").toDouble(), 2.75);
    // Changed once, the value no longer comes back on a later save.
    t.averageDE = 2.0;
    p.setCheckAndRecalibrateTolerances(t);
    // 1.25 is not the fallback 1.5, so this save also drops the remembered "abc".
    p.setRiOnTargetDeltaE(1.25);
    p.saveToStore();
    EXPECT_EQ(s.value("CRAverageDE").toString(), "2,5") << "the fallback itself reads as unchanged";
    EXPECT_DOUBLE_EQ(s.value("RIOnTargetDeltaE").toDouble(), 1.25);
    // Equal to the old fallback again, but nothing is remembered for this key any more, so 1.5 is
    // stored as a normal value and "abc" does not return.
    p.setRiOnTargetDeltaE(1.5);
    p.saveToStore();
    EXPECT_DOUBLE_EQ(s.value("RIOnTargetDeltaE").toDouble(), 1.5);
}

} // namespace
