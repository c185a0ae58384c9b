#include "Widgets/DeltaEFormulaComboBox.h"

#include "Widgets/FormulaLists_p.h"

DeltaEFormulaComboBox::DeltaEFormulaComboBox(QWidget* parent) : QComboBox(parent)
{
    fillFormulaComboBox(this, deltaEFormulaList());
}

DeltaEFormulaComboBox::~DeltaEFormulaComboBox() = default;

bool DeltaEFormulaComboBox::setCurrentFormula(int formula)
{
    return setCurrentFormulaOf(this, deltaEFormulaList(), formula);
}

int DeltaEFormulaComboBox::currentFormula() const { return currentFormulaOf(this, deltaEFormulaList()); }
