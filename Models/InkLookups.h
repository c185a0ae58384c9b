// Where an ink arrives by name, from a chart file, a measurement or as a
// numbered ink set: finding its model across the ink books in a fixed
// order of preference, making colour inks, and turning ink lists into ink
// sets and back.
#pragma once

#include "Models/InkModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TOneMeasurement;
namespace VEDEvive {
struct FileInkInfo;
}
namespace TCMS {
struct InkSetInk;
}

using InkSkipPredicate = std::function<bool(const InkModelPtr&)>;
using InkModelList = std::vector<InkModelPtr>;

// The preferred book first, then the maker's common books, then every book
// of the ink-books collection; an exact pass over all, then a prefix pass.
InkModelPtr findInkInAllBooks(const std::string& inkName, const InkSkipPredicate& skip,
                              const std::optional<std::string>& preferredBook);
InkModelPtr findInkInBook(const std::string& bookName, const std::string& inkName, const InkSkipPredicate& skip,
                          bool prefix);
bool inkNamesMatch(const std::string& wanted, const std::string& candidate, bool prefix);
// The book order findInkInAllBooks searches.
std::vector<std::string> inkSearchBookOrder(const std::optional<std::string>& preferredBook);

// Throws std::runtime_error when the chart library cannot read the file.
// preferredBook: whose ink wins over one of the same name in a user's own
// book (the preferences' preferred ink book unless given).
InkModelList inksOfChartFile(const std::string& path);
InkModelList inksOfChartFile(const std::string& path, const std::string& preferredBook);
// Never null: at worst a placeholder in the book "<unknown>".
InkModelPtr inkFromFileInkInfo(const VEDEvive::FileInkInfo& info);
InkModelPtr inkFromFileInkInfo(const VEDEvive::FileInkInfo& info, const std::string& preferredBook);

// A colour ink of the measurement (its spectrum, else its Lab under the
// library's default illuminant and observer); the caller owns the handle.
TInk* colorInkFromMeasurement(const TOneMeasurement& measurement, const std::string& name, std::string* outName);
InkModelPtr inkModelFromMeasurement(const TOneMeasurement& measurement, const std::string& name);
InkModelPtr labInkModel(const double lab[3], const std::string& name);

InkModelList inksOfInkSet(int inkSet);
int inkSetNumberOfInks(const InkModelList& inks, bool standardize);
std::vector<TCMS::InkSetInk> inkSetInksOfInks(const InkModelList& inks);

// The book of an ink key: empty unless its container path has exactly one
// element.
std::string bookOfInkKey(const Keywords::ObjectKey& key);
std::string inkOfInkKey(const Keywords::ObjectKey& key);
