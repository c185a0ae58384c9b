// What the step pages of the section processing wizard need from the run
// they belong to, declared on the pages' side so that a page knows nothing
// of the wizard that holds it: the dialog the pages sit in, the run's
// section record and the record it resumes, and the quit-later button. The
// wizard is one such run; a page's test hands it a small one of its own.
// Beside it, the makers of the step pages, which the pages install and the
// wizard asks for its pages.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class OctavaneProfileSectionRecord;
class OvWizardData;
class OvWizardPage;
class OvnSectionStruct;
class WizardWithHistory;

using OctavaneProfileSectionRecordPtr = boost::shared_ptr<OctavaneProfileSectionRecord>;

// Holds the run's section record; the step pages write their state into it.
class OctavaneProfileSectionRecorder
{
public:
    explicit OctavaneProfileSectionRecorder(const OctavaneProfileSectionRecordPtr& record) : m_record(record) {}
    OctavaneProfileSectionRecordPtr record() const { return m_record; }

private:
    OctavaneProfileSectionRecordPtr m_record;
};

class OvSectionRun
{
public:
    // The dialog the pages sit in: their parent and its buttons.
    virtual WizardWithHistory* dialog() = 0;
    virtual boost::shared_ptr<OctavaneProfileSectionRecorder> recorder() const = 0;
    // The record the run resumes; null for a new run.
    virtual OctavaneProfileSectionRecordPtr resumeRecord() const = 0;
    // The pages show the button when they are shown; every page change
    // hides it again.
    virtual void setQuitLaterButtonVisible(bool visible) = 0;

protected:
    ~OvSectionRun() = default;
};

// Makes the step page of an id (0 inspect and average, 1 smooth, 2
// synchronize). The step pages install their makers; a wizard without a
// page for every step it needs cannot run (see runInspectWizard).
using OvStepPageMaker = boost::function<OvWizardPage*(OvSectionRun*, const boost::shared_ptr<OvWizardData>&,
                                                      const boost::shared_ptr<OvnSectionStruct>&)>;
void setOvStepPageMaker(int id, const OvStepPageMaker& maker);
// True when every step has its page maker, so that a section can be
// processed at all.
bool ovStepPagesAvailable();
// The step page of the id for the run; null when the id has no maker.
OvWizardPage* makeOvStepPage(int id, OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                             const boost::shared_ptr<OvnSectionStruct>& section);
