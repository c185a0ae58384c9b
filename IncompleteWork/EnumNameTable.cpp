// The ten persisted name tables, each built on first use from its entry
// list. Entry order is kept as listed (some are not in value order).
#include "IncompleteWork/EnumNameTable.h"

#include <stdexcept>

namespace TCMS {
// Turns the enum values that records store into fixed texts and back. Each constant entry list is
// handed by its accessor function to makeTable, which builds one table on the first call and
// returns that same table afterwards. A table keeps the values in listed order for values() and a
// map from number to text for the two look-ups. A look-up that finds nothing throws, so an unknown
// value or text never passes as a default. The member functions are defined here, so each enum
// used elsewhere needs its explicit instantiation at the end.
enum InkSet : int {
};
enum InkSetInk : int {
};
} // namespace TCMS
namespace TLabSpace {
enum DifferenceFunction : int {
};
} // namespace TLabSpace
// The underlying type is fixed as int, so a cast from any int is valid, -1 included, and the
// tables work without a single enumerator being listed.
enum SectionID : int {
};
enum OctavaneDesiredCurveType : int {
};
enum ProfileMeasurementsViewType : int {
};
enum HighLightValue : int {
};
enum BeforeAfterChoice : int {
};
enum SectionRecordPage : int {
};
enum IncompleteWorkRecordType : int {
};

// Copies everything out of the entry list, so the list need not outlive the call. If a number were
// listed twice, values() would hold it twice while the map kept the last text.
template <class Enum>
EnumNameTable<Enum>::EnumNameTable(const EnumNameEntry* entries, int count, std::string typeName)
    : m_typeName(std::move(typeName))
{
    for (int i = 0; i < count; ++i) {
        // Listed order is kept here because the map sorts by number: the desired curve types come
        // out of values() as 0, 1, 3, 4, 2.
        m_values.push_back(static_cast<Enum>(entries[i].value));
        m_names[entries[i].value] = entries[i].name;
    }
}

template <class Enum>
std::string EnumNameTable<Enum>::nameOf(Enum value) const
{
    // Looks up with find, since operator[] would add an empty text for an unknown number and is
    // not allowed in a const function.
    const auto it = m_names.find(static_cast<int>(value));
    if (it == m_names.end())
        throw std::runtime_error("Unrecognised " + m_typeName);
    return it->second;
}

template <class Enum>
Enum EnumNameTable<Enum>::valueOf(const std::string& name) const
{
    // Walks the map in ascending number and compares whole texts, so "cmyk" does not match "CMYK".
    // If two numbers shared a text, the lower one would be returned.
    for (const auto& [value, text] : m_names) {
        if (text == name)
            return static_cast<Enum>(value);
    }
    throw std::runtime_error("Unrecognised " + m_typeName + " string: " + name);
}

namespace {

// The static table belongs to one pair of enum and list length. A second list of the same enum
// with the same length would get the first list's table, so keep one list for each enum.
template <class Enum, std::size_t N>
const EnumNameTable<Enum>& makeTable(const EnumNameEntry (&entries)[N], const char* typeName)
{
    static const EnumNameTable<Enum> table(entries, int(N), typeName);
    return table;
}

// clang-format off
const EnumNameEntry kSectionIds[] = {
    {0, "CMYK"}, {1, "Red"}, {2, "Orange"}, {3, "Green"}, {4, "Blue"}, {5, "Violet"}, {6, "NrSectionIDs"}};
const EnumNameEntry kDesiredCurveTypes[] = {
    {0, "Unknown"}, {1, "G7"}, {3, "LinearDeP"}, {4, "None"}, {2, "Existing"}};
// The closing "NrInkSets" entry, 25, equals the count of the sets numbered 0 to 24. It is an
// ordinary entry, so values() returns it as well, as it does "Unknown".
const EnumNameEntry kInkSets[] = {
    {-1, "Unknown"}, {0, "CMYK"}, {1, "CMY"}, {2, "CMYKR"}, {3, "CMYKO"}, {4, "CMYKG"}, {5, "CMYKB"},
    {6, "CMYKV"}, {7, "CMYKRG"}, {8, "CMYKRB"}, {9, "CMYKRV"}, {10, "CMYKOG"}, {11, "CMYKOB"},
    {12, "CMYKOV"}, {13, "CMYKGB"}, {14, "CMYKGV"}, {15, "CMYKRGB"}, {16, "CMYKRGV"}, {17, "CMYKOGB"},
    {18, "CMYKOGV"}, {19, "HexaChrome"}, {20, "Meridane"}, {21, "MeridanePlus"}, {22, "UserDefined"},
    {23, "MonoChrome"}, {24, "DuoTone"}, {25, "NrInkSets"}};
const EnumNameEntry kInkSetInks[] = {
    {-1, "Unknown"}, {0, "Cyan"}, {1, "Magenta"}, {2, "Yellow"}, {3, "Black"}, {4, "Red"}, {5, "Orange"},
    {6, "Green"}, {7, "Blue"}, {8, "Violet"}, {9, "NrInks"}};
const EnumNameEntry kRecordTypes[] = {
    {10, "Unknown"}, {0, "VisualRefineSpotColorsRecord"}, {1, "AutomaticRefineSpotColorsRecord"},
    {2, "ManualRefineSpotColorsRecord"}, {3, "MeasureSampleRefineSpotColorsRecord"},
    {4, "IncompleteProfileRecord"}, {6, "RefineInksRecord"}, {5, "InlineMeasurementSessionRecord"},
    {7, "OctavaneProfileSectionRecord"}, {8, "OctavaneProfileRecord"}};
const EnumNameEntry kDifferenceFunctions[] = {
    {0, "CIELabDE"}, {1, "DE94"}, {2, "DE2000"}, {3, "CMC11"}, {4, "CMC21"}, {5, "NrDifferenceFunctions"}};
const EnumNameEntry kViewTypes[] = {{0, "Profile"}, {1, "Layout"}};
const EnumNameEntry kHighLights[] = {
    {0, "All"}, {1, "AboveAverage"}, {2, "Worst10"}, {3, "Substrate"}, {4, "Primaries"}, {5, "Greys"},
    {6, "Maximum"}};
const EnumNameEntry kBeforeAfter[] = {{0, "BeforeAndAfter"}, {1, "Before"}, {2, "After"}};
const EnumNameEntry kSectionPages[] = {
    {-1, "NotStarted"}, {0, "InspectAndAverage"}, {1, "Smooth"}, {2, "Synchronize"}, {3, "Finished"}};
const EnumNameEntry kToneAndGray[] = {{-1, "Unknown"}, {0, "Tone"}, {1, "Both"}, {2, "Gray"}};
// clang-format on

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The second argument is the type name that appears in the error texts.
const EnumNameTable<SectionID>& sectionIdNames() { return makeTable<SectionID>(kSectionIds, "SectionID"); }
const EnumNameTable<OctavaneDesiredCurveType>& octavaneDesiredCurveTypeNames()
{
    return makeTable<OctavaneDesiredCurveType>(kDesiredCurveTypes, "OctavaneDesiredCurveType");
}
const EnumNameTable<TCMS::InkSet>& inkSetNames() { return makeTable<TCMS::InkSet>(kInkSets, "TCMS::InkSet"); }
const EnumNameTable<TCMS::InkSetInk>& inkSetInkNames()
{
    return makeTable<TCMS::InkSetInk>(kInkSetInks, "TCMS::InkSetInk");
}
const EnumNameTable<IncompleteWorkRecordType>& incompleteWorkRecordTypeNames()
{
    return makeTable<IncompleteWorkRecordType>(kRecordTypes, "IncompleteWorkRecord::Type");
}
const EnumNameTable<TLabSpace::DifferenceFunction>& differenceFunctionNames()
{
    return makeTable<TLabSpace::DifferenceFunction>(kDifferenceFunctions, "TLabSpace::DifferenceFunction");
}
const EnumNameTable<ProfileMeasurementsViewType>& profileMeasurementsViewTypeNames()
{
    return makeTable<ProfileMeasurementsViewType>(kViewTypes, "ProfileMeasurementsViewType");
}
const EnumNameTable<HighLightValue>& highLightValueNames()
{
    return makeTable<HighLightValue>(kHighLights, "HighLightValue");
}
const EnumNameTable<BeforeAfterChoice>& beforeAfterChoiceNames()
{
    return makeTable<BeforeAfterChoice>(kBeforeAfter, "BeforeAfterChoice");
}
const EnumNameTable<SectionRecordPage>& sectionRecordPageNames()
{
    return makeTable<SectionRecordPage>(kSectionPages, "OctavaneProfileSectionRecord::Page");
}

const EnumNameTable<TandemaWrapper::ToneAndGraySetting>& toneAndGraySettingNames()
{
    return makeTable<TandemaWrapper::ToneAndGraySetting>(kToneAndGray, "ToneAndGraySetting");
}

// Without its line here, an enum's nameOf, valueOf and constructor would be missing at link time
// in the other source files, which see only the declarations.
template class EnumNameTable<SectionID>;
template class EnumNameTable<TandemaWrapper::ToneAndGraySetting>;
template class EnumNameTable<OctavaneDesiredCurveType>;
template class EnumNameTable<TCMS::InkSet>;
template class EnumNameTable<TCMS::InkSetInk>;
template class EnumNameTable<IncompleteWorkRecordType>;
template class EnumNameTable<TLabSpace::DifferenceFunction>;
template class EnumNameTable<ProfileMeasurementsViewType>;
template class EnumNameTable<HighLightValue>;
template class EnumNameTable<BeforeAfterChoice>;
template class EnumNameTable<SectionRecordPage>;
