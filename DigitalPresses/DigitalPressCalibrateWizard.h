// The wizard that measures the profile of one digital-press configuration:
// choose and print the overprint chart, measure it by hand or have the
// press measure it inline, check the measurements, name the profile, choose
// its colour strategies and make them.
// A run can be saved unfinished and resumed later.
#pragma once

#include "DigitalPresses/DPCWizardData.h"

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class DigitalPressCalibrationModel;
class IncompleteProfileRecord;
class MeasureChartWizardPages;
class ScopedConnection;
class WizardStepGroup;
struct UnfinishedTaskReplacement;

namespace Measure {
class Model;
} // namespace Measure

// The page ids are the pages' own (DPCPageIds).
class DigitalPressCalibrateWizard : public WizardWithHistory, public DPCPageIds
{
public:
    DigitalPressCalibrateWizard(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                bool inlineMeasurement);
    ~DigitalPressCalibrateWizard() override;

    void setUpCalibratePages();
    // The chart's measurement model after loading it into the measure
    // pages; empty when it could not be loaded.
    boost::shared_ptr<Measure::Model> loadChart(const std::string& chartPath);
    void setQuitLaterButtonVisible(bool visible);
    void quitLater();
    // Writes the unfinished calibration in place of the configuration's
    // earlier task and closes the wizard; false when nothing was saved (the
    // user kept the earlier task, or the store failed): the wizard then
    // stays open and the earlier task with its press measurement stays.
    bool saveUnfinishedCalibration();

    boost::shared_ptr<DPCWizardData> data() const { return m_data; }
    boost::shared_ptr<MeasureChartWizardPages> measurePages() const { return m_measurePages; }
    const std::vector<boost::shared_ptr<WizardStepGroup>>& stepGroups() const { return m_stepGroups; }
    // The measurement condition of the attached instrument; replaceable for
    // tests.
    void setMeasurementConditionSource(std::function<int()> source) { m_condition = std::move(source); }

    void done(int result) override;

protected:
    void cancelWizard() override;

private:
    void onCurrentIdChanged(int id);
    void addChartPages();
    void restoreSavedMeasurements(const boost::shared_ptr<IncompleteProfileRecord>& record);
    // The save once the questions on the earlier task were answered; that
    // task goes (its cancel order to the press too) only with a stored run.
    bool saveInPlaceOf(const UnfinishedTaskReplacement& earlier);

    boost::shared_ptr<DPCWizardData> m_data;
    boost::shared_ptr<WizardStepGroup> m_measureStepGroup;
    std::vector<boost::shared_ptr<WizardStepGroup>> m_stepGroups;
    boost::shared_ptr<MeasureChartWizardPages> m_measurePages;
    boost::shared_ptr<ScopedConnection> m_quitLaterConnection;
    std::function<int()> m_condition;
};

// The chart pages whose measurements a calibration saved on the page id
// keeps: page 0 only inline; by hand none before the first measure page,
// the pages measured up to the current one, all from the last one on.
std::vector<int> savedMeasurementPages(bool inlineMeasurement, int pageId, int pageCount);

// Opens the wizard for the configuration, resuming its saved calibration
// when it has a resumable one. Hand-held measuring first asks for a ready
// instrument. Returns the wizard's result, or -1 when it was not opened.
int startCalibrationWizard(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                           bool inlineRequested);
// What stands between the wizard and the instrument: true when the
// hand-held spectrophotometer is ready. Replaceable for tests; empty
// restores the program's own check.
void setCalibrationSpectroCheck(std::function<bool(QWidget*)> check);
