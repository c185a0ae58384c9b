// The chooser of the colour-difference formula: the formula numbers that the
// colour settings store, with their translated names.
#pragma once

#include <QComboBox>

class DeltaEFormulaComboBox : public QComboBox
{
public:
    explicit DeltaEFormulaComboBox(QWidget* parent = nullptr);
    ~DeltaEFormulaComboBox() override;

    // False when the number is not listed.
    bool setCurrentFormula(int formula);
    // 0 when no entry is current.
    int currentFormula() const;
};
