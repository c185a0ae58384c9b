// Sorting, filtering and group rows of the views' proxy, and the fillers
// below a list's last row.
#include "Widgets/SortFilterProxyQtModel.h"

#include "Widgets/BorderLines.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

bool sourceRowOrder(const QModelIndex& left, const QModelIndex& right) { return left.row() < right.row(); }

} // namespace

FilterDelegate::FilterDelegate() = default;
FilterDelegate::~FilterDelegate() = default;

bool FilterDelegate::acceptsRow(QAbstractItemModel*, int, const QModelIndex&) const { return true; }

bool FilterDelegate::isInactive() const { return false; }

bool NaturalKeyOrder::operator()(const QModelIndex& left, const QModelIndex& right) const
{
    return keyOf(left) < keyOf(right);
}

SortFilterProxyQtModel::SortFilterProxyQtModel(QObject* parent) : QSortFilterProxyModel(parent), parentObject(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // The views re-sort and re-filter themselves; an automatic re-sort would
    // leave the group flags of the rows stale.
    setDynamicSortFilter(false);
}

SortFilterProxyQtModel::SortFilterProxyQtModel(QAbstractItemView* view,
                                               const boost::function<bool()>& groupsCollapsible)
    : SortFilterProxyQtModel(static_cast<QObject*>(view))
{
    this->view = view;
    this->groupsCollapsible = groupsCollapsible;
}

SortFilterProxyQtModel::~SortFilterProxyQtModel() = default;

void SortFilterProxyQtModel::setColumns(const Columns& newColumns)
{
    columns = newColumns;
    groupColumn.reset();
    for (const auto& column : columns) {
        if (column->isGroupColumn()) {
            groupColumn = column;
            break;
        }
    }
}

void SortFilterProxyQtModel::setNaturalLessThan(const NaturalLessThan& lessThan)
{
    naturalLessThan = lessThan;
    const auto* keyed = lessThan.target<NaturalKeyOrder>();
    naturalKeyOf = keyed ? keyed->keyOf : nullptr;
}

void SortFilterProxyQtModel::setGroupCollapsingEnabled(bool on)
{
    if (on == groupCollapsingEnabled)
        return;
    groupCollapsingEnabled = on;
    invalidateFilter();
}

void SortFilterProxyQtModel::setColumnSortingEnabled(bool on)
{
    if (on) {
        sortEndsNaturalOrder = true;
        return;
    }
    setNaturalLessThan(NaturalLessThan(&sourceRowOrder));
    naturalOrderMode = true;
    sortEndsNaturalOrder = false;
}

bool SortFilterProxyQtModel::isNaturalOrder() const
{
    return naturalSortRunning || (naturalLessThan && naturalOrderMode);
}

void SortFilterProxyQtModel::resetSortState()
{
    sortOrder_ = 0;
    groupSortOrder_ = 0;
    groupCollapsingEnabled = true;
    naturalSortRunning = false;
    naturalOrderMode = false;
    sortEndsNaturalOrder = true;
    sortColumn_ = -1;
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

ColumnDelegate* SortFilterProxyQtModel::columnAt(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return nullptr;
    return columns[static_cast<std::size_t>(column)].get();
}

ListQtModel* SortFilterProxyQtModel::groupedSource() const
{
    auto* model = dynamic_cast<ListQtModel*>(sourceModel());
    return model && model->isGrouped() ? model : nullptr;
}

void SortFilterProxyQtModel::sort(int column, Qt::SortOrder order)
{
    if (sortEndsNaturalOrder)
        naturalOrderMode = false;
    sortColumn_ = column;
    if (column < 0) {
        naturalSortRunning = true;
        column = 0;
    }
    sortOrder_ = order;
    if (ColumnDelegate* c = columnAt(column); c && c->isGroupColumn())
        groupSortOrder_ = order;
    beginSortCaches();
    QSortFilterProxyModel::sort(column, order);
    endSortCaches();
    naturalSortRunning = false;
    updateGroupRows();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void SortFilterProxyQtModel::beginSortCaches()
{
    // Rows of a flat list are named by their row alone; a tree's are not.
    const int sourceRows = dynamic_cast<ListQtModelBase*>(sourceModel()) ? sourceModel()->rowCount() : 0;
    sortTextsActive = sourceRows > 0;
    if (sortTextsActive) {
        sortTexts.assign(static_cast<std::size_t>(sourceRows), QString());
        sortTextStates.assign(static_cast<std::size_t>(sourceRows), 0);
        if (grouper_) {
            groupTitles.assign(static_cast<std::size_t>(sourceRows), QString());
            groupTitleStates.assign(static_cast<std::size_t>(sourceRows), 0);
        }
        if (naturalKeyOf) {
            naturalKeys.assign(static_cast<std::size_t>(sourceRows), NaturalKeyOrder::Key());
            naturalKeyStates.assign(static_cast<std::size_t>(sourceRows), 0);
        }
    }
}

void SortFilterProxyQtModel::endSortCaches()
{
    sortTextsActive = false;
    std::vector<QString>().swap(sortTexts);
    std::vector<unsigned char>().swap(sortTextStates);
    std::vector<QString>().swap(groupTitles);
    std::vector<unsigned char>().swap(groupTitleStates);
    std::vector<NaturalKeyOrder::Key>().swap(naturalKeys);
    std::vector<unsigned char>().swap(naturalKeyStates);
}

void SortFilterProxyQtModel::restoreNaturalOrder() { sort(-1, static_cast<Qt::SortOrder>(groupSortOrder_)); }

void SortFilterProxyQtModel::resort()
{
    if (columns.empty())
        return;
    if (columnAt(sortColumn_))
        sort(sortColumn_, static_cast<Qt::SortOrder>(sortOrder_));
    else
        sort(-1, static_cast<Qt::SortOrder>(groupSortOrder_));
}

// What a refilter in few passes answers for the source rows while a pass
// runs: the filter's answer, and the place of each row in the order a sort
// is to leave.
struct SortFilterProxyQtModel::RefilterPlan
{
    std::vector<unsigned char> accept;
    std::vector<int> rank;
    bool answersFilter = false;
    bool answersOrder = false;
};

namespace {

// The places where Qt's proxy, without dynamic sorting, puts the rows a
// refilter brings back: each new row, taken in the order they were sorted
// in, is looked up by its source row among the shown rows, as if those were
// in source order, and the rows after it that are not past the row found go
// in with it. Gives the shown rows with the new ones in their places, and
// how many rows Qt renumbers doing it: each run goes in on its own, the last
// first, and every row after it is renumbered.
struct Insertion
{
    std::vector<int> rows;
    double renumbered = 0;
};

Insertion rowsWithInserted(const std::vector<int>& shown, const std::vector<int>& inserted)
{
    Insertion result;
    result.rows.reserve(shown.size() + inserted.size());
    std::vector<std::pair<int, std::size_t>> runs; // place among the shown rows, rows
    const int count = static_cast<int>(shown.size());
    int low = 0;
    int taken = 0;
    std::size_t next = 0;
    while (next < inserted.size()) {
        const int first = inserted[next++];
        int high = count - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (first < shown[static_cast<std::size_t>(middle)])
                high = middle - 1;
            else
                low = middle + 1;
        }
        const int at = low;
        std::size_t last = next;
        if (at >= count)
            last = inserted.size();
        else
            while (last < inserted.size() && !(shown[static_cast<std::size_t>(at)] < inserted[last]))
                ++last;
        result.rows.insert(result.rows.end(), shown.begin() + taken, shown.begin() + std::max(taken, at));
        taken = std::max(taken, at);
        result.rows.push_back(first);
        result.rows.insert(result.rows.end(), inserted.begin() + static_cast<std::ptrdiff_t>(next),
                           inserted.begin() + static_cast<std::ptrdiff_t>(last));
        runs.emplace_back(at, last - next + 1);
        next = last;
    }
    result.rows.insert(result.rows.end(), shown.begin() + taken, shown.end());
    double behind = 0;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        behind += static_cast<double>(run->second);
        result.renumbered += static_cast<double>(count - run->first) + behind;
    }
    return result;
}

// How many rows Qt renumbers hiding rows one run of adjacent rows at a time,
// the last run first: the shown rows after each run.
double renumberedHiding(const std::vector<int>& shown, const std::vector<unsigned char>& accept)
{
    double renumbered = 0, after = 0;
    bool inRun = false;
    for (auto row = shown.rbegin(); row != shown.rend(); ++row) {
        const bool kept = accept[static_cast<std::size_t>(*row)] != 0;
        if (!kept && !inRun)
            renumbered += after;
        inRun = !kept;
        after += kept ? 1 : 0;
    }
    return renumbered;
}

} // namespace

void SortFilterProxyQtModel::refilter()
{
    if (refilterPlan) {
        refilterAgain = true;
        return;
    }
    do {
        refilterAgain = false;
        if (!refilterInFewPasses())
            invalidateFilter();
    } while (refilterAgain);
    if (view && !columns.empty() && groupedSource()) {
        resort();
        // The sort marked the groups' first rows anew; only a collapsed
        // group's rows hang on them, and only while the filter is inactive.
        if (!filter_ || filter_->isInactive()) {
            invalidateFilter();
            updateGroupRows();
        }
    }
}

void SortFilterProxyQtModel::reorderShownRows(RefilterPlan& plan, const std::vector<int>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        plan.rank[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    plan.answersOrder = true;
    // A sort by no column orders by source row and never asks lessThan.
    if (sortColumn() >= 0)
        QSortFilterProxyModel::sort(sortColumn(), QSortFilterProxyModel::sortOrder());
    else
        QSortFilterProxyModel::sort(0, Qt::AscendingOrder);
    plan.answersOrder = false;
}

bool SortFilterProxyQtModel::refilterInFewPasses()
{
    // Qt brings back each run of adjacent rows on its own and renumbers every
    // shown row after it, and hides the rows a refilter takes away the same
    // way: narrowing or clearing the search of a long list costs thousands of
    // passes over it. Here the shown rows are first put in an order where the
    // rows to hide lie together, hidden, the new rows brought in together, and
    // everything put in the order Qt's one refilter leaves: the same rows in
    // the same order, each hidden and shown once, with the same selection and
    // current row. A hidden row that something holds on to (a view's current
    // row) keeps its neighbours, as Qt gives a current row the one above it.
    // Where Qt's own pass renumbers few rows, it is left to Qt.
    constexpr int kMinRows = 8192;
    QAbstractItemModel* source = sourceModel();
    const int n = dynamic_cast<ListQtModelBase*>(source) ? source->rowCount() : 0;
    const bool unsorted = sortColumn() < 0;
    if (n < kMinRows || dynamicSortFilter() || (unsorted && QSortFilterProxyModel::sortOrder() != Qt::AscendingOrder))
        return false;
    const auto at = [](auto& v, int i) -> auto& { return v[static_cast<std::size_t>(i)]; };

    const int shownCount = rowCount();
    std::vector<int> before(static_cast<std::size_t>(shownCount));
    std::vector<unsigned char> wasShown(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < shownCount; ++i) {
        const QModelIndex index = mapToSource(this->index(i, 0));
        const int row = index.row();
        if (!index.isValid() || row >= n || at(wasShown, row))
            return false;
        at(before, i) = row;
        at(wasShown, row) = 1;
    }
    RefilterPlan plan;
    plan.accept.resize(static_cast<std::size_t>(n));
    plan.rank.assign(static_cast<std::size_t>(n), 0);
    for (int row = 0; row < n; ++row)
        at(plan.accept, row) = filterAcceptsRow(row, QModelIndex()) ? 1 : 0;

    std::vector<int> kept, inserted;
    for (int row : before)
        if (at(plan.accept, row))
            kept.push_back(row);
    for (int row = 0; row < n; ++row)
        if (at(plan.accept, row) && !at(wasShown, row))
            inserted.push_back(row);
    if (kept.size() == before.size() && inserted.empty())
        return true;
    // Unsorted, Qt brings the rows back in source order, where they belong;
    // sorted, it sorts them by its comparison before it places them, and the
    // places are known once it has.
    double insertRenumbered = 0;
    if (unsorted) {
        const Insertion insertion = rowsWithInserted(kept, inserted);
        if (!std::is_sorted(insertion.rows.begin(), insertion.rows.end()))
            return false;
        insertRenumbered = insertion.renumbered;
    } else {
        const double runs = double(std::min(kept.size() + 1, inserted.size()));
        insertRenumbered = runs * double(kept.size() + inserted.size());
    }
    // Where Qt renumbers few rows, it hides or brings in the rows itself:
    // renumbering a row costs far less than a comparison of a sort.
    const double sortCost = 4.0 * n * std::log2(double(n));
    const bool hideInOnePass = renumberedHiding(before, plan.accept) > sortCost;
    const bool insertInOnePass = insertRenumbered > sortCost;
    const int column = std::max(0, sortColumn());
    const bool ascending = QSortFilterProxyModel::sortOrder() == Qt::AscendingOrder;
    const auto comesFirst = [&](int a, int b) {
        const QModelIndex left = source->index(a, column), right = source->index(b, column);
        return ascending ? lessThan(left, right) : lessThan(right, left);
    };
    // Unsorted, a sort the passes make orders the new rows by source row.
    for (std::size_t i = 0; i < inserted.size(); ++i)
        plan.rank[static_cast<std::size_t>(inserted[i])] = static_cast<int>(i);
    const auto bringIn = [&] {
        for (int row : inserted)
            at(plan.accept, row) = 1;
        plan.answersFilter = true;
        plan.answersOrder = unsorted;
        invalidateRowsFilter();
        plan.answersFilter = false;
        plan.answersOrder = false;
    };

    refilterPlan = &plan;
    if (kept.size() < before.size() && !hideInOnePass) {
        for (int row = 0; row < n; ++row)
            at(plan.accept, row) = at(plan.accept, row) && at(wasShown, row);
        plan.answersFilter = true;
        invalidateRowsFilter();
        plan.answersFilter = false;
    } else if (kept.size() < before.size()) {
        // The hidden rows a persistent index points to stay between their
        // neighbours; all others go last, together.
        std::vector<unsigned char> held(static_cast<std::size_t>(shownCount), 0);
        for (const QModelIndex& index : persistentIndexList())
            if (index.isValid() && !index.parent().isValid() && index.row() < shownCount)
                at(held, index.row()) = 1;
        std::vector<int> order, rest;
        for (int i = 0; i < shownCount;) {
            if (at(plan.accept, at(before, i))) {
                order.push_back(at(before, i++));
                continue;
            }
            int end = i;
            bool isHeld = false;
            for (; end < shownCount && !at(plan.accept, at(before, end)); ++end)
                isHeld = isHeld || at(held, end);
            std::vector<int>& to = isHeld ? order : rest;
            to.insert(to.end(), before.begin() + i, before.begin() + end);
            i = end;
        }
        order.insert(order.end(), rest.begin(), rest.end());
        if (order != before)
            reorderShownRows(plan, order);
        for (int row = 0; row < n; ++row)
            at(plan.accept, row) = at(plan.accept, row) && at(wasShown, row);
        plan.answersFilter = true;
        invalidateRowsFilter();
        plan.answersFilter = false;
    }
    if (!inserted.empty() && !insertInOnePass) {
        if (!unsorted)
            beginSortCaches();
        bringIn();
        if (!unsorted)
            endSortCaches();
        if (unsorted && sortColumn() >= 0)
            QSortFilterProxyModel::sort(-1, Qt::AscendingOrder);
    } else if (!inserted.empty()) {
        // Qt looks up the first new row among the shown ones; with the shown
        // rows below it first and the highest shown row right after them, the
        // new rows go in at that place, and any above the highest at the end.
        if (!unsorted)
            beginSortCaches();
        const int first = unsorted ? inserted.front() : *std::min_element(inserted.begin(), inserted.end(), comesFirst);
        std::vector<int> order;
        order.reserve(kept.size());
        for (int row : kept)
            if (row < first)
                order.push_back(row);
        if (order.size() < kept.size()) {
            const int highest = *std::max_element(kept.begin(), kept.end());
            order.push_back(highest);
            for (int row : kept)
                if (row > first && row != highest)
                    order.push_back(row);
        }
        if (order != kept)
            reorderShownRows(plan, order);
        bringIn();
        if (!unsorted)
            endSortCaches();
        // The new rows stand in the order Qt sorted them in; the list takes
        // the order Qt's one refilter gives.
        std::vector<unsigned char> isNew(static_cast<std::size_t>(n), 0);
        for (int row : inserted)
            at(isNew, row) = 1;
        std::vector<int> sorted, now;
        sorted.reserve(inserted.size());
        now.reserve(kept.size() + inserted.size());
        for (int i = 0; i < rowCount(); ++i) {
            const int row = mapToSource(index(i, 0)).row();
            now.push_back(row);
            if (row >= 0 && row < n && at(isNew, row))
                sorted.push_back(row);
        }
        if (unsorted) {
            if (sortColumn() >= 0)
                QSortFilterProxyModel::sort(-1, Qt::AscendingOrder);
        } else if (const std::vector<int> target = rowsWithInserted(kept, sorted).rows; now != target) {
            reorderShownRows(plan, target);
        }
    } else if (unsorted && sortColumn() >= 0) {
        QSortFilterProxyModel::sort(-1, Qt::AscendingOrder);
    }
    refilterPlan = nullptr;
    return true;
}

void SortFilterProxyQtModel::toggleGroup(const std::string& key)
{
    if (!grouper_)
        return;
    if (!collapsedGroups_.erase(key))
        collapsedGroups_.insert(key);
    invalidateFilter();
    resort();
}

void SortFilterProxyQtModel::toggleAllGroups(const std::string& key)
{
    if (!grouper_)
        return;
    if (collapsedGroups_.count(key))
        collapsedGroups_.clear();
    else
        collapsedGroups_ = std::set<std::string>(grouper_->keys().begin(), grouper_->keys().end());
    invalidateFilter();
    resort();
}

void SortFilterProxyQtModel::updateGroupRows()
{
    ListQtModel* source = groupedSource();
    if (!view || !grouper_ || !source)
        return;
    // A proxy stacked on this one decides the order the view shows.
    auto* stacked = qobject_cast<QAbstractProxyModel*>(view->model());
    if (stacked && stacked->sourceModel() != this)
        stacked = nullptr;
    const bool filterHidesNothing = stacked ? stacked->rowCount() == rowCount() : (!filter_ || filter_->isInactive());
    const bool collapsible = (!groupsCollapsible || groupsCollapsible()) && filterHidesNothing;

    const int n = stacked ? stacked->rowCount() : rowCount();
    std::vector<GroupedListItemHolder*> seen;
    std::string previousKey;
    GroupedListItemHolder* previous = nullptr;
    int k = 0;
    int span = 0;
    for (int j = 0; j < n; ++j) {
        QModelIndex proxyIndex = stacked ? stacked->mapToSource(stacked->index(j, 0)) : index(j, 0);
        const int sourceRow = mapToSource(proxyIndex).row();
        if (sourceRow < 0 || sourceRow >= source->holderCount())
            continue;
        auto* holder = dynamic_cast<GroupedListItemHolder*>(source->rawHolderAt(sourceRow));
        if (!holder)
            continue;
        seen.push_back(holder);
        holder->groupFlags = 0;
        holder->pixmapSlice = 0;
        const std::string key = holder->groupId ? holder->groupId->key : std::string();
        if (key != previousKey) {
            previousKey = key;
            holder->groupFlags |= GroupFirstRow;
            if (collapsible) {
                if (collapsedGroups_.count(key))
                    holder->groupFlags |= GroupCollapsed;
            } else {
                holder->groupFlags |= GroupNotCollapsible;
            }
        }
        if ((holder->groupFlags & GroupFirstRow) && previous)
            previous->groupFlags |= GroupLastRow;
        if (holder->groupFlags & GroupFirstRow) {
            k = 1;
            const int height = grouper_->groupPixmap(key).height();
            span = static_cast<int>(std::ceil(height / 22.0));
        } else {
            ++k;
        }
        if (span > 0 && k == span + 1) {
            for (int s = 0; s < span; ++s)
                seen[seen.size() - static_cast<std::size_t>(span) + static_cast<std::size_t>(s)]->pixmapSlice = s + 1;
        }
        previous = holder;
    }
    if (previous)
        previous->groupFlags |= GroupLastRow;
}

int SortFilterProxyQtModel::compareGroups(const QModelIndex& left, const QModelIndex& right) const
{
    // A group column of its own comparison decides; the plain one compares
    // the titles, as does a list without a group column.
    const auto* group = dynamic_cast<const GroupColumnDelegate*>(groupColumn.get());
    if (group && typeid(*group) != typeid(GroupColumnDelegate))
        return group->compareGroups(left, right);
    if (const QString* a = groupTitle(left))
        if (const QString* b = groupTitle(right))
            return QString::compare(*a, *b, Qt::CaseInsensitive);
    return QString::compare(left.data(GroupTitleRole).toString(), right.data(GroupTitleRole).toString(),
                            Qt::CaseInsensitive);
}

const QString* SortFilterProxyQtModel::groupTitle(const QModelIndex& index) const
{
    const auto row = static_cast<std::size_t>(index.row());
    if (!sortTextsActive || index.model() != sourceModel() || row >= groupTitleStates.size())
        return nullptr;
    if (!groupTitleStates[row]) {
        groupTitles[row] = index.data(GroupTitleRole).toString();
        groupTitleStates[row] = 1;
    }
    return &groupTitles[row];
}

const QString* SortFilterProxyQtModel::sortText(const QModelIndex& index) const
{
    const auto row = static_cast<std::size_t>(index.row());
    if (index.model() != sourceModel() || row >= sortTextStates.size())
        return nullptr;
    unsigned char& state = sortTextStates[row];
    if (state == 0) {
        const QVariant value = index.data(sortRole());
        state = value.userType() == QMetaType::QString ? 1 : 2;
        if (state == 1)
            sortTexts[row] = value.toString();
    }
    return state == 1 ? &sortTexts[row] : nullptr;
}

const NaturalKeyOrder::Key& SortFilterProxyQtModel::naturalKey(const QModelIndex& index) const
{
    const auto row = static_cast<std::size_t>(index.row());
    if (!naturalKeyStates[row]) {
        naturalKeys[row] = naturalKeyOf(index);
        naturalKeyStates[row] = 1;
    }
    return naturalKeys[row];
}

bool SortFilterProxyQtModel::naturalLess(const QModelIndex& left, const QModelIndex& right) const
{
    // Each row's key once per sort: taking it costs more than comparing it.
    const auto cached = [this](const QModelIndex& index) {
        return sortTextsActive && naturalKeyOf && index.model() == sourceModel()
               && static_cast<std::size_t>(index.row()) < naturalKeyStates.size();
    };
    if (cached(left) && cached(right))
        return naturalKey(left) < naturalKey(right);
    return naturalLessThan(left, right);
}

bool SortFilterProxyQtModel::defaultLessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Texts compare as the base class compares them; any other value is
    // left to it.
    if (sortTextsActive && left.column() == right.column()) {
        const QString* a = sortText(left);
        const QString* b = a ? sortText(right) : nullptr;
        if (a && b)
            return isSortLocaleAware() ? a->localeAwareCompare(*b) < 0 : a->compare(*b, sortCaseSensitivity()) < 0;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

bool SortFilterProxyQtModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!left.isValid())
        return right.isValid();
    if (!right.isValid())
        return false;
    if (refilterPlan && refilterPlan->answersOrder && left.model() == sourceModel()
        && static_cast<std::size_t>(left.row()) < refilterPlan->rank.size()
        && static_cast<std::size_t>(right.row()) < refilterPlan->rank.size()) {
        // Qt exchanges the arguments of a descending sort.
        const int a = refilterPlan->rank[static_cast<std::size_t>(left.row())];
        const int b = refilterPlan->rank[static_cast<std::size_t>(right.row())];
        return QSortFilterProxyModel::sortOrder() == Qt::DescendingOrder ? a > b : a < b;
    }
    const bool natural = isNaturalOrder();
    if (natural && !grouper_)
        return naturalLessThan ? naturalLess(left, right) : left.row() < right.row();
    ColumnDelegate* column = columnAt(left.column());
    if (!column)
        return defaultLessThan(left, right);
    if (!natural) {
        const int r = column->lessThan(left, right, groupSortOrder_, sortOrder_);
        return r == -1 ? defaultLessThan(left, right) : r == 1;
    }
    const int cmp = compareGroups(left, right);
    if (cmp < 0)
        return true;
    if (cmp > 0)
        return false;
    int r = -1;
    if (naturalLessThan)
        r = naturalLess(left, right) ? 1 : 0;
    else if (left.row() != right.row())
        r = left.row() < right.row() ? 1 : 0;
    // Qt exchanges the arguments of a descending sort: keep the rows of each
    // group in natural order while the groups follow the group order.
    if (groupSortOrder_ == Qt::DescendingOrder && r != -1)
        r = 1 - r;
    return r == -1 ? defaultLessThan(left, right) : r == 1;
}

bool SortFilterProxyQtModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (refilterPlan && refilterPlan->answersFilter && !sourceParent.isValid() && sourceRow >= 0
        && static_cast<std::size_t>(sourceRow) < refilterPlan->accept.size())
        return refilterPlan->accept[static_cast<std::size_t>(sourceRow)] != 0;
    if (groupCollapsingEnabled && (!filter_ || filter_->isInactive()) && view && !columns.empty()) {
        if (ListQtModel* source = groupedSource(); source && sourceRow >= 0 && sourceRow < source->holderCount()) {
            const auto* holder = dynamic_cast<const GroupedListItemHolder*>(source->rawHolderAt(sourceRow));
            const std::string key = holder && holder->groupId ? holder->groupId->key : std::string();
            if (holder && collapsedGroups_.count(key))
                return (holder->groupFlags & GroupFirstRow) != 0;
        }
    }
    if (filter_)
        return filter_->acceptsRow(sourceModel(), sourceRow, sourceParent);
    return true;
}

bool SortFilterProxyQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole && userEditInProgress && index.data(Qt::CheckStateRole).toInt() != value.toInt()) {
        if (ColumnDelegate* column = columnAt(index.column())) {
            const auto confirm = column->checkStateConfirmer();
            if (confirm && !confirm(mapToSource(index), value))
                return false;
        }
    }
    return QSortFilterProxyModel::setData(index, value, role);
}

FillDelegate::FillDelegate(QAbstractItemView* view) : view(view) {}

FillDelegate::~FillDelegate() = default;

void FillDelegate::paint(QPainter* painter, const QRect& rect, int row, int)
{
    const QPalette::ColorRole role =
        (row % 2 == 1 && view->alternatingRowColors()) ? QPalette::AlternateBase : QPalette::Base;
    const QPalette::ColorGroup group = (view->hasFocus() && view->isEnabled()) ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(rect, view->palette().brush(group, role));
}

void GroupFillDelegate::paint(QPainter* painter, const QRect& rect, int, int)
{
    painter->fillRect(rect, Qt::white);
    painter->setPen(borderColor());
    painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
}

LinesFillDelegate::LinesFillDelegate(QAbstractItemView* view, int lines) : FillDelegate(view), lines(lines) {}

void LinesFillDelegate::paint(QPainter* painter, const QRect& rect, int row, int column)
{
    FillDelegate::paint(painter, rect, row, column);
    drawBorderLines(painter, rect, lines);
}
