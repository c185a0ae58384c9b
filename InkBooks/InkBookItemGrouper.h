// Inks grouped under the display name of their book, each group with the
// big icon of its book.
#pragma once

#include "Widgets/ItemGrouper.h"

// Inks grouped under the display name of their book.
class InkBookItemGrouper : public ItemGrouper
{
public:
    InkBookItemGrouper();

protected:
    GroupId groupIdOf(const ItemModel* item) override;
    QPixmap pixmapForGroup(const std::string& key) override;
};
