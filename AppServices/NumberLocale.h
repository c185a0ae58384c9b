// The number form of a program: every number the program writes or reads in
// its files, messages and command lines has a decimal point, whatever locale
// the user runs it in. A Qt application takes the environment's locale for
// the C library when it starts (printf, strtod and the like then write and
// read decimal commas), so each program calls this once its application
// object exists. What the user reads on screen keeps following QLocale.
#pragma once

#include <clocale>
#include <locale>
#include <string>

// Keeps the environment's locale for everything but numbers: the C library's
// numbers in the "C" form, and streams made without a locale of their own in
// the classic one.
inline void useTheCNumberForm()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string all = current ? current : "C";
    // Naming the classic locale global sets the C library's whole locale to
    // "C" as well; the categories other than numbers are given back.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, all.c_str());
    std::setlocale(LC_NUMERIC, "C");
}
