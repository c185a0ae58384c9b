#pragma once
// Names derived from a chart name: the stem is the name cut at its last '.',
// but only a dot in the last path component counts, so a dot in a folder
// name never moves the output out of its folder.
#include <string>

std::string chartNameStem(const std::string& name);
// Stem + "_" + page + ".tif": the file of one raster page.
std::string chartPageFileName(const std::string& chartName, int page);
// Stem + ".jpg": the preview of a vector document.
std::string chartPreviewFileName(const std::string& chartName);
