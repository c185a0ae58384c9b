// Colour-object filters: predicates over colour-object models that decide
// which objects choosers, groups, explorers and wizard pages show or
// accept. Each is made by a factory binding its arguments; filters combine
// with and, or and not. An empty filter accepts everything.
#pragma once

#include "Models/ColorObjectModel.h"

#include <boost/function.hpp>

using ColorObjectFilter = boost::function<bool(const ColorObjectModelPtr&)>;

// True for an empty filter, else the filter's answer.
bool applyFilter(const ColorObjectFilter& filter, const ColorObjectModelPtr& model);
