// Profile list columns and the complete-profile filter.
#include "View/ProfileLists.h"

#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ProfileListColumns.h"
#include "View/TranslatedTexts.h"

#include "Models/KeywordsDatabase.h"
#include "Models/ProfileModel.h"

// Assembles the columns of a profile list from left to right, with the caller's extra columns
// after the ink set, and decides which objects pass as complete profiles.
std::vector<boost::shared_ptr<ColumnDelegate>>
createProfileColumnDelegates(const std::vector<boost::shared_ptr<ColumnDelegate>>& extraColumns)
{
    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("PROFILE NAME"));
    std::vector<boost::shared_ptr<ColumnDelegate>> columns{name, createProfileInkSetColumnDelegate()};
    columns.insert(columns.end(), extraColumns.begin(), extraColumns.end());
    // Checked once per call: columns created before the database is initialised lack the keywords.
    if (KeywordsDatabase::isInitialized())
        columns.push_back(createReadOnlyKeywordsColumnDelegate());
    return columns;
}

bool completeProfileFilter(const boost::shared_ptr<ColorObjectModel>& model)
{
    // The cast also yields null for a null model, so isComplete() is asked of real profiles only.
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(model);
    return profile && profile->isComplete();
}
