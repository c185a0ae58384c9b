// Warnings before colour objects are deleted: objects that unfinished tasks
// still refer to are listed with their tasks, and the user deletes all,
// deletes only the objects without tasks, or cancels.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class QWidget;

// Results of the warnings; see confirmDeleteColorObjects.
enum DeleteWarningResult {
    DeleteUnlinked = 0,     // no object has tasks, or closed without a choice
    DeleteCancelled = 1,    // the list is cleared
    DeleteAll = 2,          // the list is unchanged
    DeleteOnlyUnlinked = 3, // the list keeps the objects without tasks
};

// With several objects a dialog lists each linked object with its task
// lines; YES, NO and (when offerCancel) CANCEL. Closing the dialog without
// a click cancels unless a CANCEL button was offered, and then gives 0.
int confirmDeleteColorObjects(QWidget* parent, std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                              bool offerCancel);
// One object: its tasks listed, YES (2) or NO (3); 0 without tasks or
// without a choice.
int confirmDeleteColorObject(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& object);
