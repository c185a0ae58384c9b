// Colour strategies (input process, output process, intent) and process
// links over the line converter.
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/WideFileShared/WideFile.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/Private/LineConverter.h"
#include "Imported/HueCoreShared/Private/ProcLink.h"

#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

using huecore::LineConverter;
using huecore::ProcessData;

// Any id outside the four constants, such as 0 or -1, ends in the relative colorimetric default,
// so callers need not check the id first.
int huecore::lcmsIntent(int id)
{
    switch (id) {
    case TCMS_ICC_PERC_MATCH: return INTENT_PERCEPTUAL;
    case TCMS_ICC_SATU_MATCH: return INTENT_SATURATION;
    case TCMS_ICC_ABSO_MATCH: return INTENT_ABSOLUTE_COLORIMETRIC;
    default: return INTENT_RELATIVE_COLORIMETRIC;
    }
}

using huecore::lcmsIntent;

namespace {

std::atomic<int> gInitCount{0};

// An empty destination marks the strategy that leaves the inks unchanged; TCMS_ColTransfDBNewCopy
// turns it into the identity flag.
struct BuiltIn
{
    const char* name;
    const char* destination;
};
const BuiltIn kBuiltIns[] = {
    {"preview", "crom_offs"}, {"preview_cmy", "gray_cmy.icc"}, {"preview_cmykog", "cmykog"}, {"linear", ""}};

// Gives the input side of a conversion, or null with the reason in s->error. A named input process
// must have exactly as many channels as the job: a 4-channel process with 5 separations is
// refused. Without a name, the process is made from the inks handed in.
std::shared_ptr<ProcessData> sourceFor(TColTransf* s, TInk** inks, int count)
{
    if (!s->source.empty()) {
        auto p = huecore::findProcess(s->source.c_str());
        if (!p)
            s->error = "input process " + s->source + " not found";
        else if (p->channels != count) {
            s->error = "input process " + s->source + " has " + std::to_string(p->channels) + " channels, the job "
                       + std::to_string(count);
            p = nullptr;
        }
        return p;
    }
    auto p = huecore::newInkProcess(inks, count, nullptr);
    if (!p)
        s->error = "cannot make the input process of the separations";
    return p;
}

} // namespace

int TCMS_MatchName2MatchId(const char* name)
{
    if (!name)
        return -1;
    // Each id stands under its constant name and its plain name; the ids must stay equal to the
    // TCMS_ICC constants in the header.
    static const struct
    {
        const char* name;
        int id;
    } kNames[] = {{"TCMS_ICC_PERC_MATCH", 1}, {"perceptual", 1}, {"TCMS_ICC_SATU_MATCH", 2}, {"saturation", 2},
                  {"TCMS_ICC_RELA_MATCH", 3}, {"relative", 3},   {"TCMS_ICC_ABSO_MATCH", 4}, {"absolute", 4}};
    for (const auto& n : kNames)
        if (strcasecmp(n.name, name) == 0)
            return n.id;
    return -1;
}

const char* TCMS_MatchId2MatchName(int id)
{
    static const char* const kNames[] = {"TCMS_ICC_PERC_MATCH", "TCMS_ICC_SATU_MATCH", "TCMS_ICC_RELA_MATCH",
                                         "TCMS_ICC_ABSO_MATCH"};
    // Ids start at 1 and the table at 0, so id 3 reads entry 2, the relative intent.
    return id >= 1 && id <= 4 ? kNames[id - 1] : nullptr;
}

int TCMS_Init()
{
    ++gInitCount;
    return 0;
}

void TCMS_End()
{
    if (gInitCount > 0)
        --gInitCount;
}

void TCMS_DisableDBSearch(int) {}

TColTransf* TCMS_ColtransfNewSrcDst(const char* name, const char* source, const char* destination, int, int,
                                    int renderingIntent, int, int)
{
    huecore::throwIfAsked("TCMS_ColtransfNewSrcDst");
    // The destination must be named and known, while the source is checked only when it is named.
    // The strategy keeps just the names, and the conversion setup looks the processes up again, so
    // that later look-up can still fail.
    if (!destination || !*destination || !huecore::findProcess(destination))
        return nullptr;
    if (source && *source && !huecore::findProcess(source))
        return nullptr;
    auto* s = new TColTransf;
    s->name = name ? name : "";
    s->source = source ? source : "";
    s->destination = destination;
    s->renderingIntent = renderingIntent;
    return s;
}

TColTransf* TCMS_ColTransfDBNewCopy(const char* name)
{
    huecore::throwIfAsked("TCMS_ColTransfDBNewCopy");
    if (!name)
        return nullptr;
    for (const BuiltIn& b : kBuiltIns) {
        // Case is ignored in the comparison, but the strategy takes its name in the table's
        // spelling.
        if (strcasecmp(b.name, name) != 0)
            continue;
        auto* s = new TColTransf;
        s->name = b.name;
        s->destination = b.destination;
        s->identity = !*b.destination;
        return s;
    }
    return nullptr;
}

void TCMS_ColTransfKill(TColTransf* strategy) { delete strategy; }

const char* TCMS_ColTransfGetName(const TColTransf* strategy) { return strategy ? strategy->name.c_str() : ""; }

const char* TCMS_ColTransfGetError(const TColTransf* strategy) { return strategy ? strategy->error.c_str() : ""; }

int TCMS_ColTransfGetSrcDstProfileNames(const TColTransf* strategy, char* source, char* destination, int capacity)
{
    huecore::throwIfAsked("TCMS_ColTransfGetSrcDstProfileNames");
    // The one capacity holds for both buffers, so each must have at least that many bytes. Longer
    // names are cut and still terminated, with 0 as the answer. Either buffer may be null to skip
    // it.
    if (!strategy || capacity <= 0)
        return -1;
    if (source)
        std::snprintf(source, size_t(capacity), "%s", strategy->source.c_str());
    if (destination)
        std::snprintf(destination, size_t(capacity), "%s", strategy->destination.c_str());
    return 0;
}

int TCMS_ColTransfGetProfileInfo(const TColTransf* strategy)
{
    if (!strategy)
        return -1;
    // An identity strategy has no destination process to look up, so it answers 0 rather than the
    // -1 of an unknown process.
    if (strategy->identity)
        return 0;
    auto p = huecore::findProcess(strategy->destination.c_str());
    return p ? p->channels : -1;
}

int TCMS_ColTransfInitOutputSpace(TColTransf* strategy, TInk** inks, int count)
{
    huecore::throwIfAsked("TCMS_ColTransfInitOutputSpace");
    if (!strategy)
        return -1;
    // The output space has three origins: the job's own inks for an identity strategy, the
    // database for a stored one, and otherwise the process named as destination. Only the first
    // depends on inks and count.
    if (strategy->identity) {
        strategy->outputSpace = huecore::newInkProcess(inks, count, nullptr);
    } else if (!strategy->databaseFolder.empty()) {
        // A stored strategy prints with its profile's inks and its own.
        strategy->outputSpace = huecore::databaseOutputSpace(strategy);
        if (!strategy->outputSpace)
            return -1;
    } else {
        strategy->outputSpace = huecore::findProcess(strategy->destination.c_str());
    }
    if (!strategy->outputSpace) {
        strategy->error = "output space unknown";
        return -1;
    }
    return 0;
}

int TCMS_ColTransfGetNumberOfOutputInks(const TColTransf* strategy)
{
    huecore::throwIfAsked("TCMS_ColTransfGetNumberOfOutputInks");
    // The answer is 0 until TCMS_ColTransfInitOutputSpace or TCMS_ColTransfInitConvertExt has set
    // the output space.
    return strategy && strategy->outputSpace ? strategy->outputSpace->channels : 0;
}

int TCMS_ColTransfGetNamesOfOutputInks(const TColTransf* strategy, char (*names)[120], char (*groups)[128],
                                       int capacity)
{
    if (!strategy || !strategy->outputSpace || !names || !groups)
        return 0;
    const ProcessData& p = *strategy->outputSpace;
    // Groups are read with the same index as names, so a process must hold at least one group
    // entry for each ink name.
    int count = std::min(int(p.inkNames.size()), capacity);
    for (int i = 0; i < count; ++i) {
        std::snprintf(names[i], 120, "%s", p.inkNames[size_t(i)].c_str());
        std::snprintf(groups[i], 128, "%s", p.inkGroups[size_t(i)].c_str());
    }
    return count;
}

// Builds the converter for one job and stores what the later convert calls need. The steps depend
// on each other: the source needs the inks, the converter needs both processes, and the block
// size, layout and limit function are stored only once the converter exists. TCMS_ColTransfConvert
// and TCMS_ColTransfConvertAligned take their pixel count from here, so another line width needs a
// new setup.
int TCMS_ColTransfInitConvertExt(TColTransf* strategy, TInk** inks, const double*, int count, int, int, int, int, int,
                                 int, int interleaved, int pixels, int, const char*, const char*, const char*,
                                 void* limitation, TCMS_InkLimitFunction limit)
{
    huecore::throwIfAsked("TCMS_ColTransfInitConvertExt");
    if (!strategy)
        return -1;
    strategy->error.clear();
    // TCMS_ColTransfConvertAligned prefers a spot conversion over the converter, so one left from
    // an earlier job would hide the converter made here.
    strategy->spot.reset();
    if (count <= 0 || pixels < 0) {
        strategy->error = "no separations";
        return -1;
    }
    auto source = sourceFor(strategy, inks, count);
    if (!source)
        return -1;
    std::shared_ptr<ProcessData> destination;
    // An identity strategy leaves the destination null and tells the converter so through its
    // identity argument.
    if (!strategy->identity) {
        destination = huecore::findProcess(strategy->destination.c_str());
        if (!destination) {
            strategy->error = "output process " + strategy->destination + " not found";
            return -1;
        }
    }
    std::string error;
    // A strategy converts either lines or interleaved pixels, never both.
    strategy->converter =
        LineConverter::create(source, destination, lcmsIntent(strategy->renderingIntent), strategy->identity, &error,
                              interleaved ? LineConverter::Interleaved : LineConverter::Lines);
    if (!strategy->converter) {
        strategy->error = error;
        return -1;
    }
    // With no destination of its own, an identity strategy reports the job's inks as its output
    // inks.
    strategy->outputSpace = strategy->identity ? source : destination;
    strategy->interleaved = interleaved != 0;
    strategy->pixels = size_t(pixels);
    // The limitation is kept as a bare pointer and handed to the limit function for each converted
    // line, so it must stay alive while lines are converted.
    strategy->limitation = limitation;
    strategy->limit = limit;
    return 0;
}

int TCMS_ColTransfConvert(TColTransf* strategy, unsigned char** in, unsigned char** out, int)
{
    // A strategy set up for interleaved pixels is refused here, since its converter expects blocks
    // rather than one line per channel.
    if (!strategy || !strategy->converter || strategy->interleaved)
        return 1;
    if (!strategy->converter->convertLines(in, out, strategy->pixels))
        return 1;
    // The limit function works on the lines already converted, so after a failure here out has
    // been written but must not be taken as a finished result.
    if (strategy->limit && strategy->limit(strategy->limitation, out, int(strategy->pixels)) != 0)
        return 1;
    return 0;
}

int TCMS_ColTransfConvertAligned(TColTransf* strategy, unsigned char* in, unsigned char* out, int)
{
    // A spot conversion comes first and needs no converter. It still uses the strategy's pixel
    // count for the size of the block.
    if (strategy && strategy->spot) {
        if (huecore::enterCall("TCMS_ColTransfConvertAligned", strategy->name, &strategy->error))
            return 1;
        return huecore::convertSpots(*strategy->spot, in, out, strategy->pixels) ? 0 : 1;
    }
    if (!strategy || !strategy->converter || !strategy->interleaved)
        return 1;
    return strategy->converter->convertInterleaved(in, out, strategy->pixels) ? 0 : 1;
}

// Releases the converters but keeps the output space, so the ink count and names can still be
// asked for. Converting again needs a new setup, and until then the convert calls answer 1.
void TCMS_ColTransfEndConvert(TColTransf* strategy)
{
    if (strategy) {
        strategy->converter.reset();
        strategy->spot.reset();
    }
}

TProcLink* TCMS_ProcLinkNew(const char*, TProc* input, TProc* output, int, int, int, int, int, int renderingIntent, int,
                            int, int, int, int, int)
{
    huecore::throwIfAsked("TCMS_ProcLinkNew");
    auto in = huecore::processOf(input);
    auto out = huecore::processOf(output);
    if (!in || !out)
        return nullptr;
    // The converter is made at once with the caller's intent. The link stores no source or
    // destination, which makes linkConverter hand back this converter as it is.
    auto c = LineConverter::create(in, out, lcmsIntent(renderingIntent), false, nullptr);
    if (!c)
        return nullptr;
    return new TProcLink{std::move(c), {}, 0, {}, {}, {}, {}, {}};
}

int TCMS_ProcLinkMakeAcceleration(TProcLink* link) { return link ? 0 : -1; }

// Gives the link's converter, making it at first use for links that carry a source and
// destination, as those opened from the library do. The once flag lets several threads convert
// over one link while just one of them builds it. If creation returns null, that result stays and
// every later conversion over the link fails. These links use the relative colorimetric intent.
const huecore::LineConverter* huecore::linkConverter(TProcLink& link)
{
    if (link.source && link.destination)
        std::call_once(link.converterMade, [&link] {
            link.converter =
                LineConverter::create(link.source, link.destination, INTENT_RELATIVE_COLORIMETRIC, false, nullptr);
        });
    return link.converter.get();
}

int TCMS_ProcLinkConvert(TProcLink* link, unsigned char** in, int, unsigned char** out, int, int width)
{
    // A null link and a link whose converter could not be made both end in the answer 1. A width
    // of 0 is accepted.
    const LineConverter* converter = link ? huecore::linkConverter(*link) : nullptr;
    if (!converter || width < 0)
        return 1;
    return converter->convertLines(in, out, size_t(width)) ? 0 : 1;
}

int TCMS_ProcLinkConvertAligned(TProcLink* link, unsigned char* in, int n, unsigned char* out, int m, int count)
{
    // A link with an encodedLab function converts through it instead of a line converter. It takes
    // 3 values per pixel and must be asked for exactly its own number of outputs.
    if (link && link->encodedLab) {
        if (count < 0 || n != 3 || m != link->encodedLabOutputs)
            return 1;
        return link->encodedLab(in, out, size_t(count)) ? 0 : 1;
    }
    const LineConverter* converter = link ? huecore::linkConverter(*link) : nullptr;
    // The caller's channel counts must match the converter, as they set the spacing of pixels in
    // the blocks: a link from 4 to 3 channels accepts only n 4 and m 3.
    if (!converter || count < 0 || n != converter->inputs() || m != converter->outputs())
        return 1;
    return converter->convertInterleaved(in, out, size_t(count)) ? 0 : 1;
}

void TCMS_ProcLinkKill(TProcLink* link) { delete link; }
