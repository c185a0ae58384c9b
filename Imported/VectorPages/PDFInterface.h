#pragma once
// The page-output table that the vector page library returns from its entry
// GetPDFInterface. Entries are fixed by index; lengths are millimetres with y
// measured down the page; colours are PageColorBlocks. Results are ignored.
// Entry 0 receives a C-layout description of the document; the library takes
// the document's colour space from its colour mode and colorant names.
#include <cstdint>

#include "Imported/VectorPages/PageColorBlock.h"

// Value of the constant argument of the filled rectangle: fill, no stroke.
constexpr int kPdfFillModeFill = 4;

extern "C" {
// The document the begin entry starts. The strings belong to the caller and
// need to live only for the call.
struct PdfDocumentDescription
{
    int32_t colorMode;
    double pageWidth;  // mm
    double pageHeight; // mm
    const char* chartName;
    int32_t colorantCount;
    const char* const* colorantNames;
};

typedef void (*PdfBeginFn)(const PdfDocumentDescription* description);
typedef void (*PdfNewPageFn)(double width, double height, int flag);
typedef void (*PdfTextFn)(const char* text, double size, double x, double y, PageColorBlock block);
typedef void (*PdfArrowFn)(double x1, double y1, double x2, double y2, double shaftWidth, double headWidth,
                           double headLength, PageColorBlock block);
typedef void (*PdfCircleFn)(double cx, double cy, double r, PageColorBlock block);
typedef void (*PdfLineFn)(double x1, double y1, double x2, double y2, double width, int style, PageColorBlock block);
typedef void (*PdfDiamondFn)(double x, double y, double w, double h, PageColorBlock block);
typedef void (*PdfPolygonFn)(const double* xs, const double* ys, int n, PageColorBlock block);
typedef void (*PdfFillRectFn)(double x, double y, double w, double h, PageColorBlock block, int mode, int flag);
// count characters of text fitted into the box (x, y, w, h), turned by angle degrees.
typedef void (*PdfTextBoxFn)(const char* text, int count, double x, double y, double w, double h, int angle,
                             PageColorBlock block);
typedef void (*PdfNameFn)(const char* name);
typedef void (*PdfUnusedFn)(void);

struct PDFInterface
{
    PdfBeginFn begin;       // 0
    PdfNewPageFn newPage;   // 1
    PdfTextFn text;         // 2
    PdfArrowFn arrow;       // 3
    PdfCircleFn circle;     // 4
    PdfLineFn line;         // 5
    PdfDiamondFn diamond;   // 6
    PdfPolygonFn polygon;   // 7
    PdfUnusedFn entry8;     // 8
    PdfFillRectFn fillRect; // 9
    PdfTextBoxFn textBox;   // 10
    PdfNameFn save;         // 11
    PdfNameFn jpegPreview;  // 12
    PdfNameFn description;  // 13
};

typedef const PDFInterface* (*GetPDFInterfaceFn)(void);
}
