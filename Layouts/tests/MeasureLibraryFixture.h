// Colour settings with the measurement library started on them: a data
// folder of the program's own, an empty layouts folder and a way to add
// layouts with a chart of the test data.
#pragma once

#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class MeasureLibraryTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        std::filesystem::create_directories(m_dir / "data");
        ::setenv("ZQ_DATA_CHROMAPLAN_V142", (m_dir / "data").c_str(), 1);
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_layouts = m_dir / "cms" / "layouts";
        std::filesystem::create_directories(m_layouts);
    }
    void TearDown() override
    {
        releaseColorObjectDatabaseModel();
        TCMS_MeasureEnd();
        ::unsetenv("ZQ_DATA_CHROMAPLAN_V142");
        ColourSettingsTest::TearDown();
    }
    void addLayout(const std::string& name, const std::string& settings, const char* chart = "chart-twopages.it8")
    {
        std::ofstream(m_layouts / (name + ".layout")) << settings;
        std::filesystem::copy_file(std::filesystem::path(ZQ_TEST_DATA_DIR) / chart, m_layouts / (name + ".it8"));
    }

    std::filesystem::path m_layouts;
};
