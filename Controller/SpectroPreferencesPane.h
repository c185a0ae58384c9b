// The "SPECTROPHOTOMETER" page of the preferences dialog: the preferred
// instrument type, the simulated instrument, the measurement condition, the
// inline-measurement policy and the press simulator switch.
#pragma once

#include "Widgets/PreferencesDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class SpectroPreferencesPane : public PreferencesPane
{
public:
    explicit SpectroPreferencesPane(PreferencesDialog* dialog);
    ~SpectroPreferencesPane() override;

    void load() override;
    void save() override;

    // The run's settings file chose the simulated instrument for this run:
    // the pane shows it chosen and says so, rather than take a choice the
    // next start would undo.
    static void setRunChoosesSimulatedInstrument(bool chosen);
    static bool runChoosesSimulatedInstrument();

    void onDummyToggled(bool on);
    // Selects the first instrument row with this text; false when none has it.
    bool selectPreferred(const QString& text);

private:
    QCheckBox* m_dummy;
    QLabel* m_dummyReason;
    QComboBox* m_preferred;
    QComboBox* m_condition;
    QWidget* m_inlineSection;
    QRadioButton* m_ask;
    QRadioButton* m_always;
    QRadioButton* m_never;
    QCheckBox* m_simulator;
};
