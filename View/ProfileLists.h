// Lists of profiles: the columns of profile lists and the filter that keeps
// complete profiles.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;

// The name column titled "PROFILE NAME", the ink-set column, the extra
// columns and, while the keyword database is open, the read-only keywords
// column.
std::vector<boost::shared_ptr<ColumnDelegate>>
createProfileColumnDelegates(const std::vector<boost::shared_ptr<ColumnDelegate>>& extraColumns);
// True for a profile the colour-management database reports complete.
bool completeProfileFilter(const boost::shared_ptr<ColorObjectModel>& model);
