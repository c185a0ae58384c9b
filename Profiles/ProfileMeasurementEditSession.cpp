// The measurement edit session: one profile editor, a modified flag, save
// and revert.
#include "Profiles/ProfileMeasurementEditSession.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"

#include <stdexcept>

namespace {

boost::shared_ptr<TProcEditor> openEditor(const boost::shared_ptr<ProfileModel>& profile)
{
    return boost::shared_ptr<TProcEditor>(
        new TProcEditor(profile ? profile->profileName() : std::string(), colorLibrary()));
}

} // namespace

ProfileMeasurementEditSession::ProfileMeasurementEditSession(const boost::shared_ptr<ProfileModel>& profile)
    : m_profile(profile), m_editor(openEditor(profile))
{}

ProfileMeasurementEditSession::~ProfileMeasurementEditSession() = default;

void ProfileMeasurementEditSession::setSample(unsigned int sample, const Measure::Measurement& measurement)
{
    m_editor->SetSample(sample, storedMeasurementOf(measurement).release());
    setModified(true);
}

void ProfileMeasurementEditSession::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    modifiedChanged(modified);
}

void ProfileMeasurementEditSession::save()
{
    if (!m_modified)
        return;
    if (m_editor->Save(m_profile->profileName()) != 0)
        throw std::runtime_error(localizeKey("ERROR SAVING REPAIRED MEASUREMENTS."));
    // The mark goes straight into the stored profile, so that the model's
    // handle and the editor never write over each other's changes.
    TCMS_ProcSetIsEditedProc(m_profile->handle(), true);
    setModified(false);
}

void ProfileMeasurementEditSession::revert()
{
    if (!m_modified)
        return;
    m_editor = openEditor(m_profile);
    setModified(false);
    reverted();
}
