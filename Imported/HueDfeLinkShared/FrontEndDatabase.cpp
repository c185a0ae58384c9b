// The front end's presses and configurations: read from and saved to the
// file "dfe/frontend.ini" of a colour-settings folder.
#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"
#include "Imported/HueDfeLinkShared/LinkState.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace {

// Goes by the leading number alone: "1" is true, while "0", an empty value and words such as
// "true" or "yes" are all false, since atoi gives 0 for them.
bool flag(const std::string& v) { return std::atoi(v.c_str()) != 0; }

// Looks the key up in two tables of member pointers, texts first and then switches; the keys that
// need parsing follow. A key found nowhere goes to p.other, from which CMSDFE_FrontEndText writes
// it back, so saving keeps press keys that this code doesn't know. A new plain text or switch
// needs a row here and a line in CMSDFE_FrontEndText.
void readPressKey(CMSDFE_FrontEndPress& p, const std::string& key, const std::string& value)
{
    CMSDFEPressInfo& i = p.info;
    // clang-format off
    const std::pair<const char*, std::string CMSDFEPressInfo::*> texts[] = {
        {"name", &CMSDFEPressInfo::pressName}, {"model", &CMSDFEPressInfo::model},
        {"variant", &CMSDFEPressInfo::modelVariant}, {"pressserver", &CMSDFEPressInfo::pressServerName},
        {"vendor", &CMSDFEPressInfo::vendor}, {"dfeserver", &CMSDFEPressInfo::dfeServerName},
        {"hotfolder", &CMSDFEPressInfo::hotFolderUrl}};
    const std::pair<const char*, bool CMSDFEPressInfo::*> flags[] = {
        {"white", &CMSDFEPressInfo::whiteUnderprint}, {"doublestrike", &CMSDFEPressInfo::doubleStrike},
        {"magentaone", &CMSDFEPressInfo::magentaOne}, {"inklimitation", &CMSDFEPressInfo::inkLimitation},
        {"inline", &CMSDFEPressInfo::inlineMeasurement}, {"rotation", &CMSDFEPressInfo::rotation},
        {"epm", &CMSDFEPressInfo::epm}, {"mirror", &CMSDFEPressInfo::mirror}};
    // clang-format on
    for (const auto& [name, member] : texts)
        if (key == name) {
            i.*member = value;
            return;
        }
    for (const auto& [name, member] : flags)
        if (key == name) {
            i.*member = flag(value);
            return;
        }
    std::istringstream in(value);
    if (key == "defaultsize")
        in >> i.defaultFirst >> i.defaultSecond;
    else if (key == "limit") {
        // The substrate name comes last because it may hold blanks: "300 400 Gloss Coated" gives
        // 300, 400 and, after trimming, "Gloss Coated". A value without a name or with a bad
        // number is ignored, and a repeated substrate keeps its last limits.
        double first = 0.0, second = 0.0;
        std::string substrate;
        if (in >> first >> second && std::getline(in, substrate))
            i.substrateLimits[CMSDFE_Trim(substrate)] = {first, second};
    } else if (key == "inkstations") {
        // Bars part the stations and blanks the inks: "C M Y K | C M Y K O V" gives two stations
        // of four and six inks. Stations are appended, so a second inkstations key adds to the
        // first; an empty value adds none.
        std::string list;
        while (std::getline(in, list, '|')) {
            std::istringstream inks(list);
            std::vector<std::string> station;
            for (std::string ink; inks >> ink;)
                station.push_back(ink);
            i.inkStations.push_back(station);
        }
    } else if (key == "current")
        p.current = std::atoi(value.c_str());
    else
        p.other.emplace_back(key, value);
}

// Unlike a press's keys, unknown ones are dropped here and don't come back on saving. The key
// inksetnumbering never gets this far: CMSDFE_ReadFrontEnd takes it out first.
void readConfigurationKey(CMSDFE_FrontEndConfiguration& c, const std::string& key, const std::string& value)
{
    if (key == "inkset")
        c.spec.inkSet = std::atoi(value.c_str());
    else if (key == "substrate")
        c.spec.substrate = value;
    else if (key == "screening")
        c.spec.screening = value;
    else if (key == "inktype")
        c.spec.inkType = value;
    else if (key == "profile")
        c.profile = value;
    else if (key == "inklimit")
        c.inkLimit = value;
    else if (key == "mirror")
        c.preferences.mirror = flag(value);
    else if (key == "magentaone")
        c.preferences.magentaOne = flag(value);
    else if (key == "white")
        c.preferences.whiteUnderprint = flag(value);
    else if (key == "rotation")
        c.preferences.rotation = std::atoi(value.c_str());
}

// Default stream format: up to six significant digits and no trailing zeros, so 330.0 is written
// as "330" and 330.2 as "330.2".
std::string number(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

// Never returns null; the caller owns the result and frees it with CMSDFE_FreeFrontEnd. The path
// is kept in the front end because CMSDFE_Save writes back to it. Parsing is lenient: lines that
// are neither a section header nor a key with "=" are skipped.
CMSDFE_FrontEnd* CMSDFE_ReadFrontEnd(const std::string& file)
{
    auto* frontEnd = new CMSDFE_FrontEnd;
    frontEnd->file = file;
    // What is no regular file reads as a front end without presses.
    std::string text, why;
    WideFile::ReadRegularFile(file, 16 << 20, text, why);
    std::istringstream in(text);
    // At most one of these is set, naming the section that takes the key lines. Each header clears
    // both and takes a fresh pointer after its emplace_back, so no pointer is used once its
    // container has grown.
    CMSDFE_FrontEndPress* press = nullptr;
    CMSDFE_FrontEndConfiguration* configuration = nullptr;
    // Per configuration, the numbering its ink set was written in.
    std::vector<int> numberings;
    for (std::string line; std::getline(in, line);) {
        line = CMSDFE_Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // Front and back differ here, so the line has at least two characters and size() - 2 can't
        // wrap. A section of another kind leaves both pointers null, and its keys are ignored.
        if (line.front() == '[' && line.back() == ']') {
            const std::string section = line.substr(1, line.size() - 2);
            press = nullptr;
            configuration = nullptr;
            if (section.rfind("press ", 0) == 0) {
                frontEnd->presses.emplace_back();
                press = &frontEnd->presses.back();
                press->id = CMSDFE_Trim(section.substr(6));
            } else if (section.rfind("configuration ", 0) == 0) {
                const std::string rest = CMSDFE_Trim(section.substr(14));
                // Split at the last blank, because a press identifier may itself hold blanks: "WS
                // 1 2" is configuration 2 of press "WS 1". Without a blank there is no CMS id, and
                // the section is skipped.
                const auto blank = rest.find_last_of(' ');
                if (blank != std::string::npos) {
                    frontEnd->configurations.emplace_back();
                    configuration = &frontEnd->configurations.back();
                    configuration->pressId = CMSDFE_Trim(rest.substr(0, blank));
                    configuration->cmsId = std::atoi(rest.c_str() + blank + 1);
                    // Pushed together with the configuration so that both lists keep the same
                    // index; 0 stands when the section has no inksetnumbering key.
                    numberings.push_back(0);
                }
            }
            continue;
        }
        // Only the first "=" parts key from value, so a value such as a hot folder URL may hold
        // more of them.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = CMSDFE_Trim(line.substr(0, eq)), value = CMSDFE_Trim(line.substr(eq + 1));
        if (press)
            readPressKey(*press, key, value);
        else if (configuration && key == "inksetnumbering")
            numberings.back() = std::atoi(value.c_str());
        else if (configuration)
            readConfigurationKey(*configuration, key, value);
    }
    // Converted only after the whole file is read, because the numbering may stand below the ink
    // set it applies to, as it does in the text CMSDFE_FrontEndText writes. Converting while
    // reading inkset would still see numbering 0.
    for (std::size_t i = 0; i < frontEnd->configurations.size() && i < numberings.size(); ++i) {
        int& inkSet = frontEnd->configurations[i].spec.inkSet;
        inkSet = TIDB_InkSetOfStoredNumber(inkSet, numberings[i]);
    }
    return frontEnd;
}

void CMSDFE_FreeFrontEnd(CMSDFE_FrontEnd* frontEnd) { delete frontEnd; }

// The counterpart of CMSDFE_ReadFrontEnd: a key written here must be one the reader knows, in the
// same form. Switches come out as 0 or 1, which flag() reads. Ink sets are stamped with the
// current numbering, since the reader has already converted them. The press fields text8, values
// and texts1 to texts3 are neither read nor written.
std::string CMSDFE_FrontEndText(const CMSDFE_FrontEnd& f)
{
    std::ostringstream out;
    for (const auto& p : f.presses) {
        const CMSDFEPressInfo& i = p.info;
        out << "[press " << p.id << "]\n"
            << "name = " << i.pressName << "\nmodel = " << i.model << "\nvariant = " << i.modelVariant
            << "\npressserver = " << i.pressServerName << "\nvendor = " << i.vendor
            << "\ndfeserver = " << i.dfeServerName << "\nhotfolder = " << i.hotFolderUrl
            << "\ndefaultsize = " << number(i.defaultFirst) << ' ' << number(i.defaultSecond)
            << "\nwhite = " << i.whiteUnderprint << "\ndoublestrike = " << i.doubleStrike
            << "\nmagentaone = " << i.magentaOne << "\ninklimitation = " << i.inkLimitation
            << "\ninline = " << i.inlineMeasurement << "\nrotation = " << i.rotation << "\nepm = " << i.epm
            << "\nmirror = " << i.mirror << "\ninkstations =";
        // "inkstations =" ends without a blank, so each ink and each bar brings its own: two
        // stations come out as " C M Y K | C M Y K O V".
        for (std::size_t s = 0; s < i.inkStations.size(); ++s) {
            out << (s ? " |" : "");
            for (const auto& ink : i.inkStations[s])
                out << ' ' << ink;
        }
        out << '\n';
        // The limits sit in a map, so they are written sorted by substrate name, not in the order
        // of the file read.
        for (const auto& [substrate, limit] : i.substrateLimits)
            out << "limit = " << number(limit.first) << ' ' << number(limit.second) << ' ' << substrate << '\n';
        out << "current = " << p.current << '\n';
        for (const auto& [k, v] : p.other)
            out << k << " = " << v << '\n';
        out << '\n';
    }
    for (const auto& c : f.configurations) {
        out << "[configuration " << c.pressId << ' ' << c.cmsId << "]\n"
            << "inkset = " << c.spec.inkSet << "\ninksetnumbering = " << TIDB_INKSET_NUMBERING
            << "\nsubstrate = " << c.spec.substrate << "\nscreening = " << c.spec.screening
            << "\ninktype = " << c.spec.inkType << "\nprofile = " << c.profile << "\ninklimit = " << c.inkLimit
            << "\nmirror = " << c.preferences.mirror << "\nmagentaone = " << c.preferences.magentaOne
            << "\nwhite = " << c.preferences.whiteUnderprint << "\nrotation = " << c.preferences.rotation << "\n\n";
    }
    return out.str();
}

// The standard pointer made here never deletes the library: its deleter holds a copy of the boost
// pointer and lets go of it when the last standard copy is gone. Thus both kinds of pointer share
// one lifetime.
CMSDFE_Link* CMSDFE_Init(const boost::shared_ptr<TCMSLibrary>& library, int ioMode)
{
    if (!library) {
        error_set("CMSDFE_Init: no colour library");
        return nullptr;
    }
    // The link keeps the library alive through its own kind of pointer.
    std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
    // The type of shared selects the overload of DfeLink.cpp, which refuses a negative ioMode; the
    // database is then not read. Otherwise the link owns the front end, and CMSDFE_End frees it.
    CMSDFE_Link* link = CMSDFE_Init(shared, ioMode);
    if (link)
        link->frontEnd = CMSDFE_ReadFrontEnd(library->cmsFolder + "/dfe/frontend.ini");
    return link;
}

// Every lookup below goes through here, which is how a null link turns into their "not found"
// results without a check of its own in each function.
CMSDFE_FrontEnd* CMSDFE_FrontEndOf(CMSDFE_Link* link) { return link ? link->frontEnd : nullptr; }

// Returns a pointer into the link's own data, so writes through it change what CMSDFE_Save stores,
// and it must not outlive the link. If two sections carry the same identifier, the first one wins.
CMSDFE_FrontEndPress* CMSDFE_FrontEndPressOf(CMSDFE_Link* link, const std::string& pressId)
{
    if (CMSDFE_FrontEnd* f = CMSDFE_FrontEndOf(link))
        for (auto& p : f->presses)
            if (p.id == pressId)
                return &p;
    return nullptr;
}

// Both parts must match, as a CMS id counts only within its press: "WS-1 2" and "WS-2 2" are
// different configurations. Of duplicates the first is found.
CMSDFE_FrontEndConfiguration* CMSDFE_FrontEndConfigurationOf(CMSDFE_Link* link, const std::string& pressId, int cmsId)
{
    if (CMSDFE_FrontEnd* f = CMSDFE_FrontEndOf(link))
        for (auto& c : f->configurations)
            if (c.pressId == pressId && c.cmsId == cmsId)
                return &c;
    return nullptr;
}

// The arguments are checked before the list is cleared, so a failed call leaves it as it was. A
// front end without presses is a success with an empty list.
int CMSDFE_GetListOfPresses(CMSDFE_Link* link, std::vector<std::string>* pressIds)
{
    CMSDFE_FrontEnd* f = CMSDFE_FrontEndOf(link);
    if (!f || !pressIds)
        return -1;
    pressIds->clear();
    for (const auto& p : f->presses)
        pressIds->push_back(p.id);
    return 0;
}

int CMSDFE_GetPressInfo(CMSDFE_Link* link, std::string pressId, CMSDFEPressInfo* info)
{
    const CMSDFE_FrontEndPress* p = CMSDFE_FrontEndPressOf(link, pressId);
    if (!p || !info)
        return -1;
    *info = p->info;
    return 0;
}

std::vector<int> CMSDFE_GetListOfCMSIDs(CMSDFE_Link* link, std::string pressId)
{
    std::vector<int> ids;
    if (CMSDFE_FrontEnd* f = CMSDFE_FrontEndOf(link))
        for (const auto& c : f->configurations)
            if (c.pressId == pressId)
                ids.push_back(c.cmsId);
    return ids;
}

// Gives the value as stored; only CMSDFE_SetCurrentCMSID checks that such a configuration exists.
int CMSDFE_GetCurrentCMSID(CMSDFE_Link* link, std::string pressId)
{
    const CMSDFE_FrontEndPress* p = CMSDFE_FrontEndPressOf(link, pressId);
    return p ? p->current : -1;
}

// The -1 is tested before the lookup, as no configuration need exist for it. A refused id leaves
// the current one unchanged.
int CMSDFE_SetCurrentCMSID(CMSDFE_Link* link, std::string pressId, int cmsId)
{
    CMSDFE_FrontEndPress* p = CMSDFE_FrontEndPressOf(link, pressId);
    if (!p || (cmsId != -1 && !CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId)))
        return -1;
    p->current = cmsId;
    return 0;
}

int CMSDFE_Save(CMSDFE_Link* link)
{
    CMSDFE_FrontEnd* f = CMSDFE_FrontEndOf(link);
    if (!f)
        return -1;
    const auto slash = f->file.find_last_of('/');
    // Makes only the last folder of the path; the one above it must exist. The result is ignored
    // because mkdir also fails when the folder is already there, and a real failure shows in the
    // write that follows.
    if (slash != std::string::npos)
        ::mkdir(f->file.substr(0, slash).c_str(), 0755);
    if (!huecore::writeFileAtomically(f->file, CMSDFE_FrontEndText(*f))) {
        error_set(("CMSDFE_Save: cannot write '" + f->file + "'").c_str());
        return -1;
    }
    return 0;
}

// An unknown configuration gives a default spec, recognisable by its ink set of -1.
CMSDFEConfigSpec CMSDFE_GetConfigSpec(CMSDFE_Link* link, std::string pressId, int cmsId)
{
    const CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return c ? c->spec : CMSDFEConfigSpec();
}

std::string CMSDFE_GetFullPressName(CMSDFE_Link* link, const std::string& pressId, int cmsId)
{
    const CMSDFE_FrontEndPress* p = CMSDFE_FrontEndPressOf(link, pressId);
    const CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return p && c ? p->info.pressName + " (" + c->spec.substrate + ")" : std::string();
}

// Empty both for an unknown configuration and for one without a profile; callers can't tell the
// two apart. CMSDFE_GetInkLimit behaves alike.
std::string CMSDFE_GetProfile(CMSDFE_Link* link, const std::string& pressId, int cmsId)
{
    const CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return c ? c->profile : std::string();
}

std::string CMSDFE_GetInkLimit(CMSDFE_Link* link, const std::string& pressId, int cmsId)
{
    const CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return c ? c->inkLimit : std::string();
}

// Line breaks are refused because the database holds one key a line: the part after a break would
// be read back as a line of its own. An empty name is accepted and clears the profile.
int CMSDFE_SetProfile(CMSDFE_Link* link, const std::string& pressId, int cmsId, const std::string& name)
{
    CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    if (!c || name.find_first_of("\r\n") != std::string::npos)
        return -1;
    c->profile = name;
    return 0;
}

int CMSDFE_SetInkLimit(CMSDFE_Link* link, const std::string& pressId, int cmsId, const std::string& name)
{
    CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    if (!c || name.find_first_of("\r\n") != std::string::npos)
        return -1;
    c->inkLimit = name;
    return 0;
}

// For an unknown configuration every switch is off and the rotation 0, which looks the same as a
// configuration that has nothing set.
CMSDFEConnect::PrintingPreferences CMSDFE_GetPrintingPreferences(CMSDFE_Link* link, std::string pressId, int cmsId)
{
    const CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return c ? c->preferences : CMSDFEConnect::PrintingPreferences();
}

// Replaces all the preferences at once. To change one, start from what
// CMSDFE_GetPrintingPreferences returns, or the others fall back to their defaults.
int CMSDFE_SetPrintingPreferences(CMSDFE_Link* link, std::string pressId, int cmsId,
                                  CMSDFEConnect::PrintingPreferences preferences)
{
    CMSDFE_FrontEndConfiguration* c = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    if (!c)
        return -1;
    c->preferences = preferences;
    return 0;
}
