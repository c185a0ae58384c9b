// The creation and modification dates of a file of the colour settings,
// looked for under the library's write root, then its read root.
#pragma once

#include "Keywords/DateTime.h"

#include <string>

bool colourSettingsFileDates(const std::string& folder, const std::string& fileName, Keywords::DateTime& created,
                             Keywords::DateTime& modified);
