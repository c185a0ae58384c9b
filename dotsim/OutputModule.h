// Output modules: the libraries that turn rendered lines into files or
// print jobs. Loading one by name, the order of its calls, the dictionaries
// handed to it, and its start with the logical names defined around it.
#pragma once

#include <cstdint>

class CDictContainer;
class CDictContainerFactory;
class CStringKeyDict;
struct FeedbackContext;
struct OutputJob;
struct ParameterServices;
struct ScanLine;

using QrnoutOpenProc = int (*)(ParameterServices* services, int* a, int* b, CDictContainer** jobSettings,
                               CDictContainerFactory* factory);
using QrnoutProc = int (*)();
using QrnoutDictProc = int (*)(CDictContainer* container);
using QrnoutNewScanProc = int (*)(ScanLine** lines);
using QrnoutPutScanProc = int (*)(ScanLine* lines);
// "version": value is a text buffer of 256 bytes; "feedback": value is the
// host's message function. Non-zero when the module answered.
using QrnoutGetParamProc = int (*)(const char* name, void* value);

// The procedure table of one loaded module: two words and a label carried
// along, then the twelve procedures in their fixed order.
struct OutputModule
{
    intptr_t word0;
    intptr_t word1;
    const char* label;
    QrnoutOpenProc qrnout_open;
    QrnoutProc qrnout_close;
    QrnoutProc qrnout_jobsettings;
    QrnoutDictProc qrnout_startjob;
    QrnoutProc qrnout_endjob;
    QrnoutDictProc qrnout_startpage;
    QrnoutProc qrnout_endpage;
    QrnoutDictProc qrnout_startseparations;
    QrnoutProc qrnout_endseparations;
    QrnoutNewScanProc qrnout_newscan;
    QrnoutPutScanProc qrnout_putscan;
    QrnoutGetParamProc qrnout_get_param;
};
static_assert(sizeof(OutputModule) == 15 * sizeof(void*));

namespace dotsim {

// Result of a dictionary call whose module threw.
constexpr int kOutputModuleThrew = 17;

// Loads the library of settings->moduleFile ("X.dll" is libX.so, looked for
// in the renderer's own folder first, then on the search path; a name with a
// folder in it is refused) and fills the table. 0, -1 when the library, -2
// when a procedure is missing.
int loadOutputModule(OutputModule* module, const OutputJob* settings);
// Unloads the module's library, except the one module that stays loaded
// for the rest of the process ("qrnoutodl_cmyk.dll").
void unloadOutputModule(OutputModule* module, const OutputJob* settings);

// Opens the module, takes its job settings into *jobSettings (the caller
// deletes them), hands it the host's message function, reads its job
// settings and starts the job. 0, -1, -2 (job settings) or -3 (job start).
int openOutputModule(OutputModule* module, ParameterServices* services, const OutputJob* settings,
                     CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback);

// The logical names defined, the library loaded, the extensions loaded and
// the module opened; the names are set back on every path. 0 or -1.
int startOutputModule(OutputModule* module, const OutputJob* settings, const char* configName,
                      CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback);

// The next output job of a split-page output, started while the job's
// names are defined (every name of the first start, then the file and
// duplex names for the next job); the names are set back after. 0 or -1.
int startNextOutputJob(OutputModule* module, const OutputJob* settings, const char* configName);

// The dictionary calls: 0 or the module's non-zero result
// (kOutputModuleThrew when it threw).
int startOutputJob(OutputModule* module, const OutputJob* settings);
int startOutputPage(OutputModule* module, int height, int width, int copies);
int startOutputSeparations(OutputModule* module, CStringKeyDict* sepinfo);

// Hands the module count blank lines (every plane cleared, flag 0). 0 or -1.
int writeBlankLines(OutputModule* module, int count, int width, int planes, int bitsPerSample);

// The factory the dictionary calls use: the job's, kept for the process.
void setOutputDictFactory(CDictContainerFactory* factory);
CDictContainerFactory* outputDictFactory();

} // namespace dotsim
