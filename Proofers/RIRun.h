// What the refine-inks pages need from the run they belong to, declared on
// the pages' side so that a page knows nothing of the wizard that holds it:
// the dialog the pages sit in, the run's data and settings, its task record,
// and the few requests a page makes of the wizard's buttons. The wizard is
// one such run; a page's test hands it a small one of its own.
#pragma once

#include "Preferences/WizardRunSettings.h"

#include <boost/shared_ptr.hpp>

#include <exception>

class MeasureChartWizardPages;
class ProoferModel;
class ProoferPreferencesModel;
class QAbstractButton;
class QString;
class RIData;
class RefineInksRecord;
class RefineInksRecorder;
class WizardWithHistory;

class RIRun
{
public:
    // The pages' ids, as Qt knows them; the measure pages take the ids from
    // FirstMeasurePageId on, MeasurePageIdRange of them. They are never
    // stored: the task record keeps a numbering of its own
    // (RefineInksRecord::Page), because record files written by earlier runs
    // must keep reading the same. recordPageOf is the one mapping between
    // the two.
    // clang-format off
    enum PageIds {
        SelectProoferPageId = 0,
        SelectStrategyPageId = 1,
        SelectInksPageId = 2,
        OutOfGamutPageId = 3,
        ChartSizePageId = 4,
        PrintPageId = 5,
        FirstMeasurePageId = 6,
        MeasurePageIdRange = 101,
        ResultPageId = 107,
        SummaryPageId = 108
    };
    // clang-format on
    // The task record's code (RefineInksRecord::Page) for a run standing on
    // the page of this id; -1 for an id that is no page of the run.
    static int recordPageOf(int pageId);

    // The dialog the pages sit in: their parent, its buttons and history.
    virtual WizardWithHistory* dialog() = 0;
    virtual boost::shared_ptr<RIData> data() const = 0;
    virtual const WizardRunSettings& runSettings() const = 0;
    virtual boost::shared_ptr<MeasureChartWizardPages> measurePages() const = 0;
    virtual boost::shared_ptr<ProoferPreferencesModel> prooferPreferences() const = 0;
    // The recorder of the run's task record; null when there is none.
    virtual boost::shared_ptr<RefineInksRecorder> recorder() const = 0;
    // The record the run was started from; null for a new run.
    virtual boost::shared_ptr<RefineInksRecord> resumedRecord() const = 0;
    // That record's proofer, as the action that opened the run found it;
    // null when it was not found, and for a new run.
    virtual boost::shared_ptr<ProoferModel> resumedProofer() const = 0;
    virtual bool selectProoferMode() const = 0;

    virtual QAbstractButton* finishButton() const = 0;
    virtual QAbstractButton* quitLaterButton() const = 0;
    virtual void setFinishButtonVisible(bool visible, const QString& text) = 0;
    virtual void setQuitLaterButtonVisible(bool visible, const QString& text) = 0;
    // Continues with the unfinished run of this record instead; false when
    // the run goes on as it is.
    virtual bool resumeFromRecord(const boost::shared_ptr<RefineInksRecord>& record) = 0;
    // Tells, on the wizard, that the run's record could not be written: key
    // is the message with %1 for the failure, whose text is translated when
    // translate is set. A cause already told in this run is only logged.
    virtual void reportRecordFailure(const std::exception& error, const char* key, bool translate = true) = 0;

protected:
    ~RIRun() = default;
};
