// The ink books of the colour-object database, and the making of a new one,
// which the explorers of all ink books and their commands share.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class InkBooksModel;
class Progress;

// The ink books of the colour-object database; null without one.
boost::shared_ptr<InkBooksModel> inkBooksCollection();

// NEW INK BOOK's work, run on a worker: creates and writes an empty book of
// four pages under the name; empty when the library refused.
std::string createInkBookTask(const std::string& name, Progress* progress);
