#pragma once
// Recording fakes of the raster and vector page tables: every call is kept
// so tests can check exact geometry, bytes and arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"
#include "Imported/VectorPages/PageColorBlock.h"
#include "RirAreviLib/documents/PageLibrary.h"

struct RecordedOpen
{
    std::string name;
    int width, height;
    float xres, yres;
    int bpp, compression, photometric;
};

struct RecordedVectorCall
{
    std::string entry;           // "begin", "newPage", "text", ...
    std::vector<double> numbers; // numeric arguments in order (ints as doubles)
    std::string text;
    PageColorBlock block;
};

// What the vector table's begin entry was given, copied out of its C layout.
struct RecordedBegin
{
    int32_t colorMode = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    std::string chartName;
    std::vector<std::string> colorantNames;
};

struct PageRecorder
{
    std::vector<RecordedOpen> opens;
    std::vector<std::vector<uint8_t>> rows;
    int closes = 0;
    std::vector<std::string> descriptions;
    bool failOpen = false;
    int failWriteAtRow = -1; // the row write of this index fails
    bool failClose = false;
    bool touchOpenedFiles = false; // open makes the named file
    RecordedBegin begunWith;
    std::vector<RecordedVectorCall> vectorCalls;

    void clear() { *this = PageRecorder(); }
};

PageRecorder& recorder();

// Installs the recording tables (or none, to simulate missing libraries) for
// the life of the object.
class ScopedPageTables
{
public:
    enum Kind {
        Recording,
        Missing
    };
    explicit ScopedPageTables(Kind kind = Recording);
    ~ScopedPageTables();

private:
    PageLibraryOverride override_;
};
