// Line conversion on Little CMS: planar lines go to cmsDoTransformLineStride
// directly when the caller's lines sit at one fixed distance, else through a
// planar scratch copy; lines with many repeated pixels as their runs; more inks than an ICC profile takes run through the
// ink model pixel by pixel, then Lab to the output profile.
#include "Imported/HueCoreShared/Private/LineConverter.h"

#include "Imported/HueCoreShared/Private/PlanarRuns.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace huecore {

namespace {

// 8-bit format of a profile's colour space, so that Little CMS picks the
// same evaluation path as for a caller that names the space.
cmsUInt32Number format(void* profile, bool planar)
{
    return cmsFormatterForColorspaceOfProfile(profile, 1, FALSE) | (planar ? PLANAR_SH(1) : 0);
}

cmsUInt32Number labFormat() { return TYPE_Lab_DBL; }

// Makes a converter's two transforms (planar lines, chunky pixels), the
// second on a thread of its own where the machine has a core to spare:
// Little CMS optimises each one on its own, tens of milliseconds for an ink
// profile, and may read one profile from two threads. A form the caller
// does not ask for is not made.
void besideEachOther(int forms, const std::function<void()>& first, const std::function<void()>& second)
{
    if (forms != LineConverter::BothForms) {
        if (forms & LineConverter::Lines)
            first();
        else
            second();
        return;
    }
    std::thread helper;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            helper = std::thread(second);
        } catch (const std::system_error&) {
        }
    }
    first();
    if (helper.joinable())
        helper.join();
    else
        second();
}

// A thread's working lines, shared by every converter it calls: render
// threads convert their bands through one strategy at the same time.
struct Scratch
{
    std::vector<unsigned char> in, out;
    std::vector<double> lab, coverage;
    PlanarRuns runs;
};

Scratch& scratch()
{
    thread_local Scratch s;
    return s;
}

// The common distance of the lines in bytes, or 0 when they are not laid
// out at one distance of at least a line (planes must not overlap).
size_t planeStride(unsigned char* const* lines, int count, size_t pixels)
{
    if (count == 1)
        return pixels;
    auto at = [&](int i) { return reinterpret_cast<std::uintptr_t>(lines[i]); };
    if (at(1) <= at(0))
        return 0;
    std::uintptr_t d = at(1) - at(0);
    if (d < pixels || d > 0xFFFFFFFFu)
        return 0;
    for (int i = 2; i < count; ++i)
        if (at(i) <= at(i - 1) || at(i) - at(i - 1) != d)
            return 0;
    return size_t(d);
}

} // namespace

std::unique_ptr<LineConverter> LineConverter::create(std::shared_ptr<ProcessData> source,
                                                     std::shared_ptr<ProcessData> destination, int lcmsIntent,
                                                     bool identity, std::string* error, int forms)
{
    registerPlanarFormatters();
    std::unique_ptr<LineConverter> c(new LineConverter);
    c->source_ = source;
    c->destination_ = destination;
    c->intent_ = lcmsIntent;
    c->identity_ = identity;
    c->n_ = source ? source->channels : 0;
    c->m_ = identity ? c->n_ : (destination ? destination->channels : 0);
    if (identity)
        return c;
    if (!source || !destination || !destination->profile) {
        if (error)
            *error = "no source or destination process";
        return nullptr;
    }
    LineConverter* made = c.get();
    forms &= BothForms;
    if (!forms)
        forms = BothForms;
    if (source->profile) {
        besideEachOther(
            forms,
            [&] {
                made->planar_ =
                    createPlanarTransform(source->profile, format(source->profile, true), destination->profile,
                                          format(destination->profile, true), lcmsIntent);
            },
            [&] {
                made->interleaved_ =
                    cmsCreateTransform(source->profile, format(source->profile, false), destination->profile,
                                       format(destination->profile, false), cmsUInt32Number(lcmsIntent), 0);
            });
    } else if (!source->filters.empty()) {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        besideEachOther(
            forms,
            [&] {
                made->labPlanar_ =
                    cmsCreateTransform(lab, labFormat(), destination->profile, format(destination->profile, true),
                                       cmsUInt32Number(lcmsIntent), 0);
            },
            [&] {
                made->labChunky_ =
                    cmsCreateTransform(lab, labFormat(), destination->profile, format(destination->profile, false),
                                       cmsUInt32Number(lcmsIntent), 0);
            });
        cmsCloseProfile(lab);
    }
    const bool lines = c->planar_ || c->labPlanar_, pixels = c->interleaved_ || c->labChunky_;
    if (((forms & Lines) && !lines) || ((forms & Interleaved) && !pixels)) {
        if (error)
            *error = "Little CMS could not make the transform";
        return nullptr;
    }
    return c;
}

LineConverter::~LineConverter()
{
    for (void* t : {planar_, interleaved_, labPlanar_, labChunky_})
        if (t)
            cmsDeleteTransform(t);
}

bool LineConverter::convertLines(unsigned char* const* in, unsigned char* const* out, size_t pixels) const
{
    if (!in || !out)
        return false;
    if (pixels == 0)
        return true;
    if (identity_) {
        for (int c = 0; c < n_; ++c)
            if (in[c] != out[c])
                std::memmove(out[c], in[c], pixels);
        return true;
    }
    if (!planar_ && !labPlanar_)
        return false;
    Scratch& s = scratch();
    // Flat areas convert each colour once; elsewhere the transform runs
    // without Little CMS's per-pixel cache, whose full-width comparison
    // costs more than it saves on image data.
    if (planar_ && s.runs.collect(in, n_, pixels)) {
        const cmsUInt32Number runs = cmsUInt32Number(s.runs.count());
        cmsDoTransformLineStride(planar_, s.runs.pixels(), s.runs.output(m_), runs, 1, 0, 0, runs, runs);
        s.runs.expand(out, m_);
        return true;
    }
    size_t outStride = planeStride(out, m_, pixels);
    unsigned char* dst = outStride ? out[0] : nullptr;
    if (!dst) {
        s.out.resize(pixels * size_t(m_));
        dst = s.out.data();
        outStride = pixels;
    }
    if (planar_) {
        size_t inStride = planeStride(in, n_, pixels);
        const unsigned char* src = inStride ? in[0] : nullptr;
        if (!src) {
            s.in.resize(pixels * size_t(n_));
            for (int c = 0; c < n_; ++c)
                std::memcpy(&s.in[size_t(c) * pixels], in[c], pixels);
            src = s.in.data();
            inStride = pixels;
        }
        cmsDoTransformLineStride(planar_, src, dst, cmsUInt32Number(pixels), 1, 0, 0, cmsUInt32Number(inStride),
                                 cmsUInt32Number(outStride));
    } else {
        s.lab.resize(pixels * 3);
        s.coverage.resize(static_cast<size_t>(n_));
        for (size_t p = 0; p < pixels; ++p) {
            for (int c = 0; c < n_; ++c)
                s.coverage[size_t(c)] = in[c][p] / 255.0;
            source_->inkToLab(s.coverage.data(), &s.lab[3 * p]);
        }
        cmsDoTransformLineStride(labPlanar_, s.lab.data(), dst, cmsUInt32Number(pixels), 1, 0, 0, 0,
                                 cmsUInt32Number(outStride));
    }
    if (dst == s.out.data())
        for (int c = 0; c < m_; ++c)
            std::memcpy(out[c], &s.out[size_t(c) * pixels], pixels);
    return true;
}

bool LineConverter::convertInterleaved(const unsigned char* in, unsigned char* out, size_t pixels) const
{
    if (!in || !out)
        return false;
    if (identity_) {
        std::memmove(out, in, pixels * size_t(n_));
        return true;
    }
    if (interleaved_) {
        // Blocks larger than Little CMS's 32-bit pixel count go in pieces.
        const size_t chunk = 1u << 24;
        for (size_t done = 0; done < pixels; done += chunk) {
            size_t count = std::min(chunk, pixels - done);
            cmsDoTransform(interleaved_, in + done * size_t(n_), out + done * size_t(m_), cmsUInt32Number(count));
        }
        return true;
    }
    if (!labChunky_)
        return false;
    std::vector<double> cov(static_cast<size_t>(n_));
    double lab[3];
    for (size_t p = 0; p < pixels; ++p) {
        for (int c = 0; c < n_; ++c)
            cov[size_t(c)] = in[p * size_t(n_) + size_t(c)] / 255.0;
        source_->inkToLab(cov.data(), lab);
        cmsDoTransform(labChunky_, lab, out + p * size_t(m_), 1);
    }
    return true;
}

} // namespace huecore
