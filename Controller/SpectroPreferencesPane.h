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

    void onDummyToggled(bool on);
    // Selects the first instrument row with this text; false when none has it.
    bool selectPreferred(const QString& text);

private:
    // When the run's settings file chose whether the run simulates the
    // instrument, the box shows the run's choice, takes no other (the next
    // start would undo it) and the line below it says which the file chose.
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
