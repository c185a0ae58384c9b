// The profile columns that profile lists can show (substrate, ink type, ink
// set, screening, linearisation file) and the grouping of profiles by kind
// in the grouped profile list.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemGrouper.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

class ProfileModel;

// A profile's text in a column; rows without a profile show nothing, and
// the columns that keep the base's colours still give them there.
class ProfileTextColumnDelegate : public ColumnDelegate
{
public:
    using ProfileText = std::string (ProfileModel::*)() const;

    ProfileTextColumnDelegate(const char* titleKey, int width, ProfileText text, bool baseDefault);
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    ProfileText m_text;
    bool m_baseDefault;
};

// "INK SET", 120 pixels: the profile's ink set. A type of its own, so that
// a list whose profiles all share one ink set can leave it out.
class ProfileInkSetColumnDelegate : public ProfileTextColumnDelegate
{
public:
    ProfileInkSetColumnDelegate();
};

// "LINEARIZATION FILE", 150 pixels: the profile's paper linearisation.
class ProfileQlfColumnDelegate : public ProfileTextColumnDelegate
{
public:
    ProfileQlfColumnDelegate();
};

// "SUBSTRATE", 120 pixels: the profile's substrate; nothing for other rows.
class ProfileSubstrateColumnDelegate : public ProfileTextColumnDelegate
{
public:
    ProfileSubstrateColumnDelegate();
};

// "INK TYPE", 120 pixels: the profile's ink type; nothing for other rows.
class ProfileInkTypeColumnDelegate : public ProfileTextColumnDelegate
{
public:
    ProfileInkTypeColumnDelegate();
};

// "SCREENING", 120 pixels: the profile's screening.
class ProfileScreeningColumnDelegate : public ProfileTextColumnDelegate
{
public:
    ProfileScreeningColumnDelegate();
};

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
