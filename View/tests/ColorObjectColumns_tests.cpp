/*
 * Checks the columns and delegates that present colour objects in lists. Rows are placed in a
 * QStandardItemModel, the columns are asked for data by index and role, and the name delegate
 * paints into a pixmap whose pixels are compared. Cells read keywords, descriptions and dates from
 * the object's database record, so an OpenBridge has to be alive before records are stored. The
 * same open database decides whether the factory functions add a keywords column, so those tests
 * compare the sets made before and after opening it.
 */
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/StrategyLists.h"
#include "View/TranslatedTexts.h"

#include "ColorObjectTestModels.h"

#include "View/ViewHelpers.h"

#include "Models/KeywordsDatabase.h"
#include "Models/tests/ModelTestSupport.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/RevertingLineEdit.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace RowTest;

namespace {

// Opens the item delegate's hooks to the tests.
class NameDelegateProbe : public ColorObjectNameItemDelegate
{
public:
    using ColorObjectNameItemDelegate::ColorObjectNameItemDelegate;
    using ColorObjectNameItemDelegate::leftWidth;
    using ColorObjectNameItemDelegate::rightWidth;
};

// A cell of 200 x 20 painted by the delegate onto white.
QPixmap paintCell(const QStyledItemDelegate& delegate, const QModelIndex& index)
{
    QPixmap canvas(200, 20);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    // With a cell starting at (0, 0), positions in the cell and in the pixmap are the same, so the
    // tests can use fixed coordinates.
    option.rect = QRect(0, 0, 200, 20);
    option.palette.setColor(QPalette::Base, Qt::white);
    delegate.paint(&painter, option, index);
    painter.end();
    return canvas;
}

// Compares only the icon's fully opaque pixels, since translucent ones are mixed with the
// background when painted. Both images are brought to one format first. The icon must fit into the
// canvas at (x, y), because no bounds are checked.
bool containsImageAt(const QPixmap& canvas, const QPixmap& icon, int x, int y)
{
    const QImage c = canvas.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage i = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int v = 0; v < i.height(); ++v)
        for (int u = 0; u < i.width(); ++u)
            if (qAlpha(i.pixel(u, v)) == 255 && c.pixel(x + u, y + v) != i.pixel(u, v))
                return false;
    return true;
}

struct NameColumnFixture : ::testing::Test
{
    QStandardItemModel model;
    QTableView view;
    boost::shared_ptr<ColorObjectNameColumnDelegate> column = createColorObjectNameColumnDelegate();

    // The delegate gets only a weak reference, so the fixture's column pointer is what keeps the
    // column alive. The state icon test uses this by resetting it.
    std::unique_ptr<NameDelegateProbe> delegate()
    {
        return std::make_unique<NameDelegateProbe>(&view, boost::weak_ptr<ColorObjectNameColumnDelegate>(column));
    }
};

} // namespace

// Name column

TEST_F(NameColumnFixture, HasTheNameColumnsLook)
{
    EXPECT_EQ(column->width(), 250);
    EXPECT_EQ(column->title(), QString("NAME"));
    EXPECT_TRUE(column->isDragEnabled());
    EXPECT_FALSE(column->showStateIcons());
    // Equal cache keys mean that both pixmaps share the same data, which is stricter than looking
    // alike.
    EXPECT_EQ(column->headerPixmap().cacheKey(), emptyIconPixmap().cacheKey());
    EXPECT_EQ(column->headerPixmapMargin(), 10);
    EXPECT_FALSE(column->isHeaderPixmapRightAligned());
}

TEST_F(NameColumnFixture, AnswersNameIconAndToolTipOfTheRow)
{
    const boost::shared_ptr<KindObject> profile(
        new KindObject("Coated", IccProfile, "OUTPUT PROFILE", ":/SmallMissingIcon.png"));
    // The write protection is what produces the tool tip about the profile not being editable.
    profile->setFlags(ColorObjectModel::WriteProtected);
    const InkModelPtr ink = rgbInk("R");
    fillRows(model, {profile, ink});

    const QModelIndex p = model.index(0, 0), i = model.index(1, 0);
    EXPECT_EQ(column->data(p, Qt::DisplayRole).toString(), QString("Coated"));
    EXPECT_TRUE(sameImage(column->data(p, Qt::DecorationRole).value<QPixmap>(), QPixmap(":/SmallMissingIcon.png")));
    EXPECT_EQ(column->data(p, Qt::ToolTipRole).toString(), QString("THIS OUTPUT PROFILE IS NOT EDITABLE."));
    EXPECT_EQ(column->data(i, Qt::DisplayRole).toString(), QString("R"));
    EXPECT_FALSE(column->data(i, Qt::DecorationRole).isValid()) << "an ink's swatch is painted, not decorated";

    // Other roles come from the column's defaults.
    EXPECT_FALSE(column->data(p, Qt::ForegroundRole).isValid());
    column->setForegroundColor(QColor(1, 2, 3));
    EXPECT_EQ(column->data(p, Qt::ForegroundRole).value<QBrush>().color(), QColor(1, 2, 3));
    // An invalid index has no object, and the column answers with an invalid value.
    EXPECT_FALSE(column->data(QModelIndex(), Qt::DisplayRole).isValid());
}

TEST_F(NameColumnFixture, WriteProtectedNamesCannotBeEdited)
{
    // Editing must be switched on for the column, otherwise the unprotected row would not become
    // editable either.
    column->setEditable(true);
    fillRows(model, {object("Locked", IccProfile, ColorObjectModel::WriteProtected), object("Open")});
    Qt::ItemFlags locked = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags open = locked;
    // The flags are passed in and amended in place. Write protection withholds only the editable
    // flag; the row can still be dragged.
    column->flags(model.index(0, 0), locked);
    column->flags(model.index(1, 0), open);
    EXPECT_FALSE(locked & Qt::ItemIsEditable);
    EXPECT_TRUE(locked & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(open & Qt::ItemIsEditable);
}

TEST_F(NameColumnFixture, ItemDelegateBelongsToItemViewsOnly)
{
    // The test owns the delegate although the view is its parent. It is destroyed before the
    // fixture's view and leaves the parent's child list at that moment, so it is not deleted
    // twice.
    std::unique_ptr<QAbstractItemDelegate> made(column->createItemDelegate(&view));
    EXPECT_TRUE(dynamic_cast<ColorObjectNameItemDelegate*>(made.get()));
    QWidget plain;
    EXPECT_EQ(column->createItemDelegate(&plain), nullptr);
}

// Name item delegate

TEST_F(NameColumnFixture, InkRowsReserveASwatchUnlessTheirGroupIsCollapsed)
{
    fillRows(model, {rgbInk("R"), rgbInk("G"), object("Profile", IccProfile)});
    // For the first row of a collapsed group the swatch and its reserved width both go away.
    model.setData(model.index(1, 0), GroupCollapsed | GroupFirstRow, GroupFlagsRole);
    const auto d = delegate();
    const QStyleOptionViewItem option;
    // The 20 pixels are a gap of 4 and a swatch of 16.
    EXPECT_EQ(d->leftWidth(option, model.index(0, 0)), 20);
    EXPECT_EQ(d->leftWidth(option, model.index(1, 0)), 0);
    EXPECT_EQ(d->leftWidth(option, model.index(2, 0)), 0);
}

TEST_F(NameColumnFixture, InkSwatchIsPaintedBeforeTheName)
{
    fillRows(model, {rgbInk("R")});
    const QPixmap cell = paintCell(*delegate(), model.index(0, 0));
    // y0 = 0 + 20 / 2 - 8 = 2: the square (4,2)-(19,17).
    const QRgb red = qRgb(255, 0, 0);
    // Two opposite corners and a point inside are red. The next loop takes neighbours just outside
    // to the left, right and bottom, which pins the size to 16 by 16.
    for (const QPoint& p : {QPoint(4, 2), QPoint(19, 17), QPoint(10, 10)})
        EXPECT_EQ(pixel(cell, p.x(), p.y()), red) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(3, 2), QPoint(20, 17), QPoint(4, 18)})
        EXPECT_NE(pixel(cell, p.x(), p.y()), red) << p.x() << "," << p.y();
}

TEST_F(NameColumnFixture, DisabledInkShowsAHollowSwatch)
{
    fillRows(model, {rgbInk("R")});
    // Replacing all flags with this one drops ItemIsEnabled, which is what makes the row disabled.
    model.item(0)->setFlags(Qt::ItemIsSelectable);
    QPalette palette = view.palette();
    // An unusual colour shows that the inside comes from the view's palette, not from the style
    // option, whose palette only gets its base colour in paintCell().
    palette.setColor(QPalette::Window, QColor(1, 100, 200));
    view.setPalette(palette);
    const QPixmap cell = paintCell(*delegate(), model.index(0, 0));
    // The ring (4,2)-(19,17) keeps the ink's colour, the inside
    // (6,4)-(17,15) takes the view's window colour.
    struct Probe
    {
        int x, y;
        QRgb expected;
    };
    const QRgb red = qRgb(255, 0, 0), window = qRgb(1, 100, 200);
    // The ring is two pixels wide: columns 4 and 5 on the left and 18 and 19 on the right are red,
    // while 6 to 17 are filled with the window colour.
    const Probe probes[] = {{4, 2, red}, {5, 3, red}, {6, 4, window}, {17, 15, window}, {18, 16, red}, {19, 17, red}};
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(cell, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(NameColumnFixture, MissingInkShowsTheMissingIcon)
{
    const InkModelPtr ink = rgbInk("R");
    // The flag decides, not the absence of a colour: the ink still has its red, but the icon takes
    // the swatch's place.
    ink->setFlag(ColorObjectModel::Missing, true);
    fillRows(model, {ink});
    EXPECT_TRUE(containsImageAt(paintCell(*delegate(), model.index(0, 0)), QPixmap(":/SmallMissingIcon.png"), 4, 2));
}

TEST_F(NameColumnFixture, StateIconFollowsTheNameOnlyWhenSwitchedOn)
{
    const std::uint32_t wp = ColorObjectModel::WriteProtected, inc = ColorObjectModel::Incomplete;
    fillRows(model, {object("Locked", IccProfile, wp), object("Both", IccProfile, wp | inc),
                     object("Building", IccProfile, inc), object("Plain")});
    // The right part is reserved only for rows with display data, so each row gets some before the
    // widths are compared.
    for (int row = 0; row < 4; ++row)
        model.setData(model.index(row, 0), QString("name"), Qt::DisplayRole);
    const auto d = delegate();
    const QStyleOptionViewItem option;
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(d->rightWidth(option, model.index(row, 0)), 0) << "state icons off, row " << row;

    // The delegate was created before this switch, so it has to ask the column each time and must
    // not keep the old answer.
    column->setShowStateIcons(true);
    // A row that is write protected, incomplete or both reserves one icon of 20 pixels; the plain
    // row reserves none.
    const int widths[] = {20, 20, 20, 0};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(d->rightWidth(option, model.index(row, 0)), widths[row]) << row;

    // The right part runs from 179 to 198; the icon is centred vertically.
    const QPixmap readOnly(":/ReadOnlyIcon.png"), building(":/UnderConstructionIcon.png");
    ASSERT_FALSE(readOnly.isNull());
    ASSERT_FALSE(building.isNull());
    EXPECT_TRUE(containsImageAt(paintCell(*d, model.index(0, 0)), readOnly, 179, 2));
    EXPECT_TRUE(containsImageAt(paintCell(*d, model.index(1, 0)), readOnly, 179, 2)) << "read-only wins";
    EXPECT_TRUE(containsImageAt(paintCell(*d, model.index(2, 0)), building, 179, 2));

    // Without display data no icon is reserved.
    model.setData(model.index(0, 0), QVariant(), Qt::DisplayRole);
    EXPECT_EQ(d->rightWidth(option, model.index(0, 0)), 0);

    // Once the column is gone the delegate shows no state icons.
    column.reset();
    // The last strong reference is gone and the delegate's weak pointer is empty. Row 1, which had
    // 20 before, now reserves nothing.
    EXPECT_EQ(d->rightWidth(option, model.index(1, 0)), 0);
}

TEST_F(NameColumnFixture, EditsTheNameInALineEdit)
{
    fillRows(model, {object("Coated")});
    model.setData(model.index(0, 0), QString("Coated"), Qt::DisplayRole);
    const auto d = delegate();
    std::unique_ptr<QWidget> editor(d->createEditor(&view, QStyleOptionViewItem(), model.index(0, 0)));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(dynamic_cast<RevertingLineEdit*>(line));
    d->setEditorData(line, model.index(0, 0));
    EXPECT_EQ(line->text(), QString("Coated"));
    line->setText("Uncoated");
    d->setModelData(line, &model, model.index(0, 0));
    // A standard item keeps display and edit data as one value, so the text written here replaces
    // the name set above.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), QString("Uncoated"));

    // Other editors are left alone.
    QWidget other;
    // A widget that is not a line edit must be ignored in both directions, so the model keeps
    // "Uncoated".
    d->setEditorData(&other, model.index(0, 0));
    d->setModelData(&other, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), QString("Uncoated"));
}

// List columns

TEST(ColorObjectListColumns, ColumnsHaveTheirTitlesAndWidths)
{
    struct Case
    {
        ColumnDelegatePtr column;
        const char* title;
        int width;
        bool editable;
    };
    // clang-format off
    const Case cases[] = {
        {createKindColumnDelegate(),             "KIND",          150, false},
        {createDateCreatedColumnDelegate(),      "CREATED ON",    120, false},
        {createDateModifiedColumnDelegate(),     "LAST MODIFIED", 120, false},
        {createDescriptionColumnDelegate(),      "DESCRIPTION",   200, false},
        {createKeywordsColumnDelegate(),         "KEYWORDS",      200, true},
        {createReadOnlyKeywordsColumnDelegate(), "KEYWORDS",      200, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.column->title(), QString(c.title));
        EXPECT_EQ(c.column->width(), c.width) << c.title;
        EXPECT_EQ(c.column->isEditable(), c.editable) << c.title;
    }
    EXPECT_EQ(createKeywordsColumnDelegate()->editTriggers(), int(QAbstractItemView::SelectedClicked));
    EXPECT_TRUE(createGroupColumnDelegate()->isGroupColumn());
}

TEST(ColorObjectListColumns, CellsAnswerOnlyTheirRoles)
{
    // The bridge has to stay in scope for the whole test, because the cells read the record from
    // the open database.
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = object("Coated", IccProfile, ColorObjectModel::Catalogued);
    Keywords::ObjectMetaData record;
    // Keywords are kept in a sorted set, so "proof", "gloss" is shown as "gloss, proof".
    record.setKeywords({"proof", "gloss"});
    record.setDescription("press room");
    record.setCreationDate(Keywords::DateTime(2020, 1, 2, 60));
    record.setModificationDate(Keywords::DateTime(2021, 3, 4, 7200));
    ASSERT_EQ(o->storeKeywordsAndCollections(record, false), 0);
    QStandardItemModel model;
    fillRows(model, {o});
    const QModelIndex index = model.index(0, 0);
    // The expected dates are taken from the item's own strings, which keeps the test independent
    // of the date format.
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);

    struct Case
    {
        ColumnDelegatePtr column;
        QString display;
        bool answersEdit;
    };
    const Case cases[] = {
        {createKindColumnDelegate(), "OUTPUT PROFILE", false},
        {createDateCreatedColumnDelegate(), item->createdDateString(), false},
        {createDateModifiedColumnDelegate(), item->modifiedDateString(), false},
        {createDescriptionColumnDelegate(), "press room", true},
        {createKeywordsColumnDelegate(), "gloss, proof", true},
    };
    for (const Case& c : cases) {
        const std::string title = c.column->title().toStdString();
        // An empty expectation would also match a cell without an answer, so it is ruled out
        // first.
        ASSERT_FALSE(c.display.isEmpty()) << title;
        // Colours are set to prove that these columns ignore them, unlike the name column, which
        // returns its foreground colour.
        c.column->setForegroundColor(Qt::red);
        c.column->setBackgroundBrush(QBrush(Qt::blue));
        EXPECT_EQ(c.column->data(index, Qt::DisplayRole).toString(), c.display) << title;
        // The edit role follows the column's data, not its editability: the description answers it
        // although its column is not editable.
        EXPECT_EQ(c.column->data(index, Qt::EditRole).isValid(), c.answersEdit) << title;
        if (c.answersEdit)
            EXPECT_EQ(c.column->data(index, Qt::EditRole).toString(), c.display) << title;
        for (int role : {int(Qt::ToolTipRole), int(Qt::ForegroundRole), int(Qt::BackgroundRole),
                         int(Qt::TextAlignmentRole), int(Qt::DecorationRole)})
            EXPECT_FALSE(c.column->data(index, role).isValid()) << title << " role " << role;
        EXPECT_FALSE(c.column->data(QModelIndex(), Qt::DisplayRole).isValid()) << title;
    }
}

TEST(ColorObjectListColumns, EditedKeywordsReplaceTheObjectsKeywords)
{
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = object("Coated", Plain, ColorObjectModel::Catalogued);
    // Gives the first edit something to replace; "old" must not survive it. This happens before
    // the signal is connected and is not counted.
    ASSERT_EQ(o->storeKeywords({"old"}, false), 0);
    QStandardItemModel model;
    fillRows(model, {o});
    int notified = 0;
    // The scoped connection ends with the test, before the counter captured by reference goes out
    // of scope.
    boost::signals2::scoped_connection watch = o->changed.connect([&notified](const ColorObjectModel&) { ++notified; });

    const ColumnDelegatePtr column = createKeywordsColumnDelegate();
    struct Case
    {
        QString typed;
        std::set<std::string> stored;
    };
    // Input is split at commas, trimmed, and empty parts are dropped; the set folds duplicates.
    // "a4,  matt ," thus gives two keywords, and an empty text removes them all.
    const Case cases[] = {
        {"gloss, proof, gloss", {"gloss", "proof"}},
        {"a4,  matt ,", {"a4", "matt"}},
        {"one,,two, ", {"one", "two"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(column->setData(&model, model.index(0, 0), c.typed, Qt::EditRole)) << c.typed.toStdString();
        EXPECT_EQ(o->databaseRecord().keywords(), c.stored) << c.typed.toStdString();
    }
    // One notification for each of the four edits, including the one that clears the keywords.
    EXPECT_EQ(notified, 4);

    EXPECT_FALSE(column->setData(&model, model.index(0, 0), "x", Qt::DisplayRole));
    EXPECT_FALSE(column->setData(&model, QModelIndex(), "x", Qt::EditRole));
    // Removes the object from the row, so that a valid index with the right role still has nothing
    // to edit.
    model.setData(model.index(0, 0), QVariant(), ColorObjectItemRole);
    EXPECT_FALSE(column->setData(&model, model.index(0, 0), "x", Qt::EditRole));
    // The last accepted edit left the set empty, so a stored "x" would show that a refused call
    // had written after all.
    EXPECT_TRUE(o->databaseRecord().keywords().empty());
}

TEST(ColorObjectListColumns, SelectorSetAddsKeywordsOnlyWhileTheDatabaseIsOpen)
{
    // The closed state is a precondition: a database left open by an earlier test would change the
    // number of columns.
    ASSERT_FALSE(KeywordsDatabase::isInitialized());
    std::vector<ColumnDelegatePtr> closed = createColorObjectColumnDelegates();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ColorObjectNameColumnDelegate>(closed[0]));

    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    std::vector<ColumnDelegatePtr> open = createColorObjectColumnDelegates();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ColorObjectNameColumnDelegate>(open[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<KeywordsColumnDelegate>(open[1]));
    // The selector set uses the read-only variant, in contrast to createKeywordsColumnDelegate().
    EXPECT_FALSE(open[1]->isEditable());
}

TEST(ColorObjectListColumns, StrategySetIsNameInkSetOutputProfileAndTheReadOnlyKeywordsWhileTheDatabaseIsOpen)
{
    // Compares whole sets by title, which checks the order and the number of columns in one step.
    const auto titles = [](const std::vector<ColumnDelegatePtr>& columns) {
        std::vector<QString> result;
        for (const auto& column : columns)
            result.push_back(column->title());
        return result;
    };
    const QString name = createColorObjectNameColumnDelegate()->title();
    ASSERT_FALSE(KeywordsDatabase::isInitialized());
    const auto closed = createStrategyColumnDelegates();
    EXPECT_EQ(titles(closed),
              (std::vector<QString>{name, translateToQString("INK SET"), translateToQString("OUTPUT PROFILE NAME")}));
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ColorObjectNameColumnDelegate>(closed[0]));
    EXPECT_EQ(closed[1]->width(), 120);
    EXPECT_EQ(closed[2]->width(), 200);

    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    // The set is created anew because the number of columns is decided at creation; the closed
    // list from above keeps its three.
    const auto open = createStrategyColumnDelegates();
    ASSERT_EQ(open.size(), 4u);
    ASSERT_TRUE(boost::dynamic_pointer_cast<KeywordsColumnDelegate>(open[3]));
    EXPECT_FALSE(open[3]->isEditable()) << "a chooser does not edit keywords";
}
