#include "Widgets/DensityFormulaComboBox.h"

#include "Widgets/FormulaLists_p.h"

DensityFormulaComboBox::DensityFormulaComboBox(QWidget* parent) : QComboBox(parent)
{
    fillFormulaComboBox(this, densityFormulaList());
}

DensityFormulaComboBox::~DensityFormulaComboBox() = default;

bool DensityFormulaComboBox::setCurrentFormula(int formula)
{
    return setCurrentFormulaOf(this, densityFormulaList(), formula);
}

int DensityFormulaComboBox::currentFormula() const { return currentFormulaOf(this, densityFormulaList()); }
