// The layouts module's start-up.
#include "Layouts/ModuleInitialisers.h"

#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Layouts/CreateOverprintChartDialog.h"
#include "Layouts/LayoutChartPdfFiles.h"
#include "Layouts/LayoutsExplorerController.h"
#include "Layouts/MeasureWizard.h"
#include "Models/LayoutModel.h"
#include "View/LibrarySectionLists.h"
#include "WizardParts/OverprintChartServices.h"

#include <boost/make_shared.hpp>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__();

// The header declares this function extern "C", and the definition takes its linkage from there,
// so the header has to be included first.
bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__()
{
    // Set only at the very end: a call that fails in the controller module can be repeated, while
    // calls after a success return at once and register nothing twice.
    static bool initialised = false;
    if (initialised)
        return true;
    // Has to succeed before anything is registered below.
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Controller__())
        return false;
    registerSectionExplorer(LayoutsSection, [](LibraryController* library) {
        return boost::shared_ptr<ExplorerController>(new LayoutsExplorerController(library));
    });
    setLayoutMeasureRunner([](QWidget* parent, const boost::shared_ptr<ColorObjectModel>& layout) {
        auto model = boost::make_shared<MeasureWizardModel>(layout, 0);
        model->setOfferSections(true);
        // The wizard lives on the stack and exec blocks until it is closed. Nothing is read from
        // the model afterwards, so results not saved within the wizard are dropped.
        MeasureWizard wizard(parent, model);
        wizard.exec();
    });
    // The current services are copied, three entries replaced and the whole set back, which keeps
    // the other entries.
    OverprintChartServices services = overprintChartServices();
    services.createOverprintChart = [](QWidget* parent, int inkSet, const std::vector<TCMS::InkSetInk>& inks,
                                       std::string& chartName) {
        CreateOverprintChartDialog dialog(parent, inkSet, inks);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // Handed back even when the dialog was cancelled, so callers must go by the return value.
        chartName = dialog.chartName();
        return accepted;
    };
    services.createChartPdfFiles = [](QWidget* parent, const boost::shared_ptr<LayoutModel>& layout,
                                      const std::vector<TCMS::InkSetInk>& inks, const std::string& folder) {
        return createChartPdfFiles(parent, layout, inks, folder);
    };
    services.saveChartAsPdf = [](QWidget* parent, const boost::shared_ptr<LayoutModel>& layout,
                                 const std::vector<TCMS::InkSetInk>& inks,
                                 const std::string& suffix) { saveChartAsPdf(parent, layout, inks, suffix); };
    setOverprintChartServices(services);
    initialised = true;
    return true;
}
