// Output names and paper formats of the output side: an output file name
// that overwrites nothing, and the paper formats a printer's PPD file lists.
#pragma once

#include <cstddef>

namespace dotsim {

// Capacity of an output name buffer, terminator included.
constexpr std::size_t kOutputNameSize = 256;

// Whether a name carries its own extension: a point four characters from
// its end ("proof.tif", "proof.001"). Such a name gets no other extension.
bool carriesExtension(const char* name);

// Copies name into out (kOutputNameSize bytes) when no file has it; else
// the first free "<name>_c001" ... "_c999". The extension is appended unless
// it is "*" or the name carries its own. 0, or 6 when every suffix is taken
// or the result does not fit.
int makeUniqueOutputName(const char* name, char* out, const char* extension);

// Width and height (PPD points) of the imageable area of the paper with that
// display name. 0; -1 without a PPD or when the paper is not listed; -2
// when the PPD cannot be read.
int paperImageableSize(const char* ppdPath, const char* paperName, double* width, double* height);

// The paper's dimensions: the first listed number into width, the second
// into height. 0, -1 or -2 as above.
int customPaperSize(const char* ppdPath, double* height, double* width, const char* paperName);

// The PPD file of an installed printer into buffer. 0 or -1.
int printerPpdFile(const char* printerName, char* buffer, std::size_t capacity);

// The PPD keyword of the paper with that display name, or a copy of the
// display name when it cannot be found; release with free().
char* paperKeyword(const char* ppdPath, const char* paperName);

} // namespace dotsim
