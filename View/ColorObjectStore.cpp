// ColorObjectStore: the public operations combine the two switches with the
// hooks, so a view that is no copy source or paste target never hands out or
// takes objects whatever its hooks answer.
#include "View/ColorObjectStore.h"

#include "View/ActionLock.h"
#include "AppServices/Signals.h"

struct ColorObjectStore::Signals
{
    boost::signals2::signal<void()> changed;
};

ColorObjectStore::ColorObjectStore() : m_signals(std::make_unique<Signals>()) {}

ColorObjectStore::~ColorObjectStore() = default;

boost::signals2::connection ColorObjectStore::connectChanged(std::function<void()> slot)
{
    return m_signals->changed.connect(std::move(slot));
}

void ColorObjectStore::emitChanged() { m_signals->changed(); }

bool ColorObjectStore::isCopySource() const { return m_copySource; }
void ColorObjectStore::setCopySource(bool on) { m_copySource = on; }
bool ColorObjectStore::isPasteTarget() const { return m_pasteTarget; }
void ColorObjectStore::setPasteTarget(bool on) { m_pasteTarget = on; }

bool ColorObjectStore::canCopyNow() { return m_copySource && doCanCopy(); }

ColorObjectList ColorObjectStore::objectsToCopy() { return m_copySource ? doObjectsToCopy() : ColorObjectList(); }

bool ColorObjectStore::acceptsObjects(const ColorObjectList& objects)
{
    return m_pasteTarget && doAcceptsObjects(objects);
}

bool ColorObjectStore::canPasteAny() { return m_pasteTarget && doCanPasteAny(); }

bool ColorObjectStore::canPasteNow() { return m_pasteTarget && doCanPasteNow(); }

void ColorObjectStore::pasteObjects(const ColorObjectList& objects)
{
    if (!m_pasteTarget)
        return;
    ColorObjectList pasted(objects);
    doConvertPasted(pasted);
    doStorePasted(pasted);
}

boost::shared_ptr<ActionLock> ColorObjectStore::copyActionLock() const { return m_copyActionLock; }
boost::shared_ptr<ActionLock> ColorObjectStore::pasteActionLock() const { return m_pasteActionLock; }

void ColorObjectStore::setCopyActionLock(const boost::shared_ptr<ActionLock>& lock) { m_copyActionLock = lock; }

void ColorObjectStore::setPasteActionLock(const boost::shared_ptr<ActionLock>& lock) { m_pasteActionLock = lock; }

bool ColorObjectStore::doCanCopy() { return m_copySource; }
ColorObjectList ColorObjectStore::doObjectsToCopy() { return ColorObjectList(); }
bool ColorObjectStore::doAcceptsObjects(const ColorObjectList&) { return false; }
bool ColorObjectStore::doCanPasteAny() { return m_pasteTarget; }
bool ColorObjectStore::doCanPasteNow() { return false; }
void ColorObjectStore::doConvertPasted(ColorObjectList&) {}
void ColorObjectStore::doStorePasted(ColorObjectList&) {}
