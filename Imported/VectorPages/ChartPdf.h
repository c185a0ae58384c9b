#pragma once
// A chart document held in memory until it is saved: pages of drawing
// operators in one colour space, standard Helvetica for text, overprinting
// patches through one graphics state. Lengths are millimetres, y down.
#include <array>
#include <string>
#include <vector>

#include "InkSpace.h"
#include "PreviewRaster.h"
#include "Imported/VectorPages/PageColorBlock.h"

class ChartPdf
{
public:
    ChartPdf(const InkSpace& space, double defaultWidthMm, double defaultHeightMm, const std::string& title);

    void newPage(double widthMm, double heightMm);
    void fillRect(double x, double y, double w, double h, const PageColorBlock& c, bool overprint);
    void fillPolygon(const std::vector<std::array<double, 2>>& points, const PageColorBlock& c);
    void circle(double cx, double cy, double r, const PageColorBlock& c);
    void line(double x1, double y1, double x2, double y2, double width, int style, const PageColorBlock& c);
    void arrow(double x1, double y1, double x2, double y2, double shaftWidth, double headWidth, double headLength,
               const PageColorBlock& c);
    void text(const std::string& s, double size, double x, double y, const PageColorBlock& c);
    // Text fitted into the box and turned by the angle (degrees) about its centre.
    void textBox(const std::string& s, double x, double y, double w, double h, double angleDegrees,
                 const PageColorBlock& c);
    void setDescription(const std::string& text) { description_ = text; }

    // Writes the file through a temporary name and a rename; false on failure.
    bool save(const std::string& path) const;
    // The current page as a JPEG preview.
    bool writePreview(const std::string& path) const;
    size_t pageCount() const { return pages_.size(); }

private:
    struct Page
    {
        double width, height; // mm
        std::string content;
        std::vector<PreviewShape> shapes;
    };
    Page& current();
    std::string colour(const PageColorBlock& c, bool stroke) const;
    double px(double mm) const;                // mm -> pt
    double py(const Page& p, double mm) const; // y down (mm) -> PDF y (pt)
    void addShape(const std::vector<std::array<double, 2>>& outline, const PageColorBlock& c);

    InkSpace space_;
    double defaultWidth_, defaultHeight_;
    std::string title_;
    std::string description_;
    std::vector<Page> pages_;
};
