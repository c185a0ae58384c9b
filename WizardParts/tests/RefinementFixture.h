// Colour settings for the refining pages' tests: the shared settings folder
// plus strategies that map inks, switch a channel off or have no profile,
// and a wizard model to hold them.
#pragma once

#include "WizardParts/InksRefinementWizardModel.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace RefinementTest {

class TestWizardModel : public InksRefinementWizardModel
{
public:
    boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() override { return nullptr; }
};

// The shared colour settings plus strategies written for these tests: one
// that maps inks and switches a channel off, one without any profile.
class RefinementModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        write("Map Test", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\ninks=Spot/Deep Red\n"
                          "mappings=Spot/Sky Blue>Spot/Leaf;Spot/Screen Green>Spot/Nowhere;"
                          "Spot/Graded Grey>Spot/Deep Red\n");
        write("Switched Off", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\nmc=process/magenta\n");
        write("No Profile", "type=1\nsource=\ndestination=\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream((m_dir / "cms" / "strategies" / (name + ".ini")).string()) << text;
    }
    static InkModelPtr ink(const std::string& name)
    {
        auto found = findInk("Spot", name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static std::vector<std::string> names(const std::vector<InkModelPtr>& inks)
    {
        std::vector<std::string> out;
        for (const auto& i : inks)
            out.push_back(i ? i->inkName() : "<null>");
        return out;
    }
};

} // namespace RefinementTest
