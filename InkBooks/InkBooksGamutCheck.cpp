// The gamut check lives in the strategies explorer of the same window; the
// ink-book explorers only hand it what to check.
#include "InkBooks/InkBooksGamutCheck.h"

#include "Controller/Controller.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"

void startInkBooksGamutCheck(Controller* from, const std::vector<boost::shared_ptr<StrategyModel>>& strategies,
                             const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    WindowController* window = from ? from->windowController() : nullptr;
    LibraryController* library = window ? window->libraryController() : nullptr;
    if (strategies.empty() || !library)
        return;
    if (auto* explorer = dynamic_cast<StrategiesExplorerController*>(library->sectionExplorer(StrategiesSection)))
        explorer->openGamutCheck(strategies, inks);
}

void chooseStrategiesForInkBooksGamutCheck(Controller* from, QWidget* parent,
                                           const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    ColorObjectsSelectorDialog dialog(parent);
    dialog.setMessageText(translateToQString("SELECT COLOR STRATEGIES TO LOAD IN THE GAMUT CHECK TOOL:"));
    const std::vector<boost::shared_ptr<StrategyModel>> chosen = selectColorObjects<StrategyModel>(&dialog, nullptr);
    startInkBooksGamutCheck(from, chosen, inks);
}
