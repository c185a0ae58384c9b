// How each kind of field value sits in its element: numbers, booleans,
// texts, enumerations by name, lists, Lab triples and number lists as text,
// and the record base every record document starts with.
#pragma once

#include "IncompleteWork/EnumNameTable.h"
#include "IncompleteWork/Serialization.h"
#include "Keywords/DateTime.h"

#include <array>
#include <string>
#include <vector>

class PrintingPreferences;
class InkModel;

namespace Serialization {

// Text forms in the classic locale; doubles with six significant digits.
std::string toText(int value);
std::string toText(unsigned value);
std::string toText(double value);
std::string toText(bool value);
// "Cant convert string to type : <text>" when nothing can be extracted.
template <class T>
T fromText(const std::string& text);
template <>
int fromText<int>(const std::string& text);
template <>
unsigned fromText<unsigned>(const std::string& text);
template <>
double fromText<double>(const std::string& text);
template <>
bool fromText<bool>(const std::string& text);

void writeValue(AbstractDictionary& element, const std::string& name, int value);
void writeValue(AbstractDictionary& element, const std::string& name, unsigned value);
void writeValue(AbstractDictionary& element, const std::string& name, double value);
void writeValue(AbstractDictionary& element, const std::string& name, bool value);
void writeValue(AbstractDictionary& element, const std::string& name, const std::string& value);
void writeValue(AbstractDictionary& element, const std::string& name, const char* value) = delete;

template <class T>
T readValue(const AbstractDictionary& element, const ReadContext& context, const std::string& name);
template <>
int readValue<int>(const AbstractDictionary& element, const ReadContext& context, const std::string& name);
template <>
unsigned readValue<unsigned>(const AbstractDictionary& element, const ReadContext& context, const std::string& name);
template <>
double readValue<double>(const AbstractDictionary& element, const ReadContext& context, const std::string& name);
template <>
bool readValue<bool>(const AbstractDictionary& element, const ReadContext& context, const std::string& name);
template <>
std::string readValue<std::string>(const AbstractDictionary& element, const ReadContext& context,
                                   const std::string& name);

// True when the field is there (exactly-one still applies when reading it).
bool hasChild(const AbstractDictionary& element, const std::string& name);

// Enumerations by name: the exact form takes the whole text, the word form
// the first word after leading white space.
template <class Enum>
void writeEnum(AbstractDictionary& element, const std::string& name, const EnumNameTable<Enum>& table, int value)
{
    writeValue(element, name, table.nameOf(static_cast<Enum>(value)));
}
template <class Enum>
int readEnumExact(const AbstractDictionary& element, const std::string& name, const EnumNameTable<Enum>& table)
{
    return static_cast<int>(table.valueOf(uniqueChild(element, name)->value()));
}
std::string firstWord(const std::string& text);
template <class Enum>
int readEnumWord(const AbstractDictionary& element, const std::string& name, const EnumNameTable<Enum>& table)
{
    return static_cast<int>(table.valueOf(firstWord(uniqueChild(element, name)->value())));
}

// Ink sets by name, with the numbering their names were given in: records
// of this program before "InkSetNumbering" named the colour library's
// first set numbers through the name table ("CMYKRGB" for its CMYKOGV).
// The field follows the record's first ink-set field; a record without it
// is read in the first numbering, so that it names the sets it named.
void writeInkSetNumbering(AbstractDictionary& element);
int readInkSetNumbering(const AbstractDictionary& element, const ReadContext& context);
int readInkSetExact(const AbstractDictionary& element, const std::string& name, int numbering);
int readInkSetWord(const AbstractDictionary& element, const std::string& name, int numbering);

using Lab = std::array<double, 3>;
std::string labToText(const Lab& lab, bool currentForm);
Lab labFromText(const std::string& text, bool currentForm);
std::string numberListToText(const std::vector<double>& values, bool currentForm);
// The count is bounded by the text's length: a list cannot claim more
// numbers than its text could hold.
std::vector<double> numberListFromText(const std::string& text, bool currentForm);

void writeTextList(AbstractDictionary& element, const std::string& name, const std::vector<std::string>& values);
std::vector<std::string> readTextList(const AbstractDictionary& element, const std::string& name);
void writeTextListList(AbstractDictionary& element, const std::string& name,
                       const std::vector<std::vector<std::string>>& values);
std::vector<std::vector<std::string>> readTextListList(const AbstractDictionary& element, const std::string& name);

// A press's print preferences as a nested value: "Mirror", "Rotate",
// "MagentaOne", "WhiteUnderprint". The caller checks the version first.
void registerDigitalPressPreferencesModel(TypeToVersion& registry);
void writeDigitalPressPreferences(AbstractDictionary& element, const PrintingPreferences& preferences);
boost::shared_ptr<PrintingPreferences> readDigitalPressPreferences(const AbstractDictionary& element,
                                                                   const ReadContext& context);

// An ink by book and name; reading finds it in the ink books or makes a
// stand-alone ink for one that is missing.
void registerInkModelPtr(TypeToVersion& registry);
void writeInkModelReference(AbstractDictionary& element, const InkModel& ink);
boost::shared_ptr<InkModel> readInkModelReference(const AbstractDictionary& element, const ReadContext& context);

struct RecordBaseValues
{
    int recordNumber = -1;
    Keywords::DateTime creationDate;
    int type = 10;
    int versionNumber = 0;
};

void registerRecordBase(TypeToVersion& registry);
void writeRecordBase(AbstractDictionary& element, const RecordBaseValues& base);
RecordBaseValues readRecordBase(const AbstractDictionary& element, const ReadContext& context);

} // namespace Serialization
