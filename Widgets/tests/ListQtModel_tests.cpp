/*
 * Tests the Qt models that show a source list as rows, mainly through the signals a view would
 * receive. Items are put into or changed in the source list, the model turns this into row or data
 * signals, and signal spies check the ranges. Cell content comes from column delegates, which
 * reach the item through a role, so the tests also cover proxies, grouping and suppressed text.
 * The last tests do the same for the one-column icon model, whose edits pass through an item
 * delegate.
 */
#include "Widgets/IconItemDelegate.h"
#include "Widgets/IconListQtModel.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QListView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

using namespace testitems;

namespace {

using Columns = ListQtModel::Columns;

// Finds the item through the item role and not by row number, so the getter also works for an
// index of a sort proxy. Each call builds a new column, because tests change and compare them one
// by one.
boost::shared_ptr<ColumnDelegate> nameColumn()
{
    boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
    column->setTitle("NAME");
    column->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole)
            return QVariant();
        const auto item = index.data(ItemModelRole).value<ItemModelPtr>();
        return QString::fromStdString(nameOf(item));
    });
    return column;
}

// All items get the same group; a test that needs two groups appends the others itself.
boost::shared_ptr<ListModel> listOf(const std::vector<std::string>& names, const std::string& group = "")
{
    boost::shared_ptr<ListModel> list(new ListModel);
    for (const std::string& n : names)
        list->appendItem(item(n, group));
    return list;
}

// Groups by the item's group text; titles carry a per-call suffix.
class GroupByText : public ItemGrouper
{
public:
    // Changed between appends to show which title a group keeps; while empty, the group is titled
    // by its key.
    QString title;

protected:
    GroupId groupIdOf(const ItemModel* item) override
    {
        return GroupId(static_cast<const NamedItem*>(item)->group, title);
    }
};

// Mode 0 gives a flat model and mode 1 a grouped one. The tester listens to the model for the
// whole test and aborts the run as soon as the model breaks a rule of Qt's item model interface.
struct Fixture
{
    explicit Fixture(int mode = 0)
        : model(new ListQtModel(mode)),
          tester(new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal))
    {
        model->setColumns({nameColumn(), nameColumn()});
    }

    // The order of these two members matters: the tester is built from the model, and it is
    // destroyed first.
    std::unique_ptr<ListQtModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(ListQtModel, FollowsInsertsAndRemovesOfTheSourceList)
{
    Fixture f;
    auto list = listOf({"a", "b", "c"});
    f.model->setSource(list);
    ASSERT_EQ(f.model->rowCount(), 3);

    QSignalSpy aboutToInsert(f.model.get(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy insertedRows(f.model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removedRows(f.model.get(), &QAbstractItemModel::rowsRemoved);
    list->append({item("d"), item("e")});
    ASSERT_EQ(aboutToInsert.count(), 1);
    // Qt gives an inclusive last row where the list gives a count: two items added after three
    // become rows 3 to 4.
    EXPECT_EQ(aboutToInsert.at(0).at(1).toInt(), 3);
    EXPECT_EQ(aboutToInsert.at(0).at(2).toInt(), 4);
    EXPECT_EQ(insertedRows.count(), 1);

    // The list does announce this removal with a count of 0. Passed on to Qt it would be the range
    // 1 to 0, which beginRemoveRows does not accept, so the model has to drop it.
    list->remove(1, 0);
    EXPECT_EQ(removedRows.count(), 0) << "an empty removal reaches no view";
    list->remove(0, 2);
    ASSERT_EQ(removedRows.count(), 1);
    EXPECT_EQ(removedRows.at(0).at(2).toInt(), 1);
    EXPECT_EQ(f.model->index(0, 0).data().toString(), QString("c"));
    EXPECT_EQ(f.model->rowCount(), 3);
}

TEST(ListQtModel, SetSourceReplacesTheRowsAndIgnoresNullOrTheSameList)
{
    Fixture f;
    auto first = listOf({"a", "b"});
    f.model->setSource(first);
    QSignalSpy removedRows(f.model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertedRows(f.model.get(), &QAbstractItemModel::rowsInserted);

    f.model->setSource(boost::shared_ptr<AbstractListModel>());
    f.model->setSource(first);
    EXPECT_EQ(removedRows.count(), 0);
    EXPECT_EQ(insertedRows.count(), 0);
    EXPECT_EQ(f.model->rowCount(), 2);

    // The change arrives as a removal of rows 0 to 1 followed by an insertion of rows 0 to 2,
    // which the spies can count separately.
    f.model->setSource(listOf({"x", "y", "z"}));
    ASSERT_EQ(removedRows.count(), 1);
    EXPECT_EQ(removedRows.at(0).at(1).toInt(), 0);
    EXPECT_EQ(removedRows.at(0).at(2).toInt(), 1);
    ASSERT_EQ(insertedRows.count(), 1);
    EXPECT_EQ(insertedRows.at(0).at(2).toInt(), 2);

    // The old list no longer reaches the model.
    first->appendItem(item("late"));
    EXPECT_EQ(f.model->rowCount(), 3);
}

TEST(ListQtModel, EditsThroughTheModelReachTheSourceList)
{
    Fixture f;
    auto list = listOf({"a", "b", "c"});
    f.model->setSource(list);
    // A persistent index shows that views are told properly: the insertion at the top must move it
    // from row 2 to row 3.
    QPersistentModelIndex c = f.model->index(2, 0);

    EXPECT_TRUE(f.model->insertItem(0, item("z")));
    EXPECT_EQ(list->size(), 4);
    EXPECT_EQ(c.row(), 3);
    // The rows are now z, a, b, c, so this brings "c" to the top. Row 9 in the next swap does not
    // exist, and that call changes nothing.
    f.model->swap(0, 3);
    EXPECT_EQ(nameOf(list->at(0)), "c");
    EXPECT_EQ(f.model->index(0, 1).data().toString(), QString("c"));
    f.model->swap(0, 9);
    EXPECT_EQ(nameOf(f.model->at(0)), "c");
    EXPECT_TRUE(f.model->removeAt(0));
    EXPECT_EQ(f.model->rowCount(), 3);
}

TEST(ListQtModel, RemoveIndexesRemovesRunsFromTheHighest)
{
    Fixture f;
    auto list = listOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    f.model->setSource(list);
    ListRecorder recorder(*list);
    QModelIndexList indexes;
    // Unordered and with row 7 twice on purpose. Sorted and without the duplicate the rows are 1,
    // 2, 3, 7, 8, which form the runs 1 to 3 and 7 to 8. The higher run goes first, since removing
    // the lower one would shift rows 7 and 8. Five of ten rows remain.
    for (int row : {3, 1, 8, 2, 7, 7})
        indexes << f.model->index(row, 0);
    f.model->removeIndexes(indexes);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"aboutToRemove(7,2)", "removed(7,2)", "aboutToRemove(1,3)", "removed(1,3)"}));
    EXPECT_EQ(f.model->rowCount(), 5);
}

TEST(ListQtModel, RemoveIndexesMapsThroughASortProxyAndIgnoresOtherModels)
{
    Fixture f;
    auto list = listOf({"c", "a", "b"});
    f.model->setSource(list);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(f.model.get());
    proxy.sort(0);
    ASSERT_EQ(proxy.index(0, 0).data().toString(), QString("a"));

    Fixture other;
    other.model->setSource(listOf({"x", "y"}));
    // Row 0 exists in both models, so ignoring the index has to depend on its model, not on its
    // row.
    f.model->removeIndexes({other.model->index(0, 0)});
    EXPECT_EQ(f.model->rowCount(), 3);

    // Both cells belong to proxy row 0, which is "a" in source row 1. The item must be removed
    // once although two cells are selected; without mapping, "c" in source row 0 would go instead.
    f.model->removeSelection(QItemSelection(proxy.index(0, 0), proxy.index(0, 1)));
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(nameOf(list->at(0)), "c");
    EXPECT_EQ(nameOf(list->at(1)), "b");
}

TEST(ListQtModel, RepaintsTheRowOfAChangedItem)
{
    Fixture f;
    auto list = listOf({"a", "b"});
    f.model->setSource(list);
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    // The item is changed directly, not through the model, so the repaint can only come from the
    // model's watch on the item. The range covers both columns, as any of them may show the name.
    static_cast<NamedItem*>(list->at(1).get())->rename("B");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), f.model->index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), f.model->index(1, 1));

    // The rename itself still works, but the count stays at 1 because the model no longer reports
    // it.
    f.model->setTrackItemChanges(false);
    static_cast<NamedItem*>(list->at(1).get())->rename("b");
    EXPECT_EQ(changed.count(), 1);
}

TEST(ListQtModel, ItemModelFromIndexFindsTheRowItemAndNullWithoutOne)
{
    Fixture f;
    auto list = listOf({"a", "b"});
    f.model->setSource(list);
    EXPECT_EQ(itemModelFromIndex(f.model->index(1, 0)), list->at(1));
    // The column plays no part: another cell of the row leads to the same item.
    EXPECT_EQ(itemModelFromIndex(f.model->index(0, 1)), list->at(0));
    EXPECT_FALSE(itemModelFromIndex(QModelIndex()));
    // A model without items answers other data under the role, or none.
    QStandardItemModel plain(1, 1);
    // An int under the item role cannot be converted to an item pointer, so the lookup has to end
    // in null.
    plain.setData(plain.index(0, 0), 7, ItemModelRole);
    EXPECT_FALSE(itemModelFromIndex(plain.index(0, 0)));
}

TEST(ListQtModel, AnswersCellsFromColumnsAndTheItemRole)
{
    Fixture f;
    auto list = listOf({"a"});
    f.model->setSource(list);
    const QModelIndex index = f.model->index(0, 0);
    EXPECT_EQ(index.data(ItemModelRole).value<ItemModelPtr>(), list->at(0));
    // The alias must be registered under its own name so that a lookup by text finds the same
    // type.
    EXPECT_EQ(QMetaType::fromName("ItemModelPtr"), QMetaType::fromType<ItemModelPtr>());
    // A flat model leaves the group roles to the column.
    EXPECT_FALSE(index.data(GroupTitleRole).isValid());
    EXPECT_EQ(f.model->headerData(0, Qt::Horizontal).toString(), QString("NAME"));
    // Row numbers in the vertical header start at 1.
    EXPECT_EQ(f.model->headerData(0, Qt::Vertical).toInt(), 1);
    f.model->setHeaderTextSuppressed(true);
    EXPECT_EQ(f.model->headerData(0, Qt::Horizontal).toString(), QString(""));

    // Suppressed text is an empty string and still a valid value, and while this is on even the
    // invalid index gets a valid answer.
    f.model->setSuppressText(true);
    EXPECT_EQ(index.data().toString(), QString(""));
    EXPECT_TRUE(f.model->data(QModelIndex(), Qt::DisplayRole).isValid());
    f.model->setSuppressText(false);
    EXPECT_EQ(index.data().toString(), QString("a"));
}

TEST(ListQtModel, PixmapDecorationsBecomeIconsThatStayUntintedWhenSelected)
{
    Fixture f;
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    auto column = nameColumn();
    // Replaces the name getter, so this column answers only the decoration role.
    column->setDataGetter(
        [pixmap](const QModelIndex&, int role) { return role == Qt::DecorationRole ? QVariant(pixmap) : QVariant(); });
    f.model->setColumns({column});
    f.model->setSource(listOf({"a"}));
    const QVariant value = f.model->index(0, 0).data(Qt::DecorationRole);
    ASSERT_EQ(value.metaType(), QMetaType::fromType<QIcon>());
    // QIcon normally derives the selected look by tinting the pixmap with the highlight colour.
    // The pixel in the middle being pure red shows that the icon carries an untinted pixmap for
    // that mode.
    const QImage selected = value.value<QIcon>().pixmap(QSize(8, 8), QIcon::Selected).toImage();
    EXPECT_EQ(selected.pixelColor(4, 4), QColor(Qt::red));
    // Unlike suppressed text, a suppressed decoration is an invalid value.
    f.model->setSuppressDecoration(true);
    EXPECT_FALSE(f.model->index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST(ListQtModel, SetDataRepaintsTheWholeRow)
{
    Fixture f;
    auto column = nameColumn();
    column->setEditable(true);
    // Accepts the value without storing it, so no item changes and the one dataChanged signal must
    // come from setData itself.
    column->setDataSetter([](const QModelIndex&, const QVariant&) { return true; });
    f.model->setColumns({nameColumn(), column, nameColumn()});
    f.model->setSource(listOf({"a", "b"}));
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(f.model->setData(f.model->index(1, 1), "x"));
    ASSERT_EQ(changed.count(), 1);
    // The edit was in column 1, but the range runs from column 0 to 2, since other columns may
    // show data from the same item.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), f.model->index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), f.model->index(1, 2));
    // Column 0 has neither a setter nor the editable flag, so the edit is refused.
    EXPECT_FALSE(f.model->setData(f.model->index(1, 0), "x"));
    EXPECT_TRUE(f.model->flags(f.model->index(1, 1)) & Qt::ItemIsEditable);
}

TEST(ListQtModel, ColumnsAnnounceThemselvesAndOutliveTheirModels)
{
    auto column = nameColumn();
    std::vector<std::string> order;
    {
        Fixture f;
        // The fixture has already set its own columns by now, so only the later call to setColumns
        // is logged.
        f.model->columnsAboutToChange.connect(
            [&](const Columns& c) { order.push_back("about " + std::to_string(c.size())); });
        f.model->columnsChanged.connect(
            [&](const Columns& c) { order.push_back("changed " + std::to_string(c.size())); });
        f.model->setSource(listOf({"a", "b"}));
        f.model->setColumns({nameColumn(), column});
        QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
        // The column stands second in the model, so the repaint covers column 1 over both rows and
        // leaves column 0 alone.
        column->notifyModels();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), f.model->index(0, 1));
        EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), f.model->index(1, 1));
    }
    // The slots write to a vector outside the inner scope, so any announcement made while the
    // model is destroyed would show up here as well.
    EXPECT_EQ(order, (std::vector<std::string>{"about 2", "changed 2"}));
    column->notifyModels(); // the destroyed model detached itself
}

TEST(ListQtModel, GroupsRowsByTheGrouperAndKeepsTheFirstTitleOfAKey)
{
    Fixture f(1);
    boost::shared_ptr<GroupByText> grouper(new GroupByText);
    int grouperAnnouncements = 0;
    f.model->grouperChanged.connect([&](const boost::shared_ptr<ItemGrouper>&) { ++grouperAnnouncements; });
    auto list = listOf({"before"}, "G");
    // The source is set before the grouper on purpose: this item has the group text "G" too, yet
    // its row stays without a group.
    f.model->setSource(list);
    f.model->setItemGrouper(grouper);
    EXPECT_EQ(grouperAnnouncements, 1);
    EXPECT_TRUE(f.model->isGrouped());

    grouper->title = "First title";
    list->appendItem(item("a", "G"));
    // The key "G" is already recorded with the first title, so row 2 must show that one and not
    // the title its own call returned.
    grouper->title = "Second title";
    list->appendItem(item("b", "G"));
    EXPECT_EQ(f.model->index(1, 0).data(GroupTitleRole).toString(), QString("First title"));
    EXPECT_EQ(f.model->index(2, 0).data(GroupTitleRole).toString(), QString("First title"));
    EXPECT_EQ(f.model->index(2, 0).data(GroupKeyRole).toString(), QString("G"));
    // Rows added before the grouper have no group.
    EXPECT_TRUE(f.model->index(0, 0).data(GroupTitleRole).toString().isNull());
    EXPECT_EQ(f.model->index(0, 0).data(GroupKeyRole).toString(), QString(""));
    EXPECT_EQ(f.model->index(0, 0).data(GroupFlagsRole).toInt(), 0);

    // A model built without a mode is flat and does not keep a grouper handed to it.
    ListQtModel flat;
    flat.setItemGrouper(grouper);
    EXPECT_FALSE(flat.grouper());
}

TEST(ListQtModel, CollapsedGroupRowShowsOnlyItsGroupColumn)
{
    Fixture f(1);
    boost::shared_ptr<GroupByText> grouper(new GroupByText);
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    f.model->setColumns({group, nameColumn()});
    EXPECT_EQ(f.model->groupColumn(), group);
    // Set before the source, so that both rows get their group when they are added.
    f.model->setItemGrouper(grouper);
    f.model->setSource(listOf({"a", "b"}, "G"));

    auto* holder = dynamic_cast<GroupedListItemHolder*>(f.model->rawHolderAt(0));
    // Stops the test before the pointer is used, should the grouped model hold its rows in another
    // type.
    ASSERT_NE(holder, nullptr);
    // The flags are written by hand because no view is there to collapse the group. Row 1 keeps
    // its flags as they were and serves as the contrast: its name is shown while its group cell
    // stays empty.
    holder->groupFlags = GroupFirstRow | GroupCollapsed | GroupLastRow;
    const QModelIndex nameCell = f.model->index(0, 1);
    EXPECT_FALSE(nameCell.data().isValid());
    EXPECT_FALSE(f.model->flags(nameCell) & Qt::ItemIsSelectable);
    EXPECT_EQ(f.model->index(0, 0).data().toString(), QString("G"));
    EXPECT_EQ(nameCell.data(BorderLinesRole).toInt(), 2);
    EXPECT_EQ(f.model->index(1, 0).data().toString(), QString(""));
    EXPECT_EQ(f.model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(f.model->index(1, 1).data().toString(), QString("b"));
}

TEST(ListQtModel, PlainColumnKeepsGroupsInTheGroupColumnsOrder)
{
    Fixture f(1);
    boost::shared_ptr<GroupByText> grouper(new GroupByText);
    auto plain = nameColumn();
    f.model->setColumns({plain});
    f.model->setItemGrouper(grouper);
    // Names and groups run in opposite orders, "z" in A and "a" in B, so a result that puts A
    // first cannot come from comparing names.
    auto list = listOf({"z"}, "A");
    list->append({item("a", "B")});
    f.model->setSource(list);
    const QModelIndex inA = f.model->index(0, 0);
    const QModelIndex inB = f.model->index(1, 0);
    // group order ascending, sort order ascending / descending
    EXPECT_EQ(plain->lessThan(inA, inB, 0, 0), 1);
    EXPECT_EQ(plain->lessThan(inB, inA, 0, 0), 0);
    // With a descending sort the answers are swapped. Such a sort reverses the comparison, so the
    // two reversals cancel out and group A still comes before B.
    EXPECT_EQ(plain->lessThan(inA, inB, 0, 1), 0);
    EXPECT_EQ(plain->lessThan(inB, inA, 0, 1), 1);
    // The value -1 means undecided, as both cells are in the same group.
    EXPECT_EQ(plain->lessThan(inA, inA, 0, 0), -1) << "inside a group the column's compare decides";
}

TEST(ListQtModel, RewatchIndexReconnectsTheItem)
{
    Fixture f;
    auto list = listOf({"a"});
    f.model->setSource(list);
    // Cuts the link between item and model, which the next rename confirms by sending no signal.
    f.model->rawHolderAt(0)->changeConnection.disconnect();
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    static_cast<NamedItem*>(list->at(0).get())->rename("x");
    EXPECT_EQ(changed.count(), 0);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(f.model.get());
    // Takes an index of the proxy, so it must be mapped to the source row before the item can be
    // watched again.
    f.model->rewatchIndex(proxy.index(0, 0));
    static_cast<NamedItem*>(list->at(0).get())->rename("y");
    EXPECT_EQ(changed.count(), 1);
}

TEST(IconListQtModel, OneColumnRowsFollowTheSourceAndReportChangesInColumnZero)
{
    IconListQtModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto list = listOf({"a", "b", "c"});
    model.setSource(list);
    EXPECT_EQ(model.rowCount(), 3);
    // Called through the base class, where columnCount is public.
    EXPECT_EQ(static_cast<QAbstractItemModel&>(model).columnCount(), 1);
    // Rows have no children, so a valid parent must give 0; a nonzero count would make the list
    // look like a tree.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    static_cast<NamedItem*>(list->at(1).get())->rename("B");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(1, 0));

    model.refreshAll();
    ASSERT_EQ(changed.count(), 2);
    // Refreshing reports one range over all rows, here 0 to 2, and not one signal for each row.
    EXPECT_EQ(changed[1][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed[1][1].value<QModelIndex>(), model.index(2, 0));

    list->removeItems(0, 1);
    EXPECT_EQ(model.rowCount(), 2);
    model.setSource(boost::shared_ptr<ListModel>(new ListModel));
    // With no rows there is no valid range to report, so the count must stay at 2.
    model.refreshAll();
    EXPECT_EQ(changed.count(), 2);
}

TEST(IconListQtModel, AnswersOnlyBackgroundAndItemRoles)
{
    IconListQtModel model;
    auto list = listOf({"a"});
    model.setSource(list);
    const QModelIndex index = model.index(0, 0);
    EXPECT_EQ(model.data(index, Qt::BackgroundRole).value<QColor>(), QColor(248, 248, 250));
    EXPECT_EQ(model.data(index, ItemModelRole).value<ItemModelPtr>(), list->at(0));
    // Text and icon roles stay invalid, so whatever draws the cell has to take its content from
    // the item role.
    for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
        EXPECT_FALSE(model.data(index, role).isValid()) << role;
    EXPECT_FALSE(model.data(QModelIndex(), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.flags(index).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(model.flags(index).testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(model.flags(QModelIndex()).testFlag(Qt::ItemIsSelectable));
}

TEST(IconListQtModel, EditsGoThroughTheDelegatesDataSetter)
{
    IconListQtModel model;
    auto list = listOf({"a"});
    model.setSource(list);
    const QModelIndex index = model.index(0, 0);
    // Without a delegate there is nothing to pass the value to, and the edit is refused.
    EXPECT_FALSE(model.setData(index, "x"));

    QListView view;
    IconItemDelegate delegate(&view);
    model.setItemDelegate(&delegate);
    EXPECT_EQ(model.itemDelegate(), &delegate);
    EXPECT_FALSE(model.setData(index, "x")); // no setter yet

    std::vector<QString> received;
    // The setter finds the item through the index and renames it, which shows that the model hands
    // over the index along with the value.
    delegate.setDataSetter([&](const QModelIndex& at, const QVariant& value) {
        received.push_back(value.toString());
        static_cast<NamedItem*>(at.data(ItemModelRole).value<ItemModelPtr>().get())
            ->rename(value.toString().toStdString());
        return true;
    });
    EXPECT_TRUE(model.setData(index, "renamed"));
    // Neither this role nor an invalid index may reach the setter; the single received value below
    // confirms it.
    EXPECT_FALSE(model.setData(index, "ignored", Qt::DisplayRole));
    EXPECT_FALSE(model.setData(QModelIndex(), "ignored"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(nameOf(list->at(0)), "renamed");
}

} // namespace
