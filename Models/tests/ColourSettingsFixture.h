// A colour-settings folder built once per test program and copied for each
// test, with the library started on the copy and set in the context.
#pragma once

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace ModelsTest {

// The monitor link as the colour-settings control builds it.
inline TProcLink* displayLink(const TCMSLibraryPtr& library, const char* monitor)
{
    TProc* lab = TCMS_ProcLabNew(library, 5000.0);
    TProc* mon = TCMS_ProcDBNew(library, monitor);
    TCMS::ProcLinkPar parameters;
    parameters.quality = 5;
    TProcLink* link = lab && mon ? TCMS_ProcLinkNew(library, "dic", lab, mon, parameters) : nullptr;
    TCMS_ProcKill(lab);
    TCMS_ProcKill(mon);
    return link;
}

// Keeps every error line while installed.
class ErrorRecorder : public FaultJournal::ErrorLogger
{
public:
    explicit ErrorRecorder(std::vector<std::string>& lines) : m_lines(lines) {}
    void writeError(const std::string& message) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(message);
    }

private:
    std::mutex m_lock;
    std::vector<std::string>& m_lines;
};

class ColourSettingsTest : public ::testing::Test
{
protected:
    // One scratch folder per process, made fresh and removed at exit: a
    // folder named after the process id could be one a killed run left
    // behind, half built or from an older build, under a reused id.
    static const std::filesystem::path& scratch()
    {
        static const std::filesystem::path dir = zq_test_scratch::MakeFolder("models-settings-");
        return dir;
    }
    // Built again for a later suite: each suite removes it when it ends.
    static std::filesystem::path builtFolder()
    {
        const auto dir = scratch() / "built";
        if (!std::filesystem::exists(dir / "cms")) {
            std::filesystem::remove_all(dir);
            std::string error;
            if (!huecore::buildColourSettings((dir / "cms").string(), (dir / "dgc").string(), &error))
                ADD_FAILURE() << error;
        }
        return dir;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(scratch() / "built"); }

    void SetUp() override
    {
        m_dir = scratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::copy(builtFolder(), m_dir, std::filesystem::copy_options::recursive);
        m_library = TCMS_Init((m_dir / "cms").c_str(), (m_dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        ColorLibraryContext::instance().setLibrary(m_library);
        FaultJournal::ErrorLogger::install(new ErrorRecorder(m_errors));
    }
    void TearDown() override
    {
        releaseColorObjectDatabaseModel();
        FaultJournal::ErrorLogger::install(nullptr);
        ColorLibraryContext::destroyInstance();
        m_library.reset();
        std::filesystem::remove_all(m_dir);
    }

    bool logged(const std::string& line) const
    {
        for (const auto& l : m_errors)
            if (l == line || l == line + "\n")
                return true;
        return false;
    }

    std::filesystem::path m_dir;
    TCMSLibraryPtr m_library;
    std::vector<std::string> m_errors;
};

} // namespace ModelsTest
