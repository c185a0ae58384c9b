#include "Octavane/Views/OctavaneInkSetComboBox.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct ExtraInk
{
    int group;
    int choice;
    const char* name;
};

// clang-format off
const std::array<ExtraInk, 5> kExtraInks = {{
    {1, 1, "Red"}, {1, 2, "Orange"},
    {2, 1, "Green"},
    {3, 1, "Blue"}, {3, 2, "Violet"},
}};
// clang-format on

const char* extraInkName(int group, int choice)
{
    for (const ExtraInk& ink : kExtraInks)
        if (ink.group == group && ink.choice == choice)
            return ink.name;
    return nullptr;
}

// A built-in extra ink; a colour library without that book offers its own
// process ink of the name instead.
InkModelPtr builtInExtraInk(int group, int choice)
{
    const char* name = extraInkName(group, choice);
    if (InkModelPtr ink = findInk("ZazuzirOdavez", name))
        return ink;
    return findInk("process", QString::fromUtf8(name).toLower().toStdString());
}

InkModelList baseInks()
{
    InkModelList base;
    for (const char* name : {"cyan", "magenta", "yellow", "black"})
        base.push_back(findInk("process", name));
    return base;
}

// The library's number of CMYK with orange, green and violet.
constexpr int kCmykogvInkSet = 18;

} // namespace

std::vector<int> octavaneInkSets()
{
    const InkModelList base = baseInks();
    using Pairs = std::vector<std::pair<int, int>>;
    std::vector<Pairs> triples;
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 1; ++b)
            for (int c = 0; c <= 2; ++c) {
                Pairs pairs;
                const int choices[3] = {a, b, c};
                for (int group = 1; group <= 3; ++group)
                    if (choices[group - 1] != 0)
                        pairs.emplace_back(group, choices[group - 1]);
                triples.push_back(pairs);
            }
    std::stable_sort(triples.begin(), triples.end(), [](const Pairs& x, const Pairs& y) {
        if (x.size() != y.size())
            return x.size() < y.size();
        return x < y;
    });

    std::vector<int> inkSets;
    for (const Pairs& pairs : triples) {
        InkModelList inks = base;
        for (const auto& [group, choice] : pairs)
            inks.push_back(builtInExtraInk(group, choice));
        // A set whose inks the database lacks cannot be chosen.
        const int inkSet = inkSetNumberOfInks(inks, false);
        if (inkSet >= 0)
            inkSets.push_back(inkSet);
    }
    return inkSets;
}

int defaultOctavaneInkSet() { return kCmykogvInkSet; }

int inkSetOfInks(const std::vector<boost::shared_ptr<InkModel>>& inks) { return inkSetNumberOfInks(inks, false); }

boost::shared_ptr<InkModel> findInkByName(const std::string& name, const std::string& preferredBook)
{
    return findInkInAllBooks(name, InkSkipPredicate(),
                             preferredBook.empty() ? std::nullopt : std::optional<std::string>(preferredBook));
}

OctavaneInkSetComboBox::OctavaneInkSetComboBox(QWidget* parent) : QComboBox(parent)
{
    for (int inkSet : octavaneInkSets())
        insertItem(count(), QString::fromUtf8(inkSetName(inkSet, 1)), inkSet);
    const int index = indexOfInkSet(defaultOctavaneInkSet());
    if (index >= 0)
        setCurrentIndex(index);
}

int OctavaneInkSetComboBox::indexOfInkSet(int inkSet) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == inkSet)
            return i;
    return -1;
}

int OctavaneInkSetComboBox::currentInkSet() const
{
    const int index = currentIndex();
    if (index < 0 || index >= count())
        return -1;
    return itemData(index).toInt();
}
