/*
 * Compares the conversion of spot inks, exceptions and Lab values by a strategy with what Little
 * CMS computes from the same profile files. LcmsProfile supplies the expected numbers, so they do
 * not come from the code under test. The fixture writes one more strategy file, loads the database
 * and opens "Offset to Proof", which most tests use. Failures are armed by the name of a TCMS
 * call, and a journal of those calls shows how often the strategy was saved. Both outlast a test,
 * so the fixture disarms the failures and clears the journal.
 */
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/Progress.h"
#include "Keywords/Exception.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/SpotConversion.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyExceptions.h"

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

using namespace ModelsTest;

namespace {

// The spot inks of the fixture's "Spot" book with the Lab they are defined by.
// clang-format off
const struct SpotInk { const char* name; double lab[3]; } kSpots[] = {
    {"Deep Red",     {40.0, 62.0, 38.0}},
    {"Sky Blue",     {70.0, -12.0, -35.0}},
    {"Leaf",         {60.0, -45.0, 40.0}},
    {"Screen Green", {75.0, -60.0, 50.0}},
};
// clang-format on

// A profile of the settings folder opened by Little CMS itself, with its
// transforms from and to D50 Lab (relative colorimetric), device values
// as ink fractions.
class LcmsProfile
{
public:
    // If the file cannot be opened, the transforms stay null and ok() tells so; call ok() before
    // inks() or lab(), which use the transforms unchecked.
    explicit LcmsProfile(const std::filesystem::path& file)
    {
        m_profile = cmsOpenProfileFromFile(file.c_str(), "r");
        if (!m_profile)
            return;
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // Zero bytes with the float flag means doubles in Little CMS, matching the double buffers
        // below.
        const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(m_profile, 0, TRUE);
        m_channels = int(cmsChannelsOf(cmsGetColorSpace(m_profile)));
        m_fromLab =
            cmsCreateTransform(lab, TYPE_Lab_DBL, m_profile, format, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        m_toLab =
            cmsCreateTransform(m_profile, format, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        // The transforms do not need the Lab profile once they are made, so it can be closed here.
        cmsCloseProfile(lab);
    }
    // Each handle is tested on its own, because the constructor may have stopped early.
    ~LcmsProfile()
    {
        if (m_fromLab)
            cmsDeleteTransform(m_fromLab);
        if (m_toLab)
            cmsDeleteTransform(m_toLab);
        if (m_profile)
            cmsCloseProfile(m_profile);
    }
    bool ok() const { return m_fromLab && m_toLab; }
    int channels() const { return m_channels; }
    // Little CMS gives ink values as doubles in percent, so 35.0 becomes 0.35. The buffer has 16
    // places, the most channels the library handles.
    std::vector<double> inks(const double lab[3]) const
    {
        double percent[16] = {};
        cmsDoTransform(m_fromLab, lab, percent, 1);
        std::vector<double> v(static_cast<std::size_t>(m_channels));
        for (int k = 0; k < m_channels; ++k)
            v[std::size_t(k)] = percent[k] / 100.0;
        return v;
    }
    // The way back, from fractions to percent. Inks not given count as 0, and values beyond the
    // channels of the profile are ignored.
    std::vector<double> lab(const std::vector<double>& inks) const
    {
        double percent[16] = {};
        for (int k = 0; k < m_channels && std::size_t(k) < inks.size(); ++k)
            percent[k] = inks[std::size_t(k)] * 100.0;
        double out[3];
        cmsDoTransform(m_toLab, percent, out, 1);
        return {out[0], out[1], out[2]};
    }

private:
    cmsHPROFILE m_profile = nullptr;
    cmsHTRANSFORM m_fromLab = nullptr, m_toLab = nullptr;
    int m_channels = 0;
};

// The plain distance in Lab, the CIE 1976 colour difference. The first colour needs at least three
// values.
double deltaE(const std::vector<double>& a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Each journal line begins with the function name and a space. The space is part of the search, so
// a longer name with the same beginning is not counted.
int countCalls(const std::string& function)
{
    const auto lines = TCMS_CallJournal();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(function + " ", 0) == 0; }));
}

// Opens the strategy the tests work on. The second strategy file serves the test of double hits.
class SpotConversionTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // Written before the database is created, so that the new strategy is found when it loads.
        writeStrategy("Spot Twice.ini", "type=2\ndestination=Proof Paper\ninks=Spot/Sky Blue\n"
                                        "doublestrike=Spot/Sky Blue\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        strategy = colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
        ASSERT_TRUE(strategy && strategy->handle());
        // Drops the calls made while setting up, so that counts begin with the test.
        TCMS_ClearCallJournal();
    }
    void TearDown() override
    {
        // A test that stops early may leave a failure armed, and it would then strike in a later
        // test.
        for (const char* f : {"TCMS_ColTransfSave", "TCMS_ColTransfConvertAligned", "TCMS_ColTransfInitConvert",
                              "TCMS_ColTransfAdvItemUpdateAll", "TCMS_ColtransfGetColorimetricConversion"})
            TCMS_FailCall(f, 0);
        ColourSettingsTest::TearDown();
    }
    void writeStrategy(const std::string& file, const std::string& text)
    {
        std::ofstream(m_dir / "cms" / "strategies" / file) << text;
    }
    StrategyModelPtr named(const std::string& name)
    {
        return colorObjectDatabaseModel()->strategies()->findStrategy(name);
    }
    static InkModelPtr spot(const char* name) { return findOrCreateInkModel("Spot", name, false); }
    std::filesystem::path profileFile(const char* name) const
    {
        return m_dir / "cms" / "profiles" / (std::string(name) + ".icc");
    }
    // The exceptions as the stored strategy file has them.
    int storedExceptions(const std::string& name) const
    {
        // Opens the strategy anew from the library, so it counts what was saved and not what the
        // open strategy holds. A strategy that cannot be opened gives -1, which differs from one
        // without exceptions.
        TColTransf* stored = TCMS_ColTransfDBNew(m_library, name.c_str());
        const int n = stored ? TCMS_ColTransfAdvItemGetCount(stored) : -1;
        TCMS_ColTransfKill(stored);
        return n;
    }

    StrategyModelPtr strategy;
};

} // namespace

// The strategy hands out values rounded to bytes, so they may differ from Little CMS by half a
// step, 0.5 / 255 or about 0.002.
TEST_F(SpotConversionTest, ConvertsSpotColoursAsLittleCmsDoes)
{
    const LcmsProfile proof(profileFile("Proof Paper"));
    ASSERT_TRUE(proof.ok());
    ASSERT_EQ(strategy->numOutputInks(), proof.channels());
    for (const SpotInk& s : kSpots) {
        std::vector<double> values;
        strategy->convertSpotColor(spot(s.name), values, nullptr);
        const std::vector<double> expected = proof.inks(s.lab);
        ASSERT_EQ(values.size(), expected.size()) << s.name;
        for (std::size_t k = 0; k < values.size(); ++k)
            EXPECT_NEAR(values[k], expected[k], 0.5 / 255.0 + 1e-9) << s.name << " ink " << k;
    }
}

// The fourth profile ink is black. It has to stay at exactly 0 while the others make up for it.
TEST_F(SpotConversionTest, InksForMcStayAtNoInkAndTheColourIsKept)
{
    const LcmsProfile proof(profileFile("Proof Paper"));
    ASSERT_TRUE(proof.ok());
    const std::vector<InkModelPtr> inks = strategy->profileInks();
    ASSERT_GE(inks.size(), 4u);
    const std::set<InkModelPtr> noBlack{inks[3]};
    for (const SpotInk& s : kSpots) {
        std::vector<double> values;
        strategy->convertSpotColor(spot(s.name), noBlack, values, nullptr);
        ASSERT_EQ(values.size(), inks.size());
        EXPECT_EQ(values[3], 0.0) << s.name;
        // Without black the colour comes as close as the table's own answer.
        const double free = deltaE(proof.lab(proof.inks(s.lab)), s.lab);
        // The answer with all inks has an error of its own, so the limit is that error plus 2 and
        // not a fixed number.
        EXPECT_LE(deltaE(proof.lab(values), s.lab), free + 2.0) << s.name;
    }
}

// Sky Blue is itself the seventh output ink, so it is printed alone at 1.0 and not mixed from the
// others.
TEST_F(SpotConversionTest, AnOutputInkPrintsAsItselfWithItsSecondHit)
{
    const StrategyModelPtr extra = named("Spot to Proof");
    ASSERT_TRUE(extra && extra->handle());
    std::vector<double> values;
    extra->convertSpotColor(spot("Sky Blue"), values, nullptr);
    EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 0, 0, 0, 1.0}));

    const StrategyModelPtr twice = named("Spot Twice");
    ASSERT_TRUE(twice && twice->handle());
    twice->convertSpotColor(spot("Sky Blue"), values, nullptr);
    // The second hit adds no eighth value: it goes into the value of the ink, where 2.0 means two
    // full hits. The map ties output ink 6 to its second hit at 7.
    EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 0, 0, 0, 2.0}));
    EXPECT_EQ(TCMS_ColTransfGetDoubleStrikeInksInOutput(twice->handle()), (std::map<int, int>{{6, 7}}));
}

// The output begins with the single value 7.0, which no conversion gives, so any write to it would
// show in the comparisons.
TEST_F(SpotConversionTest, MissingInksFailuresAndCancelLeaveTheOutputAlone)
{
    std::vector<double> values{7.0};
    // Caught by hand, because the beginning of the message is checked as well as the type.
    try {
        strategy->convertSpotColor(missingInkModel("Spot", "Gone"), values, nullptr);
        ADD_FAILURE() << "a missing ink converted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Could not convert missing spot color: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(values, std::vector<double>{7.0});

    for (const char* call : {"TCMS_ColTransfInitConvert", "TCMS_ColTransfConvertAligned"}) {
        // Arms one failure, which the conversion right after it uses up, so the next round meets
        // just its own.
        TCMS_FailCall(call, 1);
        EXPECT_THROW(strategy->convertSpotColor(spot("Leaf"), values, nullptr), Exceptions::Exception) << call;
        EXPECT_EQ(values, std::vector<double>{7.0}) << call;
    }

    // Cancelled before the start, the conversion returns without an exception and leaves the
    // output alone.
    Progress cancelled;
    cancelled.cancel();
    strategy->convertSpotColor(spot("Leaf"), values, &cancelled);
    EXPECT_EQ(values, std::vector<double>{7.0});

    // A strategy that is not in the database has nothing to convert with; the call returns quietly
    // here too.
    StrategyModel closed(makeStrategyKey("No Such Strategy", 1), 1);
    closed.convertSpotColor(spot("Leaf"), values, nullptr);
    EXPECT_EQ(values, std::vector<double>{7.0});
}

TEST_F(SpotConversionTest, ManySpotsReportProgressPerInkAndStopWhenCancelled)
{
    std::vector<InkModelPtr> inks;
    for (const SpotInk& s : kSpots)
        inks.push_back(spot(s.name));
    Progress progress;
    std::vector<double> seen;
    std::vector<std::string> texts;
    auto valueSet = progress.connectValueSet([&](double v) { seen.push_back(v); });
    auto textSet = progress.connectTextSet([&](const std::string& t) { texts.push_back(t); });
    std::vector<std::vector<double>> rows;
    strategy->convertSpotColors(inks, rows, &progress);
    ASSERT_EQ(rows.size(), 4u);
    // Converting many inks must give the same row for each as converting it alone.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<double> one;
        strategy->convertSpotColor(inks[i], one, nullptr);
        EXPECT_EQ(rows[i], one) << i;
    }
    // The conversion reaches 25 before the first ink is done, and the other 75 are shared by the
    // four inks, 18.75 each: 25 + 18.75 = 43.75, and so on up to 100.
    for (double expected : {25.0, 43.75, 62.5, 81.25, 100.0})
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(texts.back(), "CONVERTING SPOT COLOR: Screen Green");

    // Cancelling at 43.75 ends the run with two of four rows. rows still held four from the first
    // run, so the count also shows that they were not kept.
    Progress stopping;
    auto stopAt = stopping.connectValueSet([&](double v) {
        if (v >= 43.75)
            stopping.cancel();
    });
    strategy->convertSpotColors(inks, rows, &stopping);
    EXPECT_EQ(rows.size(), 2u);
    // The slots write to local variables declared after progress and so destroyed before it; they
    // are cut off first.
    valueSet.disconnect();
    textSet.disconnect();
    stopAt.disconnect();
}

// The conversion has to come from the ink's own Lab and not from its exception, and the exception
// has to be there again afterwards, with its values, option and measured colour.
TEST_F(SpotConversionTest, ColorimetricConversionKeepsTheExceptionAndSavesOnce)
{
    const LcmsProfile proof(profileFile("Proof Paper"));
    ASSERT_TRUE(proof.ok());
    const InkModelPtr red = spot("Deep Red");
    const int n = strategy->numOutputInks();
    std::vector<double> custom(std::size_t(n), 0.2);
    // Differs from the defined Lab of 40, 62, 38, so a result computed from the measured colour
    // could be told apart.
    const double measured[3] = {41.0, 60.0, 37.0};
    ASSERT_TRUE(strategy->setException(red, custom.data(), 0, measured));
    ASSERT_EQ(strategy->save(nullptr), 0);
    // Forgets the save just made, so that the count below covers the conversion alone.
    TCMS_ClearCallJournal();

    std::vector<double> values;
    ASSERT_TRUE(strategy->colorimetricConversion(red, values, nullptr));
    const std::vector<double> expected = proof.inks(kSpots[0].lab);
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        EXPECT_NEAR(values[k], expected[k], 0.5 / 255.0 + 1e-9) << k;
    EXPECT_EQ(countCalls("TCMS_ColTransfSave"), 1);

    const int index = strategy->exceptionInkIndex(red);
    ASSERT_GE(index, 0);
    EXPECT_EQ(strategy->exceptionOption(index), 0);
    // Filled with -1, which is no ink value, so a place left unwritten would show.
    std::vector<double> kept(std::size_t(n), -1.0);
    ASSERT_TRUE(strategy->exceptionValues(index, kept.data(), nullptr));
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_NEAR(kept[k], 0.2, 1e-12);
    EXPECT_EQ(strategy->exceptionMeasuredLab(index).lab, (std::vector<double>{41.0, 60.0, 37.0}));
    // Read from the file, so the exception has not just been put back in memory.
    EXPECT_EQ(storedExceptions("Offset to Proof"), 1);
}

// The exception is saved first, so that there is a stored state to lose. Each round then lets a
// different step fail.
TEST_F(SpotConversionTest, AFailingColorimetricConversionNeverLosesTheStoredException)
{
    const InkModelPtr red = spot("Deep Red");
    std::vector<double> custom(std::size_t(strategy->numOutputInks()), 0.3);
    ASSERT_TRUE(strategy->setException(red, custom.data(), 0, nullptr));
    ASSERT_EQ(strategy->save(nullptr), 0);
    // The conversion fails, or the saving after it does: either way the
    // exception stays, in the open strategy and in its file.
    for (const char* call : {"TCMS_ColTransfConvertAligned", "TCMS_ColTransfSave"}) {
        // Cleared in each round, because the save is counted for each failure separately.
        TCMS_ClearCallJournal();
        TCMS_FailCall(call, 1);
        std::vector<double> values;
        EXPECT_THROW(strategy->colorimetricConversion(red, values, nullptr), Exceptions::Exception) << call;
        // Counts the attempt even if the save itself is the call that fails; a failed conversion
        // also leads to one save.
        EXPECT_EQ(countCalls("TCMS_ColTransfSave"), 1) << call;
        ASSERT_GE(strategy->exceptionInkIndex(red), 0) << call;
        EXPECT_EQ(strategy->exceptionOption(strategy->exceptionInkIndex(red)), 0) << call;
        EXPECT_EQ(storedExceptions("Offset to Proof"), 1) << call;
    }
}

// These values are not rounded to bytes, so they have to agree within 1e-6 and not just within
// half a step.
TEST_F(SpotConversionTest, DigitalStrategiesConvertThroughTheProfileAlone)
{
    const LcmsProfile proof(profileFile("Proof Paper"));
    const StrategyModelPtr digital = named("Offset Simulation");
    ASSERT_TRUE(proof.ok() && digital && digital->isDigitalStrategy());
    for (const SpotInk& s : kSpots) {
        std::vector<double> values;
        ASSERT_TRUE(digital->colorimetricConversion(spot(s.name), values, nullptr)) << s.name;
        const std::vector<double> expected = proof.inks(s.lab);
        ASSERT_EQ(values.size(), expected.size());
        for (std::size_t k = 0; k < values.size(); ++k)
            EXPECT_NEAR(values[k], expected[k], 1e-6) << s.name << " ink " << k;
    }
    // Here a failure is reported by false and a line in the log, not by an exception as with the
    // other strategies.
    TCMS_FailCall("TCMS_ColtransfGetColorimetricConversion", 1);
    std::vector<double> values;
    EXPECT_FALSE(digital->colorimetricConversion(spot("Leaf"), values, nullptr));
    EXPECT_TRUE(logged("TCMS_ColtransfGetCmsConversion() failed"));
    EXPECT_FALSE(digital->colorimetricConversion(InkModelPtr(), values, nullptr));
}

TEST_F(SpotConversionTest, ConvertedExceptionsAreRecalculatedFromTheirInk)
{
    const InkModelPtr leaf = spot("Leaf");
    // Sets an exception without values of its own: its values are to be computed from the ink.
    ASSERT_TRUE(strategy->setException(leaf, nullptr, 5, nullptr));
    const int index = strategy->exceptionInkIndex(leaf);
    const std::size_t n = std::size_t(strategy->numOutputInks());
    std::vector<double> stored(n, -1.0);
    // Asks the library directly and finds zeros, since nothing has been computed yet.
    // exceptionValues() further down gives the converted values nevertheless.
    ASSERT_EQ(TCMS_ColTransfAdvItemGetValues(strategy->handle(), index, stored.data()), 0);
    EXPECT_EQ(stored, std::vector<double>(n, 0.0));

    std::vector<double> converted, computed(n, -1.0);
    strategy->convertSpotColor(leaf, converted, nullptr);
    // Computed when asked for, so the result equals the conversion exactly.
    ASSERT_TRUE(strategy->exceptionValues(index, computed.data(), nullptr));
    EXPECT_EQ(computed, converted);

    Progress progress;
    // Now the computed values are written into the library, where the zeros stood.
    ASSERT_TRUE(strategy->recalculateAllExceptions(0, &progress));
    EXPECT_EQ(progress.value(), 100.0);
    // The library keeps percent and the conversion fractions, hence the factor 100; half a byte
    // step is 50 / 255, about 0.2 percent.
    ASSERT_EQ(TCMS_ColTransfAdvItemGetValues(strategy->handle(), index, stored.data()), 0);
    // The library keeps what it computed; the conversion hands out bytes.
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(stored[k], converted[k] * 100.0, 50.0 / 255.0 + 1e-9) << k;
    EXPECT_TRUE(strategy->recalculateExceptions({index}, 0, nullptr));
    // An index beyond the exceptions set here is refused with false.
    EXPECT_FALSE(strategy->recalculateExceptions({index + 5}, 0, nullptr));
    TCMS_FailCall("TCMS_ColTransfAdvItemUpdateAll", 1);
    EXPECT_FALSE(strategy->recalculateAllExceptions(0, nullptr));
    // A recalculation cancelled before it starts counts as not done.
    Progress cancelled;
    cancelled.cancel();
    EXPECT_FALSE(strategy->recalculateAllExceptions(0, &cancelled));
}

// Follows one colour through both directions: ink values to Lab by the source profile, Lab to ink
// values by the proof profile, and then the corrections made from a measurement.
TEST_F(SpotConversionTest, LabOfInkValuesAndBackGoThroughTheProfiles)
{
    double lab[3];
    ASSERT_TRUE(strategy->referenceLab(spot("Deep Red"), lab));
    EXPECT_EQ(std::vector<double>(lab, lab + 3), (std::vector<double>{40.0, 62.0, 38.0}));
    // Without an ink there is no reference colour, and the result is false.
    EXPECT_FALSE(strategy->referenceLab(InkModelPtr(), lab));

    // The source profile of the strategy decides the Lab of ink values.
    const LcmsProfile offset(profileFile("Offset CMYK"));
    ASSERT_TRUE(offset.ok());
    // clang-format off
    const std::vector<std::vector<double>> samples = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0.5, 0.5, 0}, {0.2, 0.3, 0.4, 0.5},
    };
    // clang-format on
    for (const auto& v : samples) {
        ASSERT_TRUE(strategy->profileInkValuesToLab(v, lab));
        EXPECT_LT(deltaE(offset.lab(v), lab), 1e-6);
    }

    // Lab to the effective profile's inks prints that Lab again.
    const LcmsProfile proof(profileFile("Proof Paper"));
    const double target[3] = {60.0, 10.0, 10.0};
    std::vector<double> values;
    // The return value is the number of inks of the profile. The empty set excludes none of them.
    ASSERT_EQ(strategy->convertLabColor(target, {}, values), proof.channels());
    // A looser limit than above, because the way there and back goes through the tables of the
    // profile.
    EXPECT_LT(deltaE(proof.lab(values), target), 1.5);

    // Values printing 2 L* lighter than predicted are moved 2 L* darker.
    const double measured[3] = {62.0, 10.0, 10.0};
    double predicted[3];
    // The colour the profile predicts for these values; the corrections start from it and not from
    // the target.
    ASSERT_TRUE(strategy->exceptionLab(values, predicted, InkModelPtr()));
    std::vector<double> corrected;
    ASSERT_EQ(strategy->correctedInkValues(values, measured, {}, corrected), proof.channels());
    // The measured error is mirrored at the prediction: predicted - (measured - predicted) is 2 *
    // predicted - measured. With 60 predicted and 62 measured, L* should become 58.
    const double expected[3] = {2 * predicted[0] - 62.0, 2 * predicted[1] - 10.0, 2 * predicted[2] - 10.0};
    EXPECT_LT(deltaE(proof.lab(corrected), expected), 1.5);

    // A refined sample: read on its prediction it keeps the values; read
    // 2 L* lighter it is moved 2 L* darker; read on the colour it should
    // print it keeps them too.
    std::vector<double> refined;
    ASSERT_EQ(strategy->refineFromSample(values, predicted, {}, refined), int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(refined[i], values[i], 1e-12) << i;
    ASSERT_EQ(strategy->refineFromSample(values, measured, {}, refined), int(values.size()));
    EXPECT_LT(deltaE(proof.lab(refined), expected), 1.5);
    // The last argument is the colour wanted. It equals the reading here, so there is no error
    // left to correct.
    ASSERT_EQ(strategy->refineFromSample(values, measured, {}, refined, measured), int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(refined[i], values[i], 1e-12) << i;

    // Without an open strategy the two calls differ: convertLabColor() throws, while
    // profileInkValuesToLab() returns false.
    StrategyModel closed(makeStrategyKey("No Such Strategy", 1), 1);
    EXPECT_THROW(closed.convertLabColor(target, {}, values), std::runtime_error);
    EXPECT_FALSE(closed.profileInkValuesToLab(values, lab));
}
