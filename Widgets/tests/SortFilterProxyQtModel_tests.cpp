/*
 * Checks the sorting, grouping and filtering proxy over a list model, mostly by comparing the rows
 * it shows with expected lists or with Qt's own proxy on the same data. Items go into a list, the
 * list becomes the source of the table model, and the proxy on top orders, hides and marks the
 * rows. The filters are shared objects whose text a test changes directly, so a refilter has to
 * follow before the rows reflect it. Many of the tests attach Qt's model tester, which aborts the
 * run when the proxy breaks the model contract. The last test covers the delegates that paint cell
 * backgrounds.
 */
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/Style.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

using namespace testitems;

namespace {

class GroupByText : public ItemGrouper
{
public:
    // Filled by a test before the pixmaps are asked for; a group with no entry gets a null pixmap.
    std::map<std::string, QPixmap> pixmaps;

protected:
    GroupId groupIdOf(const ItemModel* item) override
    {
        // The cast is unchecked, so a list grouped this way must hold nothing but NamedItem
        // objects. The group's text serves as its key.
        return GroupId(static_cast<const NamedItem*>(item)->group, "");
    }
    QPixmap pixmapForGroup(const std::string& key) override
    {
        auto it = pixmaps.find(key);
        return it == pixmaps.end() ? QPixmap() : it->second;
    }
};

// A grouped list shown through the proxy in a table view.
struct GroupedList
{
    // Members are built in the order they are declared, not in the order written here: the view
    // exists before the proxy that takes its address, and the tester comes last. The callback
    // holds this, so an instance must not be copied or moved.
    GroupedList()
        : model(1), proxy(&view, [this] { return collapsible; }), list(new ListModel), grouper(new GroupByText),
          tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        // Model and proxy share one grouper, so both split the rows into groups by the same keys.
        model.setItemGrouper(grouper);
        // Column 0 is the group and column 1 the name. The tests count on this: sort(0) orders the
        // groups, sort(1) orders by name, and rows() reads column 1.
        model.setColumns({group, name});
        proxy.setSourceModel(&model);
        proxy.setColumns(model.columns());
        proxy.setItemGrouper(grouper);
        view.setModel(&proxy);
    }

    // Appends to the list alone. Calling it again with an earlier key scatters that group over the
    // source, which some tests do on purpose.
    void add(const std::string& groupKey, const std::vector<std::string>& names)
    {
        for (const std::string& n : names)
            list->appendItem(item(n, groupKey));
    }

    // Call this once the items are in: it hands the list to the model and then has the proxy work
    // out its rows again.
    void show()
    {
        model.setSource(list);
        proxy.refilter();
    }

    // "name:flags" of every visible row, in view order.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> result;
        for (int r = 0; r < proxy.rowCount(); ++r) {
            const QModelIndex index = proxy.index(r, 1);
            // Takes the name from the item and not from the displayed text, because the name cell
            // of a collapsed group shows nothing.
            const QString name = nameOf(index.data(ItemModelRole).value<ItemModelPtr>()).c_str();
            // In the lists expected below, a group's first row carries 1, its last 2, a row that
            // is both 3 and one in between 0. A collapsed group's only row reads 7, and 8 is added
            // to the first row while a filter is active or the view does not collapse.
            result.push_back(name.toStdString() + ":" + std::to_string(index.data(GroupFlagsRole).toInt()));
        }
        return result;
    }

    QTableView view;
    // Read through the proxy's callback, so a test can change it after construction, but should do
    // so before show().
    bool collapsible = true;
    boost::shared_ptr<ColumnDelegate> group{new GroupColumnDelegate};
    boost::shared_ptr<ColumnDelegate> name = displayNameColumn();
    ListQtModel model;
    SortFilterProxyQtModel proxy;
    boost::shared_ptr<ListModel> list;
    boost::shared_ptr<GroupByText> grouper;
    // Declared last so that it is destroyed first, while the proxy it watches still exists. In
    // fatal mode a broken rule stops the run at the faulty change, not at some later check.
    QAbstractItemModelTester tester;
};

TEST(SortFilterProxyQtModel, StartsCaseInsensitiveWithoutDynamicSorting)
{
    // Dynamic sorting is off from the start, which is why other tests call refilter() or resort()
    // themselves after a change.
    SortFilterProxyQtModel proxy;
    EXPECT_EQ(proxy.sortCaseSensitivity(), Qt::CaseInsensitive);
    EXPECT_FALSE(proxy.dynamicSortFilter());
    EXPECT_EQ(proxy.sortColumnAsked(), -1);
    EXPECT_FALSE(proxy.isNaturalOrder());
}

TEST(SortFilterProxyQtModel, NaturalOrderAfterDescendingGroupSortKeepsRowsInSourceOrder)
{
    GroupedList g;
    g.add("A", {"a2", "a1"});
    g.add("B", {"b2", "b1"});
    g.show();
    g.proxy.sort(0, Qt::DescendingOrder);
    // Qt::DescendingOrder has the value 1.
    EXPECT_EQ(g.proxy.groupSortOrder(), 1);
    // Going back to natural order keeps B before A but does not reverse the rows within them: b2
    // still precedes b1, as they were added.
    g.proxy.restoreNaturalOrder();
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"b2:1", "b1:2", "a2:1", "a1:2"}));
}

// Groups come in the order of their titles without regard to case, each
// group's rows in source order, however the rows lie in the source; each
// sort asks the titles afresh.
TEST(SortFilterProxyQtModel, GroupsFollowTheirTitlesWhereverTheirRowsLie)
{
    GroupedList g;
    g.add("b", {"b1"});
    g.add("A", {"a1"});
    g.add("b", {"b2"});
    g.add("c", {"c1"});
    g.add("A", {"a2"});
    g.show();
    // Strips the flags: "a1:1" becomes "a1", since this test looks at the order alone.
    const auto names = [&g] {
        std::vector<std::string> result;
        for (const std::string& row : g.rows())
            result.push_back(row.substr(0, row.find(':')));
        return result;
    };
    // Ascending comes twice, with descending in between, on the same proxy. The last case fails if
    // anything is left over from the sort before it.
    const struct
    {
        Qt::SortOrder order;
        std::vector<std::string> rows;
    } cases[] = {
        {Qt::AscendingOrder, {"a1", "a2", "b1", "b2", "c1"}},
        {Qt::DescendingOrder, {"c1", "b1", "b2", "a1", "a2"}},
        {Qt::AscendingOrder, {"a1", "a2", "b1", "b2", "c1"}},
    };
    for (const auto& c : cases) {
        // The sort by the group column sets the order of the groups, and the return to natural
        // order then arranges the rows inside them.
        g.proxy.sort(0, c.order);
        g.proxy.restoreNaturalOrder();
        EXPECT_EQ(names(), c.rows) << c.order;
    }
}

TEST(SortFilterProxyQtModel, PlainColumnSortKeepsTheGroupOrderEitherWay)
{
    GroupedList g;
    g.add("A", {"a1", "a2"});
    g.add("B", {"b1", "b2"});
    g.show();
    g.proxy.sort(0, Qt::AscendingOrder);
    // Sorting by name after the group sort reorders rows only inside their groups: a2 comes before
    // a1, yet A stays ahead of B although the sort is descending.
    g.proxy.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a2:1", "a1:2", "b2:1", "b1:2"}));
    g.proxy.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a1:1", "a2:2", "b1:1", "b2:2"}));
}

// The keys of the natural order by key: "-" names a row without one.
const std::map<std::string, NaturalKeyOrder::Key> kNaturalKeys = {
    {"a1", std::array<int, 3>{0, 1, 0}},
    {"a2", std::array<int, 3>{0, 0, 5}},
    {"a3", std::array<int, 3>{0, 1, 0}},
    {"a-", std::nullopt},
    {"b1", std::array<int, 3>{2, 0, 0}},
    {"b2", std::array<int, 3>{1, 9, 9}},
    {"b-", std::nullopt},
    {"c1", std::array<int, 3>{0, 0, 0}},
};
// Shared by the keyed and the plain order, so it has to be set to zero right before the sort that
// is measured.
int naturalKeysTaken = 0;

NaturalKeyOrder::Key naturalKeyOfName(const QModelIndex& index)
{
    ++naturalKeysTaken;
    // at() throws for a name missing from the table, so a new item in these tests needs an entry
    // there too.
    return kNaturalKeys.at(nameOf(index.data(ItemModelRole).value<ItemModelPtr>()));
}

// A natural order by key sorts as the same comparison given as a plain
// function: rows without a key first, then by the three numbers, equal keys
// in source order (groups ascending), each group's rows together; the keyed order takes each
// row's key once per sort.
TEST(SortFilterProxyQtModel, NaturalOrderByKeySortsAsItsComparisonTakingEachKeyOnce)
{
    const auto names = [](const GroupedList& g) {
        std::vector<std::string> result;
        for (const std::string& row : g.rows())
            result.push_back(row.substr(0, row.find(':')));
        return result;
    };
    // Group a lies in the source as a3, a-, a1, a2. a- has no key and leads, a2 with 0, 0, 5
    // follows, and a3 and a1 tie on 0, 1, 0. Ascending keeps them as a3, a1, and descending gives
    // a1, a3.
    const struct
    {
        Qt::SortOrder groupOrder;
        std::string filter;
        std::vector<std::string> rows;
    } cases[] = {
        {Qt::AscendingOrder, "", {"a-", "a2", "a3", "a1", "b-", "b2", "b1", "c1"}},
        // Groups in descending order: equal keys come in reverse source order.
        {Qt::DescendingOrder, "", {"c1", "b-", "b2", "b1", "a-", "a2", "a1", "a3"}},
        {Qt::AscendingOrder, "1", {"a1", "b1", "c1"}},
        {Qt::AscendingOrder, "-", {"a-", "b-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.groupOrder << " filter " << c.filter);
        // Indexed by the flag of the loop below: 1 holds the rows of the keyed order, 0 those of
        // the plain comparison.
        std::vector<std::string> shown[2];
        for (const bool keyed : {true, false}) {
            // Each run builds its own list and proxy, so the second cannot profit from an order
            // the first left behind.
            GroupedList g;
            boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
            g.proxy.setFilter(filter);
            g.add("b", {"b1"});
            g.add("a", {"a3", "a-"});
            g.add("c", {"c1"});
            g.add("a", {"a1", "a2"});
            g.add("b", {"b-", "b2"});
            if (keyed)
                g.proxy.setNaturalLessThan(NaturalKeyOrder(&naturalKeyOfName));
            else
                g.proxy.setNaturalLessThan([](const QModelIndex& l, const QModelIndex& r) {
                    // An empty optional is less than any filled one, which puts rows without a key
                    // first; the arrays then compare number by number from the left.
                    return naturalKeyOfName(l) < naturalKeyOfName(r);
                });
            g.show();
            filter->text = c.filter;
            // Changing the filter's text notifies nobody, so the proxy is told to filter again
            // before it is sorted.
            g.proxy.refilter();
            g.proxy.sort(0, c.groupOrder);
            // Set to zero after the filtering and the group sort, so that only the keys taken by
            // the natural sort are counted.
            naturalKeysTaken = 0;
            g.proxy.restoreNaturalOrder();
            // The bound holds for the keyed order alone: the plain comparison takes two keys on
            // each call, and a sort compares a row several times.
            if (keyed)
                EXPECT_LE(naturalKeysTaken, g.proxy.rowCount());
            shown[keyed] = names(g);
        }
        EXPECT_EQ(shown[1], c.rows);
        EXPECT_EQ(shown[0], c.rows);
    }

    // A flat list in its natural order by key, and the comparison itself.
    ListQtModel model;
    model.setColumns({displayNameColumn()});
    auto list = boost::shared_ptr<ListModel>(new ListModel);
    // The source rows are b1 0, a1 1, c1 2, a- 3, a3 4 and a2 5; the direct comparisons at the end
    // use these numbers.
    for (const char* n : {"b1", "a1", "c1", "a-", "a3", "a2"})
        list->appendItem(item(n));
    model.setSource(list);
    SortFilterProxyQtModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&model);
    proxy.setColumns(model.columns());
    proxy.setNaturalLessThan(NaturalKeyOrder(&naturalKeyOfName));
    naturalKeysTaken = 0;
    proxy.restoreNaturalOrder();
    // Six rows with no groups and no filter take exactly six keys.
    EXPECT_EQ(naturalKeysTaken, 6);
    std::vector<std::string> flat;
    for (int r = 0; r < proxy.rowCount(); ++r)
        flat.push_back(proxy.index(r, 0).data().toString().toStdString());
    // a- has no key, c1 is 0, 0, 0 and a2 is 0, 0, 5. a1 and a3 tie, so source row 1 precedes row
    // 4, and b1 with 2, 0, 0 ends the list.
    EXPECT_EQ(flat, (std::vector<std::string>{"a-", "c1", "a2", "a1", "a3", "b1"}));
    // The order can also be called as a comparison on source indexes. Tied rows must give false
    // both ways round, as a sort needs to see them as equal.
    const NaturalKeyOrder order(&naturalKeyOfName);
    EXPECT_TRUE(order(model.index(3, 0), model.index(2, 0))); // a- before c1
    EXPECT_FALSE(order(model.index(2, 0), model.index(3, 0)));
    EXPECT_FALSE(order(model.index(1, 0), model.index(4, 0))); // a1 and a3 tie
    EXPECT_FALSE(order(model.index(4, 0), model.index(1, 0)));
}

// A refilter of a grouped list by an active filter asks the filter once per
// row; without a filter, a collapsed group still shows only its first row.
TEST(SortFilterProxyQtModel, RefilterAsksAnActiveFilterOncePerRow)
{
    struct CountingFilter : ContainsFilter
    {
        // Mutable because acceptsRow() is const and still has to count.
        mutable int asked = 0;
        bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override
        {
            ++asked;
            return ContainsFilter::acceptsRow(model, row, parent);
        }
    };
    GroupedList g;
    boost::shared_ptr<CountingFilter> filter(new CountingFilter);
    g.proxy.setFilter(filter);
    g.add("A", {"red", "green", "dark red"});
    g.add("B", {"blue", "red blue"});
    g.show();
    filter->text = "red";
    // show() has already run the filter, so the count starts again here.
    filter->asked = 0;
    g.proxy.refilter();
    // 3 rows in A and 2 in B. Finding the first and last shown row of a group must not cost a
    // second question for any row.
    EXPECT_EQ(filter->asked, 5);
    // "green" and "blue" drop out, so "dark red" ends group A right after "red", and "red blue" is
    // first and last in B at once.
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"red:9", "dark red:2", "red blue:11"}));
    filter->text.clear();
    g.proxy.refilter();
    g.proxy.toggleGroup("B");
    // A further refilter must keep B collapsed, so its one row still reads 7 while A shows its
    // three rows.
    g.proxy.refilter();
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"red:1", "green:0", "dark red:2", "blue:7"}));
}

// Where two lists of source rows first part, for a short message.
std::string firstDifference(const std::vector<int>& ours, const std::vector<int>& qts)
{
    // Equal lists give an empty text, so the checks compare the result with "" and print a short
    // message where they would otherwise print thousands of rows.
    if (ours == qts)
        return std::string();
    // The form with both ends stops at the shorter list. For 4 against 4, 6 the message is "at 1
    // of 1/2: end against 6".
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), qts.begin(), qts.end());
    const auto text = [](const std::vector<int>& rows, std::vector<int>::const_iterator at) {
        return at == rows.end() ? std::string("end") : std::to_string(*at);
    };
    return "at " + std::to_string(a - ours.begin()) + " of " + std::to_string(ours.size()) + "/"
           + std::to_string(qts.size()) + ": " + text(ours, a) + " against " + text(qts, b);
}

// Qt's own proxy on the same source and filter, refiltered as Qt does it.
class QtsRefilter : public QSortFilterProxyModel
{
public:
    // The same object as the tested proxy uses, so one change of its text reaches both. It must be
    // set before this proxy is first asked for rows, because the filter is used without a null
    // check.
    boost::shared_ptr<ContainsFilter> filter;
    // invalidateFilter() is protected in Qt's class, so a subclass has to offer it.
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return filter->acceptsRow(sourceModel(), row, parent);
    }
};

// Every refilter of a long flat list ends as one refilter of Qt's own proxy
// leaves it: the same rows in the same order, as many rows hidden and shown,
// the same selection and current row. Sorted or not, either way, with ties,
// with a view or a bare selection model; searches that narrow, widen, clear,
// and show nothing or one row.
TEST(SortFilterProxyQtModel, RefilterOfALongListEndsAsOneRefilterOfQtsProxy)
{
    enum class Sort {
        None,
        Ascending,
        Descending
    };
    struct Case
    {
        const char* name;
        Sort sort;
        // Gives many rows the same displayed text, so the order among equal texts is compared as
        // well.
        bool ties;
        bool withView;
    };
    const Case cases[] = {
        {"in source order", Sort::None, false, false},
        {"in source order, in a view", Sort::None, false, true},
        {"ascending", Sort::Ascending, false, false},
        {"descending, in a view", Sort::Descending, false, true},
        {"ascending with ties, in a view", Sort::Ascending, true, true},
        {"descending with ties", Sort::Descending, true, false},
    };
    // Each search, and the proxy rows made current and selected before it
    // (as thousandths of the rows shown).
    struct Step
    {
        const char* search;
        // A negative number means no current row.
        int current;
        std::vector<int> selected;
    };
    // The steps run one after another on the same proxies, so each starts from the rows the last
    // one left. The names run from 100000 to 109999: "zzz" matches none, "101234" just one, "1"
    // all of them, and an empty search brings the whole list back.
    const Step steps[] = {
        {"7", 500, {3, 500, 700, 999}},
        {"77", 0, {0, 10, 900}},
        {"7", 999, {999}},
        {"", 250, {0, 250, 251, 252, 998}},
        {"zzz", 500, {100, 500}},
        {"", -1, {}},
        {"101234", 0, {0, 1, 2, 3}},
        {"", 0, {0}},
        {"12", 300, {300, 301, 600}},
        {"1", 700, {5, 700}},
        {"7", 600, {600}},
        {"8", 100, {100, 900}},
        {"", 999, {}},
        {"101234", 400, {400}},
        {"56", 0, {0}},
    };
    struct Counts
    {
        int removed = 0, inserted = 0;
    };
    // Adds up rows, not signals, so the two proxies may report a change in different batches. Both
    // ends are included: rows 3 to 5 count as 5 - 3 + 1 = 3.
    const auto count = [](QAbstractItemModel& model, Counts& counts) {
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [&counts](const QModelIndex&, int first, int last) { counts.removed += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&counts](const QModelIndex&, int first, int last) { counts.inserted += last - first + 1; });
    };
    // The cast is unchecked, so this takes only valid indexes that belong to a proxy.
    const auto sourceRow = [](const QModelIndex& index) {
        return static_cast<const QAbstractProxyModel*>(index.model())->mapToSource(index).row();
    };
    const auto shown = [sourceRow](const QAbstractItemModel& model) {
        std::vector<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.push_back(sourceRow(model.index(row, 0)));
        return rows;
    };
    // Returns source rows, which mean the same in both proxies. They are sorted because a
    // selection lists its rows by range, and the second value is -1 when there is no current row.
    const auto selected = [sourceRow](const QItemSelectionModel& selection) {
        std::vector<int> rows;
        for (const QModelIndex& index : selection.selectedRows())
            rows.push_back(sourceRow(index));
        std::sort(rows.begin(), rows.end());
        const QModelIndex current = selection.currentIndex();
        return std::make_pair(rows, current.isValid() ? sourceRow(current) : -1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListQtModel model;
        // With ties the column shows a name's first five digits; the search
        // still looks at the whole name.
        boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
        // With ties "101234" shows as "10123", a text it shares with nine other names; the 10000
        // rows then have 1000 different texts.
        column->setDataGetter([ties = c.ties](const QModelIndex& index, int role) -> QVariant {
            if (role != Qt::DisplayRole)
                return QVariant();
            const std::string name = nameOf(index.data(ItemModelRole).value<ItemModelPtr>());
            return QString::fromStdString(ties ? name.substr(0, 5) : name);
        });
        model.setColumns({column});
        auto list = boost::shared_ptr<ListModel>(new ListModel);
        // 7919 and 10000 have no common factor, so the remainders run through each number from 0
        // to 9999 once in a mixed order: i = 1 gives 107919, i = 2 gives 105838. The largest
        // product stays within an int.
        std::vector<ItemModelPtr> items;
        // Long enough for the refilter in few passes.
        for (int i = 0; i < 10000; ++i)
            items.push_back(item(std::to_string((i * 7919) % 10000 + 100000)));
        list->append(items);
        model.setSource(list);
        boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
        // Declared before the proxies, so the views outlive them when the case ends.
        QTableView ourView, qtsView;
        std::unique_ptr<SortFilterProxyQtModel> ours(c.withView ? new SortFilterProxyQtModel(&ourView, {})
                                                                : new SortFilterProxyQtModel);
        ours->setSourceModel(&model);
        ours->setColumns(model.columns());
        ours->setFilter(filter);
        QtsRefilter qts;
        qts.filter = filter;
        // Gives Qt's proxy the settings that the tested one starts with; otherwise the two would
        // differ for reasons unrelated to filtering.
        qts.setDynamicSortFilter(false);
        qts.setSortCaseSensitivity(Qt::CaseInsensitive);
        qts.setSourceModel(&model);
        if (c.sort != Sort::None) {
            const Qt::SortOrder order = c.sort == Sort::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
            ours->sort(0, order);
            qts.sort(0, order);
        }
        // Selection models without a view, for the cases that have none. Being declared after the
        // proxies, they are destroyed before them.
        std::unique_ptr<QItemSelectionModel> ourBare, qtsBare;
        QItemSelectionModel* ourSelection = nullptr;
        QItemSelectionModel* qtsSelection = nullptr;
        if (c.withView) {
            ourView.setModel(ours.get());
            qtsView.setModel(&qts);
            ourSelection = ourView.selectionModel();
            qtsSelection = qtsView.selectionModel();
        } else {
            ourBare = std::make_unique<QItemSelectionModel>(ours.get());
            qtsBare = std::make_unique<QItemSelectionModel>(&qts);
            ourSelection = ourBare.get();
            qtsSelection = qtsBare.get();
        }
        // Connected once the sorting is done, so only the steps are counted. The totals run on
        // through all the steps.
        Counts ourCounts, qtsCounts;
        count(*ours, ourCounts);
        count(qts, qtsCounts);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string("search \"") + step.search + "\"");
            for (QItemSelectionModel* selection : {ourSelection, qtsSelection}) {
                const QAbstractItemModel* proxy = selection->model();
                const int rows = proxy->rowCount();
                // Turns thousandths into a row: 500 of 10000 rows is row 5000, and any share of a
                // single row is row 0. With no rows it gives -1, so the calls below check the row
                // count first.
                const auto at = [rows](int thousandths) { return std::min(rows - 1, rows * thousandths / 1000); };
                // Drops the current row together with the selection, so nothing carries over from
                // the step before.
                selection->clear();
                for (int row : step.selected)
                    if (rows > 0)
                        selection->select(proxy->index(at(row), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // NoUpdate makes the row current without selecting it, so the current row and the
                // selection are followed independently of each other.
                selection->setCurrentIndex(rows > 0 && step.current >= 0 ? proxy->index(at(step.current), 0)
                                                                         : QModelIndex(),
                                           QItemSelectionModel::NoUpdate);
            }
            // Both proxies use this filter, so the text is set once; each then filters exactly
            // once.
            filter->text = step.search;
            ours->refilter();
            qts.refilter();
            EXPECT_EQ(firstDifference(shown(*ours), shown(qts)), "");
            // The totals of all the steps so far are compared, so a row removed and put back
            // without need shows as a difference even if the final rows agree.
            EXPECT_EQ(ourCounts.removed, qtsCounts.removed);
            EXPECT_EQ(ourCounts.inserted, qtsCounts.inserted);
            const auto ourSelected = selected(*ourSelection), qtsSelected = selected(*qtsSelection);
            EXPECT_EQ(firstDifference(ourSelected.first, qtsSelected.first), "");
            EXPECT_EQ(ourSelected.second, qtsSelected.second) << "current row";
        }
        // Guards against a run in which hardly anything changed. Clearing "zzz" brings back 10000
        // rows, clearing "101234" 9999 and the first clearing after "7" the 6561 names without
        // that digit, which already makes 26560.
        EXPECT_GT(ourCounts.inserted, 25000);
        EXPECT_EQ(ours->sortColumn(), qts.sortColumn());
    }
}

// Cleared after a search that showed nothing, a list sorted by its column
// shows every row in that order again, as Qt's proxy does.
TEST(SortFilterProxyQtModel, ClearingASearchThatShowedNothingGivesTheWholeSortedList)
{
    ListQtModel model;
    model.setColumns({displayNameColumn()});
    auto list = boost::shared_ptr<ListModel>(new ListModel);
    std::vector<ItemModelPtr> items;
    for (int i = 0; i < 10000; ++i)
        items.push_back(item(std::to_string((i * 7919) % 10000 + 100000)));
    list->append(items);
    model.setSource(list);
    boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
    SortFilterProxyQtModel proxy;
    proxy.setSourceModel(&model);
    proxy.setColumns(model.columns());
    proxy.setFilter(filter);
    // Sorted before the search, so the order has to survive a state with no rows at all.
    proxy.sort(0, Qt::AscendingOrder);
    filter->text = "zzz";
    proxy.refilter();
    // An assertion, since the rest means something only if the list was really empty in between.
    ASSERT_EQ(proxy.rowCount(), 0);
    filter->text.clear();
    proxy.refilter();
    ASSERT_EQ(proxy.rowCount(), 10000);
    // The names are 100000 to 109999, each once and of equal length, so sorted as text row r must
    // show 100000 + r: row 4095 gives "104095".
    const std::pair<int, const char*> expected[] = {
        {0, "100000"}, {1, "100001"}, {4095, "104095"}, {4096, "104096"}, {9999, "109999"}};
    for (const auto& [row, name] : expected)
        EXPECT_EQ(proxy.index(row, 0).data().toString(), QString(name)) << row;
}

TEST(SortFilterProxyQtModel, CollapsedGroupShowsOnlyItsFirstRow)
{
    GroupedList g;
    g.add("A", {"a1", "a2", "a3"});
    g.add("B", {"b1"});
    g.show();
    g.proxy.toggleGroup("A");
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a1:7", "b1:3"}));
    const QModelIndex nameCell = g.proxy.index(0, 1);
    // The row left of a collapsed group stands for the group: its name cell is empty and cannot be
    // selected, while the group cell still gives the title.
    EXPECT_FALSE(nameCell.data().isValid());
    EXPECT_FALSE(g.proxy.flags(nameCell) & Qt::ItemIsSelectable);
    EXPECT_EQ(g.proxy.index(0, 0).data().toString(), QString("A"));

    // Opening the group again brings a2 and a3 back, and the flags return to 1, 0 and 2.
    g.proxy.toggleGroup("A");
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a1:1", "a2:0", "a3:2", "b1:3"}));
}

TEST(SortFilterProxyQtModel, ToggleAllGroupsClosesEveryGroupOrOpensAll)
{
    GroupedList g;
    g.add("A", {"a1", "a2"});
    g.add("B", {"b1", "b2"});
    g.show();
    // Names A while it is open, and both groups close. The later call names B while it is closed,
    // and both open.
    g.proxy.toggleAllGroups("A");
    EXPECT_EQ(g.proxy.collapsedGroups(), (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a1:7", "b1:7"}));
    g.proxy.toggleAllGroups("B");
    EXPECT_TRUE(g.proxy.collapsedGroups().empty());
    EXPECT_EQ(g.proxy.rowCount(), 4);
}

TEST(SortFilterProxyQtModel, ActiveFilterShowsMatchingRowsOfCollapsedGroups)
{
    GroupedList g;
    boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
    g.proxy.setFilter(filter);
    g.add("A", {"red", "green", "dark red"});
    g.add("B", {"blue"});
    g.show();
    g.proxy.toggleGroup("A");
    // One row for the collapsed group A and one for "blue".
    ASSERT_EQ(g.proxy.rowCount(), 2);
    filter->text = "red";
    g.proxy.refilter();
    // The search reaches into the collapsed group and shows both matches, without the group being
    // opened first.
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"red:9", "dark red:2"}));
}

TEST(SortFilterProxyQtModel, ViewWithoutCollapsingMarksGroupsNotCollapsible)
{
    GroupedList g;
    // Changed before show(), so the flags are worked out with collapsing off.
    g.collapsible = false;
    g.add("A", {"a1"});
    g.show();
    EXPECT_EQ(g.rows(), (std::vector<std::string>{"a1:11"}));
}

TEST(SortFilterProxyQtModel, GroupPixmapSpansTheRowsAfterTheFirstWhenTheyAreEnough)
{
    GroupedList g;
    g.grouper->pixmaps["A"] = QPixmap(10, 50);
    g.grouper->pixmaps["B"] = QPixmap(10, 50);
    g.add("A", {"a1", "a2", "a3", "a4"});
    g.add("B", {"b1", "b2", "b3"});
    g.show();
    std::vector<int> slices;
    for (int r = 0; r < g.proxy.rowCount(); ++r)
        slices.push_back(g.proxy.index(r, 0).data(GroupPixmapSliceRole).toInt());
    // A has three rows after its first and B only two. The pixmap is 50 high in both groups, so
    // the result holds only while three of the view's rows are enough for it and two are not;
    // without enough room all the slices stay 0.
    EXPECT_EQ(slices, (std::vector<int>{0, 1, 2, 3, 0, 0, 0}));
}

TEST(SortFilterProxyQtModel, RowsChangedDuringASortedViewKeepValidIndexes)
{
    GroupedList g;
    g.add("A", {"a3", "a1", "a2"});
    g.show();
    g.proxy.sort(1, Qt::AscendingOrder);
    // The names now stand as a1, a2, a3, so row 1 is a2. A persistent index must go on pointing at
    // that item while rows come and go around it.
    QPersistentModelIndex a2 = g.proxy.index(1, 1);
    ASSERT_EQ(a2.data().toString(), QString("a2"));
    // Position 1 counts in the list, which still has its own order a3, a1, a2, and not in the
    // sorted view.
    g.list->removeAt(1); // a1
    EXPECT_TRUE(a2.isValid());
    EXPECT_EQ(a2.data().toString(), QString("a2"));
    g.list->insertItem(0, item("a0", "A"));
    // A new row is not sorted in by itself, so the order is asked for again; the persistent index
    // has to survive that move too.
    g.proxy.resort();
    EXPECT_EQ(a2.data().toString(), QString("a2"));
    EXPECT_EQ(g.proxy.rowCount(), 3);
}

TEST(SortFilterProxyQtModel, UserCheckChangeAsksTheConfirmerCodeChangeDoesNot)
{
    GroupedList g;
    std::map<int, int> checks;
    g.name->setUserCheckable(true);
    // Wraps the column's first getter and takes over the check state alone, so the name is still
    // displayed. A row without an entry starts at 0, which is Qt::Unchecked.
    g.name->setDataGetter([&checks, getter = g.name->dataGetter()](const QModelIndex& index, int role) {
        if (role == Qt::CheckStateRole)
            return QVariant(checks[index.row()]);
        return getter(index, role);
    });
    g.name->setCheckStateSetter([&](const QModelIndex& index, const QVariant& v) {
        checks[index.row()] = v.toInt();
        return true;
    });
    int asked = 0;
    // Refuses each change, so a change that still gets through was made without asking.
    g.name->setCheckStateConfirmer([&](const QModelIndex&, const QVariant&) {
        ++asked;
        return false;
    });
    g.add("A", {"a"});
    g.show();
    const QModelIndex cell = g.proxy.index(0, 1);
    // Marks the next change as the user's. The confirmer is then asked first, and its refusal
    // makes setData() return false with the stored state untouched.
    g.proxy.setUserEditInProgress(true);
    EXPECT_FALSE(g.proxy.setData(cell, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(checks[0], int(Qt::Unchecked));
    // With the mark gone the same call counts as made by code: it stores the value, and the number
    // of questions stays at 1.
    g.proxy.setUserEditInProgress(false);
    EXPECT_TRUE(g.proxy.setData(cell, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(checks[0], int(Qt::Checked));
}

TEST(SortFilterProxyQtModel, ColumnSortingOffKeepsSourceOrder)
{
    ListQtModel model;
    model.setColumns({displayNameColumn()});
    auto list = boost::shared_ptr<ListModel>(new ListModel);
    for (const char* n : {"c", "a", "b"})
        list->appendItem(item(n));
    model.setSource(list);
    SortFilterProxyQtModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&model);
    proxy.setColumns(model.columns());
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), QString("a"));
    proxy.setColumnSortingEnabled(false);
    EXPECT_TRUE(proxy.isNaturalOrder());
    // While column sorting is off this request has no effect: the first row is "c" as in the
    // source, and the order still counts as natural.
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), QString("c"));
    EXPECT_TRUE(proxy.isNaturalOrder());
    proxy.setColumnSortingEnabled(true);
    proxy.sort(0, Qt::AscendingOrder);
    EXPECT_FALSE(proxy.isNaturalOrder());
    EXPECT_EQ(proxy.index(0, 0).data().toString(), QString("a"));
}

// A sort by a plain text column orders the rows as Qt's own proxy orders the
// same texts, equal texts keeping their source order; numbers compare as
// numbers.
TEST(SortFilterProxyQtModel, TextSortOrdersRowsAsQtsProxyDoes)
{
    // Holds exact duplicates, texts that differ only in case, an empty text, a letter outside
    // ASCII and digits, which compare as text here: "10" comes before "9".
    const std::vector<std::string> texts = {"beta", "Alpha", "alpha", "Gamma", "beta", "BETA", "",
                                            "10",   "9",     "delta", "Beta",  "ä",    "zeta", "Zeta"};
    const struct
    {
        Qt::CaseSensitivity cs;
        bool localeAware;
        Qt::SortOrder order;
    } cases[] = {
        {Qt::CaseInsensitive, false, Qt::AscendingOrder}, {Qt::CaseInsensitive, false, Qt::DescendingOrder},
        {Qt::CaseSensitive, false, Qt::AscendingOrder},   {Qt::CaseSensitive, false, Qt::DescendingOrder},
        {Qt::CaseInsensitive, true, Qt::AscendingOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.cs << " locale " << c.localeAware << " order " << c.order);
        ListQtModel model;
        model.setColumns({displayNameColumn()});
        auto list = boost::shared_ptr<ListModel>(new ListModel);
        // Gets the same texts in the same rows as the list, so a source row number means the same
        // text in both models.
        QStandardItemModel reference;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The source row tells equal texts apart.
            list->appendItem(item(texts[i], std::to_string(i)));
            reference.appendRow(new QStandardItem(QString::fromStdString(texts[i])));
        }
        model.setSource(list);
        SortFilterProxyQtModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxy.setSourceModel(&model);
        proxy.setColumns(model.columns());
        proxy.setSortCaseSensitivity(c.cs);
        proxy.setSortLocaleAware(c.localeAware);
        QSortFilterProxyModel qt;
        qt.setSourceModel(&reference);
        qt.setSortCaseSensitivity(c.cs);
        qt.setSortLocaleAware(c.localeAware);
        proxy.sort(0, c.order);
        qt.sort(0, c.order);
        ASSERT_EQ(proxy.rowCount(), qt.rowCount());
        // Compares source rows and not texts, since two swapped rows with the equal text "beta"
        // would look the same.
        for (int r = 0; r < proxy.rowCount(); ++r)
            EXPECT_EQ(proxy.mapToSource(proxy.index(r, 0)).row(), qt.mapToSource(qt.index(r, 0)).row()) << r;
    }

    ListQtModel numbers;
    boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
    // Returns an int and not a text, so the sort must compare values: as text, "10" and "100"
    // would come before "9".
    column->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole)
            return QVariant();
        return std::stoi(nameOf(index.data(ItemModelRole).value<ItemModelPtr>()));
    });
    numbers.setColumns({column});
    auto list = boost::shared_ptr<ListModel>(new ListModel);
    for (const char* n : {"10", "9", "100", "-1"})
        list->appendItem(item(n));
    numbers.setSource(list);
    SortFilterProxyQtModel proxy;
    proxy.setSourceModel(&numbers);
    proxy.setColumns(numbers.columns());
    proxy.sort(0, Qt::AscendingOrder);
    std::vector<int> shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown.push_back(proxy.index(r, 0).data().toInt());
    EXPECT_EQ(shown, (std::vector<int>{-1, 9, 10, 100}));
}

TEST(FillDelegates, PaintBaseOrAlternateBaseAndTheirLines)
{
    QTableView view;
    view.setAlternatingRowColors(true);
    QPalette palette = view.palette();
    // Set for active and inactive alike, since the view is never shown and the test should not
    // depend on which of the two it paints with.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(1, 2, 3));
        palette.setColor(group, QPalette::AlternateBase, QColor(4, 5, 6));
    }
    view.setPalette(palette);
    QImage image(20, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    FillDelegate plain(&view);
    // Row 3 is odd and takes the alternate colour, row 4 is even and takes the base colour. They
    // are painted side by side, so one image serves both checks.
    plain.paint(&painter, QRect(0, 0, 10, 10), 3, 0);
    plain.paint(&painter, QRect(10, 0, 10, 10), 4, 0);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(4, 5, 6));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(1, 2, 3));

    LinesFillDelegate lines(&view, 2 | 8);
    // Paints over the left half again. The lines appear on the lowest and the rightmost pixels, at
    // 9 in each direction, while the top edge keeps the fill of an even row.
    lines.paint(&painter, QRect(0, 0, 10, 10), 4, 0);
    EXPECT_EQ(image.pixelColor(5, 9), gridLineColor());
    EXPECT_EQ(image.pixelColor(9, 5), gridLineColor());
    EXPECT_EQ(image.pixelColor(5, 0), QColor(1, 2, 3));

    GroupFillDelegate group(&view);
    // The group cell is white even in an odd row that would otherwise get the alternate colour.
    // Its rectangle covers 10 to 19, so the border line is at 19.
    group.paint(&painter, QRect(10, 0, 10, 10), 3, 0);
    EXPECT_EQ(image.pixelColor(12, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(19, 5), borderColor());
}

} // namespace
