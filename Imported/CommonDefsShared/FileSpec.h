// File specifications: splitting a name into its parts and testing for a
// file. Both "/" and "\" separate folders, so names kept in Windows form in
// older settings split the same way.
#pragma once

#include "Imported/CommonDefsShared/Export.h"

#include <string>

// The parts of spec named in fields (blank-separated words "nod", "dev",
// "dir", "nam", "typ"), concatenated. On Linux node and device are empty;
// "dir" is the folder without its last separator ("" for a bare name);
// "nam" the file name without its extension; "typ" the extension with its
// dot. Returns the text.
COMMONDEFS_API std::string fparse(const char* spec, const char* fields);
// True when spec names an existing file or folder.
COMMONDEFS_API bool ffspec(const char* spec);
// Deletes a file; 0 on success or when it does not exist, else -1.
COMMONDEFS_API int fdelete(const char* spec);
// The file name of a path: the part after its last "/" or "\".
COMMONDEFS_API std::string fileNamePart(const std::string& path);
