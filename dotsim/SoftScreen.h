// Soft screening: contone spans into halftone output lines by copying, for
// each run of equal values, the pixels of that level from a loaded screen's
// bit tables.
#pragma once

#include "dotsim/ScreenDescr.h"

#include <cstdint>

struct ParameterServices;

namespace dotsim {

struct OutputLine
{
    uint32_t* words; // pixel x takes 2^shift bits from bit x << shift, LSB first
    int dirty;
};

struct SpanSource
{
    const unsigned char* data = nullptr; // one contone value per source pixel; null: constant
    const unsigned char* mask = nullptr; // optional 1-bit mask ORed over the span
    int maskOffset = 0;
    int value = 0; // constant spans
    int start = 0; // device x of source pixel `first`
    int first = 0;
    int count = 0;
    int num = 1, den = 1; // a source pixel covers den / num device pixels
};

struct Span
{
    screen_descr* descr = nullptr;
    int phaseX = 0, phaseY = 0;
    SpanSource source;
};

using SpanCallback = void (*)(screen_descr* descr, int x, int count);

class SoftScreen
{
public:
    // Depth and callbacks; with a parameter table reads ARCWISE_LWKEEPEMPTY,
    // SSDEBUG and the horizontal distortion with the page size.
    void setup(int bitsPerSample, const ParameterServices* params, SpanCallback screened = nullptr,
               SpanCallback solid = nullptr, SpanCallback every = nullptr);
    void lineStart(OutputLine* line, int y, int width);
    // With the page distorted, a span painted from left of its source's
    // first pixel moves span.source.start to match.
    void screenSpan(Span& span, int x, int count);
    void setDebugFlags(int flags) { debugFlags_ = flags; }
    void setKeepEmpty(int keep) { keepEmpty_ = keep; }
    int shift() const { return shift_; }
    // Whether a line screened with d draws one chain offset from the
    // generator (repeat chains longer than a chain, one bit per pixel).
    bool drawsChainOffset(const screen_descr* d) const;

private:
    bool chainRow(const Span& span);
    void copyLevel(int v, int a, int b);
    void solidFill(int a, int b);
    void walkSimple(const unsigned char* data, int first, long c0c, long last, long position, long error, long q,
                    long r, long num);
    void walkFast(const unsigned char* data, int first, long c0c, long last, long position, long error, long q, long r,
                  long num);
    void walkUnit(const unsigned char* values, long count, long position);
    void applyMask(const SpanSource& s, int x, int end);
    uint32_t fetch(uint32_t wordIndex, int v, uint32_t& col, int& off) const;

    // The source of an image span scaled for the current line when the page
    // is distorted horizontally.
    SpanSource distorted(SpanSource& s, int x, int end) const;

    int bps_ = 1, shift_ = 0, keepEmpty_ = 1, debugFlags_ = 0;
    // Horizontal scale at the top and at the bottom of the page; the page
    // size X by Y in device pixels and the distorted width W.
    double topDistortion_ = 1.0, horizontalDistortion_ = 1.0;
    double pageX_ = 0, pageY_ = 0, pageW_ = 0;
    bool distortion_ = false;
    SpanCallback screened_ = nullptr, solid_ = nullptr, every_ = nullptr;
    OutputLine* line_ = nullptr;
    int y_ = 0;
    // Chain row of the current line.
    const screen_descr* key_ = nullptr;
    int keyX_ = 0, keyY_ = 0;
    bool rowValid_ = false;
    const uint32_t* base_ = nullptr;
    long startBit_ = 0, period_ = 0;
    int stride_ = 0;
};

// Renders a word as 32 characters '0'/'1', least significant bit first.
void wordToBits(uint32_t word, char out[33]);

} // namespace dotsim
