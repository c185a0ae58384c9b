// The stored record of one catalogued object: keywords, collections,
// description and two dates.
#pragma once

#include "Keywords/DateTime.h"
#include "Keywords/ObjectKey.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <unordered_map>

namespace Keywords {

using NameSet = std::set<std::string>;

// A plain value with no link to a database: the setters and the default copy take copies, and a
// changed record is stored only when it is handed back, for example to setObjectMetaData. Names
// sit in sorted sets, so each occurs once and the order of adding does not affect equality.
class ObjectMetaData
{
public:
    // Assigning a default-made record resets every field, including one added later.
    void clear() { *this = ObjectMetaData(); }

    const NameSet& keywords() const { return m_keywords; }
    void setKeywords(const NameSet& names) { m_keywords = names; }
    bool hasKeyword(const std::string& name) const { return m_keywords.count(name) != 0; }
    // True only when the name was not there before; a repeated add changes nothing.
    bool addKeyword(const std::string& name) { return m_keywords.insert(name).second; }
    // A set erases 0 or 1 elements per name, so the comparison tells whether the name was present.
    bool removeKeyword(const std::string& name) { return m_keywords.erase(name) == 1; }

    const NameSet& collections() const { return m_collections; }
    void setCollections(const NameSet& names) { m_collections = names; }
    bool hasCollection(const std::string& name) const { return m_collections.count(name) != 0; }
    bool addCollection(const std::string& name) { return m_collections.insert(name).second; }
    bool removeCollection(const std::string& name) { return m_collections.erase(name) == 1; }

    const std::string& description() const { return m_description; }
    void setDescription(const std::string& text) { m_description = text; }
    const DateTime& creationDate() const { return m_creationDate; }
    void setCreationDate(const DateTime& date) { m_creationDate = date; }
    const DateTime& modificationDate() const { return m_modificationDate; }
    void setModificationDate(const DateTime& date) { m_modificationDate = date; }

    friend bool operator==(const ObjectMetaData& a, const ObjectMetaData& b)
    {
        // A new field has to be compared here too, or records that differ only in it count as
        // equal; operator!= follows from this one.
        return a.m_keywords == b.m_keywords && a.m_collections == b.m_collections && a.m_description == b.m_description
               && a.m_creationDate == b.m_creationDate && a.m_modificationDate == b.m_modificationDate;
    }
    friend bool operator!=(const ObjectMetaData& a, const ObjectMetaData& b) { return !(a == b); }

private:
    NameSet m_keywords;
    NameSet m_collections;
    std::string m_description;
    DateTime m_creationDate;
    DateTime m_modificationDate;
};

using ObjectMetaDataMap = std::unordered_map<ObjectKey, boost::shared_ptr<ObjectMetaData>, ObjectKeyHash>;

} // namespace Keywords
