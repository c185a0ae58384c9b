// The profile columns that profile lists can show (substrate, ink type, ink
// set, screening, linearisation file) and the grouping of profiles by kind
// in the grouped profile list.
#pragma once

#include "Widgets/ItemGrouper.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

class ColumnDelegate;

// Each column is new, without an identifier; the caller sets one when it
// stores column layouts.
boost::shared_ptr<ColumnDelegate> createProfileSubstrateColumnDelegate();
boost::shared_ptr<ColumnDelegate> createProfileInkTypeColumnDelegate();
boost::shared_ptr<ColumnDelegate> createProfileInkSetColumnDelegate();
boost::shared_ptr<ColumnDelegate> createProfileScreeningColumnDelegate();
boost::shared_ptr<ColumnDelegate> createProfileQlfColumnDelegate();

// Groups profiles into press, monitor, scanner, output, extended-gamut and
// other profiles, each with its own big icon.
class ProfileItemGrouper : public ItemGrouper
{
public:
    ProfileItemGrouper();
    ~ProfileItemGrouper() override;

    // The untranslated group text of a profile type ("mon", "scanrf",
    // "print" or other, compared whole and with case).
    static const char* groupTextOf(const std::string& type, bool octavane, bool proof);
    // The icon of a translated group key; null for an unknown key.
    QPixmap groupIcon(const std::string& key) const;

protected:
    GroupId groupIdOf(const ItemModel* item) override;
    QPixmap pixmapForGroup(const std::string& key) override;

private:
    std::map<std::string, QPixmap> m_icons;
};
