// The colour settings of the model tests with the library's display link
// installed, and the strategy, profiles and inks the viewer tests show.
#pragma once

#include "Models/tests/ColourSettingsFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

namespace ViewTest {

class TwoDViewerTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        strategy = colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
        ASSERT_TRUE(strategy && strategy->handle());
        sky = findOrCreateInkModel("Spot", "Sky Blue", false);
        ASSERT_TRUE(sky);
    }

    StrategyModelPtr strategy;
    InkModelPtr sky;
};

} // namespace ViewTest
