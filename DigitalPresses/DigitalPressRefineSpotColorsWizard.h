// The refine-spot-colours wizard: the user picks spot colours and a digital
// colour strategy, then runs refining cycles for one press configuration;
// the summary writes the refined conversions into the strategy. This is the
// frame, and the run its pages see: side panel, custom buttons, test-chart
// handling, the cancel question and the end of the run.
#pragma once

#include "DigitalPresses/RSCRun.h"

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <QWidget>

#include <string>
#include <vector>

class ColorObjectModel;
class DigitalPressCalibrationModel;
class InkModel;
class MeasureChartWizardPages;
class PrintingPreferences;
class QAbstractButton;
class QLabel;
class RSCRefineSpotColorsModel;
class ScopedConnection;
class WizardStepGroup;

// The page ids and the quit-later stages are the run's (RSCRun).
class DigitalPressRefineSpotColorsWizard : public WizardWithHistory, public RSCRun
{
public:
    DigitalPressRefineSpotColorsWizard(QWidget* parent,
                                       const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                       const boost::shared_ptr<ColorObjectModel>& strategy,
                                       const std::vector<boost::shared_ptr<InkModel>>& spotColors);
    ~DigitalPressRefineSpotColorsWizard() override;

    // Once, before the wizard is shown.
    void setUpRefineSpotColorsPages();

    WizardWithHistory* dialog() override { return this; }
    boost::shared_ptr<RSCRefineSpotColorsModel> wizardData() const override { return m_wizardData; }
    boost::shared_ptr<PrintingPreferences> printingPreferences() const override { return m_printingPreferences; }
    void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences) override
    {
        m_printingPreferences = preferences;
    }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const override { return m_measurePages; }
    boost::shared_ptr<WizardStepGroup> refineCyclesGroup() const { return m_refineCyclesGroup; }
    const std::vector<boost::shared_ptr<WizardStepGroup>>& stepGroups() const { return m_stepGroups; }

    void showQuitLaterButton(bool show, int stage, const QString& text) override;
    QAbstractButton* quitLaterButton() const override;
    int quitLaterStage() const override { return m_quitLaterStage; }
    void showFinishButton(bool show, const QString& text) override;
    void resetResultPage() override;
    QAbstractButton* finishButton() const override;
    void setTaskFlag(bool set) override { m_taskFlag = set; }
    bool isTaskFlagSet() const override { return m_taskFlag; }

    void onQuitLaterClicked() override;
    void onMeasuringFinished();
    void onChartFileChanged(const std::string& chartPath);
    void onPageChanged(int id);
    QString measurePageTitle(int page, int pageCount) const;
    QString measurementFileBaseName() const;

    void done(int result) override;
    void cancelWizard() override;
    bool keepPageOnHistoryJump(int id) override;

private:
    std::vector<boost::shared_ptr<WizardStepGroup>> m_stepGroups;
    boost::shared_ptr<ScopedConnection> m_quitLaterConnection;
    boost::shared_ptr<MeasureChartWizardPages> m_measurePages;
    boost::shared_ptr<PrintingPreferences> m_printingPreferences;
    boost::shared_ptr<RSCRefineSpotColorsModel> m_wizardData;
    boost::shared_ptr<WizardStepGroup> m_refineCyclesGroup;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
    class RSCExtraInfoWidget* m_extraInfo = nullptr;
    int m_quitLaterStage = NoQuitLaterStage;
    bool m_taskFlag = false;
};

// The press, configuration and strategy of the run, under the side panel.
class RSCExtraInfoWidget : public QWidget
{
public:
    explicit RSCExtraInfoWidget(QWidget* parent);
    void setModel(RSCRefineSpotColorsModel& model);

private:
    struct Pair
    {
        QWidget* box = nullptr;
        QLabel* value = nullptr;
    };
    Pair addPair(const char* caption);
    static void show(const Pair& pair, const std::string& value, bool visible);

    Pair m_press;
    Pair m_configuration;
    Pair m_strategy;
};
