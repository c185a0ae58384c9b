// The kernel library's CGATS reader: the ink-set number and the patches
// (data rows) of a CGATS/IT8 file, with their device values and Lab.
#pragma once

#include "Imported/HueKernelShared/Measurement.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// The field names of a CGATS text as written after BEGIN_DATA_FORMAT, in
// order; empty without a data format. Little CMS's IT8 parser runs a name
// that begins with a digit ("6CLR_1") into the name before it
// ("SAMPLE_ID6CLR_1"): where its count of fields agrees, these are the
// names to read and to write again.
std::vector<std::string> CgatsFieldNames(const std::string& text);

// The header lines that record an ink set: its INK_SET and, beside it, the
// numbering the number is in (INK_SET_NUMBERING), each declared as a
// keyword so that CGATS readers that do not know them pass over them.
std::string CgatsInkSetLines(int inkSet);
// The ink set of a file Little CMS's IT8 parser has read (a cmsHANDLE), in
// today's numbering: a file without INK_SET_NUMBERING stored the first
// numbering. -1 for a file without INK_SET or with a number its numbering
// never gave.
int CgatsStoredInkSet(void* it8);

class TCgats
{
public:
    // Reads the file (a regular file of at most 16 MiB); IsValid tells
    // whether that worked.
    explicit TCgats(const char* path);
    // A chart from CGATS text already in memory (at most 16 MiB).
    static TCgats FromText(const std::string& text);
    // A copy of the chart; an invalid chart for null.
    explicit TCgats(const TCgats* other);
    ~TCgats() = default;
    bool IsValid() const { return valid_; }
    // The file's INK_SET keyword in today's numbering (CgatsStoredInkSet),
    // -1 when it has none.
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
    // Records the chart's layout in its header: rows, columns, pages, the
    // instrument and the patch size (a size of 0 writes none) as keywords,
    // and the ink set as INK_SET (a negative ink set writes none); the text
    // is the MEASUREMENT_CONDITION when given. Layout keywords of an earlier
    // call are replaced, not repeated. The remaining numbers are accepted
    // and not kept here. 0 on success. The patch size comes height first, as
    // do the two default sizes.
    int AddLayoutInfo(int rows, int columns, int pages, int instrument, double patchHeight, double patchWidth,
                      double defaultHeight, double defaultWidth, int orientation, int firstPatch, int inkSet, int flags,
                      const char* condition);
    // The recorded layout; 0 without one.
    int GetNrOfRows() const { return layoutRows_; }
    int GetNrOfCols() const { return layoutColumns_; }
    int GetNrOfPages() const { return layoutPages_; }
    double GetPatchWidth() const { return patchWidth_; }
    double GetPatchHeight() const { return patchHeight_; }
    // Takes over the layout keywords of another chart (none when it has
    // none), replacing this chart's own. 0 on success, -1 for a null or
    // invalid chart.
    int CopyLayoutInfoFrom(const TCgats* other);
    // True for a layout recorded as the maker's own (LAYOUT_INSTRUMENT 1).
    bool IsVantrelLayout() const { return valid_ && layoutInstrument_ == 1; }

    // Data set 0 is the only one. Process colours are the device fields
    // (every field but SAMPLE_ID, SAMPLE_NAME and the LAB_, XYZ_, SPECTRAL_
    // and D_ fields), in the file's order; 0 for another set.
    int GetNrProcessColors(int set) const;
    // Every device field counts as a process colour here: 0.
    int GetNrSpotColors(int) const { return 0; }
    // Spectral fields (SPECTRAL_...) and Lab or XYZ fields of set 0.
    bool ContainsWaveLengths(int set) const { return set == 0 && hasSpectra_; }
    bool ContainsLab(int set) const;
    // The MEASUREMENT_CONDITION keyword; empty without one.
    const std::string& GetMeasurementCondition() const { return measurementCondition_; }
    int GetNrSamples(int set) const;
    // values: GetNrProcessColors numbers; lab: three. 0 on success, -1 for a
    // set or sample out of range or a chart without Lab fields.
    int GetCoordinates(int set, int sample, double* values) const;
    int GetLab(int set, int sample, double* lab) const;

    // A new measurement that the caller deletes, from the sample's LAB_L,
    // LAB_A, LAB_B (D50) or XYZ_X, XYZ_Y, XYZ_Z (0..100) fields; null when
    // the sample has neither or is out of range. The fields hold 45/0
    // readings (geometry 0); geometries 1 (d/8, gloss included) and 2 (d/8,
    // gloss excluded) add the light the print's surface reflects; another
    // geometry gives null.
    TOneMeasurement* GetMeasurement(int table, int sample, int illuminant, int observer,
                                    const TMeasGeom& geometry) const;
    // Replaces the sample's measurement in the chart's text: its LAB_ fields
    // (D50, under the illuminant and observer), its XYZ_ fields (0..100)
    // and, when the measurement holds a spectrum, its SPECTRAL_ fields in the
    // scale the row already uses. Spectral fields stay as they were for a
    // measurement without a spectrum; a chart with nothing but spectra then
    // refuses it. 0 on success, -1 otherwise (the chart is left unchanged).
    int SetMeasurement(int table, int sample, const TOneMeasurement* measurement, int illuminant, int observer);
    // Stores one Lab value (D50) per sample of set 0, in sample order: a
    // chart without LAB_ fields gets them after its last field, a chart with
    // them has them rewritten; XYZ_ fields follow the Lab, spectral fields
    // stay as they were. 0 on success, -1 for another set, another number of
    // values than samples or a chart that cannot take them (left unchanged).
    int AddLab(int set, const std::vector<std::array<double, 3>>& lab);
    // Records the ink set the chart's channels print with as its INK_SET
    // (CgatsInkSetLines), in place of the one it named. 0 on success, -1 for a negative ink set
    // or an invalid chart (left unchanged).
    int SetInkSetNumber(int inkSet);

    // The first number of a CGATS text written with a decimal comma
    // ("0,0000", as a program running in a decimal-comma locale once wrote
    // them), outside quoted texts (either mark) and comments: its line,
    // counted from 1, and the value; 0 when the text has none.
    static int CommaDecimalLine(const std::string& text, std::string* value = nullptr);

private:
    TCgats() = default;
    void Parse();
    // value(row, column): a number cell of the data.
    void ReadRows(void* it8, const std::function<double(int, int)>& value);
    // The LAYOUT_ keywords of a read text.
    void ReadLayout(void* it8);
    // Reads the chart from the changed text; a text that does not read
    // leaves the chart as it was. 0 on success, -1 otherwise.
    int TakeText(std::string text);

    std::string text_;
    std::string path_; // the file read, named by a refusal
    std::string errorText_;
    bool valid_ = false;
    int inkSet_ = -1;
    int patches_ = 0;
    int layoutRows_ = 0;
    int layoutColumns_ = 0;
    int layoutPages_ = 0;
    int layoutInstrument_ = 0;
    double patchWidth_ = 0.0;
    double patchHeight_ = 0.0;
    int processColors_ = 0;
    bool hasLab_ = false;
    bool hasSpectra_ = false;
    std::string measurementCondition_;
    // Per sample: the process colours, then L, a, b when the chart has them.
    std::vector<std::vector<double>> rows_;
    // Per sample: its XYZ (0..1, D50) from the LAB_ or XYZ_ fields.
    struct SampleXyz
    {
        bool known = false;
        std::array<double, 3> xyz{};
    };
    std::vector<SampleXyz> xyz_;
};
