#pragma once
// The colour space of a vector chart document, taken from the chart record:
// DeviceCMYK (CMYK), DeviceN with a CMYK alternate (multi-ink and spot modes),
// Lab D50 (Lab) or DeviceRGB (RGB). It turns page colour blocks into the
// operands of that space and into an approximate RGB for previews.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Imported/VectorPages/PageColorBlock.h"

class InkSpace
{
public:
    enum class Kind {
        DeviceCMYK,
        DeviceRGB,
        Lab,
        DeviceN
    };

    InkSpace() = default;
    InkSpace(int32_t colorMode, const std::vector<std::string>& colorantNames);

    Kind kind() const { return kind_; }
    const std::vector<std::string>& colorants() const { return colorants_; }
    // Operands of the space for a block, in PDF order.
    std::vector<double> operands(const PageColorBlock& block) const;
    // The colour-space array of a Lab or DeviceN space; functionRef names the
    // tint transform object ("7 0 R").
    std::string colorSpaceArray(const std::string& functionRef) const;
    // The tint transform of a DeviceN space: a sampled function over every
    // corner of the ink cube, 8-bit CMYK outputs.
    std::string tintFunctionDictionary() const;
    std::string tintFunctionSamples() const;
    std::array<uint8_t, 3> previewRgb(const PageColorBlock& block) const;

private:
    std::array<double, 4> alternateCmyk(const std::vector<double>& tints) const;

    Kind kind_ = Kind::DeviceCMYK;
    std::vector<std::string> colorants_;
    std::vector<std::array<double, 4>> colorantCmyk_;
};

// A PDF name with every character outside the regular set written as #xx.
std::string pdfName(const std::string& name);
