// The wizard that processes one section of an extended-gamut profile in up
// to three steps (average and inspect, smooth, synchronize), keeping a
// fresh task record of the section while it runs. How it ends decides the
// section's record: finished, the run's record; quit to continue later, the
// run's record with the page reached and the step results removed;
// cancelled, the record the section had before, step results removed.
#pragma once

#include "Octavane/Views/OvSectionRun.h"
#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class OvWizardData;
class OvnSectionStruct;
class ScopedConnection;
class WizardStepGroup;

class OctavaneInspectWizard : public WizardWithHistory, public OvSectionRun
{
public:
    OctavaneInspectWizard(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                          const boost::shared_ptr<OvnSectionStruct>& section, bool reprocessing);
    ~OctavaneInspectWizard() override;

    WizardWithHistory* dialog() override { return this; }
    boost::shared_ptr<OctavaneProfileSectionRecorder> recorder() const override { return m_recorder; }
    OctavaneProfileSectionRecordPtr resumeRecord() const override { return m_resumeRecord; }
    void setResumeRecord(const OctavaneProfileSectionRecordPtr& record) { m_resumeRecord = record; }
    void setQuitLaterButtonVisible(bool visible) override;
    // True when every step this run needs has its page.
    bool hasAllSteps() const { return m_hasAllSteps; }
    WizardStepGroup* stepGroup() const { return m_steps.empty() ? nullptr : m_steps.front().get(); }

    void cancelWizard() override;
    void saveAndQuit();

private:
    void onCurrentIdChanged(int id);
    void onAccepted();

    boost::shared_ptr<OvnSectionStruct> m_section;
    boost::shared_ptr<OvWizardData> m_data;
    bool m_reprocessing;
    bool m_hasAllSteps = true;
    std::vector<boost::shared_ptr<WizardStepGroup>> m_steps;
    boost::shared_ptr<OctavaneProfileSectionRecorder> m_recorder;
    OctavaneProfileSectionRecordPtr m_resumeRecord;
    boost::shared_ptr<ScopedConnection> m_quitLaterConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Steps the resume dialog replays: 2 for a record on the smoothing page, 3
// on the synchronizing page, else 1.
// In a namespace of its own: the other resumable wizards count their steps
// under the same name.
namespace OctavaneInspect {
int resumeStepCount(const OctavaneProfileSectionRecordPtr& record);
} // namespace OctavaneInspect

// Runs the wizard modally, resuming from the record when one is given; true
// when the user finished it. False, logged, without running when a step
// page is missing.
bool runInspectWizard(QWidget* parent, const boost::shared_ptr<OvWizardData>& data,
                      const boost::shared_ptr<OvnSectionStruct>& section, const OctavaneProfileSectionRecordPtr& resume,
                      bool reprocessing);
