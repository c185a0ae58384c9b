// The configuration file: reading both formats, writing the record
// database with its side databases and backups, the version rule.
#include "ttessalinconfig/TConfigArray.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/RecordBaseShared/RecordBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ttc {

namespace {

// Characters of a line without its line end: 249 pass, 250 are refused. readLine takes off a
// carriage return before it measures.
constexpr std::size_t kMaxLine = 249;

// One flag per thread, so a read that tolerates repeated names does not loosen the checks of reads
// on other threads.
thread_local bool tRepeatedNamesRead = false;

// The first name that two of the first count configurations share, or none.
// Names are compared byte for byte (the file's sections are found by them),
// except for trailing blanks: a list would show "Twin" and "Twin " as one.
Text repeatedName(const std::vector<TConfig>& configs, int count)
{
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        const Text& name = configs[static_cast<std::size_t>(i)].configName;
        // For "Twin " the last other character is at 3, so four characters are kept. For a name of
        // blanks only, npos + 1 wraps to 0 and the name counts as empty, so two blank names
        // collide. The text returned is the later name as it stands, with its blanks;
        // configurations without a name are passed over.
        if (name && !names.insert(name->substr(0, name->find_last_not_of(" \t") + 1)).second)
            return name;
    }
    return std::nullopt;
}

// A backup is written whole and synced before the file it keeps is replaced.
bool copyFile(const std::string& from, const std::string& to)
{
    // The source is held whole in memory before the destination is touched, so a failed read
    // leaves an existing destination alone.
    std::string bytes;
    const rdb::ReadResult read = rdb::readFile(from, bytes);
    if (read != rdb::ReadResult::ok) {
        if (read == rdb::ReadResult::missing || ::access(from.c_str(), R_OK) != 0)
            std::printf("Cannot open source file : %s.\n", from.c_str());
        else
            std::fputs("Read Error", stdout);
        return false;
    }
    const auto slash = to.find_last_of('/');
    // A path without a slash is checked against the current folder. The test is on the folder and
    // not on the target, which need not exist yet.
    const std::string folder = slash == std::string::npos ? std::string(".") : to.substr(0, slash + 1);
    if (::access(folder.c_str(), W_OK) != 0) {
        std::printf("Cannot open destination file : %s.\n", to.c_str());
        return false;
    }
    if (rdb::replaceFile(to, bytes) != 0) {
        std::fputs("Write Error", stdout);
        return false;
    }
    return true;
}

bool exists(const std::string& path)
{
    // The error code form does not throw; a path that cannot be examined counts as absent.
    std::error_code ec;
    return fs::exists(path, ec);
}

// The "Driver Settings" side file of a configuration file.
Text sidePathOf(const Text& filePath)
{
    // "/d/conf.dat" gives "/d/confDrvset.drs". A dot that belongs to a folder does not count, so
    // "/a.b/conf" has no side file, and without a path there is none either.
    if (!filePath)
        return std::nullopt;
    const auto dot = filePath->rfind('.');
    const auto sep = filePath->find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::nullopt;
    return filePath->substr(0, dot) + "Drvset.drs";
}

// Lets a unique_ptr own the cursor, so each early return of Read_Text frees it.
struct CursorDeleter
{
    void operator()(RDB_CURSOR* c) const { str_rdb_cursor_free(c); }
};

std::string foldedKey(const std::string& key)
{
    // The cast to unsigned char matters: tolower is undefined for negative values, which plain
    // char can give for bytes above 127.
    std::string folded = key;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// A header key that names a keyline: "Keyline" and one digit from 1 to 9.
bool isKeylineKey(const std::string& key)
{
    // The length test comes first, which makes key[7] valid and shuts out "Keyline10". "Keyline0"
    // fails on the digit.
    return key.size() == 8 && startsWithCi(key, "Keyline") && key[7] >= '1' && key[7] <= '9';
}

// Whether each item of the key adds to what the earlier ones gave (a keyline
// name of the header, a colour of a configuration) rather than replacing it.
bool itemsAdd(const std::string& topic, const std::string& key)
{
    return topic == rdb::kHeaderTopic ? isKeylineKey(key) : startsWithCi(key, "ColorInfo");
}

// A key given twice in one section (the header included; keys compared
// without regard to case, as they are read) is one hand-edited line too
// many, not damage: the items apply in order, so a later value replaces an
// earlier one and a key whose items add adds each. Each repeated key is told
// once, with its section, however often it repeats.
void tellRepeatedKeys(const rdb::Document& doc, const std::string& path)
{
    for (const rdb::Topic& topic : doc.topics) {
        // Holds, for each folded key, how often it came and a pointer to its first spelling. The
        // pointers lead into doc, which does not change here.
        std::map<std::string, std::pair<int, const std::string*>> seen;
        for (const rdb::Item& item : topic.items) {
            auto& [times, first] = seen[foldedKey(item.key)];
            if (++times == 1)
                first = &item.key;
            // Warns on the second occurrence only; a third or fourth finds times at 3 or 4 and
            // stays silent.
            if (times != 2)
                continue;
            std::printf("Warning : configuration file %s: the key %s appears more than once in the section %s; %s\n",
                        path.c_str(), first->c_str(), topic.name.c_str(),
                        itemsAdd(topic.name, item.key) ? "every value is added" : "the last value is used");
        }
    }
}

// A header value as its items give it when applied in order: the last one.
std::optional<std::string> lastHeaderValue(const rdb::Document& doc, const char* key)
{
    // None means the key does not occur, while a key without a value gives an empty text. The
    // caller needs the difference to tell a missing count from an empty one. The header is the
    // first topic of the document.
    std::optional<std::string> value;
    if (doc.topics.empty())
        return value;
    for (const rdb::Item& item : doc.topics.front().items)
        if (equalsCi(item.key, key))
            value = item.value.value_or(std::string());
    return value;
}

// A line of the line format: false at the end, on a read error or for a line
// longer than the format allows (long set).
bool readLine(std::istream& in, std::string& line, bool& tooLong)
{
    // Reset on each call, so after a false result the flag tells a line over the limit from the
    // plain end of the text.
    tooLong = false;
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxLine) {
        tooLong = true;
        return false;
    }
    return true;
}

bool splitLine(const std::string& line, std::string& key, std::string& value)
{
    // Only the first colon separates, so "FileName:C:\out" gives the value "C:\out". Nothing is
    // trimmed. A line without a colon gives false, and the callers pass over it.
    const auto colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    key = line.substr(0, colon);
    value = line.substr(colon + 1);
    return true;
}

} // namespace

bool TConfig_Array::Side_Paths(std::string& driver, std::string& ppd) const
{
    // Fails when the configuration path has no extension. After this test filePath is known to be
    // set, because sidePathOf gives nothing without it.
    const Text side = sidePathOf(filePath);
    if (!side)
        return false;
    driver = *side;
    ppd = *PpdSettings::Database_Path(filePath);
    return true;
}

// ---- reading

int TConfig::Apply_Driver_And_Colour_Items(RDB_CURSOR* cursor, const Text& folder, const Text& sidePath,
                                           const Text& ppdDatabase)
{
    // Reads the section the cursor stands on up to its last item. The caller must have moved the
    // cursor to that section, and afterwards it is ready for the next one.
    char key[256], value[256];
    while (str_get_next_rdb_item(cursor, key, value) == 0) {
        const std::string k = key, v = value;
        // Each item is offered to the record and to the paper in turn. Their results are not
        // looked at, because a key that one of them does not know is normal here.
        Apply_Key(k, v, folder);
        paper.Apply_Key(k, v);
        // Without a folder neither the side file nor the PPD database is passed on, so the
        // settings are offered the item alone.
        if (startsWithCi(k, "DRIVER"))
            driverSettings.Apply_Key(k, v, folder ? sidePath : std::nullopt);
        if (equalsCi(k, "PPD Settings"))
            ppdSettings.Load(std::string(v), folder ? ppdDatabase : std::nullopt);
        // A ColorInfo value is taken apart and replayed as the older colour keys, so that
        // Apply_Key of the colour list is the one place that interprets colours. The fields are
        // name, group, lpi, dot, angle and DGC, in the order Info_Value writes them.
        if (startsWithCi(k, "ColorInfo")) {
            std::vector<std::string> fields;
            std::stringstream parts(v);
            std::string field;
            while (std::getline(parts, field, ','))
                fields.push_back(field);
            // Makes the six indexes below valid: a short value gets empty fields, and surplus
            // fields are dropped.
            fields.resize(6);
            const std::string& name = fields[0];
            const std::string& group = fields[1];
            std::string colourKey = name + "," + group, suffix = colourKey;
            // A process colour is added by its name alone, and the four standard ones are then
            // addressed by letter: "Cyan,Process,150,Round,15,<None>" becomes "ColorName" with
            // "Cyan", then "lpi C" with 150, and so on. Another colour of that group, say Orange,
            // keeps the suffix "Orange,Process".
            if (equalsCi(group, "Process")) {
                colourKey = name;
                static const char* const letters[][2] = {
                    {"Cyan", "C"}, {"Magenta", "M"}, {"Yellow", "Y"}, {"Black", "K"}};
                for (const auto& l : letters)
                    if (name == l[0])
                        suffix = l[1];
            }
            // ColorName has to stay first: the other four keys find the colour only once it is in
            // the list.
            const std::pair<std::string, std::string> items[] = {
                {"ColorName", colourKey},       {"lpi " + suffix, fields[2]}, {"Dot " + suffix, fields[3]},
                {"Angle " + suffix, fields[4]}, {"DGC " + suffix, fields[5]},
            };
            for (const auto& [ik, iv] : items)
                if (colours.Apply_Key(ik, iv) != 0) {
                    std::printf("Error while adding key-value pair %s %s \n", ik.c_str(), iv.c_str());
                    return -1;
                }
        }
    }
    return 0;
}

// Reads one configuration of the line format from where the stream stands and leaves it behind the
// ProoferProfile line, where the next call begins. The position of the stream is thus what ties
// successive calls together.
int TConfig::Read_Text_Items(std::istream& in, const Text& folder)
{
    std::string line;
    bool tooLong = false;
    // The first line must be there and not be empty. This is how a text that ends before all the
    // counted configurations were read is noticed.
    if (!readLine(in, line, tooLong) || line.empty())
        return -1;
    for (;;) {
        std::string key, value;
        if (splitLine(line, key, value)) {
            Apply_Key(key, value, folder);
            paper.Apply_Key(key, value);
            // Only these two driver keys are passed on from the line format, and without a side
            // file.
            if (equalsCi(key, "Drivername") || equalsCi(key, "Driver Version number"))
                driverSettings.Apply_Key(key, value, std::nullopt);
            if (colours.Apply_Key(key, value) != 0) {
                std::printf("Error while adding key-value pair %s %s \n", key.c_str(), value.c_str());
                return -1;
            }
            // ProoferProfile closes a configuration. The test comes after the item was applied, so
            // its own value is not lost.
            if (equalsCi(key, "ProoferProfile"))
                break;
        }
        if (!readLine(in, line, tooLong))
            break;
    }
    // The end of the text may close a configuration without a ProoferProfile line, but an overlong
    // line is a failure.
    return tooLong ? -1 : 0;
}

// Shared by both file formats. Keys it does not know give 0 and are ignored; -1 stops the whole
// read.
int TConfig_Array::Apply_Header_Key(const std::string& key, const std::string& value)
{
    if (equalsCi(key, "Number of configs")) {
        const int n = leadingInt(value);
        if (n < 0)
            return -1;
        count = n;
    } else if (equalsCi(key, "Version Number")) {
        // The version is kept for Write_File, which refuses to write over a file of a higher
        // version.
        fileVersion = leadingDouble(value);
        if (fileVersion < 0) {
            fileVersion = 0.0;
            return -1;
        }
    } else if (equalsCi(key, "Rip Flavour")) {
        const int fileFlavour = leadingInt(value);
        // A list without a flavour takes over that of the file. Otherwise the two must agree:
        // flavour 0 against a file with 3 sets the error and fails, while a negative flavour in
        // the file is accepted.
        if (flavour < 0) {
            flavour = fileFlavour;
        } else if (fileFlavour >= 0 && fileFlavour != flavour) {
            error = kIncompatibleFlavour;
            return -1;
        }
    } else if (equalsCi(key, "Display Units")) {
        displayUnits = value;
    } else if (equalsCi(key, "Offset V")) {
        offsetV = leadingDouble(value);
    } else if (equalsCi(key, "Offset H")) {
        offsetH = leadingDouble(value);
    } else if (equalsCi(key, "Bleed V")) {
        bleedV = leadingDouble(value);
    } else if (equalsCi(key, "Bleed H")) {
        bleedH = leadingDouble(value);
    } else if (isKeylineKey(key)) {
        Add_Keyline(value.c_str());
    }
    return 0;
}

// Takes out the configurations that do not suit the flavour. The index stays put after a removal,
// since the next configuration then stands at the same place; the loop relies on Remove_Config
// lowering count.
int TConfig_Array::Validity_Pass()
{
    for (int i = 0; i < count;) {
        if (configs[static_cast<std::size_t>(i)].Is_Valid_For_Flavour(flavour)) {
            ++i;
            continue;
        }
        if (Remove_Config(i) != 0) {
            std::printf("Error while removing configuration %d\n", i);
            return -1;
        }
    }
    return 0;
}

int TConfig_Array::Read_File()
{
    const std::string path = filePath.value_or(std::string());
    // Recorded before the read, so that a failed read does not leave the entry of an earlier one
    // standing. Write_File decides by this entry whether it may replace the file.
    seen = FileSeen{path};
    std::string text, why;
    rdb::ReadResult read = rdb::ReadResult::missing;
    try {
        if (!path.empty())
            read = rdb::readFile(path, text, &why);
    } catch (const std::bad_alloc&) {
        std::fputs("Unable to allocate memory", stdout);
        return -1;
    }
    // A file that does not exist yet is an empty list and a success. Marking it readable lets
    // Write_File create it later.
    if (read == rdb::ReadResult::missing) {
        std::printf("Error : Can not open tessalin configuration file %s\n", path.c_str());
        count = 0;
        seen->readable = true;
        return 0;
    }
    if (read != rdb::ReadResult::ok) {
        std::printf("File %s could not be read: %s\n", path.c_str(), why.c_str());
        return -1;
    }
    const int result = Read_Text(text, true);
    // Size and hash of the text as it was read let Write_File notice a change by another program
    // in between.
    if (result == 0)
        seen = FileSeen{path, true, true, text.size(), std::hash<std::string>{}(text)};
    return result;
}

// Reads a text in either format into this list. With validity false it only tests whether the text
// can be read: no warnings about repeated keys, and no configuration removed for its flavour.
int TConfig_Array::Read_Text(const std::string& text, bool validity)
{
    const std::string path = filePath.value_or(std::string());
    // The cursor moves forward only in this function: first the header items, then each section
    // with its items. The steps below depend on that order.
    std::unique_ptr<RDB_CURSOR, CursorDeleter> cursor(str_rdb_cursor(text.data(), text.size()));
    const int topics = str_get_nr_of_rdb_topics(cursor.get());
    if (topics == -2) {
        std::printf("Error : configuration file %s is damaged: %s\n", path.c_str(), str_rdb_error(cursor.get()));
        return -1;
    }
    // A text with the record database's first line is never line text:
    // read as such it would give no configurations and the next write would
    // replace the file with an empty list.
    if (!rdb::looksLikeRecordBase(text.data(), text.size())) {
        // A text without the record database's first line is taken as the older line format. count
        // is cleared first, because Read_Lines tests it for 0 and sets it only from the header.
        std::fputs("INFO: Config file is not RDB format\n", stdout);
        count = 0;
        if (Read_Lines(text) != 0)
            return -1;
        return validity ? Validity_Pass() : 0;
    }
    const std::optional<rdb::Document> doc = rdb::parse(text.data(), text.size());
    // Only the reading of the file itself tells of repeats, not the checks
    // of a write.
    if (doc && validity)
        tellRepeatedKeys(*doc, path);
    // The header pass below applies a repeated count in order, so the last
    // one is the count the sections must match.
    const std::optional<std::string> named = doc ? lastHeaderValue(*doc, "Number of configs") : std::nullopt;
    if (!named) {
        std::printf("Unable to get field %s ", "Number of configs");
        return -1;
    }
    count = leadingInt(*named);
    // The named count must equal the sections present. This comes before the allocation below, so
    // the amount of memory asked for is bounded by what the text really holds.
    if (count != topics) {
        std::printf("Error : configuration file %s is damaged: it names %d configurations and holds %d\n", path.c_str(),
                    count, topics);
        count = 0;
        return -1;
    }
    if (count > capacity) {
        const int wanted = count;
        try {
            // Leaves room to grow: 20 configurations ask for 20 * 1.5 - 1 = 29 records. The wanted
            // count is kept aside and put back after the call.
            Reset_Records(static_cast<int>(wanted * 1.5 - 1));
        } catch (const std::bad_alloc&) {
            std::printf("Error: not enough memory to allocate %d configurations \n", wanted - 1);
            count = 0;
            return -1;
        }
        count = wanted;
    }
    char key[256], value[256];
    // Applies the header before a section is opened, so the flavour and the version are known and
    // a wrong flavour ends the read early.
    while (str_get_next_rdb_item(cursor.get(), key, value) == 0) {
        if (Apply_Header_Key(key, value) != 0) {
            std::printf("Error while setting key %s : value %s\n", key, value);
            return -1;
        }
    }
    const Text folder = Folder();
    const Text side = sidePathOf(filePath);
    const Text ppd = PpdSettings::Database_To_Read(filePath);
    char name[256];
    std::set<std::string> sections;
    for (int i = 0; i < count; ++i) {
        // On a failure within the sections count is cut to the configurations read completely so
        // far.
        if (str_get_next_rdb_topic(cursor.get(), name) != 0) {
            count = i;
            return -1;
        }
        // A second section of one name would load as a second configuration
        // of that name and be written back so.
        if (!sections.insert(name).second && !RepeatedNamesRead::active()) {
            std::printf("Error : configuration file %s is damaged: the section %s appears twice\n", path.c_str(), name);
            count = 0;
            return -1;
        }
        if (configs[static_cast<std::size_t>(i)].Apply_Driver_And_Colour_Items(cursor.get(), folder, side, ppd) != 0) {
            count = i;
            return -1;
        }
    }
    // A second check, on the ConfigName items this time. Two sections with different names can
    // still hold the same ConfigName, or names that differ only in trailing blanks.
    if (const Text twice = repeatedName(configs, count); twice && !RepeatedNamesRead::active()) {
        std::printf("Error : configuration file %s is damaged: two configurations are named %s\n", path.c_str(),
                    twice->c_str());
        count = 0;
        return -1;
    }
    // Runs last, because removing a configuration changes count and the positions the loop above
    // relies on.
    return validity ? Validity_Pass() : 0;
}

// Reads the line format only. Unlike Read_File, a file that cannot be read gives 0 here, and the
// failure shows in error; callers must look at both.
int TConfig_Array::Read_Text_File()
{
    const std::string path = filePath.value_or(std::string());
    std::string text, why;
    if (path.empty() || rdb::readFile(path, text, &why) != rdb::ReadResult::ok) {
        std::printf("Error : can not open tessalin configuration file %s\n", path.c_str());
        if (!why.empty())
            std::printf("%s\n", why.c_str());
        error = kPressFailed;
        return 0;
    }
    if (Read_Lines(text) != 0)
        return -1;
    return Validity_Pass();
}

// Goes over the text twice: once through the header up to the first ConfigName to learn the count,
// then from the start again to read the configurations into records of the right number.
int TConfig_Array::Read_Lines(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    bool tooLong = false;
    // An empty text is an empty list and no error. An overlong first line is let through here, so
    // that the loop below meets it again and fails.
    if (!readLine(in, line, tooLong) && !tooLong) {
        std::fputs("Config file is empty \n", stdout);
        return 0;
    }
    // The flags are cleared before the seek, because a stream whose fail bit is set does not move.
    in.clear();
    in.seekg(0);
    for (;;) {
        // Before the first ConfigName an empty line, the end of the text and an overlong line are
        // all damage.
        if (!readLine(in, line, tooLong) || line.empty()) {
            count = 0;
            return -1;
        }
        std::string key, value;
        if (!splitLine(line, key, value))
            continue;
        if (equalsCi(key, "ConfigName"))
            break;
        if (Apply_Header_Key(key, value) != 0) {
            std::printf("Error while setting value %s of key %s\n", value.c_str(), key.c_str());
            count = 0;
            return -1;
        }
        // A file that names 0 configurations has no ConfigName line to wait for, so reading ends
        // here. Without this the loop would run to the end and report damage.
        if (equalsCi(key, "Number of configs") && count == 0)
            return 0;
    }
    // Every configuration takes lines of its own; a larger count is damage.
    const auto lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n')) + 1;
    // Checked before memory is asked for: a text of 40 lines that names 5000 configurations is
    // refused.
    if (count > lines) {
        std::printf("Error : configuration file %s is damaged: it names %d configurations\n",
                    filePath.value_or(std::string()).c_str(), count);
        count = 0;
        return -1;
    }
    if (count > capacity) {
        const int wanted = count;
        try {
            Reset_Records(static_cast<int>(wanted * 1.5));
        } catch (const std::bad_alloc&) {
            std::printf("Error: not enough memory to allocate %d configurations \n", wanted);
            count = 0;
            return -1;
        }
        count = wanted;
    }
    in.clear();
    // Back to the very beginning, not to the first ConfigName. The first configuration therefore
    // passes over the header lines as well, before its own.
    in.seekg(0);
    const Text folder = Folder();
    const int wanted = count;
    for (int i = 0; i < wanted; ++i) {
        // Each record starts fresh, so nothing of an earlier read of this list remains in fields
        // the text does not mention.
        configs[static_cast<std::size_t>(i)] = TConfig();
        if (configs[static_cast<std::size_t>(i)].Read_Text_Items(in, folder) != 0) {
            count = i;
            return -1;
        }
    }
    if (const Text twice = repeatedName(configs, count); twice && !RepeatedNamesRead::active()) {
        std::printf("Error : configuration file %s is damaged: two configurations are named %s\n",
                    filePath.value_or(std::string()).c_str(), twice->c_str());
        count = 0;
        return -1;
    }
    return 0;
}

// Tries the text on a separate list, so this one stays unchanged. Flavour -1 lets the probe take
// over whatever flavour the text names, and the file path is handed on because the folder and the
// side files are derived from it.
bool TConfig_Array::Readable(const std::string& text) const
{
    TConfig_Array probe(3, nullptr, false);
    probe.flavour = -1;
    probe.filePath = filePath;
    probe.Reset_Records(15);
    return probe.Read_Text(text, false) == 0;
}

// ---- writing

int copyPpdToDataFolder(const std::string& source, const Text& folder, const std::string& fileName)
{
    // An absent and an empty folder both fall back to the data folder; if that is unknown as well,
    // nothing is copied.
    Text base = folder;
    if (!base || base->empty()) {
        base = dataFolder();
        if (!base) {
            std::fputs("Error : ZQ_DATA_TESSALIN is unknown !\n", stdout);
            return -1;
        }
    }
    const std::string targetFolder = joinPath(*base, "printers");
    std::error_code ec;
    // A failure here is not looked at, since the copy below then fails too and reports it.
    fs::create_directories(targetFolder, ec);
    const std::string target = joinPath(targetFolder, fileName);
    // A PPD of this name that is already in place is kept and counts as success, so a changed
    // source does not replace it.
    if (ffspec(target.c_str()))
        return 0;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::printf("Error while moving PPD file %s to the Tessalin data directory %s\n", source.c_str(),
                    target.c_str());
        return -1;
    }
    return 0;
}

bool TConfig::Write_Items(RDB* db, std::ostream* driverStream, const std::string& folder,
                          const std::string& ppdDatabase)
{
    // A configuration without a name has no section to be written under. It is passed over with a
    // message and does not fail the other configurations.
    if (!configName) {
        std::fputs("error: configuration has no name \n", stdout);
        return true;
    }
    // An empty text stays empty (the conversion complains about it).
    auto utf8 = [](const Text& t) {
        return t && !t->empty() ? localToUtf8(t).value_or(std::string()) : t.value_or(std::string());
    };
    // The converted name is both the section name and the ConfigName value, so the two agree when
    // the file is read.
    const std::string topic = utf8(configName);
    if (rdb_add_topic(db, nullptr, topic.c_str(), nullptr) != 0)
        return false;
    bool ok = true;
    auto add = [&](const char* key, const std::string& value) {
        // The item is added first and ok is combined afterwards, so one refusal is remembered
        // while the remaining items are still tried. Write_File looks at the result before it
        // flushes.
        ok = rdb_add_item(db, topic.c_str(), key, value.c_str(), 0) == 0 && ok;
    };
    auto addText = [&](const char* key, const Text& t) {
        if (t)
            add(key, utf8(t));
    };
    // Writes the key even when the text is absent, with an empty value, whereas addText leaves the
    // key out.
    auto addUnset = [&](const char* key, const Text& t) { add(key, utf8(t)); };
    // A secret that cannot be protected is not written in another form. It sets ok to false, and
    // Write_File then gives up before the file is replaced.
    auto addSecret = [&](const char* key, const Secret& s) {
        const auto stored = s.storedForm();
        if (!stored) {
            std::printf("Error : the %s of configuration %s cannot be protected; the file is not written\n", key,
                        configName->c_str());
            ok = false;
            return;
        }
        add(key, *stored);
    };
    auto addInt = [&](const char* key, int v) { add(key, formatC("%d", v)); };

    add("ConfigName", topic);
    addUnset("OutputType", outputType);
    if (outputTo >= 0 && outputTo <= 2)
        add("Output to", outputTo == 0 ? "File" : outputTo == 1 ? "Device" : "FTP");
    addUnset("FileName", outputPath);
    // A plain printer name is made into a network name: "Laser" on the computer HOST1 becomes
    // "\\HOST1\Laser". Names that already start with two backslashes, and all names when the
    // computer name is unknown, are written as they are.
    if (prooferName) {
        const std::string& name = *prooferName;
        const std::string computer = computerName();
        if (equalsCi(name, "Not Specified"))
            add("ProoferName", "Not Specified");
        else if ((name.size() < 2 || name.compare(0, 2, "\\\\") != 0) && !computer.empty())
            add("ProoferName", utf8(formatC("\\\\%s\\%s", computer.c_str(), name.c_str())));
        else
            add("ProoferName", utf8(prooferName));
    }
    addText("ProoferType", prooferType);
    addInt("OutputColorSpace", outputColorSpace);
    add("Resolution", formatC("%.5g", resolution));
    if (compression)
        add("Compression", *compression);
    if (encoding)
        add("Encoding", *encoding);
    if (monochrome)
        addInt("Monochrome Output", monochrome);
    if (centrePage)
        add("Centre Page", "1");
    ok = paper.Write(db, topic) && ok;
    // The FTP items, the login and password among them, are written only for output 2. After a
    // switch to another output they are gone from the file with the next write.
    if (outputTo == 2) {
        addUnset("FTP Server", ftpServer);
        addUnset("FTP Path", ftpPath);
        addUnset("FTP Login", ftpLogin);
        addSecret("FTP Password", ftpPassword);
    }
    if (duplex) {
        add("Duplex", "1");
        addInt("Duplex Mode", duplexMode);
    }
    // driverStream is null for flavours above 0, and no driver settings are written then. Missing
    // settings are asked from the printer at this point; if that fails there is a warning, but the
    // write goes on.
    if (Is_Gdi() && driverStream) {
        bool haveSettings = driverSettings.Holds_Settings();
        if (!haveSettings) {
            if (driverSettings.Refresh_From_Printer(prooferName ? prooferName->c_str() : nullptr) == 0)
                haveSettings = true;
            else
                std::printf("Warning: Could not update driver information of the proofer: %s \n",
                            prooferName.value_or(std::string()).c_str());
        }
        if (haveSettings)
            ok = driverSettings.Write(db, topic, *driverStream) && ok;
    }
    if (Is_PostScript() && Has_PPDFileSpec()) {
        Text ppdFolder, ppdFile;
        Split_PPDFileSpec(ppdFolder, ppdFile);
        const std::string file = ppdFile.value_or(std::string());
        // A failed copy does not fail the write, and it is reported only when ZQ_SERVER is set.
        if (copyPpdToDataFolder(*ppdFileSpec, folder.empty() ? std::nullopt : Text(folder), file) != 0
            && !lognamOr("ZQ_SERVER").empty())
            std::fputs("Error while copying PPD file to Tessalin data directory\n", stdout);
        // The extension is looked for anywhere in the name and in two spellings each; "a.Ppd"
        // matches none of them and is written as not found.
        const bool ppdExtension = file.find(".ppd") != std::string::npos || file.find(".PPD") != std::string::npos
                                  || file.find(".p3p") != std::string::npos || file.find(".P3P") != std::string::npos;
        if (ppdExtension) {
            add("PPD Filespec", utf8(std::string(file)));
        } else {
            std::fputs("Warning: no PPD filespec was found\n", stdout);
            add("PPD Filespec", "NoPPDFileSpecFound");
        }
        if (ppdSettingsName) {
            // The name under which the settings are stored joins section and file, such as
            // "Proof_a.ppd". It is cut to 255 bytes, which still fits the 256 byte buffers used
            // for reading, and the record takes over the new name.
            std::string name = topic + "_" + file;
            if (name.size() > 255)
                name.resize(255);
            ppdSettingsName = name;
            add("PPD Settings", name);
            // Saved into the PPD database at once, before the configuration file itself is
            // written. That is why Write_File has to put the database back when a later step
            // fails.
            ppdSettings.Save(ppdSettingsName, ppdDatabase);
        }
    }
    if (Is_Pdf()) {
        addUnset("PDF Version", pdfVersion);
        // A password goes into the file only while its flag is set, as with the FTP items.
        if (pdfOpenRequired) {
            addInt("PDF Open Rqd", pdfOpenRequired);
            addSecret("PDF Open Password", pdfOpenPassword);
        }
        if (pdfPermissionRequired) {
            addInt("PDF Permission Rqd", pdfPermissionRequired);
            addSecret("PDF Permission Password", pdfPermissionPassword);
        }
        if (pdfPrintingAllowed)
            addInt("PDF Printing Allowed", pdfPrintingAllowed);
        if (pdfChangeAllowed)
            addInt("PDF Change Allowed", pdfChangeAllowed);
    }
    if (Is_EPrinter()) {
        const std::pair<const char*, const Text*> server[] = {
            {"PRNResolution", &prnResolution}, {"Manufacturer", &manufacturer}, {"RPFFolder", &rpfFolder},
            {"HalftoneMode", &halftoneMode},   {"InkType", &inkType},           {"MediaType", &mediaType},
            {"PaperTray", &paperTray},         {"QlfFile", &qlfFile},           {"LINTicket", &linTicket},
            {"PRNTicket", &prnTicket},
        };
        for (const auto& [key, field] : server)
            addUnset(key, *field);
        if (ripAndPrint)
            addInt("RipAndPrint", ripAndPrint);
    }
    addText("Refinement", refinement);
    if (inkLimit) {
        // The name is encoded after the conversion to UTF-8. If encoding fails, an empty value is
        // added but ok becomes false, so that value does not reach the file.
        const auto encoded = encodeName(utf8(inkLimit));
        ok = encoded.has_value() && ok;
        add("Ink Limit", encoded.value_or(std::string()));
    }
    // A negative id means none and gets no item; 0 is a valid id and is written.
    if (cmsId >= 0)
        addInt("CMS ID", cmsId);
    if (splitSeparations)
        addInt("Split Separations", splitSeparations);
    if (Is_Type(type::kLumistrand))
        addInt("Tiff Preview", tiffPreview);
    if (Is_Type(type::kHpIndigo)) {
        // For this type the value is fixed at 0, whatever splitPages holds.
        add("Split Pages", "0");
        addUnset("RipTiffPath", ripTiffPath);
        addUnset("PresTiffPath", pressTiffPath);
        add("Indigo Screen", indigoScreen.value_or(std::string()));
        add("Indigo Job LUT", indigoJobLut.value_or(std::string()));
        addInt("Indigo M1", indigoM1);
    } else {
        addInt("Split Pages", splitPages);
    }
    ok = colours.Write(db, topic) && ok;
    if (prooferProfile) {
        const auto encoded = encodeName(utf8(prooferProfile));
        ok = encoded.has_value() && ok;
        add("ProoferProfile", encoded.value_or(std::string()));
    }
    return ok;
}

// Checks that the file may be replaced, backs it up, builds the new content in memory, replaces
// the files and reads the result back. Up to the backup a refusal changes nothing on disk; after
// the replacement a failure brings the earlier file back. Only a complete success clears
// listChanged.
int TConfig_Array::Write_File()
{
    // Writing would put this software's own version number and keys in place of those of a newer
    // file.
    if (fileVersion > kSoftwareVersion) {
        std::fputs("The version number of the configfile is higher \n", stdout);
        std::fputs("than the version of the software to write the configfile\n", stdout);
        std::fputs("In order to not corrupt the configfile, the software will not write the configfile.", stdout);
        return -1;
    }
    if (!filePath || filePath->empty()) {
        std::fputs("Error: name of the config file is not known\n", stdout);
        return -1;
    }
    const std::string path = *filePath;
    const std::string backup = path + "_bakup";
    // Such a file would not read back.
    if (const Text twice = repeatedName(configs, count)) {
        std::printf("Error : the configuration file %s is not written: two configurations are named %s\n", path.c_str(),
                    twice->c_str());
        return -1;
    }
    // One writer at a time, from the check of the file to its backups' removal.
    const rdb::FileLock lock(path);
    std::string current;
    const rdb::ReadResult read = rdb::readFile(path, current);
    // Missing and unreadable are different: a missing file is created, one that is there but
    // cannot be read is left alone.
    const bool hadFile = read != rdb::ReadResult::missing;
    if (read != rdb::ReadResult::ok && hadFile) {
        std::printf("Error : the configuration file %s cannot be read; it is not replaced\n", path.c_str());
        return -1;
    }
    // A file this list has read must still be the same. For another path, as when saving under a
    // new name, there is nothing to compare, so the existing file must at least be readable as a
    // configuration file.
    if (seen && seen->path == path) {
        if (!seen->readable) {
            std::printf("Error : the configuration file %s cannot be read; it is not replaced\n", path.c_str());
            return -1;
        }
        // Existence is compared both ways: a file deleted since the read is refused just like one
        // that has appeared. The size is compared first and spares the hash when it differs.
        if (hadFile != seen->existed
            || (hadFile && (current.size() != seen->size || std::hash<std::string>{}(current) != seen->hash))) {
            std::printf("Error : the configuration file %s was changed by another program since it was read; it is "
                        "not replaced\n",
                        path.c_str());
            return -1;
        }
    } else if (hadFile && !Readable(current)) {
        std::printf("Error : the configuration file %s cannot be read; it is not replaced\n", path.c_str());
        return -1;
    }
    // Must succeed before anything is replaced, because the way back after a failure depends on
    // this copy.
    if (hadFile && !copyFile(path, backup)) {
        std::printf("Error : the configuration file %s cannot be backed up; it is not replaced\n", path.c_str());
        return -1;
    }
    const std::string folder = Folder();
    std::string driverPath, ppdPath;
    std::vector<std::string> sideBackups;
    // The side file is replaced together with the configuration file.
    std::unique_ptr<std::ostringstream> driverStream;
    bool ppdExisted = false;
    // Only flavours up to 0 have side files. For the others ppdPath and driverStream stay empty,
    // and the later steps test for that.
    if (flavour <= 0) {
        if (!Side_Paths(driverPath, ppdPath)) {
            std::printf("Error : Can not open tessalin driversetting configuration file %s\n", path.c_str());
            return -1;
        }
        // Noted before Write_Items can create the database, so that a failed write removes only a
        // database that it made itself.
        ppdExisted = exists(ppdPath);
        // Side files without a backup do not stop the write. The list holds only the copies that
        // were really made, and these are what is put back or removed later.
        for (const std::string& side : {driverPath, ppdPath})
            if (exists(side) && copyFile(side, side + "_bakup"))
                sideBackups.push_back(side + "_bakup");
        driverStream = std::make_unique<std::ostringstream>(std::ios::binary);
    }
    RDB* db = rdb_open();
    rdb_create_rfile(db, path.c_str());
    bool ok = true;
    auto header = [&](const char* key, const std::string& value) {
        ok = rdb_add_item(db, rdb::kHeaderTopic, key, value.c_str(), 0) == 0 && ok;
    };
    header("Number of configs", formatC("%d", count));
    header("Version Number", formatC("%.5g", kSoftwareVersion));
    // A list without a flavour writes none, and reading such a file leaves the reader's own
    // flavour as it is.
    if (flavour >= 0)
        header("Rip Flavour", formatC("%d", flavour));
    if (flavour <= 0 && Has_Lumistrand()) {
        header("Display Units", displayUnits.value_or(std::string()));
        header("Offset V", formatC("%g", offsetV));
        header("Offset H", formatC("%g", offsetH));
        header("Bleed V", formatC("%g", bleedV));
        header("Bleed H", formatC("%g", bleedH));
        header("Number of keylines", formatC("%d", static_cast<int>(keylines.size())));
        for (std::size_t i = 0; i < keylines.size(); ++i)
            header(formatC("%s%d", "Keyline", static_cast<int>(i + 1)).c_str(), keylines[i]);
    }
    const std::string ppdDatabase =
        PpdSettings::Database_Path(filePath).value_or(joinPath(folder, PpdSettings::kFixedDatabaseName));
    // Write_Items stands before && ok, so each configuration is gone through and reports its own
    // problems even after one has failed.
    for (int i = 0; i < count; ++i)
        ok = configs[static_cast<std::size_t>(i)].Write_Items(db, driverStream.get(), folder, ppdDatabase) && ok;
    // The stream is tested before the flush; incomplete driver settings thus stop the write while
    // the old file is still in place.
    if (driverStream)
        ok = ok && !driverStream->fail();
    if (!ok) {
        std::printf("Error : the configuration file %s is not written: a value is too long or cannot be stored\n",
                    path.c_str());
    }
    // The first step that touches the configuration file itself; an earlier failure skips it.
    if (ok && rdb_flush(db) != 0) {
        std::printf("Error : the configuration file %s cannot be written\n", path.c_str());
        ok = false;
    }
    // Remembers that the configuration file is already the new one. ok may still turn false below,
    // and the clean-up must then know whether there is something to take back.
    const bool replaced = ok;
    rdb_close(db);
    // The driver settings follow only after the configuration file was replaced. A failure here
    // leads to the clean-up, which restores the configuration file.
    if (ok && driverStream && rdb::replaceFile(driverPath, driverStream->str()) != 0) {
        std::printf("Error : Can not open tessalin driversetting configuration file %s\n", driverPath.c_str());
        ok = false;
    }
    // The backups go only once the new file reads back as a configuration
    // file; until then what was there before comes back and its backup stays.
    std::string written;
    if (ok && (rdb::readFile(path, written) != rdb::ReadResult::ok || !Readable(written))) {
        std::printf("Error : the configuration file %s does not read back; it is not replaced and its backup %s is "
                    "kept\n",
                    path.c_str(), backup.c_str());
        ok = false;
    }
    if (!ok) {
        // With an earlier file its backup is copied back and also kept. Without one the new file
        // is removed, so the path is again as empty as before.
        if (replaced && hadFile)
            copyFile(backup, path);
        else if (replaced)
            std::remove(path.c_str());
        // The PPD settings were saved configuration by configuration; put
        // back what the unchanged configuration file refers to.
        if (!ppdPath.empty() && !ppdExisted)
            std::remove(ppdPath.c_str());
        // Of the side backups only that of the PPD database is copied back here, and it is deleted
        // only once the copy has succeeded.
        for (const auto& b : sideBackups)
            if (b == ppdPath + "_bakup" && copyFile(b, ppdPath))
                std::remove(b.c_str());
        return -1;
    }
    // From now on the text just written is the known state. Without this a second write of the
    // same list would be taken for a change by another program.
    seen = FileSeen{path, true, true, written.size(), std::hash<std::string>{}(written)};
    listChanged = 0;
    for (const auto& b : sideBackups)
        std::remove(b.c_str());
    if (hadFile)
        std::remove(backup.c_str());
    return 0;
}

// Tolerates repeated names for as long as the object lives. The former value is kept and restored,
// so an inner object that ends does not switch off the tolerance of an outer one. Create and
// destroy it on the same thread, since the flag belongs to the thread.
RepeatedNamesRead::RepeatedNamesRead() : previous(tRepeatedNamesRead) { tRepeatedNamesRead = true; }

RepeatedNamesRead::~RepeatedNamesRead() { tRepeatedNamesRead = previous; }

bool RepeatedNamesRead::active() { return tRepeatedNamesRead; }

} // namespace ttc
