// The IT8/CGATS record: construction, cell access and single values.

#include "RirAreviLib/cgats/IT8Data.h"

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8ByteStream.h"
#include "RirAreviLib/cgats/IT8Numbers.h"

#include <algorithm>

// Looks up cells by set and column and turns their text into numbers on each call. The column
// arrays start at -1, which the shared lookup answers with null, so a record that has not been
// filled reports absent columns instead of reading out of bounds. The value accessors report
// trouble through negative results, whereas the text accessor throws.
IT8Data::IT8Data()
{
    cmykColumn.fill(-1);
    channelColumn.fill(-1);
    rgbColumn.fill(-1);
    densityColumn.fill(-1);
    xyzColumn.fill(-1);
    labColumn.fill(-1);
}

IT8Data::~IT8Data() = default;

const char* IT8Data::cellAt(int set, int column) const
{
    if (set < 0 || set >= int(sets.size()) || column < 0)
        return nullptr;
    const IT8Row& row = sets[std::size_t(set)];
    // With a field name given twice, a column index can lie beyond the
    // row's cells; such a field has no value.
    if (column >= int(row.size()))
        return nullptr;
    return row.c_str(std::size_t(column));
}

int IT8Data::columnOf(const std::string& name) const
{
    const auto it = fieldColumn.find(name);
    return it == fieldColumn.end() ? -1 : it->second;
}

const char* IT8Data::getCell(int set, int field) const
{
    // The map holds a repeated name once: five fields with four distinct names give a limit of 4,
    // so field 4 is refused. Before a read the limit is -1 and every field throws.
    const int fieldLimit = std::min<int>(numberOfFields, int(fieldColumn.size()));
    if (field < 0 || field >= fieldLimit)
        throw eDataCoordinatesOutOfRange;
    // Must come before the range check on sets, which would refuse -1.
    if (set == -1) {
        if (std::size_t(field) >= fieldNames.size())
            throw eDataCoordinatesOutOfRange;
        return fieldNames[std::size_t(field)].c_str();
    }
    if (set < 0 || set >= numberOfSets)
        throw eDataCoordinatesOutOfRange;
    const char* cell = cellAt(set, field);
    if (cell == nullptr)
        throw eDataCoordinatesOutOfRange;
    return cell;
}

namespace {

constexpr double kSetOutside = -1.0;
constexpr double kComponentOutside = -2.0;
// Lies below the Lab clamp's -128, so an absent column stays distinct from a Lab reading.
constexpr double kColumnAbsent = -255.0;

} // namespace

double IT8Data::getChannelValue(int set, int channel) const
{
    if (set < 0 || set >= numberOfSets)
        return kSetOutside;
    if (channel < 0 || channel > 7)
        return kComponentOutside;
    // A set below numberOfSets that has no stored row also ends as -255 here.
    const char* cell = cellAt(set, channelColumn[std::size_t(channel)]);
    if (cell == nullptr)
        return kColumnAbsent;
    return RirAreviLib::it8::parseNumber(cell);
}

double IT8Data::getRGBValue(int set, int component) const
{
    if (set < 0 || set >= numberOfSets)
        return kSetOutside;
    if (component < 0 || component > 2)
        return kComponentOutside;
    const char* cell = cellAt(set, rgbColumn[std::size_t(component)]);
    if (cell == nullptr)
        return kColumnAbsent;
    return RirAreviLib::it8::parseNumber(cell);
}

double IT8Data::getLabValue(int set, int component) const
{
    if (set < 0 || set >= numberOfSets)
        return kSetOutside;
    if (component < 0 || component > 2)
        return kComponentOutside;
    const char* cell = cellAt(set, labColumn[std::size_t(component)]);
    if (cell == nullptr)
        return kColumnAbsent;
    const double value = RirAreviLib::it8::parseNumber(cell);
    // Clamping follows the null test, so the sentinels pass unchanged. A lightness of 104 becomes
    // 100, and an a or b of -130 becomes -128.
    if (component == 0)
        return std::clamp(value, 0.0, 100.0);
    return std::clamp(value, -128.0, 127.0);
}
