// Sorted reference chart matching, linear in the chart size.
#include "RirAreviLib/layout/SortedReferenceMatch.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <unordered_map>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/cgats/IT8Numbers.h"
#include "RirAreviLib/cgats/ChartReference.h"
#include "RirAreviLib/cgats/WriterReferenceColors.h"

namespace {

// Lets a vector of floats serve as the key of the slots map, for which the standard library has no
// hash.
struct KeyHash
{
    std::size_t operator()(const std::vector<float>& key) const noexcept
    {
        std::size_t h = key.size();
        for (float f : key) {
            // +0 and -0 compare equal and must hash alike.
            const float v = f == 0.0f ? 0.0f : f;
            // Multiplying before the xor makes the order of the channels count, so swapped channel
            // values normally hash differently.
            h = h * 1000003u ^ std::hash<float>{}(v);
        }
        return h;
    }
};

// Positions of one colour in the sorted chart: those already given out, in
// the order they were taken, and those still free, ascending.
struct Slots
{
    std::vector<int32_t> taken;
    std::deque<int32_t> free;
};

std::vector<int> columnsOf(const IT8Data& record, const std::vector<std::string>& fields)
{
    std::vector<int> columns;
    for (const auto& name : fields) {
        const auto it = record.fieldColumn.find(name);
        // A missing field keeps its place as -1, so the keys of both files still line up field by
        // field.
        columns.push_back(it == record.fieldColumn.end() ? -1 : it->second);
    }
    return columns;
}

// An absent field reads as 0 in both files.
std::vector<float> keyOf(const IT8Data& record, int set, const std::vector<int>& columns)
{
    std::vector<float> key;
    key.reserve(columns.size());
    // Values are narrowed to float and later compared exactly, without tolerance: 50 and 50.01 are
    // different colours.
    for (int column : columns)
        key.push_back(column < 0 ? 0.0f
                                 : static_cast<float>(RirAreviLib::it8::parseNumber(record.getCell(set, column))));
    return key;
}

} // namespace

std::vector<std::string> sortedReferenceFields(int32_t colorMode)
{
    std::vector<std::string> cmyk{"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    auto with = [&](std::initializer_list<const char*> extra) {
        // Works on a copy, so the four process fields come first and the extra inks follow.
        auto fields = cmyk;
        fields.insert(fields.end(), extra.begin(), extra.end());
        return fields;
    };
    switch (colorMode) {
    case 0: return cmyk;
    case 5: return with({"ORANGE"});
    case 1: return with({"ORANGE", "GREEN"});
    case 6: return with({"ORANGE", "VIOLET"});
    case 7: return with({"ORANGE", "BLUE"});
    case 2: return with({"RED", "GREEN", "BLUE"});
    case 4: return {"RGB_R", "RGB_G", "RGB_B"};
    // Modes without a case, such as 3, give no fields, which makes matchSortedReference return an
    // empty list.
    default: return {};
    }
}

// Indexes the sorted chart by colour, then gives each reference colour the lowest free position of
// its equals. With sorted A, B, A and reference A, A, C, A the result is 0, 2, 3, 4: the second A
// logs position 0, C is absent, and the last A logs 0 and 2 and finds none free.
std::vector<int32_t> matchSortedReference(int32_t colorMode, const IT8Data& reference, int32_t referenceCount,
                                          const IT8Data& sorted, int32_t sortedCount, std::ostream& log)
{
    std::vector<int32_t> positions;
    const std::vector<std::string> fields = sortedReferenceFields(colorMode);
    if (fields.empty() || sortedCount <= 0)
        return positions;
    const std::vector<int> sortedColumns = columnsOf(sorted, fields);
    const std::vector<int> referenceColumns = columnsOf(reference, fields);

    std::unordered_map<std::vector<float>, Slots, KeyHash> slots;
    // Going up through j keeps every free list ascending, so its front is the lowest position
    // left.
    for (int32_t j = 0; j < sortedCount; ++j)
        slots[keyOf(sorted, j, sortedColumns)].free.push_back(j);

    // Counts the colours left without a slot, to number them past the end of the sorted chart.
    int32_t notFound = 0;
    // A negative count would turn into a huge size in the cast, hence the floor at 0.
    positions.reserve(static_cast<std::size_t>(std::max(referenceCount, 0)));
    for (int32_t i = 0; i < referenceCount; ++i) {
        const auto it = slots.find(keyOf(reference, i, referenceColumns));
        if (it != slots.end()) {
            Slots& s = it->second;
            // Equal colours met before the first free one are already given out.
            for (int32_t j : s.taken) {
                char line[96];
                std::snprintf(line, sizeof line, "duplicate color found on sorted reference chart position: %d\n",
                              int(j));
                log << line;
            }
            if (!s.free.empty()) {
                const int32_t j = s.free.front();
                s.free.pop_front();
                // Once moved to taken, a position can't be handed out twice, and later equal
                // colours report it in the log.
                s.taken.push_back(j);
                positions.push_back(j);
                continue;
            }
        }
        // Reached when the colour is absent or its positions are used up. With 100 sorted colours
        // the first such entry gets 100 and the next 101, so no two entries share a number.
        positions.push_back(sortedCount + notFound++);
    }
    return positions;
}

template <class W>
void orderReferenceColors(const ChartParams& params, std::vector<int32_t>& positions)
{
    // Leaves the caller's positions as they were, rather than clearing them.
    if (!params.useRandomizedReference)
        return;
    // Holding the pointer keeps the reference data alive while matchSortedReference reads it.
    const std::shared_ptr<const ChartReference> chartRef = chartReference(params);
    // Only the number of these colours is used below; the matching itself reads the cells of the
    // data.
    const std::vector<typename W::Value> referenceColors = chartRef->colors<W>();
    IT8Data sorted;
    std::vector<typename W::Value> sortedColors;
    sorted.readReferenceColors<W>(params.sortedRefDataName.c_str(), sortedColors);
    // Replaces the whole list, also with an empty one when the colour mode has no fields or the
    // sorted chart no colours. Duplicate messages go to standard output.
    positions = matchSortedReference(params.colorMode, chartRef->data(), static_cast<int32_t>(referenceColors.size()),
                                     sorted, static_cast<int32_t>(sortedColors.size()), std::cout);
}

// The template body is in this unit, so sortReferenceChart in the layout base links against the
// copies made here for each writer.
#define RIRAREVI_INSTANTIATE_ORDER(W) template void orderReferenceColors<W>(const ChartParams&, std::vector<int32_t>&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_ORDER)
