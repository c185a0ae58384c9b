// Conversion between UTF-8 (the connection interface's callers) and the local
// 8-bit code page of the ticket layer. The code page is ZQ_LOCAL_CODEPAGE
// (an iconv name), ISO-8859-1 when unset. Characters the target cannot hold
// become '?'.
#pragma once

#include <string>

namespace vyn {

std::string UTF8ToLocalEncoding(const std::string& utf8);
std::string LocalEncodingToUTF8(const std::string& local);
// False (out untouched) when a character has no form in the code page or
// the text is not UTF-8.
bool UTF8ToLocalEncodingExact(const std::string& utf8, std::string& out);

} // namespace vyn
