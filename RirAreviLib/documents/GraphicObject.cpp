// Span tests and bounding boxes of the raster page primitives, and the
// construction of seven-segment digits and numbers. All comparisons are on
// unsigned positions; widening to 64 bits keeps the arithmetic defined.
#include "RirAreviLib/documents/GraphicObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {
// ChartPoint holds signed coordinates, but they are compared as unsigned: -1 reads as 4294967295,
// far to the right or below, and not as just left of column 0.
inline uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

// The span tests below do not depend on the colour writer: each primitive's
// template member hands its geometry to one of them.

void rectSpanAt(const GraphicShape& box, const ChartPoint& pos, bool& inside, bool& done, uint32_t& run)
{
    // The defaults stand for a row below the box: outside and done. Each later return has first
    // corrected whatever no longer holds, so the order of the tests matters.
    inside = false;
    done = true;
    const uint32_t px = u(pos.x), py = u(pos.y);
    if (py > box.y1())
        return;
    done = false;
    if (py < box.y0())
        return;
    if (px < box.x0()) {
        // With x0 at 10 and pos at 4 the run is 7: the distance of 6, plus 1.
        run = box.x0() - px + 1;
        return;
    }
    if (px > box.x1())
        return;
    inside = true;
    // The right edge is inclusive: with x1 at 14 and pos at 12 the run is 3, for columns 12, 13
    // and 14.
    run = box.x1() - px + 1;
}

void circleSpanAt(const GraphicShape& box, const ChartPoint& centre, uint32_t radius, const ChartPoint& pos,
                  bool& inside, bool& done, uint32_t& run)
{
    inside = false;
    done = true;
    const uint32_t px = u(pos.x), py = u(pos.y);
    if (py > box.y1())
        return;
    done = false;
    if (py < box.y0())
        return;
    // The square is taken in 32 bits and wraps from a radius of 65536 on, which is why d can turn
    // negative below.
    const double r2 = static_cast<double>(static_cast<uint32_t>(radius * radius));
    // The added 1 matches the box, whose rows run from centre - radius to centre + radius - 1. For
    // centre 20 and radius 5, rows 15 to 24 give dy from -4 to 5. The signed 64-bit type lets rows
    // above the centre go negative.
    const double dy = static_cast<double>(static_cast<int64_t>(py) + 1 - static_cast<int64_t>(u(centre.y)));
    const double d = r2 - dy * dy;
    if (d < 0)
        return; // only reachable with radii whose square overflows
    // Half the chord on this row. With centre (20, 20), radius 5 and row 22, dy is 3, d is 16 and
    // h is 4, so columns 16 to 24 are covered.
    const double h = std::sqrt(d);
    const double cx = u(centre.x);
    // A row reaching left of column 0 starts at column 0.
    const int64_t hi = static_cast<int64_t>(std::trunc(cx + h));
    const int64_t lo = std::max<int64_t>(0, static_cast<int64_t>(std::trunc(cx - h)));
    // Left of the chord the run is measured to the chord and not to the box, which is wider on
    // most rows.
    if (static_cast<int64_t>(px) < lo) {
        run = static_cast<uint32_t>(lo - px + 1);
        return;
    }
    if (static_cast<int64_t>(px) > hi)
        return;
    inside = true;
    run = static_cast<uint32_t>(hi - px + 1);
}

// Adds up the unsigned angle each edge spans as seen from pos. polygonSpanAt uses it to settle
// positions where counting crossings is ambiguous.
double polygonWindingAngle(const std::vector<ChartPoint>& vertices, const ChartPoint& pos)
{
    const double pi = std::acos(-1.0);
    const double px = u(pos.x), py = u(pos.y);
    const std::size_t n = vertices.size();
    // An outline without corners has no angle to measure, so callers must make sure there is at
    // least one.
    if (n == 0)
        throw std::out_of_range("Polygone: no corner points");
    double sum = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const ChartPoint& a = vertices[i - 1];
        // The modulo closes the outline: the last corner is joined to the first.
        const ChartPoint& b = vertices[i % n];
        const double angA = std::atan2(u(a.y) - py, u(a.x) - px) * 180.0 / pi;
        const double angB = std::atan2(u(b.y) - py, u(b.x) - px) * 180.0 / pi;
        double d = angB - angA;
        // atan2 jumps between 180 and -180 on the left side of pos. Going from 170 to -170 gives
        // -340, which is brought back to the true step of 20.
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        // Taking the absolute value makes the result independent of whether the corners run
        // clockwise or anticlockwise.
        sum += std::fabs(d);
    }
    return sum;
}

// Counts the edges that cross this row at or to the right of pos: an odd count means inside, an
// even one outside. Corners, and an edge lying right at pos, break that rule and get their own
// branches.
void polygonSpanAt(const GraphicShape& box, const std::vector<ChartPoint>& vertices, const ChartPoint& pos,
                   bool& inside, bool& done, uint32_t& run)
{
    inside = false;
    done = true;
    const uint32_t px = u(pos.x), py = u(pos.y);
    // Outside the bounds no corner and no crossing can answer: below the
    // shape it is done, above it or right of it the run is left alone.
    if (!vertices.empty()) {
        if (py > box.y1())
            return;
        if (py < box.y0() || px > box.x1()) {
            done = false;
            return;
        }
    }
    // A hit on a corner is answered for that one pixel only. Two edges meet there, so the crossing
    // count would say little; the caller has to ask again at the next column.
    for (const auto& v : vertices) {
        if (u(v.x) == px && u(v.y) == py) {
            inside = true;
            done = false;
            run = 1;
            return;
        }
    }
    const std::size_t n = vertices.size();
    // At most n crossings; a small fixed buffer covers every shape the layouts
    // build without allocating per call.
    int64_t smallBuf[16];
    std::vector<int64_t> bigBuf;
    int64_t* cross = smallBuf;
    // bigBuf is declared in the same scope as cross, so the pointer stays valid until the function
    // returns.
    if (n > 16) {
        bigBuf.resize(n);
        cross = bigBuf.data();
    }
    std::size_t count = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const ChartPoint& next = i == n ? vertices[0] : vertices[i];
        const uint32_t xa = u(vertices[i - 1].x), ya = u(vertices[i - 1].y);
        const uint32_t xb = u(next.x), yb = u(next.y);
        // An edge that ends above the row leaves done alone; any edge reaching this row or lower
        // clears it.
        if (py > std::max(ya, yb))
            continue;
        done = false;
        // Skips edges that start below the row or lie wholly to the left. Horizontal edges are
        // skipped too: they have no single crossing, and the division below would be by zero.
        if (py < std::min(ya, yb) || px > std::max(xa, xb) || ya == yb)
            continue;
        // Linear interpolation along the edge: from (0, 0) to (10, 20), row 5 is crossed at x 2.5.
        const double xs =
            static_cast<double>(xa)
            + (static_cast<double>(py) - ya) * (static_cast<double>(xb) - xa) / (static_cast<double>(yb) - ya);
        if (xs < px)
            continue;
        // Stored as a run length, rounded to the nearest column with halves going up. A crossing
        // at 2.5 becomes column 3, and seen from column 1 that is a run of 3.
        cross[count++] = static_cast<int64_t>(std::floor(xs + 0.5)) - static_cast<int64_t>(px) + 1;
    }
    if (count == 0)
        return;
    if (count == 1) {
        inside = true;
        done = false;
        run = static_cast<uint32_t>(cross[0]);
        return;
    }
    // Sorted so that cross[0] is the nearest crossing, which every branch below relies on.
    std::sort(cross, cross + count);
    if (count % 2 == 1) {
        inside = true;
        run = static_cast<uint32_t>(cross[0]);
        return;
    }
    // Both ends of an edge count as part of it, so a row through a corner meets two edges at one
    // column and the count comes out even on either side of the outline. For the diamond (5,0),
    // (10,5), (5,10), (0,5) and pos (5,5), both right-hand edges give 6.
    if (cross[0] == cross[1]) {
        run = static_cast<uint32_t>(cross[0]);
        // In that diamond the angle is 360, so pos is inside with run 6. From (2,0) the tip at
        // column 5 gives 4 twice, but the angle is far smaller, so 4 stays a distance. The limit
        // of 359 leaves room for rounding.
        if (polygonWindingAngle(vertices, pos) >= 359) {
            inside = true;
            done = false;
        }
    } else if (cross[0] == 1) {
        // A run length of 1 means the crossing falls on pos itself, so pos is on the left edge and
        // the covered stretch lasts to the second crossing.
        inside = true;
        done = false;
        run = static_cast<uint32_t>(cross[1]);
    } else {
        // pos is outside with the outline further right: from column 2 with the first crossing at
        // 5, the run is 4.
        run = static_cast<uint32_t>(cross[0]);
    }
}

// The corner points of each segment a seven-segment character lights, placed
// at origin.
std::vector<std::vector<ChartPoint>> digitSegments(const ChartPoint& origin, uint32_t size, char character)
{
    // All measures derive from the size by integer division. For size 40, E is 5, Q is 10, N is 45
    // and L is 42. L is the shift between neighbouring segments of the same direction.
    const uint32_t S = size, E = S / 8, Q = 2 * S / 8, N = 9 * S / 8, L = S + 2;
    auto pt = [](uint32_t x, uint32_t y) { return ChartPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); };
    // Hexagons with pointed ends, drawn for origin 0. At size 40 the horizontal one spans columns
    // 6 to 46 and rows 1 to 11, the vertical one columns 0 to 10 and rows 7 to 47.
    const std::vector<ChartPoint> horizontal = {pt(E + 1, E + 1), pt(Q + 1, 1),     pt(S + 1, 1),
                                                pt(N + 1, E + 1), pt(S + 1, Q + 1), pt(Q + 1, Q + 1)};
    const std::vector<ChartPoint> vertical = {pt(E, E + 2), pt(Q, Q + 2), pt(Q, S + 2),
                                              pt(E, N + 2), pt(0, S + 2), pt(0, Q + 2)};
    // These values index seg, so both lists must keep the same order.
    enum Seg {
        Top,
        UpperLeft,
        LowerLeft,
        Bottom,
        LowerRight,
        UpperRight,
        Middle
    };
    struct Placement
    {
        // Points at one of the two local templates above, so a placement must not outlive this
        // call.
        const std::vector<ChartPoint>* tmpl;
        uint32_t dx, dy;
    };
    // clang-format off
  const Placement seg[7] = {{&horizontal, 0, 0}, {&vertical, 0, 0}, {&vertical, 0, L},  {&horizontal, 0, 2 * L},
                            {&vertical, L, L},   {&vertical, L, 0}, {&horizontal, 0, L}};
    // clang-format on
    static const std::vector<int> kSegments[10] = {
        {Top, UpperLeft, LowerLeft, Bottom, LowerRight, UpperRight},
        {UpperLeft, LowerLeft},
        {Top, UpperRight, Middle, LowerLeft, Bottom},
        {Top, UpperRight, LowerRight, Bottom, Middle},
        {UpperLeft, Middle, UpperRight, LowerRight},
        {Top, UpperLeft, Middle, LowerRight, Bottom},
        {Top, UpperLeft, Middle, LowerLeft, LowerRight, Bottom},
        {Top, UpperRight, LowerRight},
        {Top, UpperLeft, LowerLeft, Bottom, LowerRight, UpperRight, Middle},
        {Top, UpperLeft, Middle, UpperRight, LowerRight, Bottom},
    };
    std::vector<std::vector<ChartPoint>> segments;
    // Any other character yields no segments, and a Digit built from it has no children.
    if (character < '0' || character > '9')
        return segments;
    for (int s : kSegments[character - '0']) {
        // A copy, because several segments share one template.
        std::vector<ChartPoint> corners = *seg[s].tmpl;
        const uint32_t dx = seg[s].dx + u(origin.x), dy = seg[s].dy + u(origin.y);
        for (auto& v : corners) {
            v.x = static_cast<int32_t>(u(v.x) + dx);
            v.y = static_cast<int32_t>(u(v.y) + dy);
        }
        segments.push_back(std::move(corners));
    }
    return segments;
}

// The geometry of polygons and composites does not depend on the writer
// either: their members hand their vertices or children to these.

// The smallest box around the vertices; false when there are none.
bool verticesBox(const std::vector<ChartPoint>& vertices, uint32_t (&box)[4])
{
    // box is left unwritten in this case, so callers have to check the result before reading it.
    if (vertices.empty())
        return false;
    uint32_t minX = u(vertices[0].x), maxX = minX, minY = u(vertices[0].y), maxY = minY;
    for (const auto& v : vertices) {
        minX = std::min(minX, u(v.x));
        maxX = std::max(maxX, u(v.x));
        minY = std::min(minY, u(v.y));
        maxY = std::max(maxY, u(v.y));
    }
    box[0] = minX;
    box[1] = minY;
    box[2] = maxX;
    box[3] = maxY;
    return true;
}

void moveVertices(std::vector<ChartPoint>& vertices, int32_t dx, int32_t dy)
{
    // The sums are made unsigned, where wrapping is defined: moving 10 by -3 adds 4294967293 and
    // gives 7.
    for (auto& v : vertices) {
        v.x = static_cast<int32_t>(u(v.x) + u(dx));
        v.y = static_cast<int32_t>(u(v.y) + u(dy));
    }
}

void deleteShapes(std::vector<GraphicShape*>& shapes)
{
    // Deleting through the base class works because GraphicShape has a virtual destructor. The
    // slots are cleared so that the list keeps no dangling pointers.
    for (auto*& shape : shapes) {
        delete shape;
        shape = nullptr;
    }
}

// The smallest box around the children's boxes; false without children.
bool childrenBox(const std::vector<GraphicShape*>& children, uint32_t (&box)[4])
{
    if (children.empty())
        return false;
    // Reads the boxes the children have stored, so a child must have updated its own bounds before
    // its parent does.
    box[0] = children[0]->x0();
    box[1] = children[0]->y0();
    box[2] = children[0]->x1();
    box[3] = children[0]->y1();
    for (std::size_t i = 1; i < children.size(); ++i) {
        box[0] = std::min(box[0], children[i]->x0());
        box[1] = std::min(box[1], children[i]->y0());
        box[2] = std::max(box[2], children[i]->x1());
        box[3] = std::max(box[3], children[i]->y1());
    }
    return true;
}

void compositeSpanAt(const std::vector<GraphicShape*>& children, const ChartPoint& pos, bool& inside, bool& done,
                     uint32_t& run)
{
    bool allDone = true;
    bool collected = false;
    uint32_t smallest = 0;
    for (const auto* child : children) {
        // Each child starts from its own copy of the incoming run. A child that leaves it alone
        // can then be told from one that reports a nearer start, and run must hold a value on
        // entry.
        uint32_t working = run;
        bool childDone = false;
        child->spanAt(pos, inside, childDone, working);
        allDone = allDone && childDone;
        if (working < run && (!collected || working < smallest)) {
            smallest = working;
            collected = true;
        }
        // The first child that covers pos wins, and its run ends where that child ends, even if
        // another child continues from there.
        if (inside) {
            done = false;
            run = working;
            return;
        }
    }
    // Outside all children, the composite is finished only once every child is. With an incoming
    // run of 100 and children reporting 7 and 4, the result is 4, the nearest place where
    // something starts.
    done = allDone;
    if (collected)
        run = smallest;
}

// Its children keep to their boxes, and its box is theirs.
bool compositeKeepsToBox(const GraphicShape& composite, const std::vector<GraphicShape*>& children)
{
    if (children.empty())
        return false;
    for (const auto* child : children)
        if (!child->keepsToBox())
            return false;
    // The box is worked out afresh and compared with the stored one. After append or a change to a
    // child the two can differ until updateBounds runs, and the answer is then false.
    uint32_t box[4];
    childrenBox(children, box);
    return box[0] == composite.x0() && box[1] == composite.y0() && box[2] == composite.x1() && box[3] == composite.y1();
}
} // namespace

// ---- Rect ----
namespace RirAreviLib {
template <class W>
Rect<W>::Rect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
    : GraphicObject<W>(colour), origin_(origin), width_(width), height_(height)
{
    updateBounds();
}

template <class W>
void Rect<W>::updateBounds()
{
    this->x0_ = u(origin_.x);
    this->y0_ = u(origin_.y);
    // Inclusive, hence the minus 1: origin 10 and width 5 end at 14.
    this->x1_ = u(origin_.x) + width_ - 1;
    this->y1_ = u(origin_.y) + height_ - 1;
}

template <class W>
void Rect<W>::spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const
{
    rectSpanAt(*this, pos, inside, done, run);
}

template <class W>
bool Rect<W>::keepsToBox() const
{
    // A box that wrapped past the 32-bit limit ends before it starts: origin 4294967290 with width
    // 10 ends at 3.
    return this->x0_ <= this->x1_ && this->y0_ <= this->y1_;
}
} // namespace RirAreviLib

// ---- Circle ----
template <class W>
Circle<W>::Circle(const ChartPoint& centre, uint32_t radius, const Color& colour)
    : GraphicObject<W>(colour), centre_(centre), radius_(radius)
{
    updateBounds();
}

template <class W>
void Circle<W>::updateBounds()
{
    const uint32_t cx = u(centre_.x), cy = u(centre_.y);
    // Clipped at 0 to keep the subtraction from wrapping: centre 3 with radius 5 covers 0 to 7.
    this->x0_ = cx < radius_ ? 0 : cx - radius_;
    this->y0_ = cy < radius_ ? 0 : cy - radius_;
    this->x1_ = cx + radius_ - 1;
    this->y1_ = cy + radius_ - 1;
}

template <class W>
void Circle<W>::spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const
{
    circleSpanAt(*this, centre_, radius_, pos, inside, done, run);
}

// Unwrapped, the box ends at centre + radius - 1 on both axes.
template <class W>
bool Circle<W>::keepsToBox() const
{
    // Widened to signed 64 bits so that the differences below can go negative.
    const int64_t r = radius_;
    // Each difference gives back the centre. If the sum wrapped, it comes out 4294967296 too low
    // and therefore negative: centre 4294967290 with radius 10 ends at 3 and yields -6.
    return r > 0 && int64_t{this->x1_} + 1 - r >= 0 && int64_t{this->y1_} + 1 - r >= 0;
}

// ---- Polygone ----
template <class W>
Polygone<W>::Polygone(const std::vector<ChartPoint>& vertices, const Color& colour)
    : GraphicObject<W>(colour), vertices_(vertices)
{
    updateBounds();
}

template <class W>
void Polygone<W>::updateBounds()
{
    uint32_t box[4];
    // Without corners the box keeps its earlier values, which are zeros for a new object.
    if (verticesBox(vertices_, box))
        this->setBox(box[0], box[1], box[2], box[3]);
}

template <class W>
void Polygone<W>::moveBy(int32_t dx, int32_t dy)
{
    moveVertices(vertices_, dx, dy);
    // Must follow the move: the span test rejects positions by the box before it looks at any
    // edge.
    updateBounds();
}

template <class W>
double Polygone<W>::windingAngle(const ChartPoint& pos) const
{
    return polygonWindingAngle(vertices_, pos);
}

template <class W>
void Polygone<W>::spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const
{
    polygonSpanAt(*this, vertices_, pos, inside, done, run);
}

template <class W>
bool Polygone<W>::keepsToBox() const
{
    // One corner is enough: the box is the minimum and maximum of the corners, so it cannot wrap,
    // and polygonSpanAt checks it first.
    return !vertices_.empty();
}

// ---- ComplexGraphicObject ----
template <class W>
ComplexGraphicObject<W>::~ComplexGraphicObject()
{
    // The composite owns its children, which is also why the class cannot be copied.
    deleteShapes(children_);
}

template <class W>
void ComplexGraphicObject<W>::append(GraphicObject<W>* child)
{
    // push_back can throw when memory runs out. Ownership has already passed to this object, so
    // the child is deleted here and callers can hand over a new expression directly. The box is
    // not updated; that takes a separate updateBounds call.
    try {
        children_.push_back(child);
    } catch (...) {
        delete child;
        throw;
    }
}

template <class W>
void ComplexGraphicObject<W>::updateBounds()
{
    uint32_t box[4];
    if (childrenBox(children_, box))
        this->setBox(box[0], box[1], box[2], box[3]);
}

template <class W>
void ComplexGraphicObject<W>::spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const
{
    compositeSpanAt(children_, pos, inside, done, run);
}

template <class W>
bool ComplexGraphicObject<W>::keepsToBox() const
{
    return compositeKeepsToBox(*this, children_);
}

// ---- Digit ----
template <class W>
Digit<W>::Digit(const ChartPoint& origin, uint32_t size, char character, const Color& colour)
    : ComplexGraphicObject<W>(colour)
{
    // If an allocation throws halfway, the base class is already constructed, and its destructor
    // deletes the segments added so far.
    for (const auto& corners : digitSegments(origin, size, character))
        this->append(new Polygone<W>(corners, colour));
    this->updateBounds();
}

// ---- Number ----
template <class W>
Number<W>::Number(const ChartPoint& origin, uint32_t size, uint32_t value, const Color& colour)
    : ComplexGraphicObject<W>(colour)
{
    const std::string text = std::to_string(value);
    ChartPoint pen = origin;
    const auto black = blackColor<W>();
    for (char ch : text) {
        auto* d = new Digit<W>(pen, size, ch, black);
        this->append(d);
        // The step follows the width of the digit just built, plus 10. At size 40 a 0 spans
        // columns 0 to 52 and moves the pen by 62, while a 1 spans only 0 to 10 and moves it by
        // 20. d may still be read after append, since the number keeps it alive.
        pen.x = static_cast<int32_t>(u(pen.x) + d->x1() - d->x0() + 10);
    }
    // Needed once after the last digit, because append leaves the box as it was.
    this->updateBounds();
}

// Rect is named with its namespace because the macro is expanded at global scope.
#define RIRAREVI_INSTANTIATE_GRAPHICS(W)                                                                               \
    template class GraphicObject<W>;                                                                                   \
    template class RirAreviLib::Rect<W>;                                                                               \
    template class Circle<W>;                                                                                          \
    template class Polygone<W>;                                                                                        \
    template class ComplexGraphicObject<W>;                                                                            \
    template class Digit<W>;                                                                                           \
    template class Number<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_GRAPHICS)
