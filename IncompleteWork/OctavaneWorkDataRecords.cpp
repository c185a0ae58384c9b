// Extended-gamut task records from and into the work data.
#include "IncompleteWork/OctavaneWorkDataRecords.h"

#include "AppServices/TextLookup.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvInks.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

// A section without a record and a section whose record is of another class both fail the cast and
// get a new record. An own record is returned itself, not as a copy, so changes made through the
// result show in the section too.
OctavaneProfileSectionRecordPtr sectionRecord(const OvWizardData& workData, const OvnSectionPtr& section)
{
    if (section)
        if (auto own = boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(section->record()))
            return own;
    return createSectionRecord(workData, section);
}

// A null section is allowed: the record then gets NrSectionIDs as its section, and the data sets
// are those the work data returns for a null section.
OctavaneProfileSectionRecordPtr createSectionRecord(const OvWizardData& workData, const OvnSectionPtr& section)
{
    auto record = makeOctavaneProfileSectionRecord();
    record->sectionId = section ? section->kind : NrSectionIDs;
    record->page = OctavaneProfileSectionRecord::NotStarted;
    for (const OvnDatasetPtr& dataSet : workData.dataSets(section))
        record->appendMeasurement(measurementEntryOf(*dataSet));
    return record;
}

OctavaneProfileRecordPtr createProfileRecord(const OvWizardData& workData)
{
    // The new record starts with number -1, version 0 and a default date.
    auto record = boost::make_shared<OctavaneProfileRecord>(-1, 0, Keywords::DateTime());
    if (const ProfileModelPtr profile = findProfile(workData.profileName()))
        record->octavaneId = profile->octavaneId();
    record->inkSet = int(workData.inkSet());
    record->inkSetInks = workData.inks();
    record->curveSet = workData.curveSetName();
    record->workflow = workData.workflow();
    addDesiredCurveRecords(*record, workData.desiredCurves());
    // The list keeps the order of the sections, while the second container finds a record by the
    // section's kind.
    for (const OvnSectionPtr& section : workData.sections()) {
        record->sectionIds.push_back(section->kind);
        record->sections[section->kind] = sectionRecord(workData, section);
    }
    return record;
}

void restoreFromRecord(OvWizardData& workData, const std::string& profileName, int inkSet, const OvInkList& inks,
                       const OctavaneProfileRecordPtr& record)
{
    // The reset comes before every check, so after an exception the former contents are gone. The
    // new curves are handed over only when all of them were found.
    workData.reset();
    if (!record)
        throw std::runtime_error(localize("RECORD DOES NOT EXIST FOR OCTAVANE PROFILE", ""));
    workData.setProfileName(profileName);
    const std::vector<int> setInks = octavaneInksOfInkSet(inkSet);
    OvDesiredCurves curves;
    // Each ink of the ink set must have a stored curve. Curves the record holds for other inks are
    // ignored.
    for (int number : setInks) {
        const auto ink = static_cast<TCMS::InkSetInk>(number);
        const auto entry = record->desiredCurves.find(ink);
        if (entry == record->desiredCurves.end())
            throw std::runtime_error(localize("FAILED TO FIND DESIRED CURVE", ""));
        const auto& stored = entry->second;
        // Stays null when there is no loader or an empty one. The type and the name are still
        // restored, so a missing curve is not an error here.
        boost::shared_ptr<CurveModel> curve;
        if (stored.curve && !stored.curve->isEmpty())
            curve = stored.curve->get();
        curves[ink] = boost::make_shared<OctavaneDesiredCurve>(static_cast<OctavaneDesiredCurveType>(stored.type),
                                                               curve, stored.name);
    }
    // Only workflows 1 and 2 look up the curve set, so a missing one does not stop the others.
    if (record->workflow == 1 || record->workflow == 2) {
        const TandemaWrapperPtr set = makeTandemaWrapper(record->curveSet);
        if (!set)
            throw std::runtime_error(
                localizeReplace1("COULD NOT RESTORE PROFILE BECAUSE CURVESET %1 IS MISSING FROM THE DATABASE.",
                                 {"%1", record->curveSet}, ""));
        const auto definitions = set->desiredCurvesOfInks(inks);
        // The two lists are matched by position: inks[0] belongs to setInks[0]. The loop ends with
        // the shorter one, so with 4 inks and 6 ink set numbers only the first 4 curves can get a
        // definition.
        for (size_t i = 0; i < inks.size() && i < setInks.size(); ++i) {
            const auto curve = curves.find(static_cast<TCMS::InkSetInk>(setInks[i]));
            const auto definition = definitions.find(inks[i]);
            if (curve != curves.end() && definition != definitions.end())
                curve->second->definition = definition->second;
        }
    }
    workData.replaceDesiredCurves(curves);
    workData.setInkSet(static_cast<TCMS::InkSet>(inkSet), inks, true, false);
    for (const OvnSectionPtr& section : workData.sections()) {
        // A section without a stored record, or with a null one, is skipped.
        const auto found = record->sections.find(section->kind);
        if (found != record->sections.end() && found->second)
            workData.restoreSection(section, found->second);
    }
    workData.setDesiredCurveWorkflow(record->workflow, record->curveSet, false);
}

void restoreFromRecord(OvWizardData& workData, const boost::shared_ptr<ProfileModel>& profile,
                       const OctavaneProfileRecordPtr& record)
{
    // Tested here because the call below reads the name and inks from the profile. The reset keeps
    // the outcome equal to that of a missing record.
    if (!profile) {
        workData.reset();
        throw std::runtime_error(localize("RECORD DOES NOT EXIST FOR OCTAVANE PROFILE", ""));
    }
    restoreFromRecord(workData, profile->profileName(), profile->inkSetNumber(), profile->inks(), record);
}

OvWizardDataPtr makeOvWizardData(const boost::shared_ptr<ProfileModel>& profile, const IncompleteWorkModel& model)
{
    auto workData = boost::make_shared<OvWizardData>();
    // For a null profile the model is not asked, and the call throws, so no half-filled work data
    // is returned.
    restoreFromRecord(*workData, profile, profile ? model.findOctavaneProfileRecord(profile) : nullptr);
    return workData;
}
