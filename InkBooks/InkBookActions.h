// Checks of names typed for ink books and inks, and the renaming and
// deletion of ink books and inks. Each operation talks to the user through
// message boxes, leaves alone what other colour objects refer to, runs its
// slow work behind a progress dialog and lists what it could not do.
#pragma once

#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class ColorObjectModel;
class InkBookModel;
class InkBooksModel;
class InkModel;
class Progress;
class QWidget;

// An object that was not handled and the reason shown for it.
using InkActionFailure = std::pair<boost::shared_ptr<ColorObjectModel>, QString>;
using InkActionFailures = std::vector<InkActionFailure>;
using InkBookList = std::vector<boost::shared_ptr<InkBookModel>>;
using InkModelList = std::vector<boost::shared_ptr<InkModel>>;

// Name checks: 0 the name is acceptable (or the current one), 1 refused and
// the user pressed OK (keep editing), 2 refused and the user cancelled or
// there was no window to ask in (abandon the edit).
int validateInkBookRename(QWidget* parent, const boost::shared_ptr<InkBookModel>& book, const std::string& newName);
int validateNewInkBookName(QWidget* parent, const std::string& name);
int validateInkRename(QWidget* parent, const boost::shared_ptr<InkModel>& ink, const std::string& newName);

// True when the name was changed. checkLinks is false for an object the
// explorer has just made.
bool renameInkBook(QWidget* parent, const boost::shared_ptr<InkBookModel>& book, const std::string& newName,
                   bool checkLinks);
bool renameInk(QWidget* parent, const boost::shared_ptr<InkModel>& ink, const std::string& newName, bool checkLinks);

void deleteInkBooks(QWidget* parent, const boost::shared_ptr<InkBooksModel>& collection, const InkBookList& books);
void deleteInks(QWidget* parent, const InkModelList& inks);

// The work of the operations above; the error texts are empty on success.
QString renameInkBookTask(const boost::shared_ptr<InkBookModel>& book, const std::string& newName, bool checkLinks,
                          Progress* progress);
QString renameInkTask(const boost::shared_ptr<InkModel>& ink, const std::string& newName, bool checkLinks,
                      Progress* progress);
void findLinkedInkBooksTask(const InkBookList& books, Progress* progress, InkBookList& deletable,
                            InkModelList& linkedInks);
InkActionFailures removeInkBooksTask(const boost::shared_ptr<InkBooksModel>& collection, const InkBookList& books,
                                     Progress* progress);
void findLinkedInksTask(const InkModelList& inks, Progress* progress, InkModelList& linked, InkModelList& deletable);
InkActionFailures removeInksAndSaveBooks(const InkModelList& inks, Progress* progress);
