#pragma once
// The objects a raster page row asks. A page's rows are defined by the plain
// loop: at every visited position every listed object is asked in list order,
// and at a row's first position the finished ones leave the list. Asking all
// of them makes a page quadratic in its objects, so this keeps per row only
// the objects that can answer there and accounts for the silent others:
// - an object that keeps to its box (keepsToBox) joins a row's list at its
//   first row and leaves it at a row's first position once it is done; above
//   its box it answers outside with the run untouched, and right of its box
//   (one column more for circles) likewise, so it is dropped for the rest of
//   the row there;
// - any other object is asked at every position, as in the plain loop;
// - rectangles are answered here, without a virtual call.
// A silent object still counts twice in the plain loop: its untouched run
// caps the row step at the last column, and the row's inside flag is that of
// the last listed object. Both are reproduced.
// Nothing here depends on the colour writer: it is compiled once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "RirAreviLib/documents/GraphicObject.h"

class SpanRows
{
public:
    // Paints run positions of the row from x in the object's colour.
    using Paint = std::function<void(uint64_t x, uint32_t run, const GraphicShape& object)>;

    // list is the page's object list: a finished object is deleted and its
    // slot set to null, for the owner to take out of its own list as the
    // plain loop would; maxX is the run every ask starts from.
    SpanRows(std::vector<GraphicShape*>& list, uint32_t maxX);
    SpanRows(const SpanRows&) = delete;
    SpanRows& operator=(const SpanRows&) = delete;

    void startRow(uint32_t y);
    // The row's first position: every object that has begun is asked and the
    // finished ones are deleted. Returns the row's inside flag; len is the
    // step length as the plain loop leaves it.
    bool firstPosition(uint64_t x, uint32_t& len, const Paint& paint);
    // A later position of the row: only the begun objects are asked.
    bool position(uint64_t x, uint32_t& len, const Paint& paint);
    // Whether row y, walked right after the row walked last, would ask the
    // same objects and get the same answers at every position: every begun
    // object a rectangle still going on at y, and none beginning there. The
    // caller may then paint what that row painted instead of walking it.
    bool repeatsLastRow(uint32_t y) const { return repeatable_ && y <= repeatsUntil_; }

private:
    static constexpr std::ptrdiff_t kNone = -1;

    struct Entry
    {
        GraphicShape* object;
        uint32_t x0, x1, y0, y1;
        bool boxed, rect, gone;
    };
    struct Answer;

    void ask(const Entry& e, uint64_t x, bool& inside, bool& done, uint32_t& run) const;

    std::vector<GraphicShape*>& list_;
    const uint32_t maxX_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> waiting_;       // boxed objects not yet begun, by first row
    std::vector<std::ptrdiff_t> waitingMax_; // highest list position among waiting_[k..]
    std::size_t next_ = 0;                   // first entry of waiting_ still waiting
    std::vector<std::size_t> live_;          // asked at a row's first position, in list order
    std::vector<std::size_t> row_;           // asked at the row's later positions
    std::ptrdiff_t last_ = kNone;            // the last listed object
    std::ptrdiff_t dropped_ = kNone;         // highest list position dropped from row_
    bool lastBegun_ = false;
    uint32_t y_ = 0;
    // Set at a row's first position: whether later rows up to repeatsUntil_
    // repeat it (see repeatsLastRow).
    bool repeatable_ = false;
    uint32_t repeatsUntil_ = 0;
};
