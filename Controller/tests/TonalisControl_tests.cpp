// The curves module's control: where it finds the curve-management
// product, the curve folder it takes, made once, and a failure while making
// it reported on the error stream.
#include "Controller/TonalisControl.h"

#include "ProofingTestSupport.h"

#include "Controller/ColorSettingsControl.h"

#include "Widgets/tests/EventLoop.h"

#include <QCoreApplication>

#include <fstream>
#include <optional>
#include <stdexcept>

namespace {

using namespace ProofingTest;

// Gives each test its own scratch folders and undoes the process-wide state it touches:
// environment variables, the installation lookup and the colour settings control. Tests state the
// installation either through a version variable or through a lookup of their own.
class TonalisControlTest : public LoggedTest
{
protected:
    // Environment and static lookup outlive the fixture object, so whatever is left here would
    // reach the next test in the same process. The base class is torn down last, after everything
    // this fixture added.
    void TearDown() override
    {
        for (const char* name : kVariables)
            unsetenv(name);
        for (const char* name : kEditorVariables)
            unsetenv(name);
        TonalisControl::setInstallationLookup({});
        ColorSettingsControl::destroy();
        fs::remove_all(m_base);
        LoggedTest::TearDown();
    }
    // Creates the folder on first use and returns the same path on later calls, so tests can call
    // it again to spell an expected value.
    std::string folder(const std::string& name)
    {
        const fs::path p = m_base / name;
        fs::create_directories(p);
        return p.string();
    }
    // The table test and TearDown clear exactly these names. A case that uses another version has
    // to add its variable here, or the value stays set for the cases after it.
    static constexpr const char* kVariables[] = {"ZQ_PROG_ARCWISE_V999", "ZQ_PROG_ARCWISE_V990", "ZQ_PROG_ARCWISE_V989",
                                                 "ZQ_PROG_ARCWISE_V021", "ZQ_PROG_ARCWISE_V012", "ZQ_PROG_ARCWISE_V010",
                                                 "ZQ_PROG_ARCWISE_V009", "ZQ_PROG_ARCWISE_V1000"};
    static constexpr const char* kEditorVariables[] = {"ZQ_SERVER", "ZQ_DATA_DGC_V010", "ZQ_PEER_JOURNAL",
                                                       "ZQ_PEER_CURVE_SCRIPT"};

    // An installation of the product whose editor is the stand-in peer (or,
    // without it, lacks the editor program); the control made over it and
    // the demo colour settings.
    TonalisControl* makeControl(bool withEditor)
    {
        const std::string root = folder("product");
        fs::create_directories(fs::path(root) / "jre" / "bin");
        fs::create_directories(fs::path(root) / "classes");
        fs::create_directories(fs::path(root) / "bin_ix86");
        std::ofstream(fs::path(root) / "classes" / "gradeditor.jar") << "archive";
        if (withEditor)
            fs::copy_file((QCoreApplication::applicationDirPath() + "/CurveEditor").toStdString(),
                          fs::path(root) / "jre" / "bin" / "javaw", fs::copy_options::overwrite_existing);
        // The settings are loaded before the control is created, because the control takes its
        // curve folder from them.
        settings.emplace();
        EXPECT_TRUE(ColorSettingsControl::instance()->loadCMS(settings->cms, settings->dgc));
        // The path is captured by value, as the lookup is kept after this function has returned.
        TonalisControl::setInstallationLookup([root] { return root; });
        EXPECT_TRUE(TonalisControl::create());
        return TonalisControl::instance();
    }
    // A file that does not exist yet gives an empty list, which lets a test poll a journal before
    // the editor has written it.
    static std::vector<std::string> lines(const std::string& path)
    {
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // Held by the fixture and not by makeControl, so that the colour folders last as long as the
    // test that uses the control.
    std::optional<ColourSettingsFolders> settings;

private:
    fs::path m_base = scratch("tonalis");
};

TEST_F(TonalisControlTest, FindsTheHighestVersionThatNamesAFolder)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables; // name, folder ("" : not a folder)
        const char* found;                                          // folder name, "" for none
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"nothing set",               {},                                                       ""},
        {"one version",               {{"ZQ_PROG_ARCWISE_V012", "a"}},                          "a"},
        {"higher major first",        {{"ZQ_PROG_ARCWISE_V012", "a"}, {"ZQ_PROG_ARCWISE_V021", "b"}}, "b"},
        {"990 before 989",            {{"ZQ_PROG_ARCWISE_V989", "a"}, {"ZQ_PROG_ARCWISE_V990", "b"}}, "b"},
        {"999 is the first",          {{"ZQ_PROG_ARCWISE_V999", "c"}, {"ZQ_PROG_ARCWISE_V990", "b"}}, "c"},
        {"not a folder is passed",    {{"ZQ_PROG_ARCWISE_V999", ""},  {"ZQ_PROG_ARCWISE_V010", "d"}}, "d"},
        {"below 010 never tried",     {{"ZQ_PROG_ARCWISE_V009", "a"}},                          ""},
        {"four digits never tried",   {{"ZQ_PROG_ARCWISE_V1000", "a"}},                         ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Clears what the previous case set; otherwise the 021 of the third case would still win
        // in the later ones.
        for (const char* name : kVariables)
            unsetenv(name);
        // An empty folder name becomes a path below an existing folder that is itself never
        // created. With 999 pointing there and 010 at "d", the search has to go on past 999 and
        // return "d".
        for (const auto& [name, dir] : c.variables)
            setenv(name, *dir ? folder(dir).c_str() : (folder("x") + "/missing").c_str(), 1);
        const std::string expected = *c.found ? folder(c.found) : std::string();
        EXPECT_EQ(findTonalisInstallation(), expected) << c.what;
    }
}

TEST_F(TonalisControlTest, IsMadeOnceWithTheCurveFolderOfTheColourSettings)
{
    ColourSettingsFolders folders;
    ASSERT_TRUE(ColorSettingsControl::instance()->loadCMS(folders.cms, folders.dgc));
    setenv("ZQ_PROG_ARCWISE_V012", folder("tonalis").c_str(), 1);
    EXPECT_EQ(TonalisControl::instance(), nullptr);
    ASSERT_TRUE(createCurvesControl());
    TonalisControl* control = TonalisControl::instance();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isInstalled());
    EXPECT_EQ(control->installationFolder(), folder("tonalis"));
    EXPECT_EQ(control->curveFolder(), folders.dgc + "/");
    // A second call keeps the first control.
    unsetenv("ZQ_PROG_ARCWISE_V012");
    // The variable is gone by now, so a control made afresh would find no installation. The same
    // pointer and a still installed state show that the second call did not search again.
    EXPECT_TRUE(createCurvesControl());
    EXPECT_EQ(TonalisControl::instance(), control);
    EXPECT_TRUE(control->isInstalled());
    EXPECT_FALSE(log->hasInfo("Unable to locate Tonalis on ths machine\n"));
}

TEST_F(TonalisControlTest, WithoutTheProductTheControlIsMadeAndSaysSo)
{
    TonalisControl::setInstallationLookup([] { return std::string(); });
    ASSERT_TRUE(TonalisControl::create());
    EXPECT_FALSE(TonalisControl::instance()->isInstalled());
    EXPECT_EQ(TonalisControl::instance()->curveFolder(), ""); // no colour settings loaded
    EXPECT_TRUE(log->hasInfo("Unable to locate Tonalis on ths machine\n"));
}

TEST_F(TonalisControlTest, AFailureWhileMakingItGoesToTheErrorStream)
{
    // The exception leaves the lookup while the control is being made; createCurvesControl turns
    // it into false, logs its text with a line end and leaves no instance behind.
    TonalisControl::setInstallationLookup([]() -> std::string { throw std::runtime_error("no environment today"); });
    EXPECT_FALSE(createCurvesControl());
    EXPECT_EQ(TonalisControl::instance(), nullptr);
    EXPECT_TRUE(log->hasError("no environment today\n"));
    // It can be made later.
    TonalisControl::setInstallationLookup({});
    EXPECT_TRUE(createCurvesControl());
}

TEST_F(TonalisControlTest, StartsTheEditorWithItsArgumentsAndFolderInAnEnvironmentOfItsOwn)
{
    TonalisControl* control = makeControl(true);
    ASSERT_NE(control, nullptr);
    const std::string root = folder("product");
    const std::string journal = folder("journal") + "/journal.txt";
    setenv("ZQ_PEER_JOURNAL", journal.c_str(), 1);
    setenv("ZQ_PEER_CURVE_SCRIPT", "write New.dgc 0,48,100", 1);
    setenv("ZQ_SERVER", "workflow.example:4000", 1);
    // Unset here so that the value the editor reports can only come from the environment built for
    // it. ZQ_SERVER is the opposite case: set here, and expected to be missing there.
    unsetenv("ZQ_DATA_DGC_V010");

    EXPECT_EQ(control->editorProgram(), root + "/jre/bin/javaw");
    EXPECT_EQ(control->editorWorkingFolder(), root + "/bin_ix86");
    ASSERT_TRUE(control->startEditor());
    // The editor runs as a separate process, so its journal fills in after startEditor has
    // returned. Its last line, "done", marks the journal as complete; the emptiness check has to
    // come first because back() needs an element.
    ASSERT_TRUE(waitUntil([&] { return !lines(journal).empty() && lines(journal).back() == "done"; }, 10000));
    // The properties argument reaches the editor with its percent signs intact, not expanded. The
    // working folder is compared in canonical form, since a process may report its folder with
    // symbolic links resolved.
    const std::vector<std::string> expected = {
        "argv: [-Dzq.properties=%ZQ_PROPERTIESFILE%] [-jar] [" + root + "/classes/gradeditor.jar]",
        "cwd: " + fs::canonical(root + "/bin_ix86").string(),
        "ZQ_SERVER: unset",
        "ZQ_DATA_DGC_V010: [" + control->curveFolder() + "]",
        "done",
    };
    EXPECT_EQ(lines(journal), expected);
    // The script names the file without a folder, so finding it here shows that the editor was
    // handed the right curve folder. The three values follow the heading, one per line.
    EXPECT_EQ(lines(control->curveFolder() + "New.dgc"), (std::vector<std::string>{"DOTGAINCURVE", "0", "48", "100"}));
    // The program's own environment never changed.
    ASSERT_NE(std::getenv("ZQ_SERVER"), nullptr);
    EXPECT_STREQ(std::getenv("ZQ_SERVER"), "workflow.example:4000");
    EXPECT_EQ(std::getenv("ZQ_DATA_DGC_V010"), nullptr);
}

TEST_F(TonalisControlTest, StartsNothingWithoutTheProductOrWithoutAnExecutableEditor)
{
    TonalisControl::setInstallationLookup([] { return std::string(); });
    ASSERT_TRUE(TonalisControl::create());
    EXPECT_FALSE(TonalisControl::instance()->startEditor());
    // With an empty installation folder the program path would begin at the root. The missing
    // message shows that startEditor gives up before it looks at any program.
    EXPECT_FALSE(log->hasError("The curve editor is no executable file: /jre/bin/javaw\n"));
}

TEST_F(TonalisControlTest, RefusesAnEditorThatIsNoExecutableFile)
{
    TonalisControl* control = makeControl(false);
    ASSERT_NE(control, nullptr);
    const fs::path program = control->editorProgram();
    // clang-format off
    const struct { const char* what; int kind; } cases[] = {
        {"missing",        0},
        {"a folder",       1},
        {"not executable", 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Removes a file or a folder alike, so each case starts with nothing at the program's
        // path.
        fs::remove_all(program);
        if (c.kind == 1)
            fs::create_directories(program);
        // A file made by a stream gets no execute permission, which is what this case needs.
        if (c.kind == 2)
            std::ofstream(program) << "#!/bin/sh\n";
        EXPECT_FALSE(control->startEditor()) << c.what;
        EXPECT_TRUE(log->hasError("The curve editor is no executable file: " + program.string() + "\n")) << c.what;
    }
}

TEST_F(TonalisControlTest, WatchingAnnouncesNewCurvesButNotThoseAlreadyThere)
{
    TonalisControl::setWatchInterval(30);
    TonalisControl* control = makeControl(false);
    ASSERT_NE(control, nullptr);
    fs::create_directories(control->curveFolder() + "refdgc");
    std::ofstream(control->curveFolder() + "Old.dgc") << "old";
    int changes = 0;
    // Declared after the counter, so it disconnects before the counter goes out of scope.
    boost::signals2::scoped_connection counting = control->curvesChanged.connect([&] { ++changes; });
    ASSERT_TRUE(control->setWatching(true));
    EXPECT_TRUE(control->isWatching());
    // Switching on what is already on succeeds and must not announce the existing curve.
    EXPECT_TRUE(control->setWatching(true));
    processEventsFor(200);
    EXPECT_EQ(changes, 0);

    std::ofstream(control->curveFolder() + "refdgc/Reference.dgc") << "new";
    // At least one, not exactly one: creating and filling a file may be noticed as separate
    // changes. The file lies in the subfolder, so that is watched as well.
    EXPECT_TRUE(waitUntil([&] { return changes >= 1; }, 60000));

    EXPECT_TRUE(control->setWatching(false));
    EXPECT_FALSE(control->isWatching());
    // The count is compared with this snapshot because the number of announcements so far is not
    // fixed.
    const int seen = changes;
    std::ofstream(control->curveFolder() + "Later.dgc") << "later";
    processEventsFor(200);
    EXPECT_EQ(changes, seen);
    EXPECT_TRUE(control->setWatching(false));
}

TEST_F(TonalisControlTest, WithoutACurveFolderNothingIsWatched)
{
    TonalisControl::setInstallationLookup([] { return std::string(); });
    ASSERT_TRUE(TonalisControl::create());
    // No colour settings are loaded here, so the curve folder is empty and the request is refused.
    EXPECT_FALSE(TonalisControl::instance()->setWatching(true));
    EXPECT_FALSE(TonalisControl::instance()->isWatching());
}

} // namespace
