/*
 * Checks the Qt side of the object lists: the table model over a collection, the list view that
 * copies, pastes and takes drops, and the combo box. A collection feeds a ColorObjectListQtModel,
 * and the view hands its paste and drop questions on to that collection, whose answers the tests
 * set through public fields. ShownList puts model and view together and sends drag events by hand.
 * The view has to be made a paste target before the collection is asked at all.
 */
#include "View/ColorObjectComboBox.h"
#include "View/ColorObjectListView.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectKeys.h"
#include "View/ColorObjectNameColumn.h"

#include <QApplication>
#include <QBrush>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <memory>

using namespace ListTest;
using RowTest::object;

namespace {

// Gives a model with the name column only. The model refers to the collection, so tests change the
// collection afterwards and expect the rows to follow.
boost::shared_ptr<ColorObjectListQtModel> modelOver(const ColorObjectWithChildrenModelPtr& parent)
{
    boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(0));
    model->setColumns({createColorObjectNameColumnDelegate()});
    model->setParentModel(parent);
    return model;
}

bool enabledAndSelectable(const QAbstractItemModel& model, int row)
{
    // Both flags are needed: a row counts as available only if it is enabled and selectable.
    const Qt::ItemFlags flags = model.flags(model.index(row, 0));
    return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
}

ColorObjectItemFilter rejects(const std::string& name)
{
    // The filter answers true for an object that must not be chosen. It owns a copy of the name.
    return [name](const ColorObjectModelPtr& o) { return o && o->name() == name; };
}

// A shown list view over a collection.
struct ShownList
{
    // Takes the model from the member list first, as model is declared before view.
    explicit ShownList(const CollectionPtr& parent) : model(modelOver(parent))
    {
        view.setListModel(model);
        // Owners of drop targets switch drops on; Qt delivers them only then.
        view.setAcceptDrops(true);
        view.viewport()->setAcceptDrops(true);
        // A fixed size, so that the point (10, 10) used for the drag events lies inside the
        // viewport.
        view.resize(300, 200);
        view.show();
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // Each row is added to what is already selected; earlier calls are not undone.
        for (int row : rows)
            view.selectionModel()->select(view.QAbstractItemView::model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Sends a drag-enter or drop with the data to the view; true when accepted.
    bool send(QEvent::Type type, const QMimeData* data)
    {
        const QPoint at(10, 10);
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
            return event.isAccepted();
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
            return event.isAccepted();
        }
        QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
        return event.isAccepted();
    }

    // Declared before the view, so the view is destroyed first and this reference still holds the
    // model at that time.
    boost::shared_ptr<ColorObjectListQtModel> model;
    ColorObjectListView view;
};

} // namespace

// Model

TEST(ColorObjectListQtModel, RowsCarryTheirItemsAndGreyTextForMissingObjects)
{
    const auto parent =
        collection("Book", {object("Plain"), object("Missing", RowTest::Plain, ColorObjectModel::Missing),
                            object("Flagged", RowTest::Plain, ColorObjectModel::ProofingStrategy)});
    const auto model = modelOver(parent);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(colorObjectItemFromIndex(model->index(1, 0))->colorObject(), parent->child(1));
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    // Row 1 is missing and row 2 carries the ProofingStrategy flag; both get grey text. Row 0 has
    // no brush, which leaves the colour to the view.
    for (int row : {1, 2}) {
        const QBrush brush = model->data(model->index(row, 0), Qt::ForegroundRole).value<QBrush>();
        EXPECT_EQ(brush.color(), QColor(Qt::gray)) << row;
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
    }
    EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), QString("Missing"));
    // An invalid index and a role nobody fills both give an invalid QVariant.
    EXPECT_FALSE(model->data(QModelIndex(), ColorObjectItemRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::UserRole + 50).isValid());
    // A missing object stays selectable and draggable.
    EXPECT_TRUE(enabledAndSelectable(*model, 1));
    EXPECT_TRUE(model->flags(model->index(1, 0)) & Qt::ItemIsDragEnabled);
}

TEST(ColorObjectListQtModel, DisabledAndFilteredObjectsCannotBeChosen)
{
    const auto parent =
        collection("Book", {object("A"), object("B", RowTest::Plain, ColorObjectModel::Disabled), object("C")});
    const auto model = modelOver(parent);
    EXPECT_TRUE(enabledAndSelectable(*model, 0));
    EXPECT_FALSE(enabledAndSelectable(*model, 1));

    int layoutChanges = 0;
    // The cast to the base class picks the Qt signal by its declared type.
    QObject::connect(static_cast<QAbstractItemModel*>(model.get()), &QAbstractItemModel::layoutChanged,
                     [&layoutChanges] { ++layoutChanges; });
    model->setItemFilter(rejects("C"));
    // Replacing the filter can change the flags of many rows at once, and a single layout signal
    // covers them.
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_FALSE(enabledAndSelectable(*model, 2));
    EXPECT_TRUE(enabledAndSelectable(*model, 0));

    // Added filters widen what is rejected, without a layout signal.
    model->addItemFilter(rejects("A"));
    model->addItemFilter(ColorObjectItemFilter());
    // Still 1 after two added filters. The second of them is empty and neither rejects a row nor
    // undoes the others.
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_FALSE(enabledAndSelectable(*model, 0));
    EXPECT_FALSE(enabledAndSelectable(*model, 2));
    // The combined filter answers true for A, which means rejected. C is still rejected by the
    // filter set first.
    EXPECT_TRUE(model->itemFilter()(parent->child(0)));

    // An empty filter lets all rows be chosen again. A filter added after that stands alone: A is
    // rejected, and C no longer is.
    model->setItemFilter(ColorObjectItemFilter());
    EXPECT_TRUE(enabledAndSelectable(*model, 0));
    model->addItemFilter(rejects("A"));
    EXPECT_FALSE(enabledAndSelectable(*model, 0));
    EXPECT_TRUE(enabledAndSelectable(*model, 2));
}

TEST(ColorObjectListQtModel, DragsTheKeysOfTheRowsInOrder)
{
    const auto parent = collection("Book", objects({"A", "B", "C"}));
    const auto model = modelOver(parent);
    EXPECT_EQ(model->supportedDragActions(), Qt::CopyAction);
    EXPECT_EQ(model->mimeTypes(), QStringList{"Chromaplan/ColorObjectKeyArray"});
    // mimeData returns a new object that the caller must delete, hence the unique_ptr. Row 2 is
    // named before row 0, so the keys come as C, A.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(2, 0), model->index(0, 0)}));
    // Points to the same object as data, so it must not be used after data is gone.
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data.get());
    ASSERT_TRUE(keys);
    EXPECT_EQ(names(keys->colorObjects()), (std::vector<std::string>{"C", "A"}));
}

TEST(ColorObjectListQtModel, AnotherSourceListReplacesTheRows)
{
    const auto model = modelOver(collection("Book", objects({"A", "B"})));
    boost::shared_ptr<ColorObjectItemListModel> other(new ColorObjectItemListModel);
    // No variable here holds the new collection, yet its name can be read below, so the list keeps
    // its parent alive.
    other->setParentModel(collection("Other", objects({"C"})), nullptr);
    model->setSourceListModel(other);
    EXPECT_EQ(model->sourceListModel(), other);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->parentModel()->name(), "Other");
}

// View

TEST(ColorObjectListView, KeepsItsFirstModel)
{
    ColorObjectListView view;
    EXPECT_TRUE(view.isCopySource());
    // A null model is passed over and does not use up the single chance to set one: the model set
    // next is still taken.
    view.setListModel(nullptr);
    EXPECT_FALSE(view.listModel());
    const auto first = modelOver(collection("A", {}));
    view.setListModel(first);
    view.setListModel(modelOver(collection("B", {})));
    EXPECT_EQ(view.listModel(), first);
    EXPECT_EQ(view.model(), first);
}

TEST(ColorObjectListView, CopiesTheSelectableObjectsOfTheSelectedRows)
{
    const auto parent = collection("Book", objects({"A", "B", "C"}));
    // The cast holds because objects() builds its children with RowTest::object. This field
    // concerns copying only; the row itself can still be selected in the view.
    boost::static_pointer_cast<RowTest::KindObject>(parent->child(1))->selectable = false;
    ShownList list(parent);
    int changes = 0;
    boost::signals2::scoped_connection c = list.view.connectChanged([&] { ++changes; });
    EXPECT_FALSE(list.view.canCopyNow());
    list.selectRows({1});
    // At least one call, as the test does not fix how many times a single selection is announced.
    EXPECT_GE(changes, 1);
    // Only an unselectable object is selected: nothing to copy.
    EXPECT_FALSE(list.view.canCopyNow());
    // Row 1 is still selected, so all three rows are now. B is left out of the copy, which gives A
    // and C.
    list.selectRows({0, 2});
    EXPECT_TRUE(list.view.canCopyNow());
    const ColorObjectList copied = list.view.objectsToCopy();
    EXPECT_EQ(names({copied.begin(), copied.end()}), (std::vector<std::string>{"A", "C"}));

    // No copy source: the selection does not announce a change.
    list.view.setCopySource(false);
    // Taken after copying is switched off, so a signal from the switch itself would not count
    // against the selection.
    const int before = changes;
    list.view.clearSelection();
    EXPECT_EQ(changes, before);
}

TEST(ColorObjectListView, PastesIntoTheShownCollection)
{
    const auto parent = collection("Book", objects({"A"}));
    ShownList list(parent);
    // Not a paste target: every answer is no.
    EXPECT_FALSE(list.view.canPasteAny());
    list.view.setPasteTarget(true);
    EXPECT_TRUE(list.view.canPasteAny());
    EXPECT_TRUE(list.view.canPasteNow());
    EXPECT_TRUE(list.view.acceptsObjects({object("X")}));
    // Two separate answers of the collection: accepts decides about given objects, pasteable about
    // pasting in general.
    parent->accepts = false;
    EXPECT_FALSE(list.view.acceptsObjects({object("X")}));
    parent->pasteable = false;
    EXPECT_FALSE(list.view.canPasteAny());

    parent->dropFirstOnPrepare = true;
    list.view.pasteObjects({object("X"), object("Y")});
    // Prepared once by the view and once more by the collection's paste.
    EXPECT_EQ(parent->prepared, 2);
    // The first preparation takes X out of X, Y and the second takes Y, so nothing is left to add
    // and A stays alone.
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A"}));
    parent->dropFirstOnPrepare = false;
    list.view.pasteObjects({object("X"), object("Y")});
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A", "X", "Y"}));
    // The pasted objects reach the rows through the collection, not through the view adding rows
    // itself.
    EXPECT_EQ(list.model->rowCount(), 3);
}

TEST(ColorObjectListView, WithoutModelNothingIsPastedOrCopied)
{
    ColorObjectListView view;
    view.setPasteTarget(true);
    EXPECT_FALSE(view.canPasteAny());
    EXPECT_FALSE(view.acceptsObjects({object("X")}));
    // Has to return quietly: a paste target without a model has no collection to paste into.
    view.pasteObjects({object("X")});
    EXPECT_FALSE(view.canCopyNow());
}

TEST(ColorObjectListView, DropsKeyArraysOnlyWhereTheCollectionAcceptsThem)
{
    const auto parent = collection("Book", objects({"A"}));
    ShownList list(parent);
    // Outlives all events below, which only point to it.
    ColorObjectKeyArrayMimeData keys({makeColorObjectKey(object("X")), makeColorObjectKey(object("Y"))});

    // Not a paste target: the base handling never reaches the collection.
    list.send(QEvent::DragEnter, &keys);
    list.send(QEvent::Drop, &keys);
    EXPECT_TRUE(parent->acceptAsked.empty());
    EXPECT_EQ(parent->numChildren(), 1);
    list.view.setPasteTarget(true);
    EXPECT_TRUE(list.send(QEvent::DragEnter, &keys));
    // The earlier enter and drop left no entry, so this one comes from the enter just sent.
    ASSERT_EQ(parent->acceptAsked.size(), 1u);
    EXPECT_EQ(names(parent->acceptAsked[0]), (std::vector<std::string>{"X", "Y"}));
    // The collection is asked at drag-enter. The move and the drop below are sent by hand after a
    // refused enter and still go through. In a real drag Qt sends them only to a widget that took
    // the enter, so the enter is the gate.
    parent->accepts = false;
    EXPECT_FALSE(list.send(QEvent::DragEnter, &keys));
    EXPECT_TRUE(list.send(QEvent::DragMove, &keys));

    EXPECT_TRUE(list.send(QEvent::Drop, &keys));
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A", "X", "Y"}));
}

TEST(ColorObjectListView, ForeignDataOfTheKeyTypeIsNeverPasted)
{
    const auto parent = collection("Book", objects({"A"}));
    ShownList list(parent);
    list.view.setPasteTarget(true);
    QMimeData foreign;
    // The type name is right but the class is plain QMimeData, so no key array is found in it.
    foreign.setData(colorObjectKeyArrayMimeType(), QByteArray("from another program"));
    // The base handling takes it in and drops nothing (without reading
    // the bytes as a row stream).
    list.send(QEvent::DragEnter, &foreign);
    EXPECT_FALSE(list.send(QEvent::Drop, &foreign));
    // An empty record shows that the collection was not even asked about the foreign data.
    EXPECT_TRUE(parent->acceptAsked.empty());
    EXPECT_EQ(parent->numChildren(), 1);
}

// Combo box

TEST(ColorObjectComboBox, ListsGivenObjectsInOrderAndFindsThemByKey)
{
    ColorObjectComboBox box;
    EXPECT_FALSE(box.currentColorObject());
    std::vector<ColorObjectModelPtr> changes;
    // Declared after changes, so the connection ends before the vector it writes to.
    boost::signals2::scoped_connection c =
        box.currentColorObjectChanged.connect([&](const ColorObjectModelPtr& o) { changes.push_back(o); });

    const ColorObjectModelList three = objects({"Cyan", "Magenta", "Yellow"});
    box.setColorObjects(three);
    ASSERT_EQ(box.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.itemText(i).toStdString(), three[static_cast<std::size_t>(i)]->name());
    // Filling the box makes the first entry current and reports it. The test looks at the last
    // report, as the number of reports is not fixed.
    EXPECT_EQ(box.currentColorObject(), three[0]);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), three[0]);

    // Another instance with the same key selects that entry.
    EXPECT_TRUE(box.setCurrentColorObject(object("Yellow")));
    EXPECT_EQ(box.currentIndex(), 2);
    // Reports the listed instance, not the equal one passed in.
    EXPECT_EQ(changes.back(), three[2]);
    // An object that is not listed and a null object both give false and leave entry 2 current.
    EXPECT_FALSE(box.setCurrentColorObject(object("Black")));
    EXPECT_FALSE(box.setCurrentColorObject(nullptr));
    EXPECT_EQ(box.currentIndex(), 2);
}

TEST(ColorObjectComboBox, ListsACollectionThroughItsColumn)
{
    ColorObjectComboBox box;
    const auto parent = collection("Book", objects({"A", "B"}));
    box.setParentModel(parent);
    EXPECT_EQ(box.parentModel(), parent);
    EXPECT_EQ(box.count(), 2);
    // The box brings one column of its own before any is set, and its list uses that same
    // delegate.
    ASSERT_EQ(box.listModel()->columns().size(), 1u);
    EXPECT_EQ(box.listModel()->columns()[0], box.columnDelegate());

    boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
    // Answers for the display role only; an invalid value for the other roles means there is
    // nothing to show.
    column->setDataGetter(
        [](const QModelIndex&, int role) { return role == Qt::DisplayRole ? QVariant(QString("entry")) : QVariant(); });
    box.setColumnDelegate(column);
    EXPECT_EQ(box.columnDelegate(), column);
    EXPECT_EQ(box.itemText(1), QString("entry"));
    // The box still follows the collection after its column was replaced.
    parent->addChild(object("C"));
    EXPECT_EQ(box.count(), 3);
}
