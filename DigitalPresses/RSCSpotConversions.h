// The tables of spot conversions the refine-spot-colours wizard shows: one
// row per value set of a conversion (original, previous or new channel
// values), one column per output channel of the strategy, plus name and
// delta E columns.
#pragma once

#include "View/ColorObjectListView.h"
#include "Widgets/ColumnDelegate.h"
#include "WizardParts/SelectOutOfGamutColorsPage.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class InkModel;
class InkRefinementModel;
class StrategyModel;

// One value set of one conversion.
class RSCSpotConversionItem : public SpotConversionItem
{
public:
    enum ValuesKind {
        Original = 0,
        Previous = 1,
        New = 2
    };

    RSCSpotConversionItem(const boost::shared_ptr<InkRefinementModel>& conversion, int valuesKind);

    int valuesKind() const { return m_valuesKind; }

private:
    int m_valuesKind;
};

class RSCSpotConversionNameColumnDelegate : public ColumnDelegate
{
public:
    RSCSpotConversionNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class RSCSpotConversionChannelColumnDelegate : public ColumnDelegate
{
public:
    enum Flags {
        EditedMarker = 1,
        DropDown = 2
    };

    RSCSpotConversionChannelColumnDelegate(int channelIndex, const std::string& abbreviation, int flags);

    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

    int channelIndex() const { return m_channelIndex; }
    int columnFlags() const { return m_flags; }
    void setFrameColor(const QColor& color) { m_frameColor = color; }
    QColor frameColor() const { return m_frameColor; }

private:
    int m_channelIndex;
    int m_flags;
    QColor m_frameColor = Qt::lightGray;
};

// A tick where the strategy already holds an exception for the spot colour.
class RSCSpotConversionInStrategyColumnDelegate : public ColumnDelegate
{
public:
    RSCSpotConversionInStrategyColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

// Whether the strategy of the row's conversion has an exception for its ink.
bool isSpotConversionInStrategy(const QModelIndex& index);

class RSCSpotConversionValuesColumnDelegate : public ColumnDelegate
{
public:
    RSCSpotConversionValuesColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class RSCSpotConversionDeltaEColumnDelegate : public ColumnDelegate
{
public:
    RSCSpotConversionDeltaEColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

// The delta E of the row's value set against the strategy's target.
double spotConversionRowDeltaE(const QModelIndex& index);
// A channel fraction as percent: whole at exactly 100 and 200, else one decimal.
QString spotConversionChannelText(double fraction);

class RSCSpotConversionListModel : public ColorObjectListQtModel
{
public:
    RSCSpotConversionListModel(bool checkable, bool channelDropDowns);
    ~RSCSpotConversionListModel() override;

    // One channel column per output ink outside the strategy's inks for
    // multicolour; those of disabledInks are shown but disabled.
    void setColumns(const boost::shared_ptr<StrategyModel>& strategy,
                    const std::set<boost::shared_ptr<InkModel>>& disabledInks);

    bool isCheckable() const { return m_checkable; }
    bool hasChannelDropDowns() const { return m_channelDropDowns; }

private:
    bool m_checkable;
    bool m_channelDropDowns;
};
