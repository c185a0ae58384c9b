/*
 * Tests the list view that shows the pages of an ink book as slots, from layout, flags and
 * painting to dragging, dropping and scrolling. Slots are named by page, column and row, and
 * helpers translate these into model indexes and viewport points, since the row of a slot in the
 * list depends on how the page is laid out. The view, its delegate and the shared page model work
 * together: the delegate turns a slot into rectangles, drags set a highlight on it, and scrolling
 * and the current page move each other. A test first creates its books, then the database model,
 * then the view.
 */
#include "InkBooks/InkBookPagesView.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/tests/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <boost/make_shared.hpp>

#include <memory>
#include <set>
#include <tuple>

namespace {

using Position = std::tuple<int, int, int>; // page, column, row

// Gives the slot behind an index, or null when the index stands for something that is no ink book
// entry.
InkBookEntryModelPtr entryOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<InkBookEntryModel>(colorObjectFromIndex(index));
}

// Holds the view and its page model, and offers helpers that create books, find slots and send
// drag events.
class PagesViewTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // Inks get their screen colours through this link from Lab to RGB.
        ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
    }
    void TearDown() override
    {
        // The view goes before the base class takes down the library and the models that the view
        // shows.
        view.reset();
        ColourSettingsTest::TearDown();
    }
    // A writable book of pages x columns x rows with Spot's "Leaf" at each
    // given position; the database is built afterwards so it knows the book.
    InkBookModelPtr makeBook(const char* name, int pages, int columns, int rows, const std::vector<Position>& filled)
    {
        // The library takes rows before columns, while this helper takes columns before rows; mind
        // the swap when changing either call.
        EXPECT_EQ(TIDB_CreateInkBook(m_library, name, TPITDB_ListPit(m_library, nullptr), pages, rows, columns, 1), 0);
        TInk* leafInk = TIDB_GetInk(m_library, "Spot", "Leaf");
        int n = 0;
        // The copies are numbered "Ink 1", "Ink 2" and so on, which gives each its own name within
        // the book.
        for (const auto& [p, c, r] : filled)
            EXPECT_EQ(TIDB_AddInk(m_library, name, p, c, r, leafInk, ("Ink " + std::to_string(++n)).c_str(), false), 0);
        TInk_Kill(leafInk);
        return nullptr;
    }
    // Shows the book in a new view on page 0 and replaces the view of an earlier call. The view
    // gets the book before the page model does, and events are processed at the end so that the
    // layout is done when a test asks for rectangles.
    void makeView(const InkBookModelPtr& book, QSize size = QSize(700, 900))
    {
        pageModel = boost::make_shared<InkBookCurrentPageModel>();
        view = std::make_unique<InkBookPagesView>(nullptr, pageModel);
        view->resize(size);
        view->setInkBook(book);
        pageModel->setInkBook(book, 0);
        view->show();
        QApplication::processEvents();
    }
    // Searches the shown rows for the slot and returns an invalid index if it is not there. A
    // computed row number would have to repeat the layout rule the tests are meant to check.
    QModelIndex rowOf(const Position& at) const
    {
        const QAbstractItemModel* shown = view->QListView::model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            const auto entry = entryOf(shown->index(row, 0));
            if (entry && Position{entry->page(), entry->column(), entry->row()} == at)
                return shown->index(row, 0);
        }
        return QModelIndex();
    }
    QPoint centreOf(const Position& at) const
    {
        const QModelIndex index = rowOf(at);
        // The middle of the swatch and not of the whole cell, because a drop beside the swatch is
        // refused.
        return view->entryDelegate()->iconRect(view->visualRect(index), index).center();
    }
    std::set<Position> highlighted() const
    {
        std::set<Position> out;
        const auto& highlight = view->entryDelegate()->highlight();
        const QAbstractItemModel* shown = view->QListView::model();
        // The highlight is a function that may be unset; the loop is then skipped and the set
        // stays empty.
        for (int row = 0; highlight && row < shown->rowCount(); ++row) {
            const auto entry = entryOf(shown->index(row, 0));
            if (highlight(entry))
                out.insert({entry->page(), entry->column(), entry->row()});
        }
        return out;
    }
    // Sends the pair of events a real drag begins with and returns whether the move was accepted.
    // The data has to outlive the call, as the events just point to it.
    bool dragOver(const QMimeData* data, const QPoint& at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Events go to the viewport, whose coordinates visualRect() uses too.
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        return move.isAccepted();
    }
    // Packs the objects as a drag from another view would; the caller owns the result and keeps it
    // through the drag.
    static std::unique_ptr<ColorObjectKeyArrayMimeData> keysOf(const std::vector<ColorObjectModelPtr>& objects)
    {
        ColorObjectKeyArray keys;
        for (const auto& object : objects)
            keys.push_back(makeColorObjectKey(object));
        return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
    }

    boost::shared_ptr<InkBookCurrentPageModel> pageModel;
    std::unique_ptr<InkBookPagesView> view;
};

TEST_F(PagesViewTest, EachLineHoldsTheLongerSideOfAPage)
{
    // clang-format off
    struct Case { const char* name; int columns, rows; bool transposed; int perLine, maxWidth; Position second; };
    // A page is transposed when it has more rows than columns, so 4 x 12 shows 12 slots a line and
    // its second slot is the next row, not the next column. The widths come to 125 a slot plus
    // 100: 12 x 125 + 100 = 1600, 4 x 125 + 100 = 600, 3 x 125 + 100 = 475.
    const Case cases[] = {
        {"Tall", 4, 12, true,  12, 1600, {0, 0, 1}},
        {"Square", 4, 4, false, 4, 600, {0, 1, 0}},
        {"Wide", 3, 2, false,  3, 475, {0, 1, 0}},
    };
    // clang-format on
    for (const Case& c : cases)
        makeBook(c.name, 2, c.columns, c.rows, {});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    for (const Case& c : cases) {
        makeView(findInkBook(c.name));
        EXPECT_EQ(view->entryDelegate()->transposed(), c.transposed) << c.name;
        EXPECT_EQ(view->columnCount(), c.perLine) << c.name;
        EXPECT_EQ(view->maximumContentWidth(), c.maxWidth) << c.name;
        const QAbstractItemModel* shown = view->QListView::model();
        // Both pages are in the list with their empty slots: 2 x 4 x 12 = 96 rows for Tall.
        ASSERT_EQ(shown->rowCount(), 2 * c.columns * c.rows) << c.name;
        const auto second = entryOf(shown->index(1, 0));
        ASSERT_TRUE(second);
        EXPECT_EQ((Position{second->page(), second->column(), second->row()}), c.second) << c.name;
        // The first slot of the second page starts a new line.
        const QModelIndex pageStart = shown->index(c.columns * c.rows, 0);
        EXPECT_EQ(view->visualRect(pageStart).left(), view->visualRect(shown->index(0, 0)).left()) << c.name;
        EXPECT_EQ(entryOf(pageStart)->page(), 1) << c.name;
    }
    view->setInkBook(nullptr);
    EXPECT_EQ(view->QListView::model()->rowCount(), 0);
}

TEST_F(PagesViewTest, EdgeFlagsAndCellGeometryFollowThePageShape)
{
    makeBook("Square", 1, 4, 4, {});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    makeView(findInkBook("Square"));
    auto* delegate = view->entryDelegate();
    delegate->setLayoutWidth(500, 4); // c 25, d 112; margins 25, 12, 6
    // clang-format off
    struct Case { Position at; int flags; QSize size; QRect swatch; };
    // The flags are 1 for left, 2 for top, 4 for right and 8 for bottom. An inner cell is 112 x
    // 132, and a corner adds the margin of 25 both ways: 137 x 157. The swatch starts 12 inside
    // the cell, or at 25 + 12 = 37 after a left or top margin, and is 112 - 2 x 12 = 88 wide, so
    // it ends at 37 + 87 = 124.
    const Case cases[] = {
        {{0, 0, 0}, 1 | 2, {137, 157}, QRect(QPoint(37, 37), QPoint(124, 124))},
        {{0, 1, 1}, 0,     {112, 132}, QRect(QPoint(12, 12), QPoint(99, 99))},
        {{0, 3, 0}, 2 | 4, {137, 157}, QRect(QPoint(12, 37), QPoint(99, 124))},
        {{0, 3, 3}, 4 | 8, {137, 157}, QRect(QPoint(12, 12), QPoint(99, 99))},
        {{0, 0, 3}, 1 | 8, {137, 157}, QRect(QPoint(37, 12), QPoint(124, 99))},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QModelIndex index = rowOf(c.at);
        EXPECT_EQ(delegate->edgeFlags(index), c.flags) << std::get<1>(c.at) << "," << std::get<2>(c.at);
        const QSize size = delegate->sizeHint(QStyleOptionViewItem(), index);
        EXPECT_EQ(size, c.size) << std::get<1>(c.at) << "," << std::get<2>(c.at);
        EXPECT_EQ(delegate->iconRect(QRect(QPoint(0, 0), size), index), c.swatch);
        // An empty slot has no caption to hit.
        EXPECT_FALSE(delegate->captionRect(QRect(QPoint(0, 0), size), index).isValid());
    }
    // Transposed, a visual line is a column of the page: rows run across.
    // clang-format off
    struct Flags { int columns, rows; bool transposed; Position at; int flags; };
    // Slot {0, 3, 1} shows the turn: column 3 is the right edge of a normal page (4) but the
    // bottom line of a transposed one (8).
    const Flags flagCases[] = {
        {4, 4, true,  {0, 0, 0}, 1 | 2},
        {4, 4, true,  {0, 0, 3}, 2 | 4},
        {4, 4, true,  {0, 3, 1}, 8},
        {4, 4, false, {0, 2, 0}, 2},
        {4, 4, false, {0, 3, 1}, 4},
    };
    // clang-format on
    for (const Flags& f : flagCases) {
        // Shape and direction are set on the delegate alone. The model keeps its 4 x 4 slots, so
        // rowOf() goes on finding them.
        delegate->setPageShape(f.columns, f.rows);
        delegate->setTransposed(f.transposed);
        EXPECT_EQ(delegate->edgeFlags(rowOf(f.at)), f.flags)
            << f.transposed << " " << std::get<1>(f.at) << "," << std::get<2>(f.at);
    }
    // A page of one column and one row is both first and last on each side.
    delegate->setPageShape(1, 1);
    delegate->setTransposed(false);
    EXPECT_EQ(delegate->edgeFlags(rowOf({0, 0, 0})), 1 | 2 | 4 | 8);
    // An invalid index lies on no edge, also where a page of one slot would set all four flags.
    EXPECT_EQ(delegate->edgeFlags(QModelIndex()), 0);
}

TEST_F(PagesViewTest, OnlyEmptySlotsTakeDropsAndOnlyWritableInksAreEditable)
{
    makeBook("Square", 1, 4, 4, {{0, 0, 0}});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    makeView(findInkBook("Square"));
    const QAbstractItemModel* shown = view->QListView::model();
    const Qt::ItemFlags filled = shown->flags(rowOf({0, 0, 0}));
    const Qt::ItemFlags empty = shown->flags(rowOf({0, 1, 0}));
    EXPECT_TRUE(filled & Qt::ItemIsDragEnabled);
    // A filled slot refuses drops, so a copy cannot overwrite an ink.
    EXPECT_FALSE(filled & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(filled & Qt::ItemIsEditable);
    EXPECT_TRUE(empty & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(empty & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(empty & Qt::ItemIsEditable);

    const InkBookModelPtr process = findInkBook("process");
    ASSERT_TRUE(process && process->isWriteProtected());
    view->setInkBook(process);
    const QModelIndex first = view->QListView::model()->index(0, 0);
    ASSERT_TRUE(entryOf(first) && !entryOf(first)->isEmpty());
    // Still the model pointer taken before the book was changed: the view keeps its model and
    // changes what it holds. Dragging out of a protected book stays possible, as this alters
    // nothing in it.
    EXPECT_TRUE(shown->flags(first) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(shown->flags(first) & Qt::ItemIsEditable);
}

TEST_F(PagesViewTest, DragHighlightsExactlyTheSlotsACopyWouldFill)
{
    makeBook("Square", 2, 4, 4, {{0, 0, 0}, {0, 0, 2}, {0, 1, 0}});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const InkBookModelPtr book = findInkBook("Square");
    makeView(book);
    const auto leaf = findInk("Spot", "Leaf"), sky = findInk("Spot", "Sky Blue"), red = findInk("Spot", "Deep Red");
    ASSERT_TRUE(leaf && sky && red);
    // A book among the dragged objects is no ink and is left out of the count.
    const auto data = keysOf({leaf, findInkBook("Spot"), sky, red});
    ASSERT_TRUE(dragOver(data.get(), centreOf({0, 0, 1})));
    EXPECT_EQ(view->dropTarget(), rowOf({0, 0, 1}));
    // Three inks go down the column from row 1, pass the filled row 2 to row 3, then pass the
    // filled top of column 1 to its row 1. The page is drawn line by line, but the filling follows
    // the columns.
    const std::set<Position> expected{{0, 0, 1}, {0, 0, 3}, {0, 1, 1}};
    EXPECT_EQ(highlighted(), expected);
    std::set<Position> fromBook;
    // The book is asked for the same three slots, which ties the highlight to the rule that places
    // the copies.
    for (const auto& e : book->nextFreeEntries(3, 0, 0, 1))
        fromBook.insert({e->page(), e->column(), e->row()});
    EXPECT_EQ(fromBook, expected);

    // Refusals clear the highlight: a filled slot, the sheet beside an empty
    // slot's swatch, dragged objects without an ink.
    const QRect emptyCell = view->visualRect(rowOf({0, 0, 1}));
    // Confirms that 2 pixels in from the cell's corner is outside the swatch, as the page gap case
    // relies on it.
    ASSERT_FALSE(
        view->entryDelegate()->iconRect(emptyCell, rowOf({0, 0, 1})).contains(emptyCell.topLeft() + QPoint(2, 2)));
    const auto noInks = keysOf({findInkBook("Spot")});
    // clang-format off
    struct Refusal { const char* what; const QMimeData* data; QPoint at; };
    const Refusal refusals[] = {
        {"filled slot", data.get(), centreOf({0, 1, 0})},
        {"page gap", data.get(), emptyCell.topLeft() + QPoint(2, 2)},
        {"no ink", noInks.get(), centreOf({0, 0, 1})},
    };
    // clang-format on
    for (const Refusal& r : refusals) {
        // Each refusal starts from an accepted drag, so an empty highlight afterwards has really
        // been cleared.
        ASSERT_TRUE(dragOver(data.get(), centreOf({0, 0, 1})));
        EXPECT_FALSE(highlighted().empty()) << r.what;
        EXPECT_FALSE(dragOver(r.data, r.at)) << r.what;
        EXPECT_FALSE(view->dropTarget().isValid()) << r.what;
        EXPECT_TRUE(highlighted().empty()) << r.what;
    }
    ASSERT_TRUE(dragOver(data.get(), centreOf({0, 0, 1})));
    // A leave event has no position to judge; it has to clear the highlight by itself.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_TRUE(highlighted().empty());

    // A write-protected book takes nothing.
    view->setInkBook(findInkBook("process"));
    EXPECT_FALSE(dragOver(data.get(), QPoint(40, 40)));
}

TEST_F(PagesViewTest, DropCopiesAfterYesAndSelectsTheNewInks)
{
    makeBook("Square", 1, 4, 4, {{0, 0, 0}});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const InkBookModelPtr book = findInkBook("Square");
    makeView(book);
    const auto sky = findInk("Spot", "Sky Blue"), red = findInk("Spot", "Deep Red");
    ASSERT_TRUE(sky && red);
    ColorObjectKeyArray keys{makeColorObjectKey(sky), makeColorObjectKey(red)};
    // The key carries a name of its own, and the copy takes that one: Deep Red arrives as
    // "Crimson", while Sky Blue keeps its name.
    keys[1]->setValue(0, QStringLiteral("Crimson"));
    ColorObjectKeyArrayMimeData data(keys);
    std::vector<std::vector<std::string>> copies;
    // Collects one list of names per signal, so a drop that reported its inks one by one would
    // show as two lists.
    boost::signals2::scoped_connection c = view->pagesModel()->inksCopied.connect([&](const auto& inks) {
        std::vector<std::string> names;
        for (const auto& ink : inks)
            names.push_back(ink->name());
        copies.push_back(names);
    });
    const auto drop = [&](QMessageBox::StandardButton button, QString* text) {
        // The drag comes first, as it does for a real drop, and it is what sets the target and the
        // highlight.
        ASSERT_TRUE(dragOver(&data, centreOf({0, 0, 2})));
        // Armed before the drop is sent, because sendEvent() does not return until the question is
        // answered.
        ModalScript script({{isModal<QMessageBox>(), [button, text](QWidget* w) {
                                 auto* box = static_cast<QMessageBox*>(w);
                                 *text = box->windowTitle() + "|" + box->text();
                                 box->button(button)->click();
                             }}});
        QDropEvent event(centreOf({0, 0, 2}), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
        EXPECT_TRUE(script.done());
        // The highlight goes whatever the answer was.
        EXPECT_TRUE(highlighted().empty());
    };
    QString text;
    drop(QMessageBox::No, &text);
    EXPECT_EQ(text,
              translateToQString("MESSAGE") + "|" + translateToQString("ARE YOU SURE YOU WANT TO COPY THESE INKS?"));
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(book->numOccupiedPositions(), 1);

    drop(QMessageBox::Yes, &text);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], (std::vector<std::string>{"Sky Blue", "Crimson"}));
    // One ink from the start and the two copies; the refused drop before added none.
    EXPECT_EQ(book->numOccupiedPositions(), 3);
    std::set<Position> selected;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        const auto entry = entryOf(index);
        selected.insert({entry->page(), entry->column(), entry->row()});
    }
    // The copies fill the target slot and the next free one below it. Sets are compared, so the
    // order of selection does not matter.
    EXPECT_EQ(selected, (std::set<Position>{{0, 0, 2}, {0, 0, 3}}));

    // A drop that reaches the model without a slot copies nothing.
    EXPECT_FALSE(view->pagesModel()->dropMimeData(&data, Qt::CopyAction, 0, 0, QModelIndex()));
    // The same refusal one level lower, with a valid ink but no target slot.
    EXPECT_FALSE(view->pagesModel()->copyInksTo(QModelIndex(), {sky}, {""}));
    EXPECT_EQ(copies.size(), 1u);
}

TEST_F(PagesViewTest, ScrollingAndTheCurrentPageFollowEachOther)
{
    makeBook("Square", 3, 4, 4, {});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    // The window is just 300 high, so the view has to scroll to reach the later pages.
    makeView(findInkBook("Square"), QSize(700, 300));
    int changes = 0;
    boost::signals2::scoped_connection c = pageModel->changed.connect([&] { ++changes; });
    pageModel->setCurrentPage(2);
    QApplication::processEvents();
    EXPECT_EQ(entryOf(view->rawIndexAt(QPoint(0, 0)))->page(), 2);
    EXPECT_EQ(pageModel->currentPage(), 2);
    // Setting the page scrolls the view, and the scroll reports a page in turn; one signal shows
    // that this echo does not count as a second change.
    EXPECT_EQ(changes, 1);

    const QModelIndex pageOne = rowOf({1, 0, 0});
    // visualRect() is relative to the viewport, so a page above it has a negative top. At scroll
    // value 1000 and top -400 the sum 600 brings page 1 to the upper edge, and the 1 added puts
    // the point (0, 0) inside its first line.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->visualRect(pageOne).top() + 1);
    EXPECT_EQ(entryOf(view->rawIndexAt(QPoint(0, 0)))->page(), 1);
    EXPECT_EQ(pageModel->currentPage(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(PagesViewTest, PaintsEmptySlotsDashedAndTargetsBlack)
{
    makeBook("Square", 1, 4, 4, {});
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    makeView(findInkBook("Square"));
    auto* delegate = view->entryDelegate();
    delegate->setLayoutWidth(500, 4);
    const QModelIndex index = rowOf({0, 1, 1});
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 112, 132);
    const auto paint = [&] {
        QImage image(option.rect.size(), QImage::Format_RGB32);
        // Blue is used by none of the expected colours, so a spot left unpainted cannot pass for
        // white.
        image.fill(Qt::blue);
        QPainter painter(&image);
        delegate->paintEntry(&painter, option, index, true);
        return image;
    };
    QImage image = paint();
    // The swatch is (12, 12)-(99, 99): white inside, a dashed light-gray edge.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    // (13, 12) lies on the top edge of the swatch, within a dash and not in a gap.
    EXPECT_EQ(image.pixelColor(13, 12), QColor(Qt::lightGray));
    // Marks whatever is painted as a drop target. The edge turns black and the inside stays white.
    delegate->setHighlight([](const ColorObjectModelPtr&) { return true; });
    image = paint();
    EXPECT_EQ(image.pixelColor(13, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
}

TEST_F(PagesViewTest, SwatchesShowTheColourAndNearWhiteIsOutlined)
{
    // clang-format off
    struct Case { std::array<double, 3> rgb; bool nearWhite; };
    // With red and green at 1, a blue of 0.81 still counts as near white and 0.79 does not, so the
    // limit lies between them.
    const Case cases[] = {{{0.95, 0.95, 0.95}, true}, {{1, 1, 0.81}, true}, {{1, 1, 0.79}, false}, {{0, 0, 0}, false}};
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(isNearWhiteColor(c.rgb), c.nearWhite) << c.rgb[2];

    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const double lab[3] = {50, 40, 20};
    const InkModelPtr ink = labInkModel(lab, "Brick");
    ASSERT_EQ(ink->definitionType(), 0);
    const auto rgb = ink->rgb();
    // int() cuts off instead of rounding, 178.5 becoming 178; rounding here could put the expected
    // colour one step off.
    const QColor colour(int(255 * rgb[0]), int(255 * rgb[1]), int(255 * rgb[2]));
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        drawInkSwatch(&painter, QRect(0, 0, 60, 60), ink, false, 0);
    }
    // The last pixel in the corner has the plain colour, so the swatch fills its rectangle and
    // gets no outline, the ink not being near white.
    EXPECT_EQ(image.pixelColor(59, 59), colour);
    {
        QPainter painter(&image);
        // The same swatch with the flag for the badge on: the corner keeps the colour, and just
        // the spot at the bottom centre differs.
        drawInkSwatch(&painter, QRect(0, 0, 60, 60), ink, true, 0);
    }
    // The Lab badge sits centred at the bottom of the square.
    EXPECT_EQ(image.pixelColor(2, 2), colour);
    EXPECT_NE(image.pixelColor(30, 54), colour);
}

} // namespace
