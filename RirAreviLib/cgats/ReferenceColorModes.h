#pragma once
// Which colour modes a reference file can feed, judged from the field names
// of its data format only.

class IT8Data;

// Sixteen flags in the order of the colour modes 0..7 and 100..107. Flags are
// only ever set, never cleared: the caller starts them at false.
void findReferenceColorModes(const IT8Data& record, bool* cmyk, bool* cmykog, bool* cmykrgb, bool* lab, bool* rgb,
                             bool* cmyko, bool* cmykob, bool* cmykov, bool* spot1, bool* spot2, bool* spot3,
                             bool* spot4, bool* spot5, bool* spot6, bool* spot7, bool* spot8);

// The same flags in the front end's ColorModeSet order: 0 CMYK, 1 CMYK with
// orange, 2 with orange and green, 3 with orange and violet, 4 with orange and
// blue, 5 CMYK with RGB, 6 Lab, 7 RGB, 8..15 spot colour with 1..8 channels.
// Sets flags, never clears them.
void detectColorModeFlags(const IT8Data& record, unsigned char flags[16]);
