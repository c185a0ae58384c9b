// Conversion of separations to an output process: Little CMS transforms
// for up to 15 inks, the ink model per pixel beyond.
#pragma once

#include "Imported/HueCoreShared/Private/ProcessData.h"

#include <cstddef>
#include <memory>
#include <string>

namespace huecore {

// Installs the planar 8-bit formatters in Little CMS (once per process).
void registerPlanarFormatters();
// A Little CMS transform of planar lines without the pixel cache, whose
// worker reads and writes one-byte planes itself (any other format gets
// Little CMS's own). The converted bytes are Little CMS's.
void* createPlanarTransform(void* source, unsigned sourceFormat, void* destination, unsigned destinationFormat,
                            int intent);

class LineConverter
{
public:
    // The conversions a caller will ask for: Little CMS optimises each
    // form's transform on its own, so a caller of one form does not pay for
    // the other.
    enum Forms {
        Lines = 1,       // convertLines
        Interleaved = 2, // convertInterleaved
        BothForms = Lines | Interleaved
    };
    // identity: channels pass unchanged (source and destination of equal count).
    static std::unique_ptr<LineConverter> create(std::shared_ptr<ProcessData> source,
                                                 std::shared_ptr<ProcessData> destination, int lcmsIntent,
                                                 bool identity, std::string* error, int forms = BothForms);
    ~LineConverter();

    int inputs() const { return n_; }
    int outputs() const { return m_; }
    // One line per channel; lines laid out at one fixed distance are handed
    // to Little CMS as planes without a copy. Both conversions may run on
    // several threads at once: their scratch is the calling thread's, and
    // the transforms keep no state from one call to the next. A form the
    // converter was not made for fails.
    bool convertLines(unsigned char* const* in, unsigned char* const* out, size_t pixels) const;
    // Interleaved pixels.
    bool convertInterleaved(const unsigned char* in, unsigned char* out, size_t pixels) const;

private:
    LineConverter() = default;
    std::shared_ptr<ProcessData> source_, destination_;
    int n_ = 0, m_ = 0;
    bool identity_ = false;
    void* planar_ = nullptr;      // cmsHTRANSFORM, ink bytes (planar) -> output (planar), uncached
    void* interleaved_ = nullptr; // cmsHTRANSFORM, chunky -> chunky
    void* labPlanar_ = nullptr;   // Lab doubles -> output (planar), ink-model path
    void* labChunky_ = nullptr;   // Lab doubles -> output (chunky), ink-model path
    int intent_ = 1;
};

} // namespace huecore
