// Compare-inks session files ("*.cis"): the pairs of a compare window kept
// in a topic/key store of the colour library, one topic per pair, so that a
// comparison can be opened again with its inks found in the database or
// made again from their stored values.
#pragma once

#include "InkBooks/InksCompareModels.h"

#include <string>
#include <utility>

class QWidget;

// Writes the file through a temporary file renamed over it: a failed save
// leaves the old file whole. False, with the reason in the error log and the
// system's error number in systemError, when the file could not be written.
bool saveCompareInksSession(const InksComparePairEntries& entries, const std::string& path, int* systemError = nullptr);
// The pairs of a file in topic order; empty when the file cannot be read or
// holds no pair. A slot whose stored values are unusable stays empty.
InksComparePairEntries loadCompareInksSession(const std::string& path);

// LOAD...: the file dialog, the read and the warning when no pair was found.
// The chosen file's name comes second (empty when nothing was chosen).
std::pair<InksComparePairEntries, std::string> openCompareInksSessionFile(QWidget* parent);
// SAVE...: proposes the title plus ".cis" in the remembered folder; false
// when nothing was saved (cancelled or failed, the failure shown). chosenName
// receives the saved file's name.
bool saveCompareInksSessionFile(QWidget* parent, const QString& title, const InksComparePairEntries& entries,
                                std::string* chosenName);
