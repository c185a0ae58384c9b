#pragma once
// Which colour modes a reference file can feed, judged from the field names
// of its data format only.

class IT8Data;

// Sixteen flags in the order of the colour modes 0..7 and 100..107. Flags are
// only ever set, never cleared: the caller starts them at false.
void findReferenceColorModes(const IT8Data& record,
                             bool* cmyk, bool* cmykog, bool* cmykrgb, bool* lab, bool* rgb,
                             bool* cmyko, bool* cmykob, bool* cmykov,
                             bool* spot1, bool* spot2, bool* spot3, bool* spot4,
                             bool* spot5, bool* spot6, bool* spot7, bool* spot8);
