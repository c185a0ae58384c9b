// Models with children: on-demand and weighted deep loading, the list
// operations with their signals, and the keyword-database fix-up.
#include "Models/ColorObjectWithChildrenModel.h"

#include "Models/KeywordsDatabase.h"

#include "AppServices/Progress.h"
#include "Imported/FaultJournal/ErrorLogger.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <set>

namespace {

// Keeps a list of child models that is filled on first demand and, while a process-wide switch is
// on, loads the collections below it as well. Readers such as numChildren, child and findChild
// pass through loadChildren first, which runs the subclass's fill and remembers that it did until
// the children are unloaded. The insert and remove calls end in doInsertChildren and
// doRemoveChildren, which the vector form carries out between one signal before the change and one
// after it. The database fix-up at the end depends on the same switch.
std::atomic<bool>& synchronizationSwitch()
{
    // Created on the first call, so the switch can be used even while other static objects are
    // still being constructed.
    static std::atomic<bool> on{false};
    return on;
}

} // namespace

// The switch is atomic, so another thread may turn it off during a deep load; the loops in
// loadChildren test it before each child.
void setColorObjectSynchronization(bool on) { synchronizationSwitch() = on; }

bool colorObjectSynchronization() { return synchronizationSwitch(); }

ColorObjectWithChildrenModel::ColorObjectWithChildrenModel(const Keywords::ObjectKey& key) : ColorObjectModel(key) {}
ColorObjectWithChildrenModel::~ColorObjectWithChildrenModel() = default;

// Answers without loading, so true does not promise that childCount is above 0.
bool ColorObjectWithChildrenModel::hasChildren() const { return true; }
int ColorObjectWithChildrenModel::childCount() { return 0; }
ColorObjectModelPtr ColorObjectWithChildrenModel::childAt(int) { return ColorObjectModelPtr(); }
void ColorObjectWithChildrenModel::fillChildren(Progress*) {}
void ColorObjectWithChildrenModel::doUnloadChildren() {}
bool ColorObjectWithChildrenModel::doInsertChildren(const ColorObjectModelList&, int) { return false; }
bool ColorObjectWithChildrenModel::doRemoveChildren(int, int) { return false; }
void ColorObjectWithChildrenModel::synchronizeKeywordDatabase() {}
// Equal weights divide a deep progress evenly: four child collections with this default get 25
// percent each.
double ColorObjectWithChildrenModel::loadWeight() const { return 1.0; }
int ColorObjectWithChildrenModel::childSortMode() const { return 1; }
bool ColorObjectWithChildrenModel::acceptsObjects(const ColorObjectModelList&) { return false; }
bool ColorObjectWithChildrenModel::canPaste() const { return false; }
void ColorObjectWithChildrenModel::filterObjectsToStore(ColorObjectModelList&) {}

// By default stored objects go to the end of the list; a subclass may override this to store them
// in another way.
void ColorObjectWithChildrenModel::storeObjects(const ColorObjectModelList& objects)
{
    insertChildren(objects, childCount());
}

void ColorObjectWithChildrenModel::loadChildren(bool force, Progress* fillProgress, Progress* deepProgress)
{
    if (!m_loaded || force) {
        // Set before the fill, because a fill that uses the list operations comes back here
        // through loadChildren(false, ...). With the flag still false that call would start a
        // second fill inside the first.
        m_loaded = true;
        fillChildren(fillProgress);
        if (colorObjectSynchronization()) {
            synchronizeKeywordDatabase();
            const int n = numChildren();
            if (deepProgress) {
                // childCount is virtual, so a negative answer is cut to 0; cast to size_t
                // unchecked, it would ask for an enormous vector.
                std::vector<double> weights(static_cast<std::size_t>(std::max(n, 0)), 0.0);
                double total = 0.0;
                for (int i = 0; i < n && colorObjectSynchronization(); ++i) {
                    // A child that is no collection keeps weight 0 and takes no part of the
                    // progress.
                    if (auto c = childCollection(i)) {
                        weights[static_cast<std::size_t>(i)] = c->loadWeight();
                        total += weights[static_cast<std::size_t>(i)];
                    }
                }
                double start = 0.0;
                for (int i = 0; i < n && colorObjectSynchronization(); ++i) {
                    auto c = childCollection(i);
                    if (!c)
                        continue;
                    // Each collection gets a stretch as long as its part of the total. Weights 1
                    // and 3 give 0 to 25 and 25 to 100. With a total of 0 every stretch is empty,
                    // which avoids a division by zero.
                    const double end =
                        total > 0.0 ? start + weights[static_cast<std::size_t>(i)] / total * 100.0 : start;
                    Progress share(deepProgress, start, end, true);
                    // force is handed down, so a forced load refills the nested collections too,
                    // for as long as the switch stays on.
                    c->loadChildren(force, nullptr, &share);
                    start = end;
                }
            } else {
                for (int i = 0; i < n && colorObjectSynchronization(); ++i)
                    if (auto c = childCollection(i))
                        c->loadChildren(force, nullptr, nullptr);
            }
        } else if (deepProgress) {
            deepProgress->setValue(100);
        }
    }
    // Also reached when the list was loaded already, so a caller's progress ends at 100 even if
    // there was nothing to do.
    if (fillProgress)
        fillProgress->setValue(100);
    if (deepProgress)
        deepProgress->setValue(100);
}

int ColorObjectWithChildrenModel::numChildren(Progress* progress)
{
    loadChildren(false, progress, nullptr);
    return childCount();
}

ColorObjectModelPtr ColorObjectWithChildrenModel::child(int index, Progress* progress)
{
    loadChildren(false, progress, nullptr);
    return childAt(index);
}

// Null both when there is no child at the index and when the child there is not a collection.
ColorObjectWithChildrenModelPtr ColorObjectWithChildrenModel::childCollection(int index, Progress* progress)
{
    return boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(child(index, progress));
}

std::pair<ColorObjectModelPtr, int> ColorObjectWithChildrenModel::findChild(const Keywords::ObjectKey& key,
                                                                            Progress* progress)
{
    loadChildren(false, progress, nullptr);
    const int n = childCount();
    for (int i = 0; i < n; ++i) {
        ColorObjectModelPtr c = childAt(i);
        if (c && c->key() == key)
            return {c, i};
    }
    // The index 0 is also that of a real first child, so a caller must test the pointer to know
    // whether the key was found.
    return {ColorObjectModelPtr(), 0};
}

void ColorObjectWithChildrenModel::unloadChildren()
{
    if (!m_loaded)
        return;
    // The flag is still true while the removal signals run. A listener that asks for the count
    // then gets the list as it stands; with the flag cleared first, its question would fill the
    // list again in the middle of the unloading.
    doUnloadChildren();
    m_loaded = false;
}

bool ColorObjectWithChildrenModel::addChild(const ColorObjectModelPtr& model)
{
    // Loading comes first so that childCount below gives the end of the filled list and the new
    // model lands behind the existing children.
    loadChildren(false, nullptr, nullptr);
    return insertChild(model, childCount());
}

bool ColorObjectWithChildrenModel::addChildren(const ColorObjectModelList& models)
{
    loadChildren(false, nullptr, nullptr);
    return doInsertChildren(models, childCount());
}

bool ColorObjectWithChildrenModel::insertChild(const ColorObjectModelPtr& model, int position)
{
    return doInsertChildren(ColorObjectModelList{model}, position);
}

bool ColorObjectWithChildrenModel::insertChildren(const ColorObjectModelList& models, int position)
{
    return doInsertChildren(models, position);
}

bool ColorObjectWithChildrenModel::removeChild(int index) { return doRemoveChildren(index, 1); }

bool ColorObjectWithChildrenModel::removeChildren(int first, int count) { return doRemoveChildren(first, count); }

void ColorObjectWithChildrenModel::pasteObjects(const ColorObjectModelList& objects)
{
    // filterObjectsToStore edits its argument in place, so it works on a copy and the caller's
    // list stays as it was.
    ColorObjectModelList copy(objects);
    filterObjectsToStore(copy);
    storeObjects(copy);
}

ColorObjectWithChildrenAsVectorModel::ColorObjectWithChildrenAsVectorModel(const Keywords::ObjectKey& key)
    : ColorObjectWithChildrenModel(key)
{}

int ColorObjectWithChildrenAsVectorModel::childCount()
{
    // Does nothing when called from within a fill, since the loaded flag is set by then.
    loadChildren(false, nullptr, nullptr);
    return static_cast<int>(m_children.size());
}

ColorObjectModelPtr ColorObjectWithChildrenAsVectorModel::childAt(int index)
{
    loadChildren(false, nullptr, nullptr);
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        return ColorObjectModelPtr(); // a caller's error, answered without reading past the end
    return m_children[static_cast<std::size_t>(index)];
}

// Changes made directly through the returned reference send no signals; listeners hear only of
// those made by the other operations.
ColorObjectModelList& ColorObjectWithChildrenAsVectorModel::children()
{
    loadChildren(false, nullptr, nullptr);
    return m_children;
}

void ColorObjectWithChildrenAsVectorModel::setChildren(ColorObjectModelList& v)
{
    // Also covers v being m_children itself, which the swaps below could not handle.
    if (v == m_children)
        return;
    ColorObjectModelList old;
    takeAllChildren(old);
    if (!v.empty()) {
        const int n = static_cast<int>(v.size());
        // Sent while v still holds the new models; listeners find them in the list only from
        // childrenInserted on.
        aboutToInsertChildren(0, n);
        m_children.swap(v);
        childrenInserted(0, n);
    }
    v.swap(old); // the old children outlive the signals
}

void ColorObjectWithChildrenAsVectorModel::setChildren(const ColorObjectModelList& v)
{
    // The other overload leaves the old children in its argument. Here that is the local copy, so
    // they are released on return, after the signals.
    ColorObjectModelList copy(v);
    setChildren(copy);
}

// Announces only the difference in length as insertion or removal, and the common front part as
// changed. Going from 5 children to 3 sends removal (3, 2) and then change (0, 3); going from 3 to
// 5 sends insertion (3, 2) and then change (0, 3).
void ColorObjectWithChildrenAsVectorModel::resizeChildren(const ColorObjectModelList& v)
{
    const int m = static_cast<int>(m_children.size());
    const int n = static_cast<int>(v.size());
    if (n > m)
        aboutToInsertChildren(m, n - m);
    else if (n < m)
        aboutToRemoveChildren(n, m - n);
    // After the swap, old holds the previous children and keeps them alive until the signals below
    // have been sent.
    ColorObjectModelList old(v);
    old.swap(m_children);
    if (m < n) {
        childrenInserted(m, n - m);
        childrenChanged(0, m);
    } else if (n < m) {
        childrenRemoved(n, m - n);
        childrenChanged(0, n);
    }
}

// The map is sorted by key, so the list order is lost. Null children are left out, and of several
// children with one key the last remains.
std::map<Keywords::ObjectKey, ColorObjectModelPtr> ColorObjectWithChildrenAsVectorModel::childrenByKey()
{
    std::map<Keywords::ObjectKey, ColorObjectModelPtr> byKey;
    for (const auto& c : children())
        if (c)
            byKey[c->key()] = c;
    return byKey;
}

void ColorObjectWithChildrenAsVectorModel::doUnloadChildren()
{
    // An empty list is unloaded without any signal.
    if (m_children.empty())
        return;
    ColorObjectModelList old;
    takeAllChildren(old);
}

void ColorObjectWithChildrenAsVectorModel::takeAllChildren(ColorObjectModelList& old)
{
    // Counted before the swap, since m_children is empty when childrenRemoved is sent. The caller
    // must pass an empty list, because whatever old holds would become the children.
    const int m = static_cast<int>(m_children.size());
    aboutToRemoveChildren(0, m);
    old.swap(m_children);
    childrenRemoved(0, m);
}

bool ColorObjectWithChildrenAsVectorModel::doInsertChildren(const ColorObjectModelList& models, int position)
{
    loadChildren(false, nullptr, nullptr);
    const int count = static_cast<int>(m_children.size());
    // A position outside the list means the end: with 3 children, both -1 and 9 become 3. The
    // signals carry the corrected position.
    if (position > count || position < 0)
        position = count;
    const int k = static_cast<int>(models.size());
    aboutToInsertChildren(position, k);
    m_children.insert(m_children.begin() + position, models.begin(), models.end());
    childrenInserted(position, k);
    return true;
}

bool ColorObjectWithChildrenAsVectorModel::doRemoveChildren(int first, int count)
{
    loadChildren(false, nullptr, nullptr);
    const int present = static_cast<int>(m_children.size());
    // A negative place or count would reach outside the list; a count of 0
    // is still announced, as an empty pair.
    if (first >= present || first < 0 || count < 0)
        return true;
    // Cuts the count at the end of the list: with 5 children, first 3 and count 10 remove 2.
    const int k = std::min(count, present - first);
    aboutToRemoveChildren(first, k);
    // Holds the removed models until the function returns, so they still exist while
    // childrenRemoved is handled.
    ColorObjectModelList removed(m_children.begin() + first, m_children.begin() + first + k);
    m_children.erase(m_children.begin() + first, m_children.begin() + first + k);
    childrenRemoved(first, k);
    return true;
}

void removeStaleDatabaseObjects(const ColorObjectModelList& children, const Keywords::SearchCriteria& criteria,
                                bool listingComplete)
{
    if (!colorObjectSynchronization() || !listingComplete || children.empty())
        return;
    std::set<Keywords::ObjectKey> present;
    for (const auto& c : children)
        if (c)
            present.insert(c->key());
    try {
        KeywordsDatabase& bridge = KeywordsDatabase::instance();
        // Keys are gathered first and erased after the cursor has finished, so the search is not
        // disturbed by changes to the objects it walks over.
        std::set<Keywords::ObjectKey> stale;
        for (auto cursor = bridge.database()->searchObjects(criteria); !cursor->isAtEnd(); cursor->next())
            if (!present.count(cursor->key()))
                stale.insert(cursor->key());
        for (const auto& key : stale)
            bridge.eraseObject(key);
    } catch (const std::exception& e) {
        // The error ends the fix-up: keys not yet reached are left in the database, and the
        // caller's load goes on.
        FaultJournal::ErrorLogger::instance().errorStream() << "Error in db fixup: " << e.what() << '\n';
    }
}
