// The PDF writer of the vector page library: objects, content streams, the
// cross-reference table and the trailer, written without compression.
#include "ChartPdf.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PdfNumber.h"

namespace {
// 25.4 mm make 72 pt, so a width of 210 mm becomes about 595.28 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// Writes a PDF literal string. Parentheses and backslashes get a backslash so that they cannot end
// or alter the string; bytes outside printable ASCII become octal escapes, for example 0xE9 as
// \351.
std::string pdfString(const std::string& s)
{
    std::string out = "(";
    for (unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c > 126) {
            // Three digits are written in full, so a digit that follows in the text is not read as
            // part of the escape. With the backslash and the terminator they fill the five bytes.
            char oct[5];
            std::snprintf(oct, sizeof oct, "\\%03o", c);
            out += oct;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + ")";
}

std::string n(double v) { return pdfNumber(v); }
} // namespace

// A size that is zero, negative, infinite or NaN falls back to A4, 210 by 297 mm, each side on its
// own.
ChartPdf::ChartPdf(const InkSpace& space, double defaultWidthMm, double defaultHeightMm, const std::string& title)
    : space_(space), defaultWidth_(defaultWidthMm > 0 && std::isfinite(defaultWidthMm) ? defaultWidthMm : 210),
      defaultHeight_(defaultHeightMm > 0 && std::isfinite(defaultHeightMm) ? defaultHeightMm : 297), title_(title)
{}

// A bad width or height is replaced separately: newPage(100, 0) gives 100 mm by the default
// height.
void ChartPdf::newPage(double widthMm, double heightMm)
{
    Page p;
    p.width = widthMm > 0 && std::isfinite(widthMm) ? widthMm : defaultWidth_;
    p.height = heightMm > 0 && std::isfinite(heightMm) ? heightMm : defaultHeight_;
    pages_.push_back(std::move(p));
}

// Drawing before the first page opens one of the record's page size.
ChartPdf::Page& ChartPdf::current()
{
    // The reference points into pages_ and lasts until the next newPage. Drawing methods may keep
    // it across addShape, because the page exists by then and nothing is added to the vector.
    if (pages_.empty())
        newPage(defaultWidth_, defaultHeight_);
    return pages_.back();
}

double ChartPdf::px(double mm) const { return mm * kPtPerMm; }
// PDF measures y up from the bottom edge: on a page 297 mm high, y = 0 gives about 841.89 pt and y
// = 297 gives 0.
double ChartPdf::py(const Page& p, double mm) const { return (p.height - mm) * kPtPerMm; }

// Operands come before their operator; upper case sets the stroke colour, lower case the fill. Lab
// and DeviceN must first select the space as CS0, a name that save puts in the page resources for
// just these two kinds.
std::string ChartPdf::colour(const PageColorBlock& c, bool stroke) const
{
    std::string ops;
    for (double v : space_.operands(c))
        ops += n(v) + " ";
    switch (space_.kind()) {
    case InkSpace::Kind::DeviceCMYK: return ops + (stroke ? "K\n" : "k\n");
    case InkSpace::Kind::DeviceRGB: return ops + (stroke ? "RG\n" : "rg\n");
    default: return std::string(stroke ? "/CS0 CS " : "/CS0 cs ") + ops + (stroke ? "SCN\n" : "scn\n");
    }
}

// Keeps a flat RGB copy of the drawing beside the operators; writePreview paints from these shapes
// and does not read the content stream.
void ChartPdf::addShape(const std::vector<std::array<double, 2>>& outline, const PageColorBlock& c)
{
    current().shapes.push_back({outline, space_.previewRgb(c)});
}

void ChartPdf::fillRect(double x, double y, double w, double h, const PageColorBlock& c, bool overprint)
{
    Page& p = current();
    std::string s = "q\n";
    // The q and Q around the patch confine the overprint state to it; without them later drawing
    // would overprint too.
    if (overprint)
        s += "/GS1 gs\n";
    s += colour(c, false);
    // The re operator starts at the lower left corner, which is y + h when y runs down.
    s += n(px(x)) + " " + n(py(p, y + h)) + " " + n(px(w)) + " " + n(px(h)) + " re f\nQ\n";
    p.content += s;
    addShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
}

void ChartPdf::fillPolygon(const std::vector<std::array<double, 2>>& points, const PageColorBlock& c)
{
    if (points.size() < 3)
        return;
    Page& p = current();
    std::string s = "q\n" + colour(c, false);
    // The first point starts the path and the others add edges; h then closes it back to the
    // start.
    for (size_t i = 0; i < points.size(); ++i)
        s += n(px(points[i][0])) + " " + n(py(p, points[i][1])) + (i == 0 ? " m\n" : " l\n");
    s += "h f\nQ\n";
    p.content += s;
    addShape(points, c);
}

void ChartPdf::circle(double cx, double cy, double r, const PageColorBlock& c)
{
    // Written as a negation so that a NaN radius is turned away as well.
    if (!(r > 0))
        return;
    Page& p = current();
    // Distance of the Bezier control points that makes each of the four curves a close quarter
    // circle: 5.523 for a radius of 10.
    const double k = 0.5523 * r;
    auto pt = [&](double x, double y) { return n(px(x)) + " " + n(py(p, y)) + " "; };
    std::string s = "q\n" + colour(c, false) + pt(cx + r, cy) + "m\n";
    s += pt(cx + r, cy + k) + pt(cx + k, cy + r) + pt(cx, cy + r) + "c\n";
    s += pt(cx - k, cy + r) + pt(cx - r, cy + k) + pt(cx - r, cy) + "c\n";
    s += pt(cx - r, cy - k) + pt(cx - k, cy - r) + pt(cx, cy - r) + "c\n";
    s += pt(cx + k, cy - r) + pt(cx + r, cy - k) + pt(cx + r, cy) + "c\nh f\nQ\n";
    p.content += s;
    // The preview takes straight-edged outlines, so the circle becomes a polygon with a corner
    // every 7.5 degrees.
    std::vector<std::array<double, 2>> outline;
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        outline.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    addShape(outline, c);
}

// Style 2 is dashed; every other style is a solid line.
void ChartPdf::line(double x1, double y1, double x2, double y2, double width, int style, const PageColorBlock& c)
{
    Page& p = current();
    // The dash pattern is in points, 3 on and 2 off, whatever the line width.
    std::string s = "q\n" + colour(c, true) + n(px(width)) + " w\n" + (style == 2 ? "[3 2] 0 d\n" : "");
    s += n(px(x1)) + " " + n(py(p, y1)) + " m " + n(px(x2)) + " " + n(py(p, y2)) + " l S\nQ\n";
    p.content += s;
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    // The preview has no strokes, so the line becomes a rectangle reaching half the width to
    // either side. From (0, 0) to (10, 0) with width 2 the offset is (0, 1), giving corners at y =
    // 1 and y = -1. A line without length has no direction and adds no shape.
    if (len > 0 && width > 0) {
        const double ox = -dy / len * width / 2, oy = dx / len * width / 2;
        addShape({{x1 + ox, y1 + oy}, {x2 + ox, y2 + oy}, {x2 - ox, y2 - oy}, {x1 - ox, y1 - oy}}, c);
    }
}

void ChartPdf::arrow(double x1, double y1, double x2, double y2, double shaftWidth, double headWidth, double headLength,
                     const PageColorBlock& c)
{
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (!(len > 0))
        return;
    const double ux = dx / len, uy = dy / len;
    // Without a head length the head takes a third of the arrow, and it never exceeds the whole:
    // for length 30, 0 gives 10 and 50 gives 30, which leaves no shaft.
    const double head = std::min(headLength > 0 ? headLength : len / 3, len);
    const double bx = x2 - ux * head, by = y2 - uy * head;
    // The shaft stops at the base of the head, so its square end does not show beside the tip.
    if (head < len)
        line(x1, y1, bx, by, shaftWidth > 0 ? shaftWidth : 0.3, 1, c);
    // Half the base width, laid off on both sides along the normal. Without a head width the base
    // is twice the shaft: a shaft of 1 gives 1 to each side.
    const double hw = (headWidth > 0 ? headWidth : 2 * shaftWidth) / 2;
    fillPolygon({{x2, y2}, {bx - uy * hw, by + ux * hw}, {bx + uy * hw, by - ux * hw}}, c);
}

// The size is in points, while x and y are millimetres and mark the start of the baseline. No
// shape is added, so text does not appear in the preview.
void ChartPdf::text(const std::string& s, double size, double x, double y, const PageColorBlock& c)
{
    if (!(size > 0))
        return;
    Page& p = current();
    p.content += "q\n" + colour(c, false) + "BT /F1 " + n(size) + " Tf " + n(px(x)) + " " + n(py(p, y)) + " Td "
                 + pdfString(s) + " Tj ET\nQ\n";
}

// Helvetica glyphs are taken as 0.6 em wide and 0.7 em high: the text is
// sized to fit the box and centred on it before it is turned.
void ChartPdf::textBox(const std::string& s, double x, double y, double w, double h, double angleDegrees,
                       const PageColorBlock& c)
{
    if (s.empty())
        return;
    Page& p = current();
    // The tighter of the two limits wins. Four characters in a box of 60 by 14 pt allow 14 / 0.7 =
    // 20 by height and 60 / 2.4 = 25 by width, so the size is 20.
    const double size = std::min(px(h) / 0.7, px(w) / (0.6 * static_cast<double>(s.size())));
    if (!(size > 0))
        return;
    const double a = angleDegrees * 3.14159265358979323846 / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    // Offset from the box centre to the start of the unturned text, half its estimated width and
    // height: -24 and -7 pt for four characters at size 20. It is turned by the same angle as the
    // glyphs so that the text stays centred. Positive angles turn counter-clockwise, as y points
    // up here.
    const double dx = -0.3 * size * static_cast<double>(s.size()), dy = -0.35 * size;
    const double tx = px(x + w / 2) + dx * ca - dy * sa, ty = py(p, y + h / 2) + dx * sa + dy * ca;
    p.content += "q\n" + colour(c, false) + "BT /F1 " + n(size) + " Tf " + n(ca) + " " + n(sa) + " " + n(-sa) + " "
                 + n(ca) + " " + n(tx) + " " + n(ty) + " Tm " + pdfString(s) + " Tj ET\nQ\n";
}

bool ChartPdf::writePreview(const std::string& path) const
{
    // The last page is the current one; a document without pages gives a blank preview of the
    // default size.
    const Page* p = pages_.empty() ? nullptr : &pages_.back();
    PreviewRaster raster(p ? p->width : defaultWidth_, p ? p->height : defaultHeight_);
    if (p)
        for (const auto& s : p->shapes)
            raster.fill(s);
    return raster.writeJpeg(path);
}

bool ChartPdf::save(const std::string& path) const
{
    // Works on a copy, because this const method may have to add the blank page that an empty
    // document needs.
    std::vector<Page> pages = pages_;
    if (pages.empty())
        pages.push_back({defaultWidth_, defaultHeight_, {}, {}});

    std::ostringstream out(std::ios::binary);
    std::vector<size_t> offsets;
    // Notes the byte position of object id for the cross-reference table, so it must run directly
    // before the object is written.
    auto begin = [&](size_t id) {
        if (offsets.size() < id)
            offsets.resize(id);
        offsets[id - 1] = static_cast<size_t>(out.tellp());
        out << id << " 0 obj\n";
    };
    out << "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n";
    // Fixed objects: 1 catalog, 2 page tree, 3 font, 4 graphics state,
    // 5 colour space, 6 tint transform, 7 info; pages from 8 on.
    const bool namedSpace = space_.kind() == InkSpace::Kind::Lab || space_.kind() == InkSpace::Kind::DeviceN;
    // Each page takes two ids, the page and then its content: page 0 has 8 and 9, page 1 has 10
    // and 11. The page tree names them before they are written, so the loop below must number them
    // alike.
    const size_t firstPage = 8;
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";

    begin(1);
    out << "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    out << "<< /Type /Pages /Kids [" << kids << "] /Count " << pages.size() << " >>\nendobj\n";
    begin(3);
    out << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n";
    begin(4);
    out << "<< /Type /ExtGState /OP true /op true /OPM 1 >>\nendobj\n";
    begin(5);
    // Objects 5 and 6 are written even when the space needs neither, which keeps the later ids
    // fixed and the table free of gaps.
    out << (namedSpace ? space_.colorSpaceArray("6 0 R") : std::string("/DeviceCMYK")) << "\nendobj\n";
    begin(6);
    if (space_.kind() == InkSpace::Kind::DeviceN) {
        const std::string samples = space_.tintFunctionSamples();
        out << "<< " << space_.tintFunctionDictionary() << " >>\nstream\n";
        out.write(samples.data(), static_cast<std::streamsize>(samples.size()));
        out << "\nendstream\nendobj\n";
    } else {
        out << "null\nendobj\n";
    }
    begin(7);
    out << "<< /Title " << pdfString(title_) << " /Subject " << pdfString(description_)
        << " /Producer (VectorPages) >>\nendobj\n";

    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        const size_t pageId = firstPage + 2 * i, contentId = pageId + 1;
        begin(pageId);
        out << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << n(p.width * kPtPerMm) << " " << n(p.height * kPtPerMm)
            << "] /Resources << /Font << /F1 3 0 R >> /ExtGState << /GS1 4 0 R >>"
            << (namedSpace ? " /ColorSpace << /CS0 5 0 R >>" : "") << " >> /Contents " << contentId
            << " 0 R >>\nendobj\n";
        begin(contentId);
        // The length covers the content alone, not the line break before endstream.
        out << "<< /Length " << p.content.size() << " >>\nstream\n" << p.content << "\nendstream\nendobj\n";
    }
    const size_t xref = static_cast<size_t>(out.tellp());
    // Entry 0 heads the list of free objects, so the size is one more than the object count: one
    // page makes 9 objects and a size of 10.
    out << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[24];
        // Readers seek by entry number, so each entry must be exactly 20 bytes, including the
        // space before the line break.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out << line;
    }
    out << "trailer\n<< /Size " << offsets.size() + 1 << " /Root 1 0 R /Info 7 0 R >>\nstartxref\n"
        << xref << "\n%%EOF\n";

    // The temporary file lies beside the target, so the rename stays within one directory and a
    // failed write leaves an existing target as it was.
    const std::string part = path + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        const std::string data = out.str();
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing brings out errors such as a full disk before the rename. The block then closes
        // the stream ahead of it.
        if (!f.flush()) {
            f.close();
            unlink(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        unlink(part.c_str());
        return false;
    }
    return true;
}
