// Colour-object keys and the MIME data that carries them.
#include "View/ColorObjectKeys.h"

#include "View/ViewHelpers.h"

#include "Models/ColorObjectModel.h"
#include "Models/InkBookModel.h"

#include <QByteArray>

// Wraps colour objects in keys and passes them through Qt's MIME data as live shared pointers, so
// an object stays alive as long as a key holds it. On the sending side colorObjectKeysOfIndexes
// makes a key per row, makeColorObjectKey choosing its class, and the MIME data object stores the
// array. On the receiving side colorObjectKeyArrayOf finds that object again and colorObjects
// unpacks it.
ColorObjectKey::ColorObjectKey() = default;

ColorObjectKey::~ColorObjectKey() = default;

boost::shared_ptr<InkBookEntryModel> ColorObjectKey::inkBookEntry() const
{
    return boost::shared_ptr<InkBookEntryModel>();
}

QVariant ColorObjectKey::value(int key) const { return m_properties.value(key); }

void ColorObjectKey::setValue(int key, const QVariant& value) { m_properties.insert(key, value); }

DefaultColorObjectKey::DefaultColorObjectKey(const boost::shared_ptr<ColorObjectModel>& object) : m_object(object) {}

DefaultColorObjectKey::~DefaultColorObjectKey() = default;

boost::shared_ptr<ColorObjectModel> DefaultColorObjectKey::colorObject() const { return m_object; }

InkBookEntryColorObjectKey::InkBookEntryColorObjectKey(const boost::shared_ptr<InkBookEntryModel>& entry)
    : m_entry(entry)
{}

InkBookEntryColorObjectKey::~InkBookEntryColorObjectKey() = default;

// The ink is looked up at each call, not when the key is made, so a key to an empty position
// yields the ink once the entry has one.
boost::shared_ptr<ColorObjectModel> InkBookEntryColorObjectKey::colorObject() const
{
    if (!m_entry)
        return boost::shared_ptr<ColorObjectModel>();
    if (const InkModelPtr ink = m_entry->ink())
        return ink;
    return m_entry;
}

boost::shared_ptr<InkBookEntryModel> InkBookEntryColorObjectKey::inkBookEntry() const { return m_entry; }

ColorObjectKeyPtr makeColorObjectKey(const boost::shared_ptr<ColorObjectModel>& object)
{
    // Both the flag and the cast must agree. An object that fails either one, a null object
    // included, gets a default key.
    if (object && object->isInkBookEntry()) {
        if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
            return ColorObjectKeyPtr(new InkBookEntryColorObjectKey(entry));
    }
    return ColorObjectKeyPtr(new DefaultColorObjectKey(object));
}

const QString& colorObjectKeyArrayMimeType()
{
    static const QString type = QStringLiteral("Chromaplan/ColorObjectKeyArray");
    return type;
}

ColorObjectKeyArrayMimeData::ColorObjectKeyArrayMimeData(const ColorObjectKeyArray& keys) : m_keys(keys)
{
    // The empty bytes only register the format. Without this entry hasFormat would answer false
    // and colorObjectKeyArrayOf would turn down the program's own data.
    setData(colorObjectKeyArrayMimeType(), QByteArray());
}

ColorObjectKeyArrayMimeData::~ColorObjectKeyArrayMimeData() = default;

std::vector<boost::shared_ptr<ColorObjectModel>> ColorObjectKeyArrayMimeData::colorObjects() const
{
    std::vector<boost::shared_ptr<ColorObjectModel>> objects;
    objects.reserve(m_keys.size());
    for (const ColorObjectKeyPtr& key : m_keys)
        if (const boost::shared_ptr<ColorObjectModel> object = key ? key->colorObject() : nullptr)
            objects.push_back(object);
    return objects;
}

ColorObjectKeyArray colorObjectKeysOfIndexes(const QModelIndexList& indexes)
{
    ColorObjectKeyArray keys;
    for (const QModelIndex& index : indexes)
        if (const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index))
            keys.push_back(makeColorObjectKey(object));
    return keys;
}

// The result is the passed object itself under its own type, so it must not be used after data is
// gone.
const ColorObjectKeyArrayMimeData* colorObjectKeyArrayOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(colorObjectKeyArrayMimeType()))
        return nullptr;
    // Data of the same type from another process is no key array of ours.
    return dynamic_cast<const ColorObjectKeyArrayMimeData*>(data);
}
