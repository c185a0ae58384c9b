// A process link: a line converter between processes, or a conversion of
// encoded Lab bytes to a device (the display link).
#pragma once

#include "Imported/HueCoreShared/Private/LineConverter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct TProcLink
{
    // Read through huecore::linkConverter, which makes a database link's.
    std::unique_ptr<huecore::LineConverter> converter;
    // Set for a link from the Lab process: converts interleaved encoded Lab
    // (three bytes per pixel) to the device's inverted bytes.
    std::function<bool(const unsigned char* in, unsigned char* out, size_t pixels)> encodedLab;
    int encodedLabOutputs = 0;
    // A device link of the colour-settings database: its product and name.
    std::string product, name;
    // A database link's processes. Its converter is made at its first
    // conversion: listing the library's links opens every one of them, and
    // two Little CMS transforms cost far more than opening two profiles.
    std::shared_ptr<huecore::ProcessData> source, destination;
    std::once_flag converterMade;
};

namespace huecore {

// The link's converter, made at the first call for a database link; null
// when the link has none (a display link, or transforms that cannot be
// made). Safe to call from several threads at once.
const LineConverter* linkConverter(TProcLink& link);

} // namespace huecore
