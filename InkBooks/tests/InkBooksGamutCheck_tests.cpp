// CHECK GAMUT and GAMUT CHECK of the ink-book explorers, and drops on their
// gamut buttons: the strategies chosen by the user (or dropped) and the inks
// of the selection (or dropped) open the strategies' gamut check.
#include "InkBooks/InkBooksCommands.h"
#include "InkBooks/InkBookCommands.h"
#include "InkBooks/InkBookBars.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksOfBookViews.h"
#include "InkBooks/tests/ExplorerWindowTest.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/LibraryController.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/StrategyModel.h"
#include "Strategies/ModuleInitialisers.h"
#include "Strategies/StrategiesExplorerController.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "View/GamutActionButton.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InkBooksGamutCheckTest : public ExplorerWindowTest
{
protected:
    // The base fixture is set up first, then the strategies module is initialised. It must answer
    // true, because these tests look up the strategies section's explorer in the window. A fatal
    // failure here makes gtest skip the test body.
    void SetUp() override
    {
        ExplorerWindowTest::SetUp();
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Strategies__());
    }
    // Objects released with deleteLater() wait for an event loop that no longer runs at this
    // point, so their deferred deletions are delivered by hand after the compare control is
    // destroyed.
    void cleanUp() override
    {
        InksCompareControl::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sets window, which gamutCheck(), select()'s callers and enabled() depend on, so a test calls
    // this before any of them. The result is null when the section's explorer has another type,
    // hence the ASSERT_NE after each call. The list view is chosen so that select() finds objects
    // as rows.
    InkBooksExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer =
            dynamic_cast<InkBooksExplorerController*>(window->libraryController()->sectionExplorer(InkBooksSection));
        if (explorer && window->currentContext() != explorer)
            window->activateContext(explorer);
        if (explorer)
            explorer->onViewTypeChosen(ViewType::List);
        return explorer;
    }
    // Looks the controller up afresh on each call. It is null when the strategies section has no
    // explorer of the expected type, and window must already be set by open().
    StrategyGamutCheckController* gamutCheck() const
    {
        auto* strategies = dynamic_cast<StrategiesExplorerController*>(
            window->libraryController()->sectionExplorer(StrategiesSection));
        return strategies ? strategies->gamutCheck() : nullptr;
    }
    static InkBookModelPtr book(const std::string& name)
    {
        return colorObjectDatabaseModel()->inkBooks()->findInkBook(name);
    }
    static std::vector<std::string> inkNames(const std::vector<InkModelPtr>& inks)
    {
        std::vector<std::string> names;
        // The book name is put in front, as in "Spot/Leaf", so that inks of the same name in two
        // books stay distinct. The order of the input is kept, which lets a comparison check order
        // as well as content.
        for (const auto& ink : inks)
            names.push_back(ink->bookName() + "/" + ink->inkName());
        return names;
    }
    static std::vector<std::string> strategyNames(const std::vector<StrategyModelPtr>& strategies)
    {
        std::vector<std::string> names;
        for (const auto& s : strategies)
            names.push_back(s->strategyName());
        return names;
    }
    // Replaces the selection, adding the objects in the order given rather than in row order. An
    // object that no row shows is skipped without a failure, and an empty list just clears the
    // selection.
    void select(InkBooksExplorerController* explorer, const std::vector<ColorObjectModelPtr>& objects)
    {
        QAbstractItemView* view = explorer->itemView();
        view->selectionModel()->clearSelection();
        for (const auto& object : objects) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const auto item = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
                // Matching goes by isSameObject() rather than by pointer. The Select flag adds to
                // what earlier passes selected; a clearing flag here would leave just the last
                // object.
                if (item && item->colorObject()->isSameObject(*object))
                    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
        // The action states are refreshed explicitly, so that enabled() reads them for the new
        // selection.
        explorer->updateWindowActions();
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }

    // Answers the next strategy selector: picks the named strategies in the
    // first section that lists them (none: cancels) and notes its message.
    void answerSelector(const std::vector<std::string>& names)
    {
        // The zero timer fires once an event loop runs, which is the selector's own loop when the
        // command opens it. So this is called just before the command, with no event processing in
        // between, or the callback runs too early and reports that there is no selector. The names
        // are captured by value because the callback outlives this call.
        QTimer::singleShot(0, [this, names] {
            auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no strategy selector";
                return;
            }
            selectorMessage = dialog->messageLabel()->text();
            // An empty list is a wanted cancel and adds no failure. Names that cannot be found do
            // add one, but the dialog is still rejected, since an open modal dialog would keep the
            // triggering call from returning.
            if (names.empty() || !pick(dialog, names)) {
                if (!names.empty())
                    ADD_FAILURE() << "the selector lists none of the strategies";
                dialog->reject();
                return;
            }
            dialog->accept();
        });
    }
    // Goes through the sections in order and stops at the first one that holds at least one of the
    // names. Names spread over two sections are therefore not all picked. False means that no
    // section listed any, or that there were no contents.
    static bool pick(ColorObjectsSelectorDialog* dialog, const std::vector<std::string>& names)
    {
        ColorObjectsSelectorView* view = dialog->selectorView();
        const auto contents = view->contents();
        for (int section = 0; contents && section < contents->numChildren(); ++section) {
            if (const auto collection = contents->childCollection(section))
                view->sectionList()->selectSection(collection);
            // Pending events are run after the section change and before the rows of the item list
            // are read.
            QCoreApplication::processEvents();
            ColorObjectListView* list = view->itemList();
            QAbstractItemModel* model = list->QTableView::model();
            bool found = false;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const auto item = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
                for (const std::string& name : names)
                    if (item && item->colorObject()->name() == name) {
                        list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                        found = true;
                    }
            }
            if (found)
                return true;
        }
        return false;
    }

    // Written while the selector is open, so it is valid once the command that opened the selector
    // has returned.
    QString selectorMessage;
};

} // namespace

// With nothing selected the two actions differ: CheckGamut stays enabled while GamutCheck is
// disabled. Selecting one book enables both.
TEST_F(InkBooksGamutCheckTest, CheckGamutIsAlwaysBoundAndGamutCheckNeedsASelection)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {});
    EXPECT_TRUE(enabled(ActionId::CheckGamut));
    EXPECT_FALSE(enabled(ActionId::GamutCheck));
    select(explorer, {book("Spot")});
    EXPECT_TRUE(enabled(ActionId::CheckGamut));
    EXPECT_TRUE(enabled(ActionId::GamutCheck));
}

TEST_F(InkBooksGamutCheckTest, GamutCheckOfTwoBooksTakesTheirInksInSelectionOrder)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {book("Spot"), book("process")});
    // The expected list is all inks of Spot followed by all inks of process, matching the order in
    // which the books were selected.
    std::vector<std::string> expected = inkNames(book("Spot")->inks());
    for (const auto& name : inkNames(book("process")->inks()))
        expected.push_back(name);
    // Both books must hold inks, otherwise the order check would pass without showing anything
    // about the order.
    ASSERT_GT(book("Spot")->inks().size(), 0u);
    ASSERT_GT(book("process")->inks().size(), 0u);
    // Collected before the command runs, while the explorer is still the current context, and
    // compared again with what the gamut check received.
    const std::vector<std::string> collected = inkNames(explorer->commands().gamutCheckInks());
    EXPECT_EQ(collected, expected);

    answerSelector({"Offset Simulation"});
    window->actions()->action(ActionId::GamutCheck)->trigger();
    EXPECT_EQ(selectorMessage, translateToQString("SELECT COLOR STRATEGIES TO LOAD IN THE GAMUT CHECK TOOL:"));
    StrategyGamutCheckController* gamut = gamutCheck();
    ASSERT_NE(gamut, nullptr);
    ASSERT_EQ(window->currentContext(), gamut);
    EXPECT_EQ(strategyNames(gamut->strategies()), std::vector<std::string>{"Offset Simulation"});
    EXPECT_EQ(inkNames(gamut->inks()), collected);
}

// A rejected selector must leave the explorer as the current context and the gamut check without
// strategies, even though a book with inks was selected.
TEST_F(InkBooksGamutCheckTest, CancellingTheSelectorStartsNothing)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    select(explorer, {book("Spot")});
    answerSelector({});
    window->actions()->action(ActionId::CheckGamut)->trigger();
    EXPECT_EQ(window->currentContext(), explorer);
    ASSERT_NE(gamutCheck(), nullptr);
    EXPECT_TRUE(gamutCheck()->strategies().empty());
}

// The two kinds of drop differ in what is still unknown: strategies are enough to start at once,
// while inks still need strategies from the selector.
TEST_F(InkBooksGamutCheckTest, DropsOnTheGamutButtonStartTheCheck)
{
    InkBooksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    auto* button = dynamic_cast<GamutActionButton*>(explorer->inkBooksToolBar()->gamutButton());
    ASSERT_NE(button, nullptr);
    const StrategyModelPtr strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);

    // Dropped strategies: no selector, no inks.
    bool asked = false;
    // The timer can only fire if something runs an event loop during the drop, such as a modal
    // dialog. In that case it notes the dialog and rejects it, so an unexpected selector makes the
    // test fail instead of hang.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->reject();
        }
    });
    watcher.start(10);
    // The drop is raised directly on the button, without simulating a mouse drag.
    button->strategiesDropped({strategy});
    watcher.stop();
    EXPECT_FALSE(asked);
    ASSERT_EQ(window->currentContext(), gamutCheck());
    EXPECT_EQ(strategyNames(gamutCheck()->strategies()), std::vector<std::string>{"Offset to Proof"});
    EXPECT_TRUE(gamutCheck()->inks().empty());

    // Dropped inks: the strategies are asked for.
    window->activateContext(explorer);
    // The first drop made the gamut check current, so the explorer was activated again before this
    // second drop.
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    ASSERT_TRUE(leaf);
    answerSelector({"Offset Simulation"});
    button->inksDropped({leaf});
    ASSERT_EQ(window->currentContext(), gamutCheck());
    EXPECT_EQ(inkNames(gamutCheck()->inks()), std::vector<std::string>{"Spot/Leaf"});
}

// Repeats the check inside one open book, where the selection consists of inks rather than books.
// Here the command object is called directly instead of triggering the window's action.
TEST_F(InkBooksGamutCheckTest, TheBookExplorerChecksItsSelectedInksAndTakesDrops)
{
    InkBooksExplorerController* books = open();
    ASSERT_NE(books, nullptr);
    InkBookExplorerController* explorer = books->inkBookExplorer().get();
    books->openInkBook(book("Spot"), true);
    explorer->onViewTypeChosen(ViewType::List);
    const InkModelPtr leaf = findInk("Spot", "Leaf");
    explorer->listView()->selectColorObjects({leaf}, 1, QAbstractItemView::EnsureVisible);
    explorer->updateWindowActions();
    EXPECT_TRUE(enabled(ActionId::CheckGamut));

    answerSelector({"Offset Simulation"});
    explorer->commands().gamutCheck();
    ASSERT_EQ(window->currentContext(), gamutCheck());
    EXPECT_EQ(inkNames(gamutCheck()->inks()), std::vector<std::string>{"Spot/Leaf"});

    // The check above took over the window's context, so the book is opened again before the drop
    // on its own toolbar.
    books->openInkBook(book("Spot"), true);
    auto* button = dynamic_cast<GamutActionButton*>(explorer->inkBookToolBar()->gamutButton());
    ASSERT_NE(button, nullptr);
    button->strategiesDropped({findStrategyByName("Offset to Proof")});
    ASSERT_EQ(window->currentContext(), gamutCheck());
    // The check before was given Spot/Leaf. A drop of strategies must not keep that ink, so the
    // list has to be empty again.
    EXPECT_TRUE(gamutCheck()->inks().empty());
}
