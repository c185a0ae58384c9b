// The value-to-name tables of every enumeration a task record stores: a
// record file holds names, never numbers, so these names are part of the
// stored format and must not change.
#pragma once

#include "Octavane/TandemaWrapper.h"

#include <map>
#include <string>
#include <vector>

struct EnumNameEntry
{
    int value;
    const char* name;
};

template <class Enum>
class EnumNameTable
{
public:
    EnumNameTable(const EnumNameEntry* entries, int count, std::string typeName);

    // std::runtime_error "Unrecognised <type>" for a value without a name.
    std::string nameOf(Enum value) const;
    // std::runtime_error "Unrecognised <type> string: <name>"; exact bytes.
    Enum valueOf(const std::string& name) const;
    const std::string& typeName() const { return m_typeName; }
    const std::vector<Enum>& values() const { return m_values; }

private:
    std::string m_typeName;
    std::vector<Enum> m_values;
    std::map<int, std::string> m_names;
};

// The enumerations the records store. Plain ints where the owning library
// keeps the numbers (ink sets, inks, difference formulas).
namespace TCMS {
enum InkSet : int;
enum InkSetInk : int;
} // namespace TCMS
namespace TLabSpace {
enum DifferenceFunction : int;
}
enum SectionID : int;
enum OctavaneDesiredCurveType : int;
enum ProfileMeasurementsViewType : int;
enum HighLightValue : int;
enum BeforeAfterChoice : int;
enum SectionRecordPage : int;
enum IncompleteWorkRecordType : int;

const EnumNameTable<SectionID>& sectionIdNames();
const EnumNameTable<OctavaneDesiredCurveType>& octavaneDesiredCurveTypeNames();
const EnumNameTable<TCMS::InkSet>& inkSetNames();
const EnumNameTable<TCMS::InkSetInk>& inkSetInkNames();
const EnumNameTable<IncompleteWorkRecordType>& incompleteWorkRecordTypeNames();
const EnumNameTable<TLabSpace::DifferenceFunction>& differenceFunctionNames();
const EnumNameTable<ProfileMeasurementsViewType>& profileMeasurementsViewTypeNames();
const EnumNameTable<HighLightValue>& highLightValueNames();
const EnumNameTable<BeforeAfterChoice>& beforeAfterChoiceNames();
const EnumNameTable<SectionRecordPage>& sectionRecordPageNames();
// The extended-gamut model's tone and grey-balance choice; its table lives
// with the other persisted names.
const EnumNameTable<TandemaWrapper::ToneAndGraySetting>& toneAndGraySettingNames();
