// A colour-object model with an ordered list of child models, loaded on
// demand by each subclass's fill. Every change of the list is announced
// before and after as (first, count). While the process-wide
// synchronisation switch is on, a load also loads every child collection,
// dividing a progress among them by weight, and lets each collection bring
// the keyword database in line with its children.
#pragma once

#include "Models/ColorObjectModel.h"

#include <map>
#include <utility>

namespace Keywords {
class SearchCriteria;
} // namespace Keywords
class Progress;
class ColorObjectWithChildrenModel;
using ColorObjectWithChildrenModelPtr = boost::shared_ptr<ColorObjectWithChildrenModel>;

class ColorObjectWithChildrenModel : public ColorObjectModel
{
public:
    boost::signals2::signal<void(int first, int count)> aboutToInsertChildren;
    boost::signals2::signal<void(int first, int count)> childrenInserted;
    boost::signals2::signal<void(int first, int count)> aboutToRemoveChildren;
    boost::signals2::signal<void(int first, int count)> childrenRemoved;
    boost::signals2::signal<void(int first, int count)> childrenChanged;

    explicit ColorObjectWithChildrenModel(const Keywords::ObjectKey& key);
    ~ColorObjectWithChildrenModel() override;

    bool hasChildren() const override;

    virtual int childCount();
    // The index must be below the count: callers ask numChildren first.
    virtual ColorObjectModelPtr childAt(int index);
    virtual void fillChildren(Progress* progress);

protected:
    // The list operations of the concrete form, reached through the public
    // insert, remove and unload operations below.
    virtual void doUnloadChildren();
    virtual bool doInsertChildren(const ColorObjectModelList& models, int position);
    virtual bool doRemoveChildren(int first, int count);

public:
    virtual void synchronizeKeywordDatabase();
    virtual double loadWeight() const;
    virtual int childSortMode() const;
    virtual bool acceptsObjects(const ColorObjectModelList& objects);
    virtual bool canPaste() const;
    virtual void filterObjectsToStore(ColorObjectModelList& objects);
    virtual void storeObjects(const ColorObjectModelList& objects);

    void loadChildren(bool force, Progress* fillProgress, Progress* deepProgress);
    bool isLoaded() const { return m_loaded; }
    int numChildren(Progress* progress = nullptr);
    ColorObjectModelPtr child(int index, Progress* progress = nullptr);
    ColorObjectWithChildrenModelPtr childCollection(int index, Progress* progress = nullptr);
    std::pair<ColorObjectModelPtr, int> findChild(const Keywords::ObjectKey& key, Progress* progress = nullptr);
    void unloadChildren();
    bool addChild(const ColorObjectModelPtr& model);
    bool addChildren(const ColorObjectModelList& models);
    bool insertChild(const ColorObjectModelPtr& model, int position);
    bool insertChildren(const ColorObjectModelList& models, int position);
    bool removeChild(int index);
    bool removeChildren(int first, int count);
    void pasteObjects(const ColorObjectModelList& objects);

private:
    bool m_loaded = false;
};

class ColorObjectWithChildrenAsVectorModel : public ColorObjectWithChildrenModel
{
public:
    explicit ColorObjectWithChildrenAsVectorModel(const Keywords::ObjectKey& key);

    int childCount() override;
    ColorObjectModelPtr childAt(int index) override;

    ColorObjectModelList& children();
    // Replaces the list: removal of all old children, insertion of all new
    // ones; nothing when the same models come in the same order. v receives
    // the old children.
    void setChildren(ColorObjectModelList& v);
    void setChildren(const ColorObjectModelList& v);
    void resizeChildren(const ColorObjectModelList& v);
    std::map<Keywords::ObjectKey, ColorObjectModelPtr> childrenByKey();

protected:
    void doUnloadChildren() override;
    bool doInsertChildren(const ColorObjectModelList& models, int position) override;
    bool doRemoveChildren(int first, int count) override;

private:
    // Announced removal of every child; the children move into old, which
    // keeps them alive until the caller drops it.
    void takeAllChildren(ColorObjectModelList& old);

    ColorObjectModelList m_children;
};

void setColorObjectSynchronization(bool on);
bool colorObjectSynchronization();

// The keyword-database fix-up of a collection: erases stored objects that
// the criteria select and that no child stands for. Skipped when the
// switch is off, when the listing was incomplete, and when it came back
// empty (a failed listing must not erase the catalogue). Never throws.
void removeStaleDatabaseObjects(const ColorObjectModelList& children, const Keywords::SearchCriteria& criteria,
                                bool listingComplete = true);
