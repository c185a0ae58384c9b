// 100,000 named rows through the toolkit's list, table model and sort/filter
// proxy, and through QStandardItemModel with QSortFilterProxyModel on the
// same names in the same run: building the model with its proxy, sorting by
// the text column both ways, filtering by a substring and back, and clearing
// that search, of the list as it is and sorted by its names (each side's
// rows compared).
// The same search and its clearing of the sorted list on 1,000,000 rows
// against 12 times 100,000 (n log n: 10 x log 1,000,000 / log 100,000), and
// the proxy's sort of those rows the same way, for how a sort grows here.
#include "BenchRatioReporter.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int rowCount = 100000;
constexpr int largeRowCount = 1000000;

class NameItem : public ItemModel
{
public:
    explicit NameItem(const QString& name) : name(name) {}
    QString name;
};

const QString& nameOf(const ItemModel* item) { return static_cast<const NameItem*>(item)->name; }

std::vector<QString> makeNames(int count)
{
    std::vector<QString> v;
    v.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v.push_back(QString("Colour %1").arg(i, 6, 10, QChar('0')));
    std::mt19937 random(4711);
    std::shuffle(v.begin(), v.end(), random);
    return v;
}

const std::vector<QString>& names(int count = rowCount)
{
    static const std::vector<QString> all = makeNames(rowCount);
    static const std::vector<QString> large = makeNames(largeRowCount);
    return count == largeRowCount ? large : all;
}

// The name column as a list of the program describes it: text from the item,
// and its own comparison.
class NameColumn : public ColumnDelegate
{
public:
    NameColumn()
    {
        setTitle("NAME");
        setDataGetter([](const QModelIndex& index, int role) -> QVariant {
            if (role != Qt::DisplayRole)
                return QVariant();
            const auto* model = static_cast<const ListQtModel*>(index.model());
            return nameOf(model->rawHolderAt(index.row())->item.get());
        });
    }
    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto* model = static_cast<const ListQtModel*>(left.model());
        return QString::compare(nameOf(model->rawHolderAt(left.row())->item.get()),
                                nameOf(model->rawHolderAt(right.row())->item.get()), Qt::CaseInsensitive)
                       < 0
                   ? 1
                   : 0;
    }
};

class NameFilter : public FilterDelegate
{
public:
    QString text;
    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex&) const override
    {
        const auto* list = static_cast<const ListQtModel*>(model);
        return nameOf(list->rawHolderAt(row)->item.get()).contains(text, Qt::CaseInsensitive);
    }
    bool isInactive() const override { return text.isEmpty(); }
};

struct Ours
{
    explicit Ours(int count = rowCount) : model(new ListQtModel), filter(new NameFilter)
    {
        boost::shared_ptr<ListModel> list(new ListModel);
        std::vector<ItemModelPtr> items;
        items.reserve(static_cast<std::size_t>(count));
        for (const QString& name : names(count))
            items.emplace_back(new NameItem(name));
        list->append(items);
        model->setColumns({boost::shared_ptr<ColumnDelegate>(new NameColumn)});
        model->setSource(list);
        proxy.setSourceModel(model.get());
        proxy.setFilter(filter);
    }

    boost::shared_ptr<ListQtModel> model;
    boost::shared_ptr<NameFilter> filter;
    SortFilterProxyQtModel proxy;
};

struct Reference
{
    Reference()
    {
        QList<QStandardItem*> column;
        column.reserve(rowCount);
        for (const QString& name : names())
            column.append(new QStandardItem(name));
        model.appendColumn(column);
        model.setHorizontalHeaderLabels({"NAME"});
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setDynamicSortFilter(false);
        proxy.setSourceModel(&model);
    }

    QStandardItemModel model;
    QSortFilterProxyModel proxy;
};

template <class Fixture>
void build(benchmark::State& state)
{
    names();
    int rows = 0;
    for (auto _ : state) {
        Fixture f;
        rows = f.proxy.rowCount();
    }
    state.counters["rows"] = rows;
}

template <class Fixture>
void sortBothWays(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.proxy.sort(0, Qt::AscendingOrder);
        f.proxy.sort(0, Qt::DescendingOrder);
    }
    state.counters["first"] = f.proxy.index(0, 0).data().toString().right(6).toInt();
}

void filterOurs(benchmark::State& state)
{
    Ours f;
    int shown = 0;
    for (auto _ : state) {
        f.filter->text = "42";
        f.proxy.refilter();
        shown = f.proxy.rowCount();
        f.filter->text.clear();
        f.proxy.refilter();
    }
    state.counters["shown"] = shown;
}

void filterReference(benchmark::State& state)
{
    Reference f;
    int shown = 0;
    for (auto _ : state) {
        f.proxy.setFilterFixedString("42");
        shown = f.proxy.rowCount();
        f.proxy.setFilterFixedString(QString());
    }
    state.counters["shown"] = shown;
}

// The names a proxy shows, in its order.
std::vector<QString> shownNames(const QAbstractItemModel& proxy)
{
    std::vector<QString> shown;
    shown.reserve(static_cast<std::size_t>(proxy.rowCount()));
    for (int row = 0; row < proxy.rowCount(); ++row)
        shown.push_back(proxy.index(row, 0).data().toString());
    return shown;
}

constexpr const char* search = "42";

// The list, sorted or in source order, searched, then the search cleared;
// only the clearing is timed. Ours ends with the rows Qt's proxy ends with,
// in its order.
void clearOurs(benchmark::State& state, bool sorted)
{
    Ours f;
    if (sorted)
        f.proxy.sort(0, Qt::AscendingOrder);
    std::vector<QString> cleared;
    for (auto _ : state) {
        state.PauseTiming();
        f.filter->text = search;
        f.proxy.refilter();
        state.ResumeTiming();
        f.filter->text.clear();
        f.proxy.refilter();
    }
    Reference reference;
    if (sorted)
        reference.proxy.sort(0, Qt::AscendingOrder);
    reference.proxy.setFilterFixedString(search);
    reference.proxy.setFilterFixedString(QString());
    if (shownNames(f.proxy) != shownNames(reference.proxy))
        state.SkipWithError("the cleared list differs from Qt's");
    state.counters["rows"] = f.proxy.rowCount();
}

void clearReference(benchmark::State& state, bool sorted)
{
    Reference f;
    if (sorted)
        f.proxy.sort(0, Qt::AscendingOrder);
    for (auto _ : state) {
        state.PauseTiming();
        f.proxy.setFilterFixedString(search);
        state.ResumeTiming();
        f.proxy.setFilterFixedString(QString());
    }
    state.counters["rows"] = f.proxy.rowCount();
}

// The search and its clearing of the list, sorted or as it is. The search
// keeps the list's order; the clearing shows every row once.
void searchAndClear(benchmark::State& state, int count, bool sortedList)
{
    Ours f(count);
    if (sortedList)
        f.proxy.sort(0, Qt::AscendingOrder);
    const std::vector<QString> listed = shownNames(f.proxy);
    std::vector<QString> expected;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(expected),
                 [](const QString& name) { return name.contains(search); });
    std::vector<QString> all = listed;
    std::sort(all.begin(), all.end());
    bool agrees = true;
    for (auto _ : state) {
        f.filter->text = search;
        f.proxy.refilter();
        state.PauseTiming();
        agrees = agrees && shownNames(f.proxy) == expected;
        state.ResumeTiming();
        f.filter->text.clear();
        f.proxy.refilter();
        state.PauseTiming();
        std::vector<QString> shown = shownNames(f.proxy);
        std::sort(shown.begin(), shown.end());
        agrees = agrees && shown == all;
        state.ResumeTiming();
    }
    if (!agrees)
        state.SkipWithError("the searched or cleared list is not the one expected");
    state.counters["shown"] = static_cast<double>(expected.size());
}

// The proxy's sort of the same rows both ways, at both sizes: how a sort
// grows on this machine, beside the refilter's growth.
void sortSizes(benchmark::State& state, int count)
{
    Ours f(count);
    for (auto _ : state) {
        f.proxy.sort(0, Qt::AscendingOrder);
        f.proxy.sort(0, Qt::DescendingOrder);
    }
    if (f.proxy.index(0, 0).data().toString() != QString("Colour %1").arg(count - 1, 6, 10, QChar('0')))
        state.SkipWithError("the descending sort does not start at the last name");
}

void BM_BuildOurs(benchmark::State& state) { build<Ours>(state); }
void BM_BuildQt(benchmark::State& state) { build<Reference>(state); }
void BM_SortOurs(benchmark::State& state) { sortBothWays<Ours>(state); }
void BM_SortQt(benchmark::State& state) { sortBothWays<Reference>(state); }
void BM_FilterOurs(benchmark::State& state) { filterOurs(state); }
void BM_FilterQt(benchmark::State& state) { filterReference(state); }
void BM_ClearOurs(benchmark::State& state) { clearOurs(state, false); }
void BM_ClearQt(benchmark::State& state) { clearReference(state, false); }
void BM_ClearSortedOurs(benchmark::State& state) { clearOurs(state, true); }
void BM_ClearSortedQt(benchmark::State& state) { clearReference(state, true); }
void BM_SearchOurs100k(benchmark::State& state) { searchAndClear(state, rowCount, false); }
void BM_SearchOurs1M(benchmark::State& state) { searchAndClear(state, largeRowCount, false); }
void BM_SearchSortedOurs100k(benchmark::State& state) { searchAndClear(state, rowCount, true); }
void BM_SearchSortedOurs1M(benchmark::State& state) { searchAndClear(state, largeRowCount, true); }
void BM_SortOurs100k(benchmark::State& state) { sortSizes(state, rowCount); }
void BM_SortOurs1M(benchmark::State& state) { sortSizes(state, largeRowCount); }

BENCHMARK(BM_BuildOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearSortedOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearSortedQt)->Unit(benchmark::kMillisecond)->UseRealTime();
// A million rows take seconds a run: fewer repetitions, for both sizes.
BENCHMARK(BM_SearchOurs100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SearchOurs1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SearchSortedOurs100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SearchSortedOurs1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_SortOurs100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_SortOurs1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    // Models only: no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A sort or a filter takes long enough that one run makes one or two
    // iterations: many repetitions in a random order, compared by their
    // medians; the caller's own arguments come later and win.
    std::vector<std::string> defaults = {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05", "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args = {argv[0]};
    for (std::string& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    return runWithRatios(
        count, args.data(),
        {{"BM_BuildOurs/real_time", "BM_BuildQt/real_time"},
         {"BM_SortOurs/real_time", "BM_SortQt/real_time"},
         {"BM_FilterOurs/real_time", "BM_FilterQt/real_time"},
         {"BM_ClearOurs/real_time", "BM_ClearQt/real_time"},
         {"BM_ClearSortedOurs/real_time", "BM_ClearSortedQt/real_time"}},
        {{"BM_SearchOurs1M/repeats:5/real_time", "BM_SearchOurs100k/repeats:5/real_time", 12},
         {"BM_SearchSortedOurs1M/repeats:5/real_time", "BM_SearchSortedOurs100k/repeats:5/real_time", 12},
         {"BM_SortOurs1M/repeats:3/real_time", "BM_SortOurs100k/repeats:3/real_time", 12}});
}
