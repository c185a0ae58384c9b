// The settings file holds scrambled passwords, so it stays readable by its
// owner only whatever mode Qt gave it when it wrote it.
#pragma once

#include <string>

class QSettings;

// Writes the store out and restricts the file to 0600 and its folder to 0700.
// False when the file could not be written or restricted.
bool keepSettingsFilePrivate(QSettings& settings);

// Writes the password's stored text form under key and keeps the file
// private. Without a usable key the stored value is left as it was (and the
// failure logged) rather than replaced by nothing.
void writeScrambledPassword(QSettings& settings, const char* key, const std::string& password);
