// Packages: ZIP files that carry one colour object. Their "manifest" entry
// names the archive kind ("ArchiveType=<code>") and the object's name; the
// other entries hold the object's own files.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <utility>
#include <vector>

// Writes the package at the UTF-8 path (an existing file is replaced). 0 on
// success; -1 when it cannot be written, which leaves no file behind.
int TCMSDB_WritePackage(const char* path, int archiveType, const char* name,
                        const std::vector<std::pair<std::string, std::string>>& entries);

// Exports the book as an ink-book package. 0 on success; otherwise non-zero
// with the reason in error (1024 bytes, always terminated).
int TIDB_ExportInkBook(const TCMSLibraryPtr& library, const char* book, const char* path, char* error);
