// 100,000 named rows through the toolkit's list, table model and sort/filter
// proxy, and through QStandardItemModel with QSortFilterProxyModel on the
// same names in the same run: building the model with its proxy, sorting by
// the text column both ways, and filtering by a substring and back.
#include "BenchRatioReporter.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int rowCount = 100000;

class NameItem : public ItemModel
{
public:
    explicit NameItem(const QString& name) : name(name) {}
    QString name;
};

const QString& nameOf(const ItemModel* item) { return static_cast<const NameItem*>(item)->name; }

const std::vector<QString>& names()
{
    static const std::vector<QString> all = [] {
        std::vector<QString> v;
        v.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i)
            v.push_back(QString("Colour %1").arg(i, 6, 10, QChar('0')));
        std::mt19937 random(4711);
        std::shuffle(v.begin(), v.end(), random);
        return v;
    }();
    return all;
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
    Ours() : model(new ListQtModel), filter(new NameFilter)
    {
        boost::shared_ptr<ListModel> list(new ListModel);
        std::vector<ItemModelPtr> items;
        items.reserve(rowCount);
        for (const QString& name : names())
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

void BM_BuildOurs(benchmark::State& state) { build<Ours>(state); }
void BM_BuildQt(benchmark::State& state) { build<Reference>(state); }
void BM_SortOurs(benchmark::State& state) { sortBothWays<Ours>(state); }
void BM_SortQt(benchmark::State& state) { sortBothWays<Reference>(state); }
void BM_FilterOurs(benchmark::State& state) { filterOurs(state); }
void BM_FilterQt(benchmark::State& state) { filterReference(state); }

BENCHMARK(BM_BuildOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterQt)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    return runWithRatios(count, args.data(),
                         {{"BM_BuildOurs/real_time", "BM_BuildQt/real_time"},
                          {"BM_SortOurs/real_time", "BM_SortQt/real_time"},
                          {"BM_FilterOurs/real_time", "BM_FilterQt/real_time"}});
}
