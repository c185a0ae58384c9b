// The refine-inks wizard: from the proofer or strategy through the inks, the
// out-of-gamut colours and the chart size to the test charts, their measure
// pages and the iterations; owns the run's data, its measure pages and the
// recorder that keeps the run on disk so that it can be continued later.
#pragma once

#include "Preferences/WizardRunSettings.h"
#include "Widgets/WizardHistory.h"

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
class RefineInksRecord;
class RefineInksRecorder;
class ScopedConnection;
class WizardStepGroup;
namespace Measure {
class Model;
}

class RIWizard : public WizardWithHistory
{
public:
    // The wizard's own page ids, as Qt knows its pages; the measure pages
    // take the ids from FirstMeasurePageId on, MeasurePageIdRange of them.
    // They are never stored: the task record keeps a numbering of its own
    // (RefineInksRecord::Page), because record files written by earlier runs
    // must keep reading the same. recordPageOf is the one mapping between the
    // two.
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
    // the page of this id; -1 for an id that is no page of the wizard.
    static int recordPageOf(int pageId);

    // run: the tolerances the run works with (the user's preferences
    // unless a settings file started the run).
    RIWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
             const boost::shared_ptr<ColorObjectModel>& strategy, const std::vector<boost::shared_ptr<InkModel>>& inks,
             const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences, bool selectProoferMode,
             const std::string& strategyDisplayName,
             const WizardRunSettings& run = WizardRunSettings::fromPreferences());
    RIWizard(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record, bool selectProoferMode,
             const WizardRunSettings& run = WizardRunSettings::fromPreferences());
    ~RIWizard() override;

    boost::shared_ptr<RIData> data() const { return m_data; }
    const WizardRunSettings& runSettings() const { return m_run; }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const { return m_measurePages; }
    boost::shared_ptr<ProoferPreferencesModel> prooferPreferences() const { return m_prooferPreferences; }
    boost::shared_ptr<RefineInksRecorder> recorder() const { return m_recorder; }
    boost::shared_ptr<RefineInksRecord> resumedRecord() const { return m_resumedRecord; }
    bool wantsRestart() const { return m_wantsRestart; }
    bool selectProoferMode() const { return m_selectProoferMode; }
    // False when the run's record could not be made; the wizard then ends
    // at once without being shown.
    bool isRecording() const { return bool(m_recorder); }

    QAbstractButton* finishButton() const;
    QAbstractButton* quitLaterButton() const;
    void setFinishButtonVisible(bool visible, const QString& text);
    void setQuitLaterButtonVisible(bool visible, const QString& text);

    void restoreFromFolder(const std::string& folder);
    bool resumeFromRecord(const boost::shared_ptr<RefineInksRecord>& record);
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
    // The page's state stored and the crash marker removed; failures shown.
    void closeRecording();
    void warnRecordFailure(const std::string& what);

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
    bool m_wantsRestart = false;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// "ITERATION n: title", with an optional second line set under the title.
QString iterationTitle(int iteration, const QString& title, const QString& secondLine);

// A writable colour strategy of transform type 1.
bool isStrategyUsableForRefineInks(const boost::shared_ptr<ColorObjectModel>& object);
// A usable strategy whose ink set lies in the proofer's and whose profile is
// the proofer's output profile.
bool isStrategyForProofer(const boost::shared_ptr<ColorObjectModel>& strategy,
                          const boost::shared_ptr<ProoferModel>& proofer);
