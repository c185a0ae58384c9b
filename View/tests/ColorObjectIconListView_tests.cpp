#include "View/ColorObjectIconListView.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectIcons.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectKeys.h"

#include <QApplication>
#include <QBrush>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

using namespace ListTest;
using RowTest::object;

namespace {

boost::shared_ptr<ColorObjectIconListQtModel> iconModelOver(const ColorObjectWithChildrenModelPtr& parent)
{
    boost::shared_ptr<ColorObjectIconListQtModel> model(new ColorObjectIconListQtModel);
    model->setParentModel(parent);
    return model;
}

bool send(QAbstractItemView& view, QEvent::Type type, const QMimeData* data) { return sendDragEvent(view, type, data); }

template <class View>
void showWithDrops(View& view)
{
    view.setAcceptDrops(true);
    view.viewport()->setAcceptDrops(true);
    view.resize(400, 300);
    view.show();
}

void selectRows(QAbstractItemView& view, std::initializer_list<int> rows)
{
    for (int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TEST(ColorObjectIconListQtModel, RowsShowNamesGreyMissingObjectsAndCarryTheirItems)
{
    const auto parent =
        collection("Book", {object("Plain"), object("Missing", RowTest::Plain, ColorObjectModel::Missing),
                            object("Flagged", RowTest::Plain, ColorObjectModel::ProofingStrategy)});
    const auto model = iconModelOver(parent);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->supportedDragActions(), Qt::CopyAction);
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
        EXPECT_EQ(model->data(model->index(0, 0), role).toString(), QStringLiteral("Plain")) << role;
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());
    for (int row : {1, 2}) {
        const QBrush brush = model->data(model->index(row, 0), Qt::ForegroundRole).value<QBrush>();
        EXPECT_EQ(brush.color(), QColor(Qt::gray)) << row;
        EXPECT_EQ(brush.style(), Qt::SolidPattern) << row;
        // Missing objects stay selectable and draggable.
        EXPECT_TRUE(enabledAndSelectable(*model, row)) << row;
        EXPECT_TRUE(model->flags(model->index(row, 0)) & Qt::ItemIsDragEnabled) << row;
    }
    const ColorObjectItemPtr item = colorObjectItemFromIndex(model->index(1, 0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->colorObject(), parent->child(1));
    // The toolkit's roles still answer first.
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model->data(QModelIndex(), ColorObjectItemRole).isValid());
}

TEST(ColorObjectIconListQtModel, DisabledAndFilteredObjectsCannotBeChosen)
{
    const auto parent =
        collection("Book", {object("A"), object("B", RowTest::Plain, ColorObjectModel::Disabled), object("C")});
    const auto model = iconModelOver(parent);
    EXPECT_TRUE(enabledAndSelectable(*model, 0));
    EXPECT_FALSE(enabledAndSelectable(*model, 1));

    int layouts = 0;
    QObject::connect(model.get(), &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    model->setItemFilter(rejects("A"));
    EXPECT_EQ(layouts, 1);
    model->addItemFilter(rejects("C"));
    model->addItemFilter(ColorObjectItemFilter());
    EXPECT_EQ(layouts, 1);
    EXPECT_FALSE(enabledAndSelectable(*model, 0));
    EXPECT_FALSE(enabledAndSelectable(*model, 2));
    EXPECT_TRUE(model->itemFilter()(parent->child(0)));
    EXPECT_TRUE(model->itemFilter()(parent->child(2)));

    const auto fresh = iconModelOver(parent);
    fresh->addItemFilter(rejects("C"));
    EXPECT_TRUE(enabledAndSelectable(*fresh, 0));
    EXPECT_FALSE(enabledAndSelectable(*fresh, 2));
}

TEST(ColorObjectIconListQtModel, DragsTheKeysOfTheRowsInOrderAndDecodesNoDrops)
{
    const auto model = iconModelOver(collection("Book", objects({"A", "B", "C"})));
    EXPECT_EQ(model->mimeTypes(), QStringList{QStringLiteral("Chromaplan/ColorObjectKeyArray")});
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(2, 0), model->index(0, 0)}));
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data.get());
    ASSERT_TRUE(keys);
    const std::vector<ColorObjectModelPtr> carried = keys->colorObjects();
    EXPECT_EQ(names({carried.begin(), carried.end()}), (std::vector<std::string>{"C", "A"}));
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
}

TEST(ColorObjectIconListView, KeepsItsFirstModelAndDrawsWithTheColourObjectDelegate)
{
    ColorObjectIconListView view;
    EXPECT_TRUE(view.isCopySource());
    EXPECT_FALSE(view.isPasteTarget());
    ASSERT_TRUE(view.iconDelegate());
    EXPECT_EQ(view.iconItemDelegate(), view.iconDelegate());
    view.setSourceModel(nullptr);
    EXPECT_FALSE(view.sourceModel());
    const auto first = iconModelOver(collection("A", {}));
    view.setSourceModel(first);
    view.setSourceModel(iconModelOver(collection("B", {})));
    EXPECT_EQ(view.sourceModel(), first);
}

TEST(ColorObjectIconListView, CopiesSelectableObjectsAndPastesIntoTheShownCollection)
{
    const auto parent = collection("Book", objects({"A", "B", "C"}));
    boost::static_pointer_cast<RowTest::KindObject>(parent->child(1))->selectable = false;
    ColorObjectIconListView view;
    view.setSourceModel(iconModelOver(parent));
    showWithDrops(view);
    int changes = 0;
    boost::signals2::scoped_connection c = view.connectChanged([&] { ++changes; });
    EXPECT_FALSE(view.canCopyNow());
    selectRows(view, {1});
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(view.canCopyNow());
    selectRows(view, {0, 2});
    const ColorObjectList copied = view.objectsToCopy();
    EXPECT_EQ(names({copied.begin(), copied.end()}), (std::vector<std::string>{"A", "C"}));

    view.setPasteTarget(true);
    EXPECT_TRUE(view.canPasteAny());
    parent->pasteable = false;
    EXPECT_FALSE(view.canPasteNow());
    parent->dropFirstOnPrepare = true;
    view.pasteObjects({object("X"), object("Y"), object("Z")});
    // Prepared once by the view and once more by the collection's paste.
    EXPECT_EQ(parent->prepared, 2);
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A", "B", "C", "Z"}));
    EXPECT_EQ(view.model()->rowCount(), 4);
}

TEST(ColorObjectIconListView, WithoutModelNothingIsPasted)
{
    ColorObjectIconListView view;
    view.setPasteTarget(true);
    EXPECT_FALSE(view.canPasteAny());
    EXPECT_FALSE(view.acceptsObjects({object("X")}));
    view.pasteObjects({object("X")});
    EXPECT_FALSE(view.canCopyNow());
}

TEST(ColorObjectIconListView, TakesDropsOfKeysOnlyWhereTheCollectionAcceptsThem)
{
    const auto parent = collection("Book", objects({"A"}));
    ColorObjectIconListView view;
    view.setSourceModel(iconModelOver(parent));
    showWithDrops(view);
    ColorObjectKeyArrayMimeData keys({makeColorObjectKey(object("X")), makeColorObjectKey(object("Y"))});
    send(view, QEvent::DragEnter, &keys);
    send(view, QEvent::Drop, &keys);
    EXPECT_TRUE(parent->acceptAsked.empty());
    EXPECT_EQ(parent->numChildren(), 1);

    view.setPasteTarget(true);
    parent->accepts = false;
    EXPECT_FALSE(send(view, QEvent::DragEnter, &keys));
    parent->accepts = true;
    EXPECT_TRUE(send(view, QEvent::DragEnter, &keys));
    EXPECT_TRUE(send(view, QEvent::DragMove, &keys));
    EXPECT_TRUE(send(view, QEvent::Drop, &keys));
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A", "X", "Y"}));

    // Key-type data from another program is never pasted.
    QMimeData foreign;
    foreign.setData(colorObjectKeyArrayMimeType(), QByteArray("from another program"));
    send(view, QEvent::DragEnter, &foreign);
    EXPECT_FALSE(send(view, QEvent::Drop, &foreign));
    EXPECT_EQ(parent->numChildren(), 3);
}

TEST(ColorObjectIconListWidgetView, ReportsTheSingleSelectedObjectOrAClearedSelection)
{
    const auto parent = collection("Book", objects({"A", "B"}));
    ColorObjectIconListWidgetView view;
    EXPECT_TRUE(view.isCopySource());
    ASSERT_TRUE(view.iconDelegate());
    const auto model = iconModelOver(parent);
    view.setSourceModel(model);
    view.setSourceModel(iconModelOver(collection("Other", {})));
    EXPECT_EQ(view.sourceModel(), model);
    showWithDrops(view);

    std::vector<std::string> events;
    boost::signals2::scoped_connection s =
        view.objectSelected.connect([&](const ColorObjectModelPtr& o) { events.push_back(o->name()); });
    boost::signals2::scoped_connection c = view.selectionCleared.connect([&] { events.push_back("cleared"); });
    boost::signals2::scoped_connection d = view.objectDoubleClicked.connect(
        [&](const ColorObjectModelPtr& o) { events.push_back("double " + o->name()); });
    int changes = 0;
    boost::signals2::scoped_connection ch = view.connectChanged([&] { ++changes; });

    selectRows(view, {0});
    selectRows(view, {1});
    view.selectionModel()->select(view.model()->index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "cleared", "B"}));
    EXPECT_EQ(changes, 3);

    events.clear();
    Q_EMIT view.doubleClicked(view.model()->index(1, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"double B"}));
}

TEST(ColorObjectIconListWidgetView, PastesDroppedKeysIntoTheShownCollection)
{
    const auto parent = collection("Book", objects({"A"}));
    ColorObjectIconListWidgetView view;
    view.setSourceModel(iconModelOver(parent));
    showWithDrops(view);
    ColorObjectKeyArrayMimeData keys({makeColorObjectKey(object("X"))});
    EXPECT_FALSE(send(view, QEvent::Drop, &keys));
    view.setPasteTarget(true);
    EXPECT_TRUE(send(view, QEvent::DragEnter, &keys));
    EXPECT_TRUE(send(view, QEvent::Drop, &keys));
    EXPECT_EQ(names(parent->children()), (std::vector<std::string>{"A", "X"}));
    // Without a model: no paste tests pass.
    ColorObjectIconListWidgetView bare;
    EXPECT_FALSE(bare.canPasteAny());
}
