// The row walk of raster pages; see SpanRows.h.
#include "RirAreviLib/documents/SpanRows.h"

#include <algorithm>

// What the asked objects of one position add up to, in list order: each
// inside object paints and sets the step, each outside one caps it.
struct SpanRows::Answer
{
    explicit Answer(uint32_t maxX) : len(maxX), maxX(maxX) {}
    // An inside object overwrites the caps of those before it, later ones cap it again. With maxX
    // 100, outside 30, inside 50, outside 20 leaves len at 30, then 50, then 20. Painting in the
    // same order puts later objects on top.
    void take(std::ptrdiff_t i, bool inside, uint32_t run, const Paint& paint, uint64_t x, const GraphicShape& g)
    {
        if (inside) {
            paint(x, run, g);
            len = run;
            lastInside = i;
        } else {
            len = std::min(len, run);
        }
        asked(i, inside);
    }
    // Also called on its own for a finished object, which counts as asked but neither paints nor
    // caps the step.
    void asked(std::ptrdiff_t i, bool inside)
    {
        lastAsked = i;
        lastAskedInside = inside;
    }
    // Silent objects up to list position i: those after the last inside
    // one cap the step at the last column.
    void silentUpTo(std::ptrdiff_t i)
    {
        // The cap can matter even for an inside run: a rectangle over columns 0 to 99 with maxX 99
        // answers 100 at column 0, and a silent object listed after it brings the step down to 99.
        if (i > lastInside)
            len = std::min(len, maxX);
    }
    // The plain loop's flag is the answer of the last listed object.
    bool insideFlag(std::ptrdiff_t lastListed) const { return lastAsked == lastListed && lastAskedInside; }

    uint32_t len, maxX;
    std::ptrdiff_t lastInside = kNone, lastAsked = kNone;
    bool lastAskedInside = false;
};

// Copies every object's box once, so the boxes must not change during the walk. Objects that do
// not keep to their box are live from the start.
SpanRows::SpanRows(std::vector<GraphicShape*>& list, uint32_t maxX) : list_(list), maxX_(maxX)
{
    const std::size_t n = list.size();
    entries_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        GraphicShape* g = list[i];
        const bool boxed = g->keepsToBox();
        entries_.push_back({g, g->x0(), g->x1(), g->y0(), g->y1(), boxed, boxed && g->isRect(), false});
        if (boxed)
            waiting_.push_back(i);
        else
            live_.push_back(i);
    }
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [this](std::size_t a, std::size_t b) { return entries_[a].y0 < entries_[b].y0; });
    // One slot more than waiting_, holding kNone, keeps waitingMax_[next_] valid once nothing
    // waits. Waiting positions 5, 0, 2 give 5, 2, 2, -1.
    waitingMax_.assign(waiting_.size() + 1, kNone);
    for (std::size_t k = waiting_.size(); k-- > 0;)
        waitingMax_[k] = std::max(waitingMax_[k + 1], static_cast<std::ptrdiff_t>(waiting_[k]));
    last_ = static_cast<std::ptrdiff_t>(n) - 1;
}

// Must come before firstPosition, and y must not go down: next_ only moves forward. Rows may be
// skipped, since everything begun by y joins at once.
void SpanRows::startRow(uint32_t y)
{
    y_ = y;
    const std::size_t before = live_.size();
    while (next_ < waiting_.size() && entries_[waiting_[next_]].y0 <= y)
        live_.push_back(waiting_[next_++]);
    if (live_.size() != before) {
        // New objects arrive by first row, but live_ must be in list order. Live 1, 4 joined by 3,
        // 0 is sorted to 1, 4, 0, 3 and merged to 0, 1, 3, 4.
        std::sort(live_.begin() + static_cast<std::ptrdiff_t>(before), live_.end());
        std::inplace_merge(live_.begin(), live_.begin() + static_cast<std::ptrdiff_t>(before), live_.end());
    }
}

bool SpanRows::firstPosition(uint64_t x, uint32_t& len, const Paint& paint)
{
    // Kept from before the removals below: the flag refers to the list as it stood when the row
    // began.
    const std::ptrdiff_t lastListed = last_;
    dropped_ = kNone;
    Answer a(maxX_);
    std::size_t kept = 0;
    for (const std::size_t i : live_) {
        Entry& e = entries_[i];
        bool inside = false, done = false;
        uint32_t run = maxX_;
        ask(e, x, inside, done, run);
        if (done) {
            delete e.object;
            // The null slot tells the owner that the object is gone; gone keeps last_ from resting
            // on it.
            list_[i] = nullptr;
            e.gone = true;
            a.asked(static_cast<std::ptrdiff_t>(i), false);
            continue;
        }
        live_[kept++] = i;
        a.take(static_cast<std::ptrdiff_t>(i), inside, run, paint, x, *e.object);
    }
    live_.resize(kept);
    // A row of rectangles only repeats while none of them ends and no
    // object begins.
    repeatable_ = true;
    // (An object still waiting begins below this row: its first row is 1 or more.)
    repeatsUntil_ = next_ < waiting_.size() ? entries_[waiting_[next_]].y0 - 1 : UINT32_MAX;
    // With the next object beginning at row 50 and live rectangles ending at 80 and 60, the result
    // is 49. One live object that is not a rectangle rules repeating out.
    for (const std::size_t i : live_) {
        repeatable_ = repeatable_ && entries_[i].rect;
        repeatsUntil_ = std::min(repeatsUntil_, entries_[i].y1);
    }
    a.silentUpTo(waitingMax_[next_]);
    while (last_ >= 0 && entries_[static_cast<std::size_t>(last_)].gone)
        --last_;
    // At later positions an unbegun last object is not asked, so its answer has to count as
    // outside.
    lastBegun_ = last_ >= 0 && entries_[static_cast<std::size_t>(last_)].y0 <= y_;
    row_.clear();
    // live_ can hold unboxed objects whose first row is still to come; they are asked at the first
    // position only.
    for (const std::size_t i : live_)
        if (entries_[i].y0 <= y_)
            row_.push_back(i);
    len = a.len;
    return a.insideFlag(lastListed);
}

bool SpanRows::position(uint64_t x, uint32_t& len, const Paint& paint)
{
    Answer a(maxX_);
    std::size_t kept = 0;
    for (const std::size_t i : row_) {
        const Entry& e = entries_[i];
        // With x1 = 40 the object is still asked at 41 and dropped at 42. Dropping is final for
        // the row because x only grows; the 64-bit sum cannot wrap.
        if (e.boxed && x > uint64_t{e.x1} + 1) {
            dropped_ = std::max(dropped_, static_cast<std::ptrdiff_t>(i));
            continue;
        }
        row_[kept++] = i;
        bool inside = false, done = false;
        uint32_t run = maxX_;
        ask(e, x, inside, done, run);
        a.take(static_cast<std::ptrdiff_t>(i), inside, run, paint, x, *e.object);
    }
    row_.resize(kept);
    a.silentUpTo(dropped_);
    len = a.len;
    return lastBegun_ && a.insideFlag(last_);
}

// The caller presets run to maxX_, and a rectangle leaves it so when done or passed.
void SpanRows::ask(const Entry& e, uint64_t x, bool& inside, bool& done, uint32_t& run) const
{
    if (!e.rect) {
        e.object->spanAt(ChartPoint(static_cast<int32_t>(static_cast<uint32_t>(x)), static_cast<int32_t>(y_)), inside,
                         done, run);
        return;
    }
    const uint32_t px = static_cast<uint32_t>(x);
    done = y_ > e.y1;
    inside = false;
    if (done || px > e.x1)
        return;
    if (px < e.x0) {
        // One more than the distance, because the walk steps len - 1 when outside: from 4 to x0 =
        // 10 the run is 7 and the step 6.
        run = e.x0 - px + 1;
        return;
    }
    inside = true;
    // Counts both ends: from 10 to x1 = 20 the run is 11, and the walk goes on at 21.
    run = e.x1 - px + 1;
}
