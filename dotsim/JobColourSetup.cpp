// Colour-management set-up of a page: which conversion is built for the
// job's separations (a strategy, profiles, or a process link), over one
// stage or through an intermediate colour space, with or without the
// conversion table of one-bit input.
#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ProofJob.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace dotsim {

namespace {

// Compares without regard to case. A null on either side gives false, so two nulls do not count as
// the same name.
bool same(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }
// A name counts as unset when it is null, empty or the word "None" in any case, so "none" and
// "NONE" pass as well.
bool unset(const char* name) { return !name || !*name || same(name, "None"); }

// Inks of a colour list, for the set-up calls that take separations.
struct InkList
{
    std::vector<InkSpec> inks;
    InkList(const OutputInk* list, int count)
    {
        // A zero or negative count gives an empty list; without the test, -1 cast to size_t would
        // ask for a huge allocation.
        inks.resize(size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            setInkSpecNames(inks[size_t(i)], list[i].group, list[i].name);
    }
    explicit InkList(const std::vector<OutputInk>& list) : InkList(list.data(), int(list.size())) {}
    // The specs are filled by setInkSpecNames in the constructor and given back here, so whoever
    // gets inks.data() may use it only while the list lives.
    ~InkList()
    {
        for (InkSpec& i : inks)
            releaseInkSpec(i);
    }
    // Copying is ruled out because two lists holding the same specs would each pass them to
    // releaseInkSpec.
    InkList(const InkList&) = delete;
    InkList& operator=(const InkList&) = delete;
};

// True when the record names no conversion of its own: no output profile, and a strategy that is
// missing, "preview" or "linear". The output space must also be neither CMYK nor CMY. With profile
// "None", strategy "Linear" and an RGB output the answer is true; the same record with a CMYK
// output gives false and goes through the mode checks of setUpRecord.
bool outputSpaceOnly(const CmsRecord& r, const OutputJob& settings)
{
    const char* s = r.cc.strategyName;
    return unset(r.cc.outputProfileName) && (!s || !*s || same(s, "preview") || same(s, "linear"))
           && settings.outputColourSpace != TCMS_INKSET_CMYK && settings.outputColourSpace != TCMS_INKSET_CMY;
}

// Builds the conversion of one record from its inputs. stage: the texts of
// the output (false) or the intermediate record (true). 0, -1 or -4.
int setUpRecord(ProofJob* job, CmsRecord& r, const InkSpec* inputs, int inputCount, const OutputJob& settings,
                const OutputInk* outputs, int outputCount, bool intermediate)
{
    r.outputCount = outputCount;
    r.inputCount = inputCount;
    const bool fromSpace = outputSpaceOnly(r, settings);
    // Modes of the intermediate record are the output record's modes plus 10, so 12 and 2 mean the
    // same kind of conversion. Subtracting base lets one set of tests serve both stages.
    const int base = intermediate ? 10 : 0;
    if (fromSpace) {
        logf(FEEDBACK_INFO, 0,
             intermediate ? "Creating input and output process from Intermediate output color space\n"
                          : "Creating input and output process from output color space\n");
    }
    // A successful strategy set-up overwrites cc.mode with base + 1 further down. In a job of
    // several pages the next page would then find mode 1 instead of what the ticket asked for, so
    // the mode is taken from ticketMode again first.
    if (job->pageCount > 1)
        r.cc.mode = r.ticketMode;
    if (!fromSpace) {
        const int mode = r.cc.mode - base;
        if (mode == 2 || mode == 3) {
            // Only the output record is checked against its profile: its ink count comes from the
            // settings, while the intermediate colours are normally read from the profile itself.
            if (!intermediate && !profileChannelCheck(outputCount, r.cc.outputProfileName)) {
                logf(FEEDBACK_INFO, 0,
                     "Number of colors (%d) in configuration file \n      does not equal the number of inks in "
                     "the specified profile %s\n",
                     outputCount, r.cc.outputProfileName ? r.cc.outputProfileName : "");
                return -1;
            }
            logf(FEEDBACK_INFO, 0,
                 intermediate ? "Creating and loading color strategy for Intermediate Output process: %s\n"
                              : "Creating and loading color strategy for Output process: %s\n",
                 r.cc.outputProfileName ? r.cc.outputProfileName : "");
        } else if (mode == 1) {
            logf(FEEDBACK_INFO, 0,
                 intermediate ? "Loading Intermediate color strategy %s\n" : "Loading color strategy %s\n",
                 r.cc.strategyName ? r.cc.strategyName : "");
        }
    }
    const bool oneBit = job->bitsPerSample == 1;
    const int width = oneBit ? job->outputImageWidth : job->inputWidth;
    // A table is asked for only with one-bit input, and then only with the fast algorithm or a
    // horizontal ratio of exactly 1.0.
    bool table = oneBit && (job->algorithm == TESSALIN_ALGORITHM_FAST || job->horizontalRatio == 1.0);
    const int cap = tableCap();
    // Going over the cap is logged as an error but does not fail the set-up: table turns false,
    // which changes both the flag given to setupStrategy and the choice between table and expanded
    // lines at the end.
    if (!intermediate && table && inputCount > cap) {
        logf(FEEDBACK_ERROR, 0, "Screened input files with more than %d colors\n", cap);
        logf(FEEDBACK_ERROR, 0, "Program will not use color conversion table because the table is too big\n");
        table = false;
    }
    // Mode 4 (14 for the intermediate record) is the process link; every other mode goes through
    // setupStrategy.
    if (r.cc.mode - base != 4) {
        InkList proofer(outputs, outputCount);
        const int rc = setupStrategy(r.cc, inputs, inputCount, width, table ? 1 : 0, fromSpace ? 1 : 0, outputCount,
                                     proofer.inks.data());
        if (rc != 0) {
            logf(FEEDBACK_ERROR, 0,
                 intermediate ? "Error while initialising the Intermediate color strategy structures\n"
                              : "Error while initialising the color strategy structures\n");
            return -1;
        }
        // From here on the record counts as a plain strategy, whichever mode led to it. Code that
        // needs the ticket's choice has to read ticketMode.
        r.cc.mode = base + 1;
    } else {
        // A failed link gives -4, unlike the -1 of the other failures, and both callers pass the
        // code on unchanged.
        if (Get_Process_Link(&r.cc.processLink, outputCount, inputCount, inputs, r.cc) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 intermediate ? "Error while creating Intermediate process link\n\n"
                              : "Error while creating process link\n\n");
            return -4;
        }
        // The link path does not call setupStrategy, so the input and output counts of the
        // conversion are set by hand.
        r.cc.n = inputCount;
        r.cc.m = outputCount;
    }
    if (!intermediate && oneBit) {
        // One-bit output gets either the full conversion table or the expanded line buffers. A
        // table flag that came from the ratio of 1.0 alone, without the fast algorithm, still ends
        // in the buffers.
        if (table && job->algorithm == TESSALIN_ALGORITHM_FAST) {
            if (buildConversionTable(r.cc) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while calculating color conversion table\n");
                return -1;
            }
        } else if (allocateExpandedLines(r.cc, size_t(width)) != 0) {
            return -1;
        }
    }
    return 0;
}

// The intermediate colours of a strategy: each input ink found or made
// from its simulation, then the strategy's output inks. 0 or -1.
int strategyColours(ProofJob* job, CmsRecord& r)
{
    // Holds the inks obtained from the database until the strategy is done with them. Each way out
    // below calls release, so a new return must do the same.
    std::vector<TInk*> made;
    auto release = [&] {
        for (TInk* i : made)
            TInk_Kill(i);
    };
    for (const InkSpec& ink : job->inks) {
        TInk* found = TIDB_GetInk(ink.group, ink.name);
        // Only inks without a group or in the "designer" group may be made from simulation values;
        // RGB is preferred when both RGB and CMYK are given.
        if (!found && (!ink.group || !*ink.group || same(ink.group, "designer"))) {
            char name[128] = "";
            if (ink.hasRgb) {
                found = TIDB_GetColorInk("calibrator", ink.rgb, 0, 0, ink.name, name);
            } else if (ink.hasCmyk) {
                // The CMYK values are handed over inverted: an ink of 0.25, 0, 1, 0 becomes 0.75,
                // 1, 0, 1.
                const double v[4] = {1 - ink.cmyk[0], 1 - ink.cmyk[1], 1 - ink.cmyk[2], 1 - ink.cmyk[3]};
                found = TIDB_GetColorInk("Crom_offs", v, 0, 0, ink.name, name);
            } else {
                logf(FEEDBACK_ERROR, 0, "The designer ink \"%s\" can not be found in the CMS database\n", ink.name);
                logf(FEEDBACK_ERROR, 0, "There are no equivalent values specified\n");
                release();
                return -1;
            }
            if (!found) {
                logf(FEEDBACK_ERROR, 0, "The designer ink \"%s\" can not be found in the CMS database\n", ink.name);
                logf(FEEDBACK_ERROR, 0, "There are no equivalent values specified\n");
                logf(FEEDBACK_ERROR, 0,
                     ink.hasCmyk ? "Creating a new ink was not succesful (inputprocess crom_offs)\n"
                                 : "Creating a new ink was not succesful (inputprocess calibrator)\n");
                release();
                return -1;
            }
        }
        if (found)
            made.push_back(found);
    }
    TColTransf* strategy = TCMS_ColTransfDBNewCopy(r.cc.strategyName ? r.cc.strategyName : "");
    if (!strategy) {
        logf(FEEDBACK_ERROR, 0, "Could not find strategy '%s'\n", r.cc.strategyName ? r.cc.strategyName : "");
        release();
        return -1;
    }
    int result = 0;
    int initialised = -1;
    // Exceptions are turned into a result of -1 here, because one that escaped would skip
    // TCMS_ColTransfKill and release.
    try {
        initialised = TCMS_ColTransfInitOutputSpace(strategy, made.data(), int(made.size()));
        if (initialised != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "\nError while initializing Outputcolorspace(TCMS_ColTransfInitOutputSpace) for intermediate color "
                 "strategy : %s \n",
                 r.cc.strategyName);
            result = -1;
        }
    } catch (...) {
        logf(FEEDBACK_ERROR, 0,
             "An unknown exception occured while initializing Outputcolorspace(TCMS_ColTransfInitOutputSpace) for "
             "intermediate color strategy : %s \n",
             r.cc.strategyName ? r.cc.strategyName : "");
        result = -1;
    }
    if (result == 0) {
        try {
            const int m = TCMS_ColTransfGetNumberOfOutputInks(strategy);
            // At least one element is allocated even when m is zero.
            std::vector<char[120]> names(size_t(m > 0 ? m : 1));
            std::vector<char[128]> groups(size_t(m > 0 ? m : 1));
            const int named = TCMS_ColTransfGetNamesOfOutputInks(strategy, names.data(), groups.data(), m);
            r.outputColours.clear();
            for (int i = 0; i < m; ++i) {
                OutputInk ink{};
                // The list keeps m entries even if fewer names come back: with m = 6 and named =
                // 4, entries 4 and 5 are called "Unknown" in both name and group.
                std::snprintf(ink.name, sizeof ink.name, "%s", named > i ? names[size_t(i)] : "Unknown");
                std::snprintf(ink.group, sizeof ink.group, "%s", named > i ? groups[size_t(i)] : "Unknown");
                r.outputColours.push_back(ink);
            }
        } catch (...) {
            // Drops a half-filled list, so a failure never leaves part of the colours in the
            // record.
            r.outputColours.clear();
            logf(FEEDBACK_ERROR, 0, "An unknown exception occured while getting the names of the output inks \n");
            result = -1;
        }
    }
    // The strategy is killed before the inks it was initialised with.
    TCMS_ColTransfKill(strategy);
    release();
    return result;
}

} // namespace

// One stage: the job's inks go straight to the settings' output inks.
int setUpColourManagement(ProofJob* job, int outputColours, OutputJob* settings)
{
    TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Initialising Color Management..."));
    const int n = int(job->inks.size());
    return setUpRecord(job, job->output, job->inks.data(), n, *settings, settings->outputInks, outputColours, false);
}

// Two stages: the job's inks to the intermediate colours, then those colours to the output inks.
// The intermediate colours must be known first, since they are the outputs of one stage and the
// inputs of the other.
int setUpDoubleColourManagement(ProofJob* job, int outputColours, OutputJob* settings)
{
    TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Initialising Color Management..."));
    CmsRecord& r = job->intermediate;
    const int n = int(job->inks.size());
    r.inputCount = n;
    r.outputCount = 0;
    // Reads ticketMode for several pages for the same reason as setUpRecord, which has not run yet
    // for this page and so has not restored cc.mode.
    const int mode = (job->pageCount > 1 ? r.ticketMode : r.cc.mode) - 10;
    // A strategy whose colours cannot be found ends the set-up. Trouble with a profile, or an
    // unknown mode, is only logged and leaves the list empty for the fallback below.
    if (mode == 1) {
        if (strategyColours(job, r) != 0)
            return -1;
    } else if (mode == 2 || mode == 3) {
        char names[64][120], groups[64][128];
        int count = 0;
        r.outputColours.clear();
        if (TCMSDB_ProcNameInfo(r.cc.outputProfileName, &count, names, groups, 64) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error retrieving number of simulation inks or names for simulation profile \n");
        } else {
            for (int i = 0; i < count; ++i) {
                OutputInk ink{};
                std::snprintf(ink.name, sizeof ink.name, "%s", names[i]);
                std::snprintf(ink.group, sizeof ink.group, "%s", groups[i]);
                r.outputColours.push_back(ink);
            }
        }
    } else {
        logf(FEEDBACK_ERROR, 0, "Error retrieving number of simulation inks \n");
    }
    // Without intermediate colours the job's own inks take their place, so the first stage has as
    // many outputs as inputs.
    if (r.outputColours.empty())
        for (const InkSpec& ink : job->inks) {
            OutputInk o{};
            std::snprintf(o.name, sizeof o.name, "%s", ink.name ? ink.name : "");
            std::snprintf(o.group, sizeof o.group, "%s", ink.group ? ink.group : "");
            r.outputColours.push_back(o);
        }
    // A copy of its own keeps the pointer passed below valid whatever happens to r.outputColours
    // while r is being set up.
    const std::vector<OutputInk> between = r.outputColours;
    if (int rc = setUpRecord(job, r, job->inks.data(), n, *settings, between.data(), int(between.size()), true);
        rc != 0)
        return rc;
    // Same colours in the same order as the first stage's outputs, so channel i of one stage feeds
    // channel i of the next.
    InkList intermediateInks(between);
    return setUpRecord(job, job->output, intermediateInks.inks.data(), int(between.size()), *settings,
                       settings->outputInks, outputColours, false);
}

} // namespace dotsim
