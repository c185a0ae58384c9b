// The extended-gamut module's start-up.
#include "Octavane/Views/ModuleInitialisers.h"

#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/Views/FullPreviewDialog.h"
#include "Octavane/Views/NewOctavaneProfileDialog.h"
#include "Octavane/Views/OctavaneInspectWizard.h"
#include "Octavane/Views/OctavaneMeasureSection.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvInspectSectionPage.h"
#include "Octavane/Views/OvMeasuredCurves.h"
#include "Octavane/Views/OvnDatasetLayouts.h"
#include "Octavane/Views/OvSmoothPage.h"
#include "Octavane/Views/OvSynchronizePage.h"
#include "Octavane/Views/ShowProfileSectionsWidget.h"
#include "Octavane/Views/ShowProfileSectionsController.h"
#include "Profiles/ModuleInitialisers.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesExplorerController.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

namespace {

bool processSection(QWidget* parent, const OvWizardDataPtr& workData, const OvnSectionPtr& section,
                    const OvnSectionRecordPtr& resumedRecord, bool reprocess)
{
    return runInspectWizard(parent, workData, section,
                            boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(resumedRecord), reprocess);
}

bool measureSection(QWidget* parent, const OvWizardDataPtr& workData, const OvnSectionPtr& section,
                    SectionMeasurement& measurement)
{
    if (!workData || !section)
        return false;
    if (!measureChartForSection(parent, int(section->kind), sectionKindName(section), workData->sectionInks(section),
                                workData->dataSetNames(section), &measurement.cgats, &measurement.name,
                                &measurement.folder))
        return false;
    return true;
}

} // namespace

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__())
        return false;
    registerOctavaneProfileCreator(&createOctavaneProfileInteractively);
    registerOctavaneEditingDataRestorer([](const boost::shared_ptr<ProfileModel>& profile) {
        const OctavaneProfileEditorModelPtr model = makeOctavaneProfileEditorModel(profile);
        return model && model->record();
    });
    registerProfileSectionsContextMaker([](ProfileViewerController* viewer) {
        return boost::shared_ptr<ProfileSectionsContext>(boost::make_shared<ShowProfileSectionsController>(viewer));
    });
    registerSectionProcessingRunner(&processSection);
    registerSectionMeasuringRunner(&measureSection);
    registerSectionFullPreviewRunner(&runFullPreviewDialog);
    registerOvInspectSectionPage();
    installOvnDatasetLayouts();
    setOvMeasuredCurveMaker([](const boost::shared_ptr<TCgats>& data, int channel, int metric, int ink) {
        return makeMeasuredDgcCurve(data, channel, metric, ink);
    });
    setOvStepPageMaker(
        1, [](OvSectionRun* run, const OvWizardDataPtr& data, const OvnSectionPtr& section) -> OvWizardPage* {
            return new OvSmoothPage(run, data, section);
        });
    setOvStepPageMaker(
        2, [](OvSectionRun* run, const OvWizardDataPtr& data, const OvnSectionPtr& section) -> OvWizardPage* {
            return new OvSynchronizePage(run, data, section);
        });
    initialised = true;
    return true;
}
