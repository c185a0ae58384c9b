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

// The key attached to a missing or duplicate key error, or null.
inline const ObjectKey* errorKey(const boost::exception& e) { return boost::get_error_info<Info_ObjectKey>(e); }

} // namespace Keywords
