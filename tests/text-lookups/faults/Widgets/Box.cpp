#include "View/TranslatedTexts.h"

namespace {
QString tr(const char* key) { return translateToQString(key); }
std::string localized(const char* key) { return localize(key, std::string()); }
QString trKey(const std::string& key) { return translateToQString(key); }
} // namespace

QString tr(int n);
