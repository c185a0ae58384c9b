// Inks of the colour-management library: the library's process and book
// inks and inks made from simulation values, each known by its solid's Lab.
#pragma once

#include <string>

struct TInk
{
    char group[128];
    char name[128];
    double lab[3]; // solid on paper, D50
    // What the ink database knows beyond the solid (InkBooks.h): how the
    // ink is defined and its short name; 0 and empty for library inks.
    int definition = 0;
    char shortName[16] = {};
    std::string database; // colour-settings folder of a book ink, else empty
};

// An ink of the library by group and name (compared without regard to
// case), or null. The caller releases it with TInk_Kill.
TInk* TIDB_GetInk(const char* group, const char* name);
// Makes an ink from simulation values: kind "calibrator" takes RGB (0..1,
// or 0..100 when a value is above 1), kind "Crom_offs" takes the four CMYK
// values of the offset process as 1 - coverage. The name goes into buffer
// (at most 127 characters) when one is given. Null for another kind.
TInk* TIDB_GetColorInk(const char* kind, const double* values, int reserved1, int reserved2, const char* name,
                       char* buffer);
void TInk_Kill(TInk* ink);
// The tint raster of an ink: the tint percentages its tint refinement
// corrects. Every ink of this library has the same raster.
int TInk_GetNumberOfRasterSteps(const TInk* ink);
// Writes that many percentages, ascending; 0, or -1 without an ink.
int TInk_GetRasterPercentages(const TInk* ink, double* percentages);
// 1 for the book names the library treats as the large spot-colour books.
int TIDB_BookIsPantoneBook(const char* group);
// The short name of a library ink ("C", "M", "Y", "K" for process inks,
// the book's code for book inks), or empty when it has none.
int TIDB_Cn2Shrt(const char* group, const char* name, char* out, int capacity);
// The other way: the name of the library ink of that group whose short name
// is given (both without regard to case); a name that is no short name comes
// back as it is. Returns the length written.
int TIDB_Shrt2Cn(const char* group, const char* shortName, char* out, int capacity);

namespace huecore {
// Lab of a mix of inks at the given coverages (0..1) on white paper: each
// ink filters the light by its solid's reflectance, scaled by coverage.
void mixInks(const TInk* const* inks, const double* coverage, int count, double lab[3]);
// The same over precomputed per-ink XYZ filter factors (3 per ink).
void mixFilters(const double* filters, const double* coverage, int count, double lab[3]);
void inkFilter(const TInk& ink, double filter[3]);
} // namespace huecore
