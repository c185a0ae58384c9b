// Conversions between UTF-8 narrow text and the XML library's UTF-16
// strings. The returned XMLCh strings come from the memory manager given
// (the library's default when null) and are released with
// XMLString::release by the caller. Malformed input throws
// std::runtime_error: a document never carries a silently altered text.
#pragma once

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <string>

XMLCh* XMLFromUtf8(const char* bytes, std::size_t length, xercesc::MemoryManager* manager);
XMLCh* XMLFromUtf8String(const std::string& text, xercesc::MemoryManager* manager);
std::string XMLToUtf8String(const XMLCh* text, xercesc::MemoryManager* manager);

// Texts of documents written before the encoding marker existed: each
// character goes through the Windows-1252 code page (a character that page
// lacks becomes '?') and the result is given back as UTF-8.
std::string XMLToCp1252AsUtf8(const XMLCh* text);
XMLCh* XMLFromCp1252OfUtf8(const std::string& text, xercesc::MemoryManager* manager);

// Starts the XML library once for the process, for every reader that uses
// it, and stops it at exit: stopping it after one document would pull it out
// from under any other user. Empty when it runs, else the library's reason.
std::string initializeXmlOnce();
