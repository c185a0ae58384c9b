// The process-wide colour-object clipboard.
#include "View/ColorObjectClipboard.h"

#include "View/ColorObjectKeys.h"

ColorObjectClipboard::ColorObjectClipboard() = default;

ColorObjectClipboard::~ColorObjectClipboard() = default;

ColorObjectClipboard* ColorObjectClipboard::instance()
{
    static ColorObjectClipboard clipboard;
    return &clipboard;
}

ColorObjectClipboard::ObjectList ColorObjectClipboard::objects() const
{
    ObjectList objects;
    if (m_data)
        for (const auto& object : m_data->colorObjects())
            objects.push_back(object);
    return objects;
}

std::size_t ColorObjectClipboard::objectCount() const { return m_data ? m_data->keys().size() : 0; }

void ColorObjectClipboard::setObjects(const ObjectList& objects)
{
    ColorObjectKeyArray keys;
    for (const auto& object : objects)
        if (object)
            keys.push_back(makeColorObjectKey(object));
    if (keys.empty())
        m_data.reset();
    else
        m_data = std::make_unique<ColorObjectKeyArrayMimeData>(keys);
}

void ColorObjectClipboard::clear() { m_data.reset(); }
