// The copy-and-paste mix-in of colour-object views. A view inherits it beside
// its Qt base, sets the two switches, and overrides the hooks; the
// application asks the window's active store whether COPY and PASTE can run
// and moves objects in and out through the public operations.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <list>
#include <memory>

class ActionLock;
class ColorObjectModel;

// The change signal lives in the source file; a caller that keeps the
// connection includes <boost/signals2/connection.hpp>.
namespace boost::signals2 {
class connection;
}

using ColorObjectList = std::list<boost::shared_ptr<ColorObjectModel>>;

class ColorObjectStore
{
public:
    ColorObjectStore();
    virtual ~ColorObjectStore();
    ColorObjectStore(const ColorObjectStore&) = delete;
    ColorObjectStore& operator=(const ColorObjectStore&) = delete;

    // The changed signal: the view emits it when its selection or content
    // changes in a way that may change the answers below. The store's
    // destruction ends every connection first.
    boost::signals2::connection connectChanged(std::function<void()> slot);
    void emitChanged();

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
    struct Signals;

    std::unique_ptr<Signals> m_signals;
    bool m_copySource = false;
    bool m_pasteTarget = false;
    boost::shared_ptr<ActionLock> m_copyActionLock;
    boost::shared_ptr<ActionLock> m_pasteActionLock;
};
