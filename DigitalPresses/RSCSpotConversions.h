// The tables of spot conversions the refine-spot-colours wizard shows: one
// row per value set of a conversion (original, previous or new channel
// values), one column per output channel of the strategy, plus name and
// delta E columns.
#pragma once

#include "View/ColorObjectListView.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "WizardParts/SelectOutOfGamutColorsPage.h"

#include <boost/shared_ptr.hpp>

#include <QColor>

#include <set>
#include <string>
#include <vector>

struct ColorValues;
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
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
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
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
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

// The target colour and, beside it, the colour of the row's values.
class RSCSpotConversionNameItemDelegate : public ColumnItemDelegate
{
public:
    explicit RSCSpotConversionNameItemDelegate(QAbstractItemView* view);

protected:
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
};

// Whether the name cell shows the converted swatch beside the target.
bool showsConvertedSwatch(const QModelIndex& index);

// Edits a channel in percent, committing every step at once; draws the
// drop-down arrow, the edited marker and the blinking frame of editable cells.
class RSCSpotConversionChannelItemDelegate : public DoubleSpinBoxItemDelegate
{
public:
    RSCSpotConversionChannelItemDelegate(QAbstractItemView* view, RSCSpotConversionChannelColumnDelegate* column);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    RSCSpotConversionChannelColumnDelegate* column() const { return m_column; }

private:
    RSCSpotConversionChannelColumnDelegate* m_column;
    int m_channelIndex;
    int m_flags;
};

// Whether a channel fraction differs from the original by a tenth of a
// percentage point or more.
bool isChannelValueEdited(double value, double original);
// Whether the channel cell differs from the original by a tenth of a percent.
bool isSpotConversionChannelEdited(const QModelIndex& index, int channel);
// Whether the channel cell offers the drop-down arrow (DropDown columns).
bool hasSpotConversionDropDown(const QModelIndex& index, int channel, int flags);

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
// The channel column's text: the localised abbreviation, upper-cased when
// it is a single letter.
std::string spotConversionChannelAbbreviation(const std::string& abbreviation);

// A channel column of a spot-conversion table: an output ink of the
// strategy, by its index among the output inks, unless the strategy
// leaves it out of the separation (its inks for multicolour).
struct SpotConversionChannel
{
    int index;
    boost::shared_ptr<InkModel> ink;
    std::string abbreviation; // as spotConversionChannelAbbreviation gives it
};
std::vector<SpotConversionChannel> spotConversionChannels(const StrategyModel& strategy);
// Value sets are the same when both markers and all numbers agree exactly.
bool sameValueSet(const ColorValues& a, const ColorValues& b);
// A channel fraction as percent: whole at exactly 100 and 200, else one decimal.
QString spotConversionChannelText(double fraction);
// The five rows of a Lab value widget: L, a, b, chroma and hue in degrees.
void spotConversionLabRows(const double* lab, double* rows);
// A Lab colour on the monitor.
QColor spotConversionDisplayColor(const double* lab);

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
