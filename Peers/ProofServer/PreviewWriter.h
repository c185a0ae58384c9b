// Small JPEG previews of job pages.
#pragma once

#include <filesystem>

namespace proofsim {

// Writes a width x height RGB JPEG with a page-number dependent pattern;
// writes to a temporary file in temporaries first. False when it cannot be
// written.
bool writePreviewJpeg(const std::filesystem::path& file, int width, int height, int page,
                      const std::filesystem::path& temporaries);

} // namespace proofsim
