// An output module for the tests: writes nothing, keeps a journal of the
// calls it gets, the dictionaries' values and the logical names it reads
// through the renderer's parameter table while it opens and starts.
#include "dotsim/ColorConversion.h"
#include "dotsim/ParameterServices.h"

#include "Imported/anydict/AnyDict.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<std::string> gJournal;
std::string gFailAt, gThrowAt, gVersion;
double gDpi = 0;
bool gWriteOutput = false;
ParameterServices* gServices = nullptr;
CStringKeyDict* gJobSettings = nullptr;
std::vector<unsigned char> gBytes;
std::vector<ScanLine> gLines;
int gPlanes = 0, gWidth = 0;

// The names a module of this kind reads while it starts.
const char* const kNames[] = {"OUTPUT", "OUTDIR", "OCOMPRESS", "SPLITSEP", "PDF_OPEN_PASSWD", "PPDOptions", "DUPLEX"};

int step(const std::string& name, const std::string& detail = "")
{
    gJournal.push_back(detail.empty() ? name : name + " " + detail);
    if (name == gThrowAt)
        throw std::runtime_error("journal module threw");
    return name == gFailAt ? 5 : 0;
}

std::string namesSeen()
{
    std::string out;
    for (const char* n : kNames) {
        char v[256] = "";
        const int found = gServices && gServices->getStringParameterN(n, v, sizeof v);
        out += std::string(out.empty() ? "" : " ") + n + "=" + (found ? v : "-");
    }
    return out;
}

std::string describe(const CStringKeyDict& d)
{
    std::string out;
    for (const auto& [key, value] : d.items()) {
        out += out.empty() ? "" : " ";
        out += key + "=";
        switch (value.kind()) {
        case CUnivType::Text: out += value.text(); break;
        case CUnivType::Integer: out += std::to_string(value.integer()); break;
        case CUnivType::Real: {
            char t[64];
            std::snprintf(t, sizeof t, "%g", value.real());
            out += t;
            break;
        }
        case CUnivType::List:
            if (value.list().empty())
                out += "[]";
            else if (value.list()[0].kind() == CUnivType::Text)
                out += "[" + value.list()[0].text() + "]";
            else
                out += "[" + std::to_string(value.list().size()) + " dictionaries]";
            break;
        default: out += "?";
        }
    }
    return out;
}

} // namespace

MODULE_EXPORT int qrnout_open(ParameterServices* services, int* a, int* b, CDictContainer** settings,
                              CDictContainerFactory* factory)
{
    gServices = services;
    *a = 0;
    *b = 0;
    CDictContainer* c = factory->create("jobsettings");
    gJobSettings = c->dict();
    *settings = c;
    return step("open", namesSeen());
}

MODULE_EXPORT int qrnout_close()
{
    gJobSettings = nullptr;
    return step("close");
}

MODULE_EXPORT int qrnout_jobsettings()
{
    if (gDpi > 0 && gJobSettings)
        (*gJobSettings)["dpi_v"] = gDpi;
    return step("jobsettings");
}

MODULE_EXPORT int qrnout_startjob(CDictContainer* c)
{
    gPlanes = 0;
    if (gWriteOutput && gServices) {
        // The file a module of this kind begins when its job starts.
        char folder[1024] = "", name[256] = "";
        gServices->getStringParameterN("OUTDIR", folder, sizeof folder);
        gServices->getStringParameterN("OUTPUT", name, sizeof name);
        if (FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
            std::fputs("begun", f);
            std::fclose(f);
        }
    }
    return step("startjob", c->name() + ": " + describe(*c->dict()) + " | " + namesSeen());
}

MODULE_EXPORT int qrnout_endjob() { return step("endjob"); }

MODULE_EXPORT int qrnout_startpage(CDictContainer* c)
{
    gWidth = int(c->dict()->at("width").integer());
    return step("startpage", c->name() + ": " + describe(*c->dict()));
}

MODULE_EXPORT int qrnout_endpage() { return step("endpage"); }

MODULE_EXPORT int qrnout_startseparations(CDictContainer* c)
{
    const CStringKeyDict& info = *c->dict();
    gPlanes = info.contains("planes")        ? int(info.at("planes").integer())
              : info.contains("separations") ? int(info.at("separations").list().size())
                                             : 1;
    gBytes.assign(size_t(gPlanes) * size_t(gWidth), 0xAB);
    gLines.assign(size_t(gPlanes), ScanLine{nullptr, 1});
    for (int p = 0; p < gPlanes; ++p)
        gLines[size_t(p)].data = gBytes.data() + size_t(p) * size_t(gWidth);
    return step("startseparations", c->name() + ": " + describe(*c->dict()));
}

MODULE_EXPORT int qrnout_endseparations() { return step("endseparations"); }

MODULE_EXPORT int qrnout_newscan(ScanLine** lines)
{
    *lines = gLines.data();
    return step("newscan");
}

MODULE_EXPORT int qrnout_putscan(ScanLine* lines)
{
    std::string detail;
    for (int p = 0; p < gPlanes; ++p) {
        bool clear = true;
        for (int i = 0; i < gWidth; ++i)
            clear = clear && lines[p].data[i] == 0;
        detail += std::string(detail.empty() ? "" : " ") + (lines[p].inked ? "inked" : "blank") + (clear ? "0" : "x");
    }
    return step("putscan", detail);
}

MODULE_EXPORT int qrnout_get_param(const char* name, void* value)
{
    if (std::strcmp(name, "version") == 0) {
        step("get_param version");
        if (gVersion.empty())
            return 0;
        std::snprintf(static_cast<char*>(value), 256, "%s", gVersion.c_str());
        return 1;
    }
    step(std::string("get_param ") + name + (value ? " set" : " none"));
    return 1;
}

// ---- for the tests
MODULE_EXPORT void JournalModule_reset(const char* failAt, const char* throwAt, double dpi, const char* version)
{
    gJournal.clear();
    gFailAt = failAt ? failAt : "";
    gThrowAt = throwAt ? throwAt : "";
    gDpi = dpi;
    gVersion = version ? version : "";
}

// Whether the module begins the job's output file when the job starts.
MODULE_EXPORT void JournalModule_writeOutput(int on) { gWriteOutput = on != 0; }

MODULE_EXPORT int JournalModule_count() { return int(gJournal.size()); }

MODULE_EXPORT const char* JournalModule_entry(int i)
{
    return i >= 0 && size_t(i) < gJournal.size() ? gJournal[size_t(i)].c_str() : nullptr;
}
