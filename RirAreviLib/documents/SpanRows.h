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
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "RirAreviLib/documents/GraphicObject.h"

// True when g answers as described above: a rectangle or circle whose box did
// not wrap around, a polygon with corners, or a composite of such objects
// whose box is its children's.
template <class W>
bool keepsToBox(const GraphicObject<W>& g)
{
    const std::type_info& type = typeid(g);
    if (type == typeid(RirAreviLib::Rect<W>))
        return g.x0() <= g.x1() && g.y0() <= g.y1();
    if (type == typeid(Circle<W>)) {
        // Unwrapped, the box ends at centre + radius - 1 on both axes.
        const int64_t r = static_cast<const Circle<W>&>(g).radius();
        return r > 0 && int64_t{g.x1()} + 1 - r >= 0 && int64_t{g.y1()} + 1 - r >= 0;
    }
    if (type == typeid(Polygone<W>))
        return !static_cast<const Polygone<W>&>(g).vertices().empty();
    if (type != typeid(ComplexGraphicObject<W>) && type != typeid(Digit<W>) && type != typeid(Number<W>))
        return false;
    const auto& children = static_cast<const ComplexGraphicObject<W>&>(g).children();
    if (children.empty())
        return false;
    uint32_t x0 = children[0]->x0(), y0 = children[0]->y0(), x1 = children[0]->x1(), y1 = children[0]->y1();
    for (const auto* child : children) {
        if (!keepsToBox(*child))
            return false;
        x0 = std::min(x0, child->x0());
        y0 = std::min(y0, child->y0());
        x1 = std::max(x1, child->x1());
        y1 = std::max(y1, child->y1());
    }
    return x0 == g.x0() && y0 == g.y0() && x1 == g.x1() && y1 == g.y1();
}

template <class W>
class SpanRows
{
public:
    // list is the page's object list: finished objects are deleted and taken
    // out of it as the plain loop would; maxX is the run every ask starts from.
    SpanRows(std::vector<GraphicObject<W>*>& list, uint32_t maxX) : list_(list), maxX_(maxX)
    {
        const std::size_t n = list.size();
        entries_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            GraphicObject<W>* g = list[i];
            const bool boxed = keepsToBox(*g);
            entries_.push_back({g, g->x0(), g->x1(), g->y0(), g->y1(), boxed,
                                boxed && typeid(*g) == typeid(RirAreviLib::Rect<W>), false});
            if (boxed)
                waiting_.push_back(i);
            else
                live_.push_back(i);
        }
        std::stable_sort(waiting_.begin(), waiting_.end(),
                         [this](std::size_t a, std::size_t b) { return entries_[a].y0 < entries_[b].y0; });
        waitingMax_.assign(waiting_.size() + 1, kNone);
        for (std::size_t k = waiting_.size(); k-- > 0;)
            waitingMax_[k] = std::max(waitingMax_[k + 1], static_cast<std::ptrdiff_t>(waiting_[k]));
        last_ = static_cast<std::ptrdiff_t>(n) - 1;
    }

    ~SpanRows() { std::erase(list_, nullptr); }
    SpanRows(const SpanRows&) = delete;
    SpanRows& operator=(const SpanRows&) = delete;

    void startRow(uint32_t y)
    {
        y_ = y;
        const std::size_t before = live_.size();
        while (next_ < waiting_.size() && entries_[waiting_[next_]].y0 <= y)
            live_.push_back(waiting_[next_++]);
        if (live_.size() != before) {
            std::sort(live_.begin() + static_cast<std::ptrdiff_t>(before), live_.end());
            std::inplace_merge(live_.begin(), live_.begin() + static_cast<std::ptrdiff_t>(before), live_.end());
        }
    }

    // The row's first position: every object that has begun is asked and the
    // finished ones are deleted. Returns the row's inside flag; len is the
    // step length as the plain loop leaves it.
    template <class Paint>
    bool firstPosition(uint64_t x, uint32_t& len, Paint&& paint)
    {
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
                list_[i] = nullptr;
                e.gone = true;
                a.asked(static_cast<std::ptrdiff_t>(i), false);
                continue;
            }
            live_[kept++] = i;
            a.take(static_cast<std::ptrdiff_t>(i), inside, run, paint, x, *e.object);
        }
        live_.resize(kept);
        a.silentUpTo(waitingMax_[next_]);
        while (last_ >= 0 && entries_[static_cast<std::size_t>(last_)].gone)
            --last_;
        lastBegun_ = last_ >= 0 && entries_[static_cast<std::size_t>(last_)].y0 <= y_;
        row_.clear();
        for (const std::size_t i : live_)
            if (entries_[i].y0 <= y_)
                row_.push_back(i);
        len = a.len;
        return a.insideFlag(lastListed);
    }

    // A later position of the row: only the begun objects are asked.
    template <class Paint>
    bool position(uint64_t x, uint32_t& len, Paint&& paint)
    {
        Answer a(maxX_);
        std::size_t kept = 0;
        for (const std::size_t i : row_) {
            const Entry& e = entries_[i];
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

private:
    static constexpr std::ptrdiff_t kNone = -1;

    struct Entry
    {
        GraphicObject<W>* object;
        uint32_t x0, x1, y0, y1;
        bool boxed, rect, gone;
    };

    // What the asked objects of one position add up to, in list order: each
    // inside object paints and sets the step, each outside one caps it.
    struct Answer
    {
        explicit Answer(uint32_t maxX) : len(maxX), maxX(maxX) {}
        template <class Paint>
        void take(std::ptrdiff_t i, bool inside, uint32_t run, Paint& paint, uint64_t x, const GraphicObject<W>& g)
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
        void asked(std::ptrdiff_t i, bool inside)
        {
            lastAsked = i;
            lastAskedInside = inside;
        }
        // Silent objects up to list position i: those after the last inside
        // one cap the step at the last column.
        void silentUpTo(std::ptrdiff_t i)
        {
            if (i > lastInside)
                len = std::min(len, maxX);
        }
        // The plain loop's flag is the answer of the last listed object.
        bool insideFlag(std::ptrdiff_t lastListed) const { return lastAsked == lastListed && lastAskedInside; }

        uint32_t len, maxX;
        std::ptrdiff_t lastInside = kNone, lastAsked = kNone;
        bool lastAskedInside = false;
    };

    void ask(const Entry& e, uint64_t x, bool& inside, bool& done, uint32_t& run) const
    {
        if (!e.rect) {
            e.object->spanAt(ChartPoint(static_cast<int32_t>(static_cast<uint32_t>(x)), static_cast<int32_t>(y_)),
                             inside, done, run);
            return;
        }
        const uint32_t px = static_cast<uint32_t>(x);
        done = y_ > e.y1;
        inside = false;
        if (done || px > e.x1)
            return;
        if (px < e.x0) {
            run = e.x0 - px + 1;
            return;
        }
        inside = true;
        run = e.x1 - px + 1;
    }

    std::vector<GraphicObject<W>*>& list_;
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
};
