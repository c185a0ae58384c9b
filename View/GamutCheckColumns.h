// The columns of the gamut check's ink list: the ink, its book, one column
// per output channel of the current strategy, whether the strategy holds an
// exception for the ink, the colour difference of the conversion and a note.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"

#include <QPixmap>

#include <boost/shared_ptr.hpp>

class GamutCheckItemModel;
class GamutCheckListModel;
class QPainter;
class StrategyModel;

// The ink icon of a row: the ink's reference colour in the left square and
// the colour of its conversion in the right one, each size × size.
QPixmap makeGamutCheckInkIcon(const GamutCheckItemModel& item, int size);
void paintGamutCheckInkIcon(QPainter* painter, const GamutCheckItemModel& item, const QRect& rect, int size);

// The ink's name after its icon.
class GamutCheckInkNameItemDelegate : public ColumnItemDelegate
{
public:
    explicit GamutCheckInkNameItemDelegate(QAbstractItemView* owner);

protected:
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
};

// A tick where the strategy holds an exception for the row's ink.
class GamutCheckInStrategyItemDelegate : public AlignedIconItemDelegate
{
public:
    GamutCheckInStrategyItemDelegate(QAbstractItemView* owner, const boost::shared_ptr<StrategyModel>& strategy);
    ~GamutCheckInStrategyItemDelegate() override;

protected:
    QPixmap pixmap(const QModelIndex& index) const override;

private:
    boost::shared_ptr<StrategyModel> m_strategy;
};

class GamutCheckColumnDelegate : public ColumnDelegate
{};

class GamutCheckInkNameColumnDelegate : public GamutCheckColumnDelegate
{
public:
    GamutCheckInkNameColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class GamutCheckInkBookNameColumnDelegate : public GamutCheckColumnDelegate
{
public:
    GamutCheckInkBookNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The ink's value in one output channel of the strategy, in percent.
class GamutCheckChannelColumnDelegate : public GamutCheckColumnDelegate
{
public:
    GamutCheckChannelColumnDelegate(int channel, const boost::shared_ptr<StrategyModel>& strategy,
                                    const QString& channelName);
    ~GamutCheckChannelColumnDelegate() override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // Whole percents: 57.3 and 57.9 tie; texts that are no number first.
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_channel;
    boost::shared_ptr<StrategyModel> m_strategy;
};

class GamutCheckInStrategyColumnDelegate : public ColumnDelegate
{
public:
    explicit GamutCheckInStrategyColumnDelegate(const boost::shared_ptr<StrategyModel>& strategy);
    ~GamutCheckInStrategyColumnDelegate() override;
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;

private:
    boost::shared_ptr<StrategyModel> m_strategy;
};

// The colour difference between the ink's reference and its conversion, or
// the state the strategy gives the ink.
class GamutCheckDEColumnDelegate : public GamutCheckColumnDelegate
{
public:
    explicit GamutCheckDEColumnDelegate(GamutCheckListModel* listModel);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // Tenths compared as integers: 9.9 before 10.0; texts that are no number first.
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    GamutCheckListModel* m_listModel; // not owned
};

class GamutCheckInfoColumnDelegate : public GamutCheckColumnDelegate
{
public:
    explicit GamutCheckInfoColumnDelegate(GamutCheckListModel* listModel);
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    GamutCheckListModel* m_listModel; // not owned
};
