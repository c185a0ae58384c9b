#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace testitems;

namespace {

TEST(ColumnDelegate, FreshColumnHasTheDocumentedDefaults)
{
    ColumnDelegate column;
    EXPECT_EQ(column.width(), 150);
    EXPECT_EQ(column.resizeMode(), static_cast<int>(QHeaderView::Interactive));
    EXPECT_TRUE(column.isEnabled());
    EXPECT_TRUE(column.isSelectable());
    EXPECT_FALSE(column.isEditable());
    EXPECT_FALSE(column.isDragEnabled());
    EXPECT_FALSE(column.isUserCheckable());
    EXPECT_EQ(column.alignment(), 0x81);
    EXPECT_EQ(column.editTriggers(), static_cast<int>(QAbstractItemView::DoubleClicked));
    EXPECT_EQ(column.headerPixmapMargin(), 4);
    EXPECT_FALSE(column.isHeaderPixmapRightAligned());
    EXPECT_TRUE(column.headerPixmap().isNull());
    EXPECT_FALSE(column.foregroundColor().isValid());
    EXPECT_EQ(column.backgroundBrush().style(), Qt::NoBrush);
    EXPECT_FALSE(column.isGroupColumn());
    EXPECT_EQ(column.compare(QModelIndex(), QModelIndex()), -1);
    EXPECT_EQ(column.createItemDelegate(nullptr), nullptr);

    HotSpotInfo spot;
    EXPECT_EQ(spot.kind, 1);
    EXPECT_TRUE(spot.rect.isNull());
    EXPECT_EQ(spot.id, 0);
}

TEST(ColumnDelegate, SetWidthAlwaysAnnouncesTheWidth)
{
    ColumnDelegate column;
    std::vector<int> widths;
    column.widthChanged.connect([&](int w) { widths.push_back(w); });
    column.setWidth(150);
    column.setWidth(80);
    EXPECT_EQ(widths, (std::vector<int>{150, 80}));
    EXPECT_EQ(column.width(), 80);
}

TEST(ColumnDelegate, AdjustsCellFlagsOfValidIndexesOnly)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    struct Case
    {
        const char* what;
        std::function<void(ColumnDelegate&)> setUp;
        Qt::ItemFlags expected;
    };
    const std::vector<Case> cases = {
        {"default", [](ColumnDelegate&) {}, base},
        {"not selectable, checkable",
         [](ColumnDelegate& c) {
             c.setSelectable(false);
             c.setUserCheckable(true);
         },
         Qt::ItemIsEnabled | Qt::ItemIsUserCheckable},
        {"editable, draggable",
         [](ColumnDelegate& c) {
             c.setEditable(true);
             c.setDragEnabled(true);
         },
         base | Qt::ItemIsEditable | Qt::ItemIsDragEnabled},
        {"disabled", [](ColumnDelegate& c) { c.setEnabled(false); }, Qt::ItemIsSelectable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnDelegate column;
        c.setUp(column);
        Qt::ItemFlags flags = base;
        column.flags(index, flags);
        EXPECT_EQ(flags, c.expected);
        Qt::ItemFlags untouched = base;
        column.flags(QModelIndex(), untouched);
        EXPECT_EQ(untouched, base);
    }
}

TEST(ColumnDelegate, DataComesFromGetterThenDefaults)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    ColumnDelegate column;
    column.setBackgroundBrush(QBrush(Qt::yellow));
    column.setForegroundColor(QColor(10, 20, 30));
    column.setDataGetter(
        [](const QModelIndex&, int role) { return role == Qt::DisplayRole ? QVariant(QString("text")) : QVariant(); });
    EXPECT_EQ(column.data(index, Qt::DisplayRole).toString(), QString("text"));
    EXPECT_EQ(column.data(index, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(column.data(index, Qt::ForegroundRole).value<QBrush>().color(), QColor(10, 20, 30));
    EXPECT_FALSE(column.data(index, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(column.data(QModelIndex(), Qt::BackgroundRole).isValid());
}

TEST(ColumnDelegate, HeaderAnswersTitleAndAlignmentOnly)
{
    ColumnDelegate column;
    column.setTitle("NAME");
    column.setToolTip("TIP");
    EXPECT_EQ(column.headerData(Qt::DisplayRole).toString(), QString("NAME"));
    EXPECT_EQ(column.headerData(Qt::TextAlignmentRole).toInt(), 0x81);
    EXPECT_FALSE(column.headerData(Qt::ToolTipRole).isValid());
}

TEST(ColumnDelegate, SetDataGoesToTheHookOfTheRole)
{
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    ColumnDelegate column;
    EXPECT_FALSE(column.setData(&model, index, "x", Qt::EditRole));
    EXPECT_FALSE(column.setData(&model, index, Qt::Checked, Qt::CheckStateRole));

    QVariant edited;
    QVariant checked;
    column.setDataSetter([&](const QModelIndex&, const QVariant& v) {
        edited = v;
        return true;
    });
    column.setCheckStateSetter([&](const QModelIndex&, const QVariant& v) {
        checked = v;
        return true;
    });
    EXPECT_TRUE(column.setData(&model, index, "x", Qt::EditRole));
    EXPECT_TRUE(column.setData(&model, index, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_FALSE(column.setData(&model, index, "y", Qt::DisplayRole));
    EXPECT_EQ(edited.toString(), QString("x"));
    EXPECT_EQ(checked.toInt(), int(Qt::Checked));
}

TEST(GroupColumnDelegate, IsTheGroupColumnWithItsLook)
{
    GroupColumnDelegate column;
    EXPECT_TRUE(column.isGroupColumn());
    EXPECT_EQ(column.width(), defaultColumnWidth());
    EXPECT_EQ(column.title(), translate("GROUP"));
    EXPECT_EQ(column.headerPixmap().size(), QSize(16, 16));
    EXPECT_TRUE(column.headerPixmap().toImage().pixelColor(8, 8).alpha() == 0);
    EXPECT_EQ(column.headerPixmapMargin(), 4);
}

} // namespace
