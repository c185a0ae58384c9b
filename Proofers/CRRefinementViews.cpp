// The page base of the check-and-recalibrate wizard, the sample list of its
// result page and the cycle metrics table.
#include "Proofers/CRRefinementViews.h"

#include "Proofers/CRWizardData.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectItem.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/SearchModel.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace {

MeasuredSampleItem* sampleAt(const QModelIndex& index)
{
    return index.isValid() ? dynamic_cast<MeasuredSampleItem*>(itemModelFromIndex(index).get()) : nullptr;
}

RecalibrationStatisticItem* statisticAt(const QModelIndex& index)
{
    return index.isValid() ? dynamic_cast<RecalibrationStatisticItem*>(itemModelFromIndex(index).get()) : nullptr;
}

// -1 when the library cannot compute the difference.
double colourDifference(const std::vector<double>& measured, const std::vector<double>& reference, int formula)
{
    if (measured.size() < 3 || reference.size() < 3)
        return -1;
    const double d = ColorLibraryContext::instance().deltaE(measured.data(), reference.data(), formula);
    return std::isnan(d) ? -1 : d;
}

std::vector<double> differencesTo(const std::vector<std::vector<double>>& measured,
                                  const std::vector<double>& reference, int formula)
{
    std::vector<double> out;
    out.reserve(measured.size());
    for (const auto& lab : measured)
        out.push_back(colourDifference(lab, reference, formula));
    return out;
}

QColor displayLabColour(const std::vector<double>& lab)
{
    double rgb[3] = {0, 0, 0};
    if (lab.size() >= 3)
        ColorLibraryContext::instance().labToRgb(lab.data(), rgb, 1);
    return QColor(int(rgb[0] * 255.999999), int(rgb[1] * 255.999999), int(rgb[2] * 255.999999), 255);
}

const char* sampleStateKey(int state)
{
    switch (state) {
    case 0: return "ON TARGET";
    case 1: return "CAN BE IMPROVED";
    case 2: return "CANNOT BE IMPROVED";
    case 3: return "UNKNOWN";
    default: return nullptr;
    }
}

const char* sampleStateIcon(int state)
{
    switch (state) {
    case 0: return ":/status-ok-16h.png";
    case 1: return ":/status-ready2merge-16h.png";
    case 2: return ":/status-nok-16h.png";
    case 3: return ":/status-new-16h.png";
    default: return nullptr;
    }
}

int bySampleNumber(const QModelIndex& left, const QModelIndex& right)
{
    const MeasuredSampleItem* a = sampleAt(left);
    const MeasuredSampleItem* b = sampleAt(right);
    return a && b && a->sampleNumber < b->sampleNumber ? 1 : 0;
}

class MeasuredSampleMatchAgainstIndex : public MatchAgainstTextItem
{
public:
    MeasuredSampleMatchAgainstIndex() : MatchAgainstTextItem(nullptr) {}
    MeasuredSampleMatchAgainstIndex(const MeasuredSampleMatchAgainstIndex&) = delete;
    MeasuredSampleMatchAgainstIndex& operator=(const MeasuredSampleMatchAgainstIndex&) = delete;

    std::vector<QString> texts(const QModelIndex& index) const override
    {
        const MeasuredSampleItem* sample = sampleAt(index);
        return {sample ? QString::number(sample->sampleNumber + 1) : QString()};
    }
};

// The cell's margins and focus frame on either side of the name.
constexpr int kNameColumnPadding = 12;

const char* const kMetricKeys[ProoferRecalibrationStatistics::MetricCount] = {
    "AVERAGE DELTA E:", "MAXIMUM DELTA E:", "SUBSTRATE DELTA E:", "PRIMARIES DELTA H:", "GREY DELTA E:"};

} // namespace

class FilterByHighlights : public FilterDelegate
{
public:
    explicit FilterByHighlights(const std::set<int>* highlights) : m_highlights(highlights) {}

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = model ? model->index(row, 0, parent) : QModelIndex();
        if (!index.isValid())
            return false;
        if (m_highlights->empty())
            return true;
        const MeasuredSampleItem* sample = sampleAt(index);
        return sample && m_highlights->count(sample->sampleNumber) != 0;
    }
    bool isInactive() const override { return m_highlights->empty(); }

private:
    const std::set<int>* m_highlights;
};

// --- page base ---------------------------------------------------------------

CRWizardPage::CRWizardPage(CRWizardData* data) : WizardWithHistoryPage(nullptr), m_data(data) {}

CRWizardPage::~CRWizardPage() = default;

void CRWizardPage::showFinishButton(bool show, const QString& text)
{
    WizardWithHistory* wizard = m_data ? m_data->wizard() : nullptr;
    if (!wizard)
        return;
    wizard->setCustomButtonVisible(2, show);
    if (show)
        wizard->setCustomButtonText(2, text.isEmpty() ? translateToQString("FINISH") : text);
}

QAbstractButton* CRWizardPage::finishButton() const
{
    WizardWithHistory* wizard = m_data ? m_data->wizard() : nullptr;
    return wizard ? wizard->button(QWizard::WizardButton(WizardWithHistory::customButtonId(2))) : nullptr;
}

// --- sample rows ---------------------------------------------------------------

MeasuredSampleItem::MeasuredSampleItem(const boost::shared_ptr<RecalibrationResults>& session, int sampleNumber,
                                       const std::vector<double>& colourDifferences,
                                       const std::vector<double>& channels, const std::vector<double>& reference,
                                       const std::vector<std::vector<double>>& measured, int state)
    : sampleNumber(sampleNumber), colourDifferences(colourDifferences), reference(reference), measured(measured),
      channels(channels), state(state), session(session)
{}

MeasuredSampleItem::MeasuredSampleItem(const MeasuredSampleItem& other) = default;

MeasuredSampleItem::~MeasuredSampleItem() = default;

void MeasuredSampleItem::recomputeColourDifferences()
{
    if (!session)
        return;
    colourDifferences = differencesTo(measured, reference, session->tolerances().differenceFunction);
}

// --- sample list ---------------------------------------------------------------

CheckAndRecalibrateStatisticsWidget::CheckAndRecalibrateStatisticsWidget(QWidget* parent, SearchWidget* searchWidget)
    : QWidget(parent), m_model(new ListQtModel(0)), m_view(nullptr), m_searchWidget(searchWidget),
      m_search(new SearchModel), m_filter(new FilterByHighlights(&m_highlights))
{
    m_search->clearFilters();
    m_search->addMatchAgainstItem(boost::shared_ptr<MatchAgainstTextItem>(new MeasuredSampleMatchAgainstIndex));
    // A typed search finds every sample; without one only the highlights show.
    m_search->setBaseFilter(m_filter, true);
    if (m_searchWidget)
        m_searchWidget->setSearchModel(m_search);

    m_view = new ListView(this);
    m_view->setObjectName("SPOT CONVERSIONS LIST VIEW");
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setFilter(m_search);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->setFrameStyle(QFrame::Box);
    sigfwd::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { Q_EMIT sampleSelected(selectedSample()); });
}

CheckAndRecalibrateStatisticsWidget::~CheckAndRecalibrateStatisticsWidget()
{
    // The search field may keep the search model longer; its filter reads
    // this widget's highlights.
    m_search->setBaseFilter(boost::shared_ptr<FilterDelegate>(), true);
}

void CheckAndRecalibrateStatisticsWidget::setupColumns(const boost::shared_ptr<ProfileModel>& profile,
                                                       unsigned cycleCount)
{
    if (!profile) {
        setupColumns(nullptr, cycleCount);
        return;
    }
    const std::vector<InkModelPtr> inks = profile->inks();
    const std::vector<std::string> abbreviations = profile->inkAbbreviations();
    std::vector<SampleInkColumn> columns;
    for (std::size_t p = 0; p < inks.size(); ++p) {
        SampleInkColumn column;
        column.abbreviation = p < abbreviations.size() ? abbreviations[p] : std::string();
        if (inks[p]) {
            column.name = QString::fromStdString(inks[p]->name());
            column.swatch = colorObjectSwatchPixmap(inks[p]);
        }
        columns.push_back(column);
    }
    setupColumns(&columns, cycleCount);
}

void CheckAndRecalibrateStatisticsWidget::setupColumns(const std::vector<SampleInkColumn>* inks, unsigned cycleCount)
{
    ListQtModel::Columns columns;
    if (inks) {
        columns.emplace_back(new CheckAndRecalibrateNameColumnDelegate);
        columns.emplace_back(new CheckAndRecalibrateIconColumnDelegate);
        for (std::size_t p = 0; p < inks->size(); ++p) {
            const SampleInkColumn& ink = (*inks)[p];
            auto* column = new CheckAndRecalibrateChannelColumnDelegate(unsigned(p), ink.abbreviation);
            column->setHeaderPixmap(ink.swatch, 4, false);
            column->setToolTip(ink.name);
            columns.emplace_back(column);
        }
        for (unsigned d = 0; d < cycleCount; ++d)
            columns.emplace_back(new CheckAndRecalibrateDeltaEColumnDelegate(int(d), true));
        columns.emplace_back(new CheckAndRecalibrateStateColumnDelegate);
        columns.push_back(dummyColumnDelegate());
    }
    m_model->setColumns(columns);
}

void CheckAndRecalibrateStatisticsWidget::setRecalibrationData(CRWizardData* data)
{
    const boost::shared_ptr<RecalibrationResults> session = data ? data->recalibration() : nullptr;
    if (!session)
        return;
    const int cycles = session->cycleCount();
    setupColumns(session->outputProfile(), unsigned(cycles > 0 ? cycles : 0));
    const int formula = session->tolerances().differenceFunction;
    std::vector<ItemModelPtr> rows;
    int n = 0;
    for (const CRSampleRecord& record : data->samples()) {
        rows.emplace_back(new MeasuredSampleItem(session, n++,
                                                 differencesTo(record.measured, record.reference, formula),
                                                 record.channels, record.reference, record.measured, record.state));
    }
    // Each filling shows the samples of the last processed chart only.
    m_model->source()->clear();
    m_model->source()->insertItems(0, rows);
    if (m_model->rowCount() > 0) {
        const QModelIndex first = mapIndexToModel(m_view->proxy(), m_model->index(0, 0));
        m_view->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Current
                                                    | QItemSelectionModel::Rows);
    }
}

boost::shared_ptr<MeasuredSampleItem> CheckAndRecalibrateStatisticsWidget::selectedSample() const
{
    const QModelIndexList rows =
        m_view->selectionModel() ? m_view->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return nullptr;
    const MeasuredSampleItem* sample = sampleAt(rows.first());
    return sample ? boost::make_shared<MeasuredSampleItem>(*sample) : nullptr;
}

void CheckAndRecalibrateStatisticsWidget::setHighlightedSamples(const std::set<int>& samples)
{
    if (&samples != &m_highlights)
        m_highlights = samples;
    m_filter->changed();
}

void CheckAndRecalibrateStatisticsWidget::refreshColourDifferences()
{
    for (int row = 0; row < m_model->source()->count(); ++row)
        if (auto* sample = dynamic_cast<MeasuredSampleItem*>(m_model->source()->rawItemAt(row)))
            sample->recomputeColourDifferences();
    m_view->viewport()->update();
}

CheckAndRecalibrateIconItemDelegate::CheckAndRecalibrateIconItemDelegate(QAbstractItemView* owner)
    : ColumnItemDelegate(owner)
{}

int CheckAndRecalibrateIconItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 40; }

void CheckAndRecalibrateIconItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem&,
                                                    const QModelIndex& index, const QRect& rect) const
{
    const MeasuredSampleItem* sample = sampleAt(index);
    // A sample without any measurement has nothing to compare with.
    if (!sample || sample->measured.empty())
        return;
    const int s = 16;
    const int cx = int(rect.width() * 0.5 + rect.left() - s);
    const int cy = int(rect.height() * 0.5 + rect.top() - s * 0.5);
    painter->fillRect(QRect(cx, cy, s, s), displayLabColour(sample->reference));
    painter->fillRect(QRect(cx + s, cy, s, s), displayLabColour(sample->measured.back()));
}

CheckAndRecalibrateNameColumnDelegate::CheckAndRecalibrateNameColumnDelegate()
{
    setTitle(translateToQString("SAMPLE"));
    setWidth(60);
}

QVariant CheckAndRecalibrateNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MeasuredSampleItem* sample = sampleAt(index);
    if (!sample)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::number(sample->sampleNumber + 1);
    return ColumnDelegate::defaultData(index, role);
}

int CheckAndRecalibrateNameColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    return bySampleNumber(left, right);
}

CheckAndRecalibrateIconColumnDelegate::CheckAndRecalibrateIconColumnDelegate() { setWidth(40); }

QAbstractItemDelegate* CheckAndRecalibrateIconColumnDelegate::createItemDelegate(QWidget* view)
{
    return new CheckAndRecalibrateIconItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QVariant CheckAndRecalibrateIconColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return sampleAt(index) ? ColumnDelegate::defaultData(index, role) : QVariant();
}

int CheckAndRecalibrateIconColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    return bySampleNumber(left, right);
}

CheckAndRecalibrateChannelColumnDelegate::CheckAndRecalibrateChannelColumnDelegate(unsigned channel,
                                                                                   const std::string& abbreviation)
    : m_channel(channel)
{
    QString title = QString::fromStdString(abbreviation);
    if (title.size() == 1)
        title = title.toUpper();
    setTitle("% " + title);
    setWidth(60);
    setAlignment(Qt::AlignRight);
    setResizeMode(2);
}

QVariant CheckAndRecalibrateChannelColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MeasuredSampleItem* sample = sampleAt(index);
    if (!sample)
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (m_channel >= sample->channels.size())
            return QVariant();
        const double v = sample->channels[m_channel];
        return formatDouble(v * 100, v == 1.0 || v == 2.0 ? 0 : 1, 0);
    }
    if (role == Qt::TextAlignmentRole)
        return 0x82;
    return ColumnDelegate::defaultData(index, role);
}

int CheckAndRecalibrateChannelColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const MeasuredSampleItem* a = sampleAt(left);
    const MeasuredSampleItem* b = sampleAt(right);
    if (!a || !b || m_channel >= a->channels.size() || m_channel >= b->channels.size())
        return 0;
    return a->channels[m_channel] < b->channels[m_channel] ? 1 : 0;
}

CheckAndRecalibrateDeltaEColumnDelegate::CheckAndRecalibrateDeltaEColumnDelegate(int measurement, bool numbered)
    : m_measurement(measurement)
{
    setTitle(numbered ? translateToQString("DELTA E (%1)").arg(measurement + 1, 0, 10, QChar(' '))
                      : translateToQString("DELTA E"));
    setWidth(50);
    setAlignment(Qt::AlignRight);
}

QVariant CheckAndRecalibrateDeltaEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MeasuredSampleItem* sample = sampleAt(index);
    if (!sample)
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (m_measurement < 0 || m_measurement >= int(sample->colourDifferences.size()))
            return QString();
        return formatDouble(sample->colourDifferences[std::size_t(m_measurement)], 2, 0);
    }
    if (role == Qt::TextAlignmentRole)
        return 0x82;
    return QVariant();
}

int CheckAndRecalibrateDeltaEColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const MeasuredSampleItem* a = sampleAt(left);
    const MeasuredSampleItem* b = sampleAt(right);
    const auto d = std::size_t(m_measurement);
    if (!a || !b || m_measurement < 0 || d >= a->colourDifferences.size() || d >= b->colourDifferences.size())
        return 0;
    return a->colourDifferences[d] < b->colourDifferences[d] ? 1 : 0;
}

CheckAndRecalibrateStateColumnDelegate::CheckAndRecalibrateStateColumnDelegate()
{
    setTitle(translateToQString("STATE"));
    setWidth(250);
    setHeaderPixmap(emptyIconPixmap(), 8, false);
}

QVariant CheckAndRecalibrateStateColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const MeasuredSampleItem* sample = sampleAt(index);
    if (!sample)
        return QVariant();
    if (role == Qt::DisplayRole) {
        const char* key = sampleStateKey(sample->state);
        return key ? QVariant(translateToQString(key)) : QVariant();
    }
    if (role == Qt::DecorationRole) {
        const char* icon = sampleStateIcon(sample->state);
        return icon ? QPixmap(icon) : emptyIconPixmap();
    }
    if (role == Qt::FontRole) {
        QFont font;
        if (sample->state == 0)
            font.setWeight(QFont::Bold);
        return font;
    }
    return QVariant();
}

int CheckAndRecalibrateStateColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    return bySampleNumber(left, right);
}

// --- cycle metrics ---------------------------------------------------------------

RecalibrationStatisticItem::RecalibrationStatisticItem() = default;

RecalibrationStatisticItem::~RecalibrationStatisticItem() = default;

CheckAndRecalibrateCycleMetricsWidget::CheckAndRecalibrateCycleMetricsWidget(QWidget* parent)
    : QWidget(parent), m_model(new ListQtModel(0)), m_view(new ListView(this))
{
    m_view->setObjectName("RECALIBRATION CYCLE VIEW");
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->setFrameStyle(QFrame::Box);
}

CheckAndRecalibrateCycleMetricsWidget::~CheckAndRecalibrateCycleMetricsWidget() = default;

void CheckAndRecalibrateCycleMetricsWidget::setCycles(const std::vector<ProoferRecalibrationStatistics>& cycles,
                                                      const CAndRTolerances& tolerances)
{
    m_model->source()->clear();
    const int n = int(cycles.size());
    std::vector<ItemModelPtr> rows;
    for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount; ++m) {
        auto item = boost::make_shared<RecalibrationStatisticItem>();
        for (int j = 0; j < n; ++j) {
            if (j == 0)
                item->name = kMetricKeys[m];
            item->values.push_back(cycles[std::size_t(j)].values[m]);
            item->verdicts.push_back(cycles[std::size_t(j)].onTarget[m]);
            item->tested = toleranceSwitch(tolerances, m);
        }
        rows.push_back(item);
    }
    m_model->source()->insertItems(0, rows);

    // The columns follow the cycle count of every call, so that a table
    // filled before the later cycles ran still shows their values.
    ListQtModel::Columns columns;
    columns.emplace_back(new CheckAndRecalibrateCycleStatisticNameColumnDelegate);
    columns.emplace_back(new CheckAndRecalibrateCycleStatisticColumnDelegate(0));
    const int first = m_limit ? std::max(1, n - m_maximumCycleColumns + 1) : 1;
    for (int c = first; c < n; ++c)
        columns.emplace_back(new CheckAndRecalibrateCycleStatisticColumnDelegate(unsigned(c)));
    if (int(columns.size()) <= m_maximumCycleColumns)
        columns.push_back(dummyColumnDelegate());
    m_model->setColumns(columns);
    m_view->fitHeightToRows(5, 2);

    const QModelIndex top = m_view->proxy()->index(0, 0);
    if (top.isValid())
        m_view->selectionModel()->select(top, QItemSelectionModel::Select | QItemSelectionModel::Current
                                                  | QItemSelectionModel::Rows);
}

void CheckAndRecalibrateCycleMetricsWidget::setLimitCycles(bool limit)
{
    m_limit = limit;
    m_view->setHorizontalScrollBarPolicy(limit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

CheckAndRecalibrateCycleStatisticNameColumnDelegate::CheckAndRecalibrateCycleStatisticNameColumnDelegate()
{
    // Wide enough for the longest statistic's name in the user's language.
    const QFontMetrics metrics(QApplication::font());
    int width = 87;
    for (const char* key : kMetricKeys)
        width = std::max(width, metrics.horizontalAdvance(translateToQString(key)) + kNameColumnPadding);
    setWidth(width);
    setResizeMode(2);
}

QVariant CheckAndRecalibrateCycleStatisticNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const RecalibrationStatisticItem* item = statisticAt(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return translateToQString(item->name);
    return ColumnDelegate::defaultData(index, role);
}

int CheckAndRecalibrateCycleStatisticNameColumnDelegate::compare(const QModelIndex& left,
                                                                 const QModelIndex& right) const
{
    const RecalibrationStatisticItem* a = statisticAt(left);
    const RecalibrationStatisticItem* b = statisticAt(right);
    return a && b && a->name < b->name ? 1 : 0;
}

CheckAndRecalibrateCycleStatisticColumnDelegate::CheckAndRecalibrateCycleStatisticColumnDelegate(unsigned cycle)
    : m_cycle(cycle)
{
    setTitle(QString::number(cycle + 1));
    setWidth(72);
    setAlignment(Qt::AlignHCenter);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant CheckAndRecalibrateCycleStatisticColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const RecalibrationStatisticItem* item = statisticAt(index);
    if (!item || m_cycle >= item->verdicts.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return formatDouble(item->values[m_cycle], 2, 0);
    if (role == Qt::DecorationRole) {
        if (!item->tested)
            return emptyWideIconPixmap();
        return QPixmap(item->verdicts[m_cycle] ? ":/status-ok-16h.png" : ":/status-nok-16h.png");
    }
    if (role == Qt::TextAlignmentRole)
        return 0x81;
    return ColumnDelegate::defaultData(index, role);
}

int CheckAndRecalibrateCycleStatisticColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const RecalibrationStatisticItem* a = statisticAt(left);
    const RecalibrationStatisticItem* b = statisticAt(right);
    if (!a || !b || m_cycle >= a->verdicts.size() || m_cycle >= b->verdicts.size())
        return 0;
    return !a->verdicts[m_cycle] && b->verdicts[m_cycle] ? 1 : 0;
}
