#include "Widgets/CompleterForLineEdit.h"

#include "Widgets/ListView.h"
#include "Widgets/tests/EventLoop.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace testitems;

namespace {

class NameText : public MatchAgainstTextItem
{
public:
    NameText() : MatchAgainstTextItem(nullptr) {}
    std::vector<QString> texts(const QModelIndex& index) const override { return {index.data().toString()}; }
};

// A name field with a popup list of Blue, Green and Red.
struct Fixture
{
    explicit Fixture(bool withSearch) : edit(new QLineEdit), list(new ListModel), model(new ListQtModel)
    {
        for (const char* name : {"Blue", "Green", "Red"})
            list->appendItem(item(name));
        model->setColumns({displayNameColumn()});
        model->setSource(list);
        view = new ListView;
        view->setModel(model);
        popupGuard = view;
        if (withSearch) {
            search.reset(new SearchModel);
            search->addMatchAgainstItem(boost::shared_ptr<MatchAgainstTextItem>(new NameText));
            search->changed.connect([this] { ++searches; });
            completer = new CompleterForLineEdit(edit.get(), view, search);
        } else {
            completer = new CompleterForLineEdit(edit.get(), view, QCompleter::PopupCompletion);
            ownCompleter.reset(completer);
        }
        edit->resize(120, 24);
        edit->show();
        edit->setFocus();
    }

    ~Fixture()
    {
        ownCompleter.reset();
        edit.reset();
        delete popupGuard.data();
    }

    std::string shownNames() const
    {
        std::string out;
        for (int row = 0; row < view->proxy()->rowCount(); ++row)
            out += (out.empty() ? "" : " ") + view->proxy()->index(row, 0).data().toString().toStdString();
        return out;
    }

    std::unique_ptr<QLineEdit> edit;
    boost::shared_ptr<ListModel> list;
    boost::shared_ptr<ListQtModel> model;
    ListView* view;
    QPointer<ListView> popupGuard;
    boost::shared_ptr<SearchModel> search;
    CompleterForLineEdit* completer;
    std::unique_ptr<CompleterForLineEdit> ownCompleter;
    int searches = 0;
};

} // namespace

TEST(CompleterForLineEdit, SetsItselfUpForTheWayItFilters)
{
    for (const bool withSearch : {true, false}) {
        Fixture f(withSearch);
        EXPECT_EQ(f.completer->hasSearchModel(), withSearch);
        EXPECT_EQ(f.completer->parent(), withSearch ? static_cast<QObject*>(f.edit.get()) : nullptr);
        EXPECT_EQ(f.completer->completionMode(),
                  withSearch ? QCompleter::UnfilteredPopupCompletion : QCompleter::PopupCompletion);
        EXPECT_EQ(f.completer->caseSensitivity(), Qt::CaseInsensitive);
        EXPECT_EQ(f.completer->popup(), f.view);
        EXPECT_EQ(f.edit->completer(), f.completer);
        EXPECT_FALSE(f.view->groupsCollapsible());
        EXPECT_EQ(f.completer->splitPath("re").isEmpty(), withSearch);
        EXPECT_EQ(f.view->proxy()->filter(), f.search);
    }
}

TEST(CompleterForLineEdit, SearchesOnceADelayAfterTheLastKeyStroke)
{
    Fixture f(true);
    QTest::keyClicks(f.edit.get(), "re");
    EXPECT_TRUE(f.completer->isSearchPending());
    EXPECT_EQ(f.search->text(), "");
    EXPECT_EQ(f.searches, 0);
    ASSERT_TRUE(waitUntil([&] { return !f.completer->isSearchPending(); }));
    EXPECT_EQ(f.search->text(), "re");
    EXPECT_EQ(f.searches, 1);
    f.view->refilter();
    EXPECT_EQ(f.shownNames(), "Green Red");

    // Emptied: the search shows everything again but the popup stays hidden.
    QTest::keyClick(f.edit.get(), Qt::Key_Backspace);
    QTest::keyClick(f.edit.get(), Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] { return !f.completer->isSearchPending(); }));
    EXPECT_EQ(f.search->text(), "");
    EXPECT_FALSE(f.view->isVisible());
}

TEST(CompleterForLineEdit, CompleterGoneBeforeTheDelaySearchesNothing)
{
    Fixture f(true);
    QTest::keyClicks(f.edit.get(), "bl");
    ASSERT_TRUE(f.completer->isSearchPending());
    QPointer<CompleterForLineEdit> completer = f.completer;
    // The field deletes the completer it is parent of.
    f.edit->setCompleter(nullptr);
    ASSERT_FALSE(completer);
    processEventsFor(400);
    EXPECT_EQ(f.search->text(), "");
    EXPECT_EQ(f.searches, 0);
}

TEST(CompleterForLineEdit, OrdersNamesStartingWithTheTextFirstThenNamesContainingIt)
{
    struct Case
    {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"re", "Red Green Blue"}, {"", "Blue Green Red"}, {"l", "Blue Green Red"}, {"E", "Blue Green Red"}};
    for (const Case& c : cases) {
        Fixture f(false);
        QTest::keyClicks(f.edit.get(), c.typed);
        f.view->proxy()->restoreNaturalOrder();
        EXPECT_EQ(f.shownNames(), c.expected) << c.typed;
    }
}

TEST(CompleterForLineEdit, PopupIsAtLeastAsWideAsTheFieldAndStartsAtItsLeftEdge)
{
    Fixture f(true);
    f.edit->resize(260, 24);
    QApplication::processEvents();
    EXPECT_GE(f.view->minimumWidth(), 260);
    EXPECT_EQ(f.view->minimumHeight(), f.view->heightForRows(12));
    f.view->show();
    EXPECT_EQ(f.view->x(), f.edit->mapToGlobal(QPoint(0, 0)).x());
    f.view->hide();
}
