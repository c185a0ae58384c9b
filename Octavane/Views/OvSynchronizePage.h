// Step 3 of the section processing wizard: synchronize the section's
// smoothed data to the desired curves (the CMYK section through the
// press-curve calculator, every other section towards the synchronized
// CMYK section), show it before and after, undo and apply again, and leave
// the synchronized or, confirmed, the smoothed data as the step's result.
//
// The long computations run on a worker thread behind a progress dialog.
// They get copies of everything they read (charts, curves, the paper
// white) and hand back plain results; the work data, the curve models and
// the curve store are changed only on the GUI thread once the worker is
// done, because the GUI thread keeps processing events while it waits.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OvWizardPage.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CurveModel;
class OvSectionRun;
class OctavaneSectionsIcon;
class OvMeasurementView;
class OvnSectionStruct;
class QLabel;
class QPushButton;
class ScopedConnection;
class TCgats;
class WarningWidget;
template <class T>
class QStringMapComboBox;

class OvSynchronizePage : public OvWizardPage
{
public:
    using Curves = std::map<TCMS::InkSetInk, boost::shared_ptr<CurveModel>>;
    using Selector = QStringMapComboBox<TandemaWrapper::ToneAndGraySetting>;

    OvSynchronizePage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                      const boost::shared_ptr<OvnSectionStruct>& section);
    ~OvSynchronizePage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override { return -1; }
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void onApplyClicked();
    void onToneAndGraySettingChanged();
    void populateView();
    void updateSynchronizationState();
    void setNavigationEnabled(bool enabled);
    int statusLabelWidth() const;

    // The synchronization routes; each true on success.
    bool synchronizeCmykSection();
    bool synchronizeCmykData(const Curves& curves, TandemaWrapper::ToneAndGraySetting setting,
                             const boost::shared_ptr<TCgats>& synchronizedCgats);
    bool makeMeasuredCurves(const boost::shared_ptr<TCgats>& cgats);
    bool synchronizeOtherSection(const Curves& curves, const boost::shared_ptr<TCgats>& synchronizedCgats);
    bool synchronize();
    bool restoreSynchronization();
    // Finishing unsynchronized: the smoothed data becomes the result and the
    // desired curves become new empty curves.
    void continueWithoutSynchronizing();

    // Runs the computations of the routes, on a worker thread behind the
    // progress dialog by default; tests may run them in place.
    using StepRunner = std::function<bool(QWidget*, const std::function<bool()>&)>;
    void setStepRunner(const StepRunner& runner) { m_runner = runner; }

    bool isSynchronized() const { return m_synchronized; }
    OvMeasurementView* measurementView() const { return m_measurementView; }
    QPushButton* applyButton() const { return m_applyButton; }
    WarningWidget* hintWidget() const { return m_hintWidget; }
    WarningWidget* adviceWidget() const { return m_adviceWidget; }
    QLabel* explanationLabel() const { return m_explanationLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* matchLabel() const { return m_matchLabel; }
    Selector* selector() const { return m_selector; }

private:
    std::vector<TCMS::InkSetInk> inkKinds() const;
    bool cmykSectionSynchronized() const;
    bool runStep(const std::function<bool()>& step);
    // Makes the synchronized data set of the chart and stores it.
    bool storeSynchronizedData(const boost::shared_ptr<TCgats>& cgats);

    OvSectionRun* m_run;
    boost::shared_ptr<OvWizardData> m_data;
    boost::shared_ptr<OvnSectionStruct> m_section;
    OctavaneSectionsIcon* m_sectionsIcon;
    bool m_synchronized = false;
    QPushButton* m_applyButton;
    OvMeasurementView* m_measurementView;
    WarningWidget* m_hintWidget;
    WarningWidget* m_adviceWidget;
    QLabel* m_explanationLabel;
    QLabel* m_statusLabel;
    QLabel* m_matchLabel;
    Selector* m_selector;
    StepRunner m_runner;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
