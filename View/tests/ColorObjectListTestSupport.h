// Collections for the list, search and selector tests: a vector collection
// whose paste answers and removal refusal the test sets, and builders of
// named objects and sections.
#pragma once

#include "ColorObjectTestModels.h"

#include "View/ColorObjectListView.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectGroupModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <string>
#include <vector>

namespace ListTest {

// A real collection whose answers are plain public fields, so a test can change them between two
// calls. It also records what it was asked, which lets a test prove that a question was never put.
class Collection : public ColorObjectGroupModel
{
public:
    explicit Collection(const std::string& title) : ColorObjectGroupModel(title) {}

    bool acceptsObjects(const ColorObjectModelList& objects) override
    {
        // Recorded before answering, so refused offers are kept as well.
        acceptAsked.push_back(objects);
        return accepts;
    }
    bool canPaste() const override { return pasteable; }
    void filterObjectsToStore(ColorObjectModelList& objects) override
    {
        // Counts the calls even when nothing is dropped. The check for an empty list below keeps
        // erase from running on one.
        ++prepared;
        if (dropFirstOnPrepare && !objects.empty())
            objects.erase(objects.begin());
    }
    int childSortMode() const override { return sortMode; }

    bool accepts = true;
    bool pasteable = true;
    bool dropFirstOnPrepare = false;
    bool refuseRemoval = false;
    int prepared = 0;
    int sortMode = 1;
    std::vector<ColorObjectModelList> acceptAsked;

protected:
    bool doRemoveChildren(int first, int count) override
    {
        // With refusal on, the base class is never called, so the children stay untouched and the
        // caller sees false.
        return !refuseRemoval && ColorObjectGroupModel::doRemoveChildren(first, count);
    }
};

using CollectionPtr = boost::shared_ptr<Collection>;

inline CollectionPtr collection(const std::string& title, const ColorObjectModelList& children)
{
    CollectionPtr c(new Collection(title));
    // The children are set before the collection is returned, so nobody outside can be connected
    // yet and see them arrive.
    c->setChildren(children);
    return c;
}

inline ColorObjectModelList objects(const std::vector<std::string>& names)
{
    ColorObjectModelList list;
    for (const std::string& name : names)
        list.push_back(RowTest::object(name));
    return list;
}

inline std::vector<std::string> names(const ColorObjectModelList& list)
{
    std::vector<std::string> result;
    // A null object gets a placeholder and keeps its place in the result.
    for (const auto& o : list)
        result.push_back(o ? o->name() : std::string("<null>"));
    return result;
}

// The objects of the item list's rows, top to bottom as shown.
inline std::vector<std::string> shownNames(ColorObjectListView* list)
{
    std::vector<std::string> names;
    // The qualified call reaches Qt's own model() and so the model the view displays, because
    // ColorObjectListView has a model() of its own.
    const QAbstractItemModel* shown = list->QAbstractItemView::model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const ColorObjectModelPtr o = colorObjectFromIndex(shown->index(row, 0));
        names.push_back(o ? o->name() : std::string("<none>"));
    }
    return names;
}

inline bool enabledAndSelectable(const QAbstractItemModel& model, int row)
{
    const Qt::ItemFlags flags = model.flags(model.index(row, 0));
    return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
}

// The filter that rejects the objects of that name.
inline ColorObjectItemFilter rejects(const std::string& name)
{
    // True means rejected. The name is captured by value, so the filter may outlive the caller's
    // string; a null object is not rejected.
    return [name](const ColorObjectModelPtr& o) { return o && o->name() == name; };
}

// Sends a drag-enter, drag-move or drop with the data to the view's
// viewport; true when the view accepted it.
inline bool sendDragEvent(QAbstractItemView& view, QEvent::Type type, const QMimeData* data)
{
    const QPoint at(10, 10);
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport, since a Qt scroll area receives its drag events there. sendEvent
        // returns only after handling, so an event on the stack is enough, and the data stays with
        // the caller.
        QApplication::sendEvent(view.viewport(), &event);
        return event.isAccepted();
    }
    if (type == QEvent::DragMove) {
        QDragMoveEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
        return event.isAccepted();
    }
    // Every type other than enter and move ends up here and is sent as a drop.
    QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
    return event.isAccepted();
}

} // namespace ListTest
