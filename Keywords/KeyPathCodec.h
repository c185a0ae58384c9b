// The one-text form of a key path that the keyword database and the
// recently-used list store: "#" -> "^2", "^" -> "^1", a digit d -> "#d",
// elements joined by "^0".
#pragma once

#include "Keywords/ObjectKey.h"

#include <string>

namespace Keywords {

extern const char* const keyPathSeparator; // "^0"

std::string encodeKeyPathElement(const std::string& element);
std::string encodeKeyPath(const ObjectKeyPath& path);
// Always at least one element; the empty text gives one empty element.
ObjectKeyPath decodeKeyPath(const std::string& text);
ObjectKey makeObjectKeyFromStoredPaths(const std::string& classPathText, const std::string& objectPathText);

} // namespace Keywords
