#pragma once
// File operations of the front end that work on IT8 files alone: the RGB
// reference file "refRGB~GC.it8" of a reference chart, and a copy of a
// measurement file with its rows in the order of a reference file.
#include <cstdint>
#include <string>

int WriteRGBRefFile(const std::string& referencePath, int32_t colorMode);
int sortMeasurementsByReference(const char* measurementPath, const char* outputPath, const char* referencePath);
