/*
 * Tests the list of strategies in the gamut check: its columns, the texts and pictures of its
 * cells, sorting, drag and drop, clicks and column widths. Most tests write statistics straight
 * into the row objects and read them back through the model, the sorting proxy or a painted image,
 * so no statistics pass is involved. The view tests send mouse and drag events to a shown widget
 * and watch the signals and the selection that follow. Row numbers refer to the source model,
 * which differs from the order on screen once the proxy sorts.
 */
#include "View/GamutCheckStrategiesList.h"

#include "ColorObjectListTestSupport.h"
#include "GamutCheckStrategiesFixture.h"

#include "View/ColorObjectKeys.h"
#include "View/GamutCheckStrategyModel.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Plain int instead of Qt's flag type, so that the values compare with toInt() and go into a
// QVariant as integers.
constexpr int LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int RightCentred = Qt::AlignRight | Qt::AlignVCenter;

// clang-format off
const struct ColumnCase {
    const char* title;
    // Width in pixels as declared by the column. A view may give the column more.
    int width;
    // The statistics headers carry AlignRight without a vertical part, while their cells are also
    // centred vertically.
    int headerAlignment;
} kColumns[] = {
    {"VISIBILITY",           75,  LeftCentred},
    {"COLOR STRATEGY",       200, LeftCentred},
    {"INK SET",              100, LeftCentred},
    {"INKS UNDER TOLERANCE", 150, Qt::AlignRight},
    {"AVERAGE DELTA E",      80,  Qt::AlignRight},
    {"MAXIMUM DELTA E",      90,  Qt::AlignRight},
    {"SEPARATIONS USED",     120, Qt::AlignRight},
    {"BEST STRATEGY",        35,  LeftCentred},
    {"",                     0,   LeftCentred}, // the filler: the room the others leave
};
// clang-format on

class GamutCheckStrategiesListTest : public GamutCheckStrategiesFixture
{
protected:
    void SetUp() override
    {
        GamutCheckStrategiesFixture::SetUp();
        // An object that is no strategy, used as the unwanted content of a drag.
        ink = findOrCreateInkModel("Spot", "Deep Red", false);
        model.reset(makeGamutCheckStrategiesListModel());
        // Row 0 is the offset strategy, row 1 the spot strategy.
        appendStrategyItems(*model, {offset, spot});
    }
    void TearDown() override
    {
        // The model goes first, as its rows hold the strategies that the base class releases.
        model.reset();
        ink.reset();
        GamutCheckStrategiesFixture::TearDown();
    }
    // Gives access to the fields of a row by its source position. The cast relies on the model
    // holding nothing but strategy rows.
    GamutCheckStrategyModel& row(int r) const
    {
        return *boost::static_pointer_cast<GamutCheckStrategyModel>(model->itemAt(r));
    }
    // Asks the model directly, without view or proxy, so sorting has no influence.
    QVariant cell(int r, int column, int role) const { return model->data(model->index(r, column), role); }

    InkModelPtr ink;
    boost::shared_ptr<GamutCheckStrategiesListModel> model;
};

// Sends a left press and release at a point in the widget's own coordinates. sendEvent delivers at
// once, so the effect can be checked right after the call. For a list, pass the viewport, which is
// where item views receive their mouse events.
void click(QWidget* widget, const QPoint& at)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // On release the button is named as the cause but is no longer among those held down, hence
    // NoButton as the second value.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST_F(GamutCheckStrategiesListTest, HasNineColumnsWithTitlesWidthsAndHeaderAlignments)
{
    const ListQtModel::Columns& columns = model->columns();
    // Fatal, since the loop indexes kColumns with the same counter.
    ASSERT_EQ(columns.size(), std::size(kColumns));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(columns[c]->title(), QString::fromLatin1(kColumns[c].title)) << c;
        EXPECT_EQ(columns[c]->width(), kColumns[c].width) << c;
        EXPECT_EQ(columns[c]->headerData(Qt::TextAlignmentRole).toInt(), kColumns[c].headerAlignment) << c;
    }
    EXPECT_TRUE(columns[0]->isUserCheckable());
    const std::vector<HotSpotInfo> areas = columns[0]->clickAreas(model->index(0, 0));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].id, 1);
    EXPECT_EQ(areas[0].kind, 0);
    // The area has an id but no rectangle of its own.
    EXPECT_TRUE(areas[0].rect.isNull());
    EXPECT_EQ(columns[7]->headerPixmapMargin(), 7);
    EXPECT_FALSE(columns[7]->isHeaderPixmapRightAligned());
    EXPECT_EQ(columns[7]->headerPixmap().height(), 16);
}

TEST_F(GamutCheckStrategiesListTest, AppendsAllStrategiesInOneInsertion)
{
    // Two counters are needed: three separate insertions would also add up to 3 rows, but would
    // raise the first counter to 3.
    int insertions = 0, inserted = 0;
    boost::signals2::scoped_connection c =
        model->inserted.connect([&](int, int count) { ++insertions, inserted += count; });
    appendStrategyItems(*model, {spot, offset, spot});
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(inserted, 3);
    ASSERT_EQ(model->count(), 5);
    // New rows follow the two from SetUp in the order given, with the repeated strategy kept.
    EXPECT_EQ(row(2).strategy(), spot);
    EXPECT_EQ(row(3).strategy(), offset);
    EXPECT_EQ(row(4).averageDeltaE, 0.0);
    EXPECT_TRUE(row(4).maximumDeltaEInkName().isEmpty());
}

TEST_F(GamutCheckStrategiesListTest, CellsShowTheRowsStrategyAndStatistics)
{
    GamutCheckStrategyModel& r = row(0);
    r.inksUnderTolerancePercent = 75;
    // 2.25 is exact in binary and therefore a true tie at one decimal. The cell must show 2.3, not
    // the 2.2 of rounding to even.
    r.averageDeltaE = 2.25;
    // Rounds up to a whole number, which checks that the decimal stays visible as "5.0".
    r.maximumDeltaE = 4.96;
    r.separationsUsed = 3;
    // Shown in the tool tip of the maximum, not in the cell text.
    r.setMaximumDeltaEInkName(QStringLiteral("Deep Red"));
    r.best = true;

    // clang-format off
    const struct { int column; int role; QVariant expected; } cases[] = {
        {0, Qt::DisplayRole,       QString()},
        {0, Qt::TextAlignmentRole, LeftCentred},
        {0, Qt::ToolTipRole,       QStringLiteral("THESE COLORS WILL BE USED TO DISPLAY THE PROFILES OF THIS COLOR STRATEGY IF THE STRATEGY IS CHECKED.")},
        {1, Qt::DisplayRole,       QString::fromStdString(offset->name())},
        {1, Qt::TextAlignmentRole, LeftCentred},
        {2, Qt::DisplayRole,       QString::fromStdString(inkSetName(offset->inkSetNumber(), 1))},
        {2, Qt::TextAlignmentRole, RightCentred},
        {3, Qt::DisplayRole,       QStringLiteral("75 %")},
        {3, Qt::TextAlignmentRole, RightCentred},
        {4, Qt::DisplayRole,       QStringLiteral("2.3")},
        {4, Qt::TextAlignmentRole, RightCentred},
        {5, Qt::DisplayRole,       QStringLiteral("5.0")},
        {5, Qt::ToolTipRole,       QStringLiteral("REACHED FOR Deep Red.")},
        {5, Qt::TextAlignmentRole, RightCentred},
        {6, Qt::DisplayRole,       QStringLiteral("3")},
        {6, Qt::TextAlignmentRole, RightCentred},
        {7, Qt::TextAlignmentRole, LeftCentred},
        {8, Qt::DisplayRole,       QString()},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(cell(0, c.column, c.role), c.expected) << c.column << " role " << c.role;

    // The unset statistics of the second row: 0 followed by a blank and '%'.
    EXPECT_EQ(cell(1, 3, Qt::DisplayRole).toString(), QStringLiteral("0 %"));
    // Roles a column does not name give nothing.
    for (int column = 1; column < 9; ++column)
        if (column != 5)
            EXPECT_FALSE(cell(0, column, Qt::ToolTipRole).isValid()) << column;
    EXPECT_FALSE(cell(0, 1, Qt::DecorationRole).isValid());
    // Row 0 is the best row, and still the column must offer no true value as text: the mark is
    // shown by the picture alone.
    EXPECT_FALSE(cell(0, 7, Qt::DisplayRole).toBool());

    // The best row carries the check-mark picture, the others the empty icon.
    // The list hands pictures to the view as icons.
    auto picture = [&](int r) {
        const QVariant v = cell(r, 7, Qt::DecorationRole);
        // The decoration may arrive as an icon or as a pixmap. Both are brought to an image, so
        // the checks below need not know which it was.
        const QPixmap pixmap = v.canConvert<QIcon>() && v.typeId() == QMetaType::QIcon ? v.value<QIcon>().pixmap(16, 16)
                                                                                       : v.value<QPixmap>();
        return pixmap.toImage();
    };
    const QImage best = picture(0);
    const QImage other = picture(1);
    ASSERT_FALSE(best.isNull());
    // Even a row without the mark delivers a real picture, not a null one.
    ASSERT_FALSE(other.isNull());
    EXPECT_EQ(best.height(), 16);
    // Images of different formats compare as unequal whatever they show. Converting both first
    // makes the pixels decide.
    EXPECT_NE(best.convertToFormat(QImage::Format_ARGB32), other.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(GamutCheckStrategiesListTest, InkSetCellNamesTheInkSetOfTheInksTheStrategyReallyUses)
{
    const std::vector<InkModelPtr> inks = offset->profileInks();
    ASSERT_FALSE(inks.empty());
    ASSERT_TRUE(offset->setInksForMC({inks.back()}, false, nullptr));
    ASSERT_NE(offset->strategyInkSetNumber(), offset->inkSetNumber());
    // The row was appended before the inks were changed, so the cell has to work out the name when
    // it is asked.
    EXPECT_EQ(cell(0, 2, Qt::DisplayRole), QString::fromStdString(inkSetName(offset->strategyInkSetNumber(), 1)));
}

TEST_F(GamutCheckStrategiesListTest, SortsBySeparationsAndPutsTheBestRowFirst)
{
    // A third row, so that the order of the rows that are not best can be checked too.
    appendStrategyItems(*model, {offset});
    const int counts[] = {4, 2, 3};
    for (int r = 0; r < 3; ++r)
        row(r).separationsUsed = counts[r];
    row(2).best = true;

    ListView view;
    view.setModel(model);
    auto nameOrder = [&] {
        std::vector<int> order;
        // Lists the source row found at each position on screen.
        for (int r = 0; r < 3; ++r)
            order.push_back(view.proxy()->mapToSource(view.proxy()->index(r, 0)).row());
        return order;
    };
    view.proxy()->sort(6, Qt::AscendingOrder);
    // The counts 4, 2, 3 in ascending order are 2, 3, 4, which belong to rows 1, 2 and 0.
    EXPECT_EQ(nameOrder(), (std::vector<int>{1, 2, 0}));
    // The others keep the order they had.
    view.proxy()->sort(7, Qt::AscendingOrder);
    // Starting from 1, 2, 0, the best row 2 moves to the front and leaves 1, 0 behind it. An
    // unstable sort could give 2, 0, 1.
    EXPECT_EQ(nameOrder(), (std::vector<int>{2, 1, 0}));

    const ColumnDelegatePtr separations = model->columns()[6];
    // An invalid index sorts before a valid one, and the reverse call confirms that the answer
    // does not depend on argument order.
    EXPECT_EQ(separations->lessThan(QModelIndex(), model->index(0, 6), 0, 0), 1);
    EXPECT_EQ(separations->lessThan(model->index(0, 6), QModelIndex(), 0, 0), 0);
}

TEST_F(GamutCheckStrategiesListTest, ListViewTakesOnlyDroppedStrategies)
{
    QWidget owner;
    // Owned by its parent widget, which deletes it at the end of the test.
    auto* view = new GamutCheckStrategiesListView(&owner);
    EXPECT_EQ(view->owner(), &owner);
    EXPECT_TRUE(view->alternatingRowColors());
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(view->acceptDrops());
    EXPECT_TRUE(view->isPointingCursorEnabled());
    view->setModel(model);
    owner.resize(600, 300);
    view->resize(600, 300);
    owner.show();

    std::vector<std::vector<StrategyModelPtr>> drops;
    boost::signals2::scoped_connection c =
        view->strategiesDropped.connect([&](const std::vector<StrategyModelPtr>& s) { drops.push_back(s); });

    // The ink lies between the two strategies, so taking just the first key or stopping at the
    // first unsuitable one would show.
    ColorObjectKeyArrayMimeData mixed({makeColorObjectKey(spot), makeColorObjectKey(ink), makeColorObjectKey(offset)});
    ColorObjectKeyArrayMimeData inksOnly({makeColorObjectKey(ink)});
    ColorObjectKeyArrayMimeData empty{ColorObjectKeyArray()};

    EXPECT_TRUE(ListTest::sendDragEvent(*view, QEvent::DragEnter, &mixed));
    EXPECT_TRUE(ListTest::sendDragEvent(*view, QEvent::DragMove, &mixed));
    EXPECT_TRUE(ListTest::sendDragEvent(*view, QEvent::Drop, &mixed));
    // A drag without a single strategy is refused on entry, as is one without any keys.
    EXPECT_FALSE(ListTest::sendDragEvent(*view, QEvent::DragEnter, &inksOnly));
    EXPECT_FALSE(ListTest::sendDragEvent(*view, QEvent::DragEnter, &empty));
    EXPECT_FALSE(ListTest::sendDragEvent(*view, QEvent::Drop, &inksOnly));
    // The drop with inks alone must not emit the signal, not even with an empty list.
    ASSERT_EQ(drops.size(), 1u);
    // The ink is filtered out, and the strategies keep the order of the drag, not that of the
    // list.
    EXPECT_EQ(drops[0], (std::vector<StrategyModelPtr>{spot, offset}));
}

TEST_F(GamutCheckStrategiesListTest, ClickOnTheCheckBoxTogglesTheMarkWithoutSelecting)
{
    QWidget owner;
    auto* view = new GamutCheckStrategiesListView(&owner);
    view->setModel(model);
    view->resize(600, 300);
    owner.resize(600, 300);
    owner.show();
    int toggles = 0;
    boost::signals2::scoped_connection c = view->checkMarkToggled.connect([&] { ++toggles; });

    // The proxy has not been sorted, so its row 1 is also row 1 of the model.
    const QRect cellRect = view->visualRect(view->proxy()->index(1, 0));
    // The column is at least 75 pixels wide. At x = 60 the click meets the check box, while x =
    // 20, used further down, falls on the colour squares.
    click(view->viewport(), QPoint(60, cellRect.center().y()));
    EXPECT_TRUE(row(1).checked);
    EXPECT_EQ(toggles, 1);
    // The click is used up by the check box and does not reach the selection.
    EXPECT_FALSE(view->selectionModel()->hasSelection());

    // The same spot again has to clear the mark, and this too is reported.
    click(view->viewport(), QPoint(60, cellRect.center().y()));
    EXPECT_FALSE(row(1).checked);
    EXPECT_EQ(toggles, 2);

    // The colour area selects the row as usual.
    click(view->viewport(), QPoint(20, cellRect.center().y()));
    EXPECT_FALSE(row(1).checked);
    EXPECT_EQ(toggles, 2);
    ASSERT_TRUE(view->selectionModel()->hasSelection());
    EXPECT_EQ(view->proxy()->mapToSource(view->selectionModel()->selectedRows().value(0)).row(), 1);
}

// The filler at the end takes the room the other columns leave and no more:
// a list just wider than its eight columns ends its header at its own edge.
// (No rows: no cell asks a column for more room meanwhile.)
TEST_F(GamutCheckStrategiesListTest, TheFillerTakesOnlyTheRoomTheOtherColumnsLeave)
{
    QWidget owner;
    auto* view = new GamutCheckStrategiesListView(&owner);
    const boost::shared_ptr<GamutCheckStrategiesListModel> empty(makeGamutCheckStrategiesListModel());
    view->setModel(empty);
    owner.show();
    // Sums the eight columns before the filler. It is called afresh each time, because a resize
    // may change their widths.
    const auto others = [view] {
        int width = 0;
        for (int column = 0; column < 8; ++column)
            width += view->columnWidth(column);
        return width;
    };
    // The declared widths add up to 850. They are a lower limit, as the view may widen a column.
    ASSERT_GE(others(), 75 + 200 + 100 + 150 + 80 + 90 + 120 + 35);
    // Past the header's least section size, which no column goes below.
    const int spare = view->horizontalHeader()->minimumSectionSize() + 10;
    // The second round starts from the list as the first one left it, so the filler must also grow
    // again.
    for (const int extra : {spare, 300}) {
        const int room = others() + extra;
        // The frame takes its width on both sides, so adding it twice leaves exactly room pixels
        // for the viewport.
        view->resize(room + 2 * view->frameWidth(), 300);
        owner.resize(view->size());
        // Lets the pending resize and layout events run before widths are read.
        QApplication::processEvents();
        // Confirms the set-up: a scroll bar, for instance, would take room away and make the
        // checks below meaningless.
        ASSERT_EQ(view->viewport()->width(), room);
        // A header longer than the viewport would bring up horizontal scrolling.
        EXPECT_EQ(view->horizontalHeader()->length(), room) << extra;
        EXPECT_EQ(view->columnWidth(8), room - others()) << extra;
    }
}

// The room beside cut cells goes to their columns, not to the empty filler:
// the ink sets' names, cut at the column's 100 pixels, get the room a wider
// list has for them.
TEST_F(GamutCheckStrategiesListTest, TheRoomOfAWiderListGoesToCutCellsNotToTheFiller)
{
    QWidget owner;
    auto* view = new GamutCheckStrategiesListView(&owner);
    view->setModel(model);
    owner.show();
    QApplication::processEvents();
    // The starting point, without which the growth checked below would show nothing.
    ASSERT_EQ(view->columnWidth(2), 100);
    int others = 0;
    for (int column = 0; column < 8; ++column)
        others += view->columnWidth(column);
    // Gives the list 100 pixels more than its eight columns need at present.
    view->resize(others + 100 + 2 * view->frameWidth(), 300);
    owner.resize(view->size());
    QApplication::processEvents();
    EXPECT_GT(view->columnWidth(2), 100);
    // The columns have shared out the room without going past the edge of the list.
    EXPECT_EQ(view->horizontalHeader()->length(), view->viewport()->width());
}

TEST_F(GamutCheckStrategiesListTest, PaintsProfileSquaresOfDisplayedRows)
{
    GamutCheckStrategyModel& r = row(0);
    r.sourceProfileColor = Qt::red;
    r.destinationProfileColor = Qt::blue;
    // Exactly the size of the cell rectangle passed to the painter, so cell and image coordinates
    // agree.
    QImage image(40, 20, QImage::Format_ARGB32);
    const QRgb blank = qRgb(255, 255, 255);
    // Clears the image each time, so a square from an earlier call cannot pass for a new one. The
    // painter ends with the lambda, before any pixel is read.
    auto paint = [&] {
        image.fill(blank);
        QPainter painter(&image);
        GamutCheckVisibilityItemDelegate::paintProfileColorSquares(&painter, QRect(0, 0, 40, 20), model->index(0, 0),
                                                                   16);
    };
    // First square at 40/2 - 16 = 4, 20/2 - 8 = 2; the second 16 to its right.
    paint();
    // Both colours are set, but a row that is not displayed paints neither square.
    EXPECT_EQ(image.pixel(5, 3), blank);
    EXPECT_EQ(image.pixel(21, 3), blank);

    r.displayed = true;
    paint();
    // Displayed together with others, the row paints its destination square alone, and that stays
    // in the second place.
    EXPECT_EQ(image.pixel(5, 3), blank);
    // The second square covers x from 20 to 35 and y from 2 to 17. This pixel and the next are its
    // opposite corners, and x = 36 is the first column outside.
    EXPECT_EQ(image.pixel(20, 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(35, 17), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(36, 17), blank);

    // Shown alone, a strategy whose source and destination profiles differ
    // shows its source square too.
    r.shownAlone = true;
    paint();
    const bool differ = offset->sourceProfileOrNull() != offset->destinationProfileOrNull();
    // The top left corner of the first square. With one and the same profile on both sides, the
    // place stays blank.
    EXPECT_EQ(image.pixel(4, 2), differ ? qRgb(255, 0, 0) : blank);
}
