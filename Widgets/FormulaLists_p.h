// The formula lists behind the formula combo boxes: each entry's number is
// what the colour settings store, its position the combo box's index.
#pragma once

#include <string>
#include <vector>

class QComboBox;

struct FormulaListEntry
{
    int number;
    std::string name;
};

// Built on first use and kept for the life of the process.
const std::vector<FormulaListEntry>& deltaEFormulaList();
const std::vector<FormulaListEntry>& densityFormulaList();

void fillFormulaComboBox(QComboBox* box, const std::vector<FormulaListEntry>& list);
// 0 when no entry is current.
int currentFormulaOf(const QComboBox* box, const std::vector<FormulaListEntry>& list);
// False, leaving the current entry alone, when the number is not listed.
bool setCurrentFormulaOf(QComboBox* box, const std::vector<FormulaListEntry>& list, int number);
