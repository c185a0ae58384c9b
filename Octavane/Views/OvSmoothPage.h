// Step 2 of the section processing wizard: smooth the section's averaged
// data with a factor from 1 to 7, show it before and after, undo and apply
// again, repair single patches of either data set, and leave the smoothed
// (or, confirmed, the averaged) data as the section's smoothed data set.
#pragma once

#include "Octavane/Views/OvWizardPage.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class AutoDefaultStealer;
class OvSectionRun;
class OctavaneSectionsIcon;
class OvMeasurementView;
class OvnDatasetStruct;
class OvnSectionStruct;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class ScopedConnection;
class TCgats;
class TProcEditor;
class WarningWidget;

class OvSmoothPage : public OvWizardPage
{
public:
    OvSmoothPage(OvSectionRun* run, const boost::shared_ptr<OvWizardData>& data,
                 const boost::shared_ptr<OvnSectionStruct>& section);
    ~OvSmoothPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    // Writes the step's state into the run's section record.
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void onSliderValueChanged(int value);
    void onFactorEditingFinished();
    void onSmoothButtonClicked();
    // Data set id shown, the patch's device values in percent, id compared.
    void onRepairRequested(int shownId, std::vector<double> deviceValues, int comparedId);

    bool setFactorControls(int factor);
    int enteredFactor() const;
    void showSectionData();
    void updateSmoothingState();

    // The section's smoothed CGATS from its averaged data; empty on failure.
    boost::shared_ptr<TCgats> smoothTask();
    // The worker step of smoothTask.
    bool smoothProfile(TProcEditor& editor);
    // Makes the chart the section's smoothed data set; with show it is shown
    // and the page counts as smoothed.
    bool setSmoothedResult(const boost::shared_ptr<TCgats>& cgats, int factor, bool show);
    // The first sample whose first four device values lie within 0.001 of
    // the values given; -1 when none does.
    static int findSampleByCoordinates(const TCgats& cgats, const std::vector<double>& deviceValues);
    void appendWarning(const QString& text);

    bool isSmoothed() const { return m_smoothed; }
    int appliedFactor() const { return m_appliedFactor; }
    bool repairedAfterSmoothing() const { return m_repairedAfterSmoothing; }
    OvMeasurementView* measurementView() const { return m_measurementView; }
    WarningWidget* warningWidget() const { return m_warningWidget; }
    QSlider* factorSlider() const { return m_factorSlider; }
    QLineEdit* factorEdit() const { return m_factorEdit; }
    QPushButton* smoothButton() const { return m_smoothButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* descriptionLabel() const { return m_descriptionLabel; }

private:
    void storeFactorPreference();
    bool loadView(const boost::shared_ptr<OvnDatasetStruct>& main);
    void addToView(const boost::shared_ptr<OvnDatasetStruct>& dataSet, int id);

    OvSectionRun* m_run;
    boost::shared_ptr<OvWizardData> m_data;
    boost::shared_ptr<OvnSectionStruct> m_section;
    OctavaneSectionsIcon* m_sectionsIcon;
    OvMeasurementView* m_measurementView;
    WarningWidget* m_warningWidget;
    QLabel* m_descriptionLabel;
    QLabel* m_factorLabel;
    QLabel* m_statusLabel;
    QSlider* m_factorSlider;
    QLineEdit* m_factorEdit;
    QPushButton* m_smoothButton;
    QLabel* m_lessLabel;
    QLabel* m_averageLabel;
    QLabel* m_moreLabel;
    AutoDefaultStealer* m_stealer;
    bool m_smoothed = false;
    bool m_syncingFactor = false;
    bool m_repairedAfterSmoothing = false;
    int m_appliedFactor = -1;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
