// Output modules: loading by name, the procedure table, the dictionaries of
// the job, page and separation calls, and the module start.
#include "dotsim/OutputModule.h"

#include "dotsim/ColorConversion.h"
#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputLogicalNames.h"
#include "dotsim/ParameterServices.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/anydict/AnyDict.h"

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace dotsim {

namespace {

void* gLibrary = nullptr;
CDictContainerFactory* gFactory = nullptr;

// "X.dll" (or "X") as a library file: libX.so in the folder of the renderer
// when it is there, else for the normal search path. Empty for a name that
// carries a folder: a configuration names modules, never paths.
std::string libraryFile(const char* name)
{
    if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\'))
        return {};
    std::string base = name;
    if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".dll") == 0)
        base.resize(base.size() - 4);
    if (base.empty() || base == "." || base == "..")
        return {};
    const std::string file = "lib" + base + ".so";
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFile), &info) && info.dli_fname) {
        const std::string self = info.dli_fname;
        const size_t slash = self.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = self.substr(0, slash + 1) + file;
            struct stat st;
            if (::stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                return beside;
        }
    }
    return file;
}

template <typename Proc>
bool find(void* library, const char* name, Proc& out, const char* missing)
{
    out = reinterpret_cast<Proc>(dlsym(library, name));
    if (!out)
        logf(FEEDBACK_ERROR, 0, "%s", missing);
    return out != nullptr;
}

// The extensions' logical names resolve to libraries as modules do.
bool resolveExtension(void*, const char* logicalName, char* path, int capacity)
{
    std::string value;
    if (!lognam(logicalName, value) || value.empty())
        return false;
    const std::string file = libraryFile(value.c_str());
    if (file.empty() || file.size() >= size_t(capacity))
        return false;
    std::memcpy(path, file.c_str(), file.size() + 1);
    return true;
}

// Runs a dictionary call of the module on a named container around dict.
int dictionaryCall(QrnoutDictProc proc, const char* name, CStringKeyDict* dict, const char* internalError)
{
    static const CDictContainerFactory fallback;
    const CDictContainerFactory& factory = gFactory ? *gFactory : fallback;
    CDictContainer* container = nullptr;
    int rc = 0;
    try {
        container = factory.wrap(name, dict);
        rc = proc(container);
    } catch (const CUnivBaseException& e) {
        logf(FEEDBACK_ERROR, 0, "%s", e.what());
        rc = kOutputModuleThrew;
    } catch (...) {
        logf(FEEDBACK_ERROR, 0, "%s", internalError);
        rc = kOutputModuleThrew;
    }
    factory.destroy(container);
    return rc;
}

} // namespace

void setOutputDictFactory(CDictContainerFactory* factory) { gFactory = factory; }

CDictContainerFactory* outputDictFactory() { return gFactory; }

int loadOutputModule(OutputModule* module, const OutputJob* settings)
{
    if (!module || !settings)
        return -1;
    std::memset(module, 0, sizeof *module);
    module->word0 = 2;
    module->word1 = 1;
    module->label = "Unknown";
    const std::string file = libraryFile(settings->moduleFile);
    void* library = file.empty() ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        logf(FEEDBACK_ERROR, 0, "Cannot load DLL  %s \n\n", settings->moduleFile);
        return -1;
    }
    // clang-format off
    const bool found =
        find(library, "qrnout_open", module->qrnout_open, "Cannot find adres for procedure  qrnoutopen \n")
        && find(library, "qrnout_close", module->qrnout_close, "Cannot find adres for procedure qrnout_close\n")
        && find(library, "qrnout_jobsettings", module->qrnout_jobsettings, "Cannot find adres for procedure qrnout_jobsettings\n")
        && find(library, "qrnout_startjob", module->qrnout_startjob, "Cannot find adres for procedure qrnout_startjob\n")
        && find(library, "qrnout_endjob", module->qrnout_endjob, "Cannot find adres for procedure qrnout_endjob\n")
        && find(library, "qrnout_startpage", module->qrnout_startpage, "Cannot find adres for procedure qrnout_startpage\n")
        && find(library, "qrnout_endpage", module->qrnout_endpage, "Cannot find adres for procedure qrnout_endpage\n")
        && find(library, "qrnout_startseparations", module->qrnout_startseparations, "Cannot find address for procedure qrnout_startseparations\n")
        && find(library, "qrnout_endseparations", module->qrnout_endseparations, "Cannot find address for procedure qrnout_endseparations\n")
        && find(library, "qrnout_newscan", module->qrnout_newscan, "Cannot find adres for procedure qrnout_newscan\n")
        && find(library, "qrnout_putscan", module->qrnout_putscan, "Cannot find adres for procedure qrnout_putscan\n")
        && find(library, "qrnout_get_param", module->qrnout_get_param, "Cannot find adres for procedure qrnout_get_param\n");
    // clang-format on
    if (!found) {
        dlclose(library);
        return -2;
    }
    if (gLibrary && gLibrary != library)
        dlclose(gLibrary);
    gLibrary = library;
    return 0;
}

void unloadOutputModule(OutputModule* module, const OutputJob* settings)
{
    if (module)
        std::memset(module, 0, sizeof *module);
    if (settings && strcasecmp(settings->moduleFile, "qrnoutodl_cmyk.dll") == 0)
        return;
    if (gLibrary)
        dlclose(gLibrary);
    gLibrary = nullptr;
}

int startOutputJob(OutputModule* module, const OutputJob* settings)
{
    if (!module || !settings || !module->qrnout_startjob)
        return -1;
    CStringKeyDict jobinfo;
    jobinfo["name"].list().emplace_back();
    jobinfo["name"].list().back() = fparse(settings->outputFile ? settings->outputFile : "", "nam");
    jobinfo["ppi"] = settings->resolution;
    jobinfo["bps"] = int(settings->bitsPerSample);
    return dictionaryCall(module->qrnout_startjob, "jobinfo", &jobinfo, "Tessalin internal error (ripout_startjob())");
}

int startOutputPage(OutputModule* module, int height, int width, int copies)
{
    if (!module || !module->qrnout_startpage)
        return -1;
    CStringKeyDict pageinfo;
    pageinfo["height"] = height;
    pageinfo["width"] = width;
    pageinfo["ncopies"] = copies;
    const int rc =
        dictionaryCall(module->qrnout_startpage, "pageinfo", &pageinfo, "Tessalin internal error (ripout_startpage())");
    if (rc != 0)
        logf(FEEDBACK_ERROR, 0, "Error in Output module while initializing device/file (qrnout startpage : %d)\n\n",
             rc);
    return rc;
}

int startOutputSeparations(OutputModule* module, CStringKeyDict* sepinfo)
{
    if (!module || !module->qrnout_startseparations || !sepinfo)
        return -1;
    const int rc = dictionaryCall(module->qrnout_startseparations, "sepinfo", sepinfo,
                                  "Tessalin internal error (ripout_startseparations())");
    if (rc != 0)
        logf(FEEDBACK_ERROR, 0,
             "Error in Output module while initializing device/file (qrnout startseparations : %d)\n\n", rc);
    return rc;
}

int writeBlankLines(OutputModule* module, int count, int width, int planes, int bitsPerSample)
{
    if (count <= 0)
        return 0;
    if (!module || !module->qrnout_newscan || !module->qrnout_putscan || width < 0 || planes < 0)
        return -1;
    const size_t bytes = bitsPerSample == 1 ? (size_t(width) + 7) / 8 : size_t(width);
    for (int line = 0; line < count; ++line) {
        ScanLine* lines = nullptr;
        if (module->qrnout_newscan(&lines) != 0 || (planes > 0 && !lines)) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while preparing buffers for data (qrnout_newscan, line %d)\n", line);
            return -1;
        }
        for (int p = 0; p < planes; ++p) {
            if (lines[p].data)
                std::memset(lines[p].data, 0, bytes);
            lines[p].inked = 0;
        }
        if (module->qrnout_putscan(lines) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while transferring data to device/file (qrnout putscan, line %d)\n", line);
            return -1;
        }
    }
    return 0;
}

int openOutputModule(OutputModule* module, ParameterServices* services, const OutputJob* settings,
                     CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback)
{
    if (!module || !settings || !jobSettings || !factory || !module->qrnout_open)
        return -1;
    int a = 0, b = 0;
    CDictContainer* container = nullptr;
    if (module->qrnout_open(services, &a, &b, &container, factory) != 0) {
        factory->destroy(container);
        logf(FEEDBACK_ERROR, 0, "Error in Output module while opening (qrnout open)\n");
        return -1;
    }
    logf(FEEDBACK_INFO, 1, "qrnout_open succesfull\n\n");
    delete *jobSettings;
    const std::string settingsName = container ? container->name() : std::string();
    *jobSettings = container ? container->takeDict() : nullptr;
    factory->destroy(container);
    auto message = feedback && feedback->kind == 1 ? feedback->messageFunction : nullptr;
    module->qrnout_get_param("feedback", reinterpret_cast<void*>(message));
    // From here on a failure closes the module it opened.
    const auto fail = [module](int code) {
        module->qrnout_close();
        return code;
    };
    if (module->qrnout_jobsettings() != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while getting job related settings (qrnout jobsettings)\n");
        return fail(-2);
    }
    // The module's settings pass the same description as what it is handed.
    try {
        if (*jobSettings)
            factory->check(settingsName, **jobSettings);
    } catch (const CUnivBaseException& e) {
        logf(FEEDBACK_ERROR, 0, "%s", e.what());
        logf(FEEDBACK_ERROR, 0, "Error in Output module while getting job related settings (qrnout jobsettings)\n");
        return fail(-2);
    }
    logf(FEEDBACK_INFO, 1, "qrnout_jobsettings succesfull \n\n");
    if (settings->resolution == 0 && !(*jobSettings && (*jobSettings)->contains("dpi_v"))) {
        logf(FEEDBACK_ERROR, 0, "Output resolution unknown !\n");
        return fail(-1);
    }
    if (startOutputJob(module, settings) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while initializing job parameters (qrnout startjob )\n");
        return fail(-3);
    }
    logf(FEEDBACK_INFO, 1, "qrnout_startjob succesfull \n");
    return 0;
}

int startOutputModule(OutputModule* module, const OutputJob* settings, const char* configName,
                      CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback)
{
    setOutputDictFactory(factory);
    // The names are set back when this returns, whichever way it does.
    SavedLogicalNames saved;
    if (Set_Proofer_Options(settings, &saved, configName) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Set_Proofer_Options\n");
        return -1;
    }
    if (loadOutputModule(module, settings) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while loading DLL\n");
        return -1;
    }
    ParameterServices* services = fillParameterServices(nullptr);
    logf(FEEDBACK_INFO, 0, "Loading extensions \n");
    const ExtensionResolver resolver{resolveExtension, nullptr};
    const int extensions = loadRendererExtensions(0, &resolver);
    if (extensions < 0) {
        logf(FEEDBACK_ERROR, 0, "Extension init error -> (%d)\n", extensions);
        unloadOutputModule(module, settings);
        return -1;
    }
    logf(FEEDBACK_INFO, 0, "Return from find_extension() -> (%d) \n", extensions);
    if (openOutputModule(module, services, settings, jobSettings, factory, feedback) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while setting up output module\n");
        unloadOutputModule(module, settings);
        return -1;
    }
    restoreOutputLogicalNames(&saved);
    return 0;
}

int startNextOutputJob(OutputModule* module, const OutputJob* settings, const char* configName)
{
    // The module's start reads the same names as the first job's did (the
    // PDF passwords, the split flag, the printer): all of them are defined
    // again, not only the file and duplex names.
    SavedLogicalNames saved;
    if (Set_Proofer_Options(settings, &saved, configName) != 0)
        return -1;
    redefineOutputLogicalNames(settings);
    const int rc = startOutputJob(module, settings);
    restoreOutputLogicalNames(&saved);
    if (rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while initializing job parameters (qrnout startjob : %d)\n\n",
             rc);
        return -1;
    }
    return 0;
}

} // namespace dotsim
