// A process link: a line converter between processes, or a conversion of
// encoded Lab bytes to a device (the display link).
#pragma once

#include "Imported/HueCoreShared/Private/LineConverter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct TProcLink
{
    std::unique_ptr<huecore::LineConverter> converter;
    // Set for a link from the Lab process: converts interleaved encoded Lab
    // (three bytes per pixel) to the device's inverted bytes.
    std::function<bool(const unsigned char* in, unsigned char* out, size_t pixels)> encodedLab;
    int encodedLabOutputs = 0;
    // A device link of the colour-settings database: its product and name.
    std::string product, name;
};
