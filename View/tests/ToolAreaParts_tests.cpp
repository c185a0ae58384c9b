/*
 * Exercises the parts around a tool area: the bar with its done button, keyboard access to a tool
 * band, the button that takes dropped strategies and inks, and the name completer of a line edit.
 * Drops are simulated by packing object keys into mime data and sending the drag and drop events
 * straight to the button, whose signals are recorded. The completer tests read the rows of the
 * popup's filtered proxy. Focus and search results arrive through the event loop, so those tests
 * wait for them before they check.
 */
#include "View/ColorObjectCompleter.h"
#include "View/ContextToolBar.h"
#include "View/GamutActionButton.h"

#include "ColorObjectTestModels.h"
#include "TestColorObjectModel.h"

#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"

#include "AppServices/tests/EventLoop.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/StrategyModel.h"
#include "Widgets/CompleterForLineEdit.h"
#include "Widgets/ListView.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The flag marks a strategy that the drop button must pass over, as the drop cases below show.
boost::shared_ptr<StrategyModel> strategy(const std::string& name, bool flag0x20 = false)
{
    boost::shared_ptr<StrategyModel> s(new StrategyModel(Keywords::ObjectKey({"Strategy"}, {name}), 0));
    s->setFlag(ColorObjectModel::ProofingStrategy, flag0x20);
    return s;
}

// An ink book whose entries are the given inks.
class FilledInkBook : public InkBookModel
{
public:
    explicit FilledInkBook(const ColorObjectModelList& inks)
        : InkBookModel(Keywords::ObjectKey({"InkBook", "Tressel"}, {"Book"}), 0), m_inks(inks)
    {}
    // The entries are set here and not in the constructor, so a reader of the book gets them by
    // having it fill its children.
    void fillChildren(Progress*) override { setChildren(m_inks); }

private:
    ColorObjectModelList m_inks;
};

// Packs one key per object, in the given order and with duplicates kept. The caller owns the data
// and must keep it alive while events point to it, since Qt's drag events hold a bare pointer.
std::unique_ptr<QMimeData> keysOf(const ColorObjectModelList& objects)
{
    ColorObjectKeyArray keys;
    for (const ColorObjectModelPtr& o : objects)
        keys.push_back(makeColorObjectKey(o));
    return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
}

// A template because the strategies and the inks of a drop come in lists of different pointer
// types.
template <class T>
std::vector<std::string> namesOf(const std::vector<boost::shared_ptr<T>>& objects)
{
    std::vector<std::string> names;
    for (const auto& o : objects)
        names.push_back(o->key().name());
    return names;
}

} // namespace

TEST(DoneToolBar, EndsWithADoneButtonOnTheRightThatEmitsDone)
{
    DoneToolBar bar(nullptr, true);
    ASSERT_NE(bar.doneButton(), nullptr);
    ASSERT_NE(bar.doneAction(), nullptr);
    EXPECT_EQ(bar.doneButton()->objectName(), QString("DONE"));
    EXPECT_EQ(bar.doneButton()->text(), translateToQString("DONE"));
    EXPECT_TRUE(bar.doneButton()->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    // The button sits in the bar as the widget of an action, so the action can be found in the
    // bar's list and the button through it.
    EXPECT_EQ(bar.widgetForAction(bar.doneAction()), bar.doneButton());
    EXPECT_EQ(bar.actions().back(), bar.doneAction()); // after the spring
    // The spring and the done action; the spring counts as an action too.
    EXPECT_EQ(bar.actions().size(), 2);
    EXPECT_EQ(bar.iconSize(), QSize(32, 32));
    int done = 0;
    bar.done.connect([&] { ++done; });
    bar.doneButton()->click();
    EXPECT_EQ(done, 1);
    bar.setDoneButtonText("Finish");
    EXPECT_EQ(bar.doneButton()->text(), QString("Finish"));
}

// Tab reaches each command of a tool band, in the band's order, and Space
// on it triggers the command, as on a dialog's buttons.
TEST(ContextToolBar, TabReachesEachCommandAndSpaceTriggersIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* bar = new ContextToolBar(&window);
    layout->addWidget(before);
    layout->addWidget(bar);
    // The actions have no parent and are declared after the window, so they are destroyed first
    // and take themselves off the bar while it still exists.
    QAction setProfile("Set Profile", nullptr);
    QAction refine("Refine Spot Colors", nullptr);
    bar->addAction(&setProfile);
    // The spring lies between the two commands and must not take a Tab stop, or the second Tab
    // would not arrive at the second command.
    bar->addSpring();
    bar->addAction(&refine);
    int triggered = 0;
    QObject::connect(&refine, &QAction::triggered, [&triggered] { ++triggered; });
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window. Without it focusWidget() could be null and the key
    // clicks would have no receiver.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    before->setFocus(Qt::OtherFocusReason);
    QStringList reached;
    for (int tab = 0; tab < 2; ++tab) {
        // The focus moves with each Tab, so the receiver is looked up anew for every key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        // If the focus lands elsewhere, a readable text goes into the list and the comparison
        // below shows at which Tab it went astray.
        reached << (button ? button->text() : QStringLiteral("not a tool button"));
    }
    EXPECT_EQ(reached, (QStringList{"Set Profile", "Refine Spot Colors"}));
    // The second Tab left the focus on the refine button, whose action is the one being counted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(triggered, 1);
}

TEST(DoneToolBar, WithoutTheButtonHasNoDoneAction)
{
    DoneToolBar bar(nullptr, false);
    EXPECT_EQ(bar.doneAction(), nullptr);
    EXPECT_EQ(bar.doneButton(), nullptr);
    EXPECT_TRUE(bar.actions().isEmpty());
    bar.setDoneButtonText("ignored"); // no button: nothing to change
    EXPECT_TRUE(bar.findChildren<QPushButton*>().isEmpty());
}

TEST(GamutActionButton, FollowsItsActionAndTakesDrops)
{
    QAction action("GAMUT");
    GamutActionButton* button = createGamutActionButton(&action, nullptr);
    // Created without a parent, the button has no other owner. It is declared after the action and
    // so goes before it.
    std::unique_ptr<GamutActionButton> owner(button);
    EXPECT_TRUE(button->acceptDrops());
    EXPECT_EQ(button->text(), QString("GAMUT"));
    EXPECT_EQ(button->popupMode(), QToolButton::DelayedPopup);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    button->click();
    EXPECT_EQ(triggered, 1);
}

// Runs each mix of dragged objects through enter and drop. Unflagged strategies win over inks;
// without them the inks are reported, with a book replaced by its entries. A drag that yields
// neither is refused.
TEST(GamutActionButton, ReportsDroppedStrategiesBeforeInks)
{
    const auto s1 = strategy("S1"), s2 = strategy("S2"), flagged = strategy("Proofing", true);
    const InkModelPtr cyan = RowTest::definedInk("Cyan", 0), magenta = RowTest::definedInk("Magenta", 0);
    const auto book = boost::shared_ptr<FilledInkBook>(new FilledInkBook({cyan, magenta}));
    const auto emptyBook = boost::shared_ptr<FilledInkBook>(new FilledInkBook({}));
    const auto profile = makeNamedColorObject("Profile"); // neither: ignored

    struct Case
    {
        const char* what;
        ColorObjectModelList dragged;
        bool accepted;
        std::vector<std::string> strategies, inks; // what the drop reports
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"two strategies and an ink",     {s1, cyan, s2},      true,  {"S1", "S2"}, {}},
        {"flagged strategy and an ink",   {flagged, cyan},     true,  {},           {"Cyan"}},
        {"an ink book",                   {book},              true,  {},           {"Cyan", "Magenta"}},
        {"an empty ink book",             {emptyBook},         false, {},           {}},
        {"only a flagged strategy",       {flagged},           false, {},           {}},
        {"something else",                {profile},           false, {},           {}},
        {"nothing",                       {},                  false, {},           {}},
        {"ink, other, book",              {magenta, profile, book}, true, {},      {"Magenta", "Cyan", "Magenta"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new action and button for each case, so the counters and lists start empty and nothing
        // carries over.
        QAction action("GAMUT");
        GamutActionButton button(&action, nullptr);
        std::vector<std::string> strategies, inks;
        int strategyDrops = 0, inkDrops = 0;
        button.strategiesDropped.connect([&](const GamutActionButton::Strategies& s) {
            ++strategyDrops;
            strategies = namesOf(s);
        });
        button.inksDropped.connect([&](const GamutActionButton::Inks& i) {
            ++inkDrops;
            inks = namesOf(i);
        });
        const auto data = keysOf(c.dragged);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that an accepted event afterwards can only be the button's own answer.
        enter.setAccepted(false);
        QApplication::sendEvent(&button, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.what;
        // The drop is sent even where the enter was refused, to check that the button then reports
        // nothing.
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(&button, &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted) << c.what;
        EXPECT_EQ(strategies, c.strategies) << c.what;
        EXPECT_EQ(inks, c.inks) << c.what;
        // An empty expected list means that the signal must not fire at all, not that it fires
        // with an empty list.
        EXPECT_EQ(strategyDrops, c.strategies.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(inkDrops, c.inks.empty() ? 0 : 1) << c.what;
    }
}

TEST(GamutActionButton, RefusesDataThatIsNoKeyArray)
{
    QMimeData text;
    text.setText("S1");
    GamutActionButton::Strategies strategies;
    GamutActionButton::Inks inks;
    // readDrag is called on the class, without a button. Foreign mime data and a null pointer both
    // give false.
    EXPECT_FALSE(GamutActionButton::readDrag(&text, strategies, inks));
    EXPECT_FALSE(GamutActionButton::readDrag(nullptr, strategies, inks));
}

namespace {

// Reads the names from the proxy after a refilter, so the result holds the rows that pass the
// filter, in the order shown. A popup that is no ListView gives an empty list.
std::vector<std::string> shownNames(const CompleterForLineEdit& completer)
{
    auto* view = dynamic_cast<ListView*>(completer.popup());
    std::vector<std::string> names;
    if (!view)
        return names;
    view->refilter();
    for (int row = 0; row < view->proxy()->rowCount(); ++row)
        names.push_back(view->proxy()->index(row, 0).data().toString().toStdString());
    return names;
}

// False means the search was still pending when the wait ended, so the caller asserts the result
// before it reads any rows.
bool waitUntilSearched(const CompleterForLineEdit& completer)
{
    return waitUntil([&] { return !completer.isSearchPending(); }, 60000);
}

} // namespace

TEST(ColorObjectCompleter, OffersTheCollectionsChildrenByNameFilteredByTheTypedText)
{
    const auto collection = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Profiles"));
    collection->setChildren(ColorObjectModelList{makeNamedColorObject("Coated"), makeNamedColorObject("Uncoated"),
                                                 makeNamedColorObject("Matt")});
    QLineEdit edit;
    CompleterForLineEdit* completer = createColorObjectCompleter(&edit, collection);
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(edit.completer(), completer);
    // The line edit is the parent and destroys the completer, so the test does not delete it.
    EXPECT_EQ(completer->parent(), &edit);
    EXPECT_TRUE(completer->hasSearchModel());
    auto* view = dynamic_cast<ColorObjectListView*>(completer->popup());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->listModel());
    EXPECT_EQ(view->listModel()->parentModel(), collection);
    EXPECT_EQ(view->listModel()->columnCount(), 1);
    // With nothing typed all names are offered in the order of the collection, not sorted.
    EXPECT_EQ(shownNames(*completer), (std::vector<std::string>{"Coated", "Uncoated", "Matt"}));

    edit.setText("OAT");
    // setText() does not emit textEdited(), which Qt reserves for typing, so the signal is emitted
    // by hand to start the search. "OAT" must match in any case and inside a name: Coated and
    // Uncoated stay, Matt goes.
    edit.textEdited("OAT");
    ASSERT_TRUE(waitUntilSearched(*completer));
    EXPECT_EQ(shownNames(*completer), (std::vector<std::string>{"Coated", "Uncoated"}));
}

TEST(ColorObjectCompleter, NullCollectionOffersNothingAndOnlyLineEditsGetOne)
{
    QLineEdit edit;
    CompleterForLineEdit* completer = createColorObjectCompleter(&edit, nullptr);
    // A null collection still gives a working completer with an empty list. Null comes back when
    // the widget is not a line edit.
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(shownNames(*completer).empty());
    QWidget notAnEdit;
    EXPECT_EQ(createColorObjectCompleter(&notAnEdit, nullptr), nullptr);
}
