// The program's own clipboard of colour objects: what COPY took from a
// colour-object view and PASTE offers to another. It lives for the whole
// process and is used on the GUI thread only.
#pragma once

#include <boost/shared_ptr.hpp>

#include <list>

class ColorObjectModel;

class ColorObjectClipboard
{
public:
    using ObjectList = std::list<boost::shared_ptr<ColorObjectModel>>;

    static ColorObjectClipboard* instance();

    bool hasObjects() const { return !m_objects.empty(); }
    ObjectList objects() const { return m_objects; }
    std::size_t objectCount() const { return m_objects.size(); }
    // Replaces what the clipboard holds; null entries are not kept.
    void setObjects(const ObjectList& objects);
    void clear() { m_objects.clear(); }

private:
    ColorObjectClipboard() = default;

    ObjectList m_objects;
};
