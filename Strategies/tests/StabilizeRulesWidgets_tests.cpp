/*
 * Checks the ink rules of a strategy from the stored record through the model up to the list
 * widgets and dialogs. rules() writes a record into a new strategy and makes a model of it; a list
 * widget then edits its own copies of the rules, and applyRules() hands them back to the model.
 * The strategy changes only when a test writes the model's block back with
 * TCMS_ColTransfSetStabilizePar. Cells are addressed in the order of the list model, while the
 * view sorts its rows by ink. Dialogs, menus and message boxes block, so their answers are queued
 * before the call that opens them.
 */
#include "Strategies/StabilizeRulesWidgets.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include <functional>

namespace {

// Rule records as the stand-in stores them after the ink limit: a count and
// six fields per drop/force rule, then a count and five per pair.
class StabilizeRulesTest : public StrategiesTest::StrategiesTest
{
protected:
    // Builds a model over a new strategy with the given rules. A drop/force rule "0 2 0 10 1 90"
    // reads as kind 0, ink 2, drop off at 10 percent, force to solid on at 90. A pair "0 1 1 5 95"
    // reads as inks 0 and 1, enabled, from 5 to 95 percent. Lines in extra follow the record. The
    // counter keeps the strategy names apart.
    boost::shared_ptr<StabilizeRulesModel> rules(const std::string& stored, const std::string& extra = "")
    {
        m_strategy =
            addStrategy("Rules " + std::to_string(++m_count),
                        "type=2\nsource=\ndestination=Offset CMYK\nstabilizepar=0 2 0 " + stored + "\n" + extra);
        // An ASSERT would not compile here, since it returns without a value and this method has
        // to return a model.
        EXPECT_TRUE(m_strategy);
        return makeStabilizeRulesModel(m_strategy);
    }
    // Rows count in the list model's own order, which is the stored order and can differ from the
    // order in the view.
    static QVariant cell(StabilizeRulesListWidget& widget, int row, int column, int role = Qt::DisplayRole)
    {
        return widget.listModel()->index(row, column).data(role);
    }
    // Returns the model's own answer, so a test can tell a refused value from one that was
    // adjusted and stored.
    static bool setCell(StabilizeRulesListWidget& widget, int row, int column, const QVariant& value, int role)
    {
        return widget.listModel()->setData(widget.listModel()->index(row, column), value, role);
    }
    // Lists the entries a user could choose. Disabled entries stay in the box, so its count alone
    // would not tell them apart.
    static QStringList enabledEntries(const QComboBox* box)
    {
        QStringList out;
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        // If the box has some other kind of model, the cast gives null and every entry counts as
        // enabled.
        for (int i = 0; i < box->count(); ++i)
            if (!model || model->item(i)->isEnabled())
                out << box->itemText(i);
        return out;
    }
    // Runs fn on the next modal dialog of type D, then closes it with the button.
    template <class D>
    static void answerDialog(const std::function<void(D&)>& fn, const char* button)
    {
        // The timer fires inside the dialog's own event loop, so this has to be called before the
        // action that opens the dialog. fn is captured by value because answerDialog() has
        // returned by then.
        QTimer::singleShot(0, [fn, button] {
            // The cast gives null both for a dialog of another type and for no dialog at all.
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no rule dialog";
                // A dialog of the wrong type is closed here, as its event loop would otherwise
                // keep the test waiting.
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            fn(*dialog);
            // The button is found by its object name, not by its text. The template keyword is
            // needed because the type of dialog depends on D.
            dialog->template findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    }

    // The strategy behind the latest rules() call, kept so that a test can write the model's block
    // back to it.
    StrategyModelPtr m_strategy;
    int m_count = 0;
};

// The two tooltips for a rule that has no effect: the ink is outside the set, or it is in the set
// but switched off.
const char* const kNotInSet = "THE INK IS NOT PART OF THE INKSET OF THIS COLOR STRATEGY. THE RULE WILL NOT BE APPLIED.";
const char* const kSwitchedOff = "THE INK IS SWITCHED OFF IN THIS COLOR STRATEGY. THE RULE WILL NOT BE APPLIED.";

TEST_F(StabilizeRulesTest, ModelNamesTheInksAndReadsAndWritesTheRules)
{
    auto model = rules("2 1 9 1 4 0 80 0 2 0 10 1 90 1 0 1 1 5 95");
    // The four inks of the set come in ink order, followed by one name for all the others.
    const std::vector<std::string> names{"cyan", "magenta", "yellow", "black", "OTHER INKS"};
    EXPECT_EQ(model->inkNames(), names);
    int kind = -1;
    TCMS::InkSetInk ink{-1};
    EXPECT_TRUE(model->inkFromName("OTHER INKS", kind, ink));
    // "OTHER INKS" is no ink of the set: it has kind 1 and number 9, while named inks have kind 0.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(ink.ink, 9);
    EXPECT_TRUE(model->inkFromName("yellow", kind, ink));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ink.ink, 2);
    // Names match by exact case, and a failed lookup leaves the outputs alone: ink still holds the
    // 2 from "yellow".
    EXPECT_FALSE(model->inkFromName("Yellow", kind, ink));
    EXPECT_EQ(ink.ink, 2);

    const DropForceItems items = model->dropForceItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->inkName(), "OTHER INKS");
    EXPECT_EQ(items[1]->inkName(), "yellow");
    // This is the last field of the second rule, "0 2 0 10 1 90".
    EXPECT_DOUBLE_EQ(items[1]->rule.forceSolidPercentage, 90.0);
    ASSERT_EQ(model->avoidCombinationItems().size(), 1u);

    // Two rules for one ink are refused and leave the block as it was.
    const DropForceItems twice{items[1], items[1]};
    EXPECT_FALSE(model->validateDropForceItems(twice));
    EXPECT_FALSE(model->setDropForceItems(twice));
    EXPECT_TRUE(model->setDropForceItems({items[1]}));
    ASSERT_EQ(model->dropForceItems().size(), 1u);
    // The suggestion is the first ink without a rule.
    ASSERT_TRUE(model->suggestDropForceItem({items[1]}));
    // Yellow has the one rule given, so the search from the front stops at cyan.
    EXPECT_EQ(model->suggestDropForceItem({items[1]})->inkName(), "cyan");
    // Written back and read again, the block keeps the rules.
    ASSERT_EQ(TCMS_ColTransfSetStabilizePar(m_strategy->handle(), model->stabilizePar()), 0);
    EXPECT_TRUE(TCMS_StabilizeParEqual(TCMS_ColTransfGetStabilizePar(m_strategy->handle()), model->stabilizePar()));
}

// Rules stored before the strategy named its ink numbering keep the inks
// they named: the library's first numbers were 4 orange, 5 green, 6 violet.
TEST_F(StabilizeRulesTest, RulesOfAnEarlierStrategyKeepTheirInks)
{
    // clang-format off
    const struct { const char* extra; std::vector<int> inks; std::vector<int> pair; } cases[] = {
        {"",                           {5, 6, 8}, {5, 8}},
        {"stabilizeinknumbering=2\n", {4, 5, 6}, {4, 6}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The record names inks 4, 5 and 6 and the pair 4 with 6. Without a numbering line they
        // are read as first numbers and become 5, 6 and 8, so the pair becomes 5 with 8. With the
        // line set to 2 they stay as stored.
        auto model = rules("3 0 4 1 5 0 95 0 5 1 5 1 95 0 6 1 5 1 95 1 4 6 1 10 90", c.extra);
        std::vector<int> inks;
        for (const auto& item : model->dropForceItems())
            inks.push_back(item->rule.ink.ink);
        EXPECT_EQ(inks, c.inks) << c.extra;
        const auto pairs = model->avoidCombinationItems();
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ((std::vector<int>{pairs[0]->rule.ink1.ink, pairs[0]->rule.ink2.ink}), c.pair) << c.extra;
        // Written back, the rules carry today's numbers and say so.
        ASSERT_EQ(TCMS_ColTransfSetStabilizePar(m_strategy->handle(), model->stabilizePar()), 0);
        // Equality shows that the second read does not convert again: a green stored as 6 would
        // otherwise move on to 8.
        EXPECT_TRUE(TCMS_StabilizeParEqual(TCMS_ColTransfGetStabilizePar(m_strategy->handle()), model->stabilizePar()));
    }
}

TEST_F(StabilizeRulesTest, DropForceCellsClampInPlaceEditsAndGreyRulesThatAreOff)
{
    auto model = rules("1 0 1 0 5 0 95 0");
    DropForceStabilizeRulesWidget widget(nullptr, model, false);
    ASSERT_EQ(widget.listModel()->rowCount(), 1);
    // The percentage stays visible while its part is off, whereas the edit value below is "-" to
    // show that no limit is active.
    EXPECT_EQ(cell(widget, 0, 2).toString(), QStringLiteral("5.0%"));
    EXPECT_EQ(cell(widget, 0, 2, Qt::EditRole).toString(), QStringLiteral("-"));
    EXPECT_EQ(cell(widget, 0, 0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(cell(widget, 0, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    // 130 is Qt::AlignRight (2) plus Qt::AlignVCenter (128).
    EXPECT_EQ(cell(widget, 0, 2, Qt::TextAlignmentRole).toInt(), 130);
    const std::vector<std::pair<QString, int>> headers{
        {"", 30}, {"INK", 120}, {"DROP IF LOWER THAN", 120}, {"FORCE TO SOLID IF HIGHER THAN", 170}, {"", 20}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(widget.listModel()->headerData(c, Qt::Horizontal).toString(), headers[std::size_t(c)].first) << c;
        EXPECT_EQ(widget.listModel()->columns()[std::size_t(c)]->width(), headers[std::size_t(c)].second) << c;
    }

    // A value typed into a cell and the value the rule then holds.
    struct Case
    {
        int column;
        double entered;
        double stored;
    };
    // clang-format off
    const Case cases[] = {
        {2, 40, 25}, {2, 25, 25}, {2, 3, 3},
        {3, 60, 75}, {3, 75, 75}, {3, 98, 98},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Typing keeps the drop limit at 25 or less and the solid limit at 75 or more, so 40
        // becomes 25 and 60 becomes 75, while 25 and 75 themselves pass. It also switches the
        // edited part on: the edit value is now a number and no longer "-".
        EXPECT_TRUE(setCell(widget, 0, c.column, c.entered, Qt::EditRole));
        EXPECT_DOUBLE_EQ(cell(widget, 0, c.column, Qt::EditRole).toDouble(), c.stored) << c.column << " " << c.entered;
    }
    // A value that is no percentage is refused outright and not pulled to the limit as 40 was.
    EXPECT_FALSE(setCell(widget, 0, 2, 140.0, Qt::EditRole));
    EXPECT_EQ(cell(widget, 0, 0, Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // The box switches both parts together.
    EXPECT_TRUE(setCell(widget, 0, 0, int(Qt::Unchecked), Qt::CheckStateRole));
    // The item is shared with the widget, so the checks below see changes made through the cells
    // after this line.
    const auto item = widget.currentItems().front();
    EXPECT_FALSE(item->rule.drop || item->rule.forceSolid);
    EXPECT_TRUE(setCell(widget, 0, 0, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(item->rule.drop && item->rule.forceSolid);
    // Nothing reaches the model until the list is applied.
    EXPECT_FALSE(model->dropForceItems().front()->rule.drop);
    EXPECT_TRUE(widget.applyRules());
    EXPECT_TRUE(model->dropForceItems().front()->rule.drop);
}

TEST_F(StabilizeRulesTest, InkCellsWarnAboutInksOutsideTheSetOrSwitchedOff)
{
    // "Other inks", green outside the CMYK set, and black switched off.
    auto model = rules("3 1 9 1 5 1 95 0 5 1 5 1 95 0 3 1 5 1 95 0", "mc=process/black\n");
    // Green is stored as 5 because the record has no numbering line and is therefore read under
    // the first numbers. The "mc" line switches black off.
    DropForceStabilizeRulesWidget widget(nullptr, model, false);
    ASSERT_EQ(widget.listModel()->rowCount(), 3);
    struct Case
    {
        int row;
        const char* toolTip;
        bool icon;
    };
    // The rows are in stored order: other inks, green, black. "Other inks" belongs to no single
    // ink of the set, so it carries no warning.
    const Case cases[] = {{2, kSwitchedOff, true}, {1, kNotInSet, true}, {0, "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(cell(widget, c.row, 1, Qt::ToolTipRole).toString(), QString::fromLatin1(c.toolTip)) << c.row;
        EXPECT_EQ(cell(widget, c.row, 1, RightPixmapRole).isValid(), c.icon) << c.row;
    }
    // The view shows the rows by ink, "other inks" last.
    EXPECT_EQ(::StrategiesTest::shownRows(widget.listView()->QTableView::model(), 2),
              (std::vector<std::string>{"|black", "|green", "|OTHER INKS"}));
}

TEST_F(StabilizeRulesTest, AddingStopsWhenEveryInkHasARuleAndTheDialogKeepsItsValues)
{
    auto model = rules("0");
    DropForceStabilizeRulesWidget widget(nullptr, model, false);
    QStringList seenEnabled;
    // Five rounds cover the four inks and "other inks". Each dialog opens on a suggested ink that
    // has no rule yet, so pressing OK is enough to use up one name.
    for (int n = 0; n < 5; ++n) {
        answerDialog<DropForceRuleDialog>(
            [&seenEnabled, n](DropForceRuleDialog& dialog) {
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ADD RULE"));
                // In the fifth round the four named inks have rules, so one entry is left to
                // choose.
                if (n == 4)
                    seenEnabled = enabledEntries(dialog.inkComboBox());
                // 40 lies above the 25 that an edit in the cell would allow.
                dialog.dropSpinBox()->setValue(40);
            },
            "OK");
        widget.addRule();
    }
    EXPECT_EQ(seenEnabled, QStringList{QStringLiteral("OTHER INKS")});
    ASSERT_EQ(widget.currentItems().size(), 5u);
    // The dialog stores what it is given, without the in-place limits.
    EXPECT_DOUBLE_EQ(widget.currentItems().front()->rule.dropPercentage, 40.0);

    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    // With no ink left, the sixth attempt shows a message in place of the dialog.
    widget.addRule();
    EXPECT_EQ(box.title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(box.text, QStringLiteral("RULES ARE ALREADY SET FOR EVERY INK. PLEASE EDIT THE EXISTING RULES."));

    ::StrategiesTest::selectShownRows(widget.listView(), {0});
    EXPECT_TRUE(widget.editButton()->isEnabled());
    widget.removeSelectedRules();
    EXPECT_EQ(widget.currentItems().size(), 4u);
    // Removing the selected row leaves no selection, so there is nothing to edit.
    EXPECT_FALSE(widget.editButton()->isEnabled());
}

// Reads the next ink menu ("name", "-name" disabled, "*name" checked) and
// chooses the entry given, or closes it; opened tells whether one opened.
void answerInkMenu(QStringList& offered, bool& opened, const QString& choice)
{
    // The references are used when the timer fires, so the caller's variables have to live until
    // events have been processed. The choice is copied.
    QTimer::singleShot(0, [&offered, &opened, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Checked is tested before enabled, so the current ink gets "*" whichever way it is
            // enabled. The parentheses make the mark a prefix to the text.
            offered << (action->isChecked() ? "*" : action->isEnabled() ? "" : "-") + action->text();
            if (action->text() == choice)
                chosen = action;
        }
        // Closing first lets the menu's event loop end. The action is then triggered directly,
        // which needs no mouse event, and a null choice just closes the menu.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

TEST_F(StabilizeRulesTest, InkMenuOffersFreeInksAndResortsAfterAChoice)
{
    // cyan and yellow on, magenta off.
    auto model = rules("3 0 0 1 5 1 95 0 2 1 5 1 95 0 1 0 5 0 95 0");
    DropForceStabilizeRulesWidget widget(nullptr, model, false);
    // The qualified call gets the model Qt displays, whose rows are sorted by ink: cyan, magenta,
    // yellow. listModel() would give the stored order, with magenta last.
    QAbstractItemModel* shown = widget.listView()->QTableView::model();
    // Calls the slot with a made-up event. The index names the cell, so the position in the event
    // does not have to match it.
    const auto doubleClick = [&](int row, int column, Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), button, button, Qt::NoModifier);
        widget.onItemDoubleClicked(shown->index(row, column), &event);
    };
    struct Case
    {
        int row;
        int column;
        Qt::MouseButton button;
        bool opens;
    };
    // clang-format off
    const Case cases[] = {
        {0, 1, Qt::RightButton, false},
        {1, 1, Qt::LeftButton,  false},  // magenta's rule is off
        {0, 2, Qt::LeftButton,  false},  // not the ink column
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts as true so that a false afterwards proves the timer ran and found no menu.
        bool opened = true;
        QStringList offered;
        answerInkMenu(offered, opened, QString());
        doubleClick(c.row, c.column, c.button);
        // When no menu opens, no inner event loop runs the timer. It has to fire here, before the
        // variables it refers to go out of scope.
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opens) << c.row << " " << c.column;
    }
    bool opened = false;
    QStringList offered;
    answerInkMenu(offered, opened, QStringLiteral("black"));
    doubleClick(0, 1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened);
    // Magenta is not free although its rule is off: having a rule is what blocks an ink, not
    // whether the rule is active. Cyan is checked as the row's own ink.
    EXPECT_EQ(offered, (QStringList{"*cyan", "-magenta", "-yellow", "black", "OTHER INKS"}));
    // The rule keeps its place in the list itself; only the view sorts it elsewhere.
    EXPECT_EQ(widget.currentItems().front()->inkName(), "black");
    // Rows are sorted by ink number and not by name: magenta is 1, yellow 2 and black 3, so black
    // moves from the first row to the last.
    EXPECT_EQ(::StrategiesTest::shownRows(shown, 2), (std::vector<std::string>{"|magenta", "|yellow", "|black"}));
}

TEST_F(StabilizeRulesTest, DuplicateRulesAreRefusedWithAWarning)
{
    // Both rules are for ink 1, magenta, and a second rule for an ink counts as a duplicate even
    // when its values are the same.
    auto model = rules("2 0 1 1 5 1 95 0 1 1 5 1 95");
    DropForceStabilizeRulesWidget widget(nullptr, model, false);
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    EXPECT_FALSE(widget.applyRules());
    EXPECT_EQ(box.text, QStringLiteral("THERE ARE MULTIPLE RULES SPECIFIED FOR THE SAME INKS. PLEASE REMOVE THE "
                                       "DUPLICATE RULES AND TRY AGAIN."));
    // Both rules stay in the list, so the user can decide which one to remove.
    EXPECT_EQ(widget.currentItems().size(), 2u);
}

TEST_F(StabilizeRulesTest, ShowOnlyHidesTheButtonsAndDisablesTheLists)
{
    auto model = rules("0 0");
    DropForceStabilizeRulesWidget drop(nullptr, model, true);
    AvoidStabilizeRulesWidget avoid(nullptr, model, true);
    // The element type is spelled out because the two pointers have different types and a plain
    // braced list could not deduce a common one.
    for (StabilizeRulesListWidget* widget : std::initializer_list<StabilizeRulesListWidget*>{&drop, &avoid}) {
        EXPECT_TRUE(widget->plusMinusButton()->isHidden());
        EXPECT_TRUE(widget->editButton()->isHidden());
        EXPECT_FALSE(widget->listView()->isEnabled());
    }
}

TEST_F(StabilizeRulesTest, AvoidDialogKeepsPairsUniqueAndWarnsAboutSwitchedOffInks)
{
    // cyan with magenta is taken; black is switched off.
    auto model = rules("0 1 0 1 1 10 90", "mc=process/black\n");
    AvoidStabilizeRulesWidget widget(nullptr, model, false);
    ASSERT_EQ(widget.currentItems().size(), 1u);
    EXPECT_EQ(cell(widget, 0, 1).toString(), QStringLiteral("cyan"));
    EXPECT_EQ(cell(widget, 0, 2).toString(), QStringLiteral("magenta"));
    // Cell edits are stored unchanged.
    EXPECT_TRUE(setCell(widget, 0, 3, 30.0, Qt::EditRole));
    EXPECT_TRUE(setCell(widget, 0, 4, 50.0, Qt::EditRole));
    // The dialog would raise 50 to 75, as shown further down, but the cell keeps what was typed.
    EXPECT_DOUBLE_EQ(widget.currentItems().front()->rule.toPercentage, 50.0);

    // The empty last argument means there is no rule to edit, so the dialog adds one. The items
    // passed before it decide which pairs are taken.
    AvoidCombinationRuleDialog dialog(model, widget.currentItems(), {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ADD RULE"));
    // The suggestion: cyan with yellow.
    EXPECT_EQ(dialog.firstInkComboBox()->currentText(), QStringLiteral("cyan"));
    // Cyan with magenta has a rule already, so the next partner for cyan is yellow.
    EXPECT_EQ(dialog.secondInkComboBox()->currentText(), QStringLiteral("yellow"));
    // Each box blocks the ink chosen in the other one and any ink that would repeat a listed pair.
    // Beside cyan that rules out cyan and magenta; beside yellow, in the first box, it rules out
    // yellow alone.
    EXPECT_EQ(enabledEntries(dialog.secondInkComboBox()), (QStringList{"yellow", "black"}));
    EXPECT_EQ(enabledEntries(dialog.firstInkComboBox()), (QStringList{"cyan", "magenta", "black"}));
    EXPECT_EQ(dialog.rangeText()->text(), QStringLiteral("THE INKS ARE NEVER COMBINED IF BOTH INKS HAVE A PERCENTAGE "
                                                         "BETWEEN 10 PERCENT AND 90 PERCENT."));
    EXPECT_FALSE(dialog.warning()->hasWarning());
    dialog.fromSpinBox()->setValue(12.5);
    dialog.toSpinBox()->setValue(100);
    // Percentages drop a needless decimal: 12.5 keeps it and 100 has none.
    EXPECT_TRUE(dialog.rangeText()->text().contains(QStringLiteral("BETWEEN 12.5 PERCENT AND 100 PERCENT")));
    // The spin boxes keep to their sides of the range.
    dialog.fromSpinBox()->setValue(40);
    dialog.toSpinBox()->setValue(50);
    // The lower bound may not go above 25 nor the upper one below 75, so 40 and 50 are pulled back
    // and the range cannot turn round.
    EXPECT_DOUBLE_EQ(dialog.fromSpinBox()->value(), 25.0);
    EXPECT_DOUBLE_EQ(dialog.toSpinBox()->value(), 75.0);

    // Blocked entries keep their place in the box, so index 3 is black, the fourth ink.
    dialog.secondInkComboBox()->setCurrentIndex(3);
    EXPECT_EQ(dialog.warning()->label()->text(),
              QStringLiteral("THE INK black IS TURNED OFF IN THE STRATEGY. THE RULE CAN BE SET BUT WILL NOT BE APPLIED "
                             "AS A RESULT."));
    // The rule can be read without running the dialog. It comes out enabled although black is off,
    // since the warning informs and does not forbid.
    const auto made = dialog.item();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->rule.ink1.ink, 0);
    EXPECT_EQ(made->rule.ink2.ink, 3);
    EXPECT_TRUE(made->rule.enabled);

    // Editing the existing rule is not restricted by itself.
    AvoidCombinationRuleDialog edit(model, widget.currentItems(), widget.currentItems().front());
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("EDIT RULE"));
    EXPECT_EQ(edit.secondInkComboBox()->currentText(), QStringLiteral("magenta"));
    // The pair being edited does not count as taken, so magenta can be chosen here, unlike in the
    // add dialog above.
    EXPECT_EQ(enabledEntries(edit.secondInkComboBox()), (QStringList{"magenta", "yellow", "black"}));
}

TEST_F(StabilizeRulesTest, AvoidPlusButtonFollowsTheLibrarysSuggestions)
{
    // Every pair of the four inks has a rule.
    auto model = rules("0 6 0 1 1 0 100 0 2 1 0 100 0 3 1 0 100 1 2 1 0 100 1 3 1 0 100 2 3 1 0 100");
    // Four inks make 4 * 3 / 2 = 6 pairs, and the record holds all of them.
    AvoidStabilizeRulesWidget widget(nullptr, model, false);
    // Looks the button up on each call, so every check sees its present state.
    const auto plus = [&widget] { return widget.plusMinusButton()->buttonAt(0)->isEnabled(); };
    EXPECT_TRUE(plus());
    answerDialog<AvoidCombinationRuleDialog>([](AvoidCombinationRuleDialog&) {}, "CANCEL");
    // The button starts enabled even with all pairs taken. Its state is worked out again by this
    // call, and it goes off although the dialog was cancelled.
    widget.addRule();
    EXPECT_FALSE(plus());
    ::StrategiesTest::selectShownRows(widget.listView(), {5});
    widget.removeSelectedRules();
    EXPECT_TRUE(plus());
    // Six pairs less the one removed, which also shows that the cancelled dialog added nothing.
    EXPECT_EQ(widget.currentItems().size(), 5u);
    // Unchecking greys the row.
    EXPECT_TRUE(setCell(widget, 0, 0, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(cell(widget, 0, 3, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_TRUE(widget.applyRules());
    // Unchecking a pair keeps it in the list and stores it as disabled.
    EXPECT_FALSE(model->avoidCombinationItems().front()->rule.enabled);
}

TEST_F(StabilizeRulesTest, RulesDialogWritesTheListsOnlyWhenBothAreAccepted)
{
    // Two rules for magenta make the first accept() fail.
    auto model = rules("2 0 1 1 5 1 95 0 1 1 5 1 95 0");
    StabilizeRulesDialog dialog(nullptr, model, false);
    ASSERT_TRUE(dialog.dropForceRules());
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    // Changes a setting outside the lists, to see whether a refused accept() still lets it
    // through.
    dialog.maxNrInksCheckBox()->setChecked(true);
    dialog.accept();
    EXPECT_TRUE(box.shown);
    // Refused: the limit was not written either.
    EXPECT_FALSE(model->isMaxNrInksEnabled());
    ::StrategiesTest::selectShownRows(dialog.dropForceRules()->listView(), {0});
    // Taking away one of the two duplicates is enough for the list to be accepted.
    dialog.dropForceRules()->removeSelectedRules();
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The box was ticked before the refusal and not touched since, so the dialog kept the choice
    // and writes it together with the lists.
    EXPECT_TRUE(model->isMaxNrInksEnabled());
    EXPECT_EQ(model->dropForceItems().size(), 1u);
}

} // namespace
