// Drag-and-drop and clipboard handles of colour objects: a key stands for
// one object and may carry extra values for the drop target; a list of keys
// travels in a ColorObjectKeyArrayMimeData under the program's own MIME type
// "Chromaplan/ColorObjectKeyArray". The data carries no bytes, so keys are
// valid inside one running program only.
#pragma once

#include <QMap>
#include <QMimeData>
#include <QModelIndexList>
#include <QString>
#include <QVariant>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class InkBookEntryModel;

class ColorObjectKey : boost::noncopyable
{
public:
    virtual ~ColorObjectKey();

    // The object the key stands for.
    virtual boost::shared_ptr<ColorObjectModel> colorObject() const = 0;
    // The ink-book position the key stands for; empty for other objects.
    virtual boost::shared_ptr<InkBookEntryModel> inkBookEntry() const;

    // Values a drag source stores for its drop targets; invalid when absent.
    QVariant value(int key) const;
    void setValue(int key, const QVariant& value);

protected:
    ColorObjectKey();

private:
    QMap<int, QVariant> m_properties;
};

using ColorObjectKeyPtr = boost::shared_ptr<ColorObjectKey>;
using ColorObjectKeyArray = std::vector<ColorObjectKeyPtr>;

class DefaultColorObjectKey : public ColorObjectKey
{
public:
    explicit DefaultColorObjectKey(const boost::shared_ptr<ColorObjectModel>& object);
    ~DefaultColorObjectKey() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const override;

private:
    boost::shared_ptr<ColorObjectModel> m_object;
};

class InkBookEntryColorObjectKey : public ColorObjectKey
{
public:
    explicit InkBookEntryColorObjectKey(const boost::shared_ptr<InkBookEntryModel>& entry);
    ~InkBookEntryColorObjectKey() override;

    // The entry's ink, or the entry itself for an empty position.
    boost::shared_ptr<ColorObjectModel> colorObject() const override;
    boost::shared_ptr<InkBookEntryModel> inkBookEntry() const override;

private:
    boost::shared_ptr<InkBookEntryModel> m_entry;
};

// An entry key for an ink-book entry, a default key for any other object.
ColorObjectKeyPtr makeColorObjectKey(const boost::shared_ptr<ColorObjectModel>& object);

// "Chromaplan/ColorObjectKeyArray", one string for the whole process.
const QString& colorObjectKeyArrayMimeType();

class ColorObjectKeyArrayMimeData : public QMimeData
{
public:
    explicit ColorObjectKeyArrayMimeData(const ColorObjectKeyArray& keys);
    ~ColorObjectKeyArrayMimeData() override;

    const ColorObjectKeyArray& keys() const { return m_keys; }
    // The objects of the keys, in key order; keys without one are skipped.
    std::vector<boost::shared_ptr<ColorObjectModel>> colorObjects() const;

private:
    ColorObjectKeyArray m_keys;
};

// What a drag source hands to Qt: the keys of the rows' colour objects in
// row order; rows without an object are skipped.
ColorObjectKeyArray colorObjectKeysOfIndexes(const QModelIndexList& indexes);
// What a drop target accepts: the key array when the data has the program's
// MIME type and really is a key array made in this process; null otherwise.
const ColorObjectKeyArrayMimeData* colorObjectKeyArrayOf(const QMimeData* data);
