// Models for the tests: a leaf with a key and a list model whose fill is
// given by the test; a recorder of the children signals; an open keyword
// database bridge on a scratch folder.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/KeywordsDatabase.h"

#include "Keywords/tests/TestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace ModelsTest {

// The keys share one class path and differ only in the last element of the object path, so two
// calls with the same name give equal keys and two leaves can stand for the same object.
inline Keywords::ObjectKey inkKey(const std::string& name)
{
    return Keywords::ObjectKey({"Ink", "Tressel"}, {"Book", name});
}

class LeafModel : public ColorObjectModel
{
public:
    explicit LeafModel(const Keywords::ObjectKey& key) : ColorObjectModel(key) {}
};

// The new leaf goes straight into a ColorObjectModelPtr, so the caller never holds a raw pointer.
inline ColorObjectModelPtr leaf(const std::string& name) { return ColorObjectModelPtr(new LeafModel(inkKey(name))); }

class ListModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    explicit ListModel(const Keywords::ObjectKey& key = Keywords::ObjectKey({"List"}, {"list"}))
        : ColorObjectWithChildrenAsVectorModel(key)
    {}
    // Runs inside fillChildren with the model itself as first argument, so one lambda can serve
    // several lists. While it is empty a fill adds no children.
    std::function<void(ListModel&, Progress*)> fill;
    // Counted before fill is looked at, so a fill without a function counts too.
    int fills = 0;
    double weight = 1.0;
    int synchronizations = 0;
    void fillChildren(Progress* progress) override
    {
        ++fills;
        if (fill)
            fill(*this, progress);
    }
    double loadWeight() const override { return weight; }
    void synchronizeKeywordDatabase() override { ++synchronizations; }
};

// The slots keep the address of the recorder, so it must stay where it was built for as long as it
// is connected.
struct SignalRecorder
{
    std::vector<std::string> events;
    // Declared after events and therefore destroyed first: the slots are disconnected before the
    // list they write to goes away.
    std::vector<boost::signals2::scoped_connection> connections;

    explicit SignalRecorder(ColorObjectWithChildrenModel& m)
    {
        // The outer lambda binds a signal's name and returns the slot proper. The name is kept as
        // a pointer, which works because the names passed are literals. A signal sent with 0 and 2
        // is recorded as "inserted(0,2)", so a test can compare order and arguments as plain text.
        auto add = [this](const char* name) {
            return [this, name](int f, int n) {
                events.push_back(std::string(name) + "(" + std::to_string(f) + "," + std::to_string(n) + ")");
            };
        };
        connections.emplace_back(m.aboutToInsertChildren.connect(add("aboutToInsert")));
        connections.emplace_back(m.childrenInserted.connect(add("inserted")));
        connections.emplace_back(m.aboutToRemoveChildren.connect(add("aboutToRemove")));
        connections.emplace_back(m.childrenRemoved.connect(add("removed")));
        connections.emplace_back(m.childrenChanged.connect(add("changed")));
    }
};

// An open bridge on a scratch colour-settings folder, closed at the end.
struct OpenBridge
{
    // A member outlives the destructor body, so the database is shut down before its folder is
    // given up.
    KeywordsTest::ScratchFolder folder;
    explicit OpenBridge(std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(30000))
    {
        ok = KeywordsDatabase::initialize(folder.path().string(), nullptr, busyTimeout);
    }
    ~OpenBridge() { KeywordsDatabase::shutdown(); }
    std::string databaseFile() const { return folder.file("w/keywords/keywords.db"); }
    // Dereferences the process-wide database, so a test checks ok before it calls this.
    Keywords::ObjectDatabase& db() const { return *KeywordsDatabase::instance().database(); }
    bool ok = false;
};

} // namespace ModelsTest
