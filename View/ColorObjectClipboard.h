// The program's own clipboard of colour objects: what COPY took from a
// colour-object view and PASTE offers to another, held as a key array. It
// lives for the whole process and is used on the GUI thread only.
#pragma once

#include <boost/shared_ptr.hpp>

#include <list>
#include <memory>

class ColorObjectKeyArrayMimeData;
class ColorObjectModel;

class ColorObjectClipboard
{
public:
    using ObjectList = std::list<boost::shared_ptr<ColorObjectModel>>;

    static ColorObjectClipboard* instance();

    bool hasObjects() const { return objectCount() != 0; }
    // The objects of the held keys (an ink-book position pastes as its ink).
    ObjectList objects() const;
    std::size_t objectCount() const;
    // Replaces what the clipboard holds by the keys of the objects; null
    // entries are not kept.
    void setObjects(const ObjectList& objects);
    void clear();
    // The held key array; null while the clipboard is empty.
    const ColorObjectKeyArrayMimeData* mimeData() const { return m_data.get(); }

private:
    ColorObjectClipboard();
    ~ColorObjectClipboard();

    std::unique_ptr<ColorObjectKeyArrayMimeData> m_data;
};
