// The refine-inks wizard: from the proofer or strategy through the inks, the
// out-of-gamut colours and the chart size to the test charts, their measure
// pages and the iterations; owns the run's data, its measure pages and the
// recorder that keeps the run on disk so that it can be continued later.
#pragma once

#include "Proofers/RIRun.h"

#include "Preferences/WizardRunSettings.h"
#include "Widgets/WizardHistory.h"

#include <QStringList>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class InkModel;
class MeasureChartWizardPages;
class ProoferModel;
class ProoferPreferencesModel;
class QAbstractButton;
class RIData;
class RecordFailureReporter;
class RefineInksRecord;
class RefineInksRecorder;
class ScopedConnection;
class WizardStepGroup;
namespace Measure {
class Model;
}

class RIWizard : public WizardWithHistory, public RIRun
{
public:
    // The page ids and their record codes are the run's (RIRun).

    // run: the tolerances the run works with (the user's preferences
    // unless a settings file started the run).
    RIWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
             const boost::shared_ptr<ColorObjectModel>& strategy, const std::vector<boost::shared_ptr<InkModel>>& inks,
             const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences, bool selectProoferMode,
             const std::string& strategyDisplayName,
             const WizardRunSettings& run = WizardRunSettings::fromPreferences());
    // A resumed run. recordProofer is the record's proofer as the action
    // opening the run looked it up (lookUpRecordProofer), null when it was
    // not found: the making of a window waits on no server.
    RIWizard(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record,
             const boost::shared_ptr<ProoferModel>& recordProofer, bool selectProoferMode,
             const WizardRunSettings& run = WizardRunSettings::fromPreferences());
    ~RIWizard() override;

    WizardWithHistory* dialog() override { return this; }
    boost::shared_ptr<RIData> data() const override { return m_data; }
    const WizardRunSettings& runSettings() const override { return m_run; }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const override { return m_measurePages; }
    boost::shared_ptr<ProoferPreferencesModel> prooferPreferences() const override { return m_prooferPreferences; }
    boost::shared_ptr<RefineInksRecorder> recorder() const override { return m_recorder; }
    boost::shared_ptr<RefineInksRecord> resumedRecord() const override { return m_resumedRecord; }
    boost::shared_ptr<ProoferModel> resumedProofer() const override { return m_resumedProofer; }
    bool wantsRestart() const { return m_wantsRestart; }
    bool selectProoferMode() const override { return m_selectProoferMode; }
    // False when the run's record could not be made; the wizard then ends
    // at once without being shown.
    bool isRecording() const { return bool(m_recorder); }

    QAbstractButton* finishButton() const override;
    QAbstractButton* quitLaterButton() const override;
    void setFinishButtonVisible(bool visible, const QString& text) override;
    void setQuitLaterButtonVisible(bool visible, const QString& text) override;

    void restoreFromFolder(const std::string& folder);
    bool resumeFromRecord(const boost::shared_ptr<RefineInksRecord>& record) override;
    void reportRecordFailure(const std::exception& error, const char* key, bool translate = true) override;
    // The record failures told in this run, in order.
    QStringList toldRecordFailures() const;
    bool checkRecordStrategy(const boost::shared_ptr<RefineInksRecord>& record);
    void restartWithRecord(const boost::shared_ptr<RefineInksRecord>& record);

    void cancelWizard() override;
    int exec() override;

    // Handlers, public so that the run can be driven step by step.
    void onChartChanged(const std::string& layoutName);
    void onCurrentIdChanged(int id);
    void onMeasurePagesBusy(bool busy);
    void saveAndQuit();
    QString measurePageTitle(int page, int pageCount) const;
    QString measurePageInstruction(int page, int pageCount, const QString& buttonName) const;
    QString measurementName() const;
    void onPageMeasured(int page, const boost::shared_ptr<Measure::Model>& model);

    const std::vector<boost::shared_ptr<WizardStepGroup>>& steps() const { return m_steps; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupPages();
    void startRecording();
    void storeCurrentPageState();
    // The page's state stored and the crash marker removed; a failure is
    // always told: the user asked to leave the run.
    void closeRecording();
    void warnRecordFailure(const std::exception& error);

    boost::shared_ptr<WizardStepGroup> m_iterationsGroup;
    boost::shared_ptr<MeasureChartWizardPages> m_measurePages;
    std::vector<boost::shared_ptr<WizardStepGroup>> m_steps;
    WizardRunSettings m_run;
    boost::shared_ptr<RIData> m_data;
    boost::shared_ptr<ProoferPreferencesModel> m_prooferPreferences;
    bool m_selectProoferMode = false;
    boost::shared_ptr<ScopedConnection> m_quitLaterConnection;
    boost::shared_ptr<RefineInksRecorder> m_recorder;
    boost::shared_ptr<RefineInksRecord> m_resumedRecord;
    boost::shared_ptr<ProoferModel> m_resumedProofer;
    bool m_wantsRestart = false;
    RecordFailureReporter* m_recordFailures = nullptr;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
