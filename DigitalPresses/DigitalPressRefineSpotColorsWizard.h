// The refine-spot-colours wizard: the user picks spot colours and a digital
// colour strategy, then runs refining cycles for one press configuration;
// the summary writes the refined conversions into the strategy. This is the
// frame: page ids, side panel, custom buttons, test-chart handling, the
// cancel question and the end of the run.
#pragma once

#include "IncompleteWork/RefineSpotColorsPage.h"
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

class DigitalPressRefineSpotColorsWizard : public WizardWithHistory
{
public:
    // The page ids are the task records' own (RefineSpotColorsRecord::Page).
    using PageIds = RefineSpotColorsPage;
    using enum RefineSpotColorsPage;
    // clang-format off
    // The stages a task record keeps as its "PageId".
    enum QuitLaterStage {
        NoQuitLaterStage = -1,
        MeasurePagesStage = 3,
        IterationResultStage = 4
    };
    // clang-format on

    DigitalPressRefineSpotColorsWizard(QWidget* parent,
                                       const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                       const boost::shared_ptr<ColorObjectModel>& strategy,
                                       const std::vector<boost::shared_ptr<InkModel>>& spotColors);
    ~DigitalPressRefineSpotColorsWizard() override;

    // Once, before the wizard is shown.
    void setUpRefineSpotColorsPages();

    boost::shared_ptr<RSCRefineSpotColorsModel> wizardData() const { return m_wizardData; }
    boost::shared_ptr<PrintingPreferences> printingPreferences() const { return m_printingPreferences; }
    void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences)
    {
        m_printingPreferences = preferences;
    }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const { return m_measurePages; }
    boost::shared_ptr<WizardStepGroup> refineCyclesGroup() const { return m_refineCyclesGroup; }
    const std::vector<boost::shared_ptr<WizardStepGroup>>& stepGroups() const { return m_stepGroups; }

    void showQuitLaterButton(bool show, int stage, const QString& text);
    QAbstractButton* quitLaterButton() const;
    int quitLaterStage() const { return m_quitLaterStage; }
    void showFinishButton(bool show, const QString& text);
    // The iteration result page is initialised afresh when next entered;
    // clears the result-Back lock.
    void resetResultPage();
    // While set, the iteration result page keeps its Back button disabled.
    void setResultBackLocked(bool locked) { m_resultBackLocked = locked; }
    bool isResultBackLocked() const { return m_resultBackLocked; }
    QAbstractButton* finishButton() const;
    void setTaskFlag(bool set) { m_taskFlag = set; }
    bool isTaskFlagSet() const { return m_taskFlag; }

    void onQuitLaterClicked();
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
    bool m_resultBackLocked = false;
};

// The title of every page of the wizard: "CYCLE n: title", with an optional
// subtitle lined up under the title text.
QString cycleTitle(int cycle, const QString& title, const QString& subtitle);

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
