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
#include "cmake/testmain/ZqSharedFolders.h"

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
    // Built once for every run of this program file and copied for each
    // test: the suites run as processes of their own.
    static zq_test_scratch::SharedFolder& builtFolder()
    {
        static zq_test_scratch::SharedFolder folder(
            "colour-settings", [](const std::filesystem::path& dir, std::string* error) {
                return huecore::buildColourSettings((dir / "cms").string(), (dir / "dgc").string(), error);
            });
        return folder;
    }

    void SetUp() override
    {
        m_dir = scratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::string error;
        ASSERT_TRUE(builtFolder().copyTo(m_dir, &error)) << error;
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
