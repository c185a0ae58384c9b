#include "Widgets/FormulaLists_p.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Spectrum.h"

#include <QComboBox>
#include <QIcon>
#include <QVariant>

namespace {
constexpr int kDensityFormulaCount = 4;
} // namespace

const std::vector<FormulaListEntry>& deltaEFormulaList()
{
    static const std::vector<FormulaListEntry> list = [] {
        std::vector<FormulaListEntry> entries;
        for (int number : {int(TLabSpace::CIE76), int(TLabSpace::CIE94), int(TLabSpace::CIEDE2000),
                           int(TLabSpace::CMC11), int(TLabSpace::CMC21)})
            entries.push_back({number, deltaEMethodName(number)});
        return entries;
    }();
    return list;
}

const std::vector<FormulaListEntry>& densityFormulaList()
{
    static const std::vector<FormulaListEntry> list = [] {
        std::vector<FormulaListEntry> entries;
        const char* const* names = TSpectrum::GetDensityList();
        for (int i = 0; i < kDensityFormulaCount; ++i)
            entries.push_back({i, names && names[i] ? std::string(names[i]) : std::string()});
        return entries;
    }();
    return list;
}

void fillFormulaComboBox(QComboBox* box, const std::vector<FormulaListEntry>& list)
{
    for (const FormulaListEntry& entry : list)
        box->insertItem(box->count(), QIcon(), QString::fromUtf8(entry.name.c_str()), QVariant());
}

int currentFormulaOf(const QComboBox* box, const std::vector<FormulaListEntry>& list)
{
    const int index = box->currentIndex();
    if (index < 0 || index >= int(list.size()))
        return 0;
    return list[std::size_t(index)].number;
}

bool setCurrentFormulaOf(QComboBox* box, const std::vector<FormulaListEntry>& list, int number)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].number == number) {
            box->setCurrentIndex(int(i));
            return true;
        }
    }
    return false;
}
