// Editing the tolerances of checking and recalibrating a proofer: the
// editor used by the preferences, and the dialog that hands edited
// tolerances to a running recalibration and may keep them as preferred.
#pragma once

#include "Widgets/ProoferRecalibration.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>

#include <boost/shared_ptr.hpp>

#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class DeltaEFormulaComboBox;
class ScopedConnection;
class StrutWidget;

class RelinearizationTolerancesGroupBox : public QGroupBox
{
public:
    explicit RelinearizationTolerancesGroupBox(QWidget* parent = nullptr);
    ~RelinearizationTolerancesGroupBox() override;

    QLabel* hueShiftLabel;
    QDoubleSpinBox* hueShiftSpinBox;
    QLabel* hueShiftUnitLabel;
    QLabel* lightnessChromaLabel;
    QDoubleSpinBox* lightnessChromaSpinBox;
    QLabel* lightnessChromaUnitLabel;
    StrutWidget* strut;
    QLabel* noteLabel;
};

class CAndRTolerancesWidget : public QFrame
{
public:
    // Option bits: 1 shows the row of inline cycles, 2 the relinearization box.
    enum Option {
        ShowCycles = 1,
        ShowRelinearization = 2
    };

    CAndRTolerancesWidget(const CheckAndRecalibrateTolerances& tolerances, QWidget* parent, int options);
    ~CAndRTolerancesWidget() override;

    // Every field from the widgets, hidden ones included.
    CheckAndRecalibrateTolerances tolerances() const;
    void setTolerances(const CheckAndRecalibrateTolerances& tolerances);

private:
    RelinearizationTolerancesGroupBox* m_relinearizationBox;
    DeltaEFormulaComboBox* m_formulaComboBox;
    QDoubleSpinBox* m_averageSpinBox;
    QDoubleSpinBox* m_maximumSpinBox;
    QDoubleSpinBox* m_substrateSpinBox;
    QDoubleSpinBox* m_primariesSpinBox;
    QDoubleSpinBox* m_greySpinBox;
    QSpinBox* m_cyclesSpinBox;
    QCheckBox* m_averageCheckBox;
    QCheckBox* m_maximumCheckBox;
    QCheckBox* m_substrateCheckBox;
    QCheckBox* m_primariesCheckBox;
    QCheckBox* m_greyCheckBox;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

class CAndRTolerancesDialog : public QDialog
{
public:
    CAndRTolerancesDialog(const QString& title, boost::shared_ptr<ProoferRecalibration> recalibration, QWidget* parent,
                          bool showSaveToPreferences, int options);
    ~CAndRTolerancesDialog() override;

    // Hands the edited record to the recalibration; only when it took them
    // are they saved as preferred (when asked) and the dialog closed.
    void accept() override;

private:
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QCheckBox* m_saveToPreferencesCheckBox;
    CAndRTolerancesWidget* m_tolerancesWidget;
    boost::shared_ptr<ProoferRecalibration> m_recalibration;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

// Runs the dialog titled "TOLERANCES" (object name "CANDR TOLERANCES DIALOG")
// modally; it deletes itself when closed. Returns the exec result.
int execTolerancesDialog(boost::shared_ptr<ProoferRecalibration> recalibration, QWidget* parent,
                         bool showSaveToPreferences, int options);
