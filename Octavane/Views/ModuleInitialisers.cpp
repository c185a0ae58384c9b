// The extended-gamut module's start-up.
#include "Octavane/Views/ModuleInitialisers.h"

#include "Octavane/Views/NewOctavaneProfileDialog.h"
#include "Octavane/Views/ShowProfileSectionsController.h"
#include "Profiles/ModuleInitialisers.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesExplorerController.h"

#include <boost/make_shared.hpp>

bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__()
{
    static bool initialised = false;
    if (initialised)
        return true;
    if (!__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__())
        return false;
    registerOctavaneProfileCreator(&createOctavaneProfileInteractively);
    registerProfileSectionsContextMaker([](ProfileViewerController* viewer) {
        return boost::shared_ptr<ProfileSectionsContext>(boost::make_shared<ShowProfileSectionsController>(viewer));
    });
    initialised = true;
    return true;
}
