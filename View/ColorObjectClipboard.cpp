// The process-wide colour-object clipboard.
#include "View/ColorObjectClipboard.h"

ColorObjectClipboard* ColorObjectClipboard::instance()
{
    static ColorObjectClipboard clipboard;
    return &clipboard;
}

void ColorObjectClipboard::setObjects(const ObjectList& objects)
{
    ObjectList kept;
    for (const auto& object : objects)
        if (object)
            kept.push_back(object);
    m_objects = std::move(kept);
}
