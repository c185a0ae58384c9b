#include "Widgets/RangeValueModel.h"
#include "Widgets/SearchModel.h"
#include "Widgets/ToggleControls.h"

#include "Imported/UiExtrasShared/SearchField.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"
#include "Widgets/tests/EventLoop.h"
#include "Widgets/tests/TestItems.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QStringListModel>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testitems;

// ---- RangeValueModel ----------------------------------------------------

TEST(RangeValueModel, ClampsValuesAndReportsOnlyChanges)
{
    RangeValueModel model(0, 10, 5);
    std::vector<double> values;
    model.valueChanged.connect([&](double v) { values.push_back(v); });
    model.setValue(12);
    model.setValue(15);
    model.setValue(-3);
    model.setValue(4.5);
    model.setValue(4.5);
    EXPECT_EQ(values, (std::vector<double>{10, 0, 4.5}));
    EXPECT_EQ(model.value(), 4.5);
}

TEST(RangeValueModel, ChangesItsRangeWithoutMovingTheValue)
{
    RangeValueModel model(0, 10, 5);
    std::vector<std::pair<double, double>> ranges;
    model.rangeChanged.connect([&](double min, double max) { ranges.emplace_back(min, max); });
    model.setMinimum(0);
    model.setMaximum(10);
    model.setMaximum(4);
    EXPECT_EQ(model.value(), 5);
    model.setRange(8, 3);
    model.setRange(8, 8);
    model.setMinimum(1);
    EXPECT_EQ(ranges, (std::vector<std::pair<double, double>>{{0, 4}, {8, 8}, {1, 8}}));
    EXPECT_EQ(model.value(), 5);
    model.setValue(12);
    EXPECT_EQ(model.value(), 8);

    RangeValueModel unclamped(0, 1, 7);
    EXPECT_EQ(unclamped.value(), 7);
}

// ---- MenuCheckBox and DisclosureTriangle ---------------------------------

TEST(MenuCheckBox, FollowsItsActionBothWaysWithoutLooping)
{
    QAction action("Names");
    action.setCheckable(true);
    action.setChecked(true);
    int toggles = 0;
    QObject::connect(&action, &QAction::toggled, [&](bool) { ++toggles; });
    {
        MenuCheckBox box(nullptr, &action);
        EXPECT_EQ(box.text(), "Names");
        EXPECT_TRUE(box.isChecked());
        EXPECT_EQ(box.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        EXPECT_EQ(box.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        action.setChecked(false);
        EXPECT_FALSE(box.isChecked());
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.rect().center());
        EXPECT_TRUE(action.isChecked());
        EXPECT_EQ(toggles, 2);
    }
    // The action outlives its check box.
    action.setChecked(false);
    EXPECT_EQ(toggles, 3);
}

TEST(MenuCheckBox, ReleaseElsewhereInTheEntryFlipsOnceAndClosesOnlyOnRequest)
{
    struct Case
    {
        bool closeMenu;
        bool accepted;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        QAction action("Keywords");
        action.setCheckable(true);
        MenuCheckBox box(nullptr, &action);
        box.setCloseMenuOnClick(c.closeMenu);
        box.resize(200, 20);
        // A release without a press on the box: the press was elsewhere in the entry.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 10), box.mapToGlobal(QPointF(150, 10)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &release);
        EXPECT_TRUE(action.isChecked()) << c.closeMenu;
        EXPECT_EQ(release.isAccepted(), c.accepted) << c.closeMenu;
    }
}

TEST(MenuCheckBox, WrappedActionKeepsTheActionTextUnlessGivenOne)
{
    QWidget parent;
    QAction action("Description");
    action.setCheckable(true);
    for (const QString& text : {QString(), QString("Other")}) {
        QWidgetAction* entry = newMenuCheckBoxAction(&parent, &action, text, true);
        auto* box = dynamic_cast<MenuCheckBox*>(entry->defaultWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text.isEmpty() ? QString("Description") : text);
        EXPECT_TRUE(box->closeMenuOnClick());
        EXPECT_EQ(box->action(), &action);
    }
}

TEST(DisclosureTriangle, StartsClosedAndReportsEveryClick)
{
    DisclosureTriangle triangle;
    EXPECT_FALSE(triangle.isOpen());
    EXPECT_EQ(triangle.sizeHint(), QSize(9, 9));
    std::vector<bool> states;
    std::vector<int> modifiers;
    triangle.toggled.connect([&](bool open) { states.push_back(open); });
    triangle.toggledWithModifiers.connect(
        [&](bool, const Qt::KeyboardModifiers& m) { modifiers.push_back(static_cast<int>(m)); });

    triangle.show();
    const QImage closed = triangle.grab().toImage();
    QTest::mouseClick(&triangle, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 4));
    QTest::mouseClick(&triangle, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(modifiers, (std::vector<int>{Qt::ShiftModifier, Qt::NoModifier}));

    triangle.setOpen(true);
    EXPECT_TRUE(triangle.isOpen());
    EXPECT_EQ(states.size(), 2u);
    EXPECT_NE(triangle.grab().toImage(), closed);
}

// ---- SearchModel --------------------------------------------------------

namespace {

// Rows are "name|group|description" texts of a string list.
QString field(const QModelIndex& index, int n) { return index.data().toString().section('|', n, n); }

class FieldText : public MatchAgainstTextItem
{
public:
    FieldText(QAction* action, int field) : MatchAgainstTextItem(action), n(field) {}
    std::vector<QString> texts(const QModelIndex& index) const override { return {field(index, n)}; }
    int n;
};

class GroupIs : public FilterByItem
{
public:
    GroupIs(FilterByItemSection* section, QAction* action, QString group)
        : FilterByItem(section, action), group(std::move(group))
    {}
    bool accepts(const QModelIndex& index) const override { return field(index, 1) == group; }
    QString group;
};

class NameStartsWith : public FilterDelegate
{
public:
    explicit NameStartsWith(QString prefix) : prefix(std::move(prefix)) {}
    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        return field(model->index(row, 0, parent), 0).startsWith(prefix);
    }
    QString prefix;
};

struct SearchFixture
{
    SearchFixture()
        : rows({"Red|warm|bright", "Orange|warm|", "Blue|cold|deep sea", "Cyan|cold|", "|warm|"}), nameAction("NAME"),
          descriptionAction("DESCRIPTION"), section(new FilterByItemSection("GROUP")), warmAction("warm"),
          coldAction("cold")
    {
        for (QAction* a : {&nameAction, &descriptionAction, &warmAction, &coldAction})
            a->setCheckable(true);
        nameAction.setChecked(true);
        descriptionAction.setChecked(true);
        model.addMatchAgainstItem(boost::shared_ptr<MatchAgainstTextItem>(new FieldText(&nameAction, 0)));
        model.addMatchAgainstItem(boost::shared_ptr<MatchAgainstTextItem>(new FieldText(&descriptionAction, 2)));
        warm.reset(new GroupIs(section.get(), &warmAction, "warm"));
        cold.reset(new GroupIs(section.get(), &coldAction, "cold"));
        section->addItem(warm);
        section->addItem(cold);
        model.addFilterSection(section);
        model.changed.connect([this] { ++changes; });
    }

    std::string shown()
    {
        std::string out;
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (!model.acceptsRow(&rows, row, QModelIndex()))
                continue;
            const QString name = field(rows.index(row, 0), 0);
            out += (out.empty() ? "" : " ") + (name.isEmpty() ? std::string("-") : name.toStdString());
        }
        return out;
    }

    QStringListModel rows;
    QAction nameAction;
    QAction descriptionAction;
    boost::shared_ptr<FilterByItemSection> section;
    QAction warmAction;
    QAction coldAction;
    boost::shared_ptr<FilterByItem> warm;
    boost::shared_ptr<FilterByItem> cold;
    SearchModel model;
    int changes = 0;
};

} // namespace

TEST(SearchModel, ShowsRowsByTextChoiceAndMatchAgainstSwitches)
{
    struct Case
    {
        const char* text;
        int choice; // 0 none, 1 warm, 2 cold
        bool names;
        bool descriptions;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"",     0, true,  true,  "Red Orange Blue Cyan -"},
        {"r",    0, true,  true,  "Red Orange"},
        {"RE",   0, true,  true,  "Red"},
        {"SEA",  0, true,  true,  "Blue"},
        {"sea",  0, true,  false, ""},
        {"e",    0, false, false, ""},
        {"",     1, true,  true,  "Red Orange"},
        {"",     2, false, true,  "Blue"},
        {"an",   1, true,  true,  "Orange"},
        {"an",   2, true,  true,  "Cyan"},
        {"zz",   0, true,  true,  ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SearchFixture f;
        f.nameAction.setChecked(c.names);
        f.descriptionAction.setChecked(c.descriptions);
        f.model.setText(c.text);
        if (c.choice == 1)
            f.warmAction.trigger();
        if (c.choice == 2)
            f.coldAction.trigger();
        EXPECT_EQ(f.shown(), c.expected) << c.text << " choice " << c.choice;
        EXPECT_EQ(f.model.isInactive(), std::string(c.text).empty() && c.choice == 0);
    }
}

TEST(SearchModel, CombinesWithItsBaseFilter)
{
    struct Case
    {
        const char* text;
        bool bypass;
        const char* expected;
    };
    const Case cases[] = {{"", true, "Blue"}, {"", false, "Blue"}, {"r", true, "Red Orange"}, {"e", false, "Blue"}};
    for (const Case& c : cases) {
        SearchFixture f;
        boost::shared_ptr<NameStartsWith> base(new NameStartsWith("B"));
        f.model.setBaseFilter(base, c.bypass);
        f.model.setText(c.text);
        EXPECT_EQ(f.shown(), c.expected) << c.text << " bypass " << c.bypass;
        const int before = f.changes;
        base->changed();
        EXPECT_EQ(f.changes, before + 1);
    }
}

TEST(SearchModel, AnnouncesEveryChangeOnce)
{
    SearchFixture f;
    std::vector<std::string> journal;
    f.model.itemFilterChanged.connect([&](const boost::shared_ptr<FilterByItem>& item) {
        journal.push_back("choice:" + static_cast<GroupIs*>(item.get())->group.toStdString());
    });
    f.model.itemFilterCleared.connect([&] { journal.push_back("cleared"); });
    f.model.matchAgainstToggled.connect(
        [&](const boost::shared_ptr<MatchAgainstTextItem>&) { journal.push_back("match"); });

    f.model.setText("a");
    f.model.setText("a");
    EXPECT_EQ(f.changes, 1);
    f.warmAction.trigger();
    f.warmAction.setChecked(true);
    f.warmAction.trigger(); // the current choice again: nothing
    f.coldAction.trigger();
    EXPECT_FALSE(f.warmAction.isChecked());
    EXPECT_EQ(f.model.itemFilter(), f.cold);
    f.nameAction.setChecked(false);
    f.model.dropItemFilter();
    f.model.dropItemFilter();
    EXPECT_FALSE(f.model.itemFilter());
    f.model.clearItemFilter();
    EXPECT_EQ(journal, (std::vector<std::string>{"choice:warm", "choice:cold", "match", "cleared"}));
    EXPECT_EQ(f.changes, 1 + 2 + 1 + 1 + 1);

    f.model.clearFilters();
    EXPECT_EQ(f.model.text(), "");
    EXPECT_TRUE(f.model.filterSections().empty());
    EXPECT_TRUE(f.model.matchAgainstItems()->items.empty());
    f.warmAction.trigger();
    EXPECT_FALSE(f.model.itemFilter());
    EXPECT_FALSE(f.model.menuBuilder());
}

TEST(SearchModel, BuildsTheSearchMenu)
{
    SearchFixture f;
    QMenu menu;
    const auto build = f.model.menuBuilder();
    ASSERT_TRUE(build);
    build(&menu);
    const QList<QAction*> entries = menu.actions();
    ASSERT_EQ(entries.size(), 4); // do not filter, section, separator, match against
    EXPECT_EQ(entries[0]->text(), "DO NOT FILTER");
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_EQ(entries[1]->text(), "GROUP IS");
    EXPECT_EQ(entries[1]->menu()->actions(), (QList<QAction*>{&f.warmAction, &f.coldAction}));
    EXPECT_FALSE(entries[1]->isChecked());
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), "MATCH AGAINST");
    const QList<QAction*> matches = entries[3]->menu()->actions();
    ASSERT_EQ(matches.size(), 2);
    auto* box = dynamic_cast<MenuCheckBox*>(static_cast<QWidgetAction*>(matches[0])->defaultWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "NAME");
    EXPECT_FALSE(box->closeMenuOnClick());

    f.coldAction.trigger();
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_TRUE(entries[0]->isEnabled());
    entries[0]->trigger();
    EXPECT_FALSE(f.model.itemFilter());
    EXPECT_FALSE(entries[0]->isEnabled());
}

TEST(SearchModel, TitlesSectionsByLabelOrTranslatedName)
{
    setTranslator(
        [](const std::string& key) { return key == "%1 IS" ? QString("%1 is") : QString::fromStdString(key); });
    FilterByItemSection section("Ink set");
    EXPECT_EQ(section.menuTitle(), "Ink set is");
    section.setLabel("Pick a set");
    EXPECT_EQ(section.menuTitle(), "Pick a set");
    setTranslator(TranslatorFunction());

    SearchModel empty;
    EXPECT_FALSE(empty.menuBuilder());
    EXPECT_TRUE(empty.isInactive());
    QStringListModel rows({"x"});
    EXPECT_TRUE(empty.acceptsRow(&rows, 0, QModelIndex()));
}

TEST(SearchModel, MenuDeletedWithoutHidingLeavesNoDanglingEntries)
{
    SearchFixture f;
    {
        QMenu menu;
        f.model.menuBuilder()(&menu);
    }
    f.warmAction.trigger();
    f.model.clearItemFilter();
    EXPECT_FALSE(f.model.itemFilter());
}

// ---- SearchWidget -------------------------------------------------------

namespace {

struct ShownSearchWidget
{
    // Inside a window: a top-level widget's layout would set its minimum size.
    explicit ShownSearchWidget(const QString& fieldName = QString()) : widget(&window, fieldName)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        widget.searchTextChanged.connect([this](const QString& text) { reported.push_back(text); });
    }
    QLabel* label() const { return widget.filterWidget()->label(); }

    QWidget window;
    SearchWidget widget;
    std::vector<QString> reported;
};

} // namespace

TEST(SearchWidget, StartsNarrowWithTranslatedPlaceholderAndNamedField)
{
    setTranslator([](const std::string& key) { return "t:" + QString::fromStdString(key); });
    ShownSearchWidget s("ExplorerSearch");
    setTranslator(TranslatorFunction());
    EXPECT_EQ(s.widget.width(), 160);
    EXPECT_EQ(s.widget.placeholderText(), "t:SEARCH");
    EXPECT_EQ(s.widget.searchField()->GetImpl()->objectName(), "ExplorerSearch");
    EXPECT_FALSE(s.widget.isFilterIndicatorShown());
    EXPECT_FALSE(s.widget.searchField()->HasMenuDropDown());
    EXPECT_EQ(s.widget.minimumHeight(), 0);
    EXPECT_EQ(s.widget.filterWidget()->removeButton()->toolTip(), "t:REMOVE FILTER");
    EXPECT_FALSE(s.widget.filterWidget()->removeButton()->pixmap().isNull());
}

TEST(SearchWidget, TypingQuicklyReportsTheTextOnceHalfASecondAfterTheLastKey)
{
    ShownSearchWidget s;
    boost::shared_ptr<SearchModel> model(new SearchModel);
    s.widget.setSearchModel(model);
    QWidget* field = s.widget.searchField()->GetImpl();
    QElapsedTimer sinceLastKey;
    // The keys come a moment apart with no event handled between them, so
    // that the search's wait cannot end between two keys however late the
    // test is woken.
    for (const char* key : {"a", "b", "c"}) {
        QTest::keyClicks(field, key);
        sinceLastKey.start();
        QTest::qSleep(50);
    }
    EXPECT_TRUE(s.reported.empty());
    ASSERT_TRUE(waitUntil([&] { return !s.reported.empty(); }, 60000));
    EXPECT_GE(sinceLastKey.elapsed(), 450);
    processEventsFor(600);
    EXPECT_EQ(s.reported, (std::vector<QString>{"abc"}));
    EXPECT_EQ(model->text(), "abc");
}

TEST(SearchWidget, ClearSearchReportsTheEmptyTextOnlyWhenThereWasText)
{
    struct Case
    {
        QString before;
        std::size_t reports;
    };
    const Case cases[] = {{"", 0}, {"blue", 1}};
    for (const auto& c : cases) {
        ShownSearchWidget s;
        s.widget.setSearchText(c.before);
        s.widget.clearSearch();
        EXPECT_EQ(s.widget.searchText(), "");
        ASSERT_EQ(s.reported.size(), c.reports) << c.before.toStdString();
        if (c.reports) {
            EXPECT_EQ(s.reported[0], "");
        }
    }
}

TEST(SearchWidget, ReservesTheFilterRowOnlyForMenusOrWhenAsked)
{
    struct Case
    {
        bool withEntries;
        bool reserved;
        bool arrow;
        int minimumHeight;
    };
    const Case cases[] = {{false, false, false, 0}, {false, true, false, 40}, {true, false, true, 40}};
    for (const auto& c : cases) {
        SearchFixture f;
        boost::shared_ptr<SearchModel> model(new SearchModel);
        if (c.withEntries)
            model->addFilterSection(f.section);
        ShownSearchWidget s;
        s.widget.setFilterRowReserved(c.reserved);
        s.widget.setSearchModel(model);
        SCOPED_TRACE(testing::Message() << c.withEntries << c.reserved);
        EXPECT_EQ(s.widget.searchField()->HasMenuDropDown(), c.arrow);
        EXPECT_EQ(s.widget.minimumHeight(), c.minimumHeight);
        s.widget.setSearchModel(boost::shared_ptr<SearchModel>());
        EXPECT_EQ(s.widget.minimumHeight(), c.reserved ? 40 : 0);
    }
}

TEST(SearchWidget, FilterIndicatorNamesTheChoiceAndItsRemovalReachesTheModel)
{
    struct Case
    {
        QString sectionLabel;
        QString shown;
    };
    const Case cases[] = {{"", "warm"}, {"Group", "Group: warm"}};
    for (const auto& c : cases) {
        SearchFixture f;
        f.section->setLabel(c.sectionLabel);
        boost::shared_ptr<SearchModel> model(&f.model, [](SearchModel*) {});
        ShownSearchWidget s;
        s.widget.setSearchModel(model);
        f.warmAction.trigger();
        EXPECT_TRUE(s.widget.isFilterIndicatorShown());
        EXPECT_EQ(s.label()->text(), c.shown);

        QTest::mouseClick(s.widget.filterWidget()->removeButton(), Qt::LeftButton);
        EXPECT_FALSE(s.widget.isFilterIndicatorShown());
        EXPECT_EQ(s.label()->text(), "");
        EXPECT_FALSE(f.model.itemFilter());
        s.widget.setSearchModel(boost::shared_ptr<SearchModel>());
    }
}

TEST(SearchWidget, SecondBarOfAFilteredModelShowsTheIndicatorInBoth)
{
    SearchFixture f;
    boost::shared_ptr<SearchModel> model(&f.model, [](SearchModel*) {});
    ShownSearchWidget first;
    first.widget.setSearchModel(model);
    f.coldAction.trigger();
    f.model.setText("sea");
    ShownSearchWidget second;
    second.widget.setSearchModel(model);
    EXPECT_TRUE(first.widget.isFilterIndicatorShown());
    EXPECT_TRUE(second.widget.isFilterIndicatorShown());
    EXPECT_EQ(second.label()->text(), "cold");
    EXPECT_EQ(second.widget.searchText(), "sea");

    // A replaced model no longer reaches the bar, and the bar no longer it.
    second.widget.setSearchModel(boost::shared_ptr<SearchModel>(new SearchModel));
    EXPECT_FALSE(second.widget.isFilterIndicatorShown());
    f.warmAction.trigger();
    EXPECT_EQ(first.label()->text(), "warm");
    EXPECT_FALSE(second.widget.isFilterIndicatorShown());
    EXPECT_EQ(second.label()->text(), "");
    first.widget.setSearchModel(boost::shared_ptr<SearchModel>());
    second.widget.setSearchModel(boost::shared_ptr<SearchModel>());
}
