// The conversion tests' settings: the conversion defaults as on a fresh
// installation (restored afterwards), no library call made to fail, and
// classic strategies written for a test.
#pragma once

#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Preferences/GeneralPreferences.h"

#include <string>

namespace StrategiesTest {

class ConversionTest : public StrategiesTest
{
protected:
    void SetUp() override
    {
        StrategiesTest::SetUp();
        GeneralPreferences* preferences = GeneralPreferences::instance();
        savedSuffix = preferences->conversionPostfix();
        savedCopy = preferences->conversionCopy();
        preferences->setConversionPostfix("_Digital");
        preferences->setConversionCopy(true);
        TCMS_FailCall("TCMS_ColTransfSave", 0);
    }
    void TearDown() override
    {
        TCMS_FailCall("TCMS_ColTransfSave", 0);
        GeneralPreferences::instance()->setConversionPostfix(savedSuffix);
        GeneralPreferences::instance()->setConversionCopy(savedCopy);
        StrategiesTest::TearDown();
    }
    StrategyModelPtr classic(const std::string& name, const std::string& extra = std::string())
    {
        return addStrategy(name, "type=1\nsource=Offset CMYK\ndestination=Proof Paper\n" + extra);
    }

    std::string savedSuffix;
    bool savedCopy = true;
};

} // namespace StrategiesTest
