// A refine-spot-colours run without the wizard, for the tests of one page: a
// bare dialog to hold the pages, and the run's data for a press
// configuration and strategy, with no measure pages and no buttons of its
// own. It remembers what the page asked of the quit-later and finish
// buttons and of the result page.
#pragma once

#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCRun.h"

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/PrintingPreferences.h"
#include "Widgets/WizardHistory.h"

#include <boost/make_shared.hpp>

#include <QString>

class FakeRSCRun final : public RSCRun
{
public:
    FakeRSCRun(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
               const boost::shared_ptr<ColorObjectModel>& strategy)
        : m_data(boost::make_shared<RSCRefineSpotColorsModel>()),
          m_preferences(configuration ? boost::make_shared<PrintingPreferences>(configuration->printingPreferences())
                                      : makeDefaultPrintingPreferences())
    {
        m_data->setPressConfiguration(configuration);
        if (strategy)
            m_data->setStrategy(strategy, false, nullptr, nullptr, nullptr);
    }

    WizardWithHistory* dialog() override { return &m_dialog; }
    boost::shared_ptr<RSCRefineSpotColorsModel> wizardData() const override { return m_data; }
    boost::shared_ptr<PrintingPreferences> printingPreferences() const override { return m_preferences; }
    void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences) override
    {
        m_preferences = preferences;
    }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const override { return nullptr; }

    void showQuitLaterButton(bool show, int stage, const QString&) override
    {
        quitLaterVisible = show;
        quitLaterStageSet = stage;
    }
    QAbstractButton* quitLaterButton() const override { return nullptr; }
    int quitLaterStage() const override { return quitLaterStageSet; }
    void onQuitLaterClicked() override { ++quitLaterRequests; }
    void showFinishButton(bool show, const QString& text) override
    {
        finishVisible = show;
        finishText = text;
    }
    QAbstractButton* finishButton() const override { return nullptr; }
    void resetResultPage() override { ++resultPageResets; }
    void setTaskFlag(bool set) override { taskFlag = set; }
    bool isTaskFlagSet() const override { return taskFlag; }

    bool quitLaterVisible = false;
    int quitLaterStageSet = NoQuitLaterStage;
    int quitLaterRequests = 0;
    bool finishVisible = false;
    QString finishText;
    int resultPageResets = 0;
    bool taskFlag = false;

private:
    // The data outlives the dialog: the pages reach it while they go.
    boost::shared_ptr<RSCRefineSpotColorsModel> m_data;
    boost::shared_ptr<PrintingPreferences> m_preferences;
    WizardWithHistory m_dialog;
};
