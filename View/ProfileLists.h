// Lists of profiles: the columns of profile lists, the database's profiles
// of one ink set and the filter that keeps complete profiles.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;

// The name column titled "PROFILE NAME", the extra columns and, while the
// keyword database is open, the keywords column.
std::vector<boost::shared_ptr<ColumnDelegate>>
createProfileColumnDelegates(const std::vector<boost::shared_ptr<ColumnDelegate>>& extraColumns);
// The database's profiles whose standardised ink set equals the
// standardised ink set given, or with withContainingSets is any set that
// contains it; titled "%1 PROFILES"; null without a database.
boost::shared_ptr<ColorObjectWithChildrenModel> makeProfilesWithInkSetGroup(int inkSet,
                                                                            bool withContainingSets = false);
// True for a profile the colour-management database reports complete.
bool completeProfileFilter(const boost::shared_ptr<ColorObjectModel>& model);
