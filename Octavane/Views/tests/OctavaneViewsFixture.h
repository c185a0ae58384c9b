// A colour-settings copy with the curve library (see the model's fixture),
// the logging folder and the task-record store open, and the general
// preferences on the standard G7 settings.
#pragma once

#include "AppServices/LoggingFolder.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Octavane/tests/OctavaneFixture.h"
#include "Preferences/GeneralPreferences.h"

namespace OctavaneViewsTest {

// CMYKOGV as this colour library numbers it.
constexpr int kCmykogv = 18;

class ViewsTest : public OctavaneTest::OctavaneTest
{
protected:
    void SetUp() override
    {
        OctavaneTest::SetUp();
        std::filesystem::create_directories(m_dir / "logs");
        std::filesystem::create_directories(m_dir / "records" / "w");
        setLoggingFolder((m_dir / "logs").string());
        ASSERT_TRUE(initIncompleteWorkModel((m_dir / "records").string(), nullptr));
        GeneralPreferences::instance()->setOctavaneWorkflow(0);
        GeneralPreferences::instance()->setOctavaneCurveset("");
    }
    void TearDown() override
    {
        resetIncompleteWorkModel();
        setLoggingFolder("");
        OctavaneTest::TearDown();
    }
};

} // namespace OctavaneViewsTest
