/*
 * Translates a label's key, or gives a null QString when flags is zero.
 */
#include "Widgets/Parts_p.h"

QString translateToQString(const std::string& key);

namespace parts {
QString newLabel(const char* key, int flags) { return flags ? translateToQString(key) : QString(); }
} // namespace parts
