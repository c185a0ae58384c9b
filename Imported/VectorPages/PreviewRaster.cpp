// Even-odd scanline filling of the preview outlines, and the JPEG encoding.
#include "PreviewRaster.h"

#include <jpeglib.h>
#include <setjmp.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kPixelsPerMm = 4.0;
constexpr int kMaxSide = 2400; // keeps huge pages to a bounded preview

// mgr has to stay the first member: libjpeg hands back only a pointer to it, and jpegErrorExit
// casts that pointer to the whole struct to reach jump.
struct JpegError
{
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg's default error exit ends the process; this one returns to the
// caller, which then reports failure.
void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    longjmp(err->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

// The encoding alone, with no C++ objects alive across setjmp/longjmp.
bool encode(FILE* f, const uint8_t* pixels, int width, int height, int quality)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.output_message = jpegQuiet;
    // An error in a later libjpeg call lands here with a nonzero value, so the compressor is
    // released once on either way out. The file stays open for the caller to close.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace

PreviewRaster::PreviewRaster(double widthMm, double heightMm)
{
    // Written as !(x > 0) so that NaN is caught too. Each side falls back on its own to its A4
    // length.
    if (!(widthMm > 0) || !std::isfinite(widthMm))
        widthMm = 210;
    if (!(heightMm > 0) || !std::isfinite(heightMm))
        heightMm = 297;
    // The limit takes over above 600 mm: 210 x 297 mm keeps 4 pixels per mm and gives 840 x 1188,
    // while a 1000 mm side drops the scale to 2.4 and gives 2400.
    scale_ = std::min(kPixelsPerMm, kMaxSide / std::max(widthMm, heightMm));
    width_ = std::max(1, static_cast<int>(std::lround(widthMm * scale_)));
    height_ = std::max(1, static_cast<int>(std::lround(heightMm * scale_)));
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 255);
}

void PreviewRaster::fill(const PreviewShape& shape)
{
    const auto& pts = shape.outline;
    const size_t n = pts.size();
    if (n < 3)
        return;
    double minY = pts[0][1], maxY = pts[0][1];
    for (const auto& p : pts) {
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY * scale_)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY * scale_)));
    const uint8_t r = shape.rgb[0], g = shape.rgb[1], b = shape.rgb[2];
    const auto* pt = pts.data();
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        // Rows are sampled at their pixel centres, converted back to millimetres.
        const double sy = (y + 0.5) / scale_;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const double* a = pt[i].data();
            const double* e = pt[i + 1 == n ? 0 : i + 1].data();
            // One end is inclusive and the other exclusive, so a vertex lying on the row is not
            // counted twice and the crossings stay even in number. Horizontal edges never match,
            // which also keeps the division below from dividing by zero.
            if ((a[1] <= sy && e[1] > sy) || (e[1] <= sy && a[1] > sy))
                xs.push_back(a[0] + (sy - a[1]) * (e[0] - a[0]) / (e[1] - a[1]));
        }
        // Most outlines are rectangles: two crossings a row.
        if (xs.size() == 2) {
            if (xs[1] < xs[0])
                std::swap(xs[0], xs[1]);
        } else {
            std::sort(xs.begin(), xs.end());
        }
        uint8_t* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 3;
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // A pixel is filled when its centre lies in the span: from 2.0 to 5.0 in pixels gives
            // ceil(1.5) = 2 to floor(4.5) = 4, and a neighbour starting at 5.0 begins at pixel 5.
            const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] * scale_ - 0.5)));
            const int xb = std::min(width_ - 1, static_cast<int>(std::floor(xs[k + 1] * scale_ - 0.5)));
            if (xa > xb)
                continue;
            for (uint8_t *p = row + static_cast<size_t>(xa) * 3, *end = row + static_cast<size_t>(xb + 1) * 3; p != end;
                 p += 3) {
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
        }
    }
}

bool PreviewRaster::writeJpeg(const std::string& path, int quality) const
{
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = encode(f, pixels_.data(), width_, height_, quality);
    // fclose flushes what is still buffered, so a full disk may show up only here; its result
    // counts as much as the encoder's.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed || std::rename(part.c_str(), path.c_str()) != 0) {
        unlink(part.c_str());
        return false;
    }
    return true;
}
