// A refine-inks run without the wizard, for the tests of one page: a bare
// dialog to hold the page and the run's data, with no task record, no
// measure pages and no buttons of its own. It remembers what the page asked
// of the quit-later and finish buttons.
#pragma once

#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"

#include "Widgets/WizardHistory.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

class FakeRIRun : public RIRun
{
public:
    explicit FakeRIRun(boost::shared_ptr<RIData> data,
                       WizardRunSettings settings = WizardRunSettings::fromPreferences())
        : m_data(std::move(data)), m_settings(std::move(settings))
    {}

    WizardWithHistory* dialog() override { return &m_dialog; }
    boost::shared_ptr<RIData> data() const override { return m_data; }
    const WizardRunSettings& runSettings() const override { return m_settings; }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const override { return nullptr; }
    boost::shared_ptr<ProoferPreferencesModel> prooferPreferences() const override { return nullptr; }
    boost::shared_ptr<RefineInksRecorder> recorder() const override { return nullptr; }
    boost::shared_ptr<RefineInksRecord> resumedRecord() const override { return m_resumedRecord; }
    boost::shared_ptr<ProoferModel> resumedProofer() const override { return resumedProoferOfRecord; }
    bool selectProoferMode() const override { return false; }

    QAbstractButton* finishButton() const override { return nullptr; }
    QAbstractButton* quitLaterButton() const override { return nullptr; }
    void setFinishButtonVisible(bool visible, const QString& text) override
    {
        finishVisible = visible;
        finishText = text;
    }
    void setQuitLaterButtonVisible(bool visible, const QString&) override { quitLaterVisible = visible; }
    bool resumeFromRecord(const boost::shared_ptr<RefineInksRecord>& record) override
    {
        m_resumedRecord = record;
        return false;
    }
    void reportRecordFailure(const std::exception& error, const char* key, bool) override
    {
        recordFailures.push_back(std::string(key) + ": " + error.what());
    }

    bool finishVisible = false;
    QString finishText;
    bool quitLaterVisible = false;
    std::vector<std::string> recordFailures;
    // What resumedProofer answers.
    boost::shared_ptr<ProoferModel> resumedProoferOfRecord;

private:
    // The data outlives the dialog: the pages reach it while they go.
    boost::shared_ptr<RIData> m_data;
    WizardRunSettings m_settings;
    boost::shared_ptr<RefineInksRecord> m_resumedRecord;
    WizardWithHistory m_dialog;
};
