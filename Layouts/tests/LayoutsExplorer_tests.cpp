// The layouts explorer in a main window over a real colour-settings folder
// with chart layouts: its lists, columns, grouping, verbs, the chart PDF
// files and the selected chart's details.
#include "Layouts/LayoutChartPdfFiles.h"
#include "Layouts/LayoutDetailsView.h"
#include "Layouts/LayoutListColumns.h"
#include "Layouts/LayoutsExplorerController.h"
#include "Layouts/ModuleInitialisers.h"
#include "Layouts/tests/MeasureLibraryFixture.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/tests/WriteFailures.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/tests/MainWindowsTestSupport.h"
#include "Controller/WindowController.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "Widgets/Style.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "View/tests/ModalScript.h"
#include "Widgets/Labels.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/tests/EventLoop.h"
#include "WizardParts/OverprintChartServices.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <algorithm>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test writes its layouts first, then opens a main window with open() and drives the explorer
// in it by chart name. The preferences, chart services and dialog functions it touches belong to
// the whole process, so SetUp keeps what stood there and TearDown puts it back. The helpers
// select() and enabled() work through the window member, which stays null until open() has run, so
// a test calls open() before either of them.
class LayoutsExplorerTest : public MeasureLibraryTest
{
protected:
    void SetUp() override
    {
        MeasureLibraryTest::SetUp();
        // The four layouts differ where the tests need it. Alpha has a shown name and a chart
        // file, Beta is the one for the table instrument and the one that states its dimensions,
        // and Locked is read-only. The legacy one has the name that the list leaves out. Renaming
        // one or changing its lines breaks the expected rows, groups and sizes further down.
        addLayout("Alpha", "gui = Alpha\ninks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n", "chart-four.it8");
        addLayout("Beta", "inks = 4\ninkset = 0\nspectro = TABLE SPECTROPHOTOMETER\ndimensions = 210 297\n");
        addLayout("Locked", "readonly = 1\ninks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n");
        addLayout("Octavane Layout (legacy)", "inks = 4\nspectro = STRIP SPECTROPHOTOMETER\n");
        // The model is made once the four layouts are on disk. A layout that a test adds later is
        // announced with refreshLayout(), as the model was built before it.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        savedUnits = GeneralPreferences::instance()->units();
        savedChartsPath = GeneralPreferences::instance()->saveChartsPath();
        // The initialiser runs before the services are read, so what TearDown puts back is the set
        // the module installed for itself and not whatever stood there earlier.
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__());
        savedChartServices = overprintChartServices();
    }
    void TearDown() override
    {
        // The windows go first, while the services, the preferences and the folder of the base
        // fixture that their explorers work with are still in place.
        closeAllMainWindows();
        // The module's own services, which later suites of this binary run.
        setOverprintChartServices(savedChartServices);
        // The functions that tests install here capture local variables by reference. Those are
        // gone once the test body returns, so the functions must be dropped before anything can
        // call them again.
        setSaveFileDialogFunction({});
        setLayoutsExplorerServices({});
        GeneralPreferences::instance()->setUnits(savedUnits);
        GeneralPreferences::instance()->setSaveChartsPath(savedChartsPath);
        ProofServerPreferences::instance()->setOption(savedOption);
        MeasureLibraryTest::TearDown();
    }
    // Makes a new window on each call, keeps it in the member and brings the layouts explorer to
    // the front. The result is null when the section has no explorer or one of another type, which
    // is why the tests check it before they go on.
    LayoutsExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer =
            dynamic_cast<LayoutsExplorerController*>(window->libraryController()->sectionExplorer(LayoutsSection));
        if (explorer)
            window->showLibraryContext(explorer);
        return explorer;
    }
    // Finds a row by the chart's library name, which can differ from the name shown in the list.
    // Rows that hold no layout fail the cast and are passed over, so the search also works in the
    // grouped view. The result is -1 when no row matches. A row number can go stale once a chart
    // is added, renamed or removed, so callers look it up again afterwards.
    static int rowOf(QAbstractItemView* view, const std::string& layoutName)
    {
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto layout = boost::dynamic_pointer_cast<LayoutModel>(colorObjectFromIndex(model->index(row, 0)));
            if (layout && layout->layoutName() == layoutName)
                return row;
        }
        return -1;
    }
    // Replaces the selection with the named charts, added one at a time in the order given. An
    // ASSERT macro needs a function that returns void, and a failing one leaves this helper but
    // not the test that called it. An empty list just clears the selection.
    void select(LayoutsExplorerController* explorer, const std::vector<std::string>& names)
    {
        QAbstractItemView* view = explorer->itemView();
        view->selectionModel()->clearSelection();
        for (const std::string& name : names) {
            const int row = rowOf(view, name);
            ASSERT_GE(row, 0) << name;
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The actions are brought up to date here by hand, so that enabled() answers for the new
        // selection straight away and the tests need not let the event loop run first.
        window->updateActions();
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }
    // Asks the library itself and not the model or the list, so a check on these names shows what
    // is stored, whatever the view displays.
    std::set<std::string> libraryNames() const
    {
        const std::vector<std::string> names = TCMS_LayoutList();
        return std::set<std::string>(names.begin(), names.end());
    }

    int savedOption = 0;
    int savedUnits = 0;
    std::string savedChartsPath;
    OverprintChartServices savedChartServices;
    // Not owned here: the application makes the window, and closeAllMainWindows() in TearDown ends
    // it.
    WindowController* window = nullptr;
};

// The order of the result is the order of the columns, so a comparison with a fixed list also
// catches a column that has moved.
std::vector<std::string> identifiers(ColorObjectListView* view)
{
    std::vector<std::string> out;
    for (const auto& column : view->listModel()->columns())
        out.push_back(column->identifier());
    return out;
}

} // namespace

TEST_F(LayoutsExplorerTest, StartUpRegistersTheExplorerWithBothListsAndTheirColumns)
{
    EXPECT_TRUE(hasSectionExplorerFactory(LayoutsSection));
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 9);
    EXPECT_EQ(explorer->settingsKey(), "Layouts/ViewType");
    EXPECT_EQ(explorer->title(), translateToQString("OVERPRINT CHARTS").toStdString());
    EXPECT_TRUE(explorer->isViewTypeSupported(ViewType::List));
    EXPECT_TRUE(explorer->isViewTypeSupported(ViewType::GroupedList));
    EXPECT_FALSE(explorer->isViewTypeSupported(ViewType::Icon));
    const QString prefix = window->mainWindow()->objectName() + "/";
    EXPECT_EQ(explorer->listView()->objectName(), prefix + "LAYOUTS EXPLORER LIST VIEW");
    EXPECT_EQ(explorer->groupedListView()->objectName(), prefix + "LAYOUTS EXPLORER GROUPED LIST VIEW");
    EXPECT_EQ(identifiers(explorer->listView()),
              (std::vector<std::string>{"Name", "Spectro", "Pages", "Patches", "Dimensions", "Keywords"}));
    // Grouping puts the instrument in front, so the name is column 1 here and column 0 in the
    // plain list. Code that opens the name editor has to follow this, and the last test checks
    // that it does.
    EXPECT_EQ(identifiers(explorer->groupedListView()),
              (std::vector<std::string>{"Spectro", "Name", "Pages", "Patches", "Dimensions", "Keywords"}));
    const auto& name = explorer->listView()->listModel()->columns()[0];
    EXPECT_EQ(name->title(), translateToQString("CHART NAME"));
    EXPECT_EQ(name->width(), 400);
    EXPECT_EQ(name->editTriggers(), 4);
    EXPECT_EQ(explorer->groupedListView()->listModel()->columns()[0]->title(), translateToQString("SPECTROPHOTOMETER"));
    // clang-format off
    const struct { int id; const char* tip; } actions[] = {
        {ActionId::NewOverprintChart,     "ADD CHART (TOOLTIP)"},
        {ActionId::MeasureOverprintChart, "MEASURE CHART (TOOLTIP)"},
        {ActionId::SaveChartAsPdf,        "SAVE CHART AS PDF (TOOLTIP)"},
    };
    // clang-format on
    for (const auto& row : actions) {
        // Tooltips are compared with the translation of their key and not with a fixed wording, so
        // the check holds in whichever language the texts are loaded. The same goes for the titles
        // above.
        QAction* action = window->actions()->action(row.id);
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_EQ(action->toolTip(), translateToQString(row.tip));
        EXPECT_EQ(action->statusTip(), translateToQString(row.tip));
    }
    EXPECT_EQ(explorer->layoutsToolBar()->actions().size(), 3);
}

// The explorer has no title band: one that the context before it showed
// (an editor's breadcrumb) is hidden, whichever view it shows.
TEST_F(LayoutsExplorerTest, HidesTheTitleBandAndShowsTheSelectedObjectAndNavigatorAreas)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ContextTitleArea* band = window->contextArea()->titleArea();
    // isVisibleTo() tells whether the band would show if the main window did, so the answer does
    // not depend on the window being on screen.
    EXPECT_FALSE(band->isVisibleTo(window->mainWindow()));
    for (const ViewType type : {ViewType::List, ViewType::GroupedList}) {
        explorer->showView(type);
        // As a context that uses neither area leaves them.
        band->show();
        // All three parts are first put into the state opposite to the expected one. What is found
        // after the context is entered again can then come only from entering it, and not from
        // what open() left behind. isHidden() is enough for the two areas, as it reports an
        // explicit hide and takes no account of whether the parents are shown.
        window->selectedObjectArea()->hide();
        window->navigatorAreaWidget()->hide();
        window->refreshActiveContext(); // left and entered again
        EXPECT_FALSE(band->isVisibleTo(window->mainWindow())) << static_cast<int>(type);
        EXPECT_FALSE(window->selectedObjectArea()->isHidden()) << static_cast<int>(type);
        EXPECT_FALSE(window->navigatorAreaWidget()->isHidden()) << static_cast<int>(type);
    }
}

TEST_F(LayoutsExplorerTest, BothListsShowTheOneItemListLoadedOnceWithoutTheReservedLayouts)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    // The item list's parent model is remembered after the first view is shown. Finding the same
    // one after the switch to the other view shows that both views draw on one list and that
    // switching does not load it again.
    const auto loaded = explorer->itemList()->parentModel();
    ASSERT_TRUE(loaded);
    explorer->showView(ViewType::List);
    EXPECT_EQ(explorer->itemList()->parentModel(), loaded);
    std::set<std::string> listed;
    for (int row = 0; row < explorer->itemList()->count(); ++row)
        listed.insert(explorer->itemList()->itemAt(row)->colorObject()->name());
    EXPECT_EQ(listed, (std::set<std::string>{"Alpha", "Beta", "Locked"}));

    // Written again during the session, as measuring a section's chart does:
    // the collection takes it in, the list still does not show it.
    std::ofstream(m_layouts / "Octavane Layout (legacy).layout") << "inks = 4\nspectro = STRIP SPECTROPHOTOMETER\n";
    ASSERT_TRUE(colorObjectDatabaseModel()->layouts()->refreshLayout("Octavane Layout (legacy)"));
    // Gamma is the counterpart to the legacy chart: it takes the same path through refreshLayout()
    // and must appear. Without it, a list that had stopped following the collection would also
    // pass the check that the legacy chart is missing.
    addLayout("Gamma", "inks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n");
    ASSERT_TRUE(colorObjectDatabaseModel()->layouts()->refreshLayout("Gamma"));
    // This time the names go into a sorted vector and not a set. A set would swallow a chart
    // listed twice, while here a second Alpha would make five rows instead of four.
    std::vector<std::string> rows;
    for (int row = 0; row < explorer->itemList()->count(); ++row)
        rows.push_back(explorer->itemList()->itemAt(row)->colorObject()->name());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Locked"}));
    EXPECT_EQ(explorer->itemView()->model()->rowCount(), 4);
}

TEST_F(LayoutsExplorerTest, LayoutColumnsAnswerOnlyTheDisplayAndAlignmentRoles)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 0);
    const auto& columns = explorer->listView()->listModel()->columns();
    // clang-format off
    const struct { int column; QVariant display; QVariant alignment; } table[] = {
        {1, translateToQString("TABLE SPECTROPHOTOMETER"), QVariant()},
        {2, 2,                        int(Qt::AlignRight | Qt::AlignVCenter)},
        {3, 10,                       int(Qt::AlignRight | Qt::AlignVCenter)},
    };
    // clang-format on
    for (const auto& row : table) {
        // The columns are asked directly through defaultData(), one role at a time. An invalid
        // QVariant means that the column has no answer for that role, as with the alignment of the
        // instrument column and both colour roles. The page and patch counts do not stand in
        // Beta's layout lines; the library supplies them.
        const QModelIndex cell = beta.sibling(beta.row(), row.column);
        EXPECT_EQ(columns[row.column]->defaultData(cell, Qt::DisplayRole), row.display) << row.column;
        EXPECT_EQ(columns[row.column]->defaultData(cell, Qt::TextAlignmentRole), row.alignment) << row.column;
        EXPECT_FALSE(columns[row.column]->defaultData(cell, Qt::BackgroundRole).isValid()) << row.column;
        EXPECT_FALSE(columns[row.column]->defaultData(cell, Qt::ForegroundRole).isValid()) << row.column;
    }
    // At least its least width, and room for every known instrument's name,
    // in the list and as a group title.
    EXPECT_GE(columns[1]->width(), 130);
    // Group titles are set in bold, which runs wider than the plain text in the column, so both
    // cases are measured. The plain case checks the real column, the bold case the width worked
    // out for a title with a least width of 0, where the names alone decide. The 12 pixels added
    // to each name leave space around the text.
    for (const bool bold : {false, true}) {
        QFont font = QApplication::font();
        font.setPointSize(defaultFontPointSize());
        font.setBold(bold);
        const int room = bold ? instrumentColumnWidth(0, true) : columns[1]->width();
        for (const char* instrument : {HueMeasure::gGretagNameI1, HueMeasure::gGretagNameIO})
            EXPECT_LT(QFontMetrics(font).horizontalAdvance(translateToQString(instrument)) + 12, room) << instrument;
    }
    // The first argument is a lower bound: 500 is more than the names need, so it comes back
    // unchanged, while the 0 used above leaves the width to the names.
    EXPECT_EQ(instrumentColumnWidth(500, false), 500);
    EXPECT_EQ(columns[2]->alignment(), int(Qt::AlignRight));
    EXPECT_EQ(columns[4]->title(), translateToQString("DIMENSIONS"));
    // An index that points at no row gives no value, not a zero or an empty text.
    EXPECT_FALSE(columns[2]->defaultData(QModelIndex(), Qt::DisplayRole).isValid());

    // The two lengths share the coarse unit, named once at the end.
    // clang-format off
    const struct { int units; QString text; } dimensions[] = {
        {0, "21.0 x 29.7 " + translateToQString("CENTIMETERS (SHORT)")},
        {1, "8.3 x 11.7 " + translateToQString("INCHES (SHORT)")},
    };
    // clang-format on
    for (const auto& row : dimensions) {
        // The text follows the unit preference at the time of the call, so the unit is set first.
        // 210 by 297 millimetres give 21.0 x 29.7 centimetres, and divided by 25.4 they give 8.27
        // and 11.69, shown as 8.3 x 11.7 inches. TearDown restores the preference.
        GeneralPreferences::instance()->setUnits(row.units);
        EXPECT_EQ(layoutDimensionsText(210, 297), row.text) << row.units;
    }
}

TEST_F(LayoutsExplorerTest, GroupsLayoutsByInstrumentWithTheKnownInstrumentsPictures)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    const boost::shared_ptr<ItemGrouper> grouper = explorer->groupedListView()->listModel()->grouper();
    ASSERT_NE(grouper, nullptr);
    std::set<std::string> keys;
    // The group's key is the untranslated instrument name and its title the translation of it, so
    // grouping does not depend on the language. The three listed charts fall into two groups, as
    // Alpha and Locked share the strip instrument.
    for (int row = 0; row < explorer->itemList()->count(); ++row) {
        const auto item = explorer->itemList()->itemAt(row);
        const auto layout = boost::dynamic_pointer_cast<LayoutModel>(item->colorObject());
        const GroupId group = grouper->groupIdFor(item.get());
        EXPECT_EQ(group.key, layout->spectrophotometer());
        EXPECT_EQ(group.title, translateToQString(layout->spectrophotometer().c_str()));
        keys.insert(group.key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"STRIP SPECTROPHOTOMETER", "TABLE SPECTROPHOTOMETER"}));
    EXPECT_FALSE(grouper->groupPixmap("STRIP SPECTROPHOTOMETER").isNull());
    EXPECT_FALSE(grouper->groupPixmap("TABLE SPECTROPHOTOMETER").isNull());
    // A null item gets an empty key instead of being followed, so the grouper can be asked about a
    // row without an item.
    GroupLayoutsBySpectro plain;
    EXPECT_TRUE(plain.groupIdFor(nullptr).key.empty());
}

TEST_F(LayoutsExplorerTest, ConnectsTheVerbsThatTheSelectionAllows)
{
    std::string created;
    // The services are copied and one function in the copy is replaced, so the rest go on working
    // as installed. The replacement makes no chart: it reports success and hands back whatever
    // name the variable holds when it is called, which is why that can be set much later.
    OverprintChartServices chartServices = overprintChartServices();
    chartServices.createOverprintChart = [&](QWidget*, int, const std::vector<TCMS::InkSetInk>&, std::string& name) {
        name = created;
        return true;
    };
    setOverprintChartServices(chartServices);
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    // clang-format off
    const struct { std::vector<std::string> selected; bool save, duplicate, rename, remove, exportIt; } table[] = {
        {{},                  false, false, false, false, false},
        {{"Locked"},          true,  false, false, false, false},
        {{"Alpha"},           true,  true,  true,  true,  true},
        {{"Alpha", "Locked"}, false, false, false, true,  true},
        {{"Locked", "Alpha"}, false, false, false, true,  true},
    };
    // clang-format on
    for (const auto& row : table) {
        // Saving as PDF takes exactly one chart, protected or not. Duplicating and renaming take
        // exactly one unprotected chart. Deleting and exporting are allowed as soon as one chart
        // in the selection is unprotected. The mixed pair is tried in both orders, so an answer
        // that rests on the first or the last chart alone would show up.
        select(explorer, row.selected);
        const std::string label = row.selected.empty() ? "none" : row.selected.front();
        EXPECT_TRUE(enabled(ActionId::NewOverprintChart)) << label;
        EXPECT_EQ(enabled(ActionId::SaveChartAsPdf), row.save) << label;
        EXPECT_EQ(enabled(ActionId::Duplicate), row.duplicate) << label;
        EXPECT_EQ(enabled(ActionId::Rename), row.rename) << label;
        EXPECT_EQ(enabled(ActionId::Delete), row.remove) << label;
        EXPECT_EQ(enabled(ActionId::Export), row.exportIt) << label;
    }
    // Without a selection the menu has no measure or save entry.
    PopupMenu empty;
    select(explorer, {});
    explorer->fillContextMenu(&empty, window->actions(), explorer->itemView()->selectionModel());
    EXPECT_FALSE(empty.actions().contains(window->actions()->action(ActionId::SaveChartAsPdf)));
    EXPECT_EQ(empty.actions().front(), window->actions()->action(ActionId::Delete));
    PopupMenu one;
    select(explorer, {"Alpha"});
    explorer->fillContextMenu(&one, window->actions(), explorer->itemView()->selectionModel());
    // With a chart selected, the save entry is the second in the menu, while in the menu without a
    // selection Delete comes first.
    EXPECT_EQ(one.actions()[1], window->actions()->action(ActionId::SaveChartAsPdf));

    // A new chart is selected by its name afterwards.
    created = "Beta";
    // The replaced service hands back a chart that already exists, so nothing needs to be written.
    // The selection stood on Alpha, so finding Beta selected shows that the explorer looked up the
    // name it was given.
    explorer->newOverprintChart();
    ASSERT_TRUE(explorer->selectedLayout());
    EXPECT_EQ(boost::dynamic_pointer_cast<LayoutModel>(explorer->selectedLayout())->layoutName(), "Beta");
}

TEST_F(LayoutsExplorerTest, DuplicatesUnderTheNextFreeNumberAndOpensTheNameEditor)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    select(explorer, {"Alpha"});
    explorer->duplicateSelected();
    EXPECT_TRUE(libraryNames().count("Alpha_(2)"));
    // The copy is reached through the selection and not by name, which also shows that the
    // selection has moved from the original to the copy.
    const auto copy = boost::dynamic_pointer_cast<LayoutModel>(explorer->selectedLayout());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->layoutName(), "Alpha_(2)");
    EXPECT_FALSE(copy->isWriteProtected());
    // The name editor is open on the copy's name.
    EXPECT_NE(explorer->itemView()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(explorer->itemView()->currentIndex().column(), 0);

    // The suffix is replaced, not extended.
    select(explorer, {"Alpha_(2)"});
    // The copy numbered 2 is itself the original here, and it gives Alpha_(3) and not
    // Alpha_(2)_(2). The number is taken off first and the next free one is put in its place.
    explorer->duplicateSelected();
    EXPECT_TRUE(libraryNames().count("Alpha_(3)"));

    // A protected chart is refused even when asked directly.
    select(explorer, {"Locked"});
    QString said;
    // The script has to exist before the call. The message box is modal, so duplicateSelected()
    // returns only after something has answered it.
    ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
    explorer->duplicateSelected();
    EXPECT_EQ(said, translateToQString("THIS OVERPRINT CHART IS READ-ONLY AND CANNOT BE DUPLICATED."));
}

// A chart with print files is listed as large as their page, the size the
// press gets and the press calibration shows; a chart without any, or whose
// file does not read, as large as the layout says.
TEST_F(LayoutsExplorerTest, ThePrintedPageGivesTheListedSizeOfAChartWithPrintFiles)
{
    GeneralPreferences::instance()->setUnits(0);
    const QString cm = " " + translateToQString("CENTIMETERS (SHORT)");
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    const auto& columns = explorer->listView()->listModel()->columns();
    // The row is looked up and the column asked anew on each call, so a text that the view painted
    // earlier cannot stand in for the current one.
    const auto listed = [&] {
        const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 4);
        return columns[4]->defaultData(beta, Qt::DisplayRole).toString();
    };
    const LayoutModelPtr beta = findLayout("Beta");
    ASSERT_TRUE(beta);
    const std::pair<int, int> own = beta->chartDimensions();
    const QString asTheLayoutSays = layoutDimensionsText(own.first, own.second);
    EXPECT_EQ(listed(), asTheLayoutSays);
    const fs::path printed = m_dir / "printed-beta";
    fs::create_directories(printed);
    const auto write = [&](const std::string& text) {
        std::ofstream(printed / "Beta.pdf", std::ios::binary | std::ios::trunc) << text;
    };
    // The name is recorded before the file exists, and the library accepts that. The file itself
    // first appears in the loop below, where each case replaces the one before it.
    ASSERT_EQ(TCMS_SetPdfFileNames("Beta", printed.string(), {"Beta.pdf"}), 0);
    // clang-format off
    const struct { std::string file; QString shown; } cases[] = {
        // 274 by 276 millimetres in points.
        {"%PDF-1.4\n1 0 obj << /Type /Page /MediaBox [0 0 776.69 782.36] >> endobj\n%%EOF\n", "27.4 x 27.6" + cm},
        {"%PDF-1.4\n1 0 obj << /Type /Page /MediaBox [0 0 595.28 841.89] >> endobj\n% A4\n%%EOF\n", "21.0 x 29.7" + cm},
        {"%PDF-1.4\n1 0 obj << /Type /Page /MediaBox [0 0 841.89 595.28 0] >>  endobj\n%%EOF\n", "29.7 x 21.0" + cm},
        {"%PDF-1.4\n% no page\n%%EOF\n",                                                    asTheLayoutSays},
    };
    // clang-format on
    // Each file is read again as it changes: the cases differ in length, so
    // that a change within the clock's resolution still shows.
    for (const auto& c : cases) {
        // The box is given in points, so 595.28 / 72 * 25.4 is 210 millimetres, shown as 21.0. In
        // the third case the sides are swapped and a fifth number follows, which is ignored. The
        // added A4 line makes the second file five bytes longer than the first, and the extra
        // number and blank make the third three bytes longer. Keep the lengths apart when changing
        // a case.
        write(c.file);
        EXPECT_EQ(listed(), c.shown) << c.file;
    }
}

// A duplicate prints as its original does, from print files of its own in
// the library: either can go without the other.
TEST_F(LayoutsExplorerTest, ADuplicateKeepsThePrintFilesAsItsOwn)
{
    const fs::path printed = m_dir / "printed";
    fs::create_directories(printed);
    const std::string pages[] = {"%PDF-1.4\n% page one\n%%EOF\n", "%PDF-1.4\n% page two\n%%EOF\n"};
    std::ofstream(printed / "Alpha 1.pdf", std::ios::binary) << pages[0];
    std::ofstream(printed / "Alpha 2.pdf", std::ios::binary) << pages[1];
    // The original's print files stand in a folder outside the library. The rest of the test turns
    // on this difference: files that the library copied for itself may be deleted with their
    // chart, files that the user keeps elsewhere may not.
    ASSERT_EQ(TCMS_SetPdfFileNames("Alpha", printed.string(), {"Alpha 1.pdf", "Alpha 2.pdf"}), 0);
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    select(explorer, {"Alpha"});
    explorer->duplicateSelected();
    const LayoutModelPtr copy = findLayout("Alpha_(2)");
    ASSERT_TRUE(copy);
    std::string folder;
    const std::vector<std::string> names = copy->pdfFileNames(&folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(fs::path(folder), m_layouts / "pdf");
    // The names of the copies are the library's own choice, so the pages are told apart by their
    // content. Page one must still come before page two. The empty braces make the end-of-stream
    // iterator, so the whole file is read.
    for (std::size_t page = 0; page < names.size(); ++page) {
        std::ifstream in(fs::path(folder) / names[page], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), pages[page]) << names[page];
    }
    // Print files recorded anew for a copy leave the ones the library made
    // for it, and no other chart's.
    select(explorer, {"Alpha"});
    explorer->duplicateSelected();
    const LayoutModelPtr third = findLayout("Alpha_(3)");
    ASSERT_TRUE(third);
    std::string thirdFolder;
    const std::vector<std::string> thirdNames = third->pdfFileNames(&thirdFolder);
    ASSERT_EQ(thirdNames.size(), 2u);
    // The third chart now points at a file outside the library, so its own two copies have no
    // owner left and are deleted. The files of the copy numbered 2 lie in the library as well and
    // must stay, so the clean-up has to go by the chart's recorded names and not by the folder.
    third->setPdfFileNames(printed.string(), {"Alpha 1.pdf"});
    for (const std::string& name : thirdNames)
        EXPECT_FALSE(fs::exists(fs::path(thirdFolder) / name)) << name;
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(fs::path(folder) / name)) << name;
    EXPECT_TRUE(fs::exists(printed / "Alpha 1.pdf"));

    // The original's removal leaves the copy printable; the copy's own
    // removal takes its print files.
    findLayout("Alpha")->remove(false);
    for (const std::string& name : names)
        EXPECT_TRUE(fs::exists(fs::path(folder) / name)) << name;
    copy->remove(false);
    for (const std::string& name : names)
        EXPECT_FALSE(fs::exists(fs::path(folder) / name)) << name;
    // By now the original is gone, two sets of copies have been deleted and one chart still refers
    // to this file. The page in the user's folder has outlived all of it.
    EXPECT_TRUE(fs::exists(printed / "Alpha 1.pdf"));
}

// Each chart the library holds, as the next start lists it: no name, shown
// or stored, belongs to two charts.
void expectEveryChartNamedApart()
{
    // Maps each name, folded to lower case, to the stored name of the chart that holds it. Folding
    // makes two names that differ only in case count as the same, which is stricter than the
    // rename check, where such a name is accepted.
    std::map<QString, std::string> owners;
    for (const std::string& stored : TCMS_LayoutList())
        for (const std::string& name : {stored, TCMS_LayoutGetGUIName(stored.c_str())}) {
            // emplace() does not overwrite, so a name met again still gives its first owner. That
            // is no error when the owner is the same chart, as with Beta, whose shown and stored
            // names can be equal. Delta takes up two entries, one for Delta and one for Delta
            // Chart, and a second chart that uses either of them fails the check.
            const auto [owner, fresh] = owners.emplace(QString::fromStdString(name).toCaseFolded(), stored);
            EXPECT_TRUE(fresh || owner->second == stored)
                << "\"" << name << "\" names both " << owner->second << " and " << stored;
        }
}

// Duplicate from the Edit menu, twice on the same original: the copy takes
// the chart's library name with the next number that no chart stores or
// shows, and a chart renamed in the list is shown under its new name.
TEST_F(LayoutsExplorerTest, EachDuplicateIsNamedApartFromEveryChart)
{
    // A chart shipped with a shown name of its own, and one shown under the
    // name the first copy of it would take.
    addLayout("Delta", "gui = Delta Chart\ninks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n");
    addLayout("Epsilon", "gui = Delta_(2)\ninks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n");
    // The two charts were written after the model was built, so the collection has to be told of
    // each one before the explorer can list it.
    for (const char* name : {"Delta", "Epsilon"})
        ASSERT_TRUE(colorObjectDatabaseModel()->layouts()->refreshLayout(name)) << name;
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    // Alpha was written with a shown name of its own. Once it is renamed, both its stored and its
    // shown name must be Gamma; if the old shown name were left, the list would go on calling it
    // Alpha.
    ASSERT_TRUE(explorer->applyLayoutName(view->model()->index(rowOf(view, "Alpha"), 0), QString("Gamma")));
    ASSERT_TRUE(findLayout("Gamma"));
    EXPECT_EQ(findLayout("Gamma")->name(), "Gamma");
    // clang-format off
    const struct { const char* original; const char* first; const char* second; } cases[] = {
        {"Gamma", "Gamma_(2)", "Gamma_(3)"},
        {"Beta",  "Beta_(2)",  "Beta_(3)"},
        {"Delta", "Delta_(3)", "Delta_(4)"},
    };
    // clang-format on
    for (const auto& c : cases)
        for (const char* expected : {c.first, c.second}) {
            SCOPED_TRACE(std::string(c.original) + " to " + expected);
            // The original is selected again in each round, because duplicating moves the
            // selection to the copy. For Delta, the name Delta_(2) is no chart's stored name but
            // Epsilon shows it, so the first copy becomes Delta_(3) and the second, with that one
            // taken too, Delta_(4).
            select(explorer, {c.original});
            QAction* duplicate = window->actions()->action(ActionId::Duplicate);
            ASSERT_TRUE(duplicate->isEnabled());
            // The action is triggered as the menu would do it, so the way from the action to the
            // explorer is covered along with the naming.
            duplicate->trigger();
            const auto copy = boost::dynamic_pointer_cast<LayoutModel>(explorer->selectedLayout());
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->layoutName(), expected);
            EXPECT_EQ(copy->name(), expected);
        }
    expectEveryChartNamedApart();
}

// A chart is renamed to no name another chart shows; its own shown name, or
// one just apart from another's, it may take.
TEST_F(LayoutsExplorerTest, ARenameTakesNoNameAnotherChartShows)
{
    addLayout("Delta", "gui = Delta Chart\ninks = 4\ninkset = 0\nspectro = STRIP SPECTROPHOTOMETER\n");
    ASSERT_TRUE(colorObjectDatabaseModel()->layouts()->refreshLayout("Delta"));
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 0);
    const QModelIndex delta = view->model()->index(rowOf(view, "Delta"), 0);
    {
        QString said;
        ModalScript script({answerMessageBox(QMessageBox::Cancel, &said)});
        // Beta is offered the name that Delta shows, though no chart is stored under it. The
        // refusal comes as a message, and cancelling it gives 2. A name that passes gives 0
        // without a message.
        EXPECT_EQ(explorer->validateLayoutName(beta, QString("Delta Chart")), 2);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(said, translateToQString("AN OVERPRINT CHART WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A "
                                           "DIFFERENT NAME.")
                            .arg("Delta Chart"));
    }
    // Another spelling is another name.
    EXPECT_EQ(explorer->validateLayoutName(beta, QString("delta chart")), 0);
    // No script stands ready here to answer a message, so these names must pass quietly.
    // Validating changes nothing in the list, and so the two indexes taken at the start still
    // point at their charts.
    EXPECT_EQ(explorer->validateLayoutName(beta, QString("Delta Chart 2")), 0);
    EXPECT_EQ(explorer->validateLayoutName(delta, QString("Delta Chart")), 0);
    // Delta takes its own shown name as its library name. The chart must not count as a rival to
    // itself, and afterwards both names are the same.
    ASSERT_TRUE(explorer->applyLayoutName(delta, QString("Delta Chart")));
    ASSERT_TRUE(findLayout("Delta Chart"));
    EXPECT_EQ(findLayout("Delta Chart")->name(), "Delta Chart");
    expectEveryChartNamedApart();
}

TEST_F(LayoutsExplorerTest, RenamingCommitsOnlyANewNameThatPassesTheRules)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 0);
    // Committing the name that the chart already has is reported as no change. The spelling BETA
    // on the next line passes validation, as it differs from Beta in case and belongs to no other
    // chart.
    EXPECT_FALSE(explorer->applyLayoutName(beta, QString("Beta")));
    EXPECT_EQ(explorer->validateLayoutName(beta, QString("BETA")), 0);
    {
        QString said;
        ModalScript script({answerMessageBox(QMessageBox::Cancel, &said)});
        EXPECT_EQ(explorer->validateLayoutName(beta, QString("Alpha")), 2);
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(explorer->applyLayoutName(beta, QString("Gamma")));
    EXPECT_TRUE(libraryNames().count("Gamma"));
    EXPECT_FALSE(libraryNames().count("Beta"));
    // The chart is renamed under the selection, so the explorer has to find it again by its new
    // name. A selection left on the old name would be empty here.
    const auto selected = boost::dynamic_pointer_cast<LayoutModel>(explorer->selectedLayout());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->layoutName(), "Gamma");
}

// A name the library refuses is told with the library's reason, and the
// chart keeps its name; the longest name a chart can have is taken.
TEST_F(LayoutsExplorerTest, ARenameTheLibraryRefusesSaysWhy)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    QAbstractItemView* view = explorer->itemView();
    const struct
    {
        std::string name;
        QString reason;
    } cases[] = {
        {std::string(250, 'n'), "an overprint chart name holds at most 199 bytes, and this one has 250"},
        {"a/b", "an overprint chart name cannot be \".\" or \"..\" or hold a slash or backslash: a/b"},
    };
    for (const auto& c : cases) {
        // The index is fetched anew for each case, so that it does not rest on what the refused
        // rename before it did to the list. Finding Beta again also shows that the chart is still
        // listed under its name.
        const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 0);
        QString said;
        ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
        // The name goes straight to applyLayoutName() without being validated first, so the
        // refusal has to come from the library and its reason has to reach the message box.
        EXPECT_FALSE(explorer->applyLayoutName(beta, QString::fromStdString(c.name)));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(said, translateToQString("ERROR RENAMING PROFILE: %1").arg(c.reason)) << c.name;
        EXPECT_TRUE(libraryNames().count("Beta")) << c.name;
    }
    // The limit is inclusive: 199 bytes are accepted, while the message above refuses 250. The
    // letters are single bytes in UTF-8, so characters and bytes agree here; a name with accented
    // letters would reach the limit with fewer characters.
    const std::string longest(199, 'n');
    const QModelIndex beta = view->model()->index(rowOf(view, "Beta"), 0);
    EXPECT_TRUE(explorer->applyLayoutName(beta, QString::fromStdString(longest)));
    EXPECT_TRUE(libraryNames().count(longest));
}

TEST_F(LayoutsExplorerTest, DeletingAsksAndListsTheProtectedCharts)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    select(explorer, {"Beta"});
    {
        QString asked;
        ModalScript script({answerMessageBox(QMessageBox::No, &asked)});
        // Answering No leaves the library as it was. The question is worded for one chart here and
        // for several in the second half, so both texts are checked.
        explorer->deleteSelected();
        EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED OVERPRINT CHART?"));
        EXPECT_TRUE(libraryNames().count("Beta"));
    }
    select(explorer, {"Beta", "Locked"});
    QString asked;
    QString errorsTitle;
    // Two dialogs follow each other in one call: the question, then the list of charts that were
    // not deleted. The script has a step for each, in that order. The second step must also close
    // its dialog, or deleteSelected() would not return.
    ModalScript script({answerMessageBox(QMessageBox::Yes, &asked), {isModal<MultipleErrorsDialog>(), [&](QWidget* w) {
                                                                         errorsTitle = w->windowTitle();
                                                                         static_cast<QDialog*>(w)->accept();
                                                                     }}});
    explorer->deleteSelected();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(asked, translateToQString("ARE YOU SURE YOU WANT TO DELETE THE SELECTED OVERPRINT CHARTS?"));
    EXPECT_EQ(errorsTitle, translateToQString("ERROR DELETING OVERPRINT CHARTS"));
    // The protected chart does not stop the others: Beta is deleted, from the library and from the
    // list, and Locked stays behind and is reported.
    EXPECT_FALSE(libraryNames().count("Beta"));
    EXPECT_TRUE(libraryNames().count("Locked"));
    EXPECT_EQ(rowOf(explorer->itemView(), "Beta"), -1);
}

TEST_F(LayoutsExplorerTest, ExportingWarnsAboutChartsThatGetNoExporter)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::List);
    int asked = 0;
    LayoutsExplorerServices installed;
    // Stands for an exporter that cannot be made: it returns null and puts the reason into the
    // error text. The counter shows how many charts got as far as asking for one.
    installed.createLayoutExporter = [&](const boost::shared_ptr<ColorObjectModel>&, std::string& error) {
        ++asked;
        error = "not today";
        return boost::shared_ptr<AbstractExporter>();
    };
    bool exported = false;
    installed.exportColorObjects = [&](QWidget*, const std::vector<boost::shared_ptr<AbstractExporter>>&) {
        exported = true;
    };
    setLayoutsExplorerServices(installed);
    select(explorer, {"Alpha", "Locked"});
    QString said;
    ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
    explorer->exportSelected();
    EXPECT_EQ(asked, 1); // the protected chart is not complete
    EXPECT_EQ(said, translateToQString("SOME OF THE SELECTED OVERPRINT CHARTS CANNOT BE EXPORTED."));
    // With no exporter left, the export step must not be started with an empty list. The user is
    // told that some charts cannot be exported, while the reason goes to the error log, which is
    // searched below.
    EXPECT_FALSE(exported);
    bool logged = false;
    for (const std::string& line : m_errors)
        logged = logged || line.find("Error creating layoutexporter: not today") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(LayoutsExplorerTest, SavingAsPdfCopiesTheGeneratedFilesUnderTheChosenName)
{
    const fs::path target = m_dir / "saved";
    fs::create_directories(target);
    QString offered;
    int dialogs = 0;
    // The dot inside the name is deliberate: only the pdf ending may be taken off. Cutting at the
    // first dot would save the chart as My.pdf and lose the rest of the name.
    QString answerPath = QString::fromStdString((target / "My.Chart.pdf").string());
    setSaveFileDialogFunction(
        [&](QWidget*, const QString&, const QString& initial, const QString&, QString*, QFileDialog::Options) {
            ++dialogs;
            offered = initial;
            return answerPath;
        });
    // The remembered folder does not exist, so the dialog must open in the documents folder
    // instead. The folder chosen there then becomes the remembered one, which the second save
    // relies on.
    GeneralPreferences::instance()->setSaveChartsPath((m_dir / "no such folder").string());
    LayoutModelPtr alpha = findLayout("Alpha");
    ASSERT_TRUE(alpha);
    QString unexpected;
    // No message is expected from the first save. The script is there so that one which does
    // appear is answered and its text kept, and the test fails with that text instead of hanging
    // on an open dialog.
    ModalScript noMessages({answerMessageBox(QMessageBox::Ok, &unexpected)});
    saveChartAsPdf(nullptr, alpha, {}, " suffix");
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.toStdString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(offered.toStdString(), appendPath(documentsFolder(), "Alpha suffix"));
    EXPECT_EQ(GeneralPreferences::instance()->saveChartsPath(), target.string());
    std::string folder;
    const std::vector<std::string> stored = alpha->pdfFileNames(&folder);
    ASSERT_FALSE(stored.empty());
    // The target names are worked out with the same function that numbers the pages, so the check
    // holds for however many files the chart has.
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(fs::exists(target / chartPdfTargetName("My.Chart", i, stored.size()))) << i;
    EXPECT_EQ(fs::path(folder).parent_path(), m_dir / "data" / "tmp");

    // Recorded files that went missing are made again, in a new folder of
    // their own beside it: the folder of that name in the temporary folder
    // the program's instances share may hold another instance's files now,
    // and they stay.
    fs::remove_all(folder);
    // The folder with the recorded name is made again with a foreign file in it. The chart's own
    // files are then missing although their folder exists, so a check of the folder alone would
    // not notice that they have to be made again.
    const fs::path others = folder;
    fs::create_directories(others);
    const std::string theirs = "written by another instance";
    std::ofstream(others / "another instance's page.pdf") << theirs;
    saveChartAsPdf(nullptr, alpha, {}, std::string());
    std::ifstream left(others / "another instance's page.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), theirs);
    std::string again;
    // The file names are the same as before and only their folder has changed, so the record must
    // have been updated with the new folder.
    ASSERT_EQ(alpha->pdfFileNames(&again), stored);
    EXPECT_TRUE(fs::exists(fs::path(again) / stored.front()));
    EXPECT_EQ(fs::path(again).parent_path(), m_dir / "data" / "tmp");
    folder = again;

    // A second save reuses the recorded files.
    TCMS_LayoutClearCallJournal();
    // The journal was cleared just before, so what it holds now comes from this save alone.
    // Recording files again would show as a line that begins with the call's name; rfind() with
    // position 0 tests just the start of the line.
    saveChartAsPdf(nullptr, alpha, {}, std::string());
    int recorded = 0;
    for (const std::string& line : TCMS_LayoutCallJournal())
        recorded += line.rfind("TCMS_SetPdfFileNames", 0) == 0;
    EXPECT_EQ(recorded, 0);
    EXPECT_EQ(offered.toStdString(), appendPath(target.string(), "Alpha"));

    // Cancelling changes neither the folder preference nor any file.
    answerPath.clear();
    // An empty path is what a cancelled dialog returns. The preference is first set to a folder
    // other than the last target, so that storing that target or an empty path would show.
    GeneralPreferences::instance()->setSaveChartsPath(m_dir.string());
    saveChartAsPdf(nullptr, alpha, {}, std::string());
    EXPECT_EQ(GeneralPreferences::instance()->saveChartsPath(), m_dir.string());
}

TEST_F(LayoutsExplorerTest, AChartWithTheWrongNumberOfInksIsNotMade)
{
    LayoutModelPtr alpha = findLayout("Alpha");
    ASSERT_TRUE(alpha);
    QString said;
    ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
    // Alpha's layout asks for four inks and gets three. The chart is refused with a message before
    // any file is recorded, and the caller learns of it from the empty list.
    const auto written = createChartPdfFiles(nullptr, alpha, std::vector<TCMS::InkSetInk>(3), (m_dir / "out").string());
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(said, translateToQString("COULD NOT CREATE CHART"));
    EXPECT_TRUE(alpha->pdfFileNames().empty());
}

// A chart whose files cannot be written into the chosen folder is told with
// the file, its folder and the system's reason, and records no files; with
// room it is written and nothing is told.
TEST_F(LayoutsExplorerTest, AChartThatCannotBeSavedIsToldWithFileFolderAndReason)
{
    LayoutModelPtr alpha = findLayout("Alpha");
    ASSERT_TRUE(alpha);
    const std::vector<TCMS::InkSetInk> inks = TIDB_GetInkSetInksInInkSet(alpha->inkSet());
    // The closed folder comes first on purpose. The pass with the open folder records print files
    // for the chart, after which the check that a failed save records none could no longer hold.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        const fs::path folder = m_dir / (readOnly ? "closed" : "open");
        fs::create_directories(folder);
        std::unique_ptr<ReadOnlyFolder> closed;
        if (readOnly) {
            closed = std::make_unique<ReadOnlyFolder>(folder.string());
            // An error number of 0 means that the folder still took files, so the refusal cannot
            // be brought about. The test then fails with a clear text and does not pass without
            // having tested anything.
            if (closed->errorNumber == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        QString said;
        ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
        const auto written = createChartPdfFiles(nullptr, alpha, inks, folder.string());
        // The error number is read before the reset, which destroys the object that holds it. The
        // message is compared with the system's text for this number, so the test does not depend
        // on a fixed wording.
        const int error = closed ? closed->errorNumber : 0;
        closed.reset();
        if (!readOnly) {
            // The script is left unfinished in this pass, which shows that no message box came up
            // to use it.
            EXPECT_FALSE(script.done());
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            ASSERT_FALSE(written.empty());
            EXPECT_TRUE(fs::exists(written.front()));
            EXPECT_FALSE(alpha->pdfFileNames().empty());
            continue;
        }
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(said.toStdString(), "COULD NOT SAVE THE CHART. FAILED TO WRITE CHART. THE FILE Alpha.it8 COULD NOT "
                                      "BE WRITTEN IN THE FOLDER "
                                          + folder.string() + " (" + std::strerror(error) + ").");
        EXPECT_TRUE(alpha->pdfFileNames().empty());
        // A failed save leaves nothing behind, not even a partly written chart file.
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// Saving a chart as PDF into a folder that takes no file is told with the
// file, its folder and the system's reason; with room the PDF is saved and
// nothing is told.
TEST_F(LayoutsExplorerTest, APdfThatCannotBeCopiedIsToldWithFileFolderAndReason)
{
    LayoutModelPtr alpha = findLayout("Alpha");
    ASSERT_TRUE(alpha);
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        const fs::path folder = m_dir / (readOnly ? "closed" : "open");
        fs::create_directories(folder);
        const fs::path target = folder / "My.pdf";
        // The dialog is replaced anew in each pass, because the function refers to the pass's own
        // target path, which ends with the loop body.
        setSaveFileDialogFunction([&](QWidget*, const QString&, const QString&, const QString&, QString*,
                                      QFileDialog::Options) { return QString::fromStdString(target.string()); });
        std::unique_ptr<ReadOnlyFolder> closed;
        if (readOnly) {
            closed = std::make_unique<ReadOnlyFolder>(folder.string());
            if (closed->errorNumber == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        QString said;
        ModalScript script({answerMessageBox(QMessageBox::Ok, &said)});
        // The chart's files are made elsewhere first and copied to the target afterwards. Making
        // them succeeds in both passes, so the message in the closed case speaks of copying and
        // names the target file, not the chart file.
        saveChartAsPdf(nullptr, alpha, {}, std::string());
        const int error = closed ? closed->errorNumber : 0;
        closed.reset();
        if (!readOnly) {
            EXPECT_FALSE(script.done());
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            EXPECT_TRUE(fs::exists(target));
            continue;
        }
        EXPECT_TRUE(script.done());
        EXPECT_EQ(said.toStdString(), "ERROR COPYING CHART. THE FILE My.pdf COULD NOT BE WRITTEN IN THE FOLDER "
                                          + folder.string() + " (" + std::strerror(error) + ").");
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// The index counts from 0 and the printed page from 1, so index 2 of 3 gives page 3. A count of 0
// or 1 gives the bare name, and so a single file is saved under exactly the name the user chose.
TEST(LayoutChartPdfNames, PagesAreNumberedOnlyForChartsOfSeveralPages)
{
    // clang-format off
    const struct { std::size_t index, count; const char* name; } table[] = {
        {0, 0, "Base.pdf"},
        {0, 1, "Base.pdf"},
        {0, 3, "Base (page 1).pdf"},
        {2, 3, "Base (page 3).pdf"},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(chartPdfTargetName("Base", row.index, row.count), row.name);
}

namespace {

// Notes the chart's name each time the preview is really loaded and then passes the call on, so
// the view behaves as usual. The name is read at the moment of loading, which shows which of
// several selections the delayed load served.
class CountingDetailsView : public LayoutDetailsView
{
public:
    using LayoutDetailsView::LayoutDetailsView;
    void updatePreview() override
    {
        loaded.push_back(layoutName());
        LayoutDetailsView::updatePreview();
    }
    std::vector<std::string> loaded;
};

} // namespace

TEST_F(LayoutsExplorerTest, TheDetailsLoadOnlyTheLastOfQuickSelections)
{
    CountingDetailsView details(nullptr);
    // The preview lies flat in the area, without a frame of its own.
    EXPECT_EQ(details.preview()->objectName(), "LAYOUT SELECTED ITEM VIEW - PREVIEW");
    EXPECT_EQ(details.preview()->frameStyle(), 0);
    // The three charts are set one after another without a return to the event loop, so the
    // preview timer cannot fire between them. The name changes at once with each chart, while the
    // preview waits behind the message until the timer runs out.
    for (const char* name : {"Alpha", "Beta", "Locked"})
        details.setColorObject(findLayout(name));
    EXPECT_EQ(details.nameLabel()->text(), "Locked");
    EXPECT_EQ(details.messageLabel()->text(), translateToQString("UPDATING PREVIEW..."));
    EXPECT_EQ(details.stack()->currentWidget(), details.messageLabel());
    EXPECT_TRUE(details.previewTimer()->isActive());
    waitUntil([&] { return !details.previewTimer()->isActive(); });
    // One load for three selections, and for the last of them. A load for each would give three
    // names here, and one that kept the first request would give Alpha.
    EXPECT_EQ(details.loaded, (std::vector<std::string>{"Locked"}));
    EXPECT_EQ(details.stack()->currentWidget(), static_cast<QWidget*>(details.preview()));
    EXPECT_TRUE(details.keywordsLabel()->text().isEmpty());

    // Other objects change nothing; clearing empties the texts.
    details.setColorObject(boost::shared_ptr<ColorObjectModel>());
    EXPECT_EQ(details.nameLabel()->text(), "Locked");
    details.clear();
    EXPECT_TRUE(details.nameLabel()->text().isEmpty());
    EXPECT_EQ(details.stack()->currentWidget(), details.messageLabel());
}

// The message stands dark grey on white whatever lies behind the view.
TEST_F(LayoutsExplorerTest, TheDetailsMessageIsDarkGreyOnWhiteCentredAndWrapped)
{
    QWidget behind;
    behind.setStyleSheet(QStringLiteral("QWidget { background-color: rgb(200, 0, 0); }"));
    behind.resize(400, 300);
    // The parent owns the view and deletes it when it leaves scope. The parent's red style sheet
    // also reaches its children, so the message stays white only if the view sets that background
    // itself.
    auto* details = new LayoutDetailsView(&behind);
    details->setGeometry(0, 0, 400, 300);
    details->clear();
    behind.show();
    QApplication::processEvents();
    QLabel* message = details->messageLabel();
    ASSERT_EQ(details->stack()->currentWidget(), message);
    EXPECT_TRUE(message->wordWrap());
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(65, 65, 65));
    const QImage image = message->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The corners are taken one pixel in from the edge: the last column is the width less 1, so
    // the width less 2 lies just inside it. The centred text does not reach there, which leaves
    // the plain background to be compared.
    for (const QPoint corner : {QPoint(1, 1), QPoint(image.width() - 2, image.height() - 2)})
        EXPECT_EQ(image.pixelColor(corner), QColor(255, 255, 255)) << corner.x() << "," << corner.y();
}

// In the navigator's narrow column a chart name too long to stand beside
// its caption goes below it, whole, instead of being cut to "ECI 2002,
// EyeO..."; a name that fits beside the captions' column stays there.
TEST_F(LayoutsExplorerTest, TheDetailsShowAChartNameWholeInTheNavigatorsWidth)
{
    // The space left for the form once the margin on both sides has been taken from the
    // navigator's width.
    const int room = ViewMetrics::navigatorWidth() - 2 * DetailsFormLayout::kViewMargin;
    for (const char* name : {"ECI 2002, EyeOne IO layout", "Alpha", "A"}) {
        // The navigator's column: as wide as it is, whatever its rows ask.
        QWidget column;
        column.setFixedSize(room, 300);
        auto* details = new LayoutDetailsView(&column);
        details->setGeometry(0, 0, room, 300);
        details->nameLabel()->setText(QString::fromUtf8(name));
        details->keywordsLabel()->setText(QStringLiteral("proof"));
        column.show();
        // Positions and widths settle when the layout has run, so the events are handled before
        // any geometry is read.
        QApplication::processEvents();
        for (const ElidingLabel* label : {details->nameLabel(), details->keywordsLabel()}) {
            // The label cuts its text when the space is too small. Comparing the full text's width
            // with the label's content width shows that nothing was cut, which the text itself
            // would not tell.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width()) << name << ": " << label->text().toStdString();
            EXPECT_LE(label->geometry().right(), details->contentsRect().right()) << name;
        }
        std::vector<QLabel*> captions;
        // The captions are recognised by their bold font, as opposed to the plain labels that hold
        // the values. There must be exactly two, for the name and the keywords.
        for (auto* label : details->findChildren<ElidingLabel*>())
            if (label->font().bold())
                captions.push_back(label);
        ASSERT_EQ(captions.size(), 2u);
        int widest = 0;
        for (QLabel* caption : captions) {
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width());
            widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()));
        }
        QLabel* caption = captions.front();
        ASSERT_EQ(caption->text(), translateToQString("NAME (LOWERCASE)"));
        const int needed = details->nameLabel()->fontMetrics().horizontalAdvance(details->nameLabel()->text());
        // The captions share one column, so the wider of them decides where the values begin, with
        // 6 pixels between. If the widest were 60 and the room 200, a name 134 wide would just fit
        // beside its caption, as 60 + 6 + 134 is 200, and one of 135 would go below.
        if (widest + 6 + needed > room)
            EXPECT_LE(caption->geometry().bottom(), details->nameLabel()->geometry().top()) << name;
        else
            EXPECT_EQ(caption->geometry().top(), details->nameLabel()->geometry().top()) << name;
        // Holds in both arrangements: whether the name stands beside its caption or below it, the
        // two must not overlap.
        EXPECT_FALSE(caption->geometry().intersects(details->nameLabel()->geometry())) << name;
    }
}

TEST_F(LayoutsExplorerTest, InTheGroupedListTheNameEditorOpensOnTheSecondColumn)
{
    LayoutsExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    // The view gets a definite size, so that the cells have real rectangles to compare with the
    // editor's position.
    explorer->itemView()->resize(800, 400);
    select(explorer, {"Alpha"});
    explorer->startRename();
    QAbstractItemView* view = explorer->itemView();
    const auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // selectedRows() gives the index in column 0, the instrument, so the name's cell is reached as
    // its sibling in column 1.
    const QModelIndex row = view->selectionModel()->selectedRows(0).front();
    const QRect nameCell = view->visualRect(row.sibling(row.row(), 1));
    // The editor need not fill its cell exactly, so its centre is tested and not its whole
    // rectangle. Both rectangles are in the viewport's coordinates, as an item view places its
    // editors in the viewport, and can be compared directly.
    EXPECT_TRUE(nameCell.contains(editor->geometry().center())) << nameCell.x() << " " << editor->geometry().x();
    EXPECT_EQ(editor->text(), "Alpha");
}
