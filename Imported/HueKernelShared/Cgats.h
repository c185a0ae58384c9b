// The kernel library's CGATS reader: the ink-set number and the patches
// (data rows) of a CGATS/IT8 file.
#pragma once

#include "Imported/HueKernelShared/Measurement.h"

#include <array>
#include <string>
#include <vector>

class TCgats
{
public:
    // Reads the file (a regular file of at most 16 MiB); IsValid tells
    // whether that worked.
    explicit TCgats(const char* path);
    // A chart from CGATS text already in memory (at most 16 MiB).
    static TCgats FromText(const std::string& text);
    ~TCgats() = default;
    bool IsValid() const { return valid_; }
    // The file's INK_SET keyword, -1 when it has none.
    int GetInkSetNumber() const { return inkSet_; }
    int GetNrPatches() const { return patches_; }
    // 0 for a chart read well; otherwise GetErrorText says why.
    int GetErrorCode() const { return valid_ ? 0 : 1; }
    const std::string& GetErrorText() const { return errorText_; }
    // Writes the chart as it was read; 0 on success. The file appears
    // whole or not at all (written beside it, synced and renamed).
    int SaveAs(const char* path) const;
    // The chart's text as read.
    const std::string& GetText() const { return text_; }

    // The data rows of a table; the stand-in reads table 0 only.
    int GetNrSamples(int table) const { return table == 0 ? int(samples_.size()) : 0; }
    // The sample's device values CMYK_C, CMYK_M, CMYK_Y, CMYK_K (0 for a
    // missing field); false for a sample or table out of range.
    bool GetCoordinates(int table, int sample, double values[4]) const;
    // A new measurement that the caller deletes, from the sample's LAB_L,
    // LAB_A, LAB_B (D50) or XYZ_X, XYZ_Y, XYZ_Z (0..100) fields; null when
    // the sample has neither or is out of range.
    TOneMeasurement* GetMeasurement(int table, int sample, int illuminant, int observer,
                                    const TMeasGeom& geometry) const;

private:
    TCgats() = default;
    void Parse();

    std::string text_;
    std::string errorText_;
    bool valid_ = false;
    int inkSet_ = -1;
    int patches_ = 0;
    struct Sample
    {
        std::array<double, 4> device{};
        bool hasXyz = false;
        std::array<double, 3> xyz{};
    };
    std::vector<Sample> samples_;
};
