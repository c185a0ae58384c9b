// Opening the print-ink-book dialog for what is selected or dropped: whole
// ink books, inks or ink-book entries. Only one book can be printed at a
// time; with several, the user picks one.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class InkBookEntryModel;
class InkBookModel;
class InkModel;
class QWidget;

void printSelectedInkBooks(QWidget* parent, const std::vector<boost::shared_ptr<InkBookModel>>& books);
// All inks of the book, or more, print the entire book; fewer print those
// inks' entries in selection order.
void printSelectedInks(QWidget* parent, const std::vector<boost::shared_ptr<InkModel>>& inks);
// Empty entries are skipped; the rest print in book order.
void printSelectedInkBookEntries(QWidget* parent, const std::vector<boost::shared_ptr<InkBookEntryModel>>& entries);
// The one book of a one-book list; otherwise the user's choice among the
// books, null when cancelled.
boost::shared_ptr<InkBookModel> chooseInkBookToPrint(QWidget* parent,
                                                     const std::vector<boost::shared_ptr<InkBookModel>>& books);
