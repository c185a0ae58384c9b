// A section processing run without the wizard, for the tests of one step
// page: a bare dialog to hold the page, a fresh record of the section as the
// wizard starts one, the record to resume from, and whether the page asked
// for the quit-later button.
#pragma once

#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvSectionRun.h"
#include "Widgets/WizardHistory.h"

#include <boost/make_shared.hpp>

class FakeOvSectionRun final : public OvSectionRun
{
public:
    FakeOvSectionRun(const OvWizardDataPtr& data, const OvnSectionPtr& section)
    {
        auto record = createSectionRecord(*data, section);
        record->inkSetInks = section->channels;
        m_recorder = boost::make_shared<OctavaneProfileSectionRecorder>(record);
    }

    WizardWithHistory* dialog() override { return &m_dialog; }
    boost::shared_ptr<OctavaneProfileSectionRecorder> recorder() const override { return m_recorder; }
    OctavaneProfileSectionRecordPtr resumeRecord() const override { return m_resumeRecord; }
    void setResumeRecord(const OctavaneProfileSectionRecordPtr& record) { m_resumeRecord = record; }
    void setQuitLaterButtonVisible(bool visible) override { quitLaterVisible = visible; }

    bool quitLaterVisible = false;

private:
    boost::shared_ptr<OctavaneProfileSectionRecorder> m_recorder;
    OctavaneProfileSectionRecordPtr m_resumeRecord;
    WizardWithHistory m_dialog;
};
