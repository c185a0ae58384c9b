// The output set-up of a proof or merge ticket: configuration and output
// name from the ticket, the output settings, the press options of an HP
// Indigo job, the module start and the custom paper of a PPD.
#include "dotsim/OutputSetup.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputModule.h"
#include "dotsim/OutputNames.h"

#include "Imported/anydict/AnyDict.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace dotsim {

namespace {

// The copy comes from malloc, so whoever replaces or drops it must use std::free, as
// readPressOptions does; delete would not match.
char* duplicate(const std::string& s) { return strdup(s.c_str()); }

// A null dictionary, a missing key and a value of another kind all give an empty string. The tests
// run in that order so that at() is reached only for a key that is there.
std::string textOption(const CStringKeyDict* d, const char* key)
{
    return d && d->contains(key) && d->at(key).kind() == CUnivType::Text ? d->at(key).text() : std::string();
}

// The fallback also stands in for a value of the wrong kind: a priority stored as the text "70"
// yields 50, not 70.
int intOption(const CStringKeyDict* d, const char* key, int fallback)
{
    return d && d->contains(key) && d->at(key).kind() == CUnivType::Integer ? int(d->at(key).integer()) : fallback;
}

// The press options of the ticket, with their defaults.
void readPressOptions(const TessalinTicket* ticket, OutputJob& s)
{
    // A null result needs no test here, since both helpers take it and every option then gets its
    // default.
    const CStringKeyDict* d = TESSALINTICKET_Get_HPIOptions(ticket);
    s.indigoPrintPriority = intOption(d, "Indigo_PrintPriority", 50);
    s.indigoRetain = intOption(d, "Indigo_Retain", -1);
    // A missing key counts as 1, so the job goes on hold unless the ticket holds the integer 0.
    s.indigoPutInHold = intOption(d, "Indigo_PutInHold", 1) != 0;
    for (auto [field, key] : {std::pair{&s.indigoJobComment, "Indigo_JobComment"},
                              std::pair{&s.indigoLut, "Indigo_Lut"}, std::pair{&s.indigoScreen, "Indigo_Screen"}}) {
        // The old string is freed first, so each field must be null or malloc storage on entry;
        // zero-filled settings meet this. Afterwards a missing key leaves an empty string, not
        // null.
        std::free(*field);
        *field = duplicate(textOption(d, key));
    }
}

// The steps after the settings are filled, common to both tickets.
int finishSetUp(OutputJob* settings, OutputModule* module, const char* configName, CStringKeyDict** jobSettings,
                CDictContainerFactory* factory, const FeedbackContext* feedback, bool merged)
{
    // The start has to succeed before anything below runs, because the version query calls through
    // the module's own function pointer.
    if (startOutputModule(module, settings, configName, jobSettings, factory, feedback) != 0) {
        // A merged sheet's failure names its proofer.
        if (merged)
            logf(FEEDBACK_ERROR, 0, "Proofer %s is unknown in the system or has no sharename\n", settings->deviceName);
        else
            logf(FEEDBACK_ERROR, 0, "Error while loading and initializing output module \n");
        return -1;
    }
    logf(FEEDBACK_INFO, 1, "Loading output module %s succesful\n", settings->moduleFile);
    // The ticket's paper name counts only when a paper supply is set as well; otherwise the size
    // is asked for under "Job".
    if (settings->outputKind == 4 || settings->outputKind == 5)
        customPaperSize(settings->ppdFile, &settings->ppdPaperHeight, &settings->ppdPaperWidth,
                        settings->paperSupply && settings->paperName ? settings->paperName : "Job");
    // Here non-zero means success, unlike the calls above. A module that gives no version only
    // loses the log line, and the set-up still returns 0.
    char version[256] = "";
    if (module->qrnout_get_param("version", version))
        logf(FEEDBACK_INFO, 1, "\nOutput identification (%s)\n", version);
    return 0;
}

} // namespace

// Each character is replaced one for one, so the length stays the same and the buffer needs no
// spare room: "a:b/c" becomes "a_b_c". A null or empty name is left as it is.
void sanitiseOutputName(char* name)
{
    for (char* p = name; p && *p; ++p)
        if (std::strchr("\\/:*?\"<>|\v", *p))
            *p = '_';
}

int setUpJobOutput(const TessalinTicket* ticket, OutputJob* settings, OutputModule* module,
                   CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback,
                   const extra_dotsim_options* extraOptions)
{
    if (!settings || !module)
        return -1;
    setOutputDictFactory(factory);
    char configName[256] = "", outputName[kOutputNameSize] = "";
    if (TESSALINTICKET_Get_Config_Option(ticket, configName, sizeof configName, outputName, sizeof outputName) != 0) {
        logf(FEEDBACK_ERROR, 0,
             "Cannot read configfile from ticket.  Check validity of the config-file and the selected configuration\n");
        return -1;
    }
    const int monochrome = TESSALINTICKET_Is_Monochrome_Black(ticket);
    const int useDgc = TESSALINTICKET_Get_Use_DGC(ticket);
    const int scaleToFit = TESSALINTICKET_Get_ScaleToFitOption(ticket);
    // The name must be cleaned before fillOutputJob, which takes it into the settings.
    sanitiseOutputName(outputName);
    if (fillOutputJob(configName, outputName, monochrome, settings, useDgc, scaleToFit, extraOptions) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting the Tessalin configuration settings\n");
        logf(FEEDBACK_ERROR, 0, "Check validity of configuration %s !\n", configName);
        return -1;
    }
    settings->variableData = TESSALINTICKET_Get_VariableDataFlag(ticket);
    // A profile that cannot be read does not fail the job; the field is emptied so that no partial
    // name is left in it.
    if (TESSALINTICKET_Get_OutputProfileToBeEmbedded(ticket, settings->embeddedProfile,
                                                     sizeof settings->embeddedProfile)
        != 0)
        settings->embeddedProfile[0] = '\0';
    // The output kind is known only once fillOutputJob has run, so the press options cannot be
    // read earlier.
    if (settings->outputKind == 9)
        readPressOptions(ticket, *settings);
    return finishSetUp(settings, module, configName, jobSettings, factory, feedback, false);
}

int setUpMergeOutput(const TessalinMergeTicket* ticket, OutputJob* settings, OutputModule* module,
                     CStringKeyDict** jobSettings, CDictContainerFactory* factory, const FeedbackContext* feedback)
{
    if (!settings || !module)
        return -1;
    setOutputDictFactory(factory);
    // Both buffers start empty, which keeps configName printable in the message below even if the
    // ticket read fails before writing it.
    char configName[256] = "", outputName[kOutputNameSize] = "";
    if (TESSALINTICKET_Get_Merge_Config_Option(ticket, configName, sizeof configName, outputName, sizeof outputName)
        != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting the Tessalin configuration settings\n\n");
        logf(FEEDBACK_ERROR, 0, "Check validity of configuration %s !\n", configName);
        return -1;
    }
    // Merge output names reach the file system as well: the same rule.
    sanitiseOutputName(outputName);
    const int monochrome = TESSALINTICKET_Is_Merge_Monochrome_Black(ticket);
    // A proof ticket supplies these last values itself; a merged sheet has them fixed: DGC on, no
    // scaling to fit and no extra options.
    if (fillOutputJob(configName, outputName, monochrome, settings, 1, 0, nullptr) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting Device specification\n\n");
        logf(FEEDBACK_ERROR, 0, "Check validity of configuration %s !\n", configName);
        return -1;
    }
    settings->variableData = 0;
    // The final true makes a failed start report settings->deviceName, so that field must be
    // filled by now.
    return finishSetUp(settings, module, configName, jobSettings, factory, feedback, true);
}

} // namespace dotsim
