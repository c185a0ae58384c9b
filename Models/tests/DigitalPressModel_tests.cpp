#include "AppServices/LocalDateTime.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressHistory.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/InkSetNames.h"
#include "Models/ProfilesModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"

#include "Models/tests/PressFixture.h"

#include "Keywords/Exception.h"
#include "Keywords/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace ModelsTest;

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(PressTest, ListsPressesWithTheirConfigurations)
{
    auto presses = colorObjectDatabaseModel()->digitalPresses();
    ASSERT_EQ(presses->numChildren(), 2);
    EXPECT_EQ(presses->press(0)->pressId(), "WS-1");
    EXPECT_EQ(presses->press(1)->pressId(), "OTHER-2");
    auto ws = press("WS-1");
    EXPECT_EQ(ws->key(), Keywords::ObjectKey({"DigitalPress"}, {"WS-1"}));
    EXPECT_EQ(ws->calibrationCount(), 3);
    EXPECT_EQ(ws->calibration(2)->key(), Keywords::ObjectKey({"DigitalPressCalibration"}, {"WS-1", "3"}));
    EXPECT_EQ(ws->calibration(2)->press(), ws);
    EXPECT_EQ(colorObjectDatabaseModel()->findColorObject(ws->calibration(1)->key()).first, ws->calibration(1));
    EXPECT_EQ(colorObjectDatabaseModel()->findColorObject(ws->key()).first, ws);
    EXPECT_FALSE(findPressCalibration("WS-1", 9));
    EXPECT_FALSE(findPressCalibration("NONE", 1));

    // A reload keeps the models of configurations still listed.
    auto second = ws->calibration(1);
    ws->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(ws->calibration(1), second);
}

TEST_F(PressTest, AnswersFromThePressInformation)
{
    auto ws = press("WS-1");
    auto other = press("OTHER-2");
    EXPECT_EQ(ws->name(), "Press One (PS1)");
    EXPECT_EQ(other->name(), "Press Two (DFE: DFE2)");
    EXPECT_EQ(ws->pressType(), "HP WS6000");
    EXPECT_EQ(ws->typeName(), "DIGITAL PRESS");
    EXPECT_EQ(ws->iconPath(), ":/SmallDigitalPressIcon.png");
    EXPECT_TRUE(ws->isDigitalPress());
    EXPECT_EQ(ws->vendor(), 2);
    EXPECT_EQ(other->vendor(), 1);
    EXPECT_EQ(ws->hpModel(), 3);
    EXPECT_EQ(other->hpModel(), 6);
    EXPECT_EQ(ws->maxInkStations(), 7);
    EXPECT_EQ(other->maxInkStations(), 0);
    EXPECT_EQ(ws->hotfolderPath(), m_hot);
    // clang-format off
    const struct { bool (DigitalPressModel::*test)() const; bool ws; } flags[] = {
        {&DigitalPressModel::supportsWhiteUnderprint, true},  {&DigitalPressModel::supportsDoubleStrike, true},
        {&DigitalPressModel::supportsMagentaOne, true},       {&DigitalPressModel::supportsInkLimitation, true},
        {&DigitalPressModel::supportsInlineMeasurement, false}, {&DigitalPressModel::supportsRotation, true},
        {&DigitalPressModel::supportsEpm, false},             {&DigitalPressModel::supportsMirror, true},
    };
    const struct { const char* substrate; double first, second; bool lowered; } limits[] = {
        {"Unknown",      330, 480, false},
        {"Gloss Coated", 300, 480, true},
        {"Thin",         200, 100, true},
    };
    // clang-format on
    for (const auto& f : flags) {
        EXPECT_EQ((*ws.*f.test)(), f.ws);
        EXPECT_FALSE((*other.*f.test)());
    }
    for (const auto& l : limits) {
        bool lowered = !l.lowered;
        EXPECT_EQ(ws->printDimensions(l.substrate, &lowered), std::make_pair(l.first, l.second)) << l.substrate;
        EXPECT_EQ(lowered, l.lowered) << l.substrate;
    }
    EXPECT_EQ(ws->defaultPrintDimensions(), std::make_pair(330.0, 480.0));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PressTest, EpmPressesListsOnlyThePressesThatSupportIt)
{
    // Neither press of the folder reports EPM support.
    const auto presses = colorObjectDatabaseModel()->digitalPresses();
    ASSERT_GT(presses->numChildren(), 1);
    EXPECT_TRUE(presses->epmPresses().empty());
}

TEST_F(PressTest, CollectionFindsPressesWithoutRegardToCaseAndListsThemBySupport)
{
    const auto presses = colorObjectDatabaseModel()->digitalPresses();
    EXPECT_EQ(presses->numPresses(), 2);
    EXPECT_EQ(presses->iconPath(), ":/SmallDigitalPressesIcon.png");
    EXPECT_EQ(presses->findPress("ws-1"), press("WS-1"));
    EXPECT_EQ(presses->findPress("Other-2"), press("OTHER-2"));
    EXPECT_FALSE(presses->findPress("WS-"));
    // Only the first press supports ink limitation; neither measures inline.
    EXPECT_EQ(presses->inkLimitationPresses(), std::vector<DigitalPressModelPtr>{press("WS-1")});
    EXPECT_TRUE(presses->inlineMeasurementPresses().empty());
}

TEST_F(PressTest, VendorAndPressModelTables)
{
    // clang-format off
    const struct { const char* vendor; const char* model; const char* variant; int vendorCode, modelCode; } cases[] = {
        {"durst", "ws6000",  "",       0, 6},
        {"EPSON", "ws6000",  "",       1, 6},
        {"Hp",    "WS20000", "",       2, 0},
        {"hp",    "ws30000", "",       2, 1},
        {"hp",    "ws6000",  "WS6600", 2, 3},
        {"hp",    "ws6000",  "ws6800", 2, 2},
        {"hp",    "ws4500",  "ws4600", 2, 5},
        {"hp",    "ws4500",  "",       2, 4},
        {"hp",    "ws7000",  "",       2, 6},
        {"hpx",   "ws4500",  "",       3, 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini")
            << "[press P]\nvendor = " << c.vendor << "\nmodel = " << c.model << "\nvariant = " << c.variant << "\n";
        openFrontEnd();
        DigitalPressModel p("P");
        EXPECT_EQ(p.vendor(), c.vendorCode) << c.vendor << " " << c.model;
        EXPECT_EQ(p.hpModel(), c.modelCode) << c.vendor << " " << c.model << " " << c.variant;
    }
}

TEST_F(PressTest, UnreadablePressFallsBackAndLogs)
{
    DigitalPressModel gone("GONE");
    EXPECT_EQ(gone.name(), " (DFE: )");
    EXPECT_EQ(gone.vendor(), 3);
    EXPECT_EQ(gone.hpModel(), 6);
    EXPECT_EQ(gone.printDimensions("Thin", nullptr), std::make_pair(-1.0, -1.0));
    EXPECT_FALSE(gone.supportsDoubleStrike());
    EXPECT_FALSE(gone.supportsEpm());
    EXPECT_FALSE(gone.supportsInkLimitation());
    EXPECT_FALSE(gone.supportsInlineMeasurement());
    EXPECT_TRUE(logged("CMSDFE_GetPressInfo() failed on press ID GONE"));
    EXPECT_TRUE(logged("Could not get PressInfo for press: GONE"));
    EXPECT_TRUE(logged("Could not get check if EPM is supported for press: GONE"));
    EXPECT_TRUE(logged("Could not get check if Ink Limitation is supported for press: GONE"));
    EXPECT_TRUE(logged("CMSDFE_GetPressInfo failed for PressID: GONE"));
    try {
        gone.hotfolderPath();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error resolving hotfolder File URL");
    }
    EXPECT_TRUE(logged("Could not get UNC path from File URL: "));
}

TEST_F(PressTest, CurrentConfigurationIsChosenAndSaved)
{
    auto ws = press("WS-1");
    EXPECT_EQ(ws->currentCalibration(), ws->calibration(1));
    EXPECT_TRUE(ws->calibration(1)->isCurrent());
    int pressSignals = 0, configurationSignals = 0;
    boost::signals2::scoped_connection a = ws->changed.connect([&](const ColorObjectModel&) { ++pressSignals; });
    boost::signals2::scoped_connection b =
        ws->calibration(2)->changed.connect([&](const ColorObjectModel&) { ++configurationSignals; });
    EXPECT_TRUE(ws->setCurrentCalibration(ws->calibration(2)));
    EXPECT_EQ(std::make_pair(pressSignals, configurationSignals), std::make_pair(1, 1));
    EXPECT_NE(fileText(m_dir / "cms" / "dfe" / "frontend.ini").find("current = 3"), std::string::npos);

    // No current one: the first configuration stands in.
    EXPECT_TRUE(ws->setCurrentCalibration(DigitalPressCalibrationModelPtr()));
    EXPECT_EQ(pressSignals, 2);
    EXPECT_EQ(ws->currentCalibration(), ws->calibration(0));

    // A configuration of another press changes nothing.
    EXPECT_FALSE(ws->setCurrentCalibration(press("OTHER-2")->calibration(0)));
    const std::string otherName = press("OTHER-2")->calibration(0)->name();
    EXPECT_TRUE(logged("DigitalPressModel::setCurrentCalibration() calibration: " + otherName
                       + " does not belong to press: Press One (PS1)"));
    EXPECT_EQ(CMSDFE_GetCurrentCMSID(frontEndConnectionHandle(), "WS-1"), -1);
    EXPECT_EQ(pressSignals, 2);
}

TEST_F(PressTest, ConfigurationWithoutAnyMakesNoCurrentOne)
{
    std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << "[press EMPTY]\nname = E\ncurrent = 4\n";
    openFrontEnd();
    DigitalPressModel empty("EMPTY");
    EXPECT_FALSE(empty.currentCalibration());
    EXPECT_TRUE(empty.setCurrentCalibration(DigitalPressCalibrationModelPtr()));
    EXPECT_EQ(CMSDFE_GetCurrentCMSID(frontEndConnectionHandle(), "EMPTY"), -1);
    // Without a front end nothing can be made current.
    CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
    EXPECT_FALSE(empty.setCurrentCalibration(DigitalPressCalibrationModelPtr()));
    EXPECT_TRUE(logged("CMSDFE_SetCurrentCMSID() failed on press:  (DFE: ) with CMS id: -1"));
}

TEST_F(PressTest, ConfigurationSpecificationAndTexts)
{
    auto ws = press("WS-1");
    // clang-format off
    const struct { int index; int inkSet; const char* substrate; const char* display; bool magentaOne; } cases[] = {
        {0, 0, "Gloss Coated", "Gloss Coated", false}, // ink set 0 and a rainbow screening
        // The front end's file names no numbering: its ink set 2 is the
        // CMYK + orange of the library's first numbers.
        {1, 3, "",             "<DEFAULT>",    true},
        {2, 3, "Matte",        "Matte",        false}, // "Rainbow" in the screening
    };
    // clang-format on
    for (const auto& c : cases) {
        auto conf = ws->calibration(c.index);
        EXPECT_EQ(conf->inkSet(), c.inkSet);
        EXPECT_EQ(conf->substrate(), c.substrate);
        EXPECT_EQ(conf->substrateDisplayName(), c.display);
        EXPECT_EQ(conf->configurationText(), std::string(c.display) + "," + conf->inkSetName());
        EXPECT_EQ(conf->isMagentaOneAvailable(), c.magentaOne) << c.index;
    }
    EXPECT_EQ(configurationText("", 1), "<DEFAULT>," + inkSetName(1, 1));
    EXPECT_EQ(ws->calibration(1)->inkTypeDisplayName(), "<DEFAULT>");
    EXPECT_EQ(ws->calibration(0)->screeningDisplayName(), "HDI Rainbow");
    EXPECT_EQ(ws->calibration(1)->printDimensions(), std::make_pair(330.0, 480.0));
    bool lowered = false;
    EXPECT_EQ(ws->calibration(0)->printDimensions(&lowered), std::make_pair(300.0, 480.0));
    EXPECT_TRUE(lowered);
    EXPECT_FALSE(press("OTHER-2")->calibration(0)->isMagentaOneAvailable());
}

TEST_F(PressTest, AssignedProfilesAreLookedUpByName)
{
    auto ws = press("WS-1");
    EXPECT_FALSE(ws->calibration(0)->profile());
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(ws->calibration(0)->profileDisplayName(), "<NONE>");
    EXPECT_EQ(ws->calibration(0)->profileStatus(), 1);
    EXPECT_EQ(ws->calibration(0)->profileStatusText(), "PROFILE NOT SET");
    ASSERT_TRUE(ws->calibration(1)->profile());
    EXPECT_EQ(ws->calibration(1)->profile(), colorObjectDatabaseModel()->profiles()->findProfile("Proof Paper"));
    EXPECT_EQ(ws->calibration(1)->inkLimitationName(), "Limit 300");
    EXPECT_FALSE(ws->calibration(2)->profile());
    EXPECT_TRUE(logged("Could not find profile: No Such Profile"));
}

TEST_F(PressTest, AssignedInkLimitationsAreLookedUpInTheCollection)
{
    auto ws = press("WS-1");
    EXPECT_FALSE(ws->calibration(0)->inkLimitation());
    EXPECT_TRUE(m_errors.empty());
    // The front end names a set the colour settings do not hold.
    EXPECT_FALSE(ws->calibration(1)->inkLimitation());
    EXPECT_TRUE(logged("Could not find ink limitation: Limit 300"));

    std::filesystem::create_directories(m_dir / "cms" / "inklimit");
    std::ofstream(TCMSIL_InkLimitFile(m_library, "Limit 300")) << "inkset = 2\ntotal = 300\n";
    const auto limitations = colorObjectDatabaseModel()->inkLimitations();
    const InkLimitationModelPtr held = limitations->refreshInkLimitation("Limit 300");
    ASSERT_TRUE(held);
    EXPECT_EQ(ws->calibration(1)->inkLimitation(), held);

    RecordingPressHistory history;
    setPressDeviceHistory(&history);
    ws->calibration(0)->setInkLimitation(held);
    EXPECT_EQ(ws->calibration(0)->inkLimitationName(), "Limit 300");
    ws->calibration(0)->setInkLimitation(InkLimitationModelPtr());
    EXPECT_FALSE(ws->calibration(0)->inkLimitation());
    ASSERT_EQ(history.items.size(), 2u);
    EXPECT_EQ(std::get<4>(history.items[0]), "Limit 300");
    EXPECT_EQ(std::get<4>(history.items[1]), "");
}

TEST_F(PressTest, AssigningAProfileRecordsTheDeviceHistory)
{
    RecordingPressHistory history;
    setPressDeviceHistory(&history);
    auto ws = press("WS-1");
    auto conf = ws->calibration(1);
    int confSignals = 0, pressSignals = 0;
    boost::signals2::scoped_connection a = conf->changed.connect([&](const ColorObjectModel&) { ++confSignals; });
    boost::signals2::scoped_connection b = ws->changed.connect([&](const ColorObjectModel&) { ++pressSignals; });
    conf->setProfile(colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK"));
    conf->setProfile(ProfileModelPtr());
    conf->setInkLimitationName("Limit 250");
    EXPECT_EQ(history.devices, std::vector<int>{2});
    EXPECT_EQ(history.items, (std::vector<RecordingPressHistory::Item>{
                                 {2, "Calibrate", "WS-1", "Offset CMYK", "Limit 300"},
                                 {2, "Calibrate", "WS-1", "", "Limit 300"},
                                 {2, "Ink limit", "Press One ()", "", "Limit 250"},
                             }));
    EXPECT_EQ(history.saves, 3);
    EXPECT_EQ(confSignals, 3);
    EXPECT_EQ(pressSignals, 3); // it is the current configuration
    const std::string saved = fileText(m_dir / "cms" / "dfe" / "frontend.ini");
    EXPECT_NE(saved.find("inklimit = Limit 250"), std::string::npos);

    history.status = 2;
    history.actionDates[PressDeviceHistory::Recalibrate] = LocalDateTime(2026, 1, 2, 3, 4, 5);
    conf->setProfile(colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK"));
    EXPECT_EQ(conf->profileStatusText(), "PROFILE REQUIRES VERIFICATION");
    EXPECT_EQ(conf->lastHistoryDate(), Keywords::DateTime(2026, 3, 4, 0));
    EXPECT_EQ(conf->lastRecalibrationDate(), Keywords::DateTime(2026, 1, 2, 0));
    EXPECT_TRUE(conf->lastCalibrationDate().isNull());
    EXPECT_TRUE(conf->lastCheckDate().isNull());
}

TEST_F(PressTest, FailedAssignmentStepsRaiseWithTheirTexts)
{
    auto conf = press("WS-1")->calibration(1);
    const auto profile = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
    // Without a device history the front end is changed and saved, then
    // the history step fails.
    try {
        conf->setProfile(profile);
        ADD_FAILURE() << "no error";
    } catch (const Exceptions::Exception& e) {
        EXPECT_STREQ(e.what(), "Error updating device history when setting profile 'Offset CMYK' for CMSID 2");
    }
    EXPECT_EQ(CMSDFE_GetProfile(frontEndConnectionHandle(), std::string("WS-1"), 2), "Offset CMYK");

    DigitalPressCalibrationModel unknown(nullptr, "WS-1", 42);
    try {
        unknown.setInkLimitationName("L");
        ADD_FAILURE() << "no error";
    } catch (const Exceptions::Exception& e) {
        EXPECT_STREQ(e.what(), "Error setting profile 'L' for CMSID 42");
    }
}

TEST_F(PressTest, PrintingPreferencesStoreMagentaOneOnlyWhereAvailable)
{
    auto ws = press("WS-1");
    const auto& loaded = ws->calibration(1)->printingPreferences();
    EXPECT_TRUE(loaded.isValid());
    EXPECT_TRUE(loaded.magentaOne());
    EXPECT_EQ(loaded.rotate(), 1);

    auto rainbow = ws->calibration(2);
    EXPECT_EQ(rainbow->setPrintingPreferences(true, true, true, 3), 0);
    EXPECT_TRUE(rainbow->printingPreferences().magentaOne());
    const auto stored = CMSDFE_GetPrintingPreferences(frontEndConnectionHandle(), "WS-1", 3);
    EXPECT_FALSE(stored.magentaOne);
    EXPECT_TRUE(stored.mirror);
    EXPECT_TRUE(stored.whiteUnderprint);
    EXPECT_EQ(stored.rotation, 3);
}

TEST_F(PressTest, FindsTheConfigurationOfAStrategyPreferringTheCurrentOne)
{
    auto strategy = colorObjectDatabaseModel()->strategies()->findStrategy("Offset Simulation");
    ASSERT_TRUE(strategy);
    auto ws = press("WS-1");
    EXPECT_EQ(findCalibrationForStrategy(strategy, ColorObjectFilter()), ws->calibration(1));
    // Excluded, nothing else fits.
    const ColorObjectFilter excludeCurrent = [&](const ColorObjectModelPtr& m) { return m == ws->calibration(1); };
    EXPECT_FALSE(findCalibrationForStrategy(strategy, excludeCurrent));
    // Not current, still found as the first that fits.
    ASSERT_TRUE(ws->setCurrentCalibration(ws->calibration(0)));
    EXPECT_EQ(findCalibrationForStrategy(strategy, ColorObjectFilter()), ws->calibration(1));
}

TEST_F(PressTest, SectionListOfConfigurations)
{
    ColorObjectGroupGroupBuilder all("");
    all.addDigitalPressConfigurations(DigitalPressModelPtr(), ColorObjectFilter(), "");
    EXPECT_EQ(all.model()->name(), "DIGITAL PRESS CONFIGURATIONS");
    ASSERT_EQ(all.model()->numChildren(), 2);
    EXPECT_EQ(all.model()->child(0), press("WS-1"));

    ColorObjectGroupGroupBuilder one("");
    one.addDigitalPressConfigurations(
        press("WS-1"), [](const ColorObjectModelPtr& m) { return m->name().find("DEFAULT") == 1; }, "");
    ASSERT_EQ(one.model()->numChildren(), 1);
    auto group = one.model()->childCollection(0);
    EXPECT_EQ(group->name(), "Press One (PS1)");
    ASSERT_EQ(group->numChildren(), 1);
    EXPECT_EQ(group->child(0), press("WS-1")->calibration(1));
}

TEST_F(PressTest, ProfilesKnowTheConfigurationsThatPrintWithThem)
{
    // WS-1 3 names a profile nothing else references.
    const auto file = m_dir / "cms" / "dfe" / "frontend.ini";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    text.replace(text.find("profile = No Such Profile"), 25, "profile = Unused Press");
    std::ofstream(file) << text;
    openFrontEnd();

    auto profile = [](const char* name) { return findProfile(name); };
    // clang-format off
    const struct { const char* profile; bool used; std::vector<std::string> configurations; } cases[] = {
        {"Proof Paper",  true,  {configuration("WS-1", 2)->name()}},
        {"Offset CMYK",  true,  {configuration("OTHER-2", 5)->name()}},
        {"Unused Press", true,  {configuration("WS-1", 3)->name()}},
        {"sRGB",         false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ProfileModelPtr p = profile(c.profile);
        ASSERT_TRUE(p) << c.profile;
        EXPECT_EQ(p->isUsedByDigitalPress(), c.used) << c.profile;
        std::vector<std::string> configurations;
        for (const auto& m : p->referencingObjects())
            if (m->isDigitalPressCalibration())
                configurations.push_back(m->name());
        EXPECT_EQ(configurations, c.configurations) << c.profile;
    }
    // The database's own references come first.
    const ColorObjectModelList proof = profile("Proof Paper")->referencingObjects();
    ASSERT_GE(proof.size(), 2u);
    EXPECT_TRUE(proof.front()->isStrategy());
    EXPECT_TRUE(proof.back()->isDigitalPressCalibration());
}

// The demo's gloss configuration has a profile: its device history holds
// the calibration that set it, so the press reads as set up, not as a
// configuration whose profile was never set. The matte one has neither.
TEST(DemoPressHistory, TheDemosProfiledConfigurationWasSetUpByACalibration)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("models-demo-press-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(huecore::buildDemoWorld((dir / "cms").string(), (dir / "dgc").string(), &error)) << error;
    const TCMSLibraryPtr library =
        TCMS_Init((dir / "cms").string().c_str(), (dir / "dgc").string().c_str(), nullptr, false, false);
    ASSERT_TRUE(library);
    TDM_Registry* registry = TDM_Init(library, 0);
    ASSERT_TRUE(registry);
    TDM_Registry* const before = deviceManagerHandle();
    deviceManagerHandle() = registry;
    DeviceRegistryPressHistory history;
    EXPECT_EQ(history.calibrationHistoryStatus(1), 0) << "the gloss configuration";
    LocalDateTime calibrated;
    EXPECT_TRUE(history.lastHistoryActionDate(1, PressDeviceHistory::Calibrate, calibrated));
    EXPECT_EQ(calibrated, LocalDateTime(2026, 2, 2, 10, 15, 0));
    EXPECT_EQ(history.calibrationHistoryStatus(2), 1) << "the matte configuration";

    // Calibrating the matte one records an item of the press's own texts,
    // with no paper linearisation, and the configuration reads as set up.
    const int station = history.stationId();
    ASSERT_GE(station, 0);
    if (!history.devicePresent(station, 2))
        ASSERT_EQ(history.addDevice(station, 2), 0);
    const std::string calibrate = history.actionNames()[PressDeviceHistory::Calibrate];
    ASSERT_EQ(history.addHistoryItem(station, 2, calibrate, "Press (DFE: Front)", "Matte Profile", ""), 0);
    EXPECT_EQ(history.calibrationHistoryStatus(2), 0);
    const int items = TDM_GetNrHistoryItems(registry, station, 2);
    ASSERT_GT(items, 0);
    const char *device = nullptr, *profile = nullptr, *qlf = nullptr;
    ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(registry, station, 2, items - 1, &device, &profile, &qlf), 0);
    EXPECT_STREQ(device, "Press (DFE: Front)");
    EXPECT_STREQ(profile, "Matte Profile");
    EXPECT_STREQ(qlf, "");
    deviceManagerHandle() = before;
    TDM_End(registry);
    std::filesystem::remove_all(dir);
}
