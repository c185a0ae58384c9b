// The process inks of a numbered ink set by name ("Cyan", "Orange", ...).
// The colour library numbers its process inks its own way; the records
// store the names of their own table, so the two meet by name. Kept apart
// from the name tables because the library's ink type shares their name.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> processInkNamesOfInkSet(int inkSet);
