// The table of colour strategies in the gamut check: its list model with
// nine columns (a visibility column with the profile colours and a check
// box, the strategy's name and ink set, and the statistics), the painting of
// the visibility cells, and the list view that takes dropped strategies and
// toggles a row's check mark when its box is clicked.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListView.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class QPainter;
class StrategyModel;
using ColumnDelegatePtr = boost::shared_ptr<ColumnDelegate>;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

// The rows' items are GamutCheckStrategyModel.
class GamutCheckStrategiesListModel : public ListQtModel
{
public:
    GamutCheckStrategiesListModel();
    ~GamutCheckStrategiesListModel() override;
};

GamutCheckStrategiesListModel* makeGamutCheckStrategiesListModel();

// One new row per strategy, in order, with zero statistics; one insertion.
void appendStrategyItems(AbstractListModel& list, const std::vector<StrategyModelPtr>& strategies);

class GamutCheckStrategyVisibilityColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyVisibilityColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
};

class GamutCheckStrategyNameColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class GamutCheckStrategyInkSetColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyInkSetColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class GamutCheckStrategyToleranceColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyToleranceColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    QVariant headerData(int role) const override;
};

class GamutCheckStrategyAverageDEColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyAverageDEColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    QVariant headerData(int role) const override;
};

class GamutCheckStrategyMaxDEColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategyMaxDEColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    QVariant headerData(int role) const override;
};

class GamutCheckStrategySeparationsColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckStrategySeparationsColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    QVariant headerData(int role) const override;
    // Fewer separations first; a row without item before one with an item.
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
};

class GamutCheckBestStrategyColumnDelegate : public ColumnDelegate
{
public:
    GamutCheckBestStrategyColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // The best row first, the others keep their order.
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
};

// A last column without title or text that takes up the rest of the width.
ColumnDelegatePtr dummyColumnDelegate();

class GamutCheckVisibilityItemDelegate : public ColumnItemDelegate
{
public:
    explicit GamutCheckVisibilityItemDelegate(QAbstractItemView* owner);

    static constexpr int ColorAreaWidth = 40;
    static constexpr int CheckBoxAreaWidth = 32;

    // The source square (when the row shows its source profile) and the
    // destination square (when the row is displayed), centred in rect.
    static void paintProfileColorSquares(QPainter* painter, const QRect& rect, const QModelIndex& index,
                                         int squareSize);

protected:
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
    void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect) const override;
};

class GamutCheckStrategiesListView : public ListView
{
public:
    // Once per accepted drop, the dropped strategies in key order.
    boost::signals2::signal<void(const std::vector<StrategyModelPtr>&)> strategiesDropped;
    // After a click on a row's check box flipped its mark; the owner
    // refreshes what it displays.
    boost::signals2::signal<void()> checkMarkToggled;

    explicit GamutCheckStrategiesListView(QWidget* owner);
    ~GamutCheckStrategiesListView() override;

    QWidget* owner() const { return m_owner; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_owner;
};
