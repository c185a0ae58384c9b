// The press front end as the colour-object models reach it: presses by
// identifier, their configurations by CMS id, the current configuration,
// assigned profiles and ink limitations, printing preferences and job
// tickets. A link opened on a colour library keeps this state in the file
// "dfe/frontend.ini" of the colour-settings folder; changes stay in memory
// until CMSDFE_Save writes the file (atomically). A null link fails every
// call: lists come back empty, statuses non-zero, texts empty.
#pragma once

#include "Imported/HueDfeLinkShared/DfeLink.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The front-end database file, one section a press and one a configuration:
//   [press WS-1]
//   name = Press One, model = ws6000, variant = ws6600, pressserver = PS1
//   vendor = HP, dfeserver = DFE1, hotfolder = file:///srv/hot
//   defaultsize = 330 480
//   white = 1, doublestrike = 1, magentaone = 1, inklimitation = 1
//   inline = 0, rotation = 1, epm = 0, mirror = 1
//   inkstations = C M Y K | C M Y K O V
//   limit = 300 400 Gloss Coated        (first, second, substrate name)
//   current = 2
//   [configuration WS-1 2]              (press identifier, CMS id)
//   inkset = 0, substrate = Gloss Coated, screening = HDI, inktype = Std
//   profile = Press.icc, inklimit = None
//   mirror = 0, magentaone = 0, white = 0, rotation = 0
// (one key a line).
struct TCMSLibrary;
CMSDFE_Link* CMSDFE_Init(const boost::shared_ptr<TCMSLibrary>& library, int ioMode);

struct CMSDFEPressInfo
{
    std::string pressName, model, modelVariant, pressServerName, vendor, dfeServerName, hotFolderUrl, text8;
    double defaultFirst = 0.0, defaultSecond = 0.0;
    bool whiteUnderprint = false, doubleStrike = false, magentaOne = false, inkLimitation = false,
         inlineMeasurement = false, rotation = false, epm = false, mirror = false;
    std::vector<std::vector<std::string>> inkStations;
    std::map<std::string, std::pair<double, double>> substrateLimits;
    std::vector<int> values;
    std::vector<std::string> texts1, texts2, texts3;
};

struct CMSDFEConfigSpec
{
    int inkSet = -1;
    std::string substrate, screening, inkType;
};

namespace CMSDFEConnect {

struct PrintingPreferences
{
    bool magentaOne = false;
    bool whiteUnderprint = false;
    bool mirror = false;
    int rotation = 0;
};

struct InlineSettings
{
    // The job id: a session key, which needs all 32 bits.
    std::uint32_t first = 0;
    int second = 0;
    int third = 1;
    bool present = false;
};

struct StepAndRepeatSettings
{
    bool enabled = false;
    double first = 0.0;
    double second = 0.0;
    bool last = false;
};

} // namespace CMSDFEConnect

// 0 with the press identifiers in file order, else -1.
int CMSDFE_GetListOfPresses(CMSDFE_Link* link, std::vector<std::string>* pressIds);
// 0 with info filled, else -1.
int CMSDFE_GetPressInfo(CMSDFE_Link* link, std::string pressId, CMSDFEPressInfo* info);
// The configurations of a press in file order; empty for an unknown press.
std::vector<int> CMSDFE_GetListOfCMSIDs(CMSDFE_Link* link, std::string pressId);
// The current configuration's CMS id, -1 when none or unknown.
int CMSDFE_GetCurrentCMSID(CMSDFE_Link* link, std::string pressId);
// 0 when the press knows the id (or the id is -1: no current one), else -1.
int CMSDFE_SetCurrentCMSID(CMSDFE_Link* link, std::string pressId, int cmsId);
// Writes the database file; 0 on success.
int CMSDFE_Save(CMSDFE_Link* link);

CMSDFEConfigSpec CMSDFE_GetConfigSpec(CMSDFE_Link* link, std::string pressId, int cmsId);
// "<press name> (<substrate>)" of a configuration; empty when unknown.
std::string CMSDFE_GetFullPressName(CMSDFE_Link* link, const std::string& pressId, int cmsId);
std::string CMSDFE_GetProfile(CMSDFE_Link* link, const std::string& pressId, int cmsId);
std::string CMSDFE_GetInkLimit(CMSDFE_Link* link, const std::string& pressId, int cmsId);
// 0 when the configuration exists, else -1.
int CMSDFE_SetProfile(CMSDFE_Link* link, const std::string& pressId, int cmsId, const std::string& name);
int CMSDFE_SetInkLimit(CMSDFE_Link* link, const std::string& pressId, int cmsId, const std::string& name);
CMSDFEConnect::PrintingPreferences CMSDFE_GetPrintingPreferences(CMSDFE_Link* link, std::string pressId, int cmsId);
int CMSDFE_SetPrintingPreferences(CMSDFE_Link* link, std::string pressId, int cmsId,
                                  CMSDFEConnect::PrintingPreferences preferences);

// Writes the job ticket "<baseName>.xml" beside the target (atomically) for
// the chart at targetPath; 0 on success. The chart must lie below the hot
// folder and the base name must be a plain file name.
int CMSDFE_WriteXML(CMSDFE_Link* link, const std::string& pressId, const std::string& baseName,
                    const std::string& jobName, const std::string& targetPath,
                    const CMSDFEConnect::PrintingPreferences& preferences, const CMSDFEConfigSpec& spec,
                    double chartSize, const CMSDFEConnect::StepAndRepeatSettings& stepAndRepeat,
                    const std::string& hotFolder, const CMSDFEConnect::InlineSettings& inlineSettings,
                    const std::string& inkLimitName);

// The simulated press of a configuration in the print world: the press
// prints in that configuration (its ink set on its paper) from now on. A
// configuration the world does not know yet joins it as the front end knows
// it, with the configuration's profile where the colour settings hold it
// and the ink set's inks on their paper, and keeps that model; the drift is
// the press's in every configuration. A device the front end does not know
// joins as its ink set's inks. Every path that prints on a press calls it
// first. True when the device prints with that model.
bool CMSDFE_JoinPrintWorld(CMSDFE_Link* link, const std::string& pressId, const CMSDFEConfigSpec& spec);
bool CMSDFE_JoinPrintWorld(CMSDFE_Link* link, const std::string& pressId, int cmsId);
// The name of a configuration's model in the print world: its ink set and
// its paper ("ink set 2 on Demo Matte").
std::string CMSDFE_PrintWorldConfiguration(const CMSDFEConfigSpec& spec);

// Writes the inline-measurement ticket of a chart (CGATS text) as JSON at
// path, atomically; extraMagenta asks the press to print with its extra
// magenta. 0 on success; the last error text tells why it failed.
int CMSDFE_MakeJSONTicket(const std::string& path, const std::string& chartCgats, bool extraMagenta);

// ---- inline measurement replies
// A press answers an inline measurement job with an XML reply in the local
// reply folder:
//   <InlineMeasurementReply JobId="<job>" Status="measured|cancelled|error"
//                           Text="<measurement file or error key>"/>
// and, when measured, a JSON measurement file {"measurements": "<CGATS>"}.
namespace CMSDFEConnect {
enum ReplyType {
    ReplyMeasurements = 0,
    ReplyCancelled = 1,
    ReplyError = 2,
    ReplyNotForUs = 3
};
enum TerminationType {
    TerminateJob = 0
};
} // namespace CMSDFEConnect

// The kind of the reply at path with its job id and text; ReplyNotForUs for
// a file that is no reply (or cannot be read, or is larger than 1 MiB).
CMSDFEConnect::ReplyType CMSDFE_ParseDFEReply(const std::string& path, std::string* jobId, std::string* text);
// The measurements (CGATS text) of a measurement file; false when it cannot
// be read or holds none.
bool CMSDFE_ReadJSON(const std::string& path, std::string* cgats);
// Writes the reply file "<job>.xml" into folder (atomically); the
// measurement file it names must be written first. 0 on success.
int CMSDFE_WriteReply(const std::string& folder, const std::string& jobId, CMSDFEConnect::ReplyType kind,
                      const std::string& text);
// Writes the measurement file at path (atomically). 0 on success.
int CMSDFE_WriteMeasurementFile(const std::string& path, const std::string& cgats);
// Asks the front end to end the job: the termination order
// "<job>.terminate.xml" (<TerminationOrder JobId="<job>"/>) in the "json"
// sub-folder of the press's hot folder, where the press looks for tickets.
// 0 on success.
int CMSDFE_WriteTerminationTicket(CMSDFE_Link* link, const std::string& pressId, CMSDFEConnect::TerminationType type,
                                  const std::string& jobId, const std::string& hotFolder, const std::string& reserved);
// Plays the press for a ticket (the job is the ticket's file name without
// ".json"): with cancelled, the reply that the job was cancelled; with an
// error text, the error reply; otherwise the measurements written at
// target, then the reply "<job>.xml" in replyFolder naming them. False when
// the ticket is missing or a write fails.
bool CMSDFE_SimulateSPM(CMSDFE_Link* link, const std::string& ticketPath, const std::string& replyFolder,
                        const std::string& target, const std::string& measurementsCgats, bool cancelled,
                        const std::string& errorText);
// What a press reads of an XML ticket in its hot folder: the job id of a
// termination order (empty for any other file); the job id of an inline
// measurement job ticket; the JSON file it names, in the ticket's own folder
// (empty when it names none or a name that would leave the folder); its ink
// set in today's numbering (inkSetNumbering beside inkSet; a ticket without
// it names the first numbering), -1 when none; and its magenta-one switch.
std::string CMSDFE_GetIsTerminationOrderFromXML(const std::string& path);
std::string CMSDFE_GetJobIdFromXML(const std::string& path);
std::string CMSDFE_GetDestinationFilePathFromXML(const std::string& path);
int CMSDFE_GetInkSetFromXML(const std::string& path);
// The press a job ticket is for; empty without one.
std::string CMSDFE_GetPressFromXML(const std::string& path);
bool CMSDFE_GetMOneFromXML(const std::string& path);
// The chart (CGATS text) of a JSON ticket; false when it cannot be read.
bool CMSDFE_ReadJSONTicket(const std::string& path, std::string* chartCgats, bool* extraMagenta);
