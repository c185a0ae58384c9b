// Groups of a grouped list: the identity of a group and the policy that puts
// items into groups and remembers the groups and their pixmaps.
#pragma once

#include <QPixmap>
#include <QString>

#include <map>
#include <string>
#include <vector>

class ItemModel;

struct GroupId
{
    GroupId() = default;
    // An empty title becomes the key read as UTF-8.
    GroupId(const std::string& key, const QString& title);

    std::string key;
    QString title;
};

class ItemGrouper
{
public:
    ItemGrouper();
    virtual ~ItemGrouper();

    // The group of an item, recorded; a known key keeps its first title.
    GroupId groupIdFor(const ItemModel* item);
    // The pixmap group rows of the key show; cached per known key.
    QPixmap groupPixmap(const std::string& key);
    void setGroupPixmap(const QPixmap& pixmap);
    QPixmap defaultGroupPixmap() const { return defaultPixmap; }
    const std::vector<std::string>& keys() const { return keyList; }
    void clear();

protected:
    virtual GroupId groupIdOf(const ItemModel* item) = 0;
    virtual QPixmap pixmapForGroup(const std::string& key);

private:
    struct Group
    {
        QString title;
        QPixmap pixmap;
    };
    std::map<std::string, Group> groups;
    std::vector<std::string> keyList;
    QPixmap defaultPixmap;
};
