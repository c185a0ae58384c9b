/*
 * Checks the exceptions list of a colour strategy at two levels: a model, view and column
 * delegates put together by hand, and the complete widget taken from the strategy editor. Both
 * fixtures feed exception text to openEditor, then read cells, item flags and strategy values
 * back, mostly through Qt's model interface. The three exceptions of kExceptions plus the add row
 * give four rows, and the row numbers in the tests rest on that. A fixture test calls open first,
 * because it creates or fetches the objects under test. The last two tests need no editor at all.
 */
#include "Strategies/ExceptionsList.h"
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "Widgets/DeltaEFormulaComboBox.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

// Custom values for Sky Blue, a measured conversion with a double strike
// for Deep Red, and a spot match for an ink the database lacks.
const char* const kExceptions = "exception.0=4|Spot|Sky Blue|100 50.5 0 0|\n"
                                "exception.1=10|Spot|Deep Red|150 0 0 0|50 10 10\n"
                                "exception.2=8|Spot|Nowhere Ink|0 0 0 0|\n";

// Puts the list together without ExceptionsWidget, so that columns and items are chosen here. The
// cell helper reads the list model and not the model the table displays, so its rows keep the
// order in which open appended them, whatever the view sorts.
class ExceptionsListTest : public StrategiesTest::SectionEditorTest
{
protected:
    void open(bool editing)
    {
        openEditor("Offset CMYK", kExceptions, editing, 4);
        // The cast is unchecked, so position 4 has to hold the spot colour section; with another
        // order of sections this would be undefined behaviour.
        m_model = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4])->spotColorsModel();
        m_list.reset(new ExceptionsListModel(m_model));
        m_view.reset(new ExceptionsListView(nullptr, m_model));
        // The view has to exist by now, since the book and type delegates are given its raw
        // pointer. A delegate's position in this vector is its column number: name 1, book 2, type
        // 3.
        ListQtModel::Columns columns{boost::shared_ptr<ColumnDelegate>(new InkColorColumnDelegate),
                                     boost::shared_ptr<ColumnDelegate>(new InkNameColumnDelegate),
                                     boost::shared_ptr<ColumnDelegate>(new InkBookNameColumnDelegate(m_view.get())),
                                     boost::shared_ptr<ColumnDelegate>(new ExceptionTypeColumnDelegate(m_view.get()))};
        // Channel c lands in column 4 + c, so the four CMYK channels fill columns 4 to 7. They
        // share one name because no test of this fixture reads the titles.
        for (int c = 0; c < 4; ++c)
            columns.push_back(boost::shared_ptr<ColumnDelegate>(new ChannelColumnDelegate(c, "c")));
        columns.push_back(boost::shared_ptr<ColumnDelegate>(new DeltaEColumnDelegate));
        columns.push_back(boost::shared_ptr<ColumnDelegate>(new InfoColumnDelegate));
        columns.push_back(boost::shared_ptr<ColumnDelegate>(new DummyColumnDelegate));
        m_list->setColumns(columns);
        m_view->setModel(m_list);
        // Appending in index order makes row i show exception i. The add row goes in last and
        // becomes row 3.
        for (int i = 0; i < 3; ++i)
            m_list->appendItem(makeExceptionItem(m_model, i, true, nullptr));
        m_list->appendItem(makeAddRowItem(m_model));
    }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_list->index(row, column).data(role);
    }
    ExceptionItemPtr item(int row) const { return m_list->itemAt(row); }

    // Members are destroyed in reverse order, so the view goes before the list and the list before
    // the model.
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
    boost::shared_ptr<ExceptionsListModel> m_list;
    std::unique_ptr<ExceptionsListView> m_view;
};

// Four leading columns and four channels put delta E at column 8 and the info text at 9. Both
// numbers have to follow a change to the columns in open.
const int kDeltaE = 8;
const int kInfo = 9;

TEST_F(ExceptionsListTest, ItemsReadTheirTypesAndValuesFromTheStrategy)
{
    open(true);
    ASSERT_EQ(m_list->rowCount(), 4);
    // The type is the one the item reports, not the number in the strategy text: 4 is read as 0,
    // 10 as 2 and 8 as 4. Deep Red counts as a double strike because its 150 lies above 100.
    struct Case
    {
        int row;
        int type;
        bool doubleStrike;
        bool missing;
        const char* name;
        const char* firstChannel;
        const char* secondChannel;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, false, false, "Sky Blue",             "100", "50.5"},
        {1, 2, true,  false, "Deep Red",             "150.0", "0.0"},
        {2, 4, false, true,  "Nowhere Ink",          "",    ""},
        {3, 0, false, true,  "CLICK HERE TO ADD INK", "",   ""},  // the placeholder ink
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(item(c.row)->type(), c.type) << c.row;
        EXPECT_EQ(item(c.row)->hasDoubleStrike(), c.doubleStrike) << c.row;
        EXPECT_EQ(item(c.row)->isMissing(), c.missing) << c.row;
        EXPECT_EQ(cell(c.row, 1).toString(), QString::fromLatin1(c.name)) << c.row;
        // The value 100 is shown without decimals, while 50.5, 150.0 and 0.0 carry one. Nowhere
        // Ink has four zeros in the text, yet its channel cells stay empty.
        EXPECT_EQ(cell(c.row, 4).toString(), QString::fromLatin1(c.firstChannel)) << c.row;
        EXPECT_EQ(cell(c.row, 5).toString(), QString::fromLatin1(c.secondChannel)) << c.row;
    }
    EXPECT_EQ(m_list->rowOfInk(item(1)->ink()), 1);
    // Only custom values can be edited in the channel cells.
    EXPECT_TRUE(m_list->flags(m_list->index(0, 4)) & Qt::ItemIsEditable);
    // Row 1 holds a measured conversion. Row 3 reports type 0 just as custom values do, so the
    // type alone does not make a channel cell editable.
    EXPECT_FALSE(m_list->flags(m_list->index(1, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m_list->flags(m_list->index(3, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m_list->flags(m_list->index(3, 1)) & Qt::ItemIsSelectable);
    // A name typed into the add row is taken, the placeholder ink notwithstanding.
    EXPECT_TRUE(m_list->flags(m_list->index(3, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(cell(3, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("CLICK HERE AND TYPE AN INK NAME, IF A MATCHING INK IS FOUND IT WILL BE ADDED AS AN "
                             "EXCEPTION."));
    // The measured double strike.
    EXPECT_EQ(cell(1, kDeltaE).toString(), QStringLiteral("DOUBLE STRIKE"));
    EXPECT_EQ(cell(1, kDeltaE, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(cell(1, kDeltaE, Qt::ToolTipRole).toString(),
              QStringLiteral("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). THE DELTA E VALUE CANNOT BE "
                             "CALCULATED.\nTHE DELTA E IS ACCORDING TO THE MEASUREMENT NOT THE PROFILE"));
    EXPECT_EQ(cell(1, kInfo).toString(), QStringLiteral("(MEASURED DELTA E)"));
    EXPECT_EQ(cell(2, 0, Qt::ToolTipRole).toString(),
              QStringLiteral("THE INK IS MISSING FROM THE DATABASE. THE EXCEPTION MUST BE EDITED OR DELETED BEFORE "
                             "SAVING THE COLOR STRATEGY."));
    // A missing ink gives exactly 0.0. For Sky Blue only bounds are checked, so the test does not
    // depend on the exact result of the colour calculation.
    EXPECT_DOUBLE_EQ(item(2)->deltaE(), 0.0);
    EXPECT_GE(item(0)->deltaE(), 0.0);
    EXPECT_LT(item(0)->deltaE(), 999.9);
}

TEST_F(ExceptionsListTest, ChannelEditsWriteCustomValuesOnlyWhenTheyChange)
{
    open(true);
    const QModelIndex first = m_list->index(0, 4);
    // 100.05 is only 0.05 away from the stored 100 and does not count as a change. The setter
    // still returns true, so its result does not tell whether the strategy was written.
    EXPECT_TRUE(m_list->setData(first, 100.05, Qt::EditRole));
    EXPECT_FALSE(m_model->editorModel->isModified());
    EXPECT_TRUE(m_list->setData(first, 60.0, Qt::EditRole));
    EXPECT_TRUE(m_model->editorModel->isModified());
    EXPECT_EQ(cell(0, 4).toString(), QStringLiteral("60.0"));
    // One slot per CMYK channel; the values are written through the raw pointer, so the vector
    // needs its full size beforehand.
    std::vector<double> stored(4, 0.0);
    ASSERT_TRUE(m_model->strategy()->exceptionValues(0, stored.data(), nullptr));
    // Cells work in per cent and the strategy in fractions, so the 60.0 typed above is stored as
    // 0.6.
    EXPECT_NEAR(stored[0], 0.6, 1e-9);
}

TEST_F(ExceptionsListTest, DropsTakeOnlyNewInksThatAreNotProfileInks)
{
    open(true);
    const InkModelPtr leaf = findOrCreateInkModel("Spot", "Leaf", false);
    const InkModelPtr profileInk = m_model->strategy()->profileInks().at(0);
    ASSERT_TRUE(leaf && profileInk);
    // Wraps inks as the mime data of a drag. Each call below uses the result as a temporary, which
    // lives until the end of the full expression, so the returned inks must not depend on it.
    const auto drag = [](std::initializer_list<InkModelPtr> inks) {
        ColorObjectKeyArray keys;
        for (const InkModelPtr& ink : inks)
            keys.push_back(makeColorObjectKey(ink));
        return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
    };
    // Sky Blue already has an exception and profileInk belongs to the output profile, which leaves
    // one of the three inks.
    const std::vector<InkModelPtr> taken = m_view->acceptableInks(drag({item(0)->ink(), profileInk, leaf}).get());
    ASSERT_EQ(taken.size(), 1u);
    // The ink has travelled through a key, so the objects are compared with isSameObject and not
    // by pointer.
    EXPECT_TRUE(taken.front()->isSameObject(*leaf));
    EXPECT_TRUE(m_view->acceptableInks(drag({item(0)->ink(), profileInk}).get()).empty());
}

// The add row is still there at row 3 when the strategy is read-only, only its text is gone. The
// custom values of row 0, editable in the first test, are locked as well.
TEST_F(ExceptionsListTest, ReadOnlyOffersNoAddTextAndNoEditing)
{
    open(false);
    EXPECT_EQ(cell(3, 1).toString(), QString());
    EXPECT_FALSE(m_list->flags(m_list->index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m_list->flags(m_list->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ExceptionsListTest, SearchKeepsTheAddRowAndSortingKeepsItLast)
{
    open(true);
    auto filter = boost::make_shared<ExceptionItemFilterDelegate>();
    EXPECT_TRUE(filter->isInactive());
    filter->searchText = QStringLiteral("nothing like it");
    EXPECT_FALSE(filter->accepts(item(0)));
    // The add row passes whatever the text is; otherwise a search would hide the cell in which new
    // inks are typed.
    EXPECT_TRUE(filter->accepts(item(3)));
    // Lower-case text finds "Sky Blue", so the search ignores case.
    filter->searchText = QStringLiteral("sky");
    EXPECT_TRUE(filter->accepts(item(0)));
    EXPECT_FALSE(filter->accepts(item(1)));

    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // A name, a channel value and delta E are sorted in both directions. Compared like an
        // ordinary row, the add row would come first in some of them.
        for (int column : {1, 4, kDeltaE}) {
            m_view->sortByColumn(column, order);
            // The qualified call returns the model the table displays, whose rows follow the
            // sorting. Row 3 is the last of four.
            const QAbstractItemModel* shown = m_view->QTableView::model();
            EXPECT_EQ(shown->index(3, 1).data().toString(), QStringLiteral("CLICK HERE TO ADD INK"))
                << column << " " << order;
        }
    }
}

// Works on the widget inside the editor, so that loading, the total label, the buttons and the
// message box take part.
class ExceptionsWidgetTest : public StrategiesTest::SectionEditorTest
{
protected:
    ExceptionsWidget* open(const std::string& text, bool editing = true)
    {
        openEditor("Offset CMYK", text, editing, 4);
        auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
        // The exceptions are loaded when their tab is activated; while it is hidden a reload can
        // stay pending and the list would be out of date.
        section->tabWidget()->setCurrentIndex(1);
        return section->exceptions();
    }
    // Names in displayed order, so rows removed by a search are absent and the add row is
    // included.
    static QStringList names(ExceptionsWidget* widget)
    {
        QStringList out;
        const QAbstractItemModel* shown = widget->listView()->QTableView::model();
        for (int row = 0; row < shown->rowCount(); ++row)
            out << shown->index(row, 1).data().toString();
        return out;
    }
    static QStringList titles(ExceptionsWidget* widget)
    {
        QStringList out;
        for (const auto& column : widget->listModel()->columns())
            out << column->title();
        return out;
    }
};

TEST_F(ExceptionsWidgetTest, LoadsTheExceptionsWithOneColumnPerChannelNotKeptForMc)
{
    // The mc line takes magenta out of the channel columns, leaving C, Y and K in columns 4, 5 and
    // 6.
    ExceptionsWidget* widget = open(std::string(kExceptions) + "mc=process/magenta\n");
    EXPECT_FALSE(widget->isReloadPending());
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Nowhere Ink", "CLICK HERE TO ADD INK"}));
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("TOTAL: 3 EXCEPTIONS"));
    const auto channel = [](const char* letter) {
        return QStringLiteral("% ") + QString::fromStdString(localizedInkAbbreviation(letter));
    };
    EXPECT_EQ(
        titles(widget).join(QLatin1Char('|')).toStdString(),
        QStringList({"", "INK", "INK BOOK", "USE", channel("C"), channel("Y"), channel("K"), "DELTA E", "INFO", ""})
            .join(QLatin1Char('|'))
            .toStdString());
    // The channel keeps its output-ink position after the skipped one.
    EXPECT_EQ(static_cast<ChannelColumnDelegate*>(widget->listModel()->columns()[5].get())->channelIndex, 2);
    // Sky Blue holds 100 50.5 0 0. Column 5 is Y with channel index 2 and shows 0.0; counting
    // columns from 4 would pick index 1 and show 50.5.
    EXPECT_EQ(widget->listModel()->index(0, 5).data().toString(), QStringLiteral("0.0"));
    EXPECT_EQ(widget->listModel()->index(0, 4).data().toString(), QStringLiteral("100"));
}

TEST_F(ExceptionsWidgetTest, TypedInksBecomeSelectedExceptionsBeforeTheAddRow)
{
    ExceptionsWidget* widget = open(kExceptions);
    QAbstractItemModel* list = widget->listModel().get();
    // A used ink is not taken again; the setter never reports a change itself.
    EXPECT_FALSE(list->setData(list->index(3, 1), QStringLiteral("Sky Blue"), Qt::EditRole));
    EXPECT_EQ(list->rowCount(), 4);
    EXPECT_FALSE(m_editor->model()->isModified());
    // Leaf is added although the setter returns false, so success has to be read from the rows,
    // the total and the strategy. Leaf takes row 3 and the add row moves to row 4.
    EXPECT_FALSE(list->setData(list->index(3, 1), QStringLiteral("Leaf"), Qt::EditRole));
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "Nowhere Ink", "Leaf", "CLICK HERE TO ADD INK"}));
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("TOTAL: 4 EXCEPTIONS"));
    const InkModelPtr leaf = widget->listModel()->itemAt(3)->ink();
    EXPECT_GE(m_editor->model()->strategy()->exceptionInkIndex(leaf), 0);
    EXPECT_TRUE(m_editor->model()->isModified());
    const QModelIndexList selected = widget->listView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 3);
}

TEST_F(ExceptionsWidgetTest, DeletingAsksFirstAndRemovesTheSelectedExceptions)
{
    ExceptionsWidget* widget = open(kExceptions);
    ConversionActionButton* button = widget->actionButton();
    EXPECT_TRUE(button->buttonAt(0)->isEnabled());
    EXPECT_FALSE(button->buttonAt(1)->isEnabled());
    ::StrategiesTest::selectShownRows(widget->listView(), {0, 1});
    EXPECT_TRUE(button->buttonAt(1)->isEnabled());
    struct Case
    {
        QMessageBox::StandardButton answer;
        int exceptionsLeft;
    };
    // The order matters: No has to keep all three exceptions and the selection, so that Yes can
    // then delete the same two rows and leave 3 - 2 = 1.
    const Case cases[] = {{QMessageBox::No, 3}, {QMessageBox::Yes, 1}};
    for (const Case& c : cases) {
        ::StrategiesTest::SeenBox box;
        ::StrategiesTest::answerNextMessageBox(box, c.answer);
        // The answer is arranged before the click, because the question is asked while this call
        // runs.
        widget->menus().onActionButtonClicked(1);
        EXPECT_EQ(box.text, QStringLiteral("ARE YOU SURE YOU WANT TO DELETE THE SELECTED EXCEPTIONS?"));
        EXPECT_EQ(m_editor->model()->strategy()->numExceptions(), c.exceptionsLeft);
    }
    EXPECT_EQ(names(widget), (QStringList{"Nowhere Ink", "CLICK HERE TO ADD INK"}));
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("TOTAL: 1 EXCEPTIONS"));
    EXPECT_TRUE(m_editor->model()->isModified());
}

TEST_F(ExceptionsWidgetTest, SearchAndFormulaChangesWorkOnTheLoadedList)
{
    ExceptionsWidget* widget = open(kExceptions);
    m_editor->show();
    widget->onSearchTextChanged(QStringLiteral("nothing like it"));
    QCoreApplication::processEvents();
    EXPECT_EQ(names(widget), QStringList{QStringLiteral("CLICK HERE TO ADD INK")});
    widget->onSearchTextChanged(QStringLiteral("RED"));
    QCoreApplication::processEvents();
    EXPECT_EQ(names(widget), (QStringList{"Deep Red", "CLICK HERE TO ADD INK"}));
    // Picks an index other than the current one, since a combo box signals only a real change.
    const int other = widget->deltaEFormulaComboBox()->currentIndex() == 0 ? 1 : 0;
    widget->deltaEFormulaComboBox()->setCurrentIndex(other);
    auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
    EXPECT_EQ(section->spotColorsModel()->deltaEFormula, widget->deltaEFormulaComboBox()->currentFormula());
}

TEST_F(ExceptionsWidgetTest, ReadOnlyTakesNoDropsAndHiddenChangesWaitForTheTab)
{
    ExceptionsWidget* widget = open(kExceptions, false);
    EXPECT_FALSE(widget->listView()->acceptDrops());
    ::StrategiesTest::selectShownRows(widget->listView(), {0});
    EXPECT_FALSE(widget->actionButton()->buttonAt(0)->isEnabled());
    EXPECT_FALSE(widget->actionButton()->buttonAt(1)->isEnabled());
    EXPECT_EQ(widget->listModel()->rowCount(), 4);
    // Not shown: a new strategy is loaded when the tab is next activated.
    m_editor->model()->strategyChanged();
    EXPECT_TRUE(widget->isReloadPending());
    // Called directly, as the editor is never shown here. The reload replaces the rows, so the
    // count stays at 4 and does not become 8.
    widget->activate();
    EXPECT_FALSE(widget->isReloadPending());
    EXPECT_EQ(widget->listModel()->rowCount(), 4);
}

// Only one-letter names are upper-cased: "c" becomes "% C", while "cyan" keeps its case.
TEST(ChannelColumnDelegate, TitlesUpperCaseOneLetterNames)
{
    const std::pair<const char*, const char*> cases[] = {{"c", "% C"}, {"K", "% K"}, {"cyan", "% cyan"}};
    for (const auto& c : cases) {
        ChannelColumnDelegate column(1, c.first);
        EXPECT_EQ(column.title(), QString::fromLatin1(c.second));
        EXPECT_EQ(column.alignment(), int(Qt::AlignRight));
        EXPECT_EQ(column.width(), 60);
        EXPECT_EQ(column.resizeMode(), 2);
        EXPECT_EQ(column.editTriggers(), 7);
        EXPECT_EQ(column.channelIndex, 1);
    }
}

// Without a widget around it the strip starts with its buttons disabled; the exceptions widget
// enables them from its own state.
TEST(ConversionActionButton, HasThreeNamedDisabledButtons)
{
    ConversionActionButton button(nullptr);
    const char* const names[] = {"CONVERSION ACTION BUTTON: PLUS BUTTON", "CONVERSION ACTION BUTTON: MINUS BUTTON",
                                 "CONVERSION ACTION BUTTON: ACTION BUTTON"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(button.buttonAt(i));
        EXPECT_EQ(button.buttonAt(i)->objectName(), QString::fromLatin1(names[i]));
        EXPECT_FALSE(button.buttonAt(i)->isEnabled());
    }
    // An index past the last button gives null, so callers can test the result.
    EXPECT_FALSE(button.buttonAt(3));
}

} // namespace
