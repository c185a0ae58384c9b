// Exceptions of the keyword database. Catching Error_KeywordsError catches
// them all; the missing and duplicate key errors carry the key concerned.
#pragma once

#include "Keywords/ObjectKey.h"

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

#include <exception>
#include <string>

namespace Keywords {

struct tag_Info_ObjectKey;
using Info_ObjectKey = boost::error_info<tag_Info_ObjectKey, ObjectKey>;
// SQLite's own text for a failed statement; helps the log, never shown alone.
struct tag_Info_SQLiteMessage;
using Info_SQLiteMessage = boost::error_info<tag_Info_SQLiteMessage, std::string>;
// The database file an error concerns.
struct tag_Info_DatabaseFile;
using Info_DatabaseFile = boost::error_info<tag_Info_DatabaseFile, std::string>;

struct Error_KeywordsError : virtual std::exception, virtual boost::exception
{
    const char* what() const noexcept override { return "keyword database error"; }
};

struct Error_CursorOutOfBounds : Error_KeywordsError
{
    const char* what() const noexcept override { return "keyword database cursor is at its end"; }
};

struct Error_KeyDoesntExist : Error_KeywordsError
{
    const char* what() const noexcept override { return "object is not in the keyword database"; }
};

struct Error_KeyAlreadyExists : Error_KeywordsError
{
    const char* what() const noexcept override { return "object is already in the keyword database"; }
};

// The file is not a database, or its pages do not read as one.
struct Error_DatabaseDamaged : Error_KeywordsError
{
    const char* what() const noexcept override { return "keyword database file is damaged"; }
};

// Another connection held its lock for longer than the busy time-out.
struct Error_DatabaseLocked : Error_KeywordsError
{
    const char* what() const noexcept override { return "keyword database file is locked by another process"; }
};

// The key attached to a missing or duplicate key error, or null.
inline const ObjectKey* errorKey(const boost::exception& e) { return boost::get_error_info<Info_ObjectKey>(e); }

// The error for the log and the user: "<file>: <what> (<SQLite's text>)",
// each part only when known.
std::string describeError(const std::exception& e);

} // namespace Keywords
