// The proxy between every list, tree and icon model and its view: filtering
// by an exchangeable filter, sorting by the column descriptions or in the
// list's natural order, groups that stay together and collapse to their first
// row, and a confirmation before a check box the user clicked changes. Also
// the delegates that paint the empty area below a list's last row.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemGrouper.h"

#include <QSortFilterProxyModel>
#include <QString>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractItemView;
class QPainter;

class FilterDelegate : boost::noncopyable
{
public:
    boost::signals2::signal<void()> changed;

    FilterDelegate();
    virtual ~FilterDelegate();

    virtual bool acceptsRow(QAbstractItemModel* sourceModel, int sourceRow, const QModelIndex& sourceParent) const;
    // True while the filter lets every row through, so groups may collapse.
    virtual bool isInactive() const;
};

// A natural order by a key of up to three numbers per row, rows without a
// key first. Given as the proxy's natural order, each row's key is taken once
// per sort instead of at every comparison.
class NaturalKeyOrder
{
public:
    using Key = std::optional<std::array<int, 3>>;
    using KeyOf = Key (*)(const QModelIndex&);

    explicit NaturalKeyOrder(KeyOf keyOf) : keyOf(keyOf) {}
    // Out of line: comparing the optional keys instantiates the three-way
    // comparison machinery, and the header is read by about two hundred units.
    bool operator()(const QModelIndex& left, const QModelIndex& right) const;

    KeyOf keyOf;
};

class SortFilterProxyQtModel : public QSortFilterProxyModel
{
public:
    using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;
    using NaturalLessThan = boost::function<bool(const QModelIndex&, const QModelIndex&)>;

    explicit SortFilterProxyQtModel(QObject* parent = nullptr);
    // For a list view: group rows are marked in the order the view shows
    // them, and only when groupsCollapsible says the view lets them collapse.
    SortFilterProxyQtModel(QAbstractItemView* view, const boost::function<bool()>& groupsCollapsible);
    ~SortFilterProxyQtModel() override;

    void setFilter(const boost::shared_ptr<FilterDelegate>& filter) { filter_ = filter; }
    boost::shared_ptr<FilterDelegate> filter() const { return filter_; }
    void setColumns(const Columns& columns);
    void setItemGrouper(const boost::shared_ptr<ItemGrouper>& grouper) { grouper_ = grouper; }
    void setNaturalLessThan(const NaturalLessThan& lessThan);
    void setGroupCollapsingEnabled(bool on);
    void setColumnSortingEnabled(bool on);
    bool isNaturalOrder() const;
    void resetSortState();

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void restoreNaturalOrder();
    void resort();
    void refilter();
    void toggleGroup(const std::string& key);
    void toggleAllGroups(const std::string& key);
    void updateGroupRows();

    int sortOrder() const { return sortOrder_; }
    int groupSortOrder() const { return groupSortOrder_; }
    int sortColumnAsked() const { return sortColumn_; }
    const std::set<std::string>& collapsedGroups() const { return collapsedGroups_; }
    void setUserEditInProgress(bool on) { userEditInProgress = on; }
    bool isUserEditInProgress() const { return userEditInProgress; }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    struct RefilterPlan;
    // A refilter of a long flat list in a few passes that end where Qt's one
    // refilter ends; false when the list is not one it serves.
    bool refilterInFewPasses();
    // Puts the shown rows in the given order of source rows, as a sort.
    void reorderShownRows(RefilterPlan& plan, const std::vector<int>& order);
    // The comparison's per-row texts, group titles and keys taken once while
    // a sort or a refilter's sort of the rows it brings back runs.
    void beginSortCaches();
    void endSortCaches();

    class ListQtModel* groupedSource() const;
    ColumnDelegate* columnAt(int column) const;
    int compareGroups(const QModelIndex& left, const QModelIndex& right) const;
    // The toolkit's comparison of the sort role's values, on the texts taken
    // once per row while a sort of a flat list runs.
    bool defaultLessThan(const QModelIndex& left, const QModelIndex& right) const;
    const QString* sortText(const QModelIndex& index) const;
    bool naturalLess(const QModelIndex& left, const QModelIndex& right) const;
    const NaturalKeyOrder::Key& naturalKey(const QModelIndex& index) const;

    boost::shared_ptr<FilterDelegate> filter_;
    int sortOrder_ = 0;
    int groupSortOrder_ = 0;
    boost::shared_ptr<ItemGrouper> grouper_;
    std::set<std::string> collapsedGroups_;
    QObject* parentObject;
    QAbstractItemView* view = nullptr;
    boost::function<bool()> groupsCollapsible;
    Columns columns;
    boost::shared_ptr<ColumnDelegate> groupColumn;
    bool groupCollapsingEnabled = true;
    bool naturalSortRunning = false;
    bool naturalOrderMode = false;
    bool sortEndsNaturalOrder = true;
    int sortColumn_ = -1;
    bool userEditInProgress = false;
    NaturalLessThan naturalLessThan;
    // The refilter under way: the filter's and the comparison's answers
    // while its passes run. A refilter asked meanwhile runs after it.
    RefilterPlan* refilterPlan = nullptr;
    bool refilterAgain = false;
    // A sort compares each row about log2(n) times; asking the source for
    // the same text each time costs more than the comparison itself.
    // State per source row: 0 not asked yet, 1 text in sortTexts, 2 no text.
    bool sortTextsActive = false;
    mutable std::vector<QString> sortTexts;
    mutable std::vector<unsigned char> sortTextStates;
    // The group titles of the source rows, kept the same way while a sort
    // runs: each comparison of a grouped sort compares the two titles.
    mutable std::vector<QString> groupTitles;
    mutable std::vector<unsigned char> groupTitleStates;
    const QString* groupTitle(const QModelIndex& index) const;
    // The natural order's keys of the source rows, kept the same way while a
    // sort runs, when the natural order is a NaturalKeyOrder.
    NaturalKeyOrder::KeyOf naturalKeyOf = nullptr;
    mutable std::vector<NaturalKeyOrder::Key> naturalKeys;
    mutable std::vector<unsigned char> naturalKeyStates;
};

class FillDelegate : boost::noncopyable
{
public:
    explicit FillDelegate(QAbstractItemView* view);
    virtual ~FillDelegate();

    virtual void paint(QPainter* painter, const QRect& rect, int row, int column);

protected:
    QAbstractItemView* view;
};

class GroupFillDelegate : public FillDelegate
{
public:
    using FillDelegate::FillDelegate;
    void paint(QPainter* painter, const QRect& rect, int row, int column) override;
};

class LinesFillDelegate : public FillDelegate
{
public:
    // Line bits: 1 top, 2 bottom, 4 left, 8 right.
    LinesFillDelegate(QAbstractItemView* view, int lines);
    void paint(QPainter* painter, const QRect& rect, int row, int column) override;

private:
    int lines;
};
