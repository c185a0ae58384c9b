// Exceptions of a colour strategy, kept in the strategy's settings as
// "exception.<n>" = option|book|ink|values|L a b (values separated by
// blanks, the Lab part empty without a measured Lab). An exception that
// converts through one of its spot-colour library's conversion tables
// stores the option as "13:<table>".
#include "Imported/HueCoreShared/StrategyExceptions.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The index in this table is the position shown to the user, the number is what gets stored:
// position 4 is option 9. kOptionTexts runs in parallel, so an entry added to one needs its
// partner at the same index in the other.
const int kOptions[] = {0, 4, 6, 8, 9, 10, 12, 13};
const char* const kOptionTexts[] = {"DEFAULT",          "CUSTOM VALUES",  "PROCESS MATCH",    "SPOT MATCH",
                                    "CONVERTED VALUES", "REFINED VALUES", "OVERPRINT VALUES", "KEEP SEPARATE"};
const int kOptionCount = int(sizeof kOptions / sizeof kOptions[0]);
// The conversion through a table of the ink's spot-colour library.
const int kTableOption = 13;
// Relies on option 13 being the last entry of kOptions. The further tables of a library follow
// directly after it, from position kOptionCount on.
const int kTablePosition = kOptionCount - 1;
// Bounds what a strategy file can make us allocate.
const int kMaxValues = 64;
// Bounds the reading loop; TCMS_ColTransfAdvItemAdd refuses to go beyond it, since readItems would
// not return the item past the limit.
const int kMaxExceptions = 4096;

// One exception in parsed form. It lives only for the length of a call: readItems builds it from
// the settings and writeItems turns it back into text.
struct Item
{
    int option = 0;
    // The conversion table of an option 13 other than the library's first.
    std::string table;
    std::string book, ink;
    std::vector<double> values;
    bool hasLab = false;
    // Has meaning only while hasLab is true; zeros here do not stand for a measured black.
    double lab[3] = {0, 0, 0};
};

std::string keyOf(int index) { return "exception." + std::to_string(index); }

// A '|' would split the field and a line break the line of the file. The limit of 255 characters
// lets a name fit, with its closing zero, into the 256 bytes that copyName writes.
bool storable(const char* text) { return text && std::strlen(text) < 256 && !std::strpbrk(text, "|\r\n"); }

// Reads from "exception.0" upwards and ends at the first missing number or the first record with
// fewer than three fields. An item's index is thus the number in its key. The text is parsed anew
// by each caller, so there is no second copy to keep in step with the settings.
std::vector<Item> readItems(const TColTransf* s)
{
    std::vector<Item> items;
    for (int i = 0; i < kMaxExceptions; ++i) {
        auto it = s->settings.find(keyOf(i));
        if (it == s->settings.end())
            break;
        std::vector<std::string> parts;
        std::stringstream in(it->second);
        // getline yields no part after a closing '|'. A record written without a Lab, such as
        // "0|B|I|1 0.5|", therefore has four parts and skips the Lab step.
        for (std::string part; std::getline(in, part, '|');)
            parts.push_back(part);
        Item item;
        if (parts.size() < 3)
            break;
        // atoi stops at the colon, so "13:T2" gives option 13, and the table name is taken from
        // the text behind the colon.
        item.option = std::atoi(parts[0].c_str());
        const auto colon = parts[0].find(':');
        if (item.option == kTableOption && colon != std::string::npos)
            item.table = parts[0].substr(colon + 1);
        item.book = parts[1];
        item.ink = parts[2];
        if (parts.size() > 3) {
            std::istringstream values(parts[3]);
            for (double v; item.values.size() < kMaxValues && values >> v;)
                item.values.push_back(v);
        }
        if (parts.size() > 4) {
            std::istringstream lab(parts[4]);
            // All three numbers must be readable; a Lab with only two counts as no measured Lab.
            item.hasLab = bool(lab >> item.lab[0] >> item.lab[1] >> item.lab[2]);
        }
        items.push_back(item);
    }
    return items;
}

// Removes all exception keys first and then numbers the items from 0 without gaps. Writing over
// the old keys alone would leave the last one behind after a deletion, and it would be read back
// as an item.
void writeItems(TColTransf* s, const std::vector<Item>& items)
{
    for (auto it = s->settings.begin(); it != s->settings.end();)
        it = it->first.rfind("exception.", 0) == 0 ? s->settings.erase(it) : std::next(it);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::ostringstream out;
        // Seventeen significant digits bring a double back unchanged, so repeated reading and
        // writing does not wear the values down.
        out.precision(17);
        const Item& item = items[i];
        out << item.option;
        if (!item.table.empty())
            out << ':' << item.table;
        out << '|' << item.book << '|' << item.ink << '|';
        for (std::size_t v = 0; v < item.values.size(); ++v)
            out << (v ? " " : "") << item.values[v];
        out << '|';
        if (item.hasLab)
            out << item.lab[0] << ' ' << item.lab[1] << ' ' << item.lab[2];
        s->settings[keyOf(int(i))] = out.str();
    }
}

int fail(const char* text)
{
    error_set(text);
    return 1;
}

// The conversion tables that the spot-colour library of the book offers,
// in the library's order; none for any other book.
std::vector<std::string> conversionTables(const TColTransf* strategy, const std::string& book)
{
    // Stays 0 unless the call sets it, and a null list is handled in the loop, so a book without
    // tables gives an empty vector.
    int count = 0;
    const char* const* names = TCMS_ColTransfGetForPantoneOptions(strategy, &count, book.c_str());
    std::vector<std::string> tables;
    for (int i = 0; names && i < count; ++i)
        if (names[i])
            tables.emplace_back(names[i]);
    return tables;
}

// An exception of a library ink lists the library's first table in the
// place of option 13 and its other tables after the common options.
std::vector<std::string> optionTexts(const TColTransf* strategy, const std::string& book)
{
    std::vector<std::string> texts(kOptionTexts, kOptionTexts + kOptionCount);
    const std::vector<std::string> tables = conversionTables(strategy, book);
    if (!tables.empty()) {
        // With tables T1, T2 and T3 the list has ten entries: T1 takes position 7 from the common
        // text, T2 and T3 follow at 8 and 9.
        texts[std::size_t(kTablePosition)] = tables.front();
        texts.insert(texts.end(), tables.begin() + 1, tables.end());
    }
    return texts;
}

// Turns the caller's arguments into an item, with position counted as in optionTexts. It checks
// everything before it touches the item and answers false when something cannot be stored; the
// callers write only after true.
bool fill(Item& item, const TColTransf* strategy, const char* ink, const char* book, int position, int count,
          const double* values, const double* lab)
{
    // The names are tested first because a null book must not reach the std::string that
    // conversionTables takes.
    if (!storable(ink) || !storable(book) || count < 0 || count > kMaxValues)
        return false;
    const std::vector<std::string> tables = conversionTables(strategy, book);
    const int extraTables = tables.empty() ? 0 : int(tables.size()) - 1;
    if (position < 0 || position >= kOptionCount + extraTables)
        return false;
    item.ink = ink;
    item.book = book;
    item.table.clear();
    if (position < kOptionCount) {
        item.option = kOptions[position];
    } else {
        item.option = kTableOption;
        // The first table already has position 7, hence the + 1: with T1, T2 and T3, position 8
        // gives tables[1], which is T2. For position 7 the table name stays empty.
        item.table = tables[std::size_t(position - kOptionCount + 1)];
    }
    item.values.assign(values ? values : nullptr, values ? values + count : nullptr);
    // Without values the item gets count zeros, so it still has one entry per requested value.
    if (!values)
        item.values.assign(std::size_t(count), 0.0);
    item.hasLab = lab != nullptr;
    for (int c = 0; c < 3; ++c)
        item.lab[c] = lab ? lab[c] : 0.0;
    return true;
}

} // namespace

int TCMS_ColTransfAdvItemGetCount(const TColTransf* strategy) { return strategy ? int(readItems(strategy).size()) : 0; }

// Book and ink are compared without regard to case. Adding and changing use this search to keep at
// most one exception per ink of a book.
int TCMS_ColTransfAdvItemGetInkIndex(const TColTransf* strategy, const char* inkName, const char* bookName)
{
    if (!strategy || !inkName || !bookName)
        return -1;
    const auto items = readItems(strategy);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (::strcasecmp(items[i].ink.c_str(), inkName) == 0 && ::strcasecmp(items[i].book.c_str(), bookName) == 0)
            return int(i);
    return -1;
}

namespace {

// The buffer must hold 256 bytes. A longer name, possible in a file written elsewhere, is cut to
// 255 characters and still ends with a zero.
int copyName(const TColTransf* strategy, int index, char* out, bool ink)
{
    if (!strategy || !out)
        return fail("no strategy or buffer");
    const auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return fail("no exception at that index");
    std::snprintf(out, 256, "%s", ink ? items[std::size_t(index)].ink.c_str() : items[std::size_t(index)].book.c_str());
    return 0;
}

} // namespace

int TCMS_ColTransfAdvItemGetInkName(const TColTransf* strategy, int index, char* inkName)
{
    return copyName(strategy, index, inkName, true);
}

int TCMS_ColTransfAdvItemGetBookName(const TColTransf* strategy, int index, char* bookName)
{
    return copyName(strategy, index, bookName, false);
}

int TCMS_ColTransfAdvItemAdd(TColTransf* strategy, int index, const char* inkName, const char* bookName,
                             int optionPosition, int count, const double* values, const double* measuredLab)
{
    if (!strategy)
        return fail("no strategy");
    auto items = readItems(strategy);
    // An index equal to the number of items is allowed and appends; a smaller one moves the items
    // from there on up by one.
    if (index < 0 || index > int(items.size()) || int(items.size()) >= kMaxExceptions)
        return fail("exception index out of range");
    // Null names give -1 here and pass; fill then refuses them.
    if (TCMS_ColTransfAdvItemGetInkIndex(strategy, inkName, bookName) >= 0)
        return fail("the ink has an exception already");
    Item item;
    if (!fill(item, strategy, inkName, bookName, optionPosition, count, values, measuredLab))
        return fail("exception cannot be stored");
    items.insert(items.begin() + index, item);
    writeItems(strategy, items);
    return 0;
}

int TCMS_ColTransfAdvItemChange(TColTransf* strategy, int index, const char* inkName, const char* bookName,
                                int optionPosition, int count, const double* values, const double* measuredLab)
{
    if (!strategy)
        return fail("no strategy");
    auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return fail("exception index out of range");
    const int other = TCMS_ColTransfAdvItemGetInkIndex(strategy, inkName, bookName);
    // Finding the ink at its own index is no clash, so its values can be changed, or just the case
    // of its name.
    if (other >= 0 && other != index)
        return fail("the ink has another exception");
    // Starts from an empty item, so nothing of the old exception survives: a null measuredLab
    // removes a Lab stored earlier.
    Item item;
    if (!fill(item, strategy, inkName, bookName, optionPosition, count, values, measuredLab))
        return fail("exception cannot be stored");
    items[std::size_t(index)] = item;
    writeItems(strategy, items);
    return 0;
}

int TCMS_ColTransfAdvItemDelete(TColTransf* strategy, int index)
{
    if (!strategy)
        return fail("no strategy");
    auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return fail("exception index out of range");
    // Later items move down by one and are renumbered in the settings. Indices that a caller holds
    // beyond the deleted one must be looked up again.
    items.erase(items.begin() + index);
    writeItems(strategy, items);
    return 0;
}

// Answers the stored option number, not its position in the list. It is 13 whichever table the
// exception uses; TCMS_ColTransfAdvItemGetOptionGUI tells the tables apart.
TCMS::ColTransfInkOption TCMS_ColTransfAdvItemGetOption(const TColTransf* strategy, int index)
{
    if (!strategy)
        return -1;
    const auto items = readItems(strategy);
    return index >= 0 && index < int(items.size()) ? items[std::size_t(index)].option : -1;
}

const char* const* TCMS_ColTransfAdvItemGetOptionList(const TColTransf* strategy, int index, int* count)
{
    if (!strategy)
        return nullptr;
    const auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return nullptr;
    // Valid until the next call on this thread, as the library's lists are.
    thread_local std::vector<std::string> texts;
    thread_local std::vector<const char*> list;
    // The text vector is completed before pointers into it are collected; filling both in one loop
    // could move the strings and leave earlier pointers dangling.
    texts = optionTexts(strategy, items[std::size_t(index)].book);
    list.clear();
    for (const std::string& text : texts)
        list.push_back(text.c_str());
    if (count)
        *count = int(list.size());
    return list.data();
}

// The index only has to exist; the mapping is the same for every exception. Option 9 gives
// position 4, option 13 gives 7, and a number not in kOptions gives -1.
int TCMS_ColTransfAdvItemMapOption(const TColTransf* strategy, int index, TCMS::ColTransfInkOption option)
{
    if (!strategy || index < 0 || index >= TCMS_ColTransfAdvItemGetCount(strategy))
        return -1;
    for (int p = 0; p < kOptionCount; ++p)
        if (kOptions[p] == option)
            return p;
    return -1;
}

// The reverse of the position handling in fill, so a position stored through add or change comes
// back the same while the library offers the same tables.
int TCMS_ColTransfAdvItemGetOptionGUI(const TColTransf* strategy, int index)
{
    if (!strategy)
        return -1;
    const auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return -1;
    const Item& item = items[std::size_t(index)];
    if (!item.table.empty()) {
        const std::vector<std::string> tables = conversionTables(strategy, item.book);
        // Begins at the second table, as the first one has the place of option 13. With T1, T2 and
        // T3 an item on T3 is found at t = 2 and gives 8 + 2 - 1 = 9.
        for (std::size_t t = 1; t < tables.size(); ++t)
            if (tables[t] == item.table)
                return kOptionCount + int(t) - 1;
    }
    // The library's first table, or a table it no longer offers, is the
    // place of option 13.
    return TCMS_ColTransfAdvItemMapOption(strategy, index, item.option);
}

// Copies as many values as the exception holds and does not report how many. The buffer needs room
// for that number, which readItems limits to 64.
int TCMS_ColTransfAdvItemGetValues(const TColTransf* strategy, int index, double* values)
{
    if (!strategy || !values)
        return fail("no strategy or buffer");
    const auto items = readItems(strategy);
    if (index < 0 || index >= int(items.size()))
        return fail("exception index out of range");
    const auto& v = items[std::size_t(index)].values;
    std::copy(v.begin(), v.end(), values);
    return 0;
}

int TCMS_ColTransfAdvItemGetMeasuredLab(const TColTransf* strategy, int index, double* lab)
{
    if (!strategy || !lab)
        return fail("no strategy or buffer");
    const auto items = readItems(strategy);
    // An exception without a measured Lab is answered as a failure and lab is left untouched, so a
    // caller cannot take the zeros for a measurement.
    if (index < 0 || index >= int(items.size()) || !items[std::size_t(index)].hasLab)
        return fail("no measured Lab");
    std::copy(items[std::size_t(index)].lab, items[std::size_t(index)].lab + 3, lab);
    return 0;
}
