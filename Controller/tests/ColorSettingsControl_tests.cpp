// The colour-settings control: where the folders come from for each
// source, the checks and alerts of the start-up, loading the library once
// from the demo colour settings, and the display link.
#include "Controller/ColorSettingsControl.h"

#include "ProofingTestSupport.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "View/TranslatedTexts.h"
#include "Controller/WorkflowServerAccess.h"
#include "Models/ColorLibraryContext.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Imported/HueCoreShared/Library.h"

#include <boost/signals2/connection.hpp>

#include <filesystem>

namespace {

using namespace ProofingTest;

// Follows the colour settings from the stored choice to the loaded library: resolveFolders turns
// preferences into folders and status codes silently, determineFolders also checks that the
// folders exist and raises alerts, and loadCMS opens the library from them. The tests work on
// process-wide state, namely the preferences, the control, the workflow server hooks and
// environment variables, which the fixture resets around each test. Alerts and connect flags pile
// up within a test, so the expected counts and indexes depend on the order of the steps.
QString tr(const char* key) { return translateToQString(key); }

class ColorSettingsControlTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // A copy by value, so that TearDown can write back whatever the test changes in the shared
        // preferences.
        m_saved = *ColorSettingsPreferences::instance();
        // Cleared at the start, so neither the machine's own settings nor a value left by an
        // earlier test decides what the local source finds.
        unsetenv("ZQ_DATA_CMS_V010");
        unsetenv("ZQ_DATA_DGC_V010");
        setenv("ZQ_NETWORK_SHARES", folders.base.c_str(), 1);
    }
    void TearDown() override
    {
        // The control keeps its first library and ignores later loads, so without this the next
        // test would be given this test's library and folders.
        ColorSettingsControl::destroy();
        // The hooks hold a pointer to this fixture through connectFlags, so they must be gone
        // before it is destroyed.
        setWorkflowServerAccess({});
        *ColorSettingsPreferences::instance() = m_saved;
        unsetenv("ZQ_NETWORK_SHARES");
        LoggedTest::TearDown();
    }
    ColorSettingsPreferences& prefs() { return *ColorSettingsPreferences::instance(); }
    // A workflow server whose logon answers login and which gives the
    // folders it is given (false for an empty one).
    void fakeWorkflowServer(int login, std::string cms, std::string dgc)
    {
        WorkflowServerAccess a;
        a.login = [login] { return login; };
        // The folder is captured by value because the hook outlives this call; the connect flag is
        // recorded so that tests can tell a mere query from one that connects the share.
        a.colorSettingsFolder = [cms, this](std::string& out, bool connect) {
            connectFlags.push_back(connect);
            out = cms;
            return !cms.empty();
        };
        a.curveFolder = [dgc, this](std::string& out, bool connect) {
            connectFlags.push_back(connect);
            out = dgc;
            return !dgc.empty();
        };
        setWorkflowServerAccess(a);
    }

    ColourSettingsFolders folders;
    std::vector<bool> connectFlags;

private:
    ColorSettingsPreferences m_saved;
};

TEST_F(ColorSettingsControlTest, ResolvesTheFoldersOfEachSourceWithoutAlerts)
{
    const std::string shares = folders.base.string();
    struct Case
    {
        const char* what;
        int source;
        const char* machine;
        const char* cmsVariable; // null: unset
        int login;
        // Status and folder for the colour settings, then the same for the curves. The codes seen
        // in these tests are 0 for no failure, 1 for a refused logon, 2 for a server that gives no
        // folder, 3 for an unset variable and 4 for a missing or unacceptable machine name. An
        // unknown source gives 0 with empty folders, so 0 alone does not promise a path.
        ColorSettingsFolders expected;
    };
    // clang-format off
    const Case cases[] = {
        {"local, both set",        0, "",         "/data/cms", 0, {0, "/data/cms", 3, ""}},
        {"local, none set",        0, "",         nullptr,     0, {3, "", 3, ""}},
        {"workflow server",        1, "",         nullptr,     0, {0, "/wf/cms", 0, "/wf/dgc"}},
        {"workflow server refuses",1, "",         nullptr,     2, {1, "", 1, ""}},
        {"remote machine",         2, "press-pc", nullptr,     0, {0, shares + "/press-pc/zq_data_cms_v010", 0,
                                                                    shares + "/press-pc/zq_data_dgc_v010"}},
        {"no remote machine",      2, "",         nullptr,     0, {4, "", 4, ""}},
        {"machine not a name",     2, "../etc",   nullptr,     0, {4, "", 4, ""}},
        {"explicit folders",       3, "",         nullptr,     0, {0, "/x/cms", 0, "/x/dgc"}},
        {"unknown source",         7, "",         "/data/cms", 0, {0, "", 0, ""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate object, not the shared instance: the result has to follow from the
        // preferences passed in.
        ColorSettingsPreferences p;
        p.setSource(c.source);
        p.setRemoteMachine(c.machine);
        // Set for every row, so the rows also prove that explicit folders count for source 3 only:
        // the first row must give /data/cms, not /x/cms.
        p.setCmsFolderPath("/x/cms");
        p.setDgcFolderPath("/x/dgc");
        // The environment outlasts an iteration, so a null has to unset the variable actively, or
        // a row would inherit the value of the one before.
        if (c.cmsVariable)
            setenv("ZQ_DATA_CMS_V010", c.cmsVariable, 1);
        else
            unsetenv("ZQ_DATA_CMS_V010");
        fakeWorkflowServer(c.login, "/wf/cms", "/wf/dgc");
        Progress progress;
        const ColorSettingsFolders f = ColorSettingsControl::resolveFolders(p, &progress);
        EXPECT_EQ(f.cmsStatus, c.expected.cmsStatus);
        EXPECT_EQ(f.cmsFolder, c.expected.cmsFolder);
        EXPECT_EQ(f.dgcStatus, c.expected.dgcStatus);
        EXPECT_EQ(f.dgcFolder, c.expected.dgcFolder);
        // Progress has to reach the end on the failing rows too.
        EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    }
    EXPECT_TRUE(alerts().isEmpty());
    // Resolving never connects a share.
    EXPECT_EQ(connectFlags, (std::vector<bool>{false, false}));
}

TEST_F(ColorSettingsControlTest, WorkflowServerStepsShowTheirTexts)
{
    // The empty curve folder makes its hook return false, which becomes status 2 below while the
    // colour settings still resolve.
    fakeWorkflowServer(0, "/wf/cms", "");
    ColorSettingsPreferences p;
    p.setSource(1);
    Progress progress;
    std::vector<std::string> texts;
    // Declared after texts, so it disconnects before the vector its handler refers to is
    // destroyed.
    boost::signals2::scoped_connection c = progress.connectTextSet([&](const std::string& t) { texts.push_back(t); });
    const ColorSettingsFolders f = ColorSettingsControl::resolveFolders(p, &progress);
    EXPECT_EQ(f.cmsStatus, 0);
    EXPECT_EQ(f.dgcStatus, 2);
    // The text for the curve folder is expected although that step fails: each step is announced
    // whether or not it succeeds.
    EXPECT_EQ(texts, (std::vector<std::string>{localizeKey("CONNECTING TO VANTREL SERVER..."),
                                               localizeKey("GETTING COLOR SETTINGS FOLDER FROM VANTREL SERVER..."),
                                               localizeKey("GETTING CURVE SETTINGS FOLDER FROM VANTREL SERVER...")}));
}

TEST_F(ColorSettingsControlTest, DeterminesAndChecksTheFoldersWithAlerts)
{
    std::string cms, dgc;
    // Explicit folders that exist.
    prefs().setSource(3);
    prefs().setCmsFolderPath(folders.cms);
    prefs().setDgcFolderPath(folders.dgc);
    // A null progress is accepted, and 0 means that both folders exist.
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 0);
    EXPECT_EQ(cms, folders.cms);
    EXPECT_EQ(dgc, folders.dgc);
    EXPECT_TRUE(alerts().isEmpty());

    // A missing colour-settings folder is named in the alert.
    prefs().setCmsFolderPath(folders.cms + "-missing");
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 2);
    ASSERT_EQ(alerts().size(), 1);
    // An alert is recorded as number, title and text joined by bars, so the whole string is
    // compared, including the folder's name.
    EXPECT_EQ(
        alerts()[0],
        "3|" + tr("INITIALIZATION ERROR") + "|"
            + tr("COLOR SETTINGS FOLDER DOES NOT EXIST: %1").arg(QString::fromStdString(folders.cms + "-missing")));

    // Local, with only the curve variable set: one alert for the colour
    // settings, the curve folder still checked.
    prefs().setSource(0);
    setenv("ZQ_DATA_DGC_V010", (folders.dgc + "-missing").c_str(), 1);
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 2);
    // One alert from the step before plus two new ones: the unset colour-settings variable does
    // not stop the check of the curve folder.
    ASSERT_EQ(alerts().size(), 3);
    EXPECT_EQ(alerts()[1], startupAlert("COULD NOT GET LOCAL COLOR SETTINGS FOLDER FROM ENVIRONMENT."));
    EXPECT_EQ(
        alerts()[2],
        "3|" + tr("INITIALIZATION ERROR") + "|"
            + tr("CURVE SETTINGS FOLDER DOES NOT EXIST: %1").arg(QString::fromStdString(folders.dgc + "-missing")));

    // A remote machine without a name fails the existence test.
    prefs().setSource(2);
    prefs().setRemoteMachine("");
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 2);
    // Just one alert is added here, where the local source with two bad folders added two.
    ASSERT_EQ(alerts().size(), 4);
    EXPECT_TRUE(alerts()[3].startsWith("3|" + tr("INITIALIZATION ERROR") + "|")) << alerts()[3].toStdString();
    EXPECT_TRUE(alerts()[3].endsWith("zq_data_cms_v010")) << alerts()[3].toStdString();

    // A remote machine whose shares are mounted under the shares root.
    std::filesystem::create_directories(folders.base / "press-pc" / "zq_data_cms_v010");
    // Both share names are needed below the machine's folder; the same settings that failed above
    // now give 0 once the machine is named.
    std::filesystem::create_directories(folders.base / "press-pc" / "zq_data_dgc_v010");
    prefs().setRemoteMachine("press-pc");
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 0);
    EXPECT_EQ(cms, (folders.base / "press-pc" / "zq_data_cms_v010").string());
    EXPECT_EQ(ColorSettingsControl::testRemoteMachine("press-pc"), std::make_pair(true, true));
    EXPECT_EQ(ColorSettingsControl::testRemoteMachine("other-pc"), std::make_pair(false, false));
    // On disk this path leads to the existing press-pc folder, so the false results show that the
    // name itself is turned down, not that a folder is missing.
    EXPECT_EQ(ColorSettingsControl::testRemoteMachine("press-pc/../press-pc"), std::make_pair(false, false));
}

TEST_F(ColorSettingsControlTest, AWorkflowServerThatRefusesTheLogonGivesOne)
{
    prefs().setSource(1);
    fakeWorkflowServer(2, "", "");
    std::string cms, dgc;
    Progress progress;
    // A refused logon has its own result, 1, apart from the 2 for folders that are missing or not
    // given.
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, &progress), 1);
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    // A single alert covers both folders, since neither can be asked for without a logon.
    EXPECT_EQ(alerts(), QStringList{"2|" + tr("MESSAGE") + "|" + tr("COULD NOT LOGIN TO VANTREL SERVER.")});

    // Logged on, but without folders: two warnings, the shares connected.
    fakeWorkflowServer(0, "", "");
    EXPECT_EQ(ColorSettingsControl::determineFolders(cms, dgc, nullptr), 2);
    EXPECT_EQ(alerts().size(), 3);
    // determineFolders asks with connect set, unlike resolveFolders, which passes false. The
    // refused logon before left no entries, so both come from the second call.
    EXPECT_EQ(connectFlags, (std::vector<bool>{true, true}));
}

TEST_F(ColorSettingsControlTest, LoadsTheLibraryOnceFromTheDemoSettings)
{
    ColorSettingsControl* control = ColorSettingsControl::instance();
    std::string out;
    // A new control has no folder to give until a library is loaded.
    EXPECT_FALSE(control->colorSettingsFolder(out));
    prefs().setMonitorProfile("demo-monitor");
    // Has to be set before the load, which hands it to the library context: the 3 is read back
    // from deltaEFormula() below.
    prefs().setDifferenceFunction(3);

    // One folder goes in without a trailing separator and one with it, to cover both forms in a
    // single load.
    const TCMSLibraryPtr library = control->loadCMS(folders.cms, folders.dgc + "/");
    ASSERT_TRUE(library);
    EXPECT_EQ(control->cmsLibrary(), library);
    EXPECT_TRUE(control->colorSettingsFolder(out));
    EXPECT_EQ(out, folders.cms + "/"); // one separator appended
    EXPECT_TRUE(control->curveSettingsFolder(out));
    EXPECT_EQ(out, folders.dgc + "/"); // none added to one that has it
    EXPECT_TRUE(log->hasInfo("Initializing CMS.\n"));
    EXPECT_TRUE(log->hasInfo("CMS folder = " + folders.cms + "/\n"));
    EXPECT_TRUE(ColorLibraryContext::instance().hasLabToRgbLink());
    EXPECT_EQ(ColorLibraryContext::instance().deltaEFormula(), 3);
    EXPECT_TRUE(alerts().isEmpty());

    // A second load ignores its folders.
    EXPECT_EQ(control->loadCMS("/elsewhere", "/elsewhere"), library);
    EXPECT_TRUE(log->hasError("ColorSettingsControl::loadCMS(), ZQCMS already initialized\n"));
    EXPECT_TRUE(control->colorSettingsFolder(out));
    EXPECT_EQ(out, folders.cms + "/");

    // Changes the stored preference and the live context together; the two checks below keep them
    // from drifting apart.
    control->setDifferenceFunction(1);
    EXPECT_EQ(prefs().differenceFunction(), 1);
    EXPECT_EQ(ColorLibraryContext::instance().deltaEFormula(), 1);

    ColorSettingsControl::destroy();
    // Destroying the control lets go of its library, and instance() then makes an empty one that
    // can load afresh.
    EXPECT_FALSE(ColorSettingsControl::instance()->cmsLibrary());
}

// A settings file may name the folders relative to where the program runs;
// the library is given them whole, so that the chart and file names it makes
// from them are whole paths too.
TEST_F(ColorSettingsControlTest, RelativeFoldersAreLoadedAsWholePaths)
{
    const std::filesystem::path here = std::filesystem::current_path();
    const std::string cms = std::filesystem::relative(folders.cms, here).string();
    const std::string dgc = std::filesystem::relative(folders.dgc, here).string();
    // Guards the test itself: with absolute input the checks below would pass without proving
    // anything.
    ASSERT_FALSE(std::filesystem::path(cms).is_absolute());
    ColorSettingsControl* control = ColorSettingsControl::instance();
    ASSERT_TRUE(control->loadCMS(cms, dgc));
    std::string out;
    EXPECT_TRUE(control->colorSettingsFolder(out));
    // Compared in canonical form, because the stored path may be spelled differently, for instance
    // with dot-dot parts or through a symbolic link, and still be the same folder.
    EXPECT_EQ(std::filesystem::weakly_canonical(out), std::filesystem::weakly_canonical(folders.cms + "/"));
    EXPECT_TRUE(std::filesystem::path(out).is_absolute()) << out;
    EXPECT_TRUE(control->curveSettingsFolder(out));
    EXPECT_TRUE(std::filesystem::path(out).is_absolute()) << out;
    char buffer[1024] = {0};
    // Asks the library itself for a path, since a control that merely reported whole folders would
    // pass the checks above.
    ASSERT_EQ(TCMS_GetPath(control->cmsLibrary(), buffer, sizeof buffer, "dfe", "Chart", "", "w", false, ""), 0);
    EXPECT_TRUE(std::filesystem::path(buffer).is_absolute()) << buffer;
}

TEST_F(ColorSettingsControlTest, AnUnknownMonitorProfileFallsBackToTheDefault)
{
    ColorSettingsControl* control = ColorSettingsControl::instance();
    ASSERT_TRUE(control->loadCMS(folders.cms, folders.dgc));
    // Gives the stored profile a known value, so that the check after the fallback can show it was
    // not overwritten.
    prefs().setMonitorProfile("demo-monitor");
    // True although the name is unknown: falling back to the default counts as success, and the
    // alert is the sign that it happened.
    EXPECT_TRUE(control->setMonitorProfile("no such monitor"));
    EXPECT_EQ(alerts(),
              QStringList{
                  "2|" + tr("MESSAGE") + "|"
                  + tr("COULD NOT FIND MONITOR PROFILE '%1', USING DEFAULT MONITOR PROFILE.").arg("no such monitor")});
    EXPECT_EQ(prefs().monitorProfile(), "demo-monitor"); // unchanged on this path
    EXPECT_TRUE(ColorLibraryContext::instance().hasLabToRgbLink());
    // A profile that is found is stored as well, in contrast to the fallback.
    EXPECT_TRUE(control->setMonitorProfile("calibrator"));
    EXPECT_EQ(prefs().monitorProfile(), "calibrator");
}

TEST_F(ColorSettingsControlTest, AFolderWithoutSettingsLoadsNothing)
{
    ColorSettingsControl* control = ColorSettingsControl::instance();
    EXPECT_FALSE(control->loadCMS(folders.cms + "-missing", folders.dgc));
    EXPECT_EQ(alerts(), QStringList{startupAlert("COULD NOT INITIALIZE CHROMACORE")});
    ASSERT_FALSE(log->errors().empty());
    // rfind with position 0 matches at the start only, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(log->errors().back().rfind("Failed to init CMS: ", 0), 0u);
    std::string out = "kept";
    EXPECT_FALSE(control->colorSettingsFolder(out));
    // A failing query empties the caller's string, so an old path cannot be mistaken for an
    // answer.
    EXPECT_EQ(out, "");
}

// An empty path stays empty, as a lone separator would turn it into the root folder. A path ending
// in either kind of slash is left alone; any other gets a forward slash, despite the function's
// name: /a/b becomes /a/b/.
TEST_F(ColorSettingsControlTest, AppendsOneTrailingSeparator)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"",          ""},
        {"/a/b",      "/a/b/"},
        {"/a/b/",     "/a/b/"},
        {"C:\\cms\\", "C:\\cms\\"},
    };
    // clang-format on
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withTrailingBackslash(in), out) << in;
}

} // namespace
