// Profile columns and the grouping of profiles by kind.
#include "View/ProfileListColumns.h"

#include "Models/ProfileModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemPainting.h"

#include <QModelIndex>

namespace {

// clang-format off
struct GroupSpec { const char* text; const char* icon; };
// Supplies the text columns of profile lists and sorts profiles into titled groups with icons. The
// columns share one delegate that reads its text through a pointer to a ProfileModel method, so a
// new column needs little more than a title, a width and that method. The grouper turns a
// profile's type into one of the texts in this table, and the translated text serves as both title
// and icon key. Each text that groupTextOf returns must therefore appear here letter for letter,
// or its group gets a null icon.
const GroupSpec kGroups[] = {
    {"PRESS PROFILE",    ":/BigProfileIcon-ICC.png"},
    {"MONITOR PROFILE",  ":/BigProfileIcon-ICC.png"},
    {"SCANNER PROFILE",  ":/BigProfileIcon-ICC.png"},
    {"OUTPUT PROFILE",   ":/BigProfileIcon-ICC.png"},
    {"OCTAVANE PROFILE", ":/BigOctavaneProfileIcon.png"},
    {"PROFILE",          ":/BigProfileIcon-ICC.png"},
};
// clang-format on

} // namespace

ProfileTextColumnDelegate::ProfileTextColumnDelegate(const char* titleKey, int width, ProfileText text,
                                                     bool baseDefault)
    : m_text(text), m_baseDefault(baseDefault)
{
    setTitle(translateToQString(titleKey));
    setWidth(width);
}

QVariant ProfileTextColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.model() && role == Qt::DisplayRole) {
        // The item is looked up through column 0 of the row, whichever column is being drawn.
        const ColorObjectItemPtr item = colorObjectItemFromIndex(index.sibling(index.row(), 0));
        const boost::shared_ptr<ColorObjectModel> object = item ? item->colorObject() : nullptr;
        if (object && object->isProfile())
            if (const auto* profile = dynamic_cast<const ProfileModel*>(object.get()))
                return QString::fromStdString((profile->*m_text)());
    }
    // Reached for other roles as well as for rows without a profile. With m_baseDefault false the
    // column thus answers nothing but the display text of profiles, and colours or fonts from the
    // base are dropped on profile rows too.
    return m_baseDefault ? ColumnDelegate::defaultData(index, role) : QVariant();
}

ProfileInkSetColumnDelegate::ProfileInkSetColumnDelegate()
    : ProfileTextColumnDelegate("INK SET", 120, &ProfileModel::inkSetDisplayName, true)
{}

ProfileQlfColumnDelegate::ProfileQlfColumnDelegate()
    : ProfileTextColumnDelegate("LINEARIZATION FILE", 150, &ProfileModel::qlfName, true)
{}

ProfileSubstrateColumnDelegate::ProfileSubstrateColumnDelegate()
    : ProfileTextColumnDelegate("SUBSTRATE", 120, &ProfileModel::substrateDisplayName, false)
{}

ProfileInkTypeColumnDelegate::ProfileInkTypeColumnDelegate()
    : ProfileTextColumnDelegate("INK TYPE", 120, &ProfileModel::inkTypeDisplayName, false)
{}

ProfileScreeningColumnDelegate::ProfileScreeningColumnDelegate()
    : ProfileTextColumnDelegate("SCREENING", 120, &ProfileModel::screeningDisplayName, true)
{}

boost::shared_ptr<ColumnDelegate> createProfileSubstrateColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new ProfileSubstrateColumnDelegate);
}

boost::shared_ptr<ColumnDelegate> createProfileInkTypeColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new ProfileInkTypeColumnDelegate);
}

boost::shared_ptr<ColumnDelegate> createProfileInkSetColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new ProfileInkSetColumnDelegate);
}

boost::shared_ptr<ColumnDelegate> createProfileScreeningColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new ProfileScreeningColumnDelegate);
}

boost::shared_ptr<ColumnDelegate> createProfileQlfColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new ProfileQlfColumnDelegate);
}

ProfileItemGrouper::ProfileItemGrouper()
{
    // Keys are the translated titles, so the translations must be the same now as when groupIdOf
    // runs. If two texts translate alike, emplace keeps the first icon. The leading :: is needed
    // because the member groupIcon hides the free function.
    for (const GroupSpec& group : kGroups)
        m_icons.emplace(translateToQString(group.text).toStdString(),
                        ::groupIcon(QPixmap(QString::fromUtf8(group.icon))));
}

ProfileItemGrouper::~ProfileItemGrouper() = default;

const char* ProfileItemGrouper::groupTextOf(const std::string& type, bool octavane, bool proof)
{
    if (type == "mon")
        return "MONITOR PROFILE";
    if (type == "scanrf")
        return "SCANNER PROFILE";
    // The octavane flag wins over proof: a print profile with both set is grouped as "OCTAVANE
    // PROFILE", and one with neither as "PRESS PROFILE". For other types the flags are ignored.
    if (type == "print")
        return octavane ? "OCTAVANE PROFILE" : proof ? "OUTPUT PROFILE" : "PRESS PROFILE";
    return "PROFILE";
}

QPixmap ProfileItemGrouper::groupIcon(const std::string& key) const
{
    const auto found = m_icons.find(key);
    return found == m_icons.end() ? QPixmap() : found->second;
}

GroupId ProfileItemGrouper::groupIdOf(const ItemModel* item)
{
    const auto* objectItem = dynamic_cast<const ColorObjectItem*>(item);
    const auto* profile = objectItem ? dynamic_cast<const ProfileModel*>(objectItem->colorObject().get()) : nullptr;
    // Null items, other kinds of item and objects that aren't profiles all end here with the
    // default group id.
    if (!profile)
        return GroupId();
    const std::string type = profile->profileType();
    // The extended-gamut and proofing questions only matter for print
    // profiles; asking them opens the profile.
    const bool print = type == "print";
    const QString title = translateToQString(
        groupTextOf(type, print && profile->isOctavaneProfile(), print && profile->isProofProfile()));
    // The key is converted from the title just as the constructor does it, which is what lets
    // groupIcon find the icon.
    return GroupId(title.toStdString(), title);
}

QPixmap ProfileItemGrouper::pixmapForGroup(const std::string& key) { return groupIcon(key); }
