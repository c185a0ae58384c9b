#pragma once
// The page preview: filled outlines in millimetres, rasterised at a few
// pixels per millimetre and written as a JPEG file through libjpeg.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PreviewShape
{
    std::vector<std::array<double, 2>> outline; // mm, y down the page
    std::array<uint8_t, 3> rgb;
};

class PreviewRaster
{
public:
    PreviewRaster(double widthMm, double heightMm);
    void fill(const PreviewShape& shape);
    // Writes through a temporary file and a rename, so a failure leaves no
    // half-written preview; false on failure.
    bool writeJpeg(const std::string& path, int quality = 85) const;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    double scale_; // pixels per mm
    int width_, height_;
    std::vector<uint8_t> pixels_;
};
