/*
 * Tests the buttons for adding, removing and further actions on gamut-check strategies, and the
 * dialog that asks before strategies are added. Clicks are made in code, and the signals they
 * cause are counted by SignalCounts. The drop-down menu and the dialog each hold the caller in an
 * event loop of their own, so a timer started beforehand looks at them and ends them from inside
 * that loop.
 */
#include "View/GamutCheckStrategiesActionButton.h"

#include "GamutCheckStrategiesFixture.h"

#include "AppServices/InkSetNames.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

namespace {

// Counts the signals of one button set. The slots capture this, so an instance has to stay where
// it was built and must not be moved.
struct SignalCounts
{
    int addByProfile = 0, clear = 0, add = 0, remove = 0;
    // Scoped connections disconnect when the counter is destroyed, so no slot is left pointing at
    // it.
    std::vector<boost::signals2::scoped_connection> connections;

    explicit SignalCounts(GamutCheckStrategiesActionButton& b)
    {
        connections.emplace_back(b.addByDestinationProfileRequested.connect([this] { ++addByProfile; }));
        connections.emplace_back(b.clearRequested.connect([this] { ++clear; }));
        connections.emplace_back(b.addRequested.connect([this] { ++add; }));
        connections.emplace_back(b.removeRequested.connect([this] { ++remove; }));
    }
};

// Clicks button 2 and, once the menu is open, records its entries and where
// it opened, then triggers the entry at triggerIndex (or closes it for -1).
struct MenuRun
{
    // Entry texts in menu order.
    QStringList entries;
    // Global coordinates, since a popup menu is a window of its own.
    QPoint position;
};

// Relies on click() staying inside the menu's event loop until the menu closes. The timer fires in
// that loop, fills run and closes the menu, and only then does the function return.
MenuRun openMenu(GamutCheckStrategiesActionButton& button, int triggerIndex)
{
    MenuRun run;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null until the popup is on screen; the timer then simply tries again at the next tick.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the entry is triggered, so that events handled during the slot cannot
        // enter this code a second time.
        poll.stop();
        for (QAction* a : menu->actions())
            run.entries << a->text();
        run.position = menu->pos();
        // The index must be below the number of entries; a negative one picks none.
        if (triggerIndex >= 0)
            menu->actions().at(triggerIndex)->trigger();
        // Triggering an action in code does not close its menu. Without this call the click would
        // never return.
        menu->close();
    });
    // Has to run before the click, which blocks.
    poll.start();
    button.buttonAt(2)->click();
    return run;
}

} // namespace

TEST(GamutCheckStrategiesActionButton, HasPlusMinusAndActionsButtonsWithNamesAndTips)
{
    GamutCheckStrategiesActionButton button(nullptr);
    // clang-format off
    const struct { const char* name; const char* tip; } expected[] = {
        {"MAPPING ACTION BUTTON: PLUS INK BUTTON", "ADD STRATEGY"},
        {"MAPPING ACTION BUTTON: MINUS BUTTON",    "DELETE STRATEGY"},
        {"IMPORTING INKS FROM A JOB",              "ACTIONS"},
    };
    // clang-format on
    ASSERT_EQ(button.buttonSet()->count(), 3);
    // The count was asserted first because buttonAt is indexed here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(button.buttonAt(i)->objectName(), QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(button.buttonAt(i)->toolTip(), QString::fromLatin1(expected[i].tip)) << i;
        EXPECT_FALSE(button.buttonAt(i)->icon().isNull()) << i;
    }
    // The minus button starts enabled, although nothing has told it of a list or a selection.
    EXPECT_TRUE(button.buttonAt(1)->isEnabled());
    // Both actions exist from the start, before the menu has been opened once.
    EXPECT_EQ(button.addByDestinationProfileAction()->text(),
              QStringLiteral("ADD ALL STRATEGIES THAT HAVE A CERTAIN DESTINATION PROFILE..."));
    EXPECT_EQ(button.clearAction()->text(), QStringLiteral("CLEAR ALL STRATEGIES IN THE LIST"));
}

TEST(GamutCheckStrategiesActionButton, PlusAndMinusAskToAddAndRemove)
{
    GamutCheckStrategiesActionButton button(nullptr);
    SignalCounts counts(button);
    button.buttonAt(0)->click();
    EXPECT_EQ(counts.add, 1);
    button.buttonAt(1)->click();
    EXPECT_EQ(counts.remove, 1);
    // Indexes outside 0 to 2 must be ignored, so the total stays at the 2 from the clicks above.
    // Index 2 itself is left out, as it would open the menu and block.
    button.onButtonClicked(3);
    button.onButtonClicked(-1);
    EXPECT_EQ(counts.add + counts.remove + counts.clear + counts.addByProfile, 2);
}

TEST(GamutCheckStrategiesActionButton, DropDownOpensBelowTheButtonWithTheTwoActions)
{
    GamutCheckStrategiesActionButton button(nullptr);
    // The button must be on screen for its global position to be comparable with that of the menu.
    button.show();
    SignalCounts counts(button);
    const QStringList both{QStringLiteral("ADD ALL STRATEGIES THAT HAVE A CERTAIN DESTINATION PROFILE..."),
                           QStringLiteral("CLEAR ALL STRATEGIES IN THE LIST")};

    const MenuRun first = openMenu(button, 0);
    EXPECT_EQ(first.entries, both);
    // QRect::bottomLeft() is the last pixel inside the rectangle. For a button at 0, 0 of size 20
    // x 20 it is 0, 19, so adding 1, 1 puts the menu at 1, 20, just below the button.
    EXPECT_EQ(first.position, button.mapToGlobal(button.buttonGeometry(2).bottomLeft() + QPoint(1, 1)));
    EXPECT_EQ(counts.addByProfile, 1);
    EXPECT_EQ(counts.clear, 0);

    // Rebuilt on each opening: still exactly the two.
    const MenuRun second = openMenu(button, 1);
    EXPECT_EQ(second.entries, both);
    EXPECT_EQ(counts.addByProfile, 1);
    EXPECT_EQ(counts.clear, 1);
    // Opening the menu must not be mistaken for a click on plus or minus.
    EXPECT_EQ(counts.add + counts.remove, 0);
}

class GCStrategiesConfirmationDialogTest : public GamutCheckStrategiesFixture
{
protected:
    void SetUp() override
    {
        GamutCheckStrategiesFixture::SetUp();
        // The spot strategy appears twice, so that merging duplicates or sorting the list would
        // show.
        strategies = {spot, offset, spot};
    }
    void TearDown() override
    {
        // Released before the base class takes down the settings the strategies belong to.
        strategies.clear();
        GamutCheckStrategiesFixture::TearDown();
    }
    std::vector<StrategyModelPtr> strategies;
};

TEST_F(GCStrategiesConfirmationDialogTest, ListsTheStrategiesWithTheirInkSetsOnWhite)
{
    GCStrategiesConfirmationDialog dialog(nullptr, strategies);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    QStringList titles;
    QWidget* panel = nullptr;
    // Labels are told apart by their parent: the question sits directly in the dialog, the
    // strategy lines in a panel within it. The panel is found through its labels and stays null if
    // there are none.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->parentWidget() == &dialog)
            titles << label->text();
        else
            panel = label->parentWidget();
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("DO YOU WANT TO ADD THE FOLLOWING STRATEGIES TO GAMUT CHECK?")});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->styleSheet(), QStringLiteral("background-color:white;"));
    QStringList lines, expected;
    for (QLabel* label : panel->findChildren<QLabel*>())
        lines << label->text();
    for (const StrategyModelPtr& s : strategies)
        expected << QStringLiteral("%1 (%2)").arg(QString::fromStdString(s->name()),
                                                  QString::fromStdString(inkSetName(s->inkSetNumber(), 1)));
    // Compares order as well as text.
    EXPECT_EQ(lines, expected);
    // Three lines for three entries, the repeated strategy included.
    EXPECT_EQ(panel->findChildren<QLabel*>().size(), 3);
}

TEST_F(GCStrategiesConfirmationDialogTest, NamesTheInkSetOfTheInksAStrategyReallyUses)
{
    // Without its last ink the offset strategy separates into the others.
    const std::vector<InkModelPtr> inks = offset->profileInks();
    ASSERT_FALSE(inks.empty());
    ASSERT_TRUE(offset->setInksForMC({inks.back()}, false, nullptr));
    // If both numbers were equal, the test could not tell which of them the dialog used.
    ASSERT_NE(offset->strategyInkSetNumber(), offset->inkSetNumber());

    GCStrategiesConfirmationDialog dialog(nullptr, {offset});
    QStringList lines;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->parentWidget() != &dialog)
            lines << label->text();
    EXPECT_EQ(lines, QStringList{QStringLiteral("%1 (%2)").arg(
                         QString::fromStdString(offset->name()),
                         QString::fromStdString(inkSetName(offset->strategyInkSetNumber(), 1)))});
}

TEST_F(GCStrategiesConfirmationDialogTest, OkAcceptsAndCancelOrClosingRejects)
{
    // clang-format off
    const struct { const char* button; int result; } cases[] = {
        {"GC CONFIRMATION OK BUTTON",     QDialog::Accepted},
        {"GC CONFIRMATION CANCEL BUTTON", QDialog::Rejected},
        {nullptr,                         QDialog::Rejected},
    };
    // clang-format on
    for (const auto& c : cases) {
        GCStrategiesConfirmationDialog dialog(nullptr, strategies);
        // A zero timer fires once exec() has started its event loop, when the dialog is already
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_EQ(shown, &dialog);
            // The case without a button name closes the window instead, which has to count as a
            // refusal.
            if (c.button)
                dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
            else
                dialog.close();
        });
        // Blocks until the timer's slot has ended the dialog.
        EXPECT_EQ(dialog.exec(), c.result) << (c.button ? c.button : "closed");
    }
}
