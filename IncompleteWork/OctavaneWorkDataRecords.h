// Task records made from the extended-gamut work data, and the work data
// restored from them. Only here are both the records and the work data in
// reach: the work data sits below the records and reads section records
// through their interface.
#pragma once

#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Octavane/OvWizardData.h"

class IncompleteWorkModel;

// The section's own record, else a new one that is not stored in it.
OctavaneProfileSectionRecordPtr sectionRecord(const OvWizardData& workData, const OvnSectionPtr& section);
// A record on the NotStarted page with one measurement per data set.
OctavaneProfileSectionRecordPtr createSectionRecord(const OvWizardData& workData, const OvnSectionPtr& section);
// The profile record of the whole work data; without a profile of the work
// data's name in the database the identifier stays empty.
OctavaneProfileRecordPtr createProfileRecord(const OvWizardData& workData);

// Resets the work data and rebuilds it from the record for a profile of
// that name, ink set and inks. std::runtime_error with a translated text
// for a missing record, a missing desired curve or a missing curve set.
void restoreFromRecord(OvWizardData& workData, const std::string& profileName, int inkSet, const OvInkList& inks,
                       const OctavaneProfileRecordPtr& record);
void restoreFromRecord(OvWizardData& workData, const boost::shared_ptr<ProfileModel>& profile,
                       const OctavaneProfileRecordPtr& record);
// Work data of an existing profile from its record in the model.
OvWizardDataPtr makeOvWizardData(const boost::shared_ptr<ProfileModel>& profile, const IncompleteWorkModel& model);
