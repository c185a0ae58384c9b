// The two colour strategies of the test colour-settings folder that the
// gamut-check tests compare.
#pragma once

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <gtest/gtest.h>

// Base for tests that need both strategies. SetUp finds them by name and fails if either is
// absent.
class GamutCheckStrategiesFixture : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        offset = colorObjectDatabaseModel()->strategies()->findStrategy("Offset to Proof");
        spot = colorObjectDatabaseModel()->strategies()->findStrategy("Spot to Proof");
        ASSERT_TRUE(offset && spot);
    }
    void TearDown() override
    {
        // The pointers are dropped before the base class cleans up.
        offset.reset();
        spot.reset();
        ColourSettingsTest::TearDown();
    }

    // Set by SetUp and null again after TearDown.
    StrategyModelPtr offset, spot;
};
