#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "Preferences/PantoneLivePreferences.h"
#include "Preferences/SpectroPreferences.h"
#include "Preferences/TaskaraPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

namespace {

// Every test gets its own empty INI store.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName("Vantrel");
        QCoreApplication::setApplicationName("Chromaplan");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        GeneralPreferences::setSystemFontListProvider({});
    }
    void TearDown() override { GeneralPreferences::setSystemFontListProvider({}); }
    QTemporaryDir dir;
};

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
    p.setPreferredInkBook("b\xC3\xBC"
                          "cher");
    CAndRTolerances t = p.checkAndRecalibrateTolerances();
    t.maxNrInlineCycli = 8;
    t.useGreyDE = false;
    t.relinearizationDeltaH = 1.25;
    p.setCheckAndRecalibrateTolerances(t);
    p.saveToStore();
    {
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

TEST_F(PreferencesTest, UnitsChangedFiresOnlyWhenStoredUnitsChange)
{
    int fired = 0;
    boost::signals2::scoped_connection c = GeneralPreferences::connectUnitsChanged([&] {
        QSettings s;
        EXPECT_EQ(s.value("units").toInt(), 1); // keys are written first
        ++fired;
    });
    GeneralPreferences p;
    p.loadFromStore();
    p.saveToStore();
    EXPECT_EQ(fired, 0);
    p.setUnits(1);
    p.saveToStore();
    EXPECT_EQ(fired, 1);
    p.saveToStore();
    EXPECT_EQ(fired, 1);
}

TEST_F(PreferencesTest, ChartFontFollowsTheInstalledFonts)
{
    GeneralPreferences::setSystemFontListProvider([] { return std::vector<std::string>{"DejaVu Sans", "Liberation"}; });
    GeneralPreferences p;
    p.loadFromStore();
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
    const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    EXPECT_EQ(p.jobFolderPath(), desktop);
    p.saveToStore();
    EXPECT_EQ(QSettings().value("JobFolderPath").toString().toStdString(), desktop);
}

TEST_F(PreferencesTest, ColourSettingsAndInstrumentGroupsRoundTrip)
{
    ColorSettingsPreferences c;
    c.load();
    EXPECT_EQ(c.monitorProfile(), ColorSettingsPreferences::defaultMonitorProfile());
    EXPECT_EQ(c.grayAim(), -1);
    EXPECT_EQ(c.smoothFactor(), 3);
    c.setMonitorProfile("demo-monitor");
    c.setDifferenceFunction(2);
    c.setGrayAim(2);
    c.save();
    EXPECT_EQ(QSettings().value("GrayAim").toString(), "Gray");
    ColorSettingsPreferences c2;
    c2.load();
    EXPECT_EQ(c2, c);
    QSettings().setValue("GrayAim", "Sideways");
    c2.load();
    EXPECT_EQ(c2.grayAim(), -1);

    SpectroPreferences sp;
    sp.load();
    EXPECT_FALSE(sp.useDummySpectro());
    EXPECT_EQ(sp.measurementMode(), 0);
    sp.setUseDummySpectro(true);
    sp.setMeasurementMode(2);
    sp.save();
    SpectroPreferences sp2;
    sp2.load();
    EXPECT_EQ(sp2, sp);
}

} // namespace

TEST_F(PreferencesTest, KeepsServerAndUserUnderTheirKeysAndNeverStoresThePassword)
{
    TaskaraPreferences p;
    p.setServer("wf.local");
    p.setUserName("anna");
    p.setPassword("s3cret");
    p.save();
    QSettings s;
    EXPECT_EQ(s.value("TkServer").toString(), QString("wf.local"));
    EXPECT_EQ(s.value("TkUserName").toString(), QString("anna"));
    EXPECT_FALSE(s.contains("TkPassword"));
    s.sync();
    QFile file(s.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));

    TaskaraPreferences loaded;
    loaded.load();
    EXPECT_EQ(loaded.server(), "wf.local");
    EXPECT_EQ(loaded.userName(), "anna");
    EXPECT_EQ(loaded.password(), "");
}

TEST_F(PreferencesTest, EmptyAndCompleteLookAtAllThreeFields)
{
    struct Case
    {
        const char* server;
        const char* user;
        const char* password;
        bool empty;
        bool complete;
    };
    // clang-format off
    const Case cases[] = {
        {"", "", "", true, false},       {"wf", "", "", false, false},
        {"wf", "anna", "", false, false}, {"wf", "anna", "x", false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        TaskaraPreferences p;
        p.setServer(c.server);
        p.setUserName(c.user);
        p.setPassword(c.password);
        EXPECT_EQ(p.isEmpty(), c.empty) << c.server << c.user << c.password;
        EXPECT_EQ(p.isComplete(), c.complete) << c.server << c.user << c.password;
    }
    TaskaraPreferences a, b;
    a.setPassword("x");
    EXPECT_FALSE(a == b);
    b.setPassword("x");
    EXPECT_TRUE(a == b);
}

TEST_F(PreferencesTest, InkLibraryServiceKeysDefaultsAndThePasswordKeptOutOfTheStore)
{
    PantoneLivePreferences fresh;
    fresh.load();
    EXPECT_FALSE(fresh.connect());
    EXPECT_EQ(fresh.server(), "");
    EXPECT_EQ(fresh.accountName(), "");
    EXPECT_EQ(fresh.password(), "");
    EXPECT_EQ(fresh.productId(), ""); // no built-in identifier
    EXPECT_TRUE(fresh.isEmpty());

    PantoneLivePreferences p;
    p.setConnect(true);
    p.setServer("file:///srv/inks");
    p.setAccountName("m\xC3\xBCller");
    p.setPassword("pl-s3cret");
    p.setProductId("ABCDE12345");
    p.save();
    QSettings s;
    // clang-format off
    const struct { const char* key; QVariant value; } stored[] = {
        {"PLConnect",     true},
        {"PLServer",      QString("file:///srv/inks")},
        {"PLAccountName", QString::fromUtf8("m\xC3\xBCller")},
        {"PLProductId",   QString("ABCDE12345")},
    };
    // clang-format on
    for (const auto& k : stored)
        EXPECT_EQ(s.value(k.key).toString(), k.value.toString()) << k.key;
    EXPECT_FALSE(s.contains("PLPassword"));
    s.sync();
    QFile file(s.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("pl-s3cret"));

    PantoneLivePreferences loaded;
    loaded.load();
    EXPECT_TRUE(loaded.connect());
    EXPECT_EQ(loaded.server(), "file:///srv/inks");
    EXPECT_EQ(loaded.accountName(), "m\xC3\xBCller");
    EXPECT_EQ(loaded.productId(), "ABCDE12345");
    EXPECT_EQ(loaded.password(), "");
    // Only the server set: neither empty nor complete.
    PantoneLivePreferences serverOnly;
    serverOnly.setServer("x");
    EXPECT_FALSE(serverOnly.isEmpty());
    EXPECT_FALSE(serverOnly.isComplete());
    loaded.setPassword("pl-s3cret");
    EXPECT_TRUE(loaded.isComplete());
}
