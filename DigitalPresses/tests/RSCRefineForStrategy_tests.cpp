#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/RefineSpotColorsRunners.h"
#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class RefineForStrategyTest : public PressSessionsTest::SessionTest
{};

TEST_F(RefineForStrategyTest, RefiningExceptionsAsksForAConfigurationToPrintTo)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
    const StrategyModelPtr strategy = findStrategyByName("Spot to Proof");
    ASSERT_TRUE(strategy);
    RefineSpotColorsResult result;
    result.status = 1;
    result.inks = {findOrCreateInkModel("Spot", "Sky Blue", false)};
    bool asked = false;
    int mode = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<SelectCalibrationDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no configuration chooser";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        mode = dialog->mode();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            asked = asked || label->text() == translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO PRINT TO:");
        dialog->reject();
    });
    runRefineSpotColorsWizard(result, nullptr, strategy, {findOrCreateInkModel("Spot", "Sky Blue", false)});
    EXPECT_TRUE(asked);
    EXPECT_EQ(mode, 1);
    // No configuration chosen: nothing was refined.
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.inks.empty());
    setRefineSpotColorsWizardRunner({});
}

} // namespace
