// The digital-presses module's start-up: its explorer replaces the
// library's collection explorer of the section, and its configuration
// chooser serves the ink-book printing dialog and the new ink limitation
// set; the simulator dialog's one instance is made through the profiles
// module; the refine-spot-colours wizard serves the strategy editor's
// exceptions.
#include "DigitalPresses/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "DigitalPresses/DigitalPressSimulatorDialog.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/SelectCalibrationDialog.h"
#include "IncompleteWork/IncompleteWorkRecord.h"
#include "InkBooks/CalibrationChooser.h"
#include "InkLimitations/ConfigurationChooser.h"
#include "View/LibrarySectionLists.h"

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

namespace {

// The task records start after this module; they sit below it and learn of
// it here, when the module is part of the program.
struct TaskRecordsPrerequisite
{
    TaskRecordsPrerequisite()
    {
        registerIncompleteWorkPrerequisite(&__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__);
    }
} taskRecordsPrerequisite;

} // namespace

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(DigitalPressesSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new DigitalPressesExplorerController(library));
    });
    DigitalPressSimulatorDialog::registerInstanceMaker();
    registerCalibrationChooserFactory(
        [](const boost::shared_ptr<StrategyModel>& strategy, bool hideFilterOption, int mode, QWidget* parent) {
            return std::unique_ptr<SelectAssociateColorObjectDialog>(
                new SelectCalibrationDialog(strategy, hideFilterOption, mode, parent));
        });
    registerInkLimitationConfigurationChooserFactory(
        [](const SelectAssociateColorObjectDialog::Filter& filter, const QString& noMatchText, QWidget* parent) {
            return std::unique_ptr<SelectAssociateColorObjectDialog>(
                new SelectCalibrationDialog(filter, true, 0, parent, Qt::WindowFlags(), QString(), noMatchText));
        });
    // The strategy editor's exceptions refine their spot colours here.
    registerRefineSpotColorsRunners();
    initialised = true;
    return true;
}
