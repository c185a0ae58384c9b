// Packages: ZIP files that carry one colour object. Their "manifest" entry
// names the archive kind ("ArchiveType=<code>") and the object's name; the
// other entries hold the object's own files.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Writes the package at the UTF-8 path (an existing file is replaced). 0 on
// success; -1 when it cannot be written, which leaves no file behind, with
// errno the system's reason (EINVAL for an entry named "manifest").
int TCMSDB_WritePackage(const char* path, int archiveType, const char* name,
                        const std::vector<std::pair<std::string, std::string>>& entries);

// Reads a package with bounded reads: at most kMaxPackageEntries entries of
// at most kMaxPackageEntryBytes each and kMaxPackageTotalBytes in all (a
// strategy, the largest package, holds two profiles with their records and
// a few curves and ink books), each name once. 0 on success with the
// manifest's kind and name; otherwise non-zero with the reason in error
// (1024 bytes).
constexpr int kMaxPackageEntries = 64;
constexpr unsigned long kMaxPackageEntryBytes = 16ul * 1024 * 1024;
constexpr unsigned long kMaxPackageTotalBytes = 128ul * 1024 * 1024;
int TCMSDB_ReadPackage(const char* path, int* archiveType, std::string& name,
                       std::vector<std::pair<std::string, std::string>>& entries, char* error);

// Exports the book as an ink-book package whose manifest names it
// packageName (the book's own name when null or empty: a caller that
// exports a scratch copy names the book it copied). 0 on success; otherwise
// non-zero with the reason in error (1024 bytes, always terminated) and
// errno the system's reason when the file could not be written, else 0.
int TIDB_ExportInkBook(const TCMSLibraryPtr& library, const char* book, const char* path, char* error,
                       const char* packageName = nullptr);

// Reads an ink-book package into a new temporary book whose stored name goes
// to name (1024 bytes); the package's own name is not used for any file.
// 0 on success; otherwise non-zero with the reason in error and no book left.
int TIDB_ImportInkBook(const TCMSLibraryPtr& library, const char* path, char* name, char* error);

// Adds the inks of source that target lacks (by name) at free positions of
// target, which is saved. The names added; status 0 on success.
std::shared_ptr<std::set<std::string>> TIDB_MergeInkBook(const TCMSLibraryPtr& library, const char* target,
                                                         const char* source, int& status);

// Removes the ink of that name from the book and saves it; 0 on success.
int TIDB_RemoveInkFromBook(const TCMSLibraryPtr& library, const char* book, const char* ink);
