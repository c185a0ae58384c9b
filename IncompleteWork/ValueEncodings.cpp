// Field values as element texts. Every conversion uses its own string
// stream in the classic locale, so the machine's locale never changes a
// stored number.
#include "IncompleteWork/ValueEncodings.h"

#include "Imported/HueKernelShared/InkSetNumbering.h"
#include "Models/PrintingPreferences.h"
#include "Models/InkModel.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

// Declared at global scope so that registerRecordBase can name
// boost::shared_ptr<IncompleteWorkRecord>; taking the type id of that pointer does not need the
// record's definition.
class IncompleteWorkRecord;

#include <algorithm>
#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Serialization {

namespace {

// A new stream takes the global C++ locale, which may use a decimal comma or group digits, so
// 1234.5 could come out as "1.234,5". The classic locale has to be set before the first value goes
// in.
std::ostringstream classicOut()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// The reading side must match classicOut: under a locale with a decimal comma, "0.5" would stop at
// the point and give 0.
std::istringstream classicIn(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

[[noreturn]] void cantConvert(const std::string& text) { throw Exception("Cant convert string to type : " + text); }

} // namespace

std::string toText(int value)
{
    auto out = classicOut();
    out << value;
    return out.str();
}

std::string toText(unsigned value)
{
    auto out = classicOut();
    out << value;
    return out.str();
}

std::string toText(double value)
{
    // The readers cannot take "nan" or "inf" back: refuse to store them.
    if (!std::isfinite(value))
        throw Exception("Cant store a value that is not a finite number");
    auto out = classicOut();
    // The stream's default precision rounds to six significant digits: 0.1234567 is stored as
    // "0.123457", and 1234567.0 as "1.23457e+06".
    out << value;
    return out.str();
}

std::string toText(bool value) { return value ? "1" : "0"; }

// Leading white space is skipped and reading stops at the first character that cannot belong to
// the number, so "12 x" gives 12. Empty text, text without a leading number and numbers too large
// for int set the fail bit and throw.
template <>
int fromText<int>(const std::string& text)
{
    auto in = classicIn(text);
    int value = 0;
    in >> value;
    if (in.fail())
        cantConvert(text);
    return value;
}

// A number beyond the range of double, such as "1e999", sets the fail bit and is refused like text
// that holds no number.
template <>
double fromText<double>(const std::string& text)
{
    auto in = classicIn(text);
    double value = 0;
    in >> value;
    if (in.fail())
        cantConvert(text);
    return value;
}

template <>
unsigned fromText<unsigned>(const std::string& text)
{
    // The stream would wrap "-1" round to a huge count: a sign is no
    // unsigned number.
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    // Empty or blank text gives npos, which has to be tested before text[first] is read.
    if (first == std::string::npos || text[first] == '-')
        cantConvert(text);
    auto in = classicIn(text);
    unsigned value = 0;
    in >> value;
    if (in.fail())
        cantConvert(text);
    return value;
}

// Reads an int rather than a bool so that the accepted forms are the numbers toText(bool) writes:
// "1" and "0" pass, while "true" and "2" throw.
template <>
bool fromText<bool>(const std::string& text)
{
    auto in = classicIn(text);
    int value = 0;
    in >> value;
    if (in.fail() || (value != 0 && value != 1))
        cantConvert(text);
    return value == 1;
}

void writeValue(AbstractDictionary& element, const std::string& name, int value)
{
    element.addChild(name)->setValue(toText(value));
}
void writeValue(AbstractDictionary& element, const std::string& name, unsigned value)
{
    element.addChild(name)->setValue(toText(value));
}
void writeValue(AbstractDictionary& element, const std::string& name, double value)
{
    element.addChild(name)->setValue(toText(value));
}
void writeValue(AbstractDictionary& element, const std::string& name, bool value)
{
    element.addChild(name)->setValue(toText(value));
}
// Texts go in without conversion. A string literal cannot be passed here directly: the deleted
// const char* overload in the header catches it, because otherwise it would convert to bool and be
// stored as "1".
void writeValue(AbstractDictionary& element, const std::string& name, const std::string& value)
{
    element.addChild(name)->setValue(value);
}

// The scalar readers go through uniqueChild, so a missing or repeated field throws before any
// conversion. They need nothing from the context, which is there to fit the common readValue
// signature.
template <>
int readValue<int>(const AbstractDictionary& element, const ReadContext&, const std::string& name)
{
    return fromText<int>(uniqueChild(element, name)->value());
}
template <>
unsigned readValue<unsigned>(const AbstractDictionary& element, const ReadContext&, const std::string& name)
{
    return fromText<unsigned>(uniqueChild(element, name)->value());
}
template <>
double readValue<double>(const AbstractDictionary& element, const ReadContext&, const std::string& name)
{
    return fromText<double>(uniqueChild(element, name)->value());
}
template <>
bool readValue<bool>(const AbstractDictionary& element, const ReadContext&, const std::string& name)
{
    return fromText<bool>(uniqueChild(element, name)->value());
}
template <>
std::string readValue<std::string>(const AbstractDictionary& element, const ReadContext&, const std::string& name)
{
    return uniqueChild(element, name)->value();
}

bool hasChild(const AbstractDictionary& element, const std::string& name) { return !element.children(name).empty(); }

void writeInkSetNumbering(AbstractDictionary& element)
{
    writeValue(element, "InkSetNumbering", TIDB_INKSET_NUMBERING);
}

// A missing field means numbering 0, but a field that is present must still be single and numeric.
// Call this before readInkSetExact or readInkSetWord, which take its result.
int readInkSetNumbering(const AbstractDictionary& element, const ReadContext& context)
{
    return hasChild(element, "InkSetNumbering") ? readValue<int>(element, context, "InkSetNumbering") : 0;
}

// Works in two steps: the name table turns the stored name into a number, then that number is
// interpreted under the record's numbering. Using the table's number directly would skip the
// second step for records in an older numbering.
int readInkSetExact(const AbstractDictionary& element, const std::string& name, int numbering)
{
    return TIDB_InkSetOfStoredNumber(readEnumExact(element, name, inkSetNames()), numbering);
}

int readInkSetWord(const AbstractDictionary& element, const std::string& name, int numbering)
{
    return TIDB_InkSetOfStoredNumber(readEnumWord(element, name, inkSetNames()), numbering);
}

// For "  CMYKOGV 4" begin stops at 2 and end at 9, giving "CMYKOGV". Blank text gives an empty
// string, since begin then equals the size, which substr accepts. The casts to unsigned char are
// needed because isspace is undefined for negative char values.
std::string firstWord(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(begin, end - begin);
}

// The current form is the three numbers alone, "50 0 0"; the other form puts their count first, "3
// 50 0 0". The text does not say which form it has, so labFromText must be given the same flag.
std::string labToText(const Lab& lab, bool currentForm)
{
    std::string out = currentForm ? "" : "3 ";
    out += toText(lab[0]) + " " + toText(lab[1]) + " " + toText(lab[2]);
    return out;
}

Lab labFromText(const std::string& text, bool currentForm)
{
    auto in = classicIn(text);
    if (!currentForm) {
        unsigned count = 0;
        in >> count;
        // An unreadable count leaves 0 here, so it is refused along with a wrong one.
        if (count != 3)
            throw std::runtime_error("Wrong number of Lab values");
    }
    Lab lab{0.0, 0.0, 0.0};
    // A value that cannot be read stays 0.0, and so do those after it, because the stream remains
    // failed: "50 x 3" gives 50, 0, 0.
    for (double& v : lab) {
        double x = 0.0;
        if (in >> x)
            v = x;
    }
    return lab;
}

// Three values give "[3] 1 2 3" in the current form and "3 1 2 3" in the other; an empty list
// gives "[0]" or "0". A value that is not finite throws from toText.
std::string numberListToText(const std::vector<double>& values, bool currentForm)
{
    std::string out = currentForm ? "[" + toText(unsigned(values.size())) + "]" : toText(unsigned(values.size()));
    for (double v : values)
        out += " " + toText(v);
    return out;
}

std::vector<double> numberListFromText(const std::string& text, bool currentForm)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    // The bracketed count is parsed by hand so that each malformed part throws its own message.
    // Both branches leave the count in count and the place where the numbers start in pos.
    if (currentForm) {
        auto skipBlanks = [&] {
            while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
                ++pos;
        };
        skipBlanks();
        if (pos >= text.size() || text[pos] != '[')
            throw std::runtime_error("Expected open bracket");
        ++pos;
        skipBlanks();
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
            throw std::runtime_error("Expected digit");
        const std::size_t digits = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        const std::string number = text.substr(digits, pos - digits);
        skipBlanks();
        if (pos >= text.size() || text[pos] != ']')
            throw std::runtime_error("Expected close bracket");
        ++pos;
        // Nine digits are at most 999999999, so stoul below cannot overflow.
        if (number.size() > 9)
            throw std::runtime_error("Too many values");
        count = std::stoul(number);
    } else {
        auto in = classicIn(text);
        unsigned long n = 0;
        in >> n;
        // Without a readable count this form yields an empty list instead of throwing. A negative
        // count wraps to a huge one, which the length check below refuses.
        count = in.fail() ? 0 : std::size_t(n);
        // When the count is the last thing in the text, the stream has reached its end and tellg
        // returns -1; pos then becomes the text's length.
        pos = in.fail() ? text.size() : std::size_t(in.tellg() < 0 ? text.size() : std::size_t(in.tellg()));
    }
    // Every number needs at least a blank and a digit of its own.
    if (count > (text.size() - std::min(pos, text.size())) / 2 + 1)
        throw std::runtime_error("Too many values");
    // Allocate only after the count has been checked against the text's length. "[1000000] 1"
    // leaves 2 characters after the bracket, which allow at most 2 values, so it has already
    // thrown.
    std::vector<double> values(count, 0.0);
    auto in = classicIn(text.substr(std::min(pos, text.size())));
    // Numbers that are missing or unreadable stay 0.0, so the list keeps its stated length: "[3] 1
    // 2" gives 1, 2, 0.
    for (double& v : values) {
        double x = 0.0;
        if (in >> x)
            v = x;
    }
    return values;
}

// The list element is added even when there are no values, because readTextList throws if it is
// missing; an empty list is an element without "Item" children.
void writeTextList(AbstractDictionary& element, const std::string& name, const std::vector<std::string>& values)
{
    auto list = element.addChild(name);
    for (const auto& v : values)
        list->addChild("Item")->setValue(v);
}

std::vector<std::string> readTextList(const AbstractDictionary& element, const std::string& name)
{
    std::vector<std::string> out;
    for (const auto& item : uniqueChild(element, name)->children("Item"))
        out.push_back(item->value());
    return out;
}

// Both levels use the name "Item". An empty inner list still gets its outer "Item", so {{"a",
// "b"}, {}} comes back as two lists, the second empty.
void writeTextListList(AbstractDictionary& element, const std::string& name,
                       const std::vector<std::vector<std::string>>& values)
{
    auto list = element.addChild(name);
    for (const auto& inner : values) {
        auto item = list->addChild("Item");
        for (const auto& v : inner)
            item->addChild("Item")->setValue(v);
    }
}

std::vector<std::vector<std::string>> readTextListList(const AbstractDictionary& element, const std::string& name)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& item : uniqueChild(element, name)->children("Item")) {
        std::vector<std::string> inner;
        for (const auto& v : item->children("Item"))
            inner.push_back(v->value());
        out.push_back(std::move(inner));
    }
    return out;
}

// The entry is keyed by PrintingPreferences itself, whereas the ink model below is keyed by its
// shared_ptr. A lookup must use the same type as the entry.
void registerDigitalPressPreferencesModel(TypeToVersion& registry)
{
    registry.add<PrintingPreferences>("DigitalPressPreferencesModel", 1, 1, 1);
}

void writeDigitalPressPreferences(AbstractDictionary& element, const PrintingPreferences& preferences)
{
    writeValue(element, "Mirror", preferences.mirror());
    writeValue(element, "Rotate", preferences.rotate());
    writeValue(element, "MagentaOne", preferences.magentaOne());
    writeValue(element, "WhiteUnderprint", preferences.whiteUnderprint());
}

boost::shared_ptr<PrintingPreferences> readDigitalPressPreferences(const AbstractDictionary& element,
                                                                   const ReadContext& context)
{
    const bool mirror = readValue<bool>(element, context, "Mirror");
    const int rotation = readValue<int>(element, context, "Rotate");
    const bool magentaOne = readValue<bool>(element, context, "MagentaOne");
    const bool whiteUnderprint = readValue<bool>(element, context, "WhiteUnderprint");
    auto preferences = boost::make_shared<PrintingPreferences>();
    // The arguments are not in the order of the fields, and swapped booleans would still compile.
    // The last argument has no field in this element and is passed as 0.
    preferences->setFromPress(mirror, magentaOne, whiteUnderprint, rotation, 0);
    return preferences;
}

void registerInkModelPtr(TypeToVersion& registry) { registry.add<boost::shared_ptr<InkModel>>("InkModelPtr", 1, 1, 1); }

// Only the two names are stored; the ink's other properties do not travel with the record.
void writeInkModelReference(AbstractDictionary& element, const InkModel& ink)
{
    writeValue(element, "BookName", ink.bookName());
    writeValue(element, "InkName", ink.inkName());
}

boost::shared_ptr<InkModel> readInkModelReference(const AbstractDictionary& element, const ReadContext& context)
{
    const std::string book = readValue<std::string>(element, context, "BookName");
    const std::string ink = readValue<std::string>(element, context, "InkName");
    return findOrCreateInkModel(book, ink, false);
}

void registerRecordBase(TypeToVersion& registry)
{
    registry.add<boost::shared_ptr<IncompleteWorkRecord>>("IncompleteWorkRecordPtr", 2, 1, 1);
}

// The type is stored by name, so a number without a name in the table throws instead of being
// written. The default type 10 has one, "Unknown".
void writeRecordBase(AbstractDictionary& element, const RecordBaseValues& base)
{
    writeValue(element, "RecordNumber", base.recordNumber);
    writeValue(element, "CreationDate", base.creationDate.toStorageString());
    writeEnum(element, "Type", incompleteWorkRecordTypeNames(), base.type);
    writeValue(element, "VersionNumber", base.versionNumber);
}

RecordBaseValues readRecordBase(const AbstractDictionary& element, const ReadContext& context)
{
    RecordBaseValues base;
    base.recordNumber = readValue<int>(element, context, "RecordNumber");
    base.creationDate = Keywords::DateTime::fromStorageString(readValue<std::string>(element, context, "CreationDate"));
    base.type = readEnumExact(element, "Type", incompleteWorkRecordTypeNames());
    // The one optional field of the base: a record without it gets 0, while the other three throw
    // when missing.
    base.versionNumber = hasChild(element, "VersionNumber") ? readValue<int>(element, context, "VersionNumber") : 0;
    return base;
}

} // namespace Serialization
