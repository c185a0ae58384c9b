/*
 * Checks the bars around the ink book pages: the page spinner, the title bar with its ink count
 * and icon slider, and the tool bar. Spinner and title bar share an InkBookCurrentPageModel, which
 * holds the book and the current page; button clicks change that model and the label follows it,
 * whoever moved it. The model counts pages from 0 while the label counts from 1.
 */
#include "InkBooks/InkBookBars.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/TranslatedTexts.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <boost/make_shared.hpp>

namespace {

// Supplies a book of three pages without inks, so page steps and ink counts start from known
// values.
class InkBookBarsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // Created before the database model is built, which then knows the book without a refresh.
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "Three", TPITDB_ListPit(m_library, nullptr), 3, 2, 2, 1), 0);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        book = findInkBook("Three");
        ASSERT_TRUE(book);
    }
    // The text the label should show. The page is counted from 1 here, so callers add 1 to a page
    // of the model.
    static QString pageText(int page, int pages)
    {
        return translateReplacingToQString("(PAGE) %1 OF %2", {"%1", std::to_string(page)},
                                           {"%2", std::to_string(pages)}, std::string());
    }

    InkBookModelPtr book;
};

TEST_F(InkBookBarsTest, SpinnerStepsThroughThePagesOfTheBookAndStopsAtItsEnds)
{
    auto pages = boost::make_shared<InkBookCurrentPageModel>();
    InkBookPageSpinner spinner(nullptr, pages);
    // Before a book is shown the page label is empty.
    EXPECT_TRUE(spinner.pageLabel()->text().isEmpty());
    pages->setInkBook(book, 0);
    EXPECT_EQ(spinner.pageLabel()->text(), pageText(1, 3));

    // On the first page a step back is ignored; the page neither goes to -1 nor wraps round to the
    // last.
    spinner.previousButton()->click();
    EXPECT_EQ(pages->currentPage(), 0);
    // clang-format off
    const int expected[] = {1, 2, 2};
    // clang-format on
    for (const int page : expected) {
        // Three clicks from page 0 give 1, 2 and 2 again: the last page of three is 2 and the
        // third click has nowhere to go.
        spinner.nextButton()->click();
        EXPECT_EQ(pages->currentPage(), page);
        EXPECT_EQ(spinner.pageLabel()->text(), pageText(page + 1, 3));
    }
    // The model moved by someone else, as the pages view does on scrolling.
    pages->setCurrentPage(1);
    EXPECT_EQ(spinner.pageLabel()->text(), pageText(2, 3));

    // Another book without the asked page leaves no page current.
    ASSERT_EQ(TIDB_CreateInkBook(m_library, "One", TPITDB_ListPit(m_library, nullptr), 1, 2, 2, 1), 0);
    // Made by hand, since the database model was built before this book existed and has not been
    // refreshed.
    const InkBookModelPtr one = boost::make_shared<InkBookModel>(makeInkBookKey("One", 1), 1);
    // Page 5 of a one-page book is not clamped to the last page but leaves -1, for which the label
    // is empty.
    pages->setInkBook(one, 5);
    EXPECT_EQ(pages->currentPage(), -1);
    EXPECT_TRUE(spinner.pageLabel()->text().isEmpty());
    // Back on the middle page of Three, where a click on next could move the model; otherwise the
    // check after the spinner is detached would prove nothing.
    pages->setInkBook(book, 1);

    // A spinner without a model shows nothing and its buttons do nothing.
    spinner.setPageModel(nullptr);
    EXPECT_TRUE(spinner.pageLabel()->text().isEmpty());
    spinner.nextButton()->click();
    EXPECT_EQ(pages->currentPage(), 1);
}

TEST_F(InkBookBarsTest, SpinnerButtonsRepeatAndCarryTheirTips)
{
    InkBookPageSpinner spinner(nullptr, boost::make_shared<InkBookCurrentPageModel>());
    // clang-format off
    struct Case { QWidget* widget; const char* tip; };
    const Case cases[] = {
        {spinner.previousButton(), "PREVIOUS PAGE TIP"},
        {spinner.nextButton(), "NEXT PAGE TIP"},
        {spinner.pageLabel(), "CURRENT PAGE TIP"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.widget->toolTip(), translateToQString(c.tip)) << c.tip;
    for (QPushButton* button : {spinner.previousButton(), spinner.nextButton()}) {
        EXPECT_TRUE(button->autoRepeat());
        EXPECT_TRUE(button->isFlat());
        // The button leaves one pixel around its icon on each side.
        EXPECT_EQ(button->size(), button->iconSize() + QSize(2, 2));
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(spinner.pageLabel()->width(), 50);
    // The mask drops the vertical part of the alignment, which is not under test.
    EXPECT_EQ(spinner.pageLabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const auto labels = spinner.findChildren<QLabel*>();
    // The caption is found by its text among the child labels.
    EXPECT_TRUE(
        std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == translateToQString("PAGE:"); }));
}

TEST_F(InkBookBarsTest, TitleBarCountsTheInksAndFollowsCopies)
{
    auto zoom = boost::make_shared<RangeValueModel>(0.5, 2.0, 1.0);
    auto pages = boost::make_shared<InkBookCurrentPageModel>();
    InkBookTitleBar bar(nullptr, zoom, pages);
    EXPECT_EQ(bar.slider()->toolTip(), translateToQString("ICON SIZE SLIDER TIP"));
    EXPECT_EQ(bar.slider()->width(), 140);
    EXPECT_EQ(bar.countLabel()->text(), QString());

    const auto count = [](int n) {
        return translateReplacingToQString("TOTAL: %1 INKS", {"%1", std::to_string(n)}, std::string());
    };
    pages->setInkBook(book, 0);
    bar.setInkBook(book, pages);
    EXPECT_EQ(bar.countLabel()->text(), count(0));
    EXPECT_EQ(bar.spinner()->pageLabel()->text(), pageText(1, 3));

    const ColorObjectModelList inks{findInk("Spot", "Leaf"), findInk("Spot", "Sky Blue")};
    ASSERT_TRUE(inks[0] && inks[1]);
    // addInksAt() places the copies and syncInks() passes its result on to the book's model, which
    // the count label follows.
    book->syncInks(book->addInksAt(inks, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(bar.countLabel()->text(), count(2));

    // Without a book the count keeps its text and follows nothing.
    bar.setInkBook(nullptr, pages);
    // The book now holds three inks; a label still connected to it would show 3 instead of 2.
    book->syncInks(book->addInksAt({findInk("Spot", "Deep Red")}, 1, 0, 0, nullptr, nullptr));
    EXPECT_EQ(bar.countLabel()->text(), count(2));

    bar.setSpinnerVisible(false);
    // isHidden() tells what was asked of the widget itself. isVisible() would be false in any
    // case, because the bar is not shown.
    EXPECT_TRUE(bar.spinner()->isHidden());
    bar.setSliderVisible(false);
    EXPECT_TRUE(bar.slider()->isHidden());
}

TEST_F(InkBookBarsTest, ToolBarShowsTheAddActionsLeftAndTheThreeButtonsRight)
{
    Actions actions(nullptr);
    // clang-format off
    struct Case { int id; const char* text; const char* shown; };
    // The tool bar drops the trailing dots of an action's text, and a text without dots stays as
    // it is.
    const Case cases[] = {
        {ActionId::AddLabColor, "ADD LAB COLOR...", "ADD LAB COLOR"},
        {ActionId::AddMeasuredInk, "ADD MEASURED INK...", "ADD MEASURED INK"},
        {ActionId::CheckGamut, "CHECK GAMUT", "CHECK GAMUT"},
        {ActionId::CompareInks, "COMPARE INKS", "COMPARE INKS"},
        {ActionId::PrintInkBook, "PRINT INK BOOK...", "PRINT INK BOOK"},
    };
    // clang-format on
    for (const Case& c : cases)
        ASSERT_TRUE(actions.registerAction(c.id, new QAction(QString::fromLatin1(c.text), &actions)));
    InkBookToolBar bar(nullptr, actions);
    const QList<QAction*> items = bar.actions();
    // An assert, since the items are indexed below and a shorter list would be read past its end.
    ASSERT_GE(items.size(), 6);
    EXPECT_EQ(items[0]->text(), QString::fromLatin1(cases[0].shown));
    EXPECT_EQ(items[1]->text(), QString::fromLatin1(cases[1].shown));
    // The registered action keeps its dots, so the tool bar must not shorten the text on the
    // shared action.
    EXPECT_EQ(actions.action(ActionId::AddLabColor)->text(), QString::fromLatin1(cases[0].text));
    // The spring, then the buttons in order.
    EXPECT_EQ(items.size(), 6);
    // Items 0 and 1 are the add actions and item 2 is the spring, so the buttons start at index 3.
    EXPECT_EQ(bar.widgetForAction(items[3]), bar.gamutButton());
    EXPECT_EQ(bar.widgetForAction(items[4]), bar.compareButton());
    EXPECT_EQ(bar.widgetForAction(items[5]), bar.printButton());
    for (QWidget* button : {bar.gamutButton(), bar.compareButton(), bar.printButton()})
        EXPECT_EQ(button->parentWidget(), &bar);
}

} // namespace
