// Takes one measurement of one sample with the spectrophotometer: tells the
// user where to place the instrument, waits for its measure button, shows
// the measured colour and Lab values, warns when the instrument's
// measurement condition is not the expected one, and lets the user accept or
// measure again. With the simulated instrument a sample the simulated
// proofer or press printed is read as printed (the caller's reader); any
// other sample reads as the caller's reference values.
#pragma once

#include "Imported/HueMeasureUiShared/Measurement.h"

#include <QDialog>
#include <QMetaObject>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LabValueWidget;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class SpectroActionsWidget;
template <class T>
class WidgetHolder;

// The measured colour as a swatch beside its Lab values.
class MeasureSamplePreviewWidget : public QWidget
{
public:
    explicit MeasureSamplePreviewWidget(QWidget* parent);
    ~MeasureSamplePreviewWidget() override;

    // Without a value the swatch is empty and the values are hidden.
    void setLab(const std::optional<std::array<double, 3>>& lab);

    QLabel* swatch() const { return m_swatch; }
    LabValueWidget* labWidget() const { return m_lab; }

private:
    QLabel* m_swatch;
    LabValueWidget* m_lab;
};

class MeasureSampleDialog : public QDialog
{
public:
    // Makes sure the instrument is connected (mode 1) or connected and
    // calibrated (mode 2), asking the user to fix it; false when it is not.
    using SpectroReadyCheck = std::function<bool(QWidget* parent, int mode, bool forceDetection)>;
    // Replaces the detection dialog (ensureSpectroReady); an empty check
    // restores it.
    static void setSpectroReadyCheck(const SpectroReadyCheck& check);
    // The instrument connected and calibrated, as measure() first asks. The
    // instrument's class is known only once one is connected: a caller whose
    // texts depend on it asks this before describing the sample.
    static bool instrumentReady(QWidget* parent);

    // A negative expected condition switches the condition check off.
    MeasureSampleDialog(QWidget* parent, Qt::WindowFlags flags, int expectedMeasurementCondition);
    ~MeasureSampleDialog() override;

    void setConfirmMeasurement(bool confirm) { m_confirmMeasurement = confirm; }
    // The instruction speaks of the connected instrument's class; measure()
    // words it again once the instrument is ready.
    void setSampleDescription(const QString& sample, const QString& place);
    void setExtraWidget(QWidget* widget);
    void addQuitLaterButton();
    // The colour the caller expects of the sample (L*, a*, b*; all 0 until
    // set), with its reflectance when known.
    void setReferenceValues(double l, double a, double b) { m_referenceValues = {l, a, b}; }
    const std::array<double, 3>& referenceValues() const { return m_referenceValues; }
    void setReferenceSpectrum(const std::vector<double>& spectrum) { m_referenceSpectrum = spectrum; }
    const std::vector<double>& referenceSpectrum() const { return m_referenceSpectrum; }
    // What the simulated instrument reads on a sample the simulated proofer
    // or press printed, or on a physical sample the world holds (Lab);
    // nothing when the sample was not printed, and blank paper is read.
    using SimulatedReader = std::function<std::optional<std::array<double, 3>>()>;
    void setSimulatedReader(SimulatedReader reader) { m_simulatedReader = std::move(reader); }
    void setMeasurement(const Measure::Measurement& measurement) { m_measurement = measurement; }
    // Attached to every measurement the dialog builds from a reading.
    void setDeviceValues(const std::vector<double>& values) { m_deviceValues = values; }

    // Runs the dialog while the meter listens; false when the instrument was
    // not ready (the dialog is then rejected without being shown).
    bool measure();
    const Measure::Measurement& measurement() const { return m_measurement; }
    bool quitLaterRequested() const { return m_quitLaterRequested; }

    void done(int result) override;
    // Sized to its content before it shows and whenever that changes, for
    // every caller: nothing it holds is squeezed or cut.
    void setVisible(bool visible) override;

    QLabel* instructionLabel() const { return m_instruction; }
    QLabel* confirmationLabel() const { return m_confirmation; }
    MeasureSamplePreviewWidget* preview() const { return m_preview; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Null unless the simulated instrument is used, or before addQuitLaterButton.
    QPushButton* simulateButton() const { return m_simulate; }
    QPushButton* quitLaterButton() const { return m_quitLater; }
    SpectroActionsWidget* actionsWidget() const { return m_actions; }

protected:
    bool event(QEvent* event) override;
    // The printed sample as the reader gives it, else the reference values
    // (with the reference spectrum when there is one).
    virtual Measure::Measurement simulatedMeasurement();
    // The measurement the dialog keeps of an instrument reading: the
    // reading with the attached device values.
    virtual Measure::Measurement makeMeasurement(const Measure::Measurement& reading);
    // Warns about a changed measurement condition, keeps the measurement,
    // shows it and enables OK (pressing it unless confirmation is asked).
    virtual void takeMeasurement(const Measure::Measurement& measurement, const std::string& name);
    // Asked before the instrument menu switches the measurement condition.
    virtual bool mayChangeMeasurementCondition();

private:
    // Grows (never shrinks) to what the layout needs at the dialog's width,
    // within the screen.
    void fitToContent();
    void simulateMeasurement();
    void takeReading(const Measure::Measurement& reading, const std::string& name);
    void resumeListening();
    void dropMeterConnections();

    Measure::Measurement m_measurement;
    std::vector<QMetaObject::Connection> m_meterConnections;
    bool m_confirmMeasurement = true;
    std::array<double, 3> m_referenceValues{0.0, 0.0, 0.0};
    std::vector<double> m_referenceSpectrum;
    SimulatedReader m_simulatedReader;
    std::vector<double> m_deviceValues;
    bool m_quitLaterRequested = false;
    QPushButton* m_quitLater = nullptr;
    QLabel* m_instruction;
    QString m_sample, m_place; // as last described
    WidgetHolder<QWidget>* m_holder;
    MeasureSamplePreviewWidget* m_preview;
    QLabel* m_confirmation;
    QDialogButtonBox* m_buttons;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_simulate = nullptr;
    SpectroActionsWidget* m_actions;
    int m_expectedMeasurementCondition;
};
