// The selection-changed signal of the item views. Connected to in many
// units: compiled once, in ListView.cpp.
#pragma once

#include "AppServices/Signals.h"

class QItemSelection;

using SelectionSignal = boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)>;

extern template class boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)>;
