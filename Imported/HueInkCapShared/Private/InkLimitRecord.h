// The open ink limitation behind a TCMSIL_InkLimit handle, shared by the
// named limitations and the sets of the colour settings.
#pragma once

#include <string>

struct TCMSIL_InkLimit
{
    int inkSet = -1;
    double total = 0; // percent of one ink
    int inks = 0;
    int white = -1;
    int outMax = 255;
    bool ready = false;
    bool readOnly = false;
    std::string folder; // of a set opened through the colour library
};

// Reads a limitation file; null (with an error message) when it is not one.
TCMSIL_InkLimit* readInkLimitFile(const std::string& path);
