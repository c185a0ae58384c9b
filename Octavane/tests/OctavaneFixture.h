// A colour-settings copy with the curve library on its curve folder and an
// application folder whose Tonalis resources hold the curve-set template.
#pragma once

#include "AppServices/ProcessHandles.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace OctavaneTest {

class OctavaneTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        const auto tonalis = m_dir / "app" / "Resources" / "Tonalis";
        std::filesystem::create_directories(tonalis);
        // The template lies with these tests, whichever folder's tests use it.
        auto root = std::filesystem::path(ZQ_SOURCE_DIR);
        while (root.has_parent_path() && root != root.parent_path() && !std::filesystem::exists(root / "Octavane"))
            root = root.parent_path();
        const auto data = root / "Octavane" / "tests" / "data";
        std::filesystem::copy_file(data / "3ck_GRAColG7.tdmset", tonalis / "3ck_GRAColG7.tdmset");
        Kestrix::FileSupport::OverrideApplicationFolder((m_dir / "app").u16string());
        curveLibraryHandle() = CCurveInitByRootDir((m_dir / "dgc").c_str());
    }
    void TearDown() override
    {
        CCurveExit(curveLibraryHandle());
        curveLibraryHandle() = nullptr;
        Kestrix::FileSupport::OverrideApplicationFolder(std::nullopt);
        ModelsTest::ColourSettingsTest::TearDown();
    }

    std::filesystem::path curveFolder() const { return m_dir / "dgc"; }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace OctavaneTest
