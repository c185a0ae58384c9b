#pragma once
// IT8Data: one IT8/CGATS text file in memory, as the chart generator reads
// reference and measurement files. Cells stay text exactly as read; numbers
// are parsed only by the accessors, with the locale-free rules of
// IT8Numbers.h. Column indexes are 0-based positions on the data-format line,
// -1 when the field is absent.
//
// Use: construct on the stack, fill with readFile (or readHeader), read
// through the fields and accessors, destroy. Failures are thrown as
// eColorCtrlErrors codes (ColorCtrlErrors.h); two malformed inputs throw the
// standard library's std::out_of_range (a PROCESSCOLOR_ID line of fewer than
// three tokens) and std::length_error (a data block without a non-negative
// NUMBER_OF_SETS). The record stays valid after any failure.
//
// A record is used by one thread at a time; different records may be filled
// on different threads (nothing here touches process-wide state).

#include "RirAreviLib/cgats/IT8Row.h"
#include "RirAreviLib/colormath/ReferenceColorValues.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RirAreviLib::it8 {
class ByteStream;
}

struct IT8Field
{
    int index = -1;
    std::string name;
    std::string second;
};

struct IT8SpectralField : IT8Field
{
    int wavelength = 0;
};

class IT8Data
{
public:
    IT8Data();
    IT8Data(const IT8Data&) = delete;
    IT8Data& operator=(const IT8Data&) = delete;
    ~IT8Data();

    // --- reading --------------------------------------------------------
    // Reads the whole file up to and including its END_DATA line; returns 0.
    int readFile(const char* path);
    // Header of a file (everything before its data format) as LF-separated
    // text; value lines of the file's own KEYWORD declarations are appended
    // to customLines.
    std::string readHeader(const char* path, std::vector<std::string>& customLines);
    // The same two readers over a file's bytes already in memory.
    int readText(std::string_view bytes);
    std::string readHeaderText(std::string_view bytes, std::vector<std::string>& customLines);

    // --- cell access ----------------------------------------------------
    // Text of a cell; set -1 gives the data-format name of the column.
    // Throws eDataCoordinatesOutOfRange outside the data.
    const char* getCell(int set, int field) const;

    // Single values: -1 for a set outside the data, -2 for a component
    // outside the accessor's range, -255 when the column is absent.
    double getChannelValue(int set, int channel) const; // channels 0..7
    double getRGBValue(int set, int component) const;   // 0..2
    double getLabValue(int set, int component) const;   // 0..2, clamped

    // --- reference colours (per colour writer) ---------------------------
    // Reads the file and takes its colours, as the two steps below.
    template <class Writer>
    void readReferenceColors(const char* path, std::vector<typename Writer::Value>& list)
    {
        readFile(path);
        referenceColors<Writer>(list);
    }
    // Colours of the record as read, in writer W's values.
    template <class Writer>
    void referenceColors(std::vector<typename Writer::Value>& list) const;
    void readReferenceChartColors(const char* path, std::vector<ChartColor>& list);

    // Chart colour of one set; throws eCMYKIndexOutOfRange outside the sets.
    ChartColor getChartColor(int set) const;
    // Complemented ink byte of a named field of one set (255 = no ink, also
    // when the field is absent or the set is outside the data).
    std::uint8_t getExtraChannel(int set, const std::string& fieldName) const;
    // Throws eLabIndexOutOfRange / eRGBIndexOutOfRange outside the sets.
    RirAreviLib::ref::LabValue getLabColor(int set, int columnL, int columnA, int columnB) const;
    RirAreviLib::ref::RGBValue getRGBColor(int set, int columnR, int columnG, int columnB) const;

    // --- parsing helpers (also used by tests and the fuzz target) ---------
    static std::vector<std::string> splitLine(std::string_view line);
    static std::pair<std::string, std::string> splitKeyValue(std::string_view line);
    static std::pair<std::string, std::string> parseSpotKeyword(std::string_view line);
    static std::pair<std::string, std::string> parseSpotId(std::string_view line);
    static std::string trimLeft(std::string_view text);
    static std::string trimRight(std::string_view text);
    // Length of the spectral prefix the name begins with ("SP_",
    // "SPECTRAL_NM_", "NM", "SPECTRAL_", tried in this order), 0 when none.
    static std::size_t spectralPrefixLength(std::string_view name);
    static bool isSpectralField(std::string_view name) { return spectralPrefixLength(name) != 0; }

    // --- record ---------------------------------------------------------
    bool proofJobFound = false;
    std::string proofJob;
    std::vector<std::string> spotIds;
    std::vector<std::string> spotNames;
    std::array<int, 4> cmykColumn;
    std::array<int, 8> channelColumn;
    std::array<int, 3> rgbColumn;
    std::array<int, 4> densityColumn;
    std::array<int, 3> xyzColumn;
    std::array<int, 3> labColumn;
    int drgbColumn = -1;
    std::vector<IT8Field> fields;
    std::vector<IT8SpectralField> spectralFields;
    std::map<std::string, int> fieldColumn;
    std::map<int, int> wavelengthColumn;
    std::vector<std::string> spotColorFormat;
    std::vector<IT8Row> sets; // one row of cells per data set
    std::vector<std::array<int, 4>> deviceNCmyk;
    std::vector<std::string> processColorNames;
    double spectralScale = 1.0;
    std::string targetId;
    std::string target;
    std::string layoutId;
    std::vector<std::string> fieldNames;
    int numberOfCols = -1;
    int numberOfFields = -1;
    int numberOfSets = -1;
    int numberOfStrips = -1;
    int borderPatches = 0;
    int patchesPerPage = -1;
    int device = 0;
    int verticalMeas = 0;
    int patchSizeX = -1;
    int patchSizeY = -1;
    int gapSize = -1;
    int measureOrientation = 0;
    int uvCutMode = -1;
    int zebraRulerMode = -1;
    int lowRes = -1;
    int isisXlFormat = -1;
    int apertureSize = -1;
    int randomizedPatches = -1;
    int printerId = -1;
    int useRandomizedReferenceFile = 0;

private:
    // Line readers over the open stream.
    std::string readLine();
    void readLineInto(std::string& line);
    static void splitInto(std::string_view line, std::vector<std::string_view>& tokens);
    std::string readPlainLine();

    void resetForRead();
    int readOpenStream();
    std::string readOpenHeader(std::vector<std::string>& customLines);
    void handleLine(const std::string& line, const std::vector<std::string>& tokens);
    void skipSection(std::string_view endToken);
    void readDataFormat();
    void readDataBlock();
    void classifyField(const std::string& name, int column);

    bool hasField(const std::string& name) const { return fieldColumn.count(name) != 0; }
    int columnOf(const std::string& name) const;
    // Cell text of a set and column, or nullptr when the column is absent or
    // lies outside the set's row.
    const char* cellAt(int set, int column) const;
    std::uint8_t inkByteAt(int set, int column) const;
    template <class Value, class Build>
    void readCMYKBased(std::vector<Value>& list, const char* numberedPrefix, Build build) const;
    void readSpotColors(std::vector<RirAreviLib::ref::SpotValue>& list) const;

    // Room for a row of `bytes` in the row blocks.
    char* rowMemory(std::size_t bytes);

    std::unique_ptr<RirAreviLib::it8::ByteStream> stream;
    // Memory of the rows in `sets`, in blocks filled one after another.
    struct FreeRowBlock
    {
        void operator()(char* block) const noexcept;
    };
    std::vector<std::unique_ptr<char[], FreeRowBlock>> rowBlocks;
    std::size_t rowBlockSize = 0;
    std::size_t rowBlockFree = 0;
    std::size_t rowBlockPopulated = 0; // bytes of the last block mapped in
};

template <>
void IT8Data::referenceColors<RirAreviLib::ref::CMYKWriter>(std::vector<RirAreviLib::ref::CMYKValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::CMYKOWriter>(std::vector<RirAreviLib::ref::CMYKOValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::CMYKOGWriter>(std::vector<RirAreviLib::ref::CMYKOGValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::CMYKRGBWriter>(std::vector<RirAreviLib::ref::CMYKRGBValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::LabWriter>(std::vector<RirAreviLib::ref::LabValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::RGBWriter>(std::vector<RirAreviLib::ref::RGBValue>&) const;
template <>
void IT8Data::referenceColors<RirAreviLib::ref::SpotColorWriter>(std::vector<RirAreviLib::ref::SpotValue>&) const;
