// Copying inks into an ink book with a progress dialog, the copies taking
// their sources' keywords and collections, and the order of inks and
// ink-book entries by their position in the book.
#pragma once

#include <boost/shared_ptr.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

class InkBookEntryModel;
class InkBookModel;
class InkModel;
class QModelIndex;
class QWidget;

// The copies in copy order; copying ends at the first copy that fails.
// names, when given, name the copies ("" keeps the source's name).
std::vector<boost::shared_ptr<InkModel>> copyInksIntoInkBook(QWidget* parent,
                                                             const boost::shared_ptr<InkBookModel>& book,
                                                             const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                             const std::vector<std::string>* names);
std::vector<boost::shared_ptr<InkModel>> copyInksIntoInkBookAt(QWidget* parent,
                                                               const boost::shared_ptr<InkBookModel>& book,
                                                               const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                               const std::vector<std::string>* names, int page,
                                                               int column, int row);

// Rows without a position come first; then by page, column and row.
bool inkBookPositionLessThan(const QModelIndex& left, const QModelIndex& right);
// A row's page, column and row in its book, none for a row without an ink or
// position: the key of that order (a NaturalKeyOrder for the views).
std::optional<std::array<int, 3>> inkBookPositionKey(const QModelIndex& index);
bool inkBookEntryLessThan(const boost::shared_ptr<InkBookEntryModel>& left,
                          const boost::shared_ptr<InkBookEntryModel>& right);
