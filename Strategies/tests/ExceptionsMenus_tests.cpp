/*
 * Checks the menus and actions of the exceptions widget: their texts, when they are enabled, and
 * what choosing an entry does to the strategy. Each fixture test opens an editor on a strategy
 * text, has a menu filled or the actions updated, and then reads the menu as a list of short
 * strings. Menus hold what their last fill put there, so a test fills one again after changing the
 * strategy. Actions are triggered directly, and the result is read from both the list and the
 * strategy. The placement of the "CONVERSION VALUES" title above the channel columns is covered as
 * well.
 */
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <fstream>

namespace {

// Custom values for Sky Blue, a measured conversion (type 2) for Deep Red,
// and a spot match (type 4) for an ink the database lacks.
const char* const kExceptions = "exception.0=4|Spot|Sky Blue|100 50.5 0 0|\n"
                                "exception.1=10|Spot|Deep Red|150 0 0 0|50 10 10\n"
                                "exception.2=8|Spot|Nowhere Ink|0 0 0 0|\n";

// Adds ink books to the test folder and turns menus into strings, so that the content and state of
// a whole menu can be compared at once.
class ExceptionsMenusTest : public StrategiesTest::SectionEditorTest
{
protected:
    // A second book that offers Sky Blue and Leaf once more.
    void prepareFolder() override
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before an editor reads it. "Other" in the file name becomes the book name, while guiname
        // is the text the menus show.
        std::ofstream((m_dir / "cms" / "idb" / "idb_Other_col.res").string())
            << "type=1\nguiname=Other Colours\npages=1\nrows=1\ncolumns=2\n"
               "ink=0 0 0|Sky Blue|lab|SB|71 -12 -35\n"
               "ink=0 0 1|Leaf|lab|LF|61 -45 40\n";
        // Books of the two spot-colour libraries that have conversion tables.
        std::ofstream((m_dir / "cms" / "idb" / "idb_pms1000c_col.res").string())
            << "type=1\nguiname=Coated Library\npages=1\nrows=1\ncolumns=2\n"
               "ink=0 0 0|Warm Red|lab|WR|55 71 56\n";
        // Goe Blue is used as a library ink whose library has two conversion tables, one fewer
        // than that of Warm Red.
        std::ofstream((m_dir / "cms" / "idb" / "idb_goec_col.res").string())
            << "type=1\nguiname=Goe Library\npages=1\nrows=1\ncolumns=2\n"
               "ink=0 0 0|Goe Blue|lab|GB|30 20 -60\n";
    }
    // Can be called several times in a test; continue with the pointer returned last, since it
    // comes from the editor of the latest call.
    ExceptionsWidget* open(const std::string& text, bool editing = true)
    {
        openEditor("Offset CMYK", text, editing, 4);
        auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
        // Activates the tab with the exceptions, which loads the list.
        section->tabWidget()->setCurrentIndex(1);
        return section->exceptions();
    }
    // One line per entry: "-" a separator, "[title]" a submenu, else the
    // text with "*" when checked and "~" when disabled.
    static QStringList entries(const QMenu* menu)
    {
        QStringList out;
        // Separators are tested first, then submenus. A submenu entry shows only whether it is
        // disabled, so a check mark on it has to be read from its action.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                out << QStringLiteral("-");
            else if (action->menu())
                out << QStringLiteral("[%1]%2").arg(action->text(), action->isEnabled() ? "" : "~");
            else
                out << action->text() + (action->isChecked() ? "*" : "") + (action->isEnabled() ? "" : "~");
        }
        return out;
    }
    // Looks at direct entries only and returns null when no submenu has the title, which lets a
    // test assert that one is absent.
    static QMenu* submenu(const QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // The index belongs to the model the table displays, as the menu functions take the cell the
    // user points at and not a row of the list model.
    static QModelIndex cell(ExceptionsWidget* widget, int row, int column)
    {
        return widget->listView()->QTableView::model()->index(row, column);
    }
};

TEST_F(ExceptionsMenusTest, ActionsCarryTheirTexts)
{
    ExceptionsWidget* widget = open(kExceptions);
    // The name of the output profile is part of one text, so that entry depends on the strategy
    // being opened.
    const std::pair<QAction*, const char*> cases[] = {
        {widget->menus().addInkBookAction(), "ADD INK BOOK..."},
        {widget->menus().quickRefineAction(), "QUICK REFINE..."},
        {widget->menus().refineAction(), "REFINE..."},
        {widget->menus().exportToCsvAction(), "EXPORT TO CSV..."},
        {widget->menus().addInkByNameAction(), "ADD INK BY NAME..."},
        {widget->menus().addInkAction(), "ADD INK..."},
        {widget->menus().deleteAction(), "DELETE"},
        {widget->menus().assignInkAction(), "ASSIGN INK..."},
        {widget->menus().arrangeByIndexAction(), "INDEX"},
        {widget->menus().recalculateAllAction(), "ALL EXCEPTIONS WITH CONVERSION VALUES"},
        {widget->menus().recalculateOutputProfileAction(), "ALL 'Output Profile' EXCEPTIONS"},
        {widget->menus().recalculateSelectedAction(), "RECALCULATE CONVERSION VALUES"},
        {widget->menus().loadConversionValuesAction(), "LOAD CONVERSION VALUES"},
    };
    for (const auto& c : cases) {
        // Stops here on a null action, because the next line dereferences it.
        ASSERT_TRUE(c.first) << c.second;
        EXPECT_EQ(c.first->text(), QString::fromLatin1(c.second));
    }
    EXPECT_EQ(widget->menus().columnsMenu()->title(), QStringLiteral("COLUMNS"));
    EXPECT_EQ(widget->menus().recalculateMenu()->title(), QStringLiteral("RECALCULATE"));
    EXPECT_EQ(widget->conversionValuesLabel()->text(), QStringLiteral("CONVERSION VALUES"));
    // With this policy Qt emits a signal for a context menu request, and the widget's own menu can
    // be shown in answer.
    EXPECT_EQ(widget->listView()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(widget->listView()->horizontalHeader()->minimumSectionSize(), 22);
}

TEST_F(ExceptionsMenusTest, ActionMenuListsItsEntriesAndKeepsTwoRecalculations)
{
    ExceptionsWidget* widget = open(kExceptions);
    // The second round shows that filling replaces the entries. If it appended them, each entry
    // would be listed twice.
    for (int shown = 0; shown < 2; ++shown) {
        widget->menus().fillActionMenu();
        EXPECT_EQ(entries(widget->menus().actionMenu()),
                  (QStringList{"ADD INK BY NAME...", "ADD INK...", "ADD INK BOOK...", "-", "[RECALCULATE]", "-",
                               "QUICK REFINE...~", "REFINE...~", "-", "EXPORT TO CSV..."}));
        // None of the three exceptions follows the output profile, so the first recalculation is
        // disabled. The refine actions above are disabled because nothing is selected.
        EXPECT_EQ(entries(widget->menus().recalculateMenu()),
                  (QStringList{"ALL 'Output Profile' EXCEPTIONS~", "ALL EXCEPTIONS WITH CONVERSION VALUES"}));
    }
}

TEST_F(ExceptionsMenusTest, ColumnsListTheExtraInksCheckedWhenCustomValuesUseThem)
{
    // The custom line picks inks by a position counted from 0: 1 is Screen Green, so Leaf starts
    // unchecked.
    ExceptionsWidget* widget = open(std::string(kExceptions) + "inks=Spot/Leaf;Spot/Screen Green\ncustom=1\n");
    widget->menus().fillActionMenu();
    const QStringList menu = entries(widget->menus().actionMenu());
    // With fewer than two entries the start position passed to mid would be negative.
    ASSERT_GE(menu.size(), 2);
    EXPECT_EQ(menu.mid(menu.size() - 2), (QStringList{"-", "[COLUMNS]"}));
    EXPECT_EQ(entries(widget->menus().columnsMenu()), (QStringList{"Leaf", "Screen Green*"}));

    // Checking Leaf lets the custom values use it too.
    widget->menus().columnsMenu()->actions().at(0)->trigger();
    const StrategyModelPtr strategy = m_editor->model()->strategy();
    std::vector<std::string> used;
    for (const InkModelPtr& ink : strategy->extraOutputInksForCustomValues())
        used.push_back(ink->inkName());
    // The newly checked ink goes to the end, so the order differs from the menu, where Leaf comes
    // first.
    EXPECT_EQ(used, (std::vector<std::string>{"Screen Green", "Leaf"}));
    EXPECT_TRUE(m_editor->model()->isModified());
    EXPECT_EQ(widget->listModel()->rowCount(), 4);

    // A read-only strategy shows them, but they change nothing.
    widget = open(std::string(kExceptions) + "inks=Spot/Leaf\n", false);
    // This text has no custom line and Leaf is checked all the same, so without one the custom
    // values use the extra ink.
    widget->menus().fillActionMenu();
    EXPECT_EQ(entries(widget->menus().columnsMenu()), (QStringList{"Leaf*~"}));
}

TEST_F(ExceptionsMenusTest, ContextMenuListsItsEntries)
{
    ExceptionsWidget* widget = open(kExceptions);
    ::StrategiesTest::selectShownRows(widget->listView(), {0});
    widget->menus().fillContextMenu();
    // Sky Blue is selected. Its values are loaded already and its ink is in the database, so
    // loading values and assigning an ink are disabled.
    EXPECT_EQ(entries(widget->menus().contextMenu()),
              (QStringList{"LOAD CONVERSION VALUES~", "-", "RECALCULATE CONVERSION VALUES", "-", "DELETE",
                           "ASSIGN INK...~", "-", "QUICK REFINE...", "REFINE...", "-", "EXPORT TO CSV...", "-",
                           "ADD INK BY NAME...", "ADD INK...", "ADD INK BOOK...", "-", "[ARRANGE BY]"}));
    EXPECT_EQ(entries(submenu(widget->menus().contextMenu(), "ARRANGE BY")), QStringList{"INDEX"});
}

// Runs the same three exceptions through combinations of editing, selection and loaded values.
// Each row of the table is one complete state of the actions.
TEST_F(ExceptionsMenusTest, EachActionIsEnabledByItsRule)
{
    // Columns: add (the three add actions and button 0), delete (action and
    // button 1), refine (both), export, load values, recalculate selected,
    // assign, index, recalculate all, recalculate output-profile ones, menu.
    struct Case
    {
        const char* name;
        bool editing;
        std::vector<int> rows;
        bool valuesMissing;
        // The position in this vector is the only link to an action, so it has to match the order
        // of the vector built in the loop.
        std::vector<bool> enabled;
    };
    // Adds a Leaf exception whose number 0 is read as type -1, the type that follows the output
    // profile.
    const std::string minusOne = std::string(kExceptions) + "exception.3=0|Spot|Leaf|0 0 0 0|\n";
    // clang-format off
    const Case cases[] = {
        {"read-only",                 false, {},     false, {false, false, false, true, false, false, false, true, false, false, false}},
        {"read-only, no values",      false, {0},    true,  {false, false, false, true, true,  false, false, true, false, false, false}},
        {"editable, nothing chosen",  true,  {},     false, {true,  false, false, true, false, false, false, true, true,  false, true}},
        {"a missing spot match",      true,  {2},    false, {true,  true,  true,  true, false, false, true,  true, true,  false, true}},
        {"two with values",           true,  {0, 1}, false, {true,  true,  true,  true, false, true,  false, true, true,  false, true}},
        {"no values, one chosen",     true,  {0},    true,  {true,  true,  true,  true, true,  true,  false, true, true,  false, true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ExceptionsWidget* widget = open(kExceptions, c.editing);
        // Clearing the flag on the item stands for values that have not been loaded. Loading them
        // is then offered even in a read-only strategy.
        if (c.valuesMissing)
            widget->listModel()->itemAt(0)->valuesLoaded = false;
        // Through the base class pointer, model() is the model the table displays, which is the
        // one the selection works on.
        QAbstractItemView* view = widget->listView();
        view->selectionModel()->clearSelection();
        for (int row : c.rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The flag above was changed without a signal, so the actions have to be updated by hand
        // before they are read.
        widget->menus().updateActions();
        // The three add actions share one rule, so the table needs only one column for them.
        EXPECT_EQ(widget->menus().addInkByNameAction()->isEnabled(), widget->menus().addInkAction()->isEnabled())
            << c.name;
        EXPECT_EQ(widget->menus().addInkBookAction()->isEnabled(), widget->menus().addInkAction()->isEnabled())
            << c.name;
        const std::vector<bool> enabled = {
            widget->menus().addInkAction()->isEnabled(),
            widget->menus().deleteAction()->isEnabled() && widget->actionButton()->buttonAt(1)->isEnabled(),
            widget->menus().quickRefineAction()->isEnabled() && widget->menus().refineAction()->isEnabled(),
            widget->menus().exportToCsvAction()->isEnabled(),
            widget->menus().loadConversionValuesAction()->isEnabled(),
            widget->menus().recalculateSelectedAction()->isEnabled(),
            widget->menus().assignInkAction()->isEnabled(),
            widget->menus().arrangeByIndexAction()->isEnabled(),
            widget->menus().recalculateAllAction()->isEnabled(),
            widget->menus().recalculateOutputProfileAction()->isEnabled(),
            widget->menus().recalculateMenu()->isEnabled(),
        };
        EXPECT_EQ(enabled, c.enabled) << c.name;
        // The plus button depends on editing alone, and the action button is enabled even in a
        // read-only strategy.
        EXPECT_EQ(widget->actionButton()->buttonAt(0)->isEnabled(), c.editing) << c.name;
        EXPECT_TRUE(widget->actionButton()->buttonAt(2)->isEnabled()) << c.name;
    }
    // An exception that follows the output profile (type -1) can be
    // recalculated as such.
    ExceptionsWidget* widget = open(minusOne);
    widget->menus().updateActions();
    EXPECT_TRUE(widget->menus().recalculateOutputProfileAction()->isEnabled());
}

TEST_F(ExceptionsMenusTest, AStrategyWithoutExceptionsOffersNeitherExportNorRecalculation)
{
    // No exception lines at all: the add row is not counted in the total, and export and
    // recalculation have nothing to work on.
    ExceptionsWidget* widget = open("");
    widget->menus().fillActionMenu();
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("TOTAL: 0 EXCEPTIONS"));
    EXPECT_FALSE(widget->menus().exportToCsvAction()->isEnabled());
    EXPECT_FALSE(widget->menus().recalculateAllAction()->isEnabled());
    EXPECT_FALSE(widget->menus().recalculateOutputProfileAction()->isEnabled());
    EXPECT_FALSE(widget->menus().recalculateMenu()->isEnabled());
}

// Tests the placement as plain arithmetic on x, the title size and two neighbouring edges, without
// any widget.
TEST(ExceptionsWidgetTitle, SitsBetweenSearchAndTotalOrIsElidedAtTheEdgeItReaches)
{
    struct Case
    {
        int x, searchRight, totalLeft;
        bool visible;
        Qt::TextElideMode mode;
        // Expected edges, right inclusive as in QRect: x 200 and width 100 give 200 to 299. At x
        // 350 the title would end at 449, so it is cut at the total label's 400. At x 100 it
        // starts before the search field's 150, so its left edge moves there. A title wholly
        // beyond an edge is hidden and keeps its full geometry.
        int left, right;
    };
    // A title of 100 by 20 at top 5.
    // clang-format off
    const Case cases[] = {
        {200, 150, 400, true,  Qt::ElideNone,  200, 299},
        {350, 150, 400, true,  Qt::ElideRight, 350, 400},
        {100, 150, 400, true,  Qt::ElideLeft,  150, 199},
        {100, 150, 180, true,  Qt::ElideRight, 100, 180}, // the total label's edge is tested first
        {450, 150, 400, false, Qt::ElideNone,  450, 549},
        {0,   150, 400, false, Qt::ElideNone,  0,   99},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto placement = ConversionValuesTitle::placement(c.x, QSize(100, 20), 5, c.searchRight, c.totalLeft);
        EXPECT_EQ(placement.visible, c.visible) << c.x << " " << c.totalLeft;
        EXPECT_EQ(placement.elideMode, c.mode) << c.x << " " << c.totalLeft;
        EXPECT_EQ(placement.geometry.left(), c.left) << c.x;
        EXPECT_EQ(placement.geometry.right(), c.right) << c.x;
        EXPECT_EQ(placement.geometry.top(), 5);
        EXPECT_EQ(placement.geometry.height(), 20);
    }
}

TEST_F(ExceptionsMenusTest, TitleFollowsTheFirstChannelColumn)
{
    ExceptionsWidget* widget = open(kExceptions);
    // Shown and wide, so that the layout gives real positions before anything is measured.
    m_editor->resize(1400, 700);
    m_editor->show();
    QCoreApplication::processEvents();
    QHeaderView* header = widget->listView()->horizontalHeader();
    ElidingLabel* title = widget->conversionValuesLabel();
    // Column 4 is the first channel. Its position is relative to the header's viewport, so it is
    // mapped to the title's parent, the coordinates in which the title is placed.
    const auto firstChannelX = [&] {
        return header->mapTo(title->parentWidget(), QPoint(header->sectionViewportPosition(4), 0)).x();
    };
    // Evaluated anew at each use, because the header position changes during the test.
    const auto expected = [&] {
        const QSize size = title->sizeHint();
        return ConversionValuesTitle::placement(
            firstChannelX(), size, widget->listView()->geometry().top() - size.height() - 4,
            widget->searchField()->geometry().right(), widget->totalLabel()->geometry().left());
    };
    // Placed by hand only this once. After the resize below nothing calls it, so the title has to
    // follow the header by itself.
    widget->conversionValuesTitle().place();
    EXPECT_EQ(title->geometry(), expected().geometry);
    EXPECT_EQ(title->isVisible(), expected().visible);
    const int before = title->geometry().left();
    // Widening a column before it moves the title with the header.
    header->resizeSection(1, header->sectionSize(1) + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(title->geometry(), expected().geometry);
    EXPECT_EQ(title->isVisible(), expected().visible);
    // An elided title may be held at the search field's edge, so the shift of 30 is certain only
    // for one shown in full.
    if (expected().elideMode == Qt::ElideNone)
        EXPECT_EQ(title->geometry().left(), before + 30);
    // The top is the list's top minus the title height minus 4, and QRect's bottom is top + height
    // - 1. With the list at 100 and a height of 20, the top is 76 and the bottom 95, which is 100
    // - 5.
    EXPECT_EQ(title->geometry().bottom(), widget->listView()->geometry().top() - 5);
}

TEST_F(ExceptionsMenusTest, TypeMenuOffersTheOptionsOfTheException)
{
    ExceptionsWidget* widget = open(kExceptions);
    struct Case
    {
        int row;
        QStringList expected;
    };
    // The refined option (10) only for an exception that has it already.
    const Case cases[] = {
        {0,
         {"DEFAULT", "CUSTOM VALUES*", "PROCESS MATCH", "SPOT MATCH", "CONVERTED VALUES", "OVERPRINT VALUES",
          "KEEP SEPARATE"}},
        {1,
         {"DEFAULT", "CUSTOM VALUES", "PROCESS MATCH", "SPOT MATCH", "CONVERTED VALUES", "REFINED VALUES*",
          "OVERPRINT VALUES", "KEEP SEPARATE"}},
    };
    for (const Case& c : cases) {
        // Column 3 is the type cell. False means that there is no menu to offer, and the old
        // entries would prove nothing.
        ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, c.row, 3)));
        EXPECT_EQ(entries(widget->menus().typeMenu()), c.expected) << c.row;
    }
    // No inks in the stabilised build: the overprint option (12) is off.
    TCMS_FailCall("TCMS_ProcGenerateStabilizedColorBuild", 1);
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 0, 3)));
    // The simulated failure is lifted before the next fill. The entries were built while it was
    // on, so the menu still shows overprint as disabled.
    TCMS_FailCall("TCMS_ProcGenerateStabilizedColorBuild", 0);
    EXPECT_TRUE(entries(widget->menus().typeMenu()).contains("OVERPRINT VALUES~"));
    // An ink the database lacks offers nothing.
    EXPECT_FALSE(widget->menus().fillTypeMenu(cell(widget, 2, 3)));
    EXPECT_FALSE(widget->menus().fillInkBookMenu(cell(widget, 2, 2)));

    // Choosing an entry changes the exception's option.
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 0, 3)));
    // Entry 3 is SPOT MATCH, after DEFAULT, CUSTOM VALUES and PROCESS MATCH. The change has to
    // reach both the list item and the strategy.
    widget->menus().typeMenu()->actions().at(3)->trigger();
    EXPECT_EQ(widget->listModel()->itemAt(0)->optionLabel(), "SPOT MATCH");
    EXPECT_EQ(m_editor->model()->strategy()->exceptionOptionName(0), "SPOT MATCH");
    EXPECT_TRUE(m_editor->model()->isModified());
}

// The first conversion table of a library stands in the main menu and the others go into a
// submenu. The strategy is asked for the tables first, so the menu is compared with what it really
// offers.
TEST_F(ExceptionsMenusTest, LibraryInksOfferTheOtherConversionTablesInASubmenu)
{
    // Warm Red converts through its library's first table (option 13), Goe
    // Blue has custom values.
    ExceptionsWidget* widget = open(std::string(kExceptions)
                                    + "exception.3=13|pms1000c|Warm Red|0 0 0 0|\n"
                                      "exception.4=4|goec|Goe Blue|10 20 30 40|\n");
    // Menu texts are translated, so the expected ones go through the same translation.
    const auto t = [](const char* key) { return translateToQString(key); };
    const StrategyModelPtr strategy = m_editor->model()->strategy();
    // The library's tables, as the conversion settings offer them.
    // clang-format off
    const struct { int row; const char* library; std::vector<const char*> tables; } libraries[] = {
        {3, "pms1000c", {"Destination Profile", "LAB VALUES", "PROCESS EQUIVALENTS"}},
        {4, "goec",     {"Destination Profile", "LAB VALUES"}},
    };
    // clang-format on
    for (const auto& library : libraries) {
        int count = 0;
        const char* const* names = TCMS_ColTransfGetForPantoneOptions(strategy->handle(), &count, library.library);
        // The loop below indexes the expected tables by count, so the sizes have to agree first.
        ASSERT_EQ(count, int(library.tables.size())) << library.library;
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ(names[i], library.tables[std::size_t(i)]) << library.library;
    }
    // The six entries that come before the tables for both library inks, which makes the first
    // table entry 6 of the menu.
    const QStringList common = {t("DEFAULT"),    t("CUSTOM VALUES"),    t("PROCESS MATCH"),
                                t("SPOT MATCH"), t("CONVERTED VALUES"), t("OVERPRINT VALUES")};
    struct Case
    {
        int row;
        QStringList menu, tables;
    };
    const Case cases[] = {
        {3,
         common + QStringList{t("Destination Profile") + "*", "-", "[" + t("CONVERSION TABLE") + "]"},
         {t("LAB VALUES"), t("PROCESS EQUIVALENTS")}},
        {4, common + QStringList{t("Destination Profile"), "-", "[" + t("CONVERSION TABLE") + "]"}, {t("LAB VALUES")}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, c.row, 3))) << c.row;
        QStringList menu = entries(widget->menus().typeMenu());
        // Entry 1 is CUSTOM VALUES. The common list has it unmarked, so the mark is taken off
        // here; for Warm Red this changes nothing.
        menu[1].remove('*'); // Goe Blue's own custom values
        EXPECT_EQ(menu, c.menu) << c.row;
        const QMenu* tables = submenu(widget->menus().typeMenu(), t("CONVERSION TABLE"));
        ASSERT_NE(tables, nullptr) << c.row;
        EXPECT_EQ(entries(tables), c.tables) << c.row;
        // The object name is the untranslated key, unlike the title used to find the submenu.
        EXPECT_EQ(tables->objectName(), QStringLiteral("CONVERSION TABLE"));
    }
    // Other inks get no submenu.
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 0, 3)));
    EXPECT_EQ(submenu(widget->menus().typeMenu(), t("CONVERSION TABLE")), nullptr);

    // Choosing a table of the submenu gives the exception that table; the
    // submenu then shows it checked, and itself checked.
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 3, 3)));
    // Entry 1 of the submenu is PROCESS EQUIVALENTS, after LAB VALUES.
    submenu(widget->menus().typeMenu(), t("CONVERSION TABLE"))->actions().at(1)->trigger();
    const int index = strategy->exceptionInkIndex(widget->listModel()->itemAt(3)->ink());
    ASSERT_GE(index, 0);
    EXPECT_EQ(strategy->exceptionOptionName(index), "PROCESS EQUIVALENTS");
    // The option number is 3 for this table and also for the first one further down, so only the
    // option name tells the tables apart.
    EXPECT_EQ(strategy->exceptionOption(index), 3);
    EXPECT_EQ(widget->listModel()->itemAt(3)->optionLabel(), "PROCESS EQUIVALENTS");
    EXPECT_TRUE(m_editor->model()->isModified());
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 3, 3)));
    // The comparison covers the whole string, so finding the name without "*" shows that the first
    // table is no longer checked.
    EXPECT_TRUE(entries(widget->menus().typeMenu()).contains(t("Destination Profile")));
    QAction* tablesAction = nullptr;
    // The entries helper does not mark a checked submenu, so its action is looked up to ask it
    // directly.
    for (QAction* action : widget->menus().typeMenu()->actions())
        if (action->menu())
            tablesAction = action;
    ASSERT_NE(tablesAction, nullptr);
    EXPECT_TRUE(tablesAction->isChecked());
    EXPECT_EQ(entries(tablesAction->menu()), (QStringList{t("LAB VALUES"), t("PROCESS EQUIVALENTS") + "*"}));

    // Back to the first table from the main menu.
    ASSERT_TRUE(widget->menus().fillTypeMenu(cell(widget, 3, 3)));
    widget->menus().typeMenu()->actions().at(6)->trigger();
    EXPECT_EQ(strategy->exceptionOptionName(index), "Destination Profile");
    EXPECT_EQ(strategy->exceptionOption(index), 3);
}

TEST_F(ExceptionsMenusTest, InkBookMenuOffersTheOtherBooksOfTheInkName)
{
    ExceptionsWidget* widget = open(kExceptions);
    ASSERT_TRUE(widget->menus().fillInkBookMenu(cell(widget, 0, 2)));
    // The book the ink is in already is left out, and the other one appears under its guiname.
    EXPECT_EQ(entries(widget->menus().inkBookMenu()), QStringList{"Other Colours"});
    // Deep Red is in no other book.
    ASSERT_TRUE(widget->menus().fillInkBookMenu(cell(widget, 1, 2)));
    // An ink found in no other book still returns true and leaves the menu empty, whereas a
    // missing ink returns false.
    EXPECT_TRUE(entries(widget->menus().inkBookMenu()).isEmpty());

    // Moving Sky Blue to the other book puts its exception last, with the
    // library's default option and without its values.
    ASSERT_TRUE(widget->menus().fillInkBookMenu(cell(widget, 0, 2)));
    widget->menus().inkBookMenu()->actions().at(0)->trigger();
    const StrategyModelPtr strategy = m_editor->model()->strategy();
    // The count stays at 3, as the exception is moved to the other ink and not added beside the
    // old one.
    ASSERT_EQ(strategy->numExceptions(), 3);
    EXPECT_EQ(strategy->exceptionInk(2)->bookName(), "Other");
    EXPECT_EQ(strategy->exceptionInk(2)->inkName(), "Sky Blue");
    // The list keeps Sky Blue at row 0 although the strategy now has it at index 2. From here on a
    // list row is not an exception index, which has to be looked up by ink.
    EXPECT_EQ(widget->listModel()->itemAt(0)->ink()->bookName(), "Other");
    EXPECT_EQ(widget->listModel()->itemAt(0)->optionLabel(), strategy->exceptionOptionName(2));
    EXPECT_TRUE(m_editor->model()->isModified());
}

// A left press in an editable strategy opens the type menu; changing either the button or the
// editing state prevents it.
TEST_F(ExceptionsMenusTest, CellPressesOpenMenusOnlyForEditableLeftPresses)
{
    struct Case
    {
        bool editing;
        Qt::MouseButton button;
        bool opens;
    };
    const Case cases[] = {{true, Qt::LeftButton, true}, {true, Qt::RightButton, false}, {false, Qt::LeftButton, false}};
    for (const Case& c : cases) {
        ExceptionsWidget* widget = open(kExceptions, c.editing);
        m_editor->show();
        bool opened = false;
        PopupMenu* menu = widget->menus().typeMenu();
        // Records the opening and closes the menu through a zero timer, which fires once events
        // are processed again. Without that the popup would stay open.
        const auto connection = QObject::connect(menu, &QMenu::aboutToShow, [&opened, menu] {
            opened = true;
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
        });
        // Shown, the list is sorted: find Sky Blue's row.
        QAbstractItemModel* shown = widget->listView()->QTableView::model();
        QModelIndex index;
        for (int row = 0; row < shown->rowCount(); ++row)
            if (shown->index(row, 1).data().toString() == QStringLiteral("Sky Blue"))
                index = shown->index(row, 3);
        ASSERT_TRUE(index.isValid());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), c.button, c.button, Qt::NoModifier);
        widget->menus().onCellPressed(index, &press);
        QCoreApplication::processEvents();
        // The lambda refers to the local flag, which ends with this round, so the connection must
        // not outlive it.
        QObject::disconnect(connection);
        EXPECT_EQ(opened, c.opens) << c.editing << " " << c.button;
    }
}

TEST_F(ExceptionsMenusTest, ReleasingOverTheAddRowsInkNameStartsTyping)
{
    ExceptionsWidget* widget = open(kExceptions);
    m_editor->show();
    // On release the left button is the cause of the event but no longer held, hence NoButton for
    // the buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Qt creates cell editors as children of the viewport, so counting line edits there shows
    // whether typing has started.
    const auto editors = [widget] { return widget->listView()->viewport()->findChildren<QLineEdit*>().size(); };
    // An existing exception's name does not open an editor on release. The add row does, and it is
    // still row 3 because it stays last when the list is sorted.
    widget->menus().onCellReleased(cell(widget, 0, 1), &release);
    EXPECT_EQ(editors(), 0);
    widget->menus().onCellReleased(cell(widget, 3, 1), &release);
    EXPECT_EQ(editors(), 1);
}

} // namespace
