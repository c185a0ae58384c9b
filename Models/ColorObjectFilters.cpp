// The colour-object filters and their combinators.
#include "Models/ColorObjectFilters.h"

bool applyFilter(const ColorObjectFilter& filter, const ColorObjectModelPtr& model)
{
    return filter.empty() || filter(model);
}
