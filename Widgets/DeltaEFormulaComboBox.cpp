// The formula list, in the order of the stored formula numbers 0 to 4.
#include "Widgets/DeltaEFormulaComboBox.h"

#include "Widgets/Style.h"

namespace {
const char* const kFormulaNames[] = {"CIELabDE", "DE94", "DE2000", "CMC11", "CMC21"};
constexpr int kFormulaCount = int(sizeof(kFormulaNames) / sizeof(kFormulaNames[0]));
} // namespace

DeltaEFormulaComboBox::DeltaEFormulaComboBox(QWidget* parent) : QComboBox(parent)
{
    for (const char* name : kFormulaNames)
        addItem(translate(name));
}

DeltaEFormulaComboBox::~DeltaEFormulaComboBox() = default;

bool DeltaEFormulaComboBox::setCurrentFormula(int formula)
{
    if (formula < 0 || formula >= kFormulaCount)
        return false;
    setCurrentIndex(formula);
    return true;
}

int DeltaEFormulaComboBox::currentFormula() const { return currentIndex() < 0 ? 0 : currentIndex(); }
