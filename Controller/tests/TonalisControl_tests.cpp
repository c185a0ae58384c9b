// The curves module's control: where it finds the curve-management
// product, the curve folder it takes, made once, and a failure while making
// it reported on the error stream.
#include "Controller/TonalisControl.h"

#include "ProofingTestSupport.h"

#include "Controller/ColorSettingsControl.h"

#include <stdexcept>

namespace {

using namespace ProofingTest;

class TonalisControlTest : public LoggedTest
{
protected:
    void TearDown() override
    {
        for (const char* name : kVariables)
            unsetenv(name);
        TonalisControl::setInstallationLookup({});
        ColorSettingsControl::destroy();
        fs::remove_all(m_base);
        LoggedTest::TearDown();
    }
    std::string folder(const std::string& name)
    {
        const fs::path p = m_base / name;
        fs::create_directories(p);
        return p.string();
    }
    static constexpr const char* kVariables[] = {"ZQ_PROG_ARCWISE_V999", "ZQ_PROG_ARCWISE_V990", "ZQ_PROG_ARCWISE_V989",
                                                 "ZQ_PROG_ARCWISE_V021", "ZQ_PROG_ARCWISE_V012", "ZQ_PROG_ARCWISE_V010",
                                                 "ZQ_PROG_ARCWISE_V009", "ZQ_PROG_ARCWISE_V1000"};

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
        for (const char* name : kVariables)
            unsetenv(name);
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
    TonalisControl::setInstallationLookup([]() -> std::string { throw std::runtime_error("no environment today"); });
    EXPECT_FALSE(createCurvesControl());
    EXPECT_EQ(TonalisControl::instance(), nullptr);
    EXPECT_TRUE(log->hasError("no environment today\n"));
    // It can be made later.
    TonalisControl::setInstallationLookup({});
    EXPECT_TRUE(createCurvesControl());
}

} // namespace
