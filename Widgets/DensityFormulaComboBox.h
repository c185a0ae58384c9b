// The chooser of the density formula: the formula numbers of the colour
// kernel's density table, with the table's names as they stand.
#pragma once

#include <QComboBox>

class DensityFormulaComboBox : public QComboBox
{
public:
    explicit DensityFormulaComboBox(QWidget* parent = nullptr);
    ~DensityFormulaComboBox() override;

    // False when the number is not listed.
    bool setCurrentFormula(int formula);
    // 0 when no entry is current.
    int currentFormula() const;
};
