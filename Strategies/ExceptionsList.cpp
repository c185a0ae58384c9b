// The exception items, the exceptions list model and view, its search
// filter, its columns and the action button under it.
#include "Strategies/ExceptionsList.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/ColorObjectIcons.h"
#include "View/ColorObjectKeys.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/Style.h"

#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kNoDeltaE = 999.9;
constexpr int kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

bool noValuesShown(int type) { return type == 1 || type == 4; }

StrategyModelPtr strategyOf(const ConvertSpotColorsModel* model)
{
    return model ? model->strategy() : StrategyModelPtr();
}

bool sameObject(const InkModelPtr& a, const InkModelPtr& b) { return a && b && a->isSameObject(*b); }

// A Lab as an opaque colour of the display; invalid when there is none.
QColor displayColor(const double* lab)
{
    double rgb[3] = {0.0, 0.0, 0.0};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    const auto channel = [](double v) { return std::clamp(static_cast<int>(v * 255.9999), 0, 255); };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

// Paints the reference and the conversion swatch of an exception.
class InkColorItemDelegate : public ColumnItemDelegate
{
public:
    using ColumnItemDelegate::ColumnItemDelegate;

protected:
    void paintMiddle(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                     const QRect& rect) const override
    {
        const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(index);
        const StrategyModelPtr strategy = item ? strategyOf(item->model().get()) : StrategyModelPtr();
        if (!item || item->isAddRow || !strategy)
            return;
        const int top = rect.top() + rect.height() / 2 - 8;
        const QRect first(rect.left() + 4, top, 16, 16);
        const QRect second(rect.left() + 20, top, 16, 16);
        double reference[3] = {0.0, 0.0, 0.0};
        const bool hasReference = strategy->referenceLab(item->ink(), reference);
        const QColor referenceColor = hasReference ? displayColor(reference) : QColor();
        const QPixmap missing(QStringLiteral(":/SmallMissingIcon.png"));
        if (item->isMissing())
            painter->drawPixmap(first, missing);
        else if (referenceColor.isValid())
            painter->fillRect(first, referenceColor);
        if (item->type() == 4) {
            painter->drawPixmap(second, missing);
            return;
        }
        if (!item->valuesLoaded && item->type() != 1)
            return;
        QColor conversion = referenceColor;
        if (item->type() != 1) {
            double lab[3] = {0.0, 0.0, 0.0};
            conversion =
                strategy->exceptionLab(item->conversionValues(), lab, item->ink()) ? displayColor(lab) : QColor();
        }
        if (conversion.isValid())
            painter->fillRect(second, conversion);
    }
};

QString channelText(double fraction)
{
    const bool whole = fraction == 1.0 || fraction == 2.0;
    return formatDouble(fraction * 100.0, whole ? 0 : 1, 0);
}
} // namespace

ExceptionItem::ExceptionItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, const InkModelPtr& ink, int type,
                             const std::string& optionLabel, const std::vector<double>& conversionValues,
                             bool conversionValuesFlag, const ExceptionMeasuredLab& measuredLab)
    : m_model(model), m_ink(ink), m_type(type), m_optionLabel(optionLabel), m_conversionValues(conversionValues),
      m_conversionValuesFlag(conversionValuesFlag), m_measuredLab(measuredLab)
{}

ExceptionItem::~ExceptionItem() = default;

int ExceptionItem::exceptionIndex() const
{
    const StrategyModelPtr strategy = strategyOf(m_model.get());
    return strategy && m_ink ? strategy->exceptionInkIndex(m_ink) : -1;
}

bool ExceptionItem::hasDoubleStrike() const
{
    return valuesLoaded
           && std::any_of(m_conversionValues.begin(), m_conversionValues.end(), [](double v) { return v > 1.0; });
}

bool ExceptionItem::hasValuesBeyondProfileInks() const
{
    const StrategyModelPtr strategy = strategyOf(m_model.get());
    const std::size_t first = strategy ? static_cast<std::size_t>(std::max(0, strategy->numProfileInks())) : 0;
    for (std::size_t i = first; i < m_conversionValues.size(); ++i)
        if (m_conversionValues[i] > 0.0)
            return true;
    return false;
}

bool ExceptionItem::isMissing() const { return m_ink && m_ink->isMissing(); }

bool ExceptionItem::isReadOnly() const
{
    return !m_model || !m_model->editorModel || m_model->editorModel->isReadOnly();
}

double ExceptionItem::deltaE() const
{
    if (noValuesShown(m_type))
        return 0.0;
    if (!valuesLoaded || hasValuesBeyondProfileInks() || (m_type == 2 && m_measuredLab.kind != 0))
        return kNoDeltaE;
    const int formula = m_model ? m_model->deltaEFormula : 0;
    if (m_cachedDeltaE >= 0.0 && m_cachedDeltaEFormula == formula)
        return m_cachedDeltaE;
    const StrategyModelPtr strategy = strategyOf(m_model.get());
    double converted[3] = {0.0, 0.0, 0.0};
    double reference[3] = {0.0, 0.0, 0.0};
    m_cachedDeltaEFormula = formula;
    if (!strategy || !strategy->exceptionLab(m_conversionValues, converted, m_ink)
        || !strategy->referenceLab(m_ink, reference)) {
        m_cachedDeltaE = -1.0;
        return m_cachedDeltaE;
    }
    const double value = ColorLibraryContext::instance().deltaE(converted, reference, formula);
    m_cachedDeltaE = std::isfinite(value) ? value : -1.0;
    return m_cachedDeltaE;
}

ExceptionReading ExceptionItem::readFromStrategy(int index, Progress* progress) const
{
    ExceptionReading reading;
    const StrategyModelPtr strategy = strategyOf(m_model.get());
    if (!strategy || index < 0)
        return reading;
    // Sized for the strategy's output inks: the library writes that many.
    reading.values.assign(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    if (!reading.values.empty() && !strategy->exceptionValues(index, reading.values.data(), progress))
        return reading;
    if (progress && progress->isCancelled())
        return reading;
    reading.ink = strategy->exceptionInk(index);
    reading.type = strategy->exceptionOption(index);
    reading.optionLabel = strategy->exceptionOptionName(index);
    reading.measuredLab = strategy->exceptionMeasuredLab(index);
    reading.read = true;
    return reading;
}

void ExceptionItem::apply(const ExceptionReading& reading)
{
    if (!reading.read)
        return;
    if (reading.ink)
        m_ink = reading.ink;
    m_type = reading.type;
    m_optionLabel = reading.optionLabel;
    m_conversionValues = reading.values;
    m_measuredLab = reading.measuredLab;
    m_cachedDeltaE = -1.0;
    valuesLoaded = true;
}

bool ExceptionItem::loadFromStrategy(int index, Progress* progress)
{
    apply(readFromStrategy(index, progress));
    return valuesLoaded;
}

bool ExceptionItem::reload(Progress* progress)
{
    const int index = exceptionIndex();
    if (index < 0) {
        if (progress)
            progress->setValue(100.0);
        return valuesLoaded;
    }
    return loadFromStrategy(index, progress);
}

ExceptionItemPtr makeAddRowItem(const boost::shared_ptr<ConvertSpotColorsModel>& model)
{
    const StrategyModelPtr strategy = strategyOf(model.get());
    const std::size_t count = strategy ? static_cast<std::size_t>(std::max(0, strategy->numOutputInks())) : 0;
    ExceptionItemPtr item(new ExceptionItem(model, unknownInkModel(), 0, std::string(), std::vector<double>(count, 0.0),
                                            false, ExceptionMeasuredLab()));
    item->isAddRow = true;
    return item;
}

ExceptionItemPtr makeExceptionItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, int index, bool withValues,
                                   Progress* progress)
{
    const StrategyModelPtr strategy = strategyOf(model.get());
    const InkModelPtr ink = strategy ? strategy->exceptionInk(index) : InkModelPtr();
    if (!ink)
        return {};
    const std::size_t count = static_cast<std::size_t>(std::max(0, strategy->numOutputInks()));
    ExceptionItemPtr item(new ExceptionItem(model, ink, strategy->exceptionOption(index),
                                            strategy->exceptionOptionName(index), std::vector<double>(count, 0.0),
                                            false, strategy->exceptionMeasuredLab(index)));
    item->valuesLoaded = false;
    if (withValues)
        item->reload(progress);
    return item;
}

ExceptionsListModel::ExceptionsListModel(const boost::shared_ptr<ConvertSpotColorsModel>& model)
    : ListQtModel(0), m_model(model)
{}

ExceptionsListModel::~ExceptionsListModel() = default;

ExceptionItemPtr ExceptionsListModel::itemAt(int row) const
{
    return row >= 0 && row < size() ? boost::dynamic_pointer_cast<ExceptionItem>(at(row)) : ExceptionItemPtr();
}

int ExceptionsListModel::rowOfInk(const InkModelPtr& ink) const
{
    for (int row = 0; row < size(); ++row)
        if (const ExceptionItemPtr item = itemAt(row))
            if (sameObject(item->ink(), ink))
                return row;
    return -1;
}

ExceptionsListView::ExceptionsListView(QWidget* parent, const boost::shared_ptr<ConvertSpotColorsModel>& model)
    : ListView(parent), m_model(model)
{
    setFrameStyle(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortIndicatorMode(2);
    setAcceptDrops(true);
}

ExceptionsListView::~ExceptionsListView() = default;

std::vector<InkModelPtr> ExceptionsListView::acceptableInks(const QMimeData* data) const
{
    std::vector<InkModelPtr> inks;
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    const StrategyModelPtr strategy = strategyOf(m_model.get());
    if (!keys || !strategy)
        return inks;
    const std::vector<InkModelPtr> profileInks = strategy->profileInks();
    for (const auto& object : keys->colorObjects()) {
        const InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(object);
        if (!ink || !object->isInk() || strategy->exceptionInkIndex(ink) >= 0)
            continue;
        if (std::any_of(profileInks.begin(), profileInks.end(),
                        [&ink](const InkModelPtr& p) { return sameObject(p, ink); }))
            continue;
        inks.push_back(ink);
    }
    return inks;
}

void ExceptionsListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!colorObjectKeyArrayOf(event->mimeData())) {
        ListView::dragEnterEvent(event);
        return;
    }
    if (!acceptableInks(event->mimeData()).empty())
        event->acceptProposedAction();
}

void ExceptionsListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void ExceptionsListView::dropEvent(QDropEvent* event)
{
    if (!colorObjectKeyArrayOf(event->mimeData())) {
        ListView::dropEvent(event);
        return;
    }
    const std::vector<InkModelPtr> inks = acceptableInks(event->mimeData());
    if (inks.empty())
        return;
    inksDropped(inks);
    event->acceptProposedAction();
}

bool ExceptionItemFilterDelegate::accepts(const ExceptionItemPtr& item) const
{
    if (!item)
        return false;
    if (item->isAddRow)
        return true;
    return item->ink() && QString::fromStdString(item->ink()->name()).contains(searchText, Qt::CaseInsensitive);
}

bool ExceptionItemFilterDelegate::acceptsRow(QAbstractItemModel* sourceModel, int sourceRow,
                                             const QModelIndex& sourceParent) const
{
    if (!sourceModel)
        return false;
    const QModelIndex index = sourceModel->index(sourceRow, 0, sourceParent);
    return index.isValid() && accepts(ExceptionItemColumnDelegate::itemOf(index));
}

ExceptionItemPtr ExceptionItemColumnDelegate::itemOf(const QModelIndex& index)
{
    return index.isValid() ? boost::dynamic_pointer_cast<ExceptionItem>(itemModelFromIndex(index)) : ExceptionItemPtr();
}

void ExceptionItemColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ColumnDelegate::flags(index, flags);
    const ExceptionItemPtr item = itemOf(index);
    if (!item)
        return;
    if (item->isAddRow)
        flags &= ~Qt::ItemIsSelectable;
    if (item->isMissing())
        flags &= ~Qt::ItemIsEditable;
}

int ExceptionItemColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder,
                                          int sortOrder) const
{
    const ExceptionItemPtr l = itemOf(left);
    const ExceptionItemPtr r = itemOf(right);
    if (l && l->isAddRow)
        return sortOrder == Qt::DescendingOrder ? 1 : 0;
    if (r && r->isAddRow)
        return sortOrder == Qt::AscendingOrder ? 1 : 0;
    return ColumnDelegate::lessThan(left, right, groupOrder, sortOrder);
}

QVariant ExceptionItemColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (item && role == Qt::ForegroundRole && item->isMissing())
        return QColor(Qt::gray);
    if (item && role == Qt::ToolTipRole)
        return item->isMissing() && !item->isAddRow
                   ? translateToQString("THE INK IS MISSING FROM THE DATABASE. THE EXCEPTION MUST BE EDITED OR "
                                        "DELETED BEFORE SAVING THE COLOR STRATEGY.")
                   : QString();
    return ColumnDelegate::defaultData(index, role);
}

InkColorColumnDelegate::InkColorColumnDelegate()
{
    setWidth(40);
    setResizeMode(2);
}

QAbstractItemDelegate* InkColorColumnDelegate::createItemDelegate(QWidget* view)
{
    return new InkColorItemDelegate(static_cast<QAbstractItemView*>(view));
}

int InkColorColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const ExceptionItemPtr l = itemOf(left);
    const ExceptionItemPtr r = itemOf(right);
    return l && r && l->isMissing() && !r->isMissing() ? 1 : 0;
}

InkNameColumnDelegate::InkNameColumnDelegate()
{
    setTitle(translateToQString("INK"));
    setWidth(200);
    setEditTriggers(4);
}

void InkNameColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ExceptionItemColumnDelegate::flags(index, flags);
    const ExceptionItemPtr item = itemOf(index);
    if (item && !item->isReadOnly())
        flags |= Qt::ItemIsEditable;
}

QVariant InkNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (!item)
        return ExceptionItemColumnDelegate::defaultData(index, role);
    if (item->isAddRow) {
        switch (role) {
        case Qt::DisplayRole:
            return item->isReadOnly() ? QVariant() : QVariant(translateToQString("CLICK HERE TO ADD INK"));
        case Qt::ToolTipRole:
            return translateToQString("CLICK HERE AND TYPE AN INK NAME, IF A MATCHING INK IS FOUND IT WILL BE ADDED "
                                      "AS AN EXCEPTION.");
        case Qt::FontRole: {
            const QVariant base = ExceptionItemColumnDelegate::defaultData(index, role);
            QFont font = base.isValid() ? base.value<QFont>() : QFont();
            font.setPointSizeF(font.pointSizeF() + 2);
            return font;
        }
        case Qt::ForegroundRole: return QColor(Qt::gray);
        default: return ExceptionItemColumnDelegate::defaultData(index, role);
        }
    }
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && item->ink())
        return QString::fromStdString(item->ink()->displayName());
    return ExceptionItemColumnDelegate::defaultData(index, role);
}

DropDownColumnDelegate::DropDownColumnDelegate(ListView* view, int column, const char* title)
    : m_view(view), m_column(column)
{
    setTitle(translateToQString(title));
    setWidth(200);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant DropDownColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (!item || item->isAddRow || (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return ExceptionItemColumnDelegate::defaultData(index, role);
    if (role == Qt::DisplayRole)
        return text(*item);
    if (item->isReadOnly() || item->isMissing())
        return emptyIconPixmap();
    bool selected = false;
    bool hover = false;
    if (m_view) {
        if (QItemSelectionModel* selection = m_view->selectionModel())
            for (const QModelIndex& row : selection->selectedRows())
                selected = selected || itemOf(row) == item;
        const QModelIndex hovered = m_view->hoverIndex();
        hover = hovered.isValid() && hovered.column() == m_column && itemOf(hovered) == item;
    }
    return miniDropDownPixmap(selected, hover);
}

InkBookNameColumnDelegate::InkBookNameColumnDelegate(ListView* view) : DropDownColumnDelegate(view, 2, "INK BOOK") {}

QString InkBookNameColumnDelegate::text(const ExceptionItem& item) const
{
    return item.ink() ? QString::fromStdString(item.ink()->bookDisplayName()) : QString();
}

ExceptionTypeColumnDelegate::ExceptionTypeColumnDelegate(ListView* view) : DropDownColumnDelegate(view, 3, "USE") {}

QString ExceptionTypeColumnDelegate::text(const ExceptionItem& item) const
{
    return translateToQString(item.optionLabel());
}

ChannelColumnDelegate::ChannelColumnDelegate(int channelIndex, const std::string& channelName)
    : channelIndex(channelIndex)
{
    const QString name = QString::fromStdString(channelName);
    setTitle(QStringLiteral("% ") + (name.size() == 1 ? name.toUpper() : name));
    setAlignment(Qt::AlignRight);
    setWidth(60);
    setResizeMode(2);
    setEditTriggers(7);
}

void ChannelColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ExceptionItemColumnDelegate::flags(index, flags);
    const ExceptionItemPtr item = itemOf(index);
    if (!item)
        return;
    if (item->isAddRow || item->isReadOnly())
        flags &= ~Qt::ItemIsEditable;
    else if (item->type() == 0)
        flags |= Qt::ItemIsEditable;
}

QVariant ChannelColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (!item)
        return ExceptionItemColumnDelegate::defaultData(index, role);
    const bool shown = !item->isAddRow && !noValuesShown(item->type());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (!shown)
            break;
        if (!item->valuesLoaded)
            return QStringLiteral("?");
        const std::vector<double> values = item->conversionValues();
        const std::size_t at = static_cast<std::size_t>(channelIndex);
        return channelText(at < values.size() ? values[at] : 0.0);
    }
    case Qt::ToolTipRole:
        if (!item->isAddRow && !item->valuesLoaded)
            return translateToQString("THE EXCEPTION VALUES ARE NOT LOADED");
        break;
    case Qt::ForegroundRole:
        if (item->isMissing() || !item->valuesLoaded)
            return QColor(Qt::gray);
        break;
    case Qt::TextAlignmentRole: return kRightCentred;
    default: break;
    }
    return ExceptionItemColumnDelegate::defaultData(index, role);
}

bool ChannelColumnDelegate::setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value,
                                    int role)
{
    const ExceptionItemPtr item = itemOf(index);
    if (role != Qt::EditRole || !item)
        return ExceptionItemColumnDelegate::setData(model, index, value, role);
    const StrategyModelPtr strategy = strategyOf(item->model().get());
    if (!strategy)
        return false;
    std::vector<double> values = item->conversionValues();
    const std::size_t at = static_cast<std::size_t>(channelIndex);
    if (values.size() <= at)
        values.resize(at + 1, 0.0);
    const double entered = value.toDouble();
    if (std::fabs(entered - values[at] * 100.0) < 0.1)
        return true;
    values[at] = entered / 100.0;
    if (!strategy->setException(item->ink(), values.data(), 0, nullptr))
        return false;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    item->reload(&progress);
    item->model()->editorModel->setModified(true);
    return true;
}

QAbstractItemDelegate* ChannelColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* delegate = new DoubleSpinBoxItemDelegate(
        static_cast<QAbstractItemView*>(view),
        [](QDoubleSpinBox* box) {
            box->setAccelerated(true);
            box->setAlignment(Qt::AlignRight);
            box->setDecimals(1);
            box->setRange(0.0, 200.0);
            box->setSingleStep(0.5);
        },
        true);
    delegate->setCommitOnValueChange(true);
    return delegate;
}

int ChannelColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const ExceptionItemPtr l = itemOf(left);
    const ExceptionItemPtr r = itemOf(right);
    if (!l || !r)
        return 0;
    const std::vector<double> lv = l->conversionValues();
    const std::vector<double> rv = r->conversionValues();
    const std::size_t at = static_cast<std::size_t>(channelIndex);
    return at < lv.size() && at < rv.size() && rv[at] > lv[at] ? 1 : 0;
}

DeltaEColumnDelegate::DeltaEColumnDelegate()
{
    setTitle(translateToQString("DELTA E"));
    setWidth(60);
    setAlignment(Qt::AlignRight);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant DeltaEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (!item)
        return ExceptionItemColumnDelegate::defaultData(index, role);
    const bool measured = item->type() == 2 && item->measuredLab().kind == 0;
    switch (role) {
    case Qt::DisplayRole: {
        bool show = item->type() == 2 ? measured : !noValuesShown(item->type());
        show = show && !item->isMissing() && item->valuesLoaded && !item->hasValuesBeyondProfileInks();
        if (item->isAddRow)
            break;
        if (item->hasDoubleStrike())
            return translateToQString("DOUBLE STRIKE");
        if (show)
            return formatDouble(item->deltaE(), 1, 0);
        break;
    }
    case Qt::DecorationRole:
        return item->hasDoubleStrike() ? QPixmap(QStringLiteral(":/WarningIcon.png")) : emptyIconPixmap();
    case Qt::ToolTipRole: {
        QString tip;
        if (item->hasDoubleStrike())
            tip = translateToQString("THE CONVERSION HAS VALUES GREATER THAN 100% (DOUBLE STRIKE). THE DELTA E VALUE "
                                     "CANNOT BE CALCULATED.");
        if (!item->isAddRow && measured) {
            if (!tip.isEmpty())
                tip += QLatin1Char('\n');
            tip += translateToQString("THE DELTA E IS ACCORDING TO THE MEASUREMENT NOT THE PROFILE");
        }
        return tip;
    }
    case Qt::ForegroundRole:
        if (item->type() == 2)
            return QColor(Qt::blue);
        break;
    case Qt::TextAlignmentRole: return kRightCentred;
    default: break;
    }
    return ExceptionItemColumnDelegate::defaultData(index, role);
}

int DeltaEColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const ExceptionItemPtr l = itemOf(left);
    const ExceptionItemPtr r = itemOf(right);
    return l && r && l->deltaE() < r->deltaE() ? 1 : 0;
}

InfoColumnDelegate::InfoColumnDelegate()
{
    setTitle(translateToQString("INFO"));
    setWidth(100);
}

QVariant InfoColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const ExceptionItemPtr item = itemOf(index);
    if (item && role == Qt::DisplayRole && !item->isAddRow && item->type() == 2 && item->measuredLab().kind == 0)
        return QStringLiteral("(") + translateToQString("MEASURED DELTA E") + QStringLiteral(")");
    return ExceptionItemColumnDelegate::defaultData(index, role);
}

DummyColumnDelegate::DummyColumnDelegate()
{
    setWidth(13);
    setHeaderPixmap(QPixmap(), 4, false);
}

ConversionActionButton::ConversionActionButton(QWidget* parent) : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    // clang-format off
    const char* const buttons[][2] = {
        {":/PlusMinus_PlusIcon.png",      "CONVERSION ACTION BUTTON: PLUS BUTTON"},
        {":/PlusMinus_MinusIcon.png",     "CONVERSION ACTION BUTTON: MINUS BUTTON"},
        {":/ActionWithDropDownIcon.png",  "CONVERSION ACTION BUTTON: ACTION BUTTON"},
    };
    // clang-format on
    setButtonWidth(32);
    for (const auto& button : buttons)
        addButton(QPixmap(QString::fromLatin1(button[0])));
    for (int i = 0; i < 3; ++i) {
        buttonAt(i)->setObjectName(QString::fromLatin1(buttons[i][1]));
        setButtonEnabled(i, false);
    }
}

ConversionActionButton::~ConversionActionButton() = default;
