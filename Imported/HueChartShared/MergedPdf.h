// Joins PDF chart files into one document, page after page, so that a press
// front end can take a chart of several pages as one job.
#pragma once

#include <string>
#include <vector>

// Error codes of TCMS_ChartMakeMergedPdf.
enum TMergedPdfError {
    MergedPdfOk = 0,
    MergedPdfNoInput = 1,     // no target, or no source files
    MergedPdfUnreadable = 2,  // a source cannot be read or is not a PDF file
    MergedPdfUnsupported = 3, // compressed cross-references, encryption, no pages
    MergedPdfWriteFailed = 4  // the target could not be written
};

// Copies the pages of the sources, in the given order, with everything
// they use into a new file at targetPath, written through a temporary name.
// Sources with a classic cross-reference table are read, which is what this
// library and the program's PDF writer produce. Returns the error code and
// stores it in *error when given; on failure the target is left as it was
// and error_get() holds the reason.
int TCMS_ChartMakeMergedPdf(const char* targetPath, const std::vector<std::string>& sourcePaths, int* error);

// As TCMS_ChartMakeMergedPdf, keeping only the pages whose indexes (from 0,
// counted over the sources' pages in order) are given, in document order;
// MergedPdfNoInput when none of them is a page of the sources.
int TCMS_ChartMakePdfOfPages(const char* targetPath, const std::vector<std::string>& sourcePaths,
                             const std::vector<int>& pages, int* error);
