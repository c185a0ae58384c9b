// Spot colours through a colour strategy: each spot's Lab (a mix of the
// separations at their tones) goes through Little CMS into the effective
// profile, relative colorimetric unless the strategy says otherwise; inks
// the strategy keeps out of spot colours are held at no ink and the rest
// found again by a search on the profile's forward direction. A spot that
// is one of the strategy's own output inks prints as itself.
#include "Imported/HueCoreShared/SpotConversion.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/StrategyExceptions.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/Private/DeviceToLab.h"
#include "Imported/HueCoreShared/Private/SpotConverter.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <strings.h>

namespace huecore {

namespace {

// Bounds what a strategy or a caller can make us allocate.
const int kMaxChannels = 64;
// The largest number of values TCMS_ColtransfGetColorimetricConversion writes into its caller's
// buffer. A profile with eight inks still gives seven values.
const int kColorimetricSlots = 7;

// An ink is identified by its book and its name together. The book is empty when the text it was
// read from had no slash.
struct InkName
{
    std::string book, ink;
};

// Reads a list such as "BookA/Red;Blue" into {BookA, Red} and {"", Blue}. Only the first slash
// divides an item, so "A/B/C" is the ink "B/C" in book "A".
std::vector<InkName> inkList(const std::string& text)
{
    std::vector<InkName> inks;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ';');) {
        // Empty items take no place: after ";;" the next ink moves up by one, which matters where
        // a position in the list stands for a channel.
        if (item.empty())
            continue;
        const auto slash = item.find('/');
        inks.push_back(slash == std::string::npos ? InkName{std::string(), item}
                                                  : InkName{item.substr(0, slash), item.substr(slash + 1)});
    }
    return inks;
}

// Book and name must both match, ignoring case. An entry with no names therefore matches only an
// empty book with an empty ink name.
bool sameInk(const InkName& a, const char* book, const char* ink)
{
    return ::strcasecmp(a.book.c_str(), book) == 0 && ::strcasecmp(a.ink.c_str(), ink) == 0;
}

// The effective profile: the destination, else the source.
std::shared_ptr<ProcessData> effectiveProfile(TColTransf* s)
{
    const std::string name = !s->destination.empty() ? s->destination : s->source;
    // An identity strategy is refused even when it names profiles, since there is then no
    // conversion to run.
    if (s->identity || name.empty()) {
        s->error = "the strategy has no profile to convert spot colours into";
        return nullptr;
    }
    std::shared_ptr<ProcessData> profile;
    // A strategy with its own database folder looks the profile up there; otherwise the lookup is
    // by name alone through findProcess.
    if (!s->databaseFolder.empty()) {
        TCMSLibraryPtr library(new TCMSLibrary{s->databaseFolder, s->curveFolder});
        if (TProc* proc = TCMS_ProcDBNew(library, name.c_str())) {
            // The shared pointer is copied before the handle is killed, so the profile data
            // outlives the handle.
            profile = proc->data;
            TCMS_ProcKill(proc);
        }
    } else {
        profile = findProcess(name.c_str());
    }
    // The upper limit on channels is also what keeps the fixed arrays of kMaxChannels doubles,
    // filled per profile channel in labToCoverage and the colorimetric call, large enough.
    if (!profile || !profile->profile || profile->channels <= 0 || profile->channels > kMaxChannels) {
        s->error = "the strategy's profile cannot be used: " + name;
        return nullptr;
    }
    return profile;
}

// The extra output inks that take custom values, in output order.
std::vector<InkName> customExtraInks(const TColTransf* s)
{
    std::vector<InkName> inks;
    const int n = std::clamp(TCMS_ColTransfGetNumberOfExtraOutputInks(s), 0, kMaxChannels);
    // One entry more than needed, so that data() points at real storage even when the strategy has
    // no extra inks.
    std::vector<int> indices(size_t(n) + 1);
    // The reported count is held to n because the loop below uses it to index the vector.
    const int custom = std::clamp(TCMS_ColTransfGetExtraOutputInksForCustomValues(s, indices.data()), 0, n);
    for (int i = 0; i < custom; ++i) {
        char book[256] = {}, ink[256] = {};
        // An extra ink whose names cannot be read is left out, and the inks after it move up one
        // channel.
        if (TCMS_ColTransfGetExtraOutputInk(s, indices[size_t(i)], book, ink) == 0)
            inks.push_back({book, ink});
    }
    return inks;
}

// The order of the output channels; an index into channels is the position in an output pixel.
// With four profile inks, one custom extra ink and a second hit of the first ink there are six
// channels, valueChannels is 5 and secondHit maps 0 to 5.
struct OutputLayout
{
    std::shared_ptr<ProcessData> profile;
    std::vector<InkName> channels; // profile inks, custom extra inks, second hits
    int valueChannels = 0;         // without the second hits
    std::map<int, int> secondHit;
};

// Works out the channel order that the conversion, the output space and the exception update all
// share, so that they agree on what each position means. On failure it returns false with the
// reason in s->error.
bool layout(TColTransf* s, OutputLayout& out)
{
    out.profile = effectiveProfile(s);
    if (!out.profile)
        return false;
    std::vector<InkName> profileInks = inkList(out.profile->sidecar["inks"]);
    // Forces one entry per profile channel: missing names become empty entries and surplus ones
    // are dropped. Channel k of the ICC profile is then channels[k], and the extra inks start
    // right after the profile's own.
    profileInks.resize(size_t(out.profile->channels));
    out.channels = profileInks;
    for (const InkName& extra : customExtraInks(s))
        out.channels.push_back(extra);
    out.valueChannels = int(out.channels.size());
    for (const InkName& hit : inkList(s->settings["doublestrike"])) {
        // Only the value channels are searched, so a second hit is not itself matched. A listed
        // ink that is not in the output adds no channel.
        for (int i = 0; i < out.valueChannels; ++i)
            if (sameInk(out.channels[size_t(i)], hit.book.c_str(), hit.ink.c_str())) {
                out.secondHit[i] = int(out.channels.size());
                out.channels.push_back(out.channels[size_t(i)]);
                break;
            }
    }
    // Checked once the second hits are in, since they count towards the limit as well.
    if (out.channels.size() > size_t(kMaxChannels)) {
        s->error = "too many output inks";
        return false;
    }
    return true;
}

// '-' for each profile ink among the strategy's inks for MC.
std::string usageOf(const TColTransf* s, const OutputLayout& l)
{
    const std::vector<TCMS::InkInfo> excluded = TCMS_ColTransfGetInksForMC(s);
    std::string usage;
    // Only profile inks get a mark; extra inks and second hits lie beyond the string. Four inks
    // with the second one kept out give "+-++", which SpotConverter::setUp turns back into flags.
    for (int k = 0; k < l.profile->channels; ++k) {
        const InkName& ink = l.channels[size_t(k)];
        const bool out = std::any_of(excluded.begin(), excluded.end(), [&](const TCMS::InkInfo& e) {
            return sameInk(ink, e.bookName.c_str(), e.inkName.c_str());
        });
        usage += out ? '-' : '+';
    }
    return usage;
}

} // namespace

// Converts tones of a fixed set of separations into tones of the output channels. Call setUp once
// and go on only if it returns true: it appends to the ink lists, and the other methods rely on
// the transform it creates. The object owns that transform and deletes it in its destructor, which
// is why it cannot be copied.
class SpotConverter
{
public:
    SpotConverter() = default;
    SpotConverter(const SpotConverter&) = delete;
    SpotConverter& operator=(const SpotConverter&) = delete;
    ~SpotConverter()
    {
        if (m_toDevice)
            cmsDeleteTransform(m_toDevice);
    }

    // ownChannels: a separation that is one of the output inks prints as
    // itself; otherwise every separation goes through the profile.
    bool setUp(TColTransf* s, TInk* const* inks, int count, const char* usage, bool ownChannels)
    {
        if (!layout(s, m_layout))
            return false;
        for (int i = 0; i < count; ++i) {
            // The struct is copied, and convert later reads Lab values from the copy and not
            // through the caller's pointer.
            m_inks.push_back(*inks[i]);
            // -1 means the separation goes through the profile. Otherwise this is the first value
            // channel with the same book and ink; second hits are not searched, because convert
            // fills them from their ink.
            int own = -1;
            for (int k = 0; ownChannels && own < 0 && k < m_layout.valueChannels; ++k)
                if (sameInk(m_layout.channels[size_t(k)], inks[i]->group, inks[i]->name))
                    own = k;
            m_own.push_back(own);
        }
        const int n = m_layout.profile->channels;
        m_excluded.assign(size_t(n), false);
        // A null usage string excludes nothing, and a string shorter than the channel count leaves
        // the remaining inks in use.
        for (int k = 0; usage && k < n && usage[k]; ++k)
            m_excluded[size_t(k)] = usage[k] == '-';
        auto profile = static_cast<cmsHPROFILE>(m_layout.profile->profile);
        // A size of 0 bytes with the float flag is Little CMS's way of asking for doubles, which
        // labToCoverage passes in and reads back.
        const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 0, TRUE);
        const cmsUInt32Number space = T_COLORSPACE(format);
        // Remembers which scale the device values use: Little CMS gives ink spaces as 0 to 100
        // percent in floating point, and spaces such as RGB as 0 to 1 with 1 as the lightest.
        m_inkSpace = space == PT_CMY || space == PT_CMYK || (space >= PT_MCH5 && space <= PT_MCH15);
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        m_toDevice = cmsCreateTransform(lab, TYPE_Lab_DBL, profile, format,
                                        cmsUInt32Number(lcmsIntent(s->renderingIntent)), cmsFLAGS_NOCACHE);
        // The transform keeps what it needs from the Lab profile, so the profile can be closed at
        // once, whether or not the transform was created.
        cmsCloseProfile(lab);
        if (!m_toDevice) {
            s->error = "Little CMS cannot convert into the profile " + m_layout.profile->name;
            return false;
        }
        // The forward model is built only when some ink is excluded. Left null, it tells
        // labToCoverage to stop after the plain transform.
        if (std::find(m_excluded.begin(), m_excluded.end(), true) != m_excluded.end()) {
            const TProc proc{m_layout.profile};
            m_forward = std::make_unique<DeviceToLab>(&proc);
        }
        return true;
    }

    const OutputLayout& outputs() const { return m_layout; }
    int inputs() const { return int(m_inks.size()); }

    // Coverages of the profile's inks (0 no ink .. 1 solid) for a Lab.
    void labToCoverage(const double lab[3], double* coverage) const
    {
        const int n = m_layout.profile->channels;
        double device[kMaxChannels] = {};
        cmsDoTransform(m_toDevice, lab, device, 1);
        // Brings both scales to coverage: 35 percent in an ink space becomes 0.35, and an RGB
        // value of 0.2 becomes 0.8. The clamp takes off values outside the range, which
        // floating-point transforms can return.
        for (int k = 0; k < n; ++k)
            coverage[k] = std::clamp(m_inkSpace ? device[k] / 100.0 : 1.0 - device[k], 0.0, 1.0);
        if (!m_forward)
            return;
        // The search begins at the transform's answer with the excluded inks set to zero. It gets
        // the flags too, and its result replaces the coverages written above.
        std::vector<double> start(coverage, coverage + n);
        for (int k = 0; k < n; ++k)
            if (m_excluded[size_t(k)])
                start[size_t(k)] = 0.0;
        m_forward->invert(lab, start.data(), coverage, &m_excluded);
    }

    // Tones of the separations (0..1) to tones of every output channel.
    void convert(const double* tones, double* out) const
    {
        // Every channel starts at no ink, so out needs room for all channels, second hits
        // included, and may hold old values on entry.
        std::fill(out, out + m_layout.channels.size(), 0.0);
        std::vector<const TInk*> mixed;
        std::vector<double> mixTones;
        for (size_t i = 0; i < m_inks.size(); ++i) {
            // Separations without tone are skipped. A pixel with no tone at all thus stays at
            // exactly zero ink and never reaches the profile.
            if (tones[i] <= 0.0)
                continue;
            if (const int own = m_own[i]; own >= 0) {
                // Separations that name the same output ink do not add up: tones of 0.3 and 0.7
                // give 0.7. A second hit repeats the tone of its ink.
                out[own] = std::max(out[own], tones[i]);
                if (auto hit = m_layout.secondHit.find(own); hit != m_layout.secondHit.end())
                    out[hit->second] = out[own];
            } else {
                mixed.push_back(&m_inks[i]);
                mixTones.push_back(tones[i]);
            }
        }
        if (mixed.empty())
            return;
        double lab[3];
        // A single solid ink uses its stored Lab as it is; tints and overprints need the mixing
        // model to estimate theirs.
        if (mixed.size() == 1 && mixTones[0] >= 1.0)
            std::copy(mixed[0]->lab, mixed[0]->lab + 3, lab);
        else
            mixInks(mixed.data(), mixTones.data(), int(mixed.size()), lab);
        labToCoverage(lab, out);
    }

    // The byte values that stand for no ink and solid on each side. convertSpots reads them, and
    // TCMS_ColTransfInitConvert sets them after checking them.
    int inMin = 0, inMax = 255, outMin = 0, outMax = 255;

private:
    OutputLayout m_layout;
    std::vector<TInk> m_inks;
    // Runs parallel to m_inks: the output channel each separation prints in as itself, or -1.
    std::vector<int> m_own;
    // One flag per profile channel; extra inks cannot be excluded.
    std::vector<bool> m_excluded;
    bool m_inkSpace = true;
    cmsHTRANSFORM m_toDevice = nullptr;
    std::unique_ptr<DeviceToLab> m_forward;
};

// Describes the strategy's output as a process with one named channel per output position. Second
// hits appear as repeated names. Returns null, with the reason in the strategy's error, when no
// layout can be made.
std::shared_ptr<ProcessData> databaseOutputSpace(TColTransf* strategy)
{
    OutputLayout l;
    if (!layout(strategy, l))
        return nullptr;
    auto space = std::make_shared<ProcessData>();
    space->name = l.profile->name;
    space->channels = int(l.channels.size());
    for (const InkName& ink : l.channels) {
        space->inkGroups.push_back(ink.book);
        space->inkNames.push_back(ink.ink);
    }
    return space;
}

// Converts interleaved 8-bit pixels. The input holds one byte per separation and the output one
// byte per output channel, so the two buffers usually differ in size: two separations into five
// channels read 2 and write 5 bytes a pixel.
bool convertSpots(const SpotConverter& converter, const unsigned char* in, unsigned char* out, std::size_t pixels)
{
    if (!in || !out)
        return false;
    const size_t n = size_t(converter.inputs());
    const size_t m = converter.outputs().channels.size();
    // The lower bound of 1 keeps the division below defined for an empty input range.
    const double inRange = std::max(1, converter.inMax - converter.inMin);
    const double outRange = converter.outMax - converter.outMin;
    std::vector<double> tones(n), result(m);
    for (size_t p = 0; p < pixels; ++p) {
        for (size_t i = 0; i < n; ++i)
            tones[i] = std::clamp((in[p * n + i] - converter.inMin) / inRange, 0.0, 1.0);
        converter.convert(tones.data(), result.data());
        // Rounds to the nearest byte: with the range 0 to 255, a tone of 0.5 gives 127.5 and is
        // stored as 128.
        for (size_t k = 0; k < m; ++k)
            out[p * m + k] =
                static_cast<unsigned char>(std::clamp(std::lround(converter.outMin + result[k] * outRange), 0L, 255L));
    }
    return true;
}

} // namespace huecore

using huecore::SpotConverter;

namespace {

// Records the text both on the strategy and as the library's global error, then returns the status
// so callers can fail in one statement. The strategy must not be null.
int failWith(TColTransf* s, const std::string& text, int status = 1)
{
    s->error = text;
    error_set(text.c_str());
    return status;
}

// setUp leaves its reason only on the strategy; this copies it to the global error and returns
// null, so callers can simply return.
std::unique_ptr<SpotConverter> converterFor(TColTransf* s, TInk* const* inks, int count, const char* usage,
                                            bool ownChannels)
{
    auto converter = std::make_unique<SpotConverter>();
    if (!converter->setUp(s, inks, count, usage, ownChannels)) {
        error_set(s->error.c_str());
        return nullptr;
    }
    return converter;
}

} // namespace

// Prepares a strategy for converting pixels of the given separations. Returns 0 when ready, 1 on
// an error and -2 when the progress function cancels.
int TCMS_ColTransfInitConvert(TColTransf* strategy, TInk** inks, const double*, int count, int inBytes, int inMin,
                              int inMax, int outCount, int outMin, int outMax, int interleaved, int pixels,
                              TCMS_ProgressFunction progress, const char* inkUsage, void* context, const void*,
                              const void*, bool)
{
    if (!strategy) {
        error_set("no strategy");
        return 1;
    }
    strategy->error.clear();
    // The earlier set-up is dropped first, so a call that fails or is cancelled does not leave an
    // old converter in use.
    strategy->spot.reset();
    if (huecore::enterCall("TCMS_ColTransfInitConvert", strategy->name + " " + std::to_string(count), &strategy->error))
        return 1;
    // Only interleaved single bytes are handled. Both ranges must be rising, and the output range
    // must fit in a byte.
    if (!inks || count <= 0 || count > huecore::kMaxChannels || inBytes != 1 || !interleaved || pixels < 0
        || inMax <= inMin || outMax <= outMin || outMin < 0 || outMax > 255)
        return failWith(strategy, "unsupported conversion set-up");
    for (int i = 0; i < count; ++i)
        if (!inks[i])
            return failWith(strategy, "a separation has no ink");
    // The set-up reports three steps, and a progress function that returns 1 asks to stop.
    auto stop = [&](int done) { return progress && progress(context, 3, done) == 1; };
    if (stop(0))
        return failWith(strategy, "cancelled", -2);
    auto converter = converterFor(strategy, inks, count, inkUsage, true);
    if (!converter)
        return 1;
    if (stop(1))
        return failWith(strategy, "cancelled", -2);
    auto space = huecore::databaseOutputSpace(strategy);
    if (!space)
        return 1;
    // The caller must have counted extra inks and second hits: a four-ink profile with one second
    // hit needs an outCount of 5.
    if (outCount != space->channels)
        return failWith(strategy, "the output has " + std::to_string(space->channels) + " channels, not "
                                      + std::to_string(outCount));
    if (stop(2))
        return failWith(strategy, "cancelled", -2);
    // From here nothing can fail, so the strategy receives its new state only after every check
    // has passed. Its other converter is cleared as the spot converter takes over.
    converter->inMin = inMin, converter->inMax = inMax, converter->outMin = outMin, converter->outMax = outMax;
    strategy->outputSpace = space;
    strategy->converter.reset();
    strategy->interleaved = true;
    strategy->pixels = size_t(pixels);
    strategy->spot = std::move(converter);
    // Reports completion; the answer is ignored because the set-up is already in place.
    stop(3);
    return 0;
}

// Maps the channel index of an ink to the channel of its second hit. An empty map can mean no
// second hits, a null strategy or a layout that failed.
std::map<int, int> TCMS_ColTransfGetDoubleStrikeInksInOutput(const TColTransf* strategy)
{
    if (!strategy)
        return {};
    // The cast is needed because layout writes its error text to the strategy.
    huecore::OutputLayout l;
    if (!huecore::layout(const_cast<TColTransf*>(strategy), l))
        return {};
    return l.secondHit;
}

// Returns how many values were written, or -1 on failure. The buffer needs room for the profile's
// channel count or kColorimetricSlots, whichever is smaller.
int TCMS_ColtransfGetColorimetricConversion(TColTransf* strategy, const TInk* ink, double* values, void*)
{
    if (!strategy || !ink || !values) {
        error_set("no strategy, ink or buffer");
        return -1;
    }
    if (huecore::enterCall("TCMS_ColtransfGetColorimetricConversion", strategy->name + " " + ink->name,
                           &strategy->error))
        return -1;
    TInk* separation = const_cast<TInk*>(ink);
    // With no usage string and own channels off, even an ink the profile itself prints is
    // converted from its Lab, and no ink is held back.
    auto converter = converterFor(strategy, &separation, 1, nullptr, false);
    if (!converter)
        return -1;
    const int n = converter->outputs().profile->channels;
    double coverage[huecore::kMaxChannels] = {};
    converter->labToCoverage(ink->lab, coverage);
    const int written = std::min(n, huecore::kColorimetricSlots);
    // Values run opposite to coverage: solid ink is 0 and no ink is 1, so a coverage of 0.25 is
    // returned as 0.75.
    for (int k = 0; k < written; ++k)
        values[k] = 1.0 - coverage[k];
    return written;
}

// Gives the ink's own stored Lab. The strategy is only checked for null and has no effect on the
// result.
int TCMS_ColTransfGetReferenceLab(const TColTransf* strategy, const TInk* ink, double* lab)
{
    if (!strategy || !ink || !lab) {
        error_set("no strategy, ink or buffer");
        return 1;
    }
    std::copy(ink->lab, ink->lab + 3, lab);
    return 0;
}

namespace {

// The converted values (percent per value channel, a second hit added to
// its ink) of one exception's ink.
int convertedValues(TColTransf* s, int index, std::vector<double>& percent)
{
    char bookName[256] = {}, inkName[256] = {};
    if (TCMS_ColTransfAdvItemGetInkName(s, index, inkName) != 0
        || TCMS_ColTransfAdvItemGetBookName(s, index, bookName) != 0)
        return failWith(s, "no exception at index " + std::to_string(index));
    TCMSLibraryPtr library(new TCMSLibrary{s->databaseFolder, s->curveFolder});
    TInk* ink = TIDB_GetInk(library, bookName, inkName);
    if (!ink)
        return failWith(s, std::string("ink not found: ") + bookName + "/" + inkName);
    // Hands the ink to an owner that releases it on every return below.
    std::unique_ptr<TInk, void (*)(TInk*)> held(ink, TInk_Kill);
    huecore::OutputLayout l;
    if (!huecore::layout(s, l))
        return 1;
    // Own channels are on, so an exception for one of the output inks gives that ink itself and
    // not a build of the others.
    auto converter = converterFor(s, &ink, 1, huecore::usageOf(s, l).c_str(), true);
    if (!converter)
        return 1;
    const double tone = 1.0;
    std::vector<double> out(l.channels.size());
    converter->convert(&tone, out.data());
    percent.assign(size_t(l.valueChannels), 0.0);
    for (int k = 0; k < l.valueChannels; ++k) {
        const auto hit = l.secondHit.find(k);
        // An output ink with a second hit comes out at 200 percent, 100 from each hit. An ink that
        // went through the profile leaves the second hits at zero, so its values are the plain
        // coverages.
        percent[size_t(k)] = (out[size_t(k)] + (hit == l.secondHit.end() ? 0.0 : out[size_t(hit->second)])) * 100.0;
    }
    return 0;
}

// Recalculates the listed exceptions in the order given. It stops at the first failure or
// cancellation, and exceptions changed before that keep their new values.
int update(TColTransf* s, const std::vector<int>& indices, TCMS_ProgressFunction progress, void* context,
           const char* function)
{
    if (!s) {
        error_set("no strategy");
        return 1;
    }
    s->error.clear();
    if (huecore::enterCall(function, s->name + " " + std::to_string(indices.size()), &s->error))
        return 1;
    const int total = int(indices.size());
    for (int done = 0; done < total; ++done) {
        if (progress && progress(context, total, done) == 1)
            return failWith(s, "cancelled");
        const int index = indices[size_t(done)];
        // A negative option marks an index with no exception behind it, which ends the whole run.
        const int option = TCMS_ColTransfAdvItemGetOption(s, index);
        if (option < 0)
            return failWith(s, "no exception at index " + std::to_string(index));
        // Exceptions with another option are passed over unchanged, though they still count in the
        // progress.
        if (option != 9)
            continue;
        std::vector<double> percent;
        if (convertedValues(s, index, percent) != 0)
            return 1;
        char bookName[256] = {}, inkName[256] = {};
        double lab[3];
        // The measured Lab is read first and handed back with the change; an exception without one
        // passes null.
        const bool hasLab = TCMS_ColTransfAdvItemGetMeasuredLab(s, index, lab) == 0;
        TCMS_ColTransfAdvItemGetInkName(s, index, inkName);
        TCMS_ColTransfAdvItemGetBookName(s, index, bookName);
        if (TCMS_ColTransfAdvItemChange(s, index, inkName, bookName, TCMS_ColTransfAdvItemMapOption(s, index, 9),
                                        int(percent.size()), percent.data(), hasLab ? lab : nullptr)
            != 0)
            return failWith(s, error_get());
    }
    // The closing report is made even for an empty list, and its answer is ignored.
    if (progress)
        progress(context, total, total);
    return 0;
}

} // namespace

int TCMS_ColTransfAdvItemUpdateAll(TColTransf* strategy, TCMS::ColTransfRecalculateAdvItem,
                                   TCMS_ProgressFunction progress, void* context)
{
    // A negative count is treated as zero; converted to size_t it would ask for an enormous
    // vector.
    std::vector<int> all(size_t(std::max(0, TCMS_ColTransfAdvItemGetCount(strategy))));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    return update(strategy, all, progress, context, "TCMS_ColTransfAdvItemUpdateAll");
}

// The recalculation mode is not used, here or in TCMS_ColTransfAdvItemUpdateAll, so both calls do
// the same work for the same indices. An index listed twice is processed twice.
int TCMS_ColTransfAdvItemUpdate(TColTransf* strategy, const std::vector<int>& indices,
                                TCMS::ColTransfRecalculateAdvItem, TCMS_ProgressFunction progress, void* context)
{
    return update(strategy, indices, progress, context, "TCMS_ColTransfAdvItemUpdate");
}
