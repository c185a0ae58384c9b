// Profile list columns and profile groups.
#include "View/ProfileLists.h"

#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"

#include <boost/make_shared.hpp>

#include <algorithm>

std::vector<boost::shared_ptr<ColumnDelegate>>
createProfileColumnDelegates(const std::vector<boost::shared_ptr<ColumnDelegate>>& extraColumns)
{
    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("PROFILE NAME"));
    std::vector<boost::shared_ptr<ColumnDelegate>> columns{name};
    columns.insert(columns.end(), extraColumns.begin(), extraColumns.end());
    if (KeywordsDatabase::isInitialized())
        columns.push_back(createKeywordsColumnDelegate());
    return columns;
}

boost::shared_ptr<ColorObjectWithChildrenModel> makeProfilesWithInkSetGroup(int inkSet, bool withContainingSets)
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database || !database->profiles())
        return {};
    const std::vector<int> wanted =
        withContainingSets ? inkSetsContaining(inkSet) : std::vector<int>{TIDB_StandardizeInkSetNumber(inkSet)};
    auto group = boost::make_shared<ColorObjectFilteredGroupModel>(
        database->profiles(), localizeReplace1("%1 PROFILES", {"%1", inkSetName(inkSet, 1)}, std::string()));
    group->setFilter([wanted](const ColorObjectModelPtr& model) {
        const auto profile = boost::dynamic_pointer_cast<ProfileModel>(model);
        return profile && std::find(wanted.begin(), wanted.end(), profile->standardizedInkSetNumber()) != wanted.end();
    });
    return group;
}

bool completeProfileFilter(const boost::shared_ptr<ColorObjectModel>& model)
{
    const auto profile = boost::dynamic_pointer_cast<ProfileModel>(model);
    return profile && profile->isComplete();
}
