// Completion of colour-object names in a line edit: a popup list of the
// names of one collection's children, filtered by the typed text.
#pragma once

#include <boost/shared_ptr.hpp>

class ColorObjectWithChildrenModel;
class CompleterForLineEdit;
class QWidget;

// The line edit must be a QLineEdit; null otherwise. A null collection
// gives a completer without candidates.
CompleterForLineEdit* createColorObjectCompleter(QWidget* lineEdit,
                                                 const boost::shared_ptr<ColorObjectWithChildrenModel>& collection);
