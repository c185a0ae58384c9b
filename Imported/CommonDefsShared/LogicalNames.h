// Logical names: the host's named settings. A value defined in this process
// (deflognam) hides the environment variable of the same name; nothing is
// ever written into the environment, so secrets handed over as logical names
// stay inside the process.
#pragma once

#include <string>

// Copies the value of name into value (size bytes, cut and terminated);
// returns its full length, or -1 when the name is not defined (value then
// holds an empty text).
int lognam(const char* name, char* value, int size);
// The value, or false when the name is not defined.
bool lognam(const char* name, std::string& value);
// The value, or an empty text when the name is not defined.
std::string lognamOr(const char* name);
// Defines name in this process; 0, or -1 for a missing name or value.
int deflognam(const char* name, const char* value);
// Drops a definition of this process, so the environment shows through.
void undeflognam(const char* name);
