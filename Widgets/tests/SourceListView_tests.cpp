/*
 * Checks a side-bar list from its data up to its behaviour on screen. The tests fill a two-column
 * model, titles in column 1, read it back through Qt's roles, then hand it to the list, whose view
 * sits behind a filtering proxy and follows later changes to the model. Row height, column widths,
 * folding, selection colours and key handling are then measured on real widgets, so a QApplication
 * has to exist before a test runs. Tests that depend on focus or an active window wait for the
 * window system first, because activation arrives through the event loop.
 */
#include "Widgets/SourceListView.h"

#include "Widgets/Labels.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"
#include "Widgets/ToggleControls.h"

#include "EventLoop.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QPixmap filled(int w, int h, Qt::GlobalColor color)
{
    // A new QPixmap has undefined content until it is filled, and the tests compare sizes, pixels
    // and cache keys of the result.
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

ItemPaintState paintState(bool selected, bool active)
{
    ItemPaintState state;
    // The middle argument stays false here, so the tests tell states apart by selected and active
    // alone, which gives four combinations.
    state.set(selected, false, active);
    return state;
}

// Lets rows through whose title contains a text.
class TitleFilter : public FilterDelegate
{
public:
    // Assigning a new text tells nobody; the owner has to call changed() afterwards for the rows
    // to be filtered again.
    QString text;
    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex&) const override
    {
        // Titles are in column 1, as column 0 has no display text. The match is case-sensitive,
        // and an empty text lets every row through.
        return model->index(row, 1).data().toString().contains(text);
    }
};

// Access to the delegate's right-hand part.
class OpenSourceListItemDelegate : public SourceListItemDelegate
{
public:
    using SourceListItemDelegate::rightWidth;
    using SourceListItemDelegate::SourceListItemDelegate;
};

} // namespace

TEST(DefaultSourceListModel, AnswersEachRoleInItsColumn)
{
    DefaultSourceListModel model;
    model.appendItem("Inks");
    model.setIcon(0, filled(16, 16, Qt::red));
    model.setToolTip(0, "All inks");
    model.appendItem("Profiles");
    // Set after row 0 got its own icon. The sizes differ, 16 against 12 pixels, so the checks
    // below can tell an own icon from the default.
    model.setDefaultPixmap(filled(12, 12, Qt::blue));

    struct Case
    {
        int row, column, role;
        QVariant expected; // invalid: no value
    };
    // Expected for column 0 as well, so the list's colour also covers the narrow column left of
    // the titles.
    const QBrush background(sourceListBackgroundColor(), Qt::SolidPattern);
    // clang-format off
    const Case cases[] = {
        {0, 1, Qt::DisplayRole,    QString("Inks")},
        {0, 0, Qt::DisplayRole,    QVariant()},
        {0, 0, Qt::DecorationRole, QVariant()},
        {0, 0, Qt::ToolTipRole,    QString("All inks")},
        {0, 1, Qt::ToolTipRole,    QString("All inks")},
        {1, 1, Qt::ToolTipRole,    QString()},
        {1, 0, Qt::BackgroundRole, background},
        {0, 1, Qt::EditRole,       QVariant()},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QVariant value = model.index(c.row, c.column).data(c.role);
        // Row 1 never got a tool tip and is expected to answer with an empty string, while roles
        // that a column does not serve give an invalid QVariant.
        EXPECT_EQ(value, c.expected) << c.row << "," << c.column << " role " << c.role;
    }
    EXPECT_EQ(model.columnCount(), 2);

    // Icons keep their picture when selected; a row without one shows the default.
    const QIcon own = model.index(0, 1).data(Qt::DecorationRole).value<QIcon>();
    // Qt styles usually tint an icon in Selected mode, so an unchanged red pixel at the centre
    // shows that the model supplies a picture for that mode too.
    EXPECT_EQ(own.pixmap(16, QIcon::Selected).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_EQ(model.pixmap(1).size(), QSize(12, 12));
    EXPECT_EQ(model.index(1, 1).data(ItemModelRole).value<ItemModelPtr>(), ItemModelPtr(model.item(1)));

    // Rows run from 0 to 1 here. Reading just past the end or at -1 must give a null or empty
    // value, since these getters take plain row numbers.
    EXPECT_TRUE(model.pixmap(2).isNull());
    EXPECT_TRUE(model.text(-1).isEmpty());
    EXPECT_FALSE(model.item(2));
    EXPECT_TRUE(model.statePixmap(2, paintState(true, true)).isNull());
}

TEST(DefaultSourceListModel, ChangesOnlyRowsThatExist)
{
    DefaultSourceListModel model;
    model.appendItem("a");
    model.appendItem("b");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    struct Case
    {
        int row;
        bool inserted;
    };
    // The order matters. With two rows, -1 and 3 are refused; 2 equals the row count and appends,
    // giving a, b, new; 0 then prepends, giving new, a, b, new.
    const Case inserts[] = {{-1, false}, {3, false}, {2, true}, {0, true}};
    for (const Case& c : inserts) {
        const int before = model.rowCount();
        EXPECT_EQ(model.insertItem(c.row, "new"), c.inserted) << c.row;
        EXPECT_EQ(model.rowCount() - before, c.inserted ? 1 : 0) << c.row;
    }
    EXPECT_EQ(model.text(0), "new");
    EXPECT_EQ(model.text(3), "new");
    // Four rows are left by the inserts, so 4 is the first row number past the end. Unlike
    // inserting, removing does not accept the row count.
    EXPECT_FALSE(model.removeItem(4));
    EXPECT_FALSE(model.removeItem(-1));
    EXPECT_TRUE(model.removeItem(0));
    EXPECT_EQ(model.text(0), "a");

    model.setText(9, "x");
    model.setIcon(-1, filled(4, 4, Qt::red));
    // Writes to missing rows must stay silent, otherwise a view would be told to repaint indexes
    // that do not exist.
    EXPECT_EQ(changed.count(), 0);
    model.setText(1, "B");
    ASSERT_EQ(changed.count(), 1);
    // A new text is reported for the whole row, from column 0 to column 1, in one signal.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(1, 1));

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clear();
    model.clear();
    // The second clear() finds no rows and must not announce a removal, because Qt has no valid
    // row range for removing nothing.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DefaultSourceListModel, BadgeCoversEveryStateAndZeroLeavesTheFallback)
{
    DefaultSourceListModel model;
    model.appendItem("Inks");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setBadgeNumber(0, 12);
    // The count matches the four combinations of selected and active that the loop below looks up.
    EXPECT_EQ(changed.count(), 4);
    for (bool selected : {false, true})
        for (bool active : {false, true})
            EXPECT_FALSE(model.statePixmap(0, paintState(selected, active)).isNull()) << selected << active;

    // The view reserves the badge's width and 4 pixels; other models have no badges.
    QTableView view;
    view.setModel(&model);
    OpenSourceListItemDelegate delegate(&view);
    QStyleOptionViewItem option;
    // These flags must lead the delegate to the same pixmap that paintState(true, true) selects in
    // the model; the width is compared with that one.
    option.state = QStyle::State_Selected | QStyle::State_Active;
    EXPECT_EQ(delegate.rightWidth(option, model.index(0, 1)), model.statePixmap(0, paintState(true, true)).width() + 4);
    QStandardItemModel other(1, 2);
    // A plain Qt model has no state pixmaps, so the delegate must cope with a foreign model and
    // reserve nothing, not even the 4 pixels.
    EXPECT_EQ(delegate.rightWidth(option, other.index(0, 1)), 0);

    const QPixmap fallback = filled(5, 5, Qt::green);
    model.setFallbackStatePixmap(0, fallback);
    // The fallback is set while badge 12 still exists; only the number 0 takes the badge away and
    // lets the fallback show. Equal cache keys prove it is the very same pixmap, not one that
    // merely looks alike.
    model.setBadgeNumber(0, 0);
    for (bool selected : {false, true})
        for (bool active : {false, true})
            EXPECT_EQ(model.statePixmap(0, paintState(selected, active)).cacheKey(), fallback.cacheKey());
}

TEST(SourceListView, ItemViewIsOneRowHighPerShownEntry)
{
    SourceListView list(nullptr, "LIBRARY", false);
    boost::shared_ptr<DefaultSourceListModel> model(new DefaultSourceListModel);
    list.setModel(model);
    // The model is attached while empty and filled afterwards, so the heights below also prove
    // that the view follows inserted rows: 3 rows of 22 pixels make 66.
    EXPECT_EQ(list.itemView()->maximumHeight(), 0);
    for (const char* text : {"Ink books", "Profiles", "Strategies"})
        model->appendItem(text);
    EXPECT_EQ(list.itemView()->maximumHeight(), 66);
    EXPECT_EQ(list.itemView()->rowHeight(2), 22);
    EXPECT_EQ(list.itemView()->columnWidth(0), 14);
    EXPECT_EQ(list.itemView()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(model->backgroundColor(), sourceListBackgroundColor());

    boost::shared_ptr<TitleFilter> filter(new TitleFilter);
    list.setFilter(filter);
    // The filter is already installed with an empty text; the new text takes effect through
    // changed(). "Strategies" has no "o", so two rows stay and the height is 2 * 22 = 44.
    filter->text = "o";
    filter->changed();
    EXPECT_EQ(list.proxy()->rowCount(), 2); // "Ink books", "Profiles"
    EXPECT_EQ(list.itemView()->maximumHeight(), 44);
    // Row 0 of the source model is "Ink books", which the filter shows. Its removal must pass
    // through the proxy and leave "Profiles" alone at 22 pixels.
    model->removeItem(0);
    EXPECT_EQ(list.itemView()->maximumHeight(), 22);

    const QFontMetrics metrics(list.itemView()->font());
    list.fitWidthToContents();
    // Only rows that pass the filter count towards the width. The 14 is the width of column 0
    // checked above.
    EXPECT_EQ(list.width(), metrics.boundingRect("Profiles").width() + 14 + 20);

    SourceListView untitled(nullptr, QString(), false);
    untitled.setModel(model);
    // Without a title the rows are indented less, 6 pixels instead of 14, and neither title label
    // nor triangle is created, so callers must expect null from both getters.
    EXPECT_EQ(untitled.itemView()->columnWidth(0), 6);
    EXPECT_EQ(untitled.titleLabel(), nullptr);
    EXPECT_EQ(untitled.triangle(), nullptr);
}

TEST(SourceListView, TriangleFoldsTheRowsAwayAndKeepsTheTitle)
{
    SourceListView list(nullptr, "LIBRARY", true);
    boost::shared_ptr<DefaultSourceListModel> model(new DefaultSourceListModel);
    model->appendItem("Inks");
    list.setModel(model);
    // A child counts as visible only when its parents are shown, so the title check below needs
    // this call.
    list.show();
    std::vector<bool> reported;
    list.expandedChanged.connect([&reported](bool expanded) { reported.push_back(expanded); });
    ASSERT_TRUE(list.triangle());
    EXPECT_TRUE(list.triangle()->isOpen());
    QTest::mouseClick(list.triangle(), Qt::LeftButton);
    // isHidden() asks whether the view itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(list.itemView()->isHidden());
    EXPECT_TRUE(list.titleLabel()->isVisible());
    QTest::mouseClick(list.triangle(), Qt::LeftButton);
    EXPECT_FALSE(list.itemView()->isHidden());
    // One report per click carrying the new state. The open state at the start is not reported.
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST(SourceListItemView, SelectionLooksActiveWhileTheWindowIsActive)
{
    const auto middleGrey = [](const QBrush& brush) {
        const QGradientStops stops = brush.gradient() ? brush.gradient()->stops() : QGradientStops();
        // Anything but a three-stop gradient yields an invalid colour, so a plain brush fails the
        // comparison instead of crashing the test.
        return stops.size() == 3 ? stops.at(1).second : QColor();
    };
    SourceListView list(nullptr, "LIBRARY", false);
    // clang-format off
    EXPECT_EQ(middleGrey(list.itemView()->palette().brush(QPalette::Active, QPalette::Highlight)),   selectionLightColor());
    // The list has not been shown yet, so its window is not active and the Inactive group still
    // holds the grey gradient.
    EXPECT_EQ(middleGrey(list.itemView()->palette().brush(QPalette::Inactive, QPalette::Highlight)), QColor(186, 186, 186));
    EXPECT_EQ(SourceListItemView::inactiveSelectionGradient().gradient()->stops().at(0).second,     QColor(96, 96, 96));
    // clang-format on

    list.show();
    list.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return list.isActiveWindow(); }));
    // Called directly, so the check does not depend on when a focus change is delivered. It reads
    // the window's state, which is why the wait must come first. The Inactive group now takes the
    // active colour.
    list.itemView()->onFocusChanged();
    EXPECT_EQ(middleGrey(list.itemView()->palette().brush(QPalette::Inactive, QPalette::Highlight)),
              selectionLightColor());

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }));
    // With another window active, the same call must put the grey back; the switch works in both
    // directions.
    list.itemView()->onFocusChanged();
    EXPECT_EQ(middleGrey(list.itemView()->palette().brush(QPalette::Inactive, QPalette::Highlight)),
              QColor(186, 186, 186));
}

// In a side bar of 200 pixels the list is shown whole: it asks for the
// width of its rows, not for Qt's 256 pixels of a scroll area.
TEST(SourceListView, AsksForTheWidthOfItsRowsAndFitsANarrowSideBar)
{
    QWidget bar;
    bar.setFixedWidth(200);
    auto* layout = new QVBoxLayout(&bar);
    // Without margins the layout can give the list the full 200 pixels, so the limits below apply
    // to the list itself.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new SourceListView(&bar, "LIBRARY", false);
    layout->addWidget(list);
    boost::shared_ptr<DefaultSourceListModel> model(new DefaultSourceListModel);
    for (const char* text : {"Ink books", "Color strategies", "Ink limitations"})
        model->appendItem(text);
    list->setModel(model);
    bar.show();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    const QFontMetrics metrics(list->itemView()->font());
    const int widest = metrics.horizontalAdvance("Color strategies");
    // The hint has to hold column 0 with its 14 pixels plus the longest title, yet stay under the
    // bar's width.
    EXPECT_GE(list->itemView()->sizeHint().width(), 14 + widest);
    EXPECT_LT(list->itemView()->sizeHint().width(), 200);
    EXPECT_LE(list->minimumSizeHint().width(), 200);
    EXPECT_LE(list->width(), 200);
    for (int row = 0; row < model->rowCount(); ++row) {
        // The index comes from the view's own model, since visualRect() does not accept indexes of
        // the source model behind the proxy.
        const QModelIndex index = list->itemView()->model()->index(row, 1);
        const QRect shown = list->itemView()->visualRect(index);
        EXPECT_GE(shown.width(), metrics.horizontalAdvance(index.data().toString())) << row;
        // Both values are in viewport coordinates, and QRect::right() is left + width - 1.
        EXPECT_LE(shown.right(), list->itemView()->viewport()->width()) << row;
    }
}

// The arrow keys, Home and End choose a row; whatever the choice shows may
// take the focus, and the keyboard stays in the list.
TEST(SourceListItemView, ArrowHomeAndEndChooseARowAndKeepTheKeyboard)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new SourceListView(&window, "LIBRARY", false);
    auto* shown = new QLineEdit(&window);
    layout->addWidget(list);
    layout->addWidget(shown);
    boost::shared_ptr<DefaultSourceListModel> model(new DefaultSourceListModel);
    for (const char* text : {"Ink books", "Profiles", "Strategies", "Curves"})
        model->appendItem(text);
    // Must come before the connection below: a view gets a new selection model when its model is
    // set, and a connection to the earlier one would hear nothing.
    list->setModel(model);
    // What a chosen row shows takes the focus, as an explorer does.
    QObject::connect(list->itemView()->selectionModel(), &QItemSelectionModel::selectionChanged, shown,
                     [shown] { shown->setFocus(Qt::OtherFocusReason); });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    list->setFocus(Qt::OtherFocusReason);
    // Focus given to the list must end up at its inner view, as the keys below go to whichever
    // widget holds the focus.
    ASSERT_EQ(QApplication::focusWidget(), list->itemView());

    const auto selected = [list] {
        const QModelIndexList rows = list->itemView()->selectionModel()->selectedRows(1);
        // Anything other than exactly one selected row gives an empty string, so a key that
        // extends the selection fails as well. Column 1 is asked for because the titles are there.
        return rows.size() == 1 ? rows.front().data().toString() : QString();
    };
    // clang-format off
    const struct { Qt::Key key; const char* row; } cases[] = {
        {Qt::Key_End,  "Curves"},
        {Qt::Key_Up,   "Strategies"},
        {Qt::Key_Home, "Ink books"},
        {Qt::Key_Down, "Profiles"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case starts from the row the previous one chose: rows 3, 2, 0, 1. The row differs
        // every time, so the selection changes and the line edit grabs the focus on each key; the
        // view has to take it back.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(selected(), QString::fromLatin1(c.row)) << c.row;
        EXPECT_EQ(QApplication::focusWidget(), list->itemView()) << c.row;
    }
    // Tab still goes on to the window's next control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Holding on to the focus applies to the row keys only; Tab must still leave the list, or the
    // keyboard could not reach the line edit.
    EXPECT_EQ(QApplication::focusWidget(), shown);
}
