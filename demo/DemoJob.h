// The demo's PDF job: a page of a customer's job printed with spot colours,
// for the "Add inks from a PDF file..." road of the ink pages. It paints
// with two inks of the designer ink book ("Warm Sand" in a Separation space
// of the page, "Dusty Rose" in a form on it), the process inks and a varnish
// no ink book knows ("Bare Varnish"), each with its CMYK alternate.
#pragma once

#include <string>

// The file's name in its folder.
const char* demoJobFileName();

// Writes the job into folder (made when missing) through a temporary name;
// false with a reason when it cannot, and then nothing is left of it.
bool addDemoJob(const std::string& folder, std::string* error);
