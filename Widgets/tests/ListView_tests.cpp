#include "Widgets/ListView.h"

#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/Style.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

using namespace testitems;

namespace {

using Columns = ListQtModel::Columns;

QString nameAt(const QModelIndex& index)
{
    return QString::fromStdString(nameOf(index.data(ItemModelRole).value<ItemModelPtr>()));
}

// Shows and sorts by the item's name; may give its cells their own item delegate.
class NameColumn : public ColumnDelegate
{
public:
    bool ownDelegate = false;

    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        return ownDelegate ? new BaseItemDelegate(static_cast<QAbstractItemView*>(view)) : nullptr;
    }
    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        return nameAt(left) < nameAt(right) ? 1 : 0;
    }
};

boost::shared_ptr<ColumnDelegate> textColumn(const QString& title, int width, bool ownDelegate = false)
{
    boost::shared_ptr<NameColumn> column(new NameColumn);
    column->ownDelegate = ownDelegate;
    column->setTitle(title);
    column->setWidth(width);
    column->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole)
            return QVariant();
        return nameAt(index);
    });
    return column;
}

class GroupByText : public ItemGrouper
{
protected:
    GroupId groupIdOf(const ItemModel* item) override
    {
        return GroupId(static_cast<const NamedItem*>(item)->group, "");
    }
};

// Records every filler cell it is asked to paint.
class RecordingFill : public FillDelegate
{
public:
    using FillDelegate::FillDelegate;
    void paint(QPainter*, const QRect& rect, int row, int column) override { cells.emplace_back(rect, row, column); }
    std::vector<std::tuple<QRect, int, int>> cells;
};

struct Fixture
{
    explicit Fixture(int mode = 0, Columns columns = {}) : model(new ListQtModel(mode)), list(new ListModel)
    {
        if (mode == 1)
            model->setItemGrouper(boost::shared_ptr<ItemGrouper>(new GroupByText));
        model->setColumns(columns.empty() ? Columns{textColumn("NAME", 120), textColumn("NOTE", 80)} : columns);
        model->setSource(list);
        view.resize(300, 200);
        view.setModel(model);
        tester.reset(new QAbstractItemModelTester(view.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    }

    void add(const std::vector<std::string>& names, const std::string& group = "")
    {
        for (const std::string& n : names)
            list->appendItem(item(n, group));
    }

    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        const int column = model->isGrouped() ? 1 : 0;
        for (int r = 0; r < view.proxy()->rowCount(); ++r)
            names.push_back(nameOf(view.proxy()->index(r, column).data(ItemModelRole).value<ItemModelPtr>()));
        return names;
    }

    boost::shared_ptr<ListQtModel> model;
    boost::shared_ptr<ListModel> list;
    ListView view;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(ListView, StartsWithTheListLook)
{
    ListView view;
    EXPECT_NE(dynamic_cast<ExtendedHeaderView*>(view.horizontalHeader()), nullptr);
    EXPECT_NE(dynamic_cast<BaseItemDelegate*>(view.itemDelegate()), nullptr);
    EXPECT_EQ(view.model(), nullptr);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.frameStyle(), 0);
    EXPECT_FALSE(view.showGrid());
    EXPECT_TRUE(view.verticalHeader()->isHidden());
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 22);
    EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(view.horizontalHeader()->defaultAlignment(), Qt::AlignLeft);
    EXPECT_FALSE(view.horizontalHeader()->highlightSections());
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(view.isSortingEnabled());
    EXPECT_FALSE(view.horizontalHeader()->isSortIndicatorShown());
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_EQ(view.sortIndicatorMode(), 0);
    EXPECT_TRUE(view.groupsCollapsible());

    const QPalette p = view.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(p.color(group, QPalette::WindowText), QColor(157, 157, 157));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(Qt::gray));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));

    // Without a model the helpers answer "none".
    EXPECT_EQ(view.groupColumn(), -1);
    EXPECT_FALSE(view.isGroupColumn(QModelIndex()));
    const QSize before = view.sizeHint();
    view.fitWidthAndHeight(0);
    EXPECT_EQ(view.sizeHint(), before);
}

TEST(ListView, SetsUpColumnsFromTheirDescriptions)
{
    auto name = textColumn("NAME", 120);
    name->setToolTip("The name");
    name->setResizeMode(QHeaderView::Fixed);
    auto note = textColumn("NOTE", 70);
    note->setResizeMode(QHeaderView::Interactive);
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    note->setHeaderPixmap(pixmap, 6, true);
    Fixture f(0, {name, note, textColumn("LAST", 50)});

    EXPECT_EQ(f.view.QTableView::model(), f.view.proxy());
    EXPECT_EQ(f.view.proxy()->sourceModel(), static_cast<QAbstractItemModel*>(f.model.get()));
    EXPECT_EQ(f.view.selectionModel()->model(), f.view.proxy());
    EXPECT_EQ(f.view.columnWidth(0), 120);
    EXPECT_EQ(f.view.columnWidth(1), 70);
    EXPECT_EQ(f.view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(f.view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    auto* header = dynamic_cast<ExtendedHeaderView*>(f.view.horizontalHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->sectionToolTip(0), "The name");
    EXPECT_EQ(header->sectionToolTip(1), "");
    EXPECT_EQ(header->sectionDecoration(1), 3);

    // A column that changes its width resizes its own section only.
    note->setWidth(95);
    EXPECT_EQ(f.view.columnWidth(1), 95);
    EXPECT_EQ(f.view.columnWidth(0), 120);
}

TEST(ListView, WidensColumnsWhoseTitleWouldBeElidedOnceShown)
{
    // A title the width of its column cannot hold, a short one, and a last
    // column that stretches to the view's end.
    Fixture f(0, {textColumn("A TITLE MUCH WIDER THAN ITS COLUMN", 30), textColumn("ID", 60), textColumn("END", 10)});
    f.view.horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    EXPECT_EQ(f.view.columnWidth(0), 30);
    f.view.show();
    QHeaderView* header = f.view.horizontalHeader();
    EXPECT_GE(f.view.columnWidth(0), header->sectionSizeHint(0) + 4);
    EXPECT_GT(f.view.columnWidth(0), header->fontMetrics().horizontalAdvance("A TITLE MUCH WIDER THAN ITS COLUMN"));
    EXPECT_EQ(f.view.columnWidth(1), 60);
}

// A cell cut although the view has room beside its columns: the column
// widens to its widest cell as far as that room goes, left to right, and
// keeps room for the stretching last column's title; a column whose cells
// fit keeps its width.
TEST(ListView, WidensCutColumnsIntoTheRoomBesideThem)
{
    const std::string longName = "A name much wider than its column of sixty";
    // Room beside the columns: -1 for more than the cut column needs.
    // clang-format off
    const struct { int room; int firstWidth; } cases[] = {
        {-1, -1}, // the whole cell
        {30, 90},
        {0,  60},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto note = textColumn("NOTE", 200);
        note->setDataGetter(
            [](const QModelIndex&, int role) { return role == Qt::DisplayRole ? QVariant("a note") : QVariant(); });
        Fixture f(0, {textColumn("NAME", 60), note, textColumn("END", 10)});
        f.add({longName, "Short"});
        QHeaderView* header = f.view.horizontalHeader();
        const int lastTitle = header->sectionSizeHint(2) + 4;
        f.view.resize(c.room < 0 ? 800 : 60 + 200 + lastTitle + c.room, 200);
        f.view.show();
        ASSERT_EQ(f.view.viewport()->width(), f.view.width()) << "no frame nor scroll bar beside the rows";
        const int longRow = f.view.proxy()->index(0, 0).data().toString().toStdString() == longName ? 0 : 1;
        const QModelIndex cut = f.view.proxy()->index(longRow, 0);
        if (c.firstWidth < 0)
            EXPECT_EQ(f.view.cutCellText(cut), "") << "width " << header->sectionSize(0);
        else
            EXPECT_EQ(header->sectionSize(0), c.firstWidth) << "room " << c.room;
        EXPECT_EQ(header->sectionSize(1), 200) << "room " << c.room << ": its cells fit";
    }

    // A view that grows gives the cut column the room it gained.
    Fixture f(0, {textColumn("NAME", 60), textColumn("END", 10)});
    f.add({longName});
    f.view.resize(90, 200);
    f.view.show();
    const QModelIndex cell = f.view.proxy()->index(0, 0);
    ASSERT_FALSE(f.view.cutCellText(cell).isEmpty());
    f.view.resize(800, 200);
    EXPECT_TRUE(f.view.cutCellText(cell).isEmpty()) << "width " << f.view.columnWidth(0);
    // Narrowed again (a maximised window put back), it gives that room back
    // as far as its columns run past its edge, down to the column's own
    // width, so that it scrolls sideways no further than its columns need.
    const int widened = f.view.columnWidth(0);
    ASSERT_GT(widened, 60);
    const int endTitle = f.view.horizontalHeader()->sectionSizeHint(1) + 4;
    f.view.resize(widened + endTitle, 200);
    EXPECT_EQ(f.view.columnWidth(0), widened) << "the room still holds it beside the last title";
    f.view.resize(widened + endTitle - 20, 200);
    EXPECT_EQ(f.view.columnWidth(0), widened - 20);
    f.view.resize(90, 200);
    EXPECT_EQ(f.view.columnWidth(0), 60);
    f.view.resize(800, 200);
    EXPECT_EQ(f.view.columnWidth(0), widened) << "and takes it again when the room comes back";

    // A list whose smallest width is fitted to its columns widens a cut
    // column into the room it has beyond that width, which stays the
    // columns' own, also when shown again.
    {
        Fixture fitted(0, {textColumn("NAME", 60), textColumn("END", 100)});
        fitted.add({longName});
        fitted.view.fitWidthToColumns(1);
        const int smallest = fitted.view.minimumWidth();
        fitted.view.resize(800, 200);
        fitted.view.show();
        const QModelIndex name = fitted.view.proxy()->index(0, 0);
        EXPECT_TRUE(fitted.view.cutCellText(name).isEmpty()) << "width " << fitted.view.columnWidth(0);
        fitted.view.hide();
        fitted.view.show();
        EXPECT_EQ(fitted.view.minimumWidth(), smallest);
    }

    // A group column widens to the group title it draws on a group's first row.
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    group->setWidth(60);
    Fixture grouped(1, {group, textColumn("NAME", 200), textColumn("END", 10)});
    grouped.add({"One", "Two"}, "A group title much wider than its column");
    grouped.view.resize(800, 200);
    grouped.view.show();
    const QModelIndex title = grouped.view.proxy()->index(0, 0);
    ASSERT_TRUE(title.data(GroupFlagsRole).toInt() & GroupFirstRow);
    EXPECT_EQ(grouped.view.cutCellText(title), "") << "width " << grouped.view.columnWidth(0);

    // Widened columns never push the last one past the view's edge: a
    // stretching last column keeps at least the width it was given.
    boost::shared_ptr<ColumnDelegate> narrowGroup(new GroupColumnDelegate);
    narrowGroup->setWidth(60);
    Fixture edge(1, {narrowGroup, textColumn("NAME", 200), textColumn("A LAST TITLE", 150)});
    edge.add({"One"}, "A group title much wider than its column");
    edge.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edge.view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    edge.view.resize(450, 200);
    edge.view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(edge.view.columnWidth(0), 60);
    EXPECT_EQ(edge.view.horizontalScrollBar()->maximum(), 0)
        << edge.view.columnWidth(0) << " + " << edge.view.columnWidth(1) << " + " << edge.view.columnWidth(2) << " in "
        << edge.view.viewport()->width();
}

// A list whose width is fitted to its columns takes the room a title
// widened its section to once shown, so its columns do not run past its
// edge.
TEST(ListView, AListFittedToItsColumnsTakesTheRoomItsTitlesWidened)
{
    Fixture f(0, {textColumn("A TITLE MUCH WIDER THAN ITS COLUMN", 30), textColumn("ID", 60), textColumn("END", 100)});
    f.view.fitWidthToColumns(2);
    EXPECT_EQ(f.view.width(), 190 + 2 * f.view.frameWidth());
    f.view.show();
    QHeaderView* header = f.view.horizontalHeader();
    ASSERT_GT(header->sectionSize(0), 30);
    EXPECT_EQ(f.view.width(), header->sectionSize(0) + 60 + 100 + 2 * f.view.frameWidth());
    EXPECT_LE(header->sectionViewportPosition(2) + 100, f.view.viewport()->width());
}

// A column narrower than the style's smallest header section (a spacer, an
// icon column) keeps the width it asks for, so the columns take the width
// the view's size hint counts for them.
TEST(ListView, KeepsColumnsNarrowerThanTheStylesSmallestSection)
{
    auto spacer = textColumn("", 12);
    spacer->setResizeMode(QHeaderView::Fixed);
    Fixture f(0, {textColumn("NAME", 120), textColumn("", 24), spacer, textColumn("END", 100)});
    ASSERT_GT(QHeaderView(Qt::Horizontal).minimumSectionSize(), 12) << "the style allows the narrow column anyway";
    f.view.resize(400, 200);
    f.view.fitWidthToColumns(0);
    f.view.show();
    EXPECT_EQ(f.view.columnWidth(1), 24);
    EXPECT_EQ(f.view.columnWidth(2), 12);
    EXPECT_EQ(f.view.sizeHint().width(), 256 + 2 * f.view.frameWidth());

    // A column that narrows later keeps its width too.
    spacer->setWidth(6);
    EXPECT_EQ(f.view.columnWidth(2), 6);

    // A smallest size the list's owner chose stays.
    f.view.horizontalHeader()->setMinimumSectionSize(22);
    f.model->setColumns({textColumn("NAME", 120), textColumn("", 12), textColumn("END", 100)});
    EXPECT_EQ(f.view.horizontalHeader()->minimumSectionSize(), 22);
    EXPECT_EQ(f.view.columnWidth(1), 22);
}

// A cell too narrow for its text shows the whole text as its tool tip: a
// name cut in a column of a fixed width can still be read.
TEST(ListView, ShowsTheWholeTextOfACutCellAsItsToolTip)
{
    const QString longName = "A name much wider than its column";
    const QString groupTitle = "A group title much wider than its column";
    auto noted = textColumn("NOTE", 60);
    noted->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return nameAt(index) + " with a note of its own";
        if (role == Qt::ToolTipRole)
            return "The note's own tip";
        return QVariant();
    });
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    group->setWidth(80);
    // No room beside the columns, so the cut cells stay cut.
    Fixture f(1, {group, textColumn("NAME", 80), noted, textColumn("END", 400)});
    f.view.horizontalHeader()->setStretchLastSection(false);
    f.add({longName.toStdString(), "Short"}, groupTitle.toStdString());
    f.view.resize(600, 200);
    f.view.show();
    ASSERT_EQ(f.view.proxy()->rowCount(), 2);
    const int longRow = f.view.proxy()->index(0, 1).data().toString() == longName ? 0 : 1;
    const QModelIndex first = f.view.proxy()->index(0, 0);
    ASSERT_EQ(first.data().toString(), groupTitle);
    ASSERT_TRUE(first.data(GroupFlagsRole).toInt() & GroupFirstRow);

    // clang-format off
    const struct { int row, column; QString whole; } cells[] = {
        {longRow,     1, longName},   // cut: the whole name
        {1 - longRow, 1, QString()},  // fits
        {longRow,     2, QString()},  // cut, but the cell has a tip of its own
        {0,           0, groupTitle}, // the group's title, drawn on its first row
        {1,           0, QString()},  // no title drawn on the group's other rows
    };
    // clang-format on
    for (const auto& cell : cells)
        EXPECT_EQ(f.view.cutCellText(f.view.proxy()->index(cell.row, cell.column)), cell.whole)
            << "row " << cell.row << ", column " << cell.column;

    // The group title is bold: its cell asks for the room the bold text takes.
    QFont bold;
    bold.setPointSize(defaultFontPointSize());
    bold.setBold(true);
    QStyleOptionViewItem option;
    option.initFrom(&f.view);
    EXPECT_GE(f.view.itemDelegateForIndex(first)->sizeHint(option, first).width(),
              20 + QFontMetrics(bold).horizontalAdvance(groupTitle));

    // Hovering the cut cell shows the tip.
    const QRect cut = f.view.visualRect(f.view.proxy()->index(longRow, 1));
    QHelpEvent help(QEvent::ToolTip, cut.center(), f.view.viewport()->mapToGlobal(cut.center()));
    QApplication::sendEvent(f.view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longName);
    QToolTip::hideText();
}

TEST(ListView, KeepsTheFirstModelOnly)
{
    Fixture f;
    f.view.setModel(boost::shared_ptr<ListQtModel>());
    boost::shared_ptr<ListQtModel> other(new ListQtModel);
    other->setColumns({textColumn("OTHER", 40)});
    f.view.setModel(other);
    EXPECT_EQ(f.view.model(), f.model);
    EXPECT_EQ(f.view.proxy()->sourceModel(), static_cast<QAbstractItemModel*>(f.model.get()));
    EXPECT_EQ(f.view.columnWidth(0), 120);
}

TEST(ListView, ReplacesColumnsAndTheirItemDelegates)
{
    auto first = textColumn("A", 60, true);
    Fixture f(0, {first, textColumn("B", 50)});
    QPointer<QAbstractItemDelegate> old = f.view.itemDelegateForColumn(0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(f.view.itemDelegateForColumn(1), nullptr);

    auto plain = textColumn("C", 40);
    auto own = textColumn("D", 30, true);
    f.model->setColumns({plain, own});
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(f.view.itemDelegateForColumn(0), nullptr);
    EXPECT_NE(f.view.itemDelegateForColumn(1), nullptr);
    EXPECT_EQ(f.view.columnWidth(0), 40);

    // Only the current columns resize the view.
    first->setWidth(90);
    EXPECT_EQ(f.view.columnWidth(0), 40);
    plain->setWidth(45);
    EXPECT_EQ(f.view.columnWidth(0), 45);
}

TEST(ListView, FindsTheGroupColumn)
{
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    Fixture f(1, {textColumn("NAME", 100), group});
    f.add({"a"}, "g");
    EXPECT_EQ(f.view.groupColumn(), 1);
    EXPECT_FALSE(f.view.isGroupColumn(f.view.proxy()->index(0, 0)));
    EXPECT_TRUE(f.view.isGroupColumn(f.view.proxy()->index(0, 1)));
    EXPECT_FALSE(f.view.isGroupColumn(f.model->index(0, 5)));
}

TEST(ListView, ReportsSelectionChanges)
{
    Fixture f;
    f.add({"a", "b"});
    int calls = 0;
    QItemSelection lastSelected;
    f.view.selectionChangedSignal.connect([&](const QItemSelection& selected, const QItemSelection&) {
        ++calls;
        lastSelected = selected;
    });
    f.view.selectRow(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastSelected.contains(f.view.proxy()->index(1, 0)));
    f.view.clearAndScrollToTop();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(f.view.selectionModel()->hasSelection());
}

// Tab into a list where nothing is chosen frames a row without choosing it;
// the first Up or Down chooses the framed row, the next ones move on.
TEST(ListView, TheFirstArrowKeyAfterTabChoosesTheFramedRow)
{
    // clang-format off
    const struct { std::vector<Qt::Key> keys; int framedBefore; std::vector<int> chosen; } cases[] = {
        {{Qt::Key_Down},                            0, {0}},
        {{Qt::Key_Down, Qt::Key_Down},              0, {0, 1}},
        {{Qt::Key_Up},                              0, {0}},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},  0, {0, 1, 0}},
        {{Qt::Key_Down},                            2, {2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Fixture f;
        f.add({"a", "b", "c"});
        QWidget window;
        auto* before = new QLineEdit(&window);
        f.view.setParent(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(&f.view);
        window.show();
        QApplication::setActiveWindow(&window);
        before->setFocus();
        if (c.framedBefore > 0)
            f.view.selectionModel()->setCurrentIndex(f.view.proxy()->index(c.framedBefore, 0),
                                                     QItemSelectionModel::NoUpdate);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &f.view);
        ASSERT_FALSE(f.view.selectionModel()->hasSelection());
        ASSERT_EQ(f.view.currentIndex().row(), c.framedBefore);
        std::vector<int> chosen;
        for (const Qt::Key key : c.keys) {
            QTest::keyClick(&f.view, key);
            const QModelIndexList rows = f.view.selectionModel()->selectedRows();
            chosen.push_back(rows.size() == 1 ? rows.front().row() : -1);
        }
        EXPECT_EQ(chosen, c.chosen) << c.keys.size() << " keys from row " << c.framedBefore;
        f.view.setParent(nullptr);
    }
}

TEST(ListView, RefiltersWhenShownIfTheFilterChangedWhileHidden)
{
    Fixture f;
    f.add({"apple", "pear", "apricot"});
    boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
    f.view.setFilter(filter);
    filter->text = "ap";
    filter->changed();
    EXPECT_TRUE(f.view.isRefilterPending());
    EXPECT_EQ(f.view.proxy()->rowCount(), 3);

    f.view.show();
    EXPECT_FALSE(f.view.isRefilterPending());
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"apple", "apricot"}));

    // While shown a change applies at once; a replaced filter is no longer heard.
    filter->text = "pear";
    filter->changed();
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"pear"}));
    f.view.setFilter(boost::shared_ptr<FilterDelegate>());
    filter->text = "apple";
    filter->changed();
    f.view.refilter();
    EXPECT_EQ(f.view.proxy()->rowCount(), 3);
}

// A long list sorted by its name column, searched down to nothing and then
// cleared, shows all its rows in that order again.
TEST(ListView, ClearedSearchOfALongSortedListKeepsItsOrder)
{
    Fixture f;
    std::vector<ItemModelPtr> items;
    for (int i = 0; i < 10000; ++i)
        items.push_back(item(QString("Ink %1").arg((i * 7919) % 10000 + 1, 6, 10, QChar('0')).toStdString()));
    f.list->append(items);
    boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
    f.view.setFilter(filter);
    f.view.show();
    f.view.sortByColumn(0, Qt::AscendingOrder);
    for (const char* text : {"Ink 0099", "zzz", ""}) {
        filter->text = text;
        f.view.refilter();
    }
    const std::vector<std::string> shown = f.shownNames();
    ASSERT_EQ(shown.size(), 10000u);
    const std::pair<std::size_t, const char*> expected[] = {
        {0, "Ink 000001"}, {1, "Ink 000002"}, {4095, "Ink 004096"}, {4096, "Ink 004097"}, {9999, "Ink 010000"}};
    for (const auto& [row, name] : expected)
        EXPECT_EQ(shown[row], name) << row;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST(ListView, RegroupsRowsAddedToAGroupedList)
{
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    Fixture f(1, {group, textColumn("NAME", 100)});
    f.view.show();
    f.add({"b1"}, "b");
    f.add({"a1"}, "a");
    f.add({"b2"}, "b");
    // Rows of one group stay together once the list grows.
    const auto names = f.shownNames();
    ASSERT_EQ(names.size(), 3u);
    const auto b1 = std::find(names.begin(), names.end(), "b1");
    const auto b2 = std::find(names.begin(), names.end(), "b2");
    EXPECT_EQ(std::abs(b1 - b2), 1);
    f.list->remove(0, 1);
    EXPECT_EQ(f.view.proxy()->rowCount(), 2);
}

TEST(ListView, AppliesTheSortIndicatorModeOnShow)
{
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    Fixture f(1, {group, textColumn("NAME", 100), textColumn("NOTE", 80)});
    f.add({"b", "a"}, "g");
    QHeaderView* header = f.view.horizontalHeader();

    f.view.setSortIndicatorMode(3);
    EXPECT_FALSE(header->isSortIndicatorShown()); // hidden views apply the mode when shown
    f.view.show();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // Mode 2 keeps an indicator the user has chosen.
    f.view.setSortIndicator(2, Qt::DescendingOrder);
    f.view.setSortIndicatorMode(2);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    f.view.setSortIndicatorMode(1);
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_EQ(f.view.proxy()->sortColumnAsked(), -1);

    // Mode 2 without a shown indicator starts on the first data column.
    f.view.setSortIndicatorMode(2);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
}

TEST(ListView, FlatListSortsOnItsFirstColumnInMode3)
{
    Fixture f;
    f.add({"b", "c", "a"});
    f.view.setSortIndicatorMode(3);
    f.view.show();
    EXPECT_EQ(f.view.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"a", "b", "c"}));
    f.view.resetSorting();
    EXPECT_FALSE(f.view.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"b", "c", "a"}));
}

// A row added to a sorted flat list (a profile just imported) goes to its
// place in the order, not to the end.
TEST(ListView, PutsARowAddedToASortedFlatListInItsPlace)
{
    Fixture f;
    f.add({"b", "d"});
    f.view.setSortIndicatorMode(3);
    f.view.show();
    f.add({"c"});
    f.add({"a"});
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Without a sort the rows keep the order they came in.
    f.view.resetSorting();
    f.add({"e", "0"});
    EXPECT_EQ(f.shownNames(), (std::vector<std::string>{"b", "d", "c", "a", "e", "0"}));
}

TEST(ListView, FitsItsSizeToColumnsAndRows)
{
    Fixture f;
    f.add({"a", "b", "c"});
    const int frames = 2 * f.view.frameWidth();
    const int headerHeight = f.view.horizontalHeader()->height();

    EXPECT_EQ(f.view.heightForRows(4), 4 * 22 + headerHeight + frames);

    // Mode 0 only changes the size hint.
    const QSize size = f.view.size();
    f.view.fitWidthAndHeight(0);
    EXPECT_EQ(f.view.sizeHint(), QSize(200 + frames, 3 * 22 + headerHeight + frames));
    EXPECT_EQ(f.view.size(), size);

    f.view.fitHeightToRows(5, 1);
    EXPECT_EQ(f.view.minimumHeight(), 5 * 22 + headerHeight + frames);

    f.view.fitWidthToColumns(2);
    const int scrollBar = f.view.verticalScrollBar()->isVisible() ? f.view.verticalScrollBar()->width() : 0;
    EXPECT_EQ(f.view.minimumWidth(), 200 + frames + scrollBar);
    EXPECT_EQ(f.view.maximumWidth(), 200 + frames + scrollBar);

    // Unknown modes do nothing.
    f.view.applyHeight(10, 7);
    EXPECT_EQ(f.view.minimumHeight(), 5 * 22 + headerHeight + frames);
}

TEST(ListView, PaintsFillerRowsBelowTheLastRow)
{
    struct Case
    {
        std::vector<std::string> names;
        int firstRow;
    };
    for (const Case& c : {Case{{}, 0}, Case{{"a", "b"}, 2}}) {
        Fixture f;
        f.add(c.names);
        boost::shared_ptr<RecordingFill> fill(new RecordingFill(&f.view));
        f.view.setFillDelegate(fill);
        f.view.show();
        f.view.grab();
        ASSERT_FALSE(fill->cells.empty());
        const auto& [rect, row, column] = fill->cells.front();
        EXPECT_EQ(row, c.firstRow);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(rect.top(), c.firstRow * 22);
        EXPECT_EQ(rect.height(), 22);
        EXPECT_EQ(rect.width(), 120);
        EXPECT_EQ(std::get<2>(fill->cells[1]), 1);
        EXPECT_EQ(std::get<0>(fill->cells[1]).left(), 120);
    }
}

TEST(ListView, GivesGroupColumnsAndChosenColumnsTheirOwnFiller)
{
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    Fixture f(1, {group, textColumn("NAME", 100)});
    boost::shared_ptr<RecordingFill> fill(new RecordingFill(&f.view));
    boost::shared_ptr<RecordingFill> second(new RecordingFill(&f.view));
    f.view.setFillDelegate(fill);
    f.view.show();
    f.view.grab();
    ASSERT_FALSE(fill->cells.empty());
    for (const auto& cell : fill->cells)
        EXPECT_EQ(std::get<2>(cell), 1); // the group column has its own filler

    f.view.setColumnFillDelegate(1, second);
    fill->cells.clear();
    f.view.grab();
    EXPECT_TRUE(fill->cells.empty());
    EXPECT_FALSE(second->cells.empty());

    f.view.setFillEmptyArea(false);
    second->cells.clear();
    f.view.grab();
    EXPECT_TRUE(second->cells.empty());
}

TEST(ListView, DrawsColumnLinesByMode)
{
    Fixture f(0, {textColumn("A", 60), textColumn("B", 70), textColumn("C", 80)});
    f.view.show();
    const auto lineAt = [&](int x) {
        const QImage image = f.view.viewport()->grab().toImage();
        return image.pixelColor(x, 100) == borderColor();
    };
    EXPECT_FALSE(lineAt(59));
    EXPECT_FALSE(lineAt(129));

    f.view.setColumnLinesVisible(true);
    EXPECT_TRUE(lineAt(59));
    EXPECT_TRUE(lineAt(129));
    EXPECT_FALSE(lineAt(58));

    f.view.setColumnLineVisible(1, true);
    EXPECT_FALSE(lineAt(59));
    EXPECT_TRUE(lineAt(129));

    f.view.setColumnLinesVisible(false);
    EXPECT_FALSE(lineAt(129));
}

TEST(ListView, IgnoresSidewaysWheelAndNeverScrollsSideways)
{
    Fixture f(0, {textColumn("A", 250), textColumn("B", 250)});
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("n" + std::to_string(i));
    f.add(names);
    f.view.show();

    QWheelEvent sideways(QPointF(10, 10), f.view.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(-120, 0), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view.viewport(), &sideways);
    EXPECT_FALSE(sideways.isAccepted());

    QWheelEvent down(QPointF(10, 10), f.view.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view.viewport(), &down);
    EXPECT_GT(f.view.verticalScrollBar()->value(), 0);

    f.view.scrollTo(f.view.proxy()->index(39, 1));
    EXPECT_EQ(f.view.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(f.view.viewport()->rect().intersects(f.view.visualRect(f.view.proxy()->index(39, 0))));
}

TEST(ListView, ShowsTheSelectionInactiveWhileUnfocused)
{
    ListView view;
    QPalette p = view.palette();
    p.setColor(QPalette::Active, QPalette::Highlight, Qt::blue);
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    view.setPalette(p);

    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&view, &out);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::Highlight), QColor(Qt::gray));
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&view, &in);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::Highlight), QColor(Qt::blue));

    // Switching the option off while unfocused restores the palette at once.
    QApplication::sendEvent(&view, &out);
    view.setInactiveSelectionOnFocusOut(false);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::Highlight), QColor(Qt::blue));
    QApplication::sendEvent(&view, &out);
    EXPECT_EQ(view.palette().color(QPalette::Active, QPalette::Highlight), QColor(Qt::blue));
}

// The current row of a list in focus is framed, as on Qt's own views, while
// the delegates paint no focus rectangle: a keyboard user sees where the
// arrow keys are. Other rows, and the row once the focus left, look the same.
TEST(ListView, FramesTheCurrentRowWhileTheListHasTheFocus)
{
    QWidget window;
    auto* view = new ListView(&window);
    auto* other = new QLineEdit(&window);
    view->setGeometry(0, 0, 300, 150);
    other->setGeometry(0, 160, 300, 30);
    boost::shared_ptr<ListQtModel> model(new ListQtModel(0));
    model->setColumns(Columns{textColumn("NAME", 120), textColumn("NOTE", 80)});
    boost::shared_ptr<ListModel> list(new ListModel);
    model->setSource(list);
    view->setModel(model);
    for (const char* name : {"a", "b", "c"})
        list->appendItem(item(name, ""));
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    const QModelIndex current = view->proxy()->index(1, 0);
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const auto rowLook = [view](int row) {
        const QRect cells(0, view->rowViewportPosition(row), view->viewport()->width(), view->rowHeight(row));
        return view->viewport()->grab(cells).toImage();
    };
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    const QImage unfocused = rowLook(1), unfocusedOther = rowLook(2);
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    EXPECT_NE(rowLook(1), unfocused) << "the current row looks the same with the focus";
    EXPECT_EQ(rowLook(2), unfocusedOther);
    other->setFocus();
    EXPECT_EQ(rowLook(1), unfocused);
}

// Tab leaves a list for the window's next control, as from Qt's own lists,
// however many cells the list has.
TEST(ListView, TabGoesOnToTheNextControl)
{
    QWidget window;
    auto* view = new ListView(&window);
    auto* other = new QLineEdit(&window);
    boost::shared_ptr<ListQtModel> model(new ListQtModel(0));
    model->setColumns(Columns{textColumn("NAME", 120), textColumn("NOTE", 80)});
    boost::shared_ptr<ListModel> list(new ListModel);
    model->setSource(list);
    view->setModel(model);
    for (const char* name : {"a", "b", "c"})
        list->appendItem(item(name, ""));
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
}

// A move without a button, as the pointer hovering over the view.
void hover(QWidget* viewport, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Two groups, "a" with two rows and "b" with one, shown and laid out.
struct GroupedFixture : Fixture
{
    GroupedFixture() : Fixture(1, {boost::shared_ptr<ColumnDelegate>(new GroupColumnDelegate), textColumn("NAME", 100)})
    {
        view.show();
        add({"a1", "a2"}, "a");
        add({"b1"}, "b");
        view.refilter();
        connections.push_back(
            view.groupClicked.connect([this](const std::string& key) { log += "click " + key + ";"; }));
        connections.push_back(
            view.groupCtrlClicked.connect([this](const std::string& key) { log += "ctrl " + key + ";"; }));
    }

    QPoint cellCentre(int row, int column) const { return view.visualRect(view.proxy()->index(row, column)).center(); }
    int rowOf(const std::string& name) const
    {
        const auto names = shownNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    std::string log;
    std::vector<boost::signals2::scoped_connection> connections;
};

TEST(ListViewMouse, ClickOnAGroupTitleTogglesTheGroupWithoutSelecting)
{
    GroupedFixture f;
    ASSERT_EQ(f.view.proxy()->rowCount(), 3);
    f.view.selectRow(f.rowOf("b1"));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cellCentre(f.rowOf("a1"), 0));
    EXPECT_EQ(f.log, "click a;");
    EXPECT_EQ(f.view.proxy()->rowCount(), 2); // "a" collapsed to its title row
    EXPECT_FALSE(f.view.selectionModel()->hasSelection());

    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cellCentre(f.rowOf("a1"), 0));
    EXPECT_EQ(f.view.proxy()->rowCount(), 3);

    // A press on a data column selects as usual and is no group click.
    f.log.clear();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cellCentre(f.rowOf("a2"), 1));
    EXPECT_EQ(f.log, "");
    EXPECT_TRUE(f.view.selectionModel()->isRowSelected(f.rowOf("a2"), QModelIndex()));
}

TEST(ListViewMouse, GroupClicksLeaveGroupsAloneWhenNotCollapsible)
{
    GroupedFixture f;
    f.view.setGroupsCollapsible(false);
    f.view.updateGroupRows();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cellCentre(f.rowOf("a1"), 0));
    EXPECT_EQ(f.log, "click a;");
    EXPECT_EQ(f.view.proxy()->rowCount(), 3);
}

TEST(ListViewMouse, CtrlClickOnAGroupTitleCollapsesOrExpandsAllGroups)
{
    GroupedFixture f;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::ControlModifier, f.cellCentre(f.rowOf("b1"), 0));
    EXPECT_EQ(f.log, "ctrl b;");
    EXPECT_EQ(f.view.proxy()->rowCount(), 2);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::ControlModifier, f.cellCentre(f.rowOf("b1"), 0));
    EXPECT_EQ(f.view.proxy()->rowCount(), 3);
}

TEST(ListViewMouse, ReportsPressesReleasesDoubleClicksEntersAndLeaves)
{
    Fixture f;
    f.add({"a", "b"});
    f.view.show();
    std::string log;
    const auto record = [&log](const char* what) {
        return [&log, what](const QModelIndex& index, QMouseEvent* event) {
            log += std::string(what) + " " + std::to_string(index.row()) + (event ? "" : " (no event)") + ";";
        };
    };
    f.view.pressed.connect(record("pressed"));
    f.view.released.connect(record("released"));
    f.view.doubleClicked.connect(record("double"));
    f.view.entered.connect(record("entered"));
    f.view.left.connect(record("left"));

    const QPoint first = f.view.visualRect(f.view.proxy()->index(0, 0)).center();
    const QPoint second = f.view.visualRect(f.view.proxy()->index(1, 0)).center();
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_NE(log.find("pressed 0;released 0;"), std::string::npos) << log;
    EXPECT_NE(log.find("double 1;"), std::string::npos) << log;

    log.clear();
    // Moves without a button reach only a tracking viewport.
    f.view.viewport()->setMouseTracking(true);
    for (const QPoint& pos : {first, first + QPoint(2, 0), second})
        hover(f.view.viewport(), pos);
    EXPECT_EQ(log, "entered 0;entered 1;");
    EXPECT_EQ(f.view.hoverIndex(), f.view.proxy()->index(1, 0));

    log.clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.view, &leave);
    EXPECT_EQ(log, "left 1 (no event);");
    EXPECT_FALSE(f.view.hoverIndex().isValid());
}

TEST(ListViewMouse, FindsHotSpotsAndReportsTheirClicks)
{
    auto column = textColumn("A", 150);
    column->setClickAreas(
        {HotSpotInfo(0, QRect(0, 0, 20, 22), 5), HotSpotInfo(1, QRect(0, 0, 60, 22), 6), HotSpotInfo(0, QRect(), 7)});
    Fixture f(0, {column, textColumn("B", 50)});
    f.add({"a"});
    f.view.show();
    std::vector<int> clickedIds;
    f.view.hotSpotClicked.connect([&](const QModelIndex&, const HotSpotInfo& spot) { clickedIds.push_back(spot.id); });

    const QRect cell = f.view.visualRect(f.view.proxy()->index(0, 0));
    const auto moveTo = [&](int x) {
        const QPoint pos(cell.left() + x, cell.center().y());
        hover(f.view.viewport(), pos);
        return pos;
    };

    // Without the pointing cursor the areas are found but never reported.
    f.view.viewport()->setMouseTracking(true);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, moveTo(10));
    EXPECT_EQ(f.view.hoveredHotSpotId(), 5);
    EXPECT_EQ(f.view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(clickedIds.empty());

    f.view.setPointingCursorEnabled(true);
    EXPECT_TRUE(f.view.viewport()->hasMouseTracking());
    struct Case
    {
        int x;
        int id;
        Qt::CursorShape cursor;
    };
    for (const Case& c :
         {Case{10, 5, Qt::PointingHandCursor}, Case{40, 6, Qt::ArrowCursor}, Case{120, 7, Qt::PointingHandCursor}}) {
        moveTo(c.x);
        EXPECT_EQ(f.view.hoveredHotSpotId(), c.id) << c.x;
        EXPECT_EQ(f.view.cursor().shape(), c.cursor) << c.x;
        EXPECT_EQ(f.view.hotSpotIndex(), f.view.proxy()->index(0, 0));
    }
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, moveTo(120));
    EXPECT_EQ(clickedIds, std::vector<int>{7});

    // A cell of a column without areas has no hot spot.
    hover(f.view.viewport(), f.view.visualRect(f.view.proxy()->index(0, 1)).center());
    EXPECT_EQ(f.view.hoveredHotSpotId(), -1);
    EXPECT_FALSE(f.view.hotSpotIndex().isValid());
    EXPECT_EQ(f.view.cursor().shape(), Qt::ArrowCursor);
}

// One editable column that starts editing on a click on a selected cell.
struct EditFixture : Fixture
{
    EditFixture() : Fixture(0, {editableColumn(), textColumn("B", 50)})
    {
        add({"a", "b"});
        view.show();
        view.selectRow(0);
        view.doubleClicked.connect([this](const QModelIndex&, QMouseEvent*) { ++doubleClicks; });
    }

    static boost::shared_ptr<ColumnDelegate> editableColumn()
    {
        auto column = textColumn("A", 100);
        column->setEditable(true);
        column->setEditTriggers(QAbstractItemView::SelectedClicked);
        return column;
    }

    QPoint cell(int row, int column) const { return view.visualRect(view.proxy()->index(row, column)).center(); }
    bool editing() const
    {
        return view.indexWidget(view.proxy()->index(0, 0)) || view.indexWidget(view.proxy()->index(1, 0));
    }

    int doubleClicks = 0;
};

TEST(ListViewMouse, ClickOnASelectedCellEditsOnlyAfterTheDoubleClickInterval)
{
    EditFixture f;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(0, 0));
    EXPECT_FALSE(f.editing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.editing(); }, QApplication::doubleClickInterval() + 60000));
}

TEST(ListViewMouse, DoubleClickOnASelectedCellStartsNoEdit)
{
    EditFixture f;
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(0, 0));
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(0, 0));
    EXPECT_EQ(f.doubleClicks, 1);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(f.editing());
}

// A double click that opens a window, as the explorers' double click opens
// the object's dialog, starts no rename: on a row selected before and on
// one that the double click's first click selects, with the dialog modal or
// not.
TEST(ListViewMouse, DoubleClickThatOpensADialogStartsNoEdit)
{
    const struct
    {
        const char* name;
        bool selectedBefore;
        bool modal;
    } cases[] = {{"selected, modal dialog", true, true},
                 {"unselected, modal dialog", false, true},
                 {"selected, no dialog", true, false},
                 {"unselected, no dialog", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        if (!c.selectedBefore)
            f.view.clearSelection();
        int opened = 0;
        // The explorers listen to the view's own signal.
        QObject::connect(&f.view, &QAbstractItemView::doubleClicked, &f.view, [&] {
            ++opened;
            if (!c.modal)
                return;
            QDialog dialog(&f.view);
            QTimer::singleShot(50, &dialog, &QDialog::reject);
            dialog.exec();
        });
        // As the window system delivers a double click: press, release,
        // press, double click, release.
        QWidget* viewport = f.view.viewport();
        const QPoint at = f.cell(1, 0);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at, 50);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(opened, 1);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        EXPECT_FALSE(f.editing());
        EXPECT_TRUE(f.view.selectionModel()->isRowSelected(1, QModelIndex()));
    }
}

// The second press of a slow double click can come after the first
// click's release was handed on, the window system still counting both as
// one double click by their times: the edit the first click asked for must
// not open, behind the dialog the double click opens or after it. A dialog
// takes the double click's last release; the next click on the row renames
// it all the same.
TEST(ListViewMouse, SlowDoubleClickStartsNoEditAndTheNextClickRenames)
{
    // A short interval keeps the waits short.
    struct Interval
    {
        const int saved = QApplication::doubleClickInterval();
        Interval() { QApplication::setDoubleClickInterval(150); }
        ~Interval() { QApplication::setDoubleClickInterval(saved); }
    } shortInterval;
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal dialog" : "no dialog");
        EditFixture f;
        const int interval = QApplication::doubleClickInterval();
        bool editingBehindTheDialog = false;
        QObject::connect(&f.view, &QAbstractItemView::doubleClicked, &f.view, [&] {
            if (!modal)
                return;
            QDialog dialog(&f.view);
            QTimer::singleShot(interval + 300, &dialog, [&] {
                editingBehindTheDialog = f.editing();
                dialog.reject();
            });
            dialog.exec();
        });
        int releases = 0;
        f.view.released.connect([&](const QModelIndex&, QMouseEvent*) { ++releases; });
        QWidget* viewport = f.view.viewport();
        const QPoint at = f.cell(0, 0);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        // The held release goes on, and its edit is asked for, before the
        // press: the press comes on the pass that handed the release on,
        // before the edit's own wait can end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return releases == 1; }, interval + 60000));
        ASSERT_FALSE(f.editing());
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        if (!modal)
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(f.doubleClicks, 1);
        EXPECT_FALSE(editingBehindTheDialog);
        QTest::qWait(2 * interval + 200);
        EXPECT_FALSE(f.editing());

        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at, 50);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.editing(); }, 2 * interval + 60000));
    }
}

TEST(ListViewMouse, PressWhileAReleaseIsHeldBackFollowsIt)
{
    EditFixture f;
    std::string log;
    f.view.pressed.connect(
        [&](const QModelIndex& index, QMouseEvent*) { log += "press " + std::to_string(index.row()) + ";"; });
    f.view.released.connect(
        [&](const QModelIndex& index, QMouseEvent*) { log += "release " + std::to_string(index.row()) + ";"; });
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(0, 0));
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(1, 0), 1000);
    EXPECT_EQ(log, "press 0;");
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(1, 0));
    EXPECT_EQ(log, "press 0;release 0;press 1;release 1;");
    EXPECT_TRUE(f.view.selectionModel()->isRowSelected(1, QModelIndex()));
}

// A key typed on a number cell that has the focus and no open editor is
// the first of the number the cell takes: its editor opens with the key in
// place of the number shown, whatever the column's own triggers. A key on
// a text cell still finds the row whose text it begins.
TEST(ListViewEditing, AKeyTypedOnAFocusedNumberCellIsTheFirstOfItsNumber)
{
    std::map<std::string, double> values = {{"alpha", 12.5}, {"beta", 30.0}};
    auto number = textColumn("NUMBER", 80);
    number->setEditable(true);
    number->setEditTriggers(QAbstractItemView::DoubleClicked);
    number->setDataGetter([&values](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return QString::number(values[nameAt(index).toStdString()]);
    });
    number->setDataSetter([&values](const QModelIndex& index, const QVariant& value) {
        values[nameAt(index).toStdString()] = value.toDouble();
        return true;
    });
    struct SpinBoxColumn : NameColumn
    {
        QAbstractItemDelegate* createItemDelegate(QWidget* view) override
        {
            return new DoubleSpinBoxItemDelegate(
                static_cast<QAbstractItemView*>(view), [](QDoubleSpinBox* box) { box->setRange(0, 200); }, true);
        }
    };
    boost::shared_ptr<SpinBoxColumn> cells(new SpinBoxColumn);
    cells->setTitle("CELLS");
    cells->setWidth(80);
    cells->setEditable(true);
    cells->setDataGetter(number->dataGetter());
    cells->setDataSetter(number->dataSetter());
    Fixture f(0, Columns{textColumn("NAME", 120), boost::shared_ptr<ColumnDelegate>(cells)});
    f.add({"alpha", "beta"});
    f.view.show();
    QApplication::setActiveWindow(&f.view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.view, 60000));
    const auto rowOf = [&](const char* name) {
        for (int r = 0; r < f.view.proxy()->rowCount(); ++r)
            if (nameAt(f.view.proxy()->index(r, 0)) == name)
                return r;
        return -1;
    };
    const QModelIndex cell = f.view.proxy()->index(rowOf("beta"), 1);
    f.view.setFocus();
    f.view.setCurrentIndex(cell);
    ASSERT_FALSE(f.view.indexWidget(cell)) << "no editor open";
    for (const char ch : {'4', '2'})
        QTest::keyClick(QApplication::focusWidget(), ch);
    auto* editor = qobject_cast<QDoubleSpinBox*>(f.view.indexWidget(cell));
    ASSERT_TRUE(editor) << "the key opened the cell's editor";
    EXPECT_EQ(editor->text(), "42");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(values["beta"], 42.0);
    EXPECT_DOUBLE_EQ(values["alpha"], 12.5);

    f.view.setFocus();
    f.view.setCurrentIndex(f.view.proxy()->index(rowOf("beta"), 0));
    QTest::keyClick(QApplication::focusWidget(), 'a');
    EXPECT_EQ(f.view.currentIndex().row(), rowOf("alpha")) << "the key found its row";
    EXPECT_FALSE(f.view.indexWidget(f.view.currentIndex()));
    EXPECT_DOUBLE_EQ(values["alpha"], 12.5);
}

TEST(ListViewMouse, ColumnTriggersDecideWhichEditsStart)
{
    EditFixture f;
    // The column edits on a click of a selected cell only; other columns never.
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(1, 1));
    EXPECT_FALSE(f.editing());
    f.view.edit(f.view.proxy()->index(1, 0));
    EXPECT_TRUE(f.editing());
}

// An editable column whose validator answers a set result and whose writes
// and cancellations are recorded.
struct ValidatedEdit : EditFixture
{
    ValidatedEdit()
    {
        ColumnDelegate& column = *model->columns()[0];
        column.setEditValidator([this](const QModelIndex&, const QVariant& value) {
            asked.push_back(value.toString().toStdString());
            return result;
        });
        column.setDataSetter([this](const QModelIndex&, const QVariant& value) {
            written.push_back(value.toString().toStdString());
            return true;
        });
        column.editCancelled.connect([this](const QModelIndex& index) { cancelled.push_back(index.row()); });
    }

    QLineEdit* startEdit(const QString& text)
    {
        view.edit(view.proxy()->index(1, 0));
        auto* line = qobject_cast<QLineEdit*>(view.indexWidget(view.proxy()->index(1, 0)));
        if (line)
            line->setText(text);
        return line;
    }

    int result = 0;
    std::vector<std::string> asked;
    std::vector<std::string> written;
    std::vector<int> cancelled;
};

TEST(ListViewEditing, ValidatorResultDecidesCommitKeepOrDrop)
{
    struct Case
    {
        int result;
        std::vector<std::string> written;
        bool stillOpen;
        std::vector<int> cancelled;
    };
    for (const Case& c :
         {Case{0, {"new"}, false, {}}, Case{5, {"new"}, false, {}}, Case{2, {}, false, {1}}, Case{1, {}, true, {}}}) {
        ValidatedEdit f;
        f.result = c.result;
        QLineEdit* line = f.startEdit("new");
        ASSERT_NE(line, nullptr);
        QTest::keyClick(line, Qt::Key_Return);
        // The editor may close from the event loop.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !f.asked.empty() && f.written == c.written && f.editing() == c.stillOpen
                       && f.cancelled == c.cancelled;
            },
            60000))
            << c.result << ": gave up after a minute";
        EXPECT_EQ(f.asked, std::vector<std::string>{"new"}) << c.result;
        EXPECT_EQ(f.written, c.written) << c.result;
        EXPECT_EQ(f.editing(), c.stillOpen) << c.result;
        EXPECT_EQ(f.cancelled, c.cancelled) << c.result;
        if (c.stillOpen) {
            // The kept editor is re-focused with its text selected, on the only selected row.
            EXPECT_EQ(line->selectedText(), "new");
            EXPECT_EQ(f.view.selectionModel()->selectedRows().size(), 1);
            EXPECT_TRUE(f.view.selectionModel()->isRowSelected(1, QModelIndex()));
        }
    }
}

TEST(ListViewEditing, EscapeCancelsWithoutAskingTheValidator)
{
    ValidatedEdit f;
    QLineEdit* line = f.startEdit("new");
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(f.editing());
    EXPECT_TRUE(f.asked.empty());
    EXPECT_TRUE(f.written.empty());
    EXPECT_EQ(f.cancelled, std::vector<int>{1});
}

// Records the group drags instead of running them.
class DragRecordingView : public ListView
{
public:
    void startGroupDrag(const QModelIndex& index) override
    {
        for (const QModelIndex& row : groupRowIndexes(index))
            dragged.push_back(nameOf(row.data(ItemModelRole).value<ItemModelPtr>()));
        pixmap = renderGroupDragPixmap(index, &hotSpot);
    }

    std::vector<std::string> dragged;
    QPixmap pixmap;
    QPoint hotSpot;
};

TEST(ListViewMouse, DraggingFromAGroupCellDragsTheWholeGroup)
{
    boost::shared_ptr<ListQtModel> model(new ListQtModel(1));
    model->setItemGrouper(boost::shared_ptr<ItemGrouper>(new GroupByText));
    model->setColumns({boost::shared_ptr<ColumnDelegate>(new GroupColumnDelegate), textColumn("NAME", 100)});
    boost::shared_ptr<ListModel> list(new ListModel);
    for (const auto& [name, group] :
         std::vector<std::pair<std::string, std::string>>{{"a1", "a"}, {"b1", "b"}, {"a2", "a"}, {"b2", "b"}})
        list->appendItem(item(name, group));
    model->setSource(list);
    DragRecordingView view;
    view.resize(300, 200);
    view.setModel(model);
    view.show();
    view.refilter();

    int second = -1;
    for (int r = 0; r < view.proxy()->rowCount(); ++r) {
        if (nameOf(view.proxy()->index(r, 1).data(ItemModelRole).value<ItemModelPtr>()) == "b2")
            second = r;
    }
    ASSERT_GE(second, 1);
    const QRect cell = view.visualRect(view.proxy()->index(second, 0));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const QPoint near = cell.center() + QPoint(1, 0);
    QMouseEvent small(QEvent::MouseMove, near, view.viewport()->mapToGlobal(near), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &small);
    EXPECT_TRUE(view.dragged.empty());

    const QPoint far = cell.center() + QPoint(QApplication::startDragDistance(), 0);
    QMouseEvent move(QEvent::MouseMove, far, view.viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    // Both rows of "b", in list order, though another group lies between them there.
    EXPECT_EQ(view.dragged, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(view.pixmap.size(), cell.size());
    EXPECT_EQ(view.hotSpot, QPoint(cell.center().x(), cell.height() / 2));
}

} // namespace

// A held event is a faithful copy of the one the view got; what it owns
// (the deferral timer) goes with it.
TEST(ListViewMouse, DelayedMouseEventCopiesTheEventAndOwnsItsChildren)
{
    const QPointF local(12.5, 7), global(212.5, 307);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::RightButton,
                        Qt::ShiftModifier | Qt::ControlModifier);
    auto held = std::make_unique<DelayedMouseEvent>(release);
    EXPECT_EQ(held->type(), QEvent::MouseButtonRelease);
    EXPECT_EQ(held->position(), local);
    EXPECT_EQ(held->globalPosition(), global);
    EXPECT_EQ(held->button(), Qt::LeftButton);
    EXPECT_EQ(held->buttons(), Qt::MouseButtons(Qt::RightButton));
    EXPECT_EQ(held->modifiers(), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(held->parent(), nullptr);
    QPointer<QTimer> timer = new QTimer(held.get());
    held.reset();
    EXPECT_TRUE(timer.isNull());
}
