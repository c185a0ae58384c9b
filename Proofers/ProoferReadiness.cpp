// The readiness checks: first match wins, in the order the codes are
// listed in the header.
#include "Proofers/ProoferReadiness.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include <memory>

int prooferRefineInksReadiness(const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer || !proofer->isReadyForPrinting())
        return 3;
    const ProfileModelPtr profile = proofer->outputProfile();
    if (!profile)
        return 3;
    if (profile->isICCProfile())
        return 6;
    if (proofer->inkSetNumber() == -1)
        return 4;
    return strcmp_ci(proofer->qlfFileName().c_str(), profile->qlfName().c_str()) == 0 ? 7 : 5;
}

int prooferRecalibrationReadiness(const boost::shared_ptr<ProoferModel>& proofer, std::string* reason)
{
    if (reason)
        reason->clear();
    const ProfileModelPtr profile = proofer ? proofer->outputProfile() : ProfileModelPtr();
    if (!profile)
        return 3;
    if (profile->isXyzDeviceProfile())
        return 2;
    if (proofer->isOutputDeviceDisabled())
        return 1;
    if (proofer->isLocked())
        return 0;
    // The proof server writes "None" for a device without a recalibration.
    const std::string refinement = proofer->refinementName();
    if (refinement.empty() || strcmp_ci(refinement.c_str(), "None") == 0)
        return 7;
    error_clear();
    std::unique_ptr<TProcRefinement, void (*)(TProcRefinement*)> opened(
        TCMS_ProcRefinementDBNew(colorLibrary(), refinement.c_str()), &TCMS_ProcRefinementKill);
    if (opened)
        return 7;
    // Kept for the refusal, which shows it: the log may be what cannot be
    // written.
    if (reason) {
        std::string why = error_get() ? error_get() : "";
        const std::string prefix = "TCMS_ProcRefinementDBNew: ";
        if (why.rfind(prefix, 0) == 0)
            why.erase(0, prefix.size());
        *reason = "recalibration " + refinement + (why.empty() ? std::string() : ": " + why);
    }
    return 8;
}
