// The makers of the section processing wizard's step pages.
#include "Octavane/Views/OvSectionRun.h"

#include <array>
#include <cstddef>

namespace {

std::array<OvStepPageMaker, 3>& stepPageMakers()
{
    static std::array<OvStepPageMaker, 3> makers;
    return makers;
}

} // namespace

void setOvStepPageMaker(int id, const OvStepPageMaker& maker)
{
    if (id >= 0 && id < 3)
        stepPageMakers()[std::size_t(id)] = maker;
}

bool ovStepPagesAvailable()
{
    for (const OvStepPageMaker& maker : stepPageMakers())
        if (!maker)
            return false;
    return true;
}

OvWizardPage* makeOvStepPage(int id, OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                             const boost::shared_ptr<OvnSectionStruct>& section)
{
    if (id < 0 || id >= 3)
        return nullptr;
    const OvStepPageMaker& maker = stepPageMakers()[std::size_t(id)];
    return maker ? maker(run, data, section) : nullptr;
}
