// Group identities and the grouper's record of groups and pixmaps.
#include "Widgets/ItemGrouper.h"

GroupId::GroupId(const std::string& key, const QString& title)
    : key(key), title(title.isEmpty() ? QString::fromStdString(key) : title)
{}

ItemGrouper::ItemGrouper() = default;
ItemGrouper::~ItemGrouper() = default;

GroupId ItemGrouper::groupIdFor(const ItemModel* item)
{
    GroupId gid = groupIdOf(item);
    if (groups.emplace(gid.key, Group{gid.title, QPixmap()}).second) {
        keyList.clear();
        for (const auto& entry : groups)
            keyList.push_back(entry.first);
    }
    return gid;
}

QPixmap ItemGrouper::groupPixmap(const std::string& key)
{
    auto it = groups.find(key);
    if (it == groups.end())
        return defaultPixmap;
    if (it->second.pixmap.isNull()) {
        it->second.pixmap = pixmapForGroup(key);
        if (it->second.pixmap.isNull())
            it->second.pixmap = defaultPixmap;
    }
    return it->second.pixmap;
}

void ItemGrouper::setGroupPixmap(const QPixmap& pixmap) { defaultPixmap = pixmap; }

void ItemGrouper::clear()
{
    groups.clear();
    keyList.clear();
}

QPixmap ItemGrouper::pixmapForGroup(const std::string&) { return defaultPixmap; }
