// The signal of one item of a view (an edit cancelled or closed, a row
// button pressed). Connected to in many units: compiled once, in
// ColumnDelegate.cpp.
#pragma once

#include "AppServices/Signals.h"

class QModelIndex;

extern template class boost::signals2::signal<void(const QModelIndex&)>;
