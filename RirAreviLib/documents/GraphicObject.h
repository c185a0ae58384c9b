#pragma once
// Graphic primitives of raster chart pages. Every object answers one question
// for the page renderers: at a raster position, is it inside, and how far
// along the row does that state reach (spanAt). Positions and sizes are
// unsigned tenths of a millimetre, one unit per pixel; boxes are inclusive.
#include <cstdint>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "RirAreviLib/core/ColorWriters.h"

// The part of every primitive that does not depend on the colour writer: its
// box and its span test. The row walk of raster pages (SpanRows) works on this
// alone, so that it is compiled once rather than once per writer.
class GraphicShape
{
public:
    GraphicShape() = default;
    GraphicShape(const GraphicShape&) = default;
    GraphicShape& operator=(const GraphicShape&) = delete;
    virtual ~GraphicShape() = default;

    // inside: pos lies in the object, run = covered positions from pos.x on.
    // done: pos.y lies below the object's last row. Outside with an inside
    // position further right: run = distance to it + 1. Otherwise run is kept.
    virtual void spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const = 0;
    virtual void updateBounds() = 0;
    // True when the object answers outside, run untouched, above its box and
    // right of it (see SpanRows.h): a rectangle or circle whose box did not
    // wrap around, a polygon with corners, or a composite of such objects
    // whose box is its children's. False for any other object.
    virtual bool keepsToBox() const { return false; }
    // A plain rectangle, whose span the row walk works out from the box.
    virtual bool isRect() const { return false; }

    uint32_t x0() const { return x0_; }
    uint32_t y0() const { return y0_; }
    uint32_t x1() const { return x1_; }
    uint32_t y1() const { return y1_; }

protected:
    void setBox(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
    {
        x0_ = x0;
        y0_ = y0;
        x1_ = x1;
        y1_ = y1;
    }

    uint32_t x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

template <class W>
class GraphicObject : public GraphicShape
{
public:
    using Color = typename W::Color;
    explicit GraphicObject(const Color& colour) : colour_(colour) {}
    GraphicObject(const GraphicObject&) = default;
    GraphicObject& operator=(const GraphicObject&) = delete;

    Color getColor() const { return colour_; }

protected:
    Color colour_;
};

namespace RirAreviLib {
template <class W>
class Rect : public GraphicObject<W>
{
public:
    using Color = typename W::Color;
    Rect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const override;
    void updateBounds() override;
    bool keepsToBox() const override;
    bool isRect() const override { return true; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }

private:
    ChartPoint origin_;
    uint32_t width_, height_;
};
} // namespace RirAreviLib

template <class W>
class Circle : public GraphicObject<W>
{
public:
    using Color = typename W::Color;
    Circle(const ChartPoint& centre, uint32_t radius, const Color& colour);
    void spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const override;
    void updateBounds() override;
    bool keepsToBox() const override;
    uint32_t radius() const { return radius_; }

private:
    ChartPoint centre_;
    uint32_t radius_;
};

template <class W>
class Polygone : public GraphicObject<W>
{
public:
    using Color = typename W::Color;
    Polygone(const std::vector<ChartPoint>& vertices, const Color& colour);
    Polygone(const Polygone&) = default;
    void spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const override;
    void updateBounds() override;
    bool keepsToBox() const override;
    // Sum of the absolute angles (degrees) the edges subtend at pos: 360 inside
    // a convex outline, less outside.
    double windingAngle(const ChartPoint& pos) const;
    const std::vector<ChartPoint>& vertices() const { return vertices_; }
    void moveBy(int32_t dx, int32_t dy);

private:
    std::vector<ChartPoint> vertices_;
};

template <class W>
class ComplexGraphicObject : public GraphicObject<W>
{
public:
    using Color = typename W::Color;
    explicit ComplexGraphicObject(const Color& colour) : GraphicObject<W>(colour) {}
    ComplexGraphicObject(const ComplexGraphicObject&) = delete;
    ~ComplexGraphicObject() override;
    void spanAt(const ChartPoint& pos, bool& inside, bool& done, uint32_t& run) const override;
    void updateBounds() override;
    bool keepsToBox() const override;
    // Takes ownership.
    void append(GraphicObject<W>* child);
    // Every child is a GraphicObject<W>; the list is kept as shapes so that
    // the composite's geometry is compiled once for all writers.
    const std::vector<GraphicShape*>& children() const { return children_; }

protected:
    std::vector<GraphicShape*> children_;
};

// One seven-segment character.
template <class W>
class Digit : public ComplexGraphicObject<W>
{
public:
    using Color = typename W::Color;
    Digit(const ChartPoint& origin, uint32_t size, char character, const Color& colour);
};

// An unsigned decimal number of digits in the writer's black, painted in the
// number's own colour.
template <class W>
class Number : public ComplexGraphicObject<W>
{
public:
    using Color = typename W::Color;
    Number(const ChartPoint& origin, uint32_t size, uint32_t value, const Color& colour);
};

#define RIRAREVI_EXTERN_GRAPHICS(W)                                                                                    \
    extern template class GraphicObject<W>;                                                                            \
    extern template class RirAreviLib::Rect<W>;                                                                        \
    extern template class Circle<W>;                                                                                   \
    extern template class Polygone<W>;                                                                                 \
    extern template class ComplexGraphicObject<W>;                                                                     \
    extern template class Digit<W>;                                                                                    \
    extern template class Number<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_EXTERN_GRAPHICS)
#undef RIRAREVI_EXTERN_GRAPHICS
