// Inks and colour strategies of a job: finds or creates the inks of the
// separations and prepares the strategy or process link for conversion.
#include "dotsim/InkSetup.h"

#include "dotsim/ColorConversion.h"
#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueInkCapShared/InkCap.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace dotsim {

namespace {

// Null stays null, so a caller that must tell a failed copy from an absent text has to test the
// source as well. The copy comes from malloc and is released with std::free, not with delete.
char* duplicate(const char* text) { return text ? strdup(text) : nullptr; }

// The word NONE, in upper or lower case, counts as no choice, like null and empty.
bool isSet(const char* text) { return text && *text && strcasecmp(text, "NONE") != 0; }

void err(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);
void err(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlogf(FEEDBACK_ERROR, 0, format, args);
    va_end(args);
}

// The ink of a separation. Book inks the library lacks give null with
// missingBook set; designer inks are made from their simulation values.
TInk* inkOf(const InkSpec& s, bool& missingBook, const char* processTexts)
{
    missingBook = false;
    const char* group = s.group ? s.group : "";
    const char* name = s.name ? s.name : "";
    // The caller takes over the handle: Get_Process_Link gives it to TInk_Kill, setupStrategy
    // stores it in the record.
    if (TInk* ink = TIDB_GetInk(group, name))
        return ink;
    // A group other than designer names an ink book. Nothing is logged here, because the callers
    // weigh the gap differently: setupStrategy goes on without the ink, Get_Process_Link reports
    // it and fails.
    if (*group && strcasecmp(group, "designer") != 0) {
        missingBook = true;
        return nullptr;
    }
    TInk* ink = nullptr;
    char buffer[128];
    if (s.hasRgb) {
        ink = TIDB_GetColorInk("calibrator", s.rgb, 0, 0, name, buffer);
    } else if (s.hasCmyk) {
        double v[4];
        // The library gets the complement of each ink amount: a cyan of 0.2 is passed as 0.8.
        for (int c = 0; c < 4; ++c)
            v[c] = 1.0 - s.cmyk[c];
        ink = TIDB_GetColorInk("Crom_offs", v, 0, 0, name, buffer);
    } else {
        err("The designer ink \"%s\" can not be found in the CMS database\n", name);
        err("There are no equivalent values specified\n");
        return nullptr;
    }
    if (!ink) {
        err("The designer ink \"%s\" can not be found in the CMS database\n", name);
        err("There are no equivalent values specified\n");
        // The first character of processTexts picks the wording: a 'p' gives the texts with a
        // colon after inputprocess, other characters the texts without. The pointer must not be
        // null.
        err(processTexts[0] == 'p' && s.hasCmyk ? "Creating a new ink was not succesful (inputprocess : crom_offs)\n"
            // clang-format off
            : processTexts[0] == 'p'            ? "Creating a new ink was not succesful (inputprocess : calibrator)\n"
            : s.hasCmyk                         ? "Creating a new ink was not succesful (inputprocess crom_offs)\n"
                        // clang-format on
                        : "Creating a new ink was not succesful (inputprocess calibrator)\n");
    }
    return ink;
}

// No name and an unknown name both end in the relative match, but the unknown one is warned about,
// so a misspelt intent does not stop the job. The argument where serves the message alone.
int renderingIntent(const ColorConversion& cc, const char* where)
{
    if (!isSet(cc.renderingIntentName))
        return TCMS_ICC_RELA_MATCH;
    int id = TCMS_MatchName2MatchId(cc.renderingIntentName);
    if (id == -1) {
        logf(FEEDBACK_WARNING, 0, "Error in \"%s\": invalid rendering intent \n\n", where);
        logf(FEEDBACK_WARNING, 0, "Program will progress with default rendering intent (TCMS_ICC_RELA_MATCH)\n\n");
        return TCMS_ICC_RELA_MATCH;
    }
    return id;
}

// The channel order 0 .. count - 1; false when memory runs out.
bool allocateOrder(std::vector<int>& order, int count)
{
    try {
        // A negative count is treated as 0 and gives an empty order, which counts as success.
        order.resize(size_t(count > 0 ? count : 0));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return true;
}

// The old text is freed before the new one is copied, so value must not point into the field's
// present text. When the copy fails the field is left null.
void setOwned(char*& field, const char* value)
{
    std::free(field);
    field = duplicate(value);
}

} // namespace

// Forgets the texts without freeing them. It suits a new spec or one whose texts have been handed
// on; a spec that still owns its texts goes to releaseInkSpec.
void clearInkSpec(InkSpec& ink) { ink = InkSpec{}; }

// Both texts are copied before the target is touched, so a failed copy leaves the target as it
// was, and copying a spec onto itself works too.
int copyInkSpec(InkSpec& to, const InkSpec& from)
{
    InkSpec copy = from;
    // The plain copy shares the source's pointers. They are dropped at once, so the error path
    // below frees a text made here and not one that belongs to the source.
    copy.group = copy.name = nullptr;
    if (from.group && !(copy.group = duplicate(from.group))) {
        logf(FEEDBACK_ERROR, 0, "Error while copy-ing the ink type \n");
        return -1;
    }
    if (from.name && !(copy.name = duplicate(from.name))) {
        std::free(copy.group);
        logf(FEEDBACK_ERROR, 0, "Error while copy-ing the ink name \n");
        return -1;
    }
    releaseInkSpec(to);
    to = copy;
    return 0;
}

void releaseInkSpec(InkSpec& ink)
{
    std::free(ink.group);
    std::free(ink.name);
    clearInkSpec(ink);
}

// The old texts are freed once both copies exist, so the arguments may be the ink's own texts and
// a failure changes nothing. A null argument is valid and is stored as null.
int setInkSpecNames(InkSpec& ink, const char* group, const char* name)
{
    // The large spot-colour book is stored under one name.
    const char* g = group && strcasecmp(group, "pantone") == 0 ? "pms1000c" : group;
    char* ng = duplicate(g);
    char* nn = duplicate(name);
    // A null copy is a failure where there was a text to copy; one of the two may have succeeded,
    // so both are freed.
    if ((g && !ng) || (name && !nn)) {
        std::free(ng);
        std::free(nn);
        return -1;
    }
    std::free(ink.group);
    std::free(ink.name);
    ink.group = ng;
    ink.name = nn;
    return 0;
}

// The simulation setters do not clear each other's flags. A spec can carry RGB and CMYK values at
// once, and inkOf then uses the RGB ones.
void setRgbSimulation(InkSpec& ink, double r, double g, double b)
{
    ink.hasRgb = 1;
    ink.rgb[0] = r;
    ink.rgb[1] = g;
    ink.rgb[2] = b;
}

// The values are ink amounts on a scale of 0 to 1, since inkOf hands on 1 minus each of them.
void setCmykSimulation(InkSpec& ink, double c, double m, double y, double k)
{
    ink.hasCmyk = 1;
    ink.cmyk[0] = c;
    ink.cmyk[1] = m;
    ink.cmyk[2] = y;
    ink.cmyk[3] = k;
}

void setLabSimulation(InkSpec& ink, double l, double a, double b)
{
    ink.hasLab = 1;
    ink.lab[0] = l;
    ink.lab[1] = a;
    ink.lab[2] = b;
}

namespace {

// The text is passed through %s so that a percent sign in a message of the library is not read as
// a format.
void inkCapInfo(const char* text) { logf(FEEDBACK_INFO, 0, "%s", text); }

void inkCapError(const char* text) { logf(FEEDBACK_ERROR, 0, "%s", text); }

// The named ink limitation of the record, when it has one: opened, checked
// against the ink set of the strategy's profile and made ready for the
// conversion. The record owns it from then on. 0 or -1.
int setupInkLimitation(ColorConversion& cc, TInk** inks, int n, int pixels, TCMSIL_InkLimit*& limitation)
{
    // Null tells setupStrategy to convert without a limit. That is also the successful outcome
    // when the record names no limitation.
    limitation = nullptr;
    const char* name = cc.inkLimitationName;
    if (!name || !*name || strcasecmp(name, "None") == 0)
        return 0;
    TCMSIL_SetLogCallBacks(inkCapInfo, inkCapError);
    char source[256] = "", destination[256] = "";
    try {
        TCMS_ColTransfGetSrcDstProfileNames(cc.strategy, source, destination, sizeof source);
        // The limit has to belong to the ink set that is printed. That is the one of the
        // destination profile, or of the source profile when the strategy reports no destination.
        const int inkSet = TCMSDB_ProcGetInkSetNumber(*destination ? destination : source);
        limitation = TCMSIL_InkLimitDBNew(name);
        if (!limitation) {
            logf(FEEDBACK_ERROR, 0, "Error while initializing ink limitation %s\n", name);
            return -1;
        }
        // The record gets the limitation before the checks, so the error returns below have
        // nothing to free.
        cc.inkLimitation = limitation;
        if (TCMSIL_InkLimitGetInkSetNumber(limitation) != inkSet) {
            logf(FEEDBACK_ERROR, 0, "Error: ink set for limitation %s doesn't match proofer ink set\n", name);
            return -1;
        }
        // The output space is set up with the job's inks before the output ink names are read, the
        // same order as in readStrategyOutputInks.
        TCMS_ColTransfInitOutputSpace(cc.strategy, inks, n);
        char names[64][120] = {}, groups[64][128] = {};
        const int m = TCMS_ColTransfGetNamesOfOutputInks(cc.strategy, names, groups, 64);
        // Position of the white ink among the output inks, with -1 for none. The loop stops at the
        // first match.
        int white = -1;
        for (int i = 0; i < m && white < 0; ++i)
            if (strcasecmp(names[i], "White") == 0)
                white = i;
        // The 0 to 255 ranges and the pixel count are those setupStrategy gives the conversion, to
        // which this limit is then attached; they have to change together.
        if (TCMSIL_InkLimitInitConvert(limitation, 0, 255, 0, 255, pixels, white) != 0
            || TCMSIL_InkLimitSetInkCount(limitation, TCMS_ColTransfGetNumberOfOutputInks(cc.strategy)) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while initializing ink limitation %s\n", name);
            return -1;
        }
    } catch (...) {
        err("An unknown exception occured during initialization of Ink Limitation : %s \n", name);
        return -1;
    }
    return 0;
}

} // namespace

// The strategy comes from one of three sources: the proofer's own inks, a pair of profiles (modes
// 2, 3, 12 and 13) or a stored strategy. From there the path is shared: fetch the inks, attach the
// ink limitation, make the conversion ready. The record's strategy, ink and opacity pointers are
// overwritten without being released, so it must arrive without them. After a failure, what has
// been stored in it so far stays there.
int setupStrategy(ColorConversion& cc, const InkSpec* inks, int n, int pixelsPerCall, int tableMode,
                  int fromOutputSpace, int prooferInkCount, const InkSpec* prooferInks)
{
    const int intent = renderingIntent(cc, "Get_Process_Link");
    if (fromOutputSpace) {
        std::vector<TInk*> proofer;
        // The proofer inks are needed just until both processes are made, and each way out of that
        // stretch has to free them.
        auto releaseProofer = [&] {
            for (TInk* p : proofer)
                TInk_Kill(p);
        };
        try {
            for (int i = 0; i < prooferInkCount; ++i) {
                TInk* ink = TIDB_GetInk(prooferInks[i].group, prooferInks[i].name);
                if (!ink) {
                    logf(FEEDBACK_INFO, 0, "Error getting process ink %s %s from CMS \n",
                         prooferInks[i].group ? prooferInks[i].group : "",
                         prooferInks[i].name ? prooferInks[i].name : "");
                    releaseProofer();
                    return -1;
                }
                proofer.push_back(ink);
            }
        } catch (...) {
            releaseProofer();
            err("An unknown exception occured during creation of input process from the output color space  \n");
            return -1;
        }
        // The processes are made for the names that TCMS_ProcNew writes into these buffers. The
        // strategy is created from the two names, which is why the process handles can be killed
        // before it exists. The length passed is one less than the buffer.
        char inName[128] = "", outName[128] = "";
        TProc* in = nullptr;
        try {
            in = TCMS_ProcNew(proofer.data(), prooferInkCount, -1, nullptr, inName, 127, 0);
        } catch (...) {
            releaseProofer();
            err("An unknown exception occured during creation of input process from the output color space  \n");
            return -1;
        }
        if (!in) {
            releaseProofer();
            err("Error while creating input process from the output color space\n");
            return -1;
        }
        TProc* out = nullptr;
        try {
            out = TCMS_ProcNew(proofer.data(), prooferInkCount, -1, nullptr, outName, 127, 0);
        } catch (...) {
            TCMS_ProcKill(in);
            releaseProofer();
            err("An unknown exception occured during creation of output process from the output color space  \n");
            return -1;
        }
        releaseProofer();
        // The input process is killed ahead of the test of out, so the failure return below has no
        // handle left to free.
        TCMS_ProcKill(in);
        TCMS_ProcKill(out);
        if (!out) {
            err("Error while creating output process from the output color space\n");
            return -1;
        }
        try {
            // The record keeps copies, because the name buffers end with this block.
            setOwned(cc.inputProfileName, inName);
            setOwned(cc.outputProfileName, outName);
            // This call passes a fixed 3 where the profile branch passes the looked-up intent, so
            // the intent named in the record does not reach it.
            cc.strategy = TCMS_ColtransfNewSrcDst("Qrnu", inName, outName, 1, cc.intentValue, 3, 1, cc.lastOption);
        } catch (...) {
            err("An unknown exception occured during creation of color strategy from (On-the-fly created) Input: %s  "
                "and Output: %s\n",
                inName, outName);
            return -1;
        }
        if (!cc.strategy) {
            err("Error while creating color strategy from (On-the-fly created) Input: %s  and Output: %s\n", inName,
                outName);
            return -1;
        }
    } else if (cc.mode == 2 || cc.mode == 3 || cc.mode == 12 || cc.mode == 13) {
        const char* out = cc.outputProfileName ? cc.outputProfileName : "";
        // Without an input profile the output profile serves as both source and destination.
        const char* in = cc.inputProfileName && *cc.inputProfileName ? cc.inputProfileName : out;
        try {
            cc.strategy = TCMS_ColtransfNewSrcDst("Qrnu", in, out, 1, cc.intentValue, intent, 1, cc.lastOption);
        } catch (...) {
            err("An unknown exception occured during creation of color strategy from Input: %s  and Output: %s\n", in,
                out);
            return -1;
        }
        if (!cc.strategy) {
            err("Error while creating color strategy from Input: %s  and Output: %s\n", in, out);
            return -1;
        }
    } else {
        const char* name = cc.strategyName ? cc.strategyName : "";
        try {
            // A strategy that loads but carries an error text is still used: the text goes out as
            // information. A null strategy is what ends the call.
            cc.strategy = TCMS_ColTransfDBNewCopy(name);
            if (cc.strategy && *TCMS_ColTransfGetError(cc.strategy))
                logf(FEEDBACK_INFO, 0, "%s", TCMS_ColTransfGetError(cc.strategy));
        } catch (...) {
            err("An unknown exception occured during loading color strategy %s\n", name);
            return -1;
        }
        if (!cc.strategy) {
            err("Error while loading color strategy %s\n", name);
            return -1;
        }
    }

    // The trailing parentheses zero the array, so slots the ink loop has not reached hold null if
    // it stops early. For n = 0 one element is still allocated.
    TInk** handles = new (std::nothrow) TInk*[size_t(n > 0 ? n : 1)]();
    if (!handles) {
        logf(FEEDBACK_ERROR, 0, "Error : Can not allocate array to hold %d ink pointers\n", n);
        return -2;
    }
    double* opacities = new (std::nothrow) double[size_t(n > 0 ? n : 1)]();
    if (!opacities) {
        delete[] handles;
        logf(FEEDBACK_ERROR, 0, "Error : Can not allocate array to hold %d opacities\n", n);
        return -2;
    }
    // The record takes the arrays before the first ink is fetched, so the returns from here on
    // leave them and the handles in them with their owner.
    cc.inputInks = handles;
    cc.opacities = opacities;
    cc.n = n;
    // A book ink the library lacks is left out (its handle stays empty): a
    // strategy with a profile of its own converts without it, one that needs
    // the ink says so when the conversion is made ready.
    for (int i = 0; i < n; ++i) {
        bool missingBook = false;
        opacities[i] = inks[i].opacity;
        handles[i] = inkOf(inks[i], missingBook, "");
        if (!handles[i] && !missingBook)
            return -1; // the ink's own texts say why
    }
    // In table mode one call converts 2 to the power n pixels: four inks give 1 << 4 = 16. The
    // size doubles with each ink, so above tableCap the pixel count of the caller is used instead.
    const bool interleaved = n <= tableCap() && tableMode;
    const int pixels = interleaved ? (1 << n) : pixelsPerCall;
    TCMSIL_InkLimit* limitation = nullptr;
    if (int rc = setupInkLimitation(cc, handles, n, pixels, limitation); rc != 0)
        return rc;
    // The limitation and its conversion routine go in as a pair, both set or both null.
    try {
        if (TCMS_ColTransfInitConvertExt(cc.strategy, handles, opacities, n, interleaved ? n : 1, 0, 255,
                                         interleaved ? TCMS_ColTransfGetProfileInfo(cc.strategy) : 1, 0, 255,
                                         interleaved ? 1 : 0, pixels, 0, cc.conversionOptions[0],
                                         cc.conversionOptions[1], cc.conversionOptions[2], limitation,
                                         limitation ? TCMSIL_InkLimitConvert : nullptr)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "\nError while initializing CMS for Colorstrategy : %s \n%s",
                 TCMS_ColTransfGetName(cc.strategy), TCMS_ColTransfGetError(cc.strategy));
            return -1;
        }
    } catch (...) {
        err("An unknown exception occured during initializing CMS for Colorstrategy : %s \n",
            TCMS_ColTransfGetName(cc.strategy));
        return -1;
    }
    // The initialisation has returned 0 by now, so an error text left on the strategy is passed on
    // as a warning and the set-up still succeeds.
    cc.m = TCMS_ColTransfGetNumberOfOutputInks(cc.strategy);
    if (*TCMS_ColTransfGetError(cc.strategy))
        logf(FEEDBACK_WARNING, 0, "%s", TCMS_ColTransfGetError(cc.strategy));
    cc.n = n;
    return 0;
}

// The separations become an input process, which is linked to an output process made from the
// named profile or from the four process inks. The inks and both processes are temporary; on
// success the caller gets the link, and on failure *result is null.
int Get_Process_Link(TProcLink** result, int m, int n, const InkSpec* inks, ColorConversion& cc)
{
    if (!result)
        return -1;
    *result = nullptr;
    std::vector<int> inputOrder, outputOrder;
    if (!allocateOrder(inputOrder, n)) {
        err("Error in function Get_Process_Link: Cannot allocate array to hold input order\n");
        err("Out of memory?\n");
        return -1;
    }
    if (!allocateOrder(outputOrder, m)) {
        err("Error in function Get_Process_Link: Cannot allocate array to hold output order\n");
        return -1;
    }
    std::vector<TInk*> handles;
    try {
        // The list gets its full size here, so storing a handle in the loop below needs no memory
        // and cannot throw outside the guard.
        handles.assign(size_t(n > 0 ? n : 0), nullptr);
    } catch (const std::bad_alloc&) {
        logf(FEEDBACK_ERROR, 0, "Can not allocate array to hold input inks\n");
        return -1;
    }
    auto release = [&] {
        for (TInk* i : handles)
            TInk_Kill(i);
    };
    for (int i = 0; i < n; ++i) {
        logf(FEEDBACK_INFO, 1, "Getting ink : %s %s\n", inks[i].group ? inks[i].group : "",
             inks[i].name ? inks[i].name : "");
        bool missingBook = false;
        handles[size_t(i)] = inkOf(inks[i], missingBook, "p");
        // A missing ink is fatal here, because the input process is built from the complete list.
        // inkOf says nothing about a missing book ink, so that case gets its message now.
        if (!handles[size_t(i)]) {
            if (missingBook)
                err("The designer ink %s can not be found in the CMS database\n", inks[i].name ? inks[i].name : "");
            release();
            return -1;
        }
    }
    const int intent = renderingIntent(cc, "Get_Process_Link");
    // Held outside the guard so that a fault of the library frees them too.
    TProc* in = nullptr;
    TProc* out = nullptr;
    try {
        char name[128];
        in = TCMS_ProcNew(handles.data(), n, -1, isSet(cc.inputProfileName) ? cc.inputProfileName : nullptr, name, 127,
                          0);
        if (!in) {
            err("Error in \"Get_Process_Link\": cannot get input process \n\n");
            release();
            return -1;
        }
        if (isSet(cc.outputProfileName)) {
            out = TCMS_ProcDBNew(cc.outputProfileName);
        } else {
            TInk* cmyk[4] = {TIDB_GetInk("Process", "cyan"), TIDB_GetInk("Process", "magenta"),
                             TIDB_GetInk("Process", "yellow"), TIDB_GetInk("Process", "black")};
            // These four inks are needed only while the output process is built. If that throws,
            // the inner catch frees them and passes the exception on to the outer one, which knows
            // nothing of them.
            const auto killCmyk = [&cmyk] {
                for (TInk* i : cmyk)
                    TInk_Kill(i);
            };
            try {
                out = TCMS_ProcNew(cmyk, 4, 3, nullptr, name, 127, 0);
            } catch (...) {
                killCmyk();
                throw;
            }
            killCmyk();
        }
        // The link writes one line per channel of its output process: more
        // channels than output colours would write past them. Four output
        // colours also take a process of fewer channels (a grey profile).
        const int channels = out ? TCMS_ProcGetChannels(out) : 0;
        // With m = 4 a process of 1 or 4 channels passes and one of 6 is refused; with m = 3 a
        // process of 4 is refused. With m = 0 the counts are not compared.
        if (!out || (m > 0 && channels != m && (m != 4 || channels > m))) {
            err("Error in \"Get_Process_Link\": cannot get output process \n\n");
            TCMS_ProcKill(in);
            TCMS_ProcKill(out);
            release();
            return -1;
        }
        // This switches a state of the library and not of the link, so it is set back directly
        // after the link is made, and in the catch block in case making it throws.
        TCMS_DisableDBSearch(1);
        TProcLink* link = TCMS_ProcLinkNew("Qrnu", in, out, 0, 0, 255, 0, 255, intent, cc.intentValue, 0, 0, 1, 0, 0);
        TCMS_DisableDBSearch(0);
        TCMS_ProcKill(in);
        TCMS_ProcKill(out);
        in = out = nullptr;
        release();
        if (!link) {
            err("Can't create CMS ProcessLink.\n");
            return -1;
        }
        TCMS_ProcLinkMakeAcceleration(link);
        *result = link;
        return 0;
    } catch (...) {
        err("An unknown exception occured during creation of ProcessLink \n");
        TCMS_DisableDBSearch(0);
        TCMS_ProcKill(in);
        TCMS_ProcKill(out);
        release();
        return -1;
    }
}

// Works on a strategy copy of its own, so no conversion record is involved. On failure past the
// argument check *count is 0, and entries of the list are not to be used.
int readStrategyOutputInks(const char* strategy, int n, const InkSpec* inks, OutputInk* list, int capacity, int* count)
{
    if (!count || !list)
        return -1;
    *count = 0;
    const char* name = strategy ? strategy : "";
    TColTransf* s = nullptr;
    std::vector<TInk*> handles;
    // Runs at the common end, after success, a failed initialisation or an exception. The strategy
    // and the handles are declared outside the guard for that reason.
    auto release = [&] {
        for (TInk* i : handles)
            TInk_Kill(i);
        TCMS_ColTransfKill(s);
    };
    int result = 0;
    try {
        s = TCMS_ColTransfDBNewCopy(name);
        if (!s) {
            err("Error while loading color strategy %s\n", name);
            return -1;
        }
        for (int i = 0; i < n; ++i) {
            const char* group = inks[i].group ? inks[i].group : "";
            TInk* ink = TIDB_GetInk(group, inks[i].name);
            // Inks without a book stand in as white; a book ink the library
            // lacks is left out.
            if (!ink && (!*group || strcasecmp(group, "designer") == 0)) {
                const double white[3] = {100, 100, 100};
                ink = TIDB_GetColorInk("calibrator", white, 0, 0, inks[i].name, nullptr);
            }
            if (ink)
                handles.push_back(ink);
        }
        // Left-out book inks make the list shorter than n, so its own size is passed.
        if (TCMS_ColTransfInitOutputSpace(s, handles.data(), int(handles.size())) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "\nError while initializing Outputcolorspace(TCMS_ColTransfInitOutputSpace) for strategy : %s \n%s",
                 name, TCMS_ColTransfGetError(s));
            result = -1;
        } else {
            // Output inks beyond the caller's capacity are cut off. The name buffers get at least
            // one element, so they have storage even when total is 0.
            int total = std::min(TCMS_ColTransfGetNumberOfOutputInks(s), capacity);
            std::vector<char[120]> names(size_t(total > 0 ? total : 1));
            std::vector<char[128]> groups(size_t(total > 0 ? total : 1));
            int named = TCMS_ColTransfGetNamesOfOutputInks(s, names.data(), groups.data(), total);
            static const char* kCmyk[] = {"cyan", "magenta", "yellow", "black"};
            for (int i = 0; i < total; ++i) {
                // When the strategy gives no names, the first four outputs are called cyan,
                // magenta, yellow and black of the group Process. A fifth becomes Unknown in both
                // fields.
                if (named > 0) {
                    std::snprintf(list[i].name, sizeof list[i].name, "%s", names[size_t(i)]);
                    std::snprintf(list[i].group, sizeof list[i].group, "%s", groups[size_t(i)]);
                } else {
                    std::snprintf(list[i].name, sizeof list[i].name, "%s", i < 4 ? kCmyk[i] : "Unknown");
                    std::snprintf(list[i].group, sizeof list[i].group, "%s", i < 4 ? "Process" : "Unknown");
                }
            }
            *count = total;
        }
    } catch (...) {
        *count = 0;
        err("An unknown exception occured during initializing and getting Outputcolorspace"
            "(TCMS_ColTransfInitOutputSpace) for strategy : %s \n",
            name);
        result = -1;
    }
    release();
    return result;
}

// Process inks and inks of Pantone books get the library's short name. Other names are taken as
// they are, with a D in front unless that is switched off: Gold.1 becomes DGold_1.
int shortInkName(const char* group, const char* name, char* result, size_t capacity)
{
    if (!result || capacity == 0)
        return -1;
    const char* g = group ? group : "";
    // The same renaming as in setInkSpecNames, so the book is found under either name.
    if (strcasecmp(g, "pantone") == 0)
        g = "pms1000c";
    std::string text;
    if (strcasecmp(g, "process") == 0 || TIDB_BookIsPantoneBook(g)) {
        TCMS_Init();
        char shortName[128];
        int length = TIDB_Cn2Shrt(g, name, shortName, sizeof shortName);
        TCMS_End();
        if (length <= 0) {
            // The caller's buffer is emptied on failure, so it does not keep an older name.
            result[0] = '\0';
            return -1;
        }
        text = shortName;
    } else {
        // Read once per process: unset or any value but 0 keeps the prefix.
        static const bool addD = [] {
            // atoi also gives 0 for a text that is no number, hence the look at the first
            // character: the value 0 drops the prefix, the value no keeps it.
            char v[80];
            return !(lognam("QRNOUT_INK_ADD_D", v, sizeof v) > 0 && std::atoi(v) == 0 && v[0] == '0');
        }();
        text = addD ? "D" : "";
        text += name ? name : "";
    }
    for (char& c : text)
        if (c == '.')
            c = '_';
    // A name longer than the buffer is cut and terminated, and the result is still 0.
    std::snprintf(result, capacity, "%s", text.c_str());
    return 0;
}

int indexOfProcessBlack(const InkSpec* inks, int n)
{
    // The first match wins. Group and name are tested for null first because strcasecmp needs two
    // real texts.
    for (int i = 0; i < n; ++i)
        if (inks[i].group && inks[i].name && strcasecmp(inks[i].group, "process") == 0
            && strcasecmp(inks[i].name, "Black") == 0)
            return i;
    return -1;
}

int allProcess(InkSpec* inks, int n)
{
    // The groups are put in lower case in the caller's own specs, and the loop goes on after a
    // mismatch so that the later ones are changed too. An empty list counts as all process.
    int all = 1;
    for (int i = 0; i < n; ++i) {
        toLowerCase(inks[i].group);
        if (!inks[i].group || std::strcmp(inks[i].group, "process") != 0)
            all = 0;
    }
    return all;
}

int profileChannelCheck(int n, const char* profile)
{
    // Without a profile there is nothing to contradict n, so the check passes.
    if (!profile || !*profile || strcasecmp(profile, "NONE") == 0)
        return 1;
    return TCMSDB_ProcGetNrs(profile) == n ? 1 : 0;
}

const char* defaultProfileName(int outputColour, int greyscale)
{
    // Other colour counts than 1, 3 and 4 have no default and give an empty text, not null. The
    // results are literals and must not be freed.
    switch (outputColour) {
    case 1: return "crom_offs_k";
    case 3: return greyscale ? "gray_cmy.icc" : "hp20ps_best_hp_premium_photo";
    case 4: return greyscale ? "crom_offs_k" : "crom_offs";
    default: return "";
    }
}

} // namespace dotsim
