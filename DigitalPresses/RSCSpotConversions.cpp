#include "DigitalPresses/RSCSpotConversions.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QDoubleSpinBox>
#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <cmath>

namespace {

constexpr int RightVCenter = Qt::AlignRight | Qt::AlignVCenter;

boost::shared_ptr<RSCSpotConversionItem> rowItem(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    return boost::dynamic_pointer_cast<RSCSpotConversionItem>(index.data(ItemModelRole).value<ItemModelPtr>());
}

boost::shared_ptr<RefineSolidModel> solidOf(const boost::shared_ptr<RSCSpotConversionItem>& row)
{
    if (!row || !row->refinementItem())
        return nullptr;
    return row->refinementItem()->solidModel();
}

// NaN when the row's set has no value for the channel.
double channelValue(const QModelIndex& index, int channel, int kind)
{
    const auto solid = solidOf(rowItem(index));
    if (!solid || channel < 0)
        return std::nan("");
    const auto& values = solid->values(kind).values;
    return std::size_t(channel) < values.size() ? values[std::size_t(channel)] : std::nan("");
}

bool hasDoubleStrike(const RefineSolidModel& solid, int kind)
{
    for (double v : solid.values(kind).values)
        if (v > 1.0)
            return true;
    return false;
}

// Vertically centred in the cell, as the arrow and the edited marker sit.
int centredTop(const QRect& cell, int height) { return cell.top() + (cell.bottom() - cell.top() + 1) / 2 - height / 2; }

QColor labColor(const double* lab)
{
    double rgb[3] = {0.0, 0.0, 0.0};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    return QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999));
}

} // namespace

RSCSpotConversionItem::RSCSpotConversionItem(const boost::shared_ptr<InkRefinementModel>& conversion, int valuesKind)
    : SpotConversionItem(conversion), m_valuesKind(valuesKind)
{}

RSCSpotConversionNameColumnDelegate::RSCSpotConversionNameColumnDelegate()
{
    setTitle(translateToQString("SPOT COLOR"));
    setWidth(250);
}

QAbstractItemDelegate* RSCSpotConversionNameColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    return itemView ? new RSCSpotConversionNameItemDelegate(itemView) : nullptr;
}

RSCSpotConversionNameItemDelegate::RSCSpotConversionNameItemDelegate(QAbstractItemView* view) : ColumnItemDelegate(view)
{}

int RSCSpotConversionNameItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 36; }

bool showsConvertedSwatch(const QModelIndex& index)
{
    const auto row = rowItem(index);
    const auto solid = solidOf(row);
    if (!solid)
        return false;
    const auto& original = solid->values(RSCSpotConversionItem::Original);
    const bool unchanged = sameValueSet(solid->values(RSCSpotConversionItem::Previous), original)
                           && sameValueSet(solid->values(RSCSpotConversionItem::New), original);
    if (!unchanged)
        return true;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(row->refinementItem()->strategy());
    const int exception = strategy ? strategy->exceptionInkIndex(row->refinementItem()->ink()) : -1;
    // An untouched conversion the strategy leaves out of the output has no converted colour.
    return !(exception >= 0 && strategy->exceptionOption(exception) == 4);
}

void RSCSpotConversionNameItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem&,
                                                  const QModelIndex& index, const QRect& area) const
{
    const auto row = rowItem(index);
    const auto solid = solidOf(row);
    if (!solid)
        return;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(row->refinementItem()->strategy());
    if (!strategy)
        return;
    double target[3] = {0.0, 0.0, 0.0};
    double converted[3] = {0.0, 0.0, 0.0};
    strategy->referenceLab(row->refinementItem()->ink(), target);
    strategy->exceptionLab(solid->values(row->valuesKind()).values, converted, nullptr);
    const int top = area.top() + (area.bottom() - area.top() + 1) / 2 - 8;
    painter->fillRect(QRect(area.left() + 4, top, 16, 16), labColor(target));
    if (showsConvertedSwatch(index))
        painter->fillRect(QRect(area.left() + 20, top, 16, 16), labColor(converted));
}

QVariant RSCSpotConversionNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole) {
        const auto row = rowItem(index);
        if (row && row->refinementItem() && row->refinementItem()->ink())
            return QString::fromStdString(row->refinementItem()->ink()->name());
        return {};
    }
    return ColumnDelegate::defaultData(index, role);
}

std::string spotConversionChannelAbbreviation(const std::string& abbreviation)
{
    std::string text = localizedInkAbbreviation(abbreviation);
    if (text.size() == 1)
        text = QString::fromStdString(text).toUpper().toStdString();
    return text;
}

std::vector<SpotConversionChannel> spotConversionChannels(const StrategyModel& strategy)
{
    std::vector<SpotConversionChannel> channels;
    const auto inks = strategy.outputInks();
    const auto abbreviations = strategy.outputInkAbbreviations();
    const auto forMC = strategy.inksForMC();
    for (std::size_t i = 0; i < inks.size(); ++i)
        if (!forMC.count(inks[i]))
            channels.push_back(
                {int(i), inks[i],
                 spotConversionChannelAbbreviation(i < abbreviations.size() ? abbreviations[i] : std::string())});
    return channels;
}

bool sameValueSet(const ColorValues& a, const ColorValues& b) { return a.unset == b.unset && a.values == b.values; }

void spotConversionLabRows(const double* lab, double* rows)
{
    double lhc[3] = {0.0, 0.0, 0.0};
    TLabSpace::LabToLHC(lab, lhc);
    rows[0] = lab[0];
    rows[1] = lab[1];
    rows[2] = lab[2];
    rows[3] = lhc[2];
    rows[4] = lhc[1] * 360.0 / (2.0 * M_PI);
}

QColor spotConversionDisplayColor(const double* lab)
{
    double rgb[3] = {0.0, 0.0, 0.0};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    return QColor(int(rgb[0] * 255.0), int(rgb[1] * 255.0), int(rgb[2] * 255.0));
}

QString spotConversionChannelText(double fraction)
{
    const bool whole = fraction == 1.0 || fraction == 2.0;
    return QString::fromStdString(formatDoubleStd(fraction * 100.0, whole ? 0 : 1, 0));
}

RSCSpotConversionChannelColumnDelegate::RSCSpotConversionChannelColumnDelegate(int channelIndex,
                                                                               const std::string& abbreviation,
                                                                               int flags)
    : m_channelIndex(channelIndex), m_flags(flags)
{
    setTitle(QStringLiteral("% ") + QString::fromStdString(abbreviation));
    setAlignment(RightVCenter);
    setWidth(64 + ((flags & DropDown) ? QPixmap(QStringLiteral(":/HeaderDropDown.png")).width() : 0));
    setResizeMode(2);
    setClickAreas({HotSpotInfo(0, QRect(2, 2, 17, 17), 1)});
}

void RSCSpotConversionChannelColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ColumnDelegate::flags(index, flags);
    const auto row = rowItem(index);
    if (!row || row->valuesKind() != RSCSpotConversionItem::New)
        flags &= ~Qt::ItemIsEditable;
}

bool RSCSpotConversionChannelColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index,
                                                     const QVariant& value, int role)
{
    const auto row = rowItem(index);
    const auto solid = solidOf(row);
    if (role != Qt::EditRole || !solid || row->valuesKind() != RSCSpotConversionItem::New)
        return false;
    ColorValues copy = solid->values(RSCSpotConversionItem::New);
    if (m_channelIndex < 0 || std::size_t(m_channelIndex) >= copy.values.size())
        return false;
    bool ok = false;
    const double percent = value.toDouble(&ok);
    if (!ok)
        return false;
    double& channel = copy.values[std::size_t(m_channelIndex)];
    // Spin-box noise below a tenth of a percent is no edit; a tenth typed is
    // one, though its difference in binary falls a hair short of 0.1.
    if (std::fabs(percent - channel * 100.0) >= 0.1 - 1e-9) {
        channel = percent / 100.0;
        solid->setCurrentValues(copy);
    }
    return true;
}

QAbstractItemDelegate* RSCSpotConversionChannelColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    return itemView ? new RSCSpotConversionChannelItemDelegate(itemView, this) : nullptr;
}

bool isSpotConversionChannelEdited(const QModelIndex& index, int channel)
{
    const auto row = rowItem(index);
    if (!row || row->valuesKind() == RSCSpotConversionItem::Original)
        return false;
    const double v = channelValue(index, channel, row->valuesKind());
    const double o = channelValue(index, channel, RSCSpotConversionItem::Original);
    return !std::isnan(v) && !std::isnan(o) && isChannelValueEdited(v, o);
}

bool isChannelValueEdited(double value, double original)
{
    return std::fabs(value * 100.0 - original * 100.0) >= 0.1 - 1e-9;
}

bool hasSpotConversionDropDown(const QModelIndex& index, int channel, int flags)
{
    if (!(flags & RSCSpotConversionChannelColumnDelegate::DropDown))
        return false;
    const auto row = rowItem(index);
    if (!row || !row->refinementItem())
        return false;
    const double previous = channelValue(index, channel, RSCSpotConversionItem::Previous);
    if (std::isnan(previous) || !(previous > 0.0))
        return false;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(row->refinementItem()->strategy());
    if (!strategy)
        return false;
    const auto inks = strategy->outputInks();
    return std::size_t(channel) < inks.size() && strategy->inksForMC().count(inks[std::size_t(channel)]) > 0;
}

RSCSpotConversionChannelItemDelegate::RSCSpotConversionChannelItemDelegate(
    QAbstractItemView* view, RSCSpotConversionChannelColumnDelegate* column)
    : DoubleSpinBoxItemDelegate(
        view,
        [](QDoubleSpinBox* box) {
            box->setAccelerated(true);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            box->setDecimals(1);
            box->setMinimum(0.0);
            box->setMaximum(200.0);
            box->setSingleStep(0.5);
        },
        true),
      m_column(column), m_channelIndex(column ? column->channelIndex() : -1),
      m_flags(column ? column->columnFlags() : 0)
{
    // Every step of the spin box reaches the conversion while the user edits.
    setCommitOnValueChange(true);
}

void RSCSpotConversionChannelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    const QRect& cell = option.rect;
    paintCell(painter, option, index);
    const QPixmap arrow(QStringLiteral(":/HeaderDropDown.png"));
    if (hasSpotConversionDropDown(index, m_channelIndex, m_flags)) {
        QPixmap shown = arrow;
        auto* list = dynamic_cast<ListView*>(owner());
        if (list && list->hoverIndex() == index)
            shown = QPixmap(QStringLiteral(":/HeaderDropDownMouseOver.png"));
        painter->drawPixmap(cell.left() + 1, centredTop(cell, shown.height()), shown);
    }
    QRect text = cell.adjusted(0, 0, -18, 0);
    if (m_flags & RSCSpotConversionChannelColumnDelegate::DropDown)
        text.setLeft(text.left() + arrow.width());
    paintInRect(painter, option, index, text);
    if ((m_flags & RSCSpotConversionChannelColumnDelegate::EditedMarker)
        && isSpotConversionChannelEdited(index, m_channelIndex)) {
        const QPixmap marker(QStringLiteral(":/SmallEditedIcon.png"));
        painter->drawPixmap(cell.right() - marker.width() - 1, centredTop(cell, marker.height()), marker);
    }
    if (index.flags() & Qt::ItemIsEditable) {
        painter->save();
        painter->setPen(m_column ? m_column->frameColor() : QColor(Qt::lightGray));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(2, 2, -2, -2));
        painter->restore();
    }
    paintLines(painter, option, index);
}

QVariant RSCSpotConversionChannelColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowItem(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const double v = channelValue(index, m_channelIndex, row->valuesKind());
        return std::isnan(v) ? QVariant() : QVariant(spotConversionChannelText(v));
    }
    case Qt::FontRole: {
        QFont font;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        flags(index, f);
        font.setBold(isEditable() && (f & Qt::ItemIsEditable));
        return font;
    }
    case Qt::TextAlignmentRole: return RightVCenter;
    default: return ColumnDelegate::defaultData(index, role);
    }
}

int RSCSpotConversionChannelColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    // The list reads 1 as "left sorts first" and -1 as undecided.
    const double a = channelValue(left, m_channelIndex, RSCSpotConversionItem::Previous);
    const double b = channelValue(right, m_channelIndex, RSCSpotConversionItem::Previous);
    return a < b ? 1 : 0;
}

bool isSpotConversionInStrategy(const QModelIndex& index)
{
    const auto row = rowItem(index);
    if (!row || !row->refinementItem())
        return false;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(row->refinementItem()->strategy());
    return strategy && strategy->exceptionInkIndex(row->refinementItem()->ink()) >= 0;
}

namespace {

class InStrategyItemDelegate : public AlignedIconItemDelegate
{
public:
    explicit InStrategyItemDelegate(QAbstractItemView* view) : AlignedIconItemDelegate(view, 1) {}

protected:
    QPixmap pixmap(const QModelIndex& index) const override
    {
        return isSpotConversionInStrategy(index) ? QPixmap(QStringLiteral(":/TickIcon.png")) : QPixmap();
    }
};

} // namespace

RSCSpotConversionInStrategyColumnDelegate::RSCSpotConversionInStrategyColumnDelegate()
{
    setTitle(translateToQString("IN COLOR STRATEGY"));
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setWidth(120);
}

QAbstractItemDelegate* RSCSpotConversionInStrategyColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    return itemView ? new InStrategyItemDelegate(itemView) : nullptr;
}

int RSCSpotConversionInStrategyColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    return !isSpotConversionInStrategy(left) && isSpotConversionInStrategy(right) ? 1 : 0;
}

RSCSpotConversionValuesColumnDelegate::RSCSpotConversionValuesColumnDelegate()
{
    setWidth(100);
    setResizeMode(2);
}

QVariant RSCSpotConversionValuesColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowItem(index);
    if (role != Qt::DisplayRole || !row)
        return {};
    switch (row->valuesKind()) {
    case RSCSpotConversionItem::Original: return translateToQString("ORIGINAL VALUES");
    case RSCSpotConversionItem::Previous: return translateToQString("PREVIOUS VALUES");
    case RSCSpotConversionItem::New: return translateToQString("NEW VALUES");
    default: return {};
    }
}

double spotConversionRowDeltaE(const QModelIndex& index)
{
    const auto row = rowItem(index);
    const auto solid = solidOf(row);
    return solid ? solid->deltaE(row->valuesKind()) : 0.0;
}

RSCSpotConversionDeltaEColumnDelegate::RSCSpotConversionDeltaEColumnDelegate()
{
    setTitle(translateToQString("DELTA E"));
    setAlignment(RightVCenter);
    setWidth(60);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant RSCSpotConversionDeltaEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowItem(index);
    const auto solid = solidOf(row);
    if (!solid)
        return {};
    const bool doubleStrike = hasDoubleStrike(*solid, row->valuesKind());
    const bool measured = row->valuesKind() == RSCSpotConversionItem::Previous && !solid->measuredLab().unset;
    switch (role) {
    case Qt::DisplayRole:
        if (doubleStrike)
            return translateToQString("DOUBLE STRIKE");
        return QString::fromStdString(formatDoubleStd(spotConversionRowDeltaE(index), 1, 0));
    case Qt::DecorationRole:
        // The empty pixmap keeps the numbers in line with the warned rows.
        return doubleStrike ? QPixmap(QStringLiteral(":/WarningIcon.png")) : emptyIconPixmap();
    case Qt::ToolTipRole: {
        QString tip;
        if (doubleStrike)
            tip = translateToQString("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). THE DELTA E "
                                     "VALUE CANNOT BE CALCULATED.");
        if (measured) {
            if (!tip.isEmpty())
                tip += QLatin1Char('\n');
            tip += translateToQString("THE DELTA E IS ACCORDING TO THE MEASUREMENT NOT THE PROFILE");
        }
        return tip;
    }
    case Qt::ForegroundRole: return measured ? QVariant(QBrush(Qt::blue)) : QVariant();
    case Qt::TextAlignmentRole: return RightVCenter;
    default: return {};
    }
}

int RSCSpotConversionDeltaEColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const double a = spotConversionRowDeltaE(left);
    const double b = spotConversionRowDeltaE(right);
    return a < b ? 1 : 0;
}

RSCSpotConversionListModel::RSCSpotConversionListModel(bool checkable, bool channelDropDowns)
    : ColorObjectListQtModel(0), m_checkable(checkable), m_channelDropDowns(channelDropDowns)
{}

RSCSpotConversionListModel::~RSCSpotConversionListModel() = default;

void RSCSpotConversionListModel::setColumns(const boost::shared_ptr<StrategyModel>& strategy,
                                            const std::set<boost::shared_ptr<InkModel>>& disabledInks)
{
    Columns columns;
    if (m_checkable)
        columns.push_back(boost::make_shared<SpotConversionCheckboxColumnDelegate>());
    auto name = boost::make_shared<RSCSpotConversionNameColumnDelegate>();
    name->setResizeMode(2);
    columns.push_back(name);
    if (strategy) {
        for (const SpotConversionChannel& c : spotConversionChannels(*strategy)) {
            const int flags = RSCSpotConversionChannelColumnDelegate::EditedMarker
                              | (m_channelDropDowns ? RSCSpotConversionChannelColumnDelegate::DropDown : 0);
            auto channel = boost::make_shared<RSCSpotConversionChannelColumnDelegate>(c.index, c.abbreviation, flags);
            channel->setEnabled(!disabledInks.count(c.ink));
            channel->setHeaderPixmap(colorObjectSwatchPixmap(c.ink), 0, true);
            columns.push_back(channel);
        }
    }
    columns.push_back(boost::make_shared<RSCSpotConversionInStrategyColumnDelegate>());
    for (const auto& column : columns)
        column->setSelectable(false);
    columns.push_back(boost::make_shared<RSCSpotConversionDeltaEColumnDelegate>());
    auto filler = boost::make_shared<ColumnDelegate>();
    filler->setWidth(14);
    filler->setResizeMode(2);
    columns.push_back(filler);
    ColorObjectListQtModel::setColumns(columns);
}
