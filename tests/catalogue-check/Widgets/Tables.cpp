// Keys held in tables and passed to the lookup later: by index, through a
// loop over records, an element taken from a table, an iterator into a map,
// a named key, a table of a std::array and one a function returns. A
// record's other fields (object names) and a text shown as it stands are no
// keys.
#include <array>
#include <map>
#include <string>
#include <vector>

QString translateToQString(const std::string& key);
QString fromLatin1(const char* text);

namespace {

const char* const kTips[3] = {"TIP IN THE CATALOGUE", "MISSING IN AN ARRAY", nullptr};

struct Row
{
    const char* objectName; // no key
    const char* caption;
    bool translated = true;
};

const Row kRows[] = {
    {"ROW OBJECT NAME", "CAPTION IN THE CATALOGUE"},
    {"OTHER OBJECT NAME", "MISSING IN A LOOP OVER RECORDS"},
    {"THIRD OBJECT NAME", "Shown as it stands", false},
};

const std::map<int, const char*> kStates = {{1, "STATE IN THE CATALOGUE"}, {2, "MISSING IN A MAP"}};

const char kNamedKey[] = "MISSING AS A NAMED KEY";

const std::array<Row, 1> kArray = {{{"ARRAY OBJECT NAME", "MISSING IN AN ARRAY OF RECORDS"}}};

const std::vector<Row>& rowTable()
{
    static const std::vector<Row> table = {{"TABLE OBJECT NAME", "MISSING IN A RETURNED TABLE"}};
    return table;
}

} // namespace

void tables(int i, int state)
{
    translateToQString(kTips[i]);
    for (const Row& row : kRows)
        row.translated ? translateToQString(row.caption) : fromLatin1(row.caption);
    const Row& taken = kRows[i];
    translateToQString(taken.caption);
    const auto it = kStates.find(state);
    translateToQString(it->second);
    translateToQString(kNamedKey);
    translateToQString(kArray[0].caption);
    for (const Row& row : rowTable())
        translateToQString(row.caption);
}
