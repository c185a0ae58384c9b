// The copy-and-paste mix-in of colour-object views. A view inherits it beside
// its Qt base, sets the two switches, and overrides the hooks; the
// application asks the window's active store whether COPY and PASTE can run
// and moves objects in and out through the public operations.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <list>

class ActionLock;
class ColorObjectModel;

using ColorObjectList = std::list<boost::shared_ptr<ColorObjectModel>>;

class ColorObjectStore
{
public:
    ColorObjectStore();
    virtual ~ColorObjectStore();
    ColorObjectStore(const ColorObjectStore&) = delete;
    ColorObjectStore& operator=(const ColorObjectStore&) = delete;

    // Emitted by the view when its selection or content changes in a way
    // that may change the answers below.
    boost::signals2::signal<void()> changed;

    bool isCopySource() const;
    void setCopySource(bool on);
    bool isPasteTarget() const;
    void setPasteTarget(bool on);

    bool canCopyNow();
    ColorObjectList objectsToCopy();
    bool acceptsObjects(const ColorObjectList& objects);
    bool canPasteAny();
    bool canPasteNow();
    // Converts and stores a copy of the objects; nothing when the store is
    // no paste target.
    void pasteObjects(const ColorObjectList& objects);

    // The locks of the COPY and PASTE actions, handed over by the
    // application while this store is its window's active one.
    boost::shared_ptr<ActionLock> copyActionLock() const;
    boost::shared_ptr<ActionLock> pasteActionLock() const;
    void setCopyActionLock(const boost::shared_ptr<ActionLock>& lock);
    void setPasteActionLock(const boost::shared_ptr<ActionLock>& lock);

protected:
    virtual bool doCanCopy();
    virtual ColorObjectList doObjectsToCopy();
    virtual bool doAcceptsObjects(const ColorObjectList& objects);
    virtual bool doCanPasteAny();
    virtual bool doCanPasteNow();
    virtual void doConvertPasted(ColorObjectList& objects);
    virtual void doStorePasted(ColorObjectList& objects);

private:
    bool m_copySource = false;
    bool m_pasteTarget = false;
    boost::shared_ptr<ActionLock> m_copyActionLock;
    boost::shared_ptr<ActionLock> m_pasteActionLock;
};
