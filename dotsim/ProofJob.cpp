// The proof job from its ticket: the configuration's output, the general
// job options and colour management, the separations of a page with their
// order and transfers, linear optimisation and the output colour check.
#include "dotsim/ProofJob.h"

#include "dotsim/Feedback.h"
#include "dotsim/HelperTask.h"
#include "dotsim/InputTransfers.h"
#include "dotsim/PageBands.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include "ttessalinconfig/TTessalinConfig.h"

#include <algorithm>
#include <new>
#include <cstdarg>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace dotsim {

namespace {

// Gathers what a proof needs from the ticket and the output configuration into a ProofJob and its
// OutputJob. The general settings fill the two colour management records once; the page settings
// then read the separations, put them in order, open their transfers and set up geometry, screens
// and transforms. The separations, inks and transfers of a page run in parallel by index, so
// whatever reorders one has to reorder the others. The linearOptimisation flag has to be settled
// before the general settings are read, because it makes them skip colour management altogether.
// Failures are logged where they are found and mostly passed up as -1.
constexpr int kConfigNotFound = -16;
constexpr int kNameSize = 256;

// Ignores case; a null on the right equals nothing, not even an empty string.
bool same(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

bool isProcessBlack(const std::string& group, const std::string& ink)
{
    return same(group, "process") && same(ink, "black");
}

// Brings two spellings of one ink book to a single name, so that "PANTONE" and "PMS1000C" both
// become "pms1000c" and later comparisons of groups match. Other groups pass through unchanged.
std::string bookGroup(const std::string& group)
{
    return same(group, "pantone") || same(group, "pms1000c") ? std::string("pms1000c") : group;
}

template <std::size_t N>
void copyText(char (&out)[N], const std::string& text)
{
    std::snprintf(out, N, "%s", text.c_str());
}

char* ownedText(const std::string& text) { return strdup(text.c_str()); }

// The field owns its text, which comes from strdup and goes back through free, here and in
// clearCms. A pointer to a literal or to borrowed memory must therefore never be stored in such a
// field directly.
void setName(char*& field, const std::string& text)
{
    std::free(field);
    field = ownedText(text);
}

std::string configError(int code)
{
    char* text = TTESSALIN_Get_Config_Error(code);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The step's ERR line, the library's text of the code, and the end of the
// configuration session; -1.
int configFailure(int rc, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
int configFailure(int rc, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlogf(FEEDBACK_ERROR, 0, format, args);
    va_end(args);
    logf(FEEDBACK_ERROR, 0, "%s\n", configError(rc).c_str());
    // Ends the session here so that a caller can return the result of this function straight away.
    // Whatever else the caller holds, such as the ink lists, it has to free before the call.
    TTESSALIN_Config_End();
    return -1;
}

// Items of an extra-options list, separated by vertical tabs or else bars.
std::vector<std::string> splitList(const char* text)
{
    std::vector<std::string> out;
    const std::string s = text ? text : "";
    if (s.empty())
        return out;
    // One vertical tab anywhere makes the bars ordinary characters: "a\vb|c" gives "a" and "b|c",
    // while "a|b" gives "a" and "b".
    const char sep = s.find('\v') != std::string::npos ? '\v' : '|';
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(sep, start);
        // For the last item end is npos, and substr cuts the oversized length to what is left.
        // Empty items are kept, so "a||b" gives three items and the names and groups stay in step
        // by index.
        out.push_back(s.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Either array may be null, which lets the caller use this after a query that failed before it
// filled them.
void freeInkLists(int count, char** names, char** groups)
{
    for (int i = 0; i < count; ++i) {
        if (names)
            std::free(names[i]);
        if (groups)
            std::free(groups[i]);
    }
    std::free(names);
    std::free(groups);
}

void clearCms(CmsRecord& r)
{
    // The conversion is released and the names are freed while the record still points to them;
    // the blank ColorConversion assigned afterwards would otherwise drop the pointers.
    releaseConversion(r.cc);
    for (char** p : {&r.cc.strategyName, &r.cc.inputProfileName, &r.cc.outputProfileName, &r.cc.renderingIntentName,
                     &r.cc.inkLimitationName}) {
        std::free(*p);
        *p = nullptr;
    }
    r.cc = ColorConversion{};
    r.ticketMode = r.flag = r.outputCount = r.inputCount = 0;
    r.linear = false;
    r.outputColours.clear();
}

const char* defaultIntentName() { return TCMS_MatchId2MatchName(TCMS_ICC_RELA_MATCH); }

// Default profile of an output colour count (Part of the ink set-up's
// table: 1, 3 and 4 colours).
std::string defaultProfile(int colours, bool greyscale) { return defaultProfileName(colours, greyscale ? 1 : 0); }

// The colour management of one stage from the ticket. intermediate: the
// stage before the output.
int readCmsStage(const TessalinTicket* ticket, CmsRecord& r, const OutputJob& settings, bool intermediate)
{
    // The intermediate stage uses the output stage's mode numbers plus 10, both in the ticket and
    // in the record. A grey scale is thus stored as 4 for the output and 14 for the stage before
    // it.
    const int base = intermediate ? 10 : 0;
    const int colours = settings.colourCount;
    int mode = intermediate ? TESSALINTICKET_Get_Intermediate_CMS_Mode(ticket) : TESSALINTICKET_Get_CMS_Mode(ticket);
    int result = 0;
    // A monochrome device without colour management is handled as grey scale, so it gets the grey
    // default profile instead of the colour one. The intermediate stage is left as the ticket has
    // it.
    if (!intermediate && mode == TESSALIN_CMS_NOCMS && settings.monochromeOutput)
        mode = TESSALIN_CMS_GREYSCALE;
    char name[kNameSize] = "";
    char source[kNameSize] = "", destination[kNameSize] = "", intent[kNameSize] = "";
    int flag = 0;
    if (mode == base + TESSALIN_CMS_COLORSTRATEGY) {
        const int rc = intermediate ? TESSALINTICKET_Get_Intermediate_Color_Strategy(ticket, name, sizeof name)
                                    : TESSALINTICKET_Get_Color_Strategy(ticket, name, sizeof name);
        std::string strategy = rc == 0 ? toUtf8(name) : std::string();
        // A missing strategy name doesn't stop the set-up: the record is filled from the preview
        // strategy for this colour count, and -1 is still returned so that the caller hears of it.
        if (strategy.empty()) {
            const char* fallback = previewStrategyName(colours);
            logf(FEEDBACK_ERROR, 0,
                 intermediate ? "Error while getting the intermediate color strategy name from the ticket\n"
                              : "Error while getting the color strategy name from the ticket\n");
            logf(FEEDBACK_ERROR, 0,
                 intermediate ? "Will try to use the default intermediate color strategy %s !\n"
                              : "Will try to use the default color strategy %s !\n",
                 fallback);
            strategy = fallback;
            result = -1;
        }
        r.cc.mode = base + 1;
        setName(r.cc.strategyName, strategy);
        // These two names are not run as strategies but replaced by a pair of profiles: the colour
        // count's default going in, and the proofer's own profile, or the default again if it has
        // none, coming out. The mode written just above is replaced too: four colours end as 2 and
        // six as 3, or 12 and 13 for the intermediate stage.
        if (same(strategy, "linear") || same(strategy, "preview")) {
            r.linear = same(strategy, "linear");
            const std::string def = defaultProfile(colours, false);
            setName(r.cc.inputProfileName, def);
            const bool noProfile = !settings.prooferProfile[0] || same(settings.prooferProfile, "none");
            setName(r.cc.outputProfileName, noProfile ? def : std::string(settings.prooferProfile));
            r.flag = 0;
            r.cc.mode = base + (colours == 6 ? 3 : 2);
            setName(r.cc.renderingIntentName, defaultIntentName());
        } else if (intermediate) {
            // The strategy's own process info names its two profiles.
            if (TESSALINTICKET_Get_Intermediate_Process_Info(ticket, source, sizeof source, destination,
                                                             sizeof destination, intent, sizeof intent, &flag)
                == 0) {
                setName(r.cc.inputProfileName, toUtf8(source));
                setName(r.cc.outputProfileName, toUtf8(destination));
            }
        }
    } else if (mode == base + TESSALIN_CMS_GREYSCALE) {
        r.cc.mode = base + 4;
        setName(r.cc.outputProfileName, defaultProfile(colours, true));
        r.flag = 0;
    } else if (mode == base + TESSALIN_CMS_PROFILE) {
        const int rc = intermediate ? TESSALINTICKET_Get_Intermediate_Process_Info(
                           ticket, source, sizeof source, destination, sizeof destination, intent, sizeof intent, &flag)
                                    : TESSALINTICKET_Get_Process_Info(ticket, source, sizeof source, destination,
                                                                      sizeof destination, intent, sizeof intent, &flag);
        if (rc != 0)
            return -1;
        std::string src = toUtf8(source), dst = toUtf8(destination);
        // "NONE" on the source side means the four-colour default whatever the device prints with,
        // while on the destination side it means the default for the device's own colour count. A
        // six-colour device therefore gets a four-colour source and a six-colour destination.
        if (same(src, "NONE"))
            src = defaultProfile(4, false);
        if (same(dst, "NONE"))
            dst = defaultProfile(colours, false);
        setName(r.cc.inputProfileName, src);
        setName(r.cc.outputProfileName, dst);
        setName(r.cc.renderingIntentName, intent);
        r.flag = flag != 0 ? 1 : 0;
        r.cc.mode = base + (colours == 6 ? 3 : 2);
    } else {
        // No colour management: the device's default profile on both sides.
        const std::string def = defaultProfile(colours, false);
        setName(r.cc.inputProfileName, def);
        setName(r.cc.outputProfileName, def);
        r.flag = 0;
        setName(r.cc.renderingIntentName, defaultIntentName());
        r.cc.mode = base + (colours == 6 ? 3 : 2);
        // 10 replaces the 12 or 13 just set and stands for having no intermediate stage.
        // mergedIntermediateStage, clearTransfers and readPageSettings all test for exactly this
        // value.
        if (intermediate)
            r.cc.mode = 10;
    }
    // Kept for the later pages: a set-up turns the mode into the one it built.
    r.ticketMode = r.cc.mode;
    return result;
}

} // namespace

// Releases what the job holds before setting the defaults, so the job must be a constructed one,
// but it may have been used before. The 10 marks the intermediate stage as absent until a ticket
// says otherwise.
void initProofJob(ProofJob* job)
{
    releaseProofJob(job);
    job->algorithm = TESSALIN_ALGORITHM_ACCURATE;
    job->output.cc.mode = 0;
    job->intermediate.cc.mode = 10;
}

// clearTransfers goes first because it reads the linearOptimisation flag and the intermediate
// mode, which the later steps wipe. It leaves the conversions alone under linear optimisation;
// clearCms then releases them in either case. The blank job is assigned last, when nothing owned
// hangs on the old one.
void releaseProofJob(ProofJob* job)
{
    clearTransfers(job);
    clearCms(job->output);
    clearCms(job->intermediate);
    for (InkSpec& ink : job->inks)
        releaseInkSpec(ink);
    *job = ProofJob{};
}

// The extra options stand in only for a configuration that was not found. Other errors end the
// read with -1, and so does a missing configuration when extra is null. The three main queries
// decide this separately. splitPage, monochrome and typeCode are written only on success, whereas
// the colour space and the inks may already have changed when a later query fails.
int readConfigurationOutput(const char* configName, OutputJob* settings, ConfigurationOutput* out,
                            const extra_dotsim_options* extra)
{
    if (int rc = initConfigurationLibrary(); rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Following error occured while initalizing config data base: %s\n",
             configError(rc).c_str());
        return -1;
    }
    const char* c = configName ? configName : "";
    int space = 0;
    int rc = TTESSALIN_Config_Get_OutputSpace(c, &space);
    if (rc == kConfigNotFound && extra)
        space = extra->outputColourSpace;
    else if (rc != 0)
        return configFailure(rc, "Error getting color space from configuration '%s'\n", c);
    settings->outputColourSpace = space;

    int count = 0;
    char **names = nullptr, **groups = nullptr;
    rc = TTESSALIN_Config_Get_NameAndGroupOfInks(c, &count, &names, &groups);
    out->inks.clear();
    if (rc == kConfigNotFound && extra) {
        const std::vector<std::string> n = splitList(extra->inkNames), g = splitList(extra->inkGroups);
        // The shorter of inkCount and the name list decides, and a missing group becomes empty.
        // With inkCount 4, names "cyan|magenta|yellow" and groups "process|process", three inks
        // result and yellow has no group.
        for (int i = 0; i < extra->inkCount && i < int(n.size()); ++i) {
            OutputInk ink{};
            copyText(ink.name, n[size_t(i)]);
            copyText(ink.group, i < int(g.size()) ? g[size_t(i)] : std::string());
            out->inks.push_back(ink);
        }
    } else if (rc != 0) {
        freeInkLists(count, names, groups);
        return configFailure(rc, "Error getting the output inks from the configuration '%s'\n", c);
    } else {
        for (int i = 0; i < count; ++i) {
            OutputInk ink{};
            copyText(ink.name, names && names[i] ? names[i] : "");
            copyText(ink.group, groups && groups[i] ? groups[i] : "");
            out->inks.push_back(ink);
        }
    }
    freeInkLists(count, names, groups);

    char type[TTESSALIN_TEXT_SIZE] = "";
    rc = TTESSALIN_Config_Get_OutputType(c, type);
    if (rc == kConfigNotFound && extra)
        copyText(type, extra->outputType);
    else if (rc != 0)
        return configFailure(rc, "Error getting Output type in '%s'\n", c);

    // Split page and monochrome are optional: a failed query is logged as information and the
    // default is put back, in case the call had already written to the variable.
    int split = 1;
    if (TTESSALIN_Config_Get_SplitPage(c, &split) != 0) {
        logf(FEEDBACK_INFO, 0, "Error getting SplitPage in '%s'\n", c);
        split = 1;
    }
    logf(FEEDBACK_INFO, 1, "SplitPage option is set to : %d\n", split);
    int mono = 0;
    if (TTESSALIN_Config_Get_Monochrome(c, &mono) != 0) {
        logf(FEEDBACK_INFO, 0, "Error getting monochrome mode in '%s'\n", c);
        mono = 0;
    }
    TTESSALIN_Config_End();
    out->splitPage = split;
    out->monochrome = mono;
    out->typeCode = outputTypeCode(type);
    return 0;
}

int readGeneralJobSettings(const TessalinTicket* ticket, ProofJob* job, OutputJob* settings)
{
    job->pageCount = TESSALINTICKET_Get_Nr_Of_Pages(ticket);
    double s1 = 100, s2 = 100;
    if (TESSALINTICKET_Get_Job_Options(ticket, &job->algorithm, &s1, &s2, &job->option1, &job->option2) != 0)
        return -1;
    // A scale of zero or below is taken as not given and becomes 100.
    job->scale1 = s1 > 0 ? s1 : 100.0;
    job->scale2 = s2 > 0 ? s2 : 100.0;
    double ox = 0, oy = 0;
    if (TESSALINTICKET_Get_Offset(ticket, &ox, &oy) != 0)
        return -1;
    // The conversion drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    job->offsetX = int(ox);
    job->offsetY = int(oy);
    job->useDgc = TESSALINTICKET_Get_Use_DGC(ticket);
    job->copies = TESSALINTICKET_Get_Copies(ticket);
    job->scaleToFit = TESSALINTICKET_Get_ScaleToFitOption(ticket);
    job->separated = TESSALINTICKET_Get_Separated_Output(ticket) != 0;
    // Under linear optimisation no colours are converted, so both colour records, the refinement
    // and the ink limit are left as they are. The page count, scales, offsets and options above
    // have been read by then.
    if (job->linearOptimisation)
        return 0;
    clearCms(job->output);
    clearCms(job->intermediate);
    // A failed output stage is remembered rather than returned at once, so that the refinement,
    // the ink limit and the intermediate stage are still read before -1 goes back.
    int result = readCmsStage(ticket, job->output, *settings, false);
    char name[kNameSize] = "";
    if (TESSALINTICKET_Get_Refinement(ticket, name, sizeof name) == 0)
        job->refinement = toUtf8(name);
    if (TESSALINTICKET_Get_Ink_Limit(ticket, name, sizeof name) == 0)
        job->inkLimit = toUtf8(name);
    if (!job->inkLimit.empty())
        setName(job->output.cc.inkLimitationName, job->inkLimit);
    if (readCmsStage(ticket, job->intermediate, *settings, true) != 0)
        result = -1;
    return result;
}

// Rewrites the intermediate stage into a mode the set-up is to build. A monochrome configuration
// turns an absent stage (10) into grey (14), which then becomes the strategy "linear" (11). Run it
// once for each reading of the ticket: a second run would find mode 11 with the name "linear",
// take the first branch and turn it into 12.
void mergedIntermediateStage(ProofJob* job, const ConfigurationOutput& config, const OutputJob& settings)
{
    if (job->linearOptimisation)
        return;
    CmsRecord& r = job->intermediate;
    int mode = r.cc.mode;
    if (config.monochrome && mode == 10)
        mode = 14;
    const std::string strategy = r.cc.strategyName ? r.cc.strategyName : "";
    // Default profiles go on both sides here, replacing the proofer's profile that readCmsStage
    // may have chosen. The mode is 12 for any colour count, even where readCmsStage had set 13 for
    // six colours.
    if (mode != 10 && (same(strategy, "linear") || same(strategy, "preview"))) {
        const std::string def = defaultProfile(settings.colourCount, false);
        setName(r.cc.inputProfileName, def);
        setName(r.cc.outputProfileName, def);
        if (!r.cc.renderingIntentName)
            setName(r.cc.renderingIntentName, defaultIntentName());
        r.flag = 0;
        mode = 12;
    } else if (mode == 14) {
        setName(r.cc.strategyName, "linear");
        for (char** p : {&r.cc.inputProfileName, &r.cc.outputProfileName}) {
            std::free(*p);
            *p = nullptr;
        }
        r.linear = true;
        mode = 11;
    }
    // Both fields change together, since ticketMode is what later pages go back to once a set-up
    // has altered cc.mode.
    r.cc.mode = r.ticketMode = mode;
}

int readSeparations(const TessalinTicket* ticket, int page, std::vector<SeparationRecord>* separations,
                    std::vector<InkSpec>* inks)
{
    const int count = TESSALINTICKET_Get_Nr_Of_Separations(ticket, page);
    separations->clear();
    // The specs are released one by one before the vector is emptied; elsewhere too, an InkSpec is
    // given back by an explicit call.
    for (InkSpec& i : *inks)
        releaseInkSpec(i);
    inks->clear();
    try {
        separations->reserve(size_t(std::max(count, 0)));
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Can not allocate memory to hold filespecifications for job : %d\n ", page);
        return -1;
    }
    try {
        // The inks get their full length at once, while the separations grow as they are read.
        // After a failure part-way the two lengths differ, so the lists may be used together only
        // when 0 was returned.
        inks->assign(size_t(std::max(count, 0)), InkSpec{});
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Can not allocate memory to hold ink spec \n");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        SeparationRecord rec;
        char file[4096] = "";
        if (TESSALINTICKET_Get_Separation_Name(ticket, page, i, file, sizeof file) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting filename %d\n", i);
            return -1;
        }
        rec.file = file;
        logf(FEEDBACK_INFO, 1, "Filename :%s\n", file);
        // Plane 0 means the file as a whole; makeTransfers opens a single plane only for numbers
        // above 0.
        if (TESSALINTICKET_Get_Plane_Number_Of_Separation(ticket, page, i, &rec.plane) != 0)
            rec.plane = 0;
        char ink[128] = "", group[128] = "";
        if (TESSALINTICKET_Get_Color_Info_Of_Separation(ticket, page, i, ink, sizeof ink, group, sizeof group,
                                                        rec.values)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "Error occured while getting the color information of separation %d\n", i);
            return -1;
        }
        logf(FEEDBACK_INFO, 1, "Inkgroup : %s\n", group);
        try {
            rec.ink = toUtf8(ink);
            rec.group = bookGroup(group);
        } catch (const std::bad_alloc&) {
            logf(FEEDBACK_ERROR, 0, "Can not duplicate inkgroup name \n");
            return -1;
        }
        logf(FEEDBACK_INFO, 1, "Ink name : %s\n", rec.ink.c_str());
        InkSpec& spec = (*inks)[size_t(i)];
        if (setInkSpecNames(spec, rec.group.c_str(), rec.ink.c_str()) != 0) {
            logf(FEEDBACK_ERROR, 0, "Can not copy ink group name to ink structure\n");
            return -1;
        }
        double v[4];
        // The three simulations are optional. One that the ticket can't give is skipped without a
        // message, and the spec keeps what setInkSpecNames left in it.
        if (TESSALINTICKET_Get_RGB_Simulation_Of_Separation(ticket, page, i, v) == 0)
            setRgbSimulation(spec, v[0], v[1], v[2]);
        if (TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(ticket, page, i, v) == 0)
            setCmykSimulation(spec, v[0], v[1], v[2], v[3]);
        if (TESSALINTICKET_Get_Lab_Simulation_Of_Separation(ticket, page, i, v) == 0)
            setLabSimulation(spec, v[0], v[1], v[2]);
        separations->push_back(std::move(rec));
    }
    return 0;
}

// Puts process cyan, magenta, yellow and black into places 0 to 3 and everything else behind them
// in page order. A page of black, a spot ink and cyan becomes cyan, an empty magenta, an empty
// yellow, black and the spot ink: five separations from three.
int reorderSeparations(ProofJob* job)
{
    static const char* const kSlots[4] = {"cyan", "magenta", "yellow", "black"};
    std::vector<SeparationRecord> fixed, rest;
    std::vector<InkSpec> fixedInks, restInks;
    // All room for the loop is taken before anything is moved, so running out of memory here
    // leaves the job's lists untouched. The reserve covers the case where every separation goes to
    // the rest.
    try {
        fixed.resize(4);
        rest.reserve(job->separations.size());
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating new array for filespecs \n");
        return -1;
    }
    try {
        fixedInks.resize(4);
        restInks.reserve(job->separations.size());
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Error while allocating new array for ink specs\n");
        return -1;
    }
    bool placed[4] = {false, false, false, false};
    for (size_t i = 0; i < job->separations.size(); ++i) {
        SeparationRecord& s = job->separations[i];
        InkSpec& ink = job->inks[i];
        int slot = -1;
        for (int k = 0; k < 4; ++k)
            if (same(s.ink, kSlots[k]))
                slot = k;
        // Outside the process group the ink's name doesn't matter: a separation called "cyan" in a
        // spot colour book goes to the rest and never takes the process place.
        if (!same(s.group, "process")) {
            rest.push_back(std::move(s));
            restInks.push_back(ink);
            // The spec was handed over by copying it, so the source is blanked to leave one owner.
            // Without this, releasing the old list would free what the new one still uses.
            ink = InkSpec{};
        } else if (slot < 0) {
            releaseInkSpec(ink); // a process separation of another name is dropped
        } else if (placed[slot]) {
            // A second process separation of the same name is kept as an extra one behind the
            // first four. The first in page order holds the fixed place.
            rest.push_back(std::move(s));
            restInks.push_back(ink);
            ink = InkSpec{};
        } else {
            placed[slot] = true;
            fixed[size_t(slot)] = std::move(s);
            fixedInks[size_t(slot)] = ink;
            ink = InkSpec{};
        }
    }
    for (int k = 0; k < 4; ++k)
        if (!placed[k]) {
            // The place gets names but no file; makeTransfers passes such an empty file name on as
            // null.
            fixed[size_t(k)].group = "Process";
            fixed[size_t(k)].ink = kSlots[k];
            if (setInkSpecNames(fixedInks[size_t(k)], "Process", kSlots[k]) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while allocating new array for ink specs\n");
                return -1;
            }
        }
    fixed.insert(fixed.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    fixedInks.insert(fixedInks.end(), restInks.begin(), restInks.end());
    job->separations = std::move(fixed);
    job->inks = std::move(fixedInks);
    job->separationCount = int(job->separations.size());
    return 0;
}

// Has to run after any reordering, since transfer i belongs to separation i. If one fails to open,
// those opened before it stay in the job and are given back by clearTransfers or by the next call
// here.
int makeTransfers(ProofJob* job)
{
    // Released before the assign below, which would overwrite the old transfers without giving
    // back what they hold.
    for (InputTransfer& t : job->transfers)
        releaseTransfer(&t);
    try {
        job->transfers.assign(job->separations.size(), InputTransfer{});
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Cannot allocate %d elements for the job transfer  buffer\n",
             int(job->separations.size()));
        return -1;
    }
    for (size_t i = 0; i < job->separations.size(); ++i) {
        const SeparationRecord& s = job->separations[i];
        const char* file = s.file.empty() ? nullptr : s.file.c_str();
        const int rc =
            s.plane > 0 ? openTransferPlane(file, s.plane, &job->transfers[i]) : openTransfer(file, &job->transfers[i]);
        if (rc != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while creating pointer for the %d-th separation \n", int(i));
            return -1;
        }
    }
    job->separationCount = int(job->separations.size());
    return 0;
}

// Goes on after a failed release, so that the remaining transfers and all screens are still given
// back; the failure only shows in the result.
int clearTransfers(ProofJob* job)
{
    int result = 0;
    for (size_t i = 0; i < job->transfers.size(); ++i)
        if (releaseTransfer(&job->transfers[i]) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while clearing the  transfer structure %d\n", int(i));
            result = -1;
        }
    job->transfers.clear();
    for (ColourScreen& s : job->screens)
        releaseColourScreen(&s);
    job->screens.clear();
    // Linear optimisation builds no conversions, so there are none to release. The intermediate
    // one is skipped for the same reason when its mode is 10.
    if (!job->linearOptimisation) {
        releaseConversion(job->output.cc);
        if (job->intermediate.cc.mode != 10)
            releaseConversion(job->intermediate.cc);
    }
    return result;
}

// Reads only the names and values, without opening files or making ink specs, so that pages can be
// checked before the job is set up. Groups go through bookGroup as in readSeparations. After -1
// the list holds the colours read up to the failure.
int readPageColours(const TessalinTicket* ticket, int page, std::vector<PageColour>* colours)
{
    colours->clear();
    const int count = TESSALINTICKET_Get_Nr_Of_Separations(ticket, page);
    for (int i = 0; i < count; ++i) {
        char ink[128] = "", group[128] = "";
        PageColour c;
        if (TESSALINTICKET_Get_Color_Info_Of_Separation(ticket, page, i, ink, sizeof ink, group, sizeof group, c.values)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "Error occured while getting the color information of separation %d\n", i);
            return -1;
        }
        c.ink = toUtf8(ink);
        c.group = bookGroup(group);
        colours->push_back(std::move(c));
    }
    return 0;
}

// Tells whether a page's separations can go to the device's inks as they are. Names and groups are
// compared without regard to case or order. A monochrome device, with no colour management or with
// "linear" or "preview", takes nothing but a page of one process black.
bool inksCompatible(int mode, int typeCode, int monochrome, const std::vector<OutputInk>& configInks,
                    const std::vector<PageColour>& seps, const std::string& name)
{
    const bool previewOrLinear = same(name, "preview") || same(name, "linear");
    const bool oneBlack = seps.size() == 1 && isProcessBlack(seps[0].group, seps[0].ink);
    if (monochrome && (mode == 0 || (mode == 1 && previewOrLinear)))
        return oneBlack;
    auto countsAndInks = [&] {
        // The device may have more inks than the page uses, but not fewer: a four-colour page fits
        // six inks. A page without separations passes, as there is nothing to look for.
        if (configInks.size() < seps.size() || (typeCode == 12 && seps.size() > 4))
            return false;
        for (const PageColour& s : seps) {
            bool found = false;
            for (const OutputInk& ink : configInks)
                found = found || (same(s.ink, ink.name) && same(s.group, ink.group));
            // Black may be missing from a three-ink device of type 8. With cyan, magenta and
            // yellow configured, a page of cyan, yellow and black passes, but one with all four
            // has already failed on the count.
            if (!found && !(typeCode == 8 && configInks.size() == 3 && isProcessBlack(s.group, s.ink)))
                return false;
        }
        return true;
    };
    switch (mode) {
    case 0: return countsAndInks();
    case 1: return previewOrLinear && countsAndInks();
    // A destination other than the default profile of the device's ink count asks for a real
    // conversion, which rules the short cut out.
    case 2:
    case 3: return same(name, defaultProfileName(int(configInks.size()), 0)) && countsAndInks();
    case 4: return oneBlack;
    default: return false;
    }
}

// Starts from yes only if the ticket has no intermediate colour management, and then a single page
// that doesn't fit turns it off for the whole job. A ticket without pages keeps the starting
// value. The answer in *on counts only when 0 is returned.
int decideLinearOptimisation(const TessalinTicket* ticket, const ConfigurationOutput& config, const OutputJob&,
                             bool* on)
{
    *on = TESSALINTICKET_Get_Intermediate_CMS_Mode(ticket) == TESSALIN_INTERMEDIATE_CMS_NOCMS;
    const int pages = TESSALINTICKET_Get_Nr_Of_Pages(ticket);
    char refinement[kNameSize] = "", inkLimit[kNameSize] = "", strategy[kNameSize] = "";
    // The results of these two calls are not looked at: the buffers start out empty, and an empty
    // text means no refinement and no ink limit.
    TESSALINTICKET_Get_Refinement(ticket, refinement, sizeof refinement);
    TESSALINTICKET_Get_Ink_Limit(ticket, inkLimit, sizeof inkLimit);
    const int mode = TESSALINTICKET_Get_CMS_Mode(ticket);
    std::string name;
    if (mode == TESSALIN_CMS_COLORSTRATEGY && TESSALINTICKET_Get_Color_Strategy(ticket, strategy, sizeof strategy) == 0)
        name = strategy;
    else if (mode == TESSALIN_CMS_PROFILE || mode == 3) {
        char src[kNameSize], dst[kNameSize], intent[kNameSize];
        int flag = 0;
        if (TESSALINTICKET_Get_Process_Info(ticket, src, sizeof src, dst, sizeof dst, intent, sizeof intent, &flag)
            == 0)
            name = dst;
    }
    // The ticket's grey scale is the process-link mode of the check.
    const int checkMode = mode == TESSALIN_CMS_GREYSCALE ? 4 : mode;
    std::string use;
    // Not defined means allowed. A value that atoi reads as 0, which includes text that is no
    // number, switches the optimisation off; another number leaves it to inksCompatible.
    const bool useDefined = lognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", use);
    for (int p = 0; p < pages && *on; ++p) {
        std::vector<PageColour> colours;
        if (readPageColours(ticket, p, &colours) != 0)
            return -1;
        if (refinement[0] || inkLimit[0])
            *on = false;
        else if (!useDefined || std::atoi(use.c_str()) != 0)
            *on = inksCompatible(checkMode, config.typeCode, config.monochrome, config.inks, colours, name);
        else
            *on = false;
    }
    return 0;
}

// Turns the ticket's colour mode into the kinds coloursOfJob tells apart: 1 asks a strategy for
// its colours, 2 and 3 ask a profile. The job it returns has one of these three.
ColourCheckJob colourCheckJob(const TessalinTicket* ticket, const ConfigurationOutput& config)
{
    ColourCheckJob job;
    int mode = TESSALINTICKET_Get_CMS_Mode(ticket);
    if (mode == TESSALIN_CMS_NOCMS && config.monochrome)
        mode = 4;
    if (mode == TESSALIN_CMS_GREYSCALE)
        mode = 4;
    const std::string def = defaultProfileName(int(config.inks.size()), 0);
    char text[kNameSize] = "";
    if (mode == 0) {
        // coloursOfJob handles 2 and 3 alike, so the ink count decides the number here but not the
        // way the colours are found.
        job.mode = config.inks.size() == 4 ? 2 : 3;
        job.name = def;
    } else if (mode == 4) {
        // In the grey case "linear" stays a strategy and is asked for its output inks, whereas a
        // ticket that names "linear" itself is switched to the default profile below.
        job.mode = 1;
        job.name = "linear";
    } else if (mode == 1) {
        TESSALINTICKET_Get_Color_Strategy(ticket, text, sizeof text);
        job.name = toUtf8(text);
        job.mode = 1;
        if (same(job.name, "preview") || same(job.name, "linear")) {
            job.mode = 2;
            job.name = def;
        }
    } else {
        char src[kNameSize], intent[kNameSize];
        int flag = 0;
        TESSALINTICKET_Get_Process_Info(ticket, src, sizeof src, text, sizeof text, intent, sizeof intent, &flag);
        job.mode = 2;
        job.name = toUtf8(text);
    }
    return job;
}

// The new list is complete before the old one is freed, so a failure leaves the settings as they
// were. The list belongs to the settings and is allocated with calloc, so it has to be freed with
// free. The count changes along with it.
int setOutputColours(OutputJob* settings, const std::vector<OutputInk>& colours)
{
    // Asks for at least one element, because calloc may return null for none and an empty list
    // would then look like a failure.
    auto* list = static_cast<OutputInk*>(std::calloc(std::max<size_t>(colours.size(), 1), sizeof(OutputInk)));
    if (!list)
        return -1;
    std::copy(colours.begin(), colours.end(), list);
    std::free(settings->outputInks);
    settings->outputInks = list;
    settings->colourCount = int(colours.size());
    return 0;
}

namespace {

// The output colours a job's mode converts into. 1 when the mode has none
// to check.
int coloursOfJob(const ColourCheckJob& job, const std::vector<PageColour>& pageColours, int colourCount,
                 std::vector<OutputInk>* out)
{
    out->clear();
    if (job.mode == 0) {
        // Without a conversion the page's own inks are the output colours. They take the spelling
        // of the ink database where it knows them, so that two jobs naming one ink differently
        // still compare equal; an unknown ink keeps the page's names.
        for (const PageColour& c : pageColours) {
            OutputInk ink{};
            std::string group = same(c.group, "Pantone Colors coated") ? std::string("pms1000c") : c.group;
            TInk* found = TIDB_GetInk(group.c_str(), c.ink.c_str());
            const char *book = nullptr, *name = nullptr;
            if (found && TInk_GetName(found, &book, &name) == 0 && book && name) {
                copyText(ink.name, name);
                copyText(ink.group, book);
            } else {
                copyText(ink.name, c.ink);
                copyText(ink.group, c.group);
            }
            // The name and book are copied into ink before this, as the pointers were obtained
            // from the ink being given up here.
            TInk_Kill(found);
            out->push_back(ink);
        }
        return 0;
    }
    if (job.mode == 1) {
        std::vector<InkSpec> inks(pageColours.size());
        for (size_t i = 0; i < inks.size(); ++i)
            setInkSpecNames(inks[i], pageColours[i].group.c_str(), pageColours[i].ink.c_str());
        // The length of 64 is also passed to the call as the limit, and the two have to stay the
        // same. Only the first count entries are taken over afterwards.
        std::vector<OutputInk> list(64);
        int count = 0;
        const int rc = readStrategyOutputInks(job.name.c_str(), int(inks.size()), inks.data(), list.data(), 64, &count);
        // Released before the result is tested, so that the error return needs no clean-up of its
        // own.
        for (InkSpec& i : inks)
            releaseInkSpec(i);
        if (rc != 0) {
            logf(FEEDBACK_ERROR, 0, "Error getting information from: %s\n", job.name.c_str());
            return -1;
        }
        out->assign(list.begin(), list.begin() + count);
        return 0;
    }
    if (job.mode == 2 || job.mode == 3) {
        std::string profile = job.name;
        // "None" stands for the device's default profile. If there is no default for this colour
        // count the name ends up empty, which is the case reported next.
        if (same(profile, "None"))
            profile = defaultProfileName(colourCount, 0);
        if (profile.empty()) {
            logf(FEEDBACK_ERROR, 0,
                 "No output profile was selected and no default output profile is available for this device.");
            logf(FEEDBACK_ERROR, 0, "Please select an output profile in your ticket.");
            return -1;
        }
        // Declared outside the try block so that the handler can still give the profile up,
        // whichever call threw.
        TProc* proc = nullptr;
        try {
            const int n = TCMSDB_ProcGetNrs(profile.c_str());
            // A profile without colours is not opened. The null is caught below by the same test
            // as a profile that lacks its ink names or groups.
            proc = n > 0 ? TCMS_ProcDBNew(profile.c_str()) : nullptr;
            const char* const* names = TCMS_ProcGetInkN(proc);
            const char* const* groups = TCMS_ProcGetGpN(proc);
            if (!proc || !names || !groups) {
                TCMS_ProcKill(proc);
                logf(FEEDBACK_ERROR, 0, "Could not open profile %s\n", profile.c_str());
                return -1;
            }
            for (int i = 0; i < n; ++i) {
                OutputInk ink{};
                copyText(ink.name, names[i]);
                copyText(ink.group, groups[i]);
                out->push_back(ink);
            }
        } catch (...) {
            TCMS_ProcKill(proc);
            // Drops the inks added before the exception, so no partial list is left behind.
            out->clear();
            logf(FEEDBACK_ERROR, 0, "An unknown exception occured during opening profile %s\n", profile.c_str());
            return -1;
        }
        TCMS_ProcKill(proc);
        return 0;
    }
    return 1;
}

bool hasColour(const std::vector<OutputInk>& list, const OutputInk& c)
{
    for (const OutputInk& i : list)
        if (strcasecmp(i.name, c.name) == 0 && strcasecmp(i.group, c.group) == 0)
            return true;
    return false;
}

} // namespace

// The first job decides: its colours become the settings' output inks, and each later job is
// measured against them, which is why the messages always name job 0. A job without an entry in
// pageColours is checked with an empty page.
int checkOutputColourSpaces(const std::vector<ColourCheckJob>& jobs, OutputJob* settings,
                            const std::vector<std::vector<PageColour>>& pageColours)
{
    std::vector<OutputInk> first;
    for (size_t j = 0; j < jobs.size(); ++j) {
        std::vector<OutputInk> colours;
        const int rc = coloursOfJob(jobs[j], j < pageColours.size() ? pageColours[j] : std::vector<PageColour>{},
                                    settings->colourCount, &colours);
        if (rc < 0)
            return -1;
        // A job with no colours to check ends the whole check as passed, and the jobs after it are
        // not compared.
        if (rc > 0)
            return 0;
        if (j == 0) {
            // From here on settings->colourCount is the first job's count, and a later job whose
            // profile is "None" gets the default for that count.
            first = colours;
            if (setOutputColours(settings, first) != 0)
                return -1;
            continue;
        }
        const bool strategy = jobs[j].mode == 1;
        if (colours.size() != first.size()) {
            logf(FEEDBACK_ERROR, 0,
                 strategy ? "The number of output colors in color strategies are not equal\n job %d : %s : %d , job "
                            "%d : %s : %d\n"
                          : "The number of output colors in destination profiles are not equal\n job %d : %s : %d , "
                            "job %d : %s : %d\n",
                 0, jobs[0].name.c_str(), int(first.size()), int(j), jobs[j].name.c_str(), int(colours.size()));
            return -1;
        }
        // The counts are equal by now, so finding every colour of the first job in this one is
        // enough as long as the first list has no repeats. The order is free: cyan, magenta,
        // yellow, black matches black, cyan, magenta, yellow.
        for (const OutputInk& c : first)
            if (!hasColour(colours, c)) {
                logf(FEEDBACK_ERROR, 0,
                     strategy ? "The output color space of these strategies are not identical\n job %d : %s , job %d "
                                ": %s\n"
                              : "The output color space of these destination profiles are not identical\n job %d : %s "
                                ", job %d : %s\n",
                     0, jobs[0].name.c_str(), int(j), jobs[j].name.c_str());
                return -1;
            }
    }
    return 0;
}

// Prepares one page. The steps build on each other: the separations give the job case, both decide
// on the reordering, the final order fixes the output colours and transfers, and only then do
// geometry, screens and colour transforms follow.
int readPageSettings(const TessalinTicket* ticket, ProofJob* job, OutputJob* settings, int page)
{
    // Only the sign is used: a negative number means that the page can't be read.
    const int seq = TESSALINTICKET_Get_Page_Sequence_Number(ticket, page);
    if (seq < 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting page sequence number %d\n", page);
        return -1;
    }
    if (readSeparations(ticket, page, &job->separations, &job->inks) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting filenames for job \n");
        return -1;
    }
    job->separationCount = int(job->separations.size());
    int jobCase = 3;
    // The file is taken in the ticket's order, before any reordering, since afterwards place 0 may
    // be a cyan that was filled in without a file.
    const std::string firstFile = job->separations.empty() ? std::string() : job->separations[0].file;
    if (jobCaseOfFile(firstFile.c_str(), *settings, &jobCase) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting job case (bps) of job \n");
        return -1;
    }
    job->jobCase = jobCase;
    const size_t n = job->separations.size();
    const bool firstIsBlack = n == 1 && isProcessBlack(job->separations[0].group, job->separations[0].ink);
    const int code = settings->outputKind;
    // Job case 0 needs the four process places regardless. Under linear optimisation a lone
    // process black stays alone unless the output kind is 8 or 1, while a lone spot ink gets the
    // four places before it and becomes the fifth separation.
    const bool reorder =
        (job->linearOptimisation && (n >= 2 || code == 8 || code == 1 || (n == 1 && !firstIsBlack))) || jobCase == 0;
    if (reorder && reorderSeparations(job) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while reordening the input files\n");
        return -1;
    }
    if (job->linearOptimisation) {
        if (job->separations.empty()) {
            logf(FEEDBACK_ERROR, 0, "Optimized linearization: Input Inks are not defined \n");
            TCMS_End();
            return -1;
        }
        // Input and output are the same inks here, so the separations become the output colours,
        // filled-in ones included. This has to come after the reordering and before the geometry
        // and the screens, which work from these settings.
        std::vector<OutputInk> colours;
        for (const SeparationRecord& s : job->separations) {
            OutputInk ink{};
            copyText(ink.name, s.ink);
            copyText(ink.group, s.group);
            colours.push_back(ink);
        }
        if (setOutputColours(settings, colours) != 0)
            return -1;
    }
    if (makeTransfers(job) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while creating job transfers \n");
        return -1;
    }
    if (fitPageGeometry(job, settings, false) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in function \"Calc_Job_Settings\" \n");
        return -1;
    }
    // The colour management and the screens share nothing (the screens'
    // generators draw in their order on this thread): with threads to spare
    // the transforms are built on a helper while the screens load.
    const bool single = job->intermediate.cc.mode == 10;
    // The choice of set-up was stored in single beforehand and is copied into the task, because a
    // set-up changes the mode it was taken from, and the error message further down still needs
    // the original answer.
    HelperTask colours([job, settings, single] {
        if (job->linearOptimisation)
            return 0;
        return single ? setUpColourManagement(job, settings->colourCount, settings)
                      : setUpDoubleColourManagement(job, settings->colourCount, settings);
    });
    if (!job->linearOptimisation && renderThreads() > 1)
        colours.start();
    if (setUpScreens(job, settings) != 0) {
        // The task works on the job and the settings, which the caller is free to release after
        // the return, so it is given up before leaving.
        colours.abandon();
        logf(FEEDBACK_ERROR, 0, "Error in function \"Calc_Job_Settings\" \n");
        return -1;
    }
    // Has to come before the code below reads the result, and before anything else touches the
    // colour records the task fills.
    const int rc = colours.finish();
    // What the set-up freed (the transforms' working tables), much of it in
    // the heaps of the threads that made them, goes back to the system
    // before the page's lines are allocated: the render's peak is its bands.
    malloc_trim(0);
    if (job->linearOptimisation) {
        // No set-up ran to fill in these counts. Both come out as the number of separations after
        // reordering, so a lone spot ink ends with 5 and 5.
        job->output.outputCount = settings->colourCount;
        job->output.inputCount = job->separationCount;
    } else if (rc != 0) {
        logf(FEEDBACK_ERROR, 0, single ? "Error while initialising CMS \n" : "Error while initialising double CMS \n");
        return -1;
    }
    return 0;
}

} // namespace dotsim
