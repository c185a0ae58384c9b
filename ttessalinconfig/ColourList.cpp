// Colour list and paper record: operations and file items.
#include "ttessalinconfig/ColourList.h"

#include "Imported/RecordBaseShared/RecordBase.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace ttc {

namespace {

// Keeps null and empty apart: null becomes an absent text, "" a present empty one.
Text textOf(const char* s) { return s ? Text(s) : std::nullopt; }

// Removes blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string trimLeft(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// A colour reference "name,group" (group "Process" when there is no comma).
void splitColour(const std::string& text, std::string& name, std::string& group)
{
    // The first comma separates, so "Gold, Spot" gives "Gold" and "Spot", and later commas stay in
    // the group. Blanks before the comma stay in the name.
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        name = text;
        group = "Process";
    } else {
        name = text.substr(0, comma);
        group = trimLeft(text.substr(comma + 1));
    }
}

// Turns the database's zero for success into true, so that callers can chain results with &&.
bool addItem(RDB* db, const std::string& topic, const char* key, const std::string& value)
{
    return rdb_add_item(db, topic.c_str(), key, value.c_str(), 0) == 0;
}

} // namespace

// The members have their default values before the assignment runs, so copying shares the one
// failure path of operator=.
ColourList::ColourList(const ColourList& other) { *this = other; }

ColourList& ColourList::operator=(const ColourList& other)
{
    if (this == &other)
        return *this;
    // Capacity and status are taken over before the allocation. A source that had failed therefore
    // passes its status on, and a failure here then sets 1.
    capacity_ = other.capacity_;
    status_ = other.status_;
    try {
        // The copy is built aside and swapped in, so the old elements are untouched until the
        // allocation has succeeded. The reserve asks for the full capacity of the source, not just
        // its present count.
        std::vector<ColourElement> copy;
        copy.reserve(static_cast<std::size_t>(std::max(other.capacity_, other.count())));
        copy = other.elements_;
        elements_.swap(copy);
    } catch (const std::bad_alloc&) {
        std::printf("Error while allocating array of %d output inks\n", other.capacity_);
        elements_.clear();
        status_ = 1;
    }
    return *this;
}

// Appends a colour with the default screening of ColourElement. Duplicates are not looked for. A
// null name is stored as absent, and Write later gives such a colour no item.
int ColourList::Add_Color(const char* name, const char* group)
{
    try {
        if (capacity_ == 0) {
            std::fputs("Error  : array of Color elements is not initialized\n", stdout);
            return -1;
        }
        // A full list doubles: 6, 12, 24. capacity_ changes only after the reserve has succeeded,
        // so a refused growth leaves the list as it was.
        if (count() == capacity_) {
            const int grown = capacity_ * 2;
            try {
                elements_.reserve(static_cast<std::size_t>(grown));
            } catch (const std::bad_alloc&) {
                std::printf("Error while allocating %d elements \n", grown);
                return -1;
            }
            capacity_ = grown;
        }
        ColourElement e;
        e.name = textOf(name);
        // Only a null group becomes "Process"; an empty group is stored as empty.
        e.group = group ? std::string(group) : std::string("Process");
        elements_.push_back(std::move(e));
        return 0;
    } catch (...) {
        std::fputs("Error while adding output ink\n", stdout);
        return -1;
    }
}

// Unlike Add_Color this insists on a name, so it cannot turn a named colour into an unnamed one.
// Group null again means "Process".
int ColourList::Set_Name_And_Group(int index, const char* name, const char* group)
{
    if (!name) {
        std::fputs("Error : color name or color group is not initialized\n", stdout);
        return -1;
    }
    if (index < 0 || index >= count())
        return -1;
    elements_[static_cast<std::size_t>(index)].name = name;
    elements_[static_cast<std::size_t>(index)].group = group ? group : "Process";
    return 0;
}

int ColourList::Set_Screening(int index, double lpi, double angle, const char* dotShape, const char* dgc)
{
    if (index < 0 || index >= count())
        return -1;
    auto& e = elements_[static_cast<std::size_t>(index)];
    e.linesPerInch = lpi;
    e.angle = angle;
    e.dotShape = textOf(dotShape);
    // Null and empty both become the "<None>" marker here, while Apply_Key stores an empty text
    // for the same case. Info_Value treats the two forms alike.
    e.dgc = (dgc && *dgc) ? std::string(dgc) : std::string("<None>");
    return 0;
}

int ColourList::Set_DGC(int index, const char* dgc)
{
    if (index < 0 || index >= count())
        return -1;
    elements_[static_cast<std::size_t>(index)].dgc = (dgc && *dgc) ? std::string(dgc) : std::string("<None>");
    return 0;
}

// The bounds check behind the getters. The pointer leads into the vector, so it must not be kept
// across Add_Color or an assignment to the list.
const ColourElement* ColourList::element(int index) const
{
    return index >= 0 && index < count() ? &elements_[static_cast<std::size_t>(index)] : nullptr;
}

// An index out of range and a colour without a name give the same absent text; use element() to
// tell them apart.
Text ColourList::Get_Name(int index) const
{
    auto* e = element(index);
    return e ? e->name : std::nullopt;
}
Text ColourList::Get_Group(int index) const
{
    auto* e = element(index);
    return e ? e->group : std::nullopt;
}
Text ColourList::Get_Dot(int index) const
{
    auto* e = element(index);
    return e ? e->dotShape : std::nullopt;
}
Text ColourList::Get_DGC(int index) const
{
    auto* e = element(index);
    return e ? e->dgc : std::nullopt;
}
// -1.0 stands for an index out of range.
double ColourList::Get_Lpi(int index) const
{
    auto* e = element(index);
    return e ? e->linesPerInch : -1.0;
}
double ColourList::Get_Angle(int index) const
{
    auto* e = element(index);
    return e ? e->angle : -1.0;
}

// Works on the list built so far: "ColorName" appends a colour, and the screening keys then look
// it up by the reference in the key. A "ColorName" must therefore come before the keys that refer
// to it.
int ColourList::Apply_Key(const std::string& key, const std::string& value)
{
    if (equalsCi(key, "ColorName")) {
        std::string name, group;
        splitColour(value, name, group);
        return Add_Color(name.c_str(), group.c_str());
    }
    const bool colourKey =
        startsWithCi(key, "lpi") || startsWithCi(key, "Angle") || startsWithCi(key, "Dot") || startsWithCi(key, "DGC");
    if (!colourKey)
        return 0;
    // The first blank parts parameter and colour: "Angle M" gives "Angle" and "M". A key without a
    // blank names no colour and is ignored.
    const auto blank = key.find(' ');
    if (blank == std::string::npos)
        return 0;
    const std::string parameter = key.substr(0, blank);
    const std::string colour = trimLeft(key.substr(blank));
    std::string name, group;
    splitColour(colour, name, group);
    static const char* const process[][2] = {{"C", "Cyan"}, {"M", "Magenta"}, {"Y", "Yellow"}, {"K", "Black"}};
    const char* processName = nullptr;
    // A single letter without a group falls into "Process" and is widened to the full name, so
    // "lpi C" finds the colour "Cyan". The loop below also accepts a literal match, so a colour
    // really named "C" in that group is found too.
    if (equalsCi(group, "Process") && name.size() == 1)
        for (const auto& p : process)
            if (equalsCi(name, p[0]))
                processName = p[1];
    for (auto& e : elements_) {
        const bool byName = e.name && e.group && equalsCi(*e.name, name) && equalsCi(*e.group, group);
        const bool byLetter = processName && equalsCi(e.name, processName);
        if (!byName && !byLetter)
            continue;
        if (startsWithCi(parameter, "lpi"))
            e.linesPerInch = leadingDouble(value);
        else if (startsWithCi(parameter, "Angle"))
            e.angle = leadingDouble(value);
        else if (startsWithCi(parameter, "Dot"))
            e.dotShape = value;
        else if (startsWithCi(parameter, "DGC"))
            e.dgc = (value.empty() || value == "<None>") ? std::string() : value;
        // Only the first matching colour is changed. When none matches, the key is passed over and
        // the result is still 0.
        break;
    }
    return 0;
}

// Joins name, group, ruling, dot, angle and curve with commas. Cyan of Process at 150 lpi, dot
// Round, angle 15 and curve "soft" gives "Cyan,Process,150,Round,15,soft.scrdgc". Numbers keep
// five significant digits, so 133.333 becomes 133.33.
std::string ColourList::Info_Value(const ColourElement& e)
{
    const std::string dgc = e.dgc.value_or(std::string());
    const char* name = e.name ? e.name->c_str() : "";
    const char* group = e.group ? e.group->c_str() : "";
    const char* dot = e.dotShape ? e.dotShape->c_str() : "";
    if (dgc.empty() || dgc == "<None>")
        return formatC("%s,%s,%.5g,%s,%.5g,%s", name, group, e.linesPerInch, dot, e.angle, "<None>");
    // The extension is added only when the name has no dot anywhere; "soft.v2" is written
    // unchanged.
    if (dgc.find('.') == std::string::npos)
        return formatC("%s,%s,%.5g,%s,%.5g,%s.scrdgc", name, group, e.linesPerInch, dot, e.angle, dgc.c_str());
    return formatC("%s,%s,%.5g,%s,%.5g,%s", name, group, e.linesPerInch, dot, e.angle, dgc.c_str());
}

bool ColourList::Write(RDB* db, const std::string& topic) const
{
    if (elements_.empty())
        return true;
    // The count includes unnamed colours, and the item numbers follow the position in the list.
    // With the second of three colours unnamed, the items are ColorInfo1 and ColorInfo3.
    bool ok = addItem(db, topic, "NrOutputColors", formatC("%d", count()));
    for (int i = 1; i <= count(); ++i) {
        const auto& e = elements_[static_cast<std::size_t>(i - 1)];
        if (!e.name)
            continue;
        const Text value = localToUtf8(Info_Value(e));
        // The call stands before && ok, so the remaining items are still added after one was
        // refused.
        ok = addItem(db, topic, formatC("%s%d", "ColorInfo", i).c_str(), value.value_or(std::string())) && ok;
    }
    return ok;
}

// ---- paper and device record

const char* PaperRecord::Unit_Name(int unit)
{
    switch (unit) {
    case 0: return "mm";
    case 1: return "cm";
    case 2: return "inch";
    default: return nullptr;
    }
}

// Ignores case and gives -1 for a text that is no unit; Unit_Name is the one table for both
// directions.
int PaperRecord::Unit_Of(const std::string& name)
{
    for (int u = 0; u <= 2; ++u)
        if (equalsCi(name, Unit_Name(u)))
            return u;
    return -1;
}

// The key is tested before the value, so a foreign key gives 1 even with an empty value. Callers
// can thus offer it every item of a section.
int PaperRecord::Apply_Key(const std::string& key, const std::string& value)
{
    const bool known = equalsCi(key, "Device Width") || equalsCi(key, "Device Height")
                       || equalsCi(key, "Device Dimension Units") || equalsCi(key, "Paper Tray Selection")
                       || equalsCi(key, "Paper Feed") || equalsCi(key, "Paper Selection Mode")
                       || equalsCi(key, "Paper Format");
    if (!known)
        return 1;
    // An empty value is refused before it can overwrite a stored width, height or text.
    if (value.empty())
        return -1;
    if (equalsCi(key, "Device Width"))
        width = leadingDouble(value);
    else if (equalsCi(key, "Device Height"))
        height = leadingDouble(value);
    else if (equalsCi(key, "Device Dimension Units")) {
        // An unknown unit is still applied: unit becomes -1 and status 1, while the result stays
        // 0. Write then leaves the units item out.
        unit = Unit_Of(value);
        if (unit < 0)
            status = 1;
    } else if (equalsCi(key, "Paper Tray Selection"))
        tray = value;
    else if (equalsCi(key, "Paper Feed")) {
        // A value that is neither text keeps the present feed; the selection mode below works the
        // same way.
        if (equalsCi(value, "Roll Fed"))
            feed = 0;
        else if (equalsCi(value, "Sheet Fed"))
            feed = 1;
    } else if (equalsCi(key, "Paper Selection Mode")) {
        if (equalsCi(value, "Paper Custom Size"))
            selection = 1;
        else if (equalsCi(value, "Paper Standard Size"))
            selection = 0;
    } else if (equalsCi(key, "Paper Format"))
        format = value;
    return 0;
}

bool PaperRecord::Write(RDB* db, const std::string& topic) const
{
    bool ok = true;
    // The tray is written only when it has a text, since an empty value would be refused on
    // reading.
    if (tray && !tray->empty())
        ok = addItem(db, topic, "Paper Tray Selection", localToUtf8(tray).value_or(std::string())) && ok;
    ok = addItem(db, topic, "Paper Feed", feed ? "Sheet Fed" : "Roll Fed") && ok;
    ok = addItem(db, topic, "Paper Selection Mode", selection == 1 ? "Paper Custom Size" : "Paper Standard Size") && ok;
    // A missing or empty format is written as "Job", so the item never has an empty value for this
    // reason.
    const std::string shownFormat = (format && !format->empty()) ? localToUtf8(format).value() : std::string("Job");
    ok = addItem(db, topic, "Paper Format", shownFormat) && ok;
    ok = addItem(db, topic, "Device Width", formatC("%g", width)) && ok;
    ok = addItem(db, topic, "Device Height", formatC("%g", height)) && ok;
    if (const char* u = Unit_Name(unit))
        ok = addItem(db, topic, "Device Dimension Units", u) && ok;
    return ok;
}

// Takes the height before the width. Units above 2 are refused with nothing changed; a negative
// unit is stored as unknown.
int PaperRecord::Set_Dimensions(double h, double w, int u)
{
    if (u > 2)
        return -1;
    height = h;
    width = w;
    unit = u;
    dimensionsSet = true;
    return 0;
}

// A format also counts as setting the dimensions, although width and height stay as they are.
int PaperRecord::Set_Format(const char* f)
{
    if (!f || !*f)
        return -1;
    format = f;
    dimensionsSet = true;
    return 0;
}

// Other values fall back to 0, roll fed, not to the member's initial value of 1.
void PaperRecord::Set_Feed(int f) { feed = (f == 0 || f == 1) ? f : 0; }

int PaperRecord::Set_Tray(const char* t)
{
    if (!t || !*t)
        return -1;
    tray = t;
    return 0;
}

namespace {

// Converts by way of millimetres: 8.5 inch to centimetres is 8.5 * 25.4 = 215.9, then 21.59. A
// negative target returns the stored number unconverted, and a target above 2 gives -1.0. A source
// unit other than 1 or 2 is taken as millimetres.
double convert(double value, int from, int to)
{
    if (to < 0 || to == from)
        return value;
    if (to > 2)
        return -1.0;
    double mm = value;
    if (from == 1)
        mm = value * 10.0;
    else if (from == 2)
        mm = value * 25.4;
    if (to == 1)
        return mm / 10.0;
    if (to == 2)
        return mm / 25.4;
    return mm;
}

} // namespace

double PaperRecord::Get_Width(int u) const { return convert(width, unit, u); }
double PaperRecord::Get_Height(int u) const { return convert(height, unit, u); }

// Zero dimensions in millimetres count as set, so dimensionsSet becomes true here and not false.
void PaperRecord::Reset_Dimensions()
{
    width = 0.0;
    height = 0.0;
    unit = 0;
    dimensionsSet = true;
}

} // namespace ttc
