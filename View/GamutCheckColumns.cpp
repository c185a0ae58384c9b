// Cells of the gamut check's ink list.
#include "View/GamutCheckColumns.h"

#include "View/ColorObjectItem.h"
#include "View/GamutCheckItems.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "AppServices/InkSetNames.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/Style.h"

#include <cmath>
#include <QAbstractItemView>
#include <QBrush>
#include <QPainter>
#include <QPixmap>

namespace {

// Works out what the ink list shows in each cell: texts, tool tips, icons and the sort order. The
// column delegates fetch the row behind a model index and combine its ink and current conversion
// with the exception a strategy may hold for that ink, which the helpers below look up. The
// channel and in-strategy columns keep the strategy they were built with, while the delta E and
// info columns ask the list model on each call and so follow a change there. The numeric columns
// sort by reading back their own display text, so a change to the text format also affects
// sorting.
constexpr int kRightAligned = 0x82;
constexpr int kLeftAligned = 0x81;

// The option of the strategy's exception for the ink, -1 without one.
int exceptionOptionFor(const StrategyModelPtr& strategy, const InkModelPtr& ink)
{
    if (!strategy || !ink)
        return -1;
    const int index = strategy->exceptionInkIndex(ink);
    // Index 0 is a valid exception; only a negative index means there is none. The -1 matches none
    // of the option numbers tested below (0, 1, 2 and 4), so callers need no separate null check.
    return index < 0 ? -1 : strategy->exceptionOption(index);
}

bool hasMeasuredLab(const StrategyModelPtr& strategy, const InkModelPtr& ink)
{
    if (!strategy || !ink)
        return false;
    const int index = strategy->exceptionInkIndex(ink);
    // Kind 0 marks a Lab that was measured; the delta E column shows any other kind of a refined
    // ink as a plain text instead of a number.
    return index >= 0 && strategy->exceptionMeasuredLab(index).kind == 0;
}

// A null ink counts as missing, so callers may test this before they touch the ink.
bool isMissing(const InkModelPtr& ink) { return !ink || ink->isMissing(); }

QString deltaEText(const std::array<double, 3>& reference, const double* other, bool computed, int formula)
{
    // The second Lab is read only when computed is true, so the pointer may lead to fewer than
    // three values otherwise.
    const double value = computed ? ColorLibraryContext::instance().deltaE(reference.data(), other, formula) : -1.0;
    // A difference the library could not compute reads -1.0.
    return formatDouble(std::isnan(value) ? -1.0 : value, 1, 0);
}

// The display text of another cell of the column.
QString displayText(const ColumnDelegate& column, const QModelIndex& index)
{
    return column.defaultData(index, Qt::DisplayRole).toString();
}

QColor rgbOfLab(const double* lab)
{
    double rgb[3] = {0.0, 0.0, 0.0};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    // The factor just below 256 spreads 0..1 evenly over 0..255: 1.0 gives 255 and 0.5 gives 127.
    // A factor of 256 would turn 1.0 into 256, which QColor rejects as invalid.
    return QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999), 255);
}

} // namespace

void paintGamutCheckInkIcon(QPainter* painter, const GamutCheckItemModel& item, const QRect& rect, int size)
{
    // The pair of squares is 2 × size wide, so going back one size from the middle centres it. In
    // a cell part 40 wide with size 16, x is left + 20 - 16 = left + 4, and the squares end at
    // left + 36.
    const int x = int(rect.left() + rect.width() / 2.0 - size);
    const int y = int(rect.top() + rect.height() / 2.0 - size / 2.0);
    const InkModelPtr ink = item.ink();
    if (isMissing(ink)) {
        painter->drawPixmap(x, y, QPixmap(QStringLiteral(":/SmallMissingIcon.png")));
        return;
    }
    const StrategyModelPtr strategy = item.currentStrategy();
    const std::array<double, 3> reference = item.referenceLab(strategy);
    const QColor left = rgbOfLab(reference.data());
    const int option = exceptionOptionFor(strategy, ink);
    // Stays invalid unless a branch below sets it; that is how the end of the function knows there
    // is no conversion colour to paint.
    QColor right;
    const std::vector<double>& values = item.currentConversion().values;
    // Kept in output is tested before the conversion values, so such an ink shows black even when
    // values exist.
    if (item.isKeptInOutput(strategy)) {
        right = Qt::black;
    } else if (!values.empty() && strategy) {
        double lab[3] = {100.0, 0.0, 0.0};
        strategy->exceptionLab(values, lab, ink);
        right = rgbOfLab(lab);
    }
    painter->fillRect(x, y, size, size, left);
    // With option 4 the missing icon takes the place of the right square, but only at size 16. At
    // other sizes the right half is drawn as for any other option.
    if (option == 4 && size == 16) {
        painter->drawPixmap(x + 16, y, QPixmap(QStringLiteral(":/SmallMissingIcon.png")));
        return;
    }
    if (right.isValid())
        painter->fillRect(x + size, y, size, size, right);
    else
        painter->drawPixmap(x + size, y, QPixmap(QStringLiteral(":/status-nok-16h.png")));
}

QPixmap makeGamutCheckInkIcon(const GamutCheckItemModel& item, int size)
{
    QPixmap icon(2 * size, size);
    // A new pixmap has undefined content, and the missing-ink branch draws one icon that need not
    // cover both squares, so the background is cleared first.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // The two corner points are both inside the rectangle, hence the - 1. For size 16 they are (0,
    // 0) and (31, 15), a width of 32, and the painter's centring then starts at x = 0 and y = 0.
    paintGamutCheckInkIcon(&painter, item, QRect(QPoint(0, 0), QPoint(2 * size - 1, size - 1)), size);
    return icon;
}

GamutCheckInkNameItemDelegate::GamutCheckInkNameItemDelegate(QAbstractItemView* owner) : ColumnItemDelegate(owner) {}

// Room for the two 16-pixel squares that paintLeft draws, with 4 pixels left on either side.
int GamutCheckInkNameItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 40; }

void GamutCheckInkNameItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                                              const QRect& rect) const
{
    if (const auto row = gamutCheckItemFromIndex(index))
        paintGamutCheckInkIcon(painter, *row, rect, 16);
}

GamutCheckInStrategyItemDelegate::GamutCheckInStrategyItemDelegate(QAbstractItemView* owner,
                                                                   const StrategyModelPtr& strategy)
    : AlignedIconItemDelegate(owner, 1), m_strategy(strategy)
{}

GamutCheckInStrategyItemDelegate::~GamutCheckInStrategyItemDelegate() = default;

QPixmap GamutCheckInStrategyItemDelegate::pixmap(const QModelIndex& index) const
{
    const auto row = gamutCheckItemFromIndex(index);
    // Any exception earns the tick, whatever its option; a null strategy or ink gives the null
    // pixmap.
    if (row && m_strategy && row->ink() && m_strategy->exceptionInkIndex(row->ink()) >= 0)
        return QPixmap(QStringLiteral(":/TickIcon.png"));
    return QPixmap();
}

GamutCheckInkNameColumnDelegate::GamutCheckInkNameColumnDelegate()
{
    setTitle(translateToQString("INPUT INK"));
    setWidth(150);
}

QAbstractItemDelegate* GamutCheckInkNameColumnDelegate::createItemDelegate(QWidget* view)
{
    // The cast gives null when the widget is not an item view, and the delegate would then be
    // built without an owner.
    return new GamutCheckInkNameItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QVariant GamutCheckInkNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = gamutCheckItemFromIndex(index);
    if (!row || !row->ink())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromStdString(row->ink()->name());
    if (role == Qt::TextAlignmentRole)
        return kLeftAligned;
    return QVariant();
}

GamutCheckInkBookNameColumnDelegate::GamutCheckInkBookNameColumnDelegate()
{
    setTitle(translateToQString("BOOK"));
    setWidth(50);
}

QVariant GamutCheckInkBookNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = gamutCheckItemFromIndex(index);
    if (!row || !row->ink())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromStdString(row->ink()->bookDisplayName());
    if (role == Qt::TextAlignmentRole)
        return kLeftAligned;
    return QVariant();
}

// The channel is a zero-based index into the row's conversion values and must not be negative:
// only the upper end is checked when the cell is read.
GamutCheckChannelColumnDelegate::GamutCheckChannelColumnDelegate(int channel, const StrategyModelPtr& strategy,
                                                                 const QString& channelName)
    : m_channel(channel), m_strategy(strategy)
{
    setTitle(QStringLiteral("%   ") + channelName);
    setWidth(60);
    setAlignment(2);
    setResizeMode(2);
}

GamutCheckChannelColumnDelegate::~GamutCheckChannelColumnDelegate() = default;

QVariant GamutCheckChannelColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = gamutCheckItemFromIndex(index);
    if (!row)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return kRightAligned;
    if (role != Qt::DisplayRole)
        return QVariant();
    const std::vector<double>& values = row->currentConversion().values;
    // The slash stands for no value: a missing ink, an exception with option 1, or a conversion
    // with no entry for this channel. The test must come before the indexing below.
    if (isMissing(row->ink()) || exceptionOptionFor(m_strategy, row->ink()) == 1 || values.empty()
        || m_channel >= int(values.size()))
        return QStringLiteral("/");
    // Values are stored as fractions, so 0.263 is shown as 26.3.
    return formatDouble(values[std::size_t(m_channel)] * 100.0, 1, 0);
}

// Returns 1 when the left row goes before the right one, and 0 otherwise. The slash does not read
// as a number, so a left cell holding it goes before a numeric right one.
int GamutCheckChannelColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    // The texts are shown in the user's locale ("26,3").
    double leftValue = 0.0, rightValue = 0.0;
    const bool leftIsNumber = readNumberField(displayText(*this, left), QLocale(), leftValue);
    const bool rightIsNumber = readNumberField(displayText(*this, right), QLocale(), rightValue);
    // The cast drops the decimals, so 26.3 against 27.1 compares 26 with 27 and gives 1.
    const int a = int(leftValue);
    const int b = int(rightValue);
    if (!leftIsNumber)
        return 1;
    if (!rightIsNumber)
        return 0;
    return a < b ? 1 : 0;
}

GamutCheckInStrategyColumnDelegate::GamutCheckInStrategyColumnDelegate(const StrategyModelPtr& strategy)
    : m_strategy(strategy)
{
    setTitle(translateToQString("IN COLOR STRATEGY"));
    setWidth(110);
}

GamutCheckInStrategyColumnDelegate::~GamutCheckInStrategyColumnDelegate() = default;

QAbstractItemDelegate* GamutCheckInStrategyColumnDelegate::createItemDelegate(QWidget* view)
{
    return new GamutCheckInStrategyItemDelegate(qobject_cast<QAbstractItemView*>(view), m_strategy);
}

// The list model is held as a plain pointer and must outlive the column; with a null one the cells
// stay empty.
GamutCheckDEColumnDelegate::GamutCheckDEColumnDelegate(GamutCheckListModel* listModel) : m_listModel(listModel)
{
    setTitle(translateToQString("DELTA E"));
    setWidth(60);
    setAlignment(2);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant GamutCheckDEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = gamutCheckItemFromIndex(index);
    if (!row || !m_listModel)
        return QVariant();
    const StrategyModelPtr strategy = m_listModel->strategy();
    const InkModelPtr ink = row->ink();
    const int option = exceptionOptionFor(strategy, ink);
    // Double strike and tolerance are asked for the row's own current strategy, while the
    // exception is looked up in the list model's strategy.
    const bool doubleStrike = row->isDoubleStrike(row->currentStrategy());
    const bool hasValues = !row->currentConversion().values.empty();
    switch (role) {
    case Qt::DisplayRole: {
        // The first state that applies wins, so the order matters: a double strike hides
        // everything else, and an ink kept in output shows that text even if its option is 4.
        if (doubleStrike)
            return translateToQString("DOUBLE STRIKE");
        if (row->isKeptInOutput(strategy))
            return translateToQString("KEPT IN OUTPUT");
        if (option == 4)
            return translateToQString("INK WAS NOT PROOFED.");
        const std::array<double, 3> reference = row->referenceLab(strategy);
        if (option == 2) {
            // Option 2 is only found when strategy and ink are set and an exception exists, so the
            // pointer and the index are valid here.
            const ExceptionMeasuredLab measured = strategy->exceptionMeasuredLab(strategy->exceptionInkIndex(ink));
            if (measured.kind != 0)
                return translateToQString("REFINED");
            // A measured Lab replaces the conversion's predicted colour in the difference. With
            // fewer than three components the text shows -1.0.
            return deltaEText(reference, measured.lab.data(), measured.lab.size() >= 3, m_listModel->deltaEFormula());
        }
        // Comes after option 2 on purpose of order: a refined ink with a measured Lab still shows
        // its difference when the conversion has no values.
        if (isMissing(ink) || !hasValues)
            return QStringLiteral("/");
        double lab[3] = {100.0, 0.0, 0.0};
        // Without a strategy, or when it cannot give a Lab for these values, computed is false and
        // the cell shows -1.0 rather than a difference to the start value.
        const bool computed = strategy && strategy->exceptionLab(row->currentConversion().values, lab, ink);
        return deltaEText(reference, lab, computed, m_listModel->deltaEFormula());
    }
    case Qt::DecorationRole:
        // Tolerance counts only when the conversion has values; a missing ink or a double strike
        // brings the warning by itself.
        if (isMissing(ink) || (hasValues && row->isAboveTolerance(row->currentStrategy())) || doubleStrike)
            return QPixmap(QStringLiteral(":/WarningIcon.png"));
        return emptyIconPixmap();
    case Qt::ToolTipRole: {
        // Unlike the display text, the tip gathers all the states that apply, one per line, and
        // stays empty when there are none.
        QString tip;
        const auto add = [&tip](const char* key) { tip = joinWithNewline(tip, translateToQString(key)); };
        if (doubleStrike)
            add("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). THE DELTA E VALUE CANNOT BE "
                "CALCULATED.");
        if (option == 0)
            add("CUSTOM VALUES WERE SET.");
        if (option == 2) {
            add("VALUES WERE REFINED.");
            if (hasMeasuredLab(strategy, ink))
                add("THE DELTA E IS ACCORDING TO THE MEASUREMENT NOT THE PROFILE");
        }
        if (option == 4)
            add("INK WAS SET NOT TO BE IN OUTPUT.");
        if (!isMissing(ink) && hasValues && row->isAboveTolerance(row->currentStrategy()))
            add("INK IS ABOVE SPECIFIED TOLERANCE.");
        return tip;
    }
    case Qt::TextAlignmentRole: return kRightAligned;
    case Qt::ForegroundRole:
        // Blue marks a difference taken from a measurement, the same case the info column spells
        // out.
        if (hasMeasuredLab(strategy, ink))
            return QBrush(Qt::blue);
        return QVariant();
    default: return QVariant();
    }
}

int GamutCheckDEColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const auto tenths = [this](const QModelIndex& index, bool* ok) {
        QString text = displayText(*this, index);
        const int dot = text.indexOf(QLatin1Char('.'));
        // Taking out the point turns one decimal into whole tenths: 9.9 becomes 99 and 10.0
        // becomes 100, so numbers are compared and not texts, where "10.0" would come before
        // "9.9".
        if (dot >= 0)
            text.remove(dot, 1);
        return text.toInt(ok, 10);
    };
    bool leftIsNumber = false, rightIsNumber = false;
    const int a = tenths(left, &leftIsNumber);
    const int b = tenths(right, &rightIsNumber);
    if (!leftIsNumber)
        return 1;
    if (!rightIsNumber)
        return 0;
    return a < b ? 1 : 0;
}

GamutCheckInfoColumnDelegate::GamutCheckInfoColumnDelegate(GamutCheckListModel* listModel) : m_listModel(listModel)
{
    setTitle(translateToQString("INFO"));
    setWidth(100);
}

QVariant GamutCheckInfoColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = gamutCheckItemFromIndex(index);
    if (role == Qt::DisplayRole && row && m_listModel) {
        const StrategyModelPtr strategy = m_listModel->strategy();
        // The note appears only for a refined ink with a measured Lab, the case in which the delta
        // E column uses the measurement; other cells and roles fall to the base class.
        if (exceptionOptionFor(strategy, row->ink()) == 2 && hasMeasuredLab(strategy, row->ink()))
            return QStringLiteral("(") + translateToQString("MEASURED DELTA E") + QStringLiteral(")");
    }
    return ColumnDelegate::defaultData(index, role);
}
