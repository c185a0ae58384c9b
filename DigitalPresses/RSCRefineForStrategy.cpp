// Refining the spot colours of a strategy's exceptions through the wizard.
#include "DigitalPresses/RSCRefineForStrategy.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"

int refineSpotColorsForStrategy(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy,
                                const std::vector<boost::shared_ptr<InkModel>>& inks,
                                std::vector<boost::shared_ptr<InkModel>>& refined)
{
    refined.clear();
    // Mode 1: the configuration is printed to, so it needs a profile.
    SelectCalibrationDialog dialog(strategy, false, 1, parent);
    dialog.setMessageText(translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO PRINT TO:"));
    const boost::shared_ptr<DigitalPressCalibrationModel> configuration = selectCalibration(dialog);
    if (!configuration)
        return 0;
    DigitalPressRefineSpotColorsWizard wizard(parent, configuration, strategy, inks);
    const RefineSpotColorsResult result = openRefineSpotColorsWizard(wizard, configuration);
    refined = result.spotColors;
    return result.result;
}
