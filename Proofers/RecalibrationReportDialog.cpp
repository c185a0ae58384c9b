// The recalibration report dialog, its cycle table and tree widget.
#include "Proofers/RecalibrationReportDialog.h"

#include "Proofers/RelinDetailsWidget.h"

#include "View/TranslatedTexts.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"

#include "Imported/HueKernelShared/LabSpace.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <QLocale>

#include <cmath>

namespace {

// Shown in the user's number form, as every other window shows numbers.
QString shownNumber(double value, int width, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals).rightJustified(width);
}

// Right-aligned in six characters with two decimals.
QString format62(double value) { return shownNumber(value, 6, 2); }

// Ink percentage of a device value (1.0 no ink) in five characters.
QString format51(double device) { return shownNumber((1 - device) * 100, 5, 1); }

QString withFirst(const QString& text, double first) { return text + QString(" (%1)").arg(format62(first)); }

const char* stepActionKey(int action)
{
    switch (action) {
    case 0: return "KEEP";
    case 1: return "REFINE";
    case 2: return "ON HOLD";
    case 3: return "PRINT GRID CHART";
    case 4: return "REVERT";
    default: return nullptr;
    }
}

const char* sampleStateKey(int state)
{
    switch (state) {
    case 0: return "ON TARGET";
    case 1: return "CAN BE REFINED";
    case 2: return "REFINEMENT STOPPED (CAN'T GET CLOSER)";
    default: return nullptr;
    }
}

QStringList upperAbbreviations(const std::vector<std::string>& abbreviations)
{
    QStringList out;
    for (const std::string& a : abbreviations)
        out << QString::fromStdString(a).toUpper();
    return out;
}

void plainTree(QTreeWidget* tree)
{
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setAllColumnsShowFocus(true);
}

// What the report and the cycle table judge by until they are given a
// recalibration's tolerances: no switch on, no inline cycle limit.
CAndRTolerances unsetTolerances()
{
    CAndRTolerances tolerances;
    tolerances.useAverageDE = tolerances.useMaximumDE = tolerances.useSubstrateDE = false;
    tolerances.usePrimariesDE = tolerances.useGreyDE = false;
    tolerances.maxNrInlineCycli = -1;
    return tolerances;
}

// Switched on in the tolerances and missed by the cycle.
bool failed(const CAndRTolerances& tolerances, const ProoferRecalibrationStatistics* cycle, int metric)
{
    return cycle && toleranceSwitch(tolerances, metric) && !cycle->onTarget[metric];
}

} // namespace

const StatusIcons& statusIcons()
{
    // Made on first use and kept for the rest of the process.
    static const StatusIcons* icons = [] {
        QPixmap blank(":/status-ok-16h.png");
        blank.fill(Qt::transparent);
        return new StatusIcons{QIcon(":/status-ok-16h.png"), QIcon(":/status-nok-16h.png"), QIcon(blank)};
    }();
    return *icons;
}

TreeWidget::TreeWidget(QWidget* parent) : QTreeWidget(parent) {}

TreeWidget::~TreeWidget() = default;

void TreeWidget::setColumnWidth(int column, int width)
{
    QTreeWidget::setColumnWidth(column, width);
    m_widths[column] = width;
}

QSize TreeWidget::sizeHint() const
{
    int width = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            width += m_widths.value(c, 0);
    return QSize(width + 20, 100);
}

// --- cycle table -----------------------------------------------------------------

QString RecalibrationCyclesView::headerLabel(int column)
{
    static const QStringList labels = [] {
        QStringList l;
        for (const char* key : {"CYCLE", "AVERAGE", "MAXIMUM", "SUBSTRATE", "PRIMARIES", "GREY", "RESULT"})
            l << translateToQString(key);
        return l;
    }();
    return column >= 0 && column < labels.size() ? labels[column] : QString();
}

RecalibrationCyclesView::RecalibrationCyclesView() : TreeWidget(nullptr), m_tolerances(unsetTolerances())
{
    QStringList labels;
    for (int c = 0; c < 7; ++c)
        labels << headerLabel(c);
    setHeaderLabels(labels);
    plainTree(this);
}

RecalibrationCyclesView::~RecalibrationCyclesView() = default;

void RecalibrationCyclesView::setDefaultColumnWidths()
{
    // The widths are the least each column gets: a title such as
    // "Substrate" needs more than 64 pixels, and is not cut.
    const int widths[] = {40, 64, 64, 64, 64, 64, 40};
    const int margin = header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    for (int c = 0; c < 7; ++c) {
        const int title = header()->fontMetrics().horizontalAdvance(headerLabel(c)) + 2 * margin;
        setColumnWidth(c, std::max({widths[c], title + 2, header()->sectionSizeHint(c) + 2}));
    }
}

void RecalibrationCyclesView::addCycle(int index, const ProoferRecalibrationStatistics* statistics, bool* passed)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString("%1").arg(index + 1));
    bool ok = true;
    for (int m = 0; m < ProoferRecalibrationStatistics::MetricCount; ++m) {
        item->setText(m + 1, format62(statistics ? statistics->values[m] : 0.0));
        const bool miss = !statistics ? toleranceSwitch(m_tolerances, m) : failed(m_tolerances, statistics, m);
        item->setIcon(m + 1, miss ? statusIcons().nok : statusIcons().blank);
        ok = ok && !miss;
    }
    item->setIcon(6, ok ? statusIcons().ok : statusIcons().nok);
    addTopLevelItem(item);
    if (passed)
        *passed = ok;
}

void RecalibrationCyclesView::addPlaceholderRow(bool ok)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString());
    for (int c = 1; c <= 5; ++c)
        item->setText(c, "-");
    item->setIcon(6, ok ? statusIcons().ok : statusIcons().nok);
    addTopLevelItem(item);
}

// --- report data -----------------------------------------------------------------

RecalibrationReportData::RecalibrationReportData() : tolerances(unsetTolerances()) {}

RecalibrationReportData::RecalibrationReportData(const boost::shared_ptr<RecalibrationResults>& recalibration)
    : RecalibrationReportData()
{
    if (!recalibration)
        return;
    proofer = recalibration->prooferModel();
    profile = recalibration->outputProfile();
    tolerances = recalibration->tolerances();
    const int count = recalibration->cycleCount();
    for (int b = 0; b < count; ++b) {
        const ProoferRecalibrationStatistics* s = recalibration->cycleStatistics(b, true);
        if (!s)
            break;
        cycles.push_back(boost::make_shared<ProoferRecalibrationStatistics>(*s));
    }
    for (int i = 0; i < count; ++i) {
        std::vector<double> maxima, averages;
        recalibration->channelStatistics(i, &maxima, &averages);
        if (maxima.empty() || averages.empty())
            break;
        channels.emplace_back(averages, maxima);
    }
    histories = recalibration->sampleHistories();
}

std::string RecalibrationReportData::prooferName() const { return proofer ? proofer->name() : std::string(); }

const ProoferRecalibrationStatistics* RecalibrationReportData::cycleStatistics(int cycle) const
{
    return cycle >= 0 && cycle < int(cycles.size()) ? cycles[std::size_t(cycle)].get() : nullptr;
}

std::pair<std::vector<double>, std::vector<double>> RecalibrationReportData::channelStatistics(int cycle) const
{
    return cycle >= 0 && cycle < int(channels.size()) ? channels[std::size_t(cycle)]
                                                      : std::pair<std::vector<double>, std::vector<double>>();
}

std::vector<std::string> RecalibrationReportData::inkAbbreviations() const
{
    return proofer && profile ? profile->inkAbbreviations() : std::vector<std::string>();
}

std::vector<std::string> RecalibrationReportData::inkNames() const
{
    std::vector<std::string> names;
    if (proofer && profile)
        for (const InkModelPtr& ink : profile->inks())
            if (ink)
                names.push_back(ink->displayName());
    return names;
}

QString filterText(int kind)
{
    switch (kind) {
    case 0: return translateToQString("ALL");
    case 1: return translateToQString("INK");
    case 2: return translateToQString("GREY");
    default: return QString();
    }
}

bool SampleFilter::accepts(const std::vector<double>& channels) const
{
    switch (kind) {
    case 0: return true;
    case 1:
        if (ink < 0 || ink >= int(channels.size()) || channels[std::size_t(ink)] == 1.0)
            return false;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (int(i) != ink && channels[i] != 1.0)
                return false;
        return true;
    case 2:
        if (channels.empty())
            return false;
        for (std::size_t i = 1; i < channels.size(); ++i) {
            if (i <= 2 && std::fabs(channels[i] - channels[0]) >= 0.09)
                return false;
            if (i >= 3 && channels[i] != 1.0)
                return false;
        }
        return true;
    default: return false;
    }
}

// --- dialog ---------------------------------------------------------------------

RecalibrationReportDialog::RecalibrationReportDialog(const boost::shared_ptr<RecalibrationResults>& recalibration,
                                                     QWidget* parent, bool showRelinearization,
                                                     bool recalibrationAvailable)
    : QDialog(parent), m_data(recalibration), m_showRelinearization(showRelinearization),
      m_recalibrationAvailable(recalibrationAvailable)
{
    setWindowIcon(QIcon(":/proofer_xs.png"));
    setWindowTitle(QString("%1 %2").arg(translateToQString("CHECK AND RECALIBRATE REPORT"),
                                        QString::fromStdString(m_data.prooferName())));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);

    m_tabs = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto page = [this](QWidget* content, const char* key) {
        auto* frame = new QFrame;
        frame->setFrameShape(QFrame::NoFrame);
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(content);
        m_tabs->addTab(frame, translateToQString(key));
    };
    if (m_showRelinearization)
        page(new RelinDetailsWidget(this, recalibration, m_data.profile), "RELINEARIZATION RESULTS");
    page(makeOverview(), "OVERVIEW");
    page(makeSamplesPage(), "SAMPLES");
    if (!m_recalibrationAvailable) {
        m_tabs->setTabEnabled(1, false);
        m_tabs->setTabEnabled(2, false);
    }
    updateSampleDetails();
}

RecalibrationReportDialog::~RecalibrationReportDialog() = default;

QWidget* RecalibrationReportDialog::makeOverview()
{
    auto* overview = new QWidget;
    auto* layout = new QVBoxLayout(overview);

    auto* prooferBox = new QGroupBox;
    auto* form = new QFormLayout(prooferBox);
    const bool known = m_data.proofer != nullptr;
    // Names come from the proof server: shown as they are, never as markup.
    auto name = [](const std::string& text) {
        auto* label = new QLabel(QString::fromStdString(text));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    form->addRow(translateToQString("PROOFER") + ":", name(m_data.prooferName()));
    form->addRow(translateToQString("DEVICE PROFILE") + ":",
                 name(known ? m_data.proofer->outputProfileName() : std::string()));
    form->addRow(translateToQString("LINEARIZATION FILE") + ":",
                 name(known ? m_data.proofer->qlfFileName() : std::string()));
    layout->addWidget(prooferBox);

    auto* cycleTabs = new QTabWidget;
    cycleTabs->addTab(makeGeneralPage(), translateToQString("GENERAL"));
    cycleTabs->addTab(makeChannelsPage(), translateToQString("CHANNELS"));
    auto* cyclesView = new RecalibrationCyclesView;
    cyclesView->setTolerances(m_data.tolerances);
    cyclesView->setDefaultColumnWidths();
    for (int i = 0; i < int(m_data.cycles.size()); ++i)
        cyclesView->addCycle(i, m_data.cycleStatistics(i));
    cycleTabs->addTab(cyclesView, translateToQString("CYCLES"));
    layout->addWidget(cycleTabs);
    layout->addWidget(makeSamplesSummary());
    return overview;
}

QWidget* RecalibrationReportDialog::makeGeneralPage()
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);
    const int n = int(m_data.cycles.size());
    const ProoferRecalibrationStatistics* last = m_data.cycleStatistics(n - 1);
    const ProoferRecalibrationStatistics* first = m_data.cycleStatistics(0);
    for (int k = 1; k <= 5; ++k) {
        const int m = k - 1;
        grid->addWidget(new QLabel(RecalibrationCyclesView::headerLabel(k) + ":"), m, 0);
        if (n > 0) {
            QString text = format62(last->values[m]);
            // The substrate is judged on its own, not against the first cycle.
            if (n > 1 && k != 3)
                text = withFirst(text, first->values[m]);
            grid->addWidget(new QLabel(text), m, 1);
        }
        if (failed(m_data.tolerances, last, m)) {
            auto* icon = new QLabel("<img src=\":/status-nok-16h.png\">");
            icon->setTextFormat(Qt::RichText);
            grid->addWidget(icon, m, 2);
        }
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return frame;
}

QWidget* RecalibrationReportDialog::makeChannelsPage()
{
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({translateToQString("INK"), translateToQString("AVERAGE"), translateToQString("MAXIMUM")});
    plainTree(tree);
    const int n = int(m_data.cycles.size());
    const ProoferRecalibrationStatistics* last = m_data.cycleStatistics(n - 1);
    // A last cycle without channel figures shows none, not an earlier cycle's.
    const auto lastChannels = m_data.channelStatistics(n - 1);
    const auto firstChannels = m_data.channelStatistics(0);
    const std::vector<std::string> names = m_data.inkNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(names[i]));
        const std::vector<double>* lastValues[2] = {&lastChannels.first, &lastChannels.second};
        const std::vector<double>* firstValues[2] = {&firstChannels.first, &firstChannels.second};
        for (int v = 0; v < 2; ++v) {
            if (i >= lastValues[v]->size())
                continue;
            QString text = format62((*lastValues[v])[i]);
            if (n > 1 && i < firstValues[v]->size())
                text = withFirst(text, (*firstValues[v])[i]);
            item->setText(v + 1, text);
        }
        // The fourth channel is judged as grey, the others as primaries.
        const bool miss = failed(m_data.tolerances, last, i == 3 ? 4 : 3);
        item->setIcon(1, miss ? statusIcons().nok : statusIcons().blank);
        item->setIcon(2, miss ? statusIcons().nok : statusIcons().blank);
        tree->addTopLevelItem(item);
    }
    return tree;
}

QWidget* RecalibrationReportDialog::makeSamplesSummary()
{
    int counts[3] = {0, 0, 0};
    for (const RecalibrationSampleHistory& h : m_data.histories)
        if (h.state >= 0 && h.state <= 2)
            ++counts[h.state];
    const int total = int(m_data.histories.size());
    auto* box = new QGroupBox;
    auto* row = new QHBoxLayout(box);
    auto* form = new QFormLayout;
    row->addLayout(form);
    // clang-format off
    const struct { const char* key; int state; } lines[] = {
        {"ON TARGET", 0}, {"REFINEMENT STOPPED (CAN'T GET CLOSER)", 2}, {"CAN BE REFINED", 1},
    };
    // clang-format on
    for (const auto& line : lines) {
        QString text = QString::number(counts[line.state]);
        if (total > 0)
            text += QString(" (%1%)").arg(int(counts[line.state] * 100.0 / total + 0.5));
        form->addRow(translateToQString(line.key) + ":", new QLabel(text));
    }
    return box;
}

QWidget* RecalibrationReportDialog::makeSamplesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* showRow = new QHBoxLayout;
    m_filter = new QComboBox;
    m_filter->addItem(filterText(0));
    for (const std::string& name : m_data.inkNames())
        m_filter->addItem(QString::fromStdString(name));
    m_filter->addItem(filterText(2));
    showRow->addStretch();
    showRow->addWidget(new QLabel(translateToQString("SHOW:")));
    showRow->addWidget(m_filter);
    topLayout->addLayout(showRow);

    const QStringList abbreviations = upperAbbreviations(m_data.inkAbbreviations());
    m_samples = new TreeWidget;
    m_samples->setHeaderLabels(QStringList{translateToQString("SAMPLE")} + abbreviations
                               + QStringList{translateToQString("INITIAL DE"), translateToQString("BEST DE"),
                                             translateToQString("CURRENT STATE")});
    int column = 0;
    m_samples->setColumnWidth(column++, 60);
    for (int i = 0; i < abbreviations.size(); ++i)
        m_samples->setColumnWidth(column++, 40);
    for (int width : {60, 60, 80})
        m_samples->setColumnWidth(column++, width);
    plainTree(m_samples);
    m_samples->setSortingEnabled(true);
    topLayout->addWidget(m_samples);
    layout->addWidget(top);

    m_iterations = new TreeWidget;
    m_iterations->setHeaderLabels(QStringList{translateToQString("ITERATION")} + abbreviations
                                  + QStringList{"L", "a", "b", translateToQString("DE"), translateToQString("ACTION")});
    column = 0;
    m_iterations->setColumnWidth(column++, 60);
    for (int i = 0; i < abbreviations.size(); ++i)
        m_iterations->setColumnWidth(column++, 40);
    for (int width : {60, 60, 60, 60, 140})
        m_iterations->setColumnWidth(column++, width);
    m_iterations->setAllColumnsShowFocus(true);
    m_iterations->setRootIsDecorated(true);
    m_iterations->setItemsExpandable(true);
    layout->addWidget(m_iterations);

    fillSamples();
    sigfwd::connect(m_samples, &QTreeWidget::itemSelectionChanged, this,
                    &RecalibrationReportDialog::updateSampleDetails);
    sigfwd::connect(m_filter, &QComboBox::currentIndexChanged, this, &RecalibrationReportDialog::updateFilter);
    return page;
}

double RecalibrationReportDialog::differenceToTarget(const std::vector<double>& lab,
                                                     const std::vector<double>& target) const
{
    if (lab.size() < 3 || target.size() < 3)
        return 0;
    return std::sqrt(
        TLabSpace::CalcSquareDeltaEConvertedStatic(lab.data(), target.data(), m_data.tolerances.differenceFunction));
}

void RecalibrationReportDialog::fillSamples()
{
    const std::vector<std::string> names = m_data.inkNames();
    const QString current = m_filter->currentText();
    SampleFilter filter;
    const auto named = std::find(names.begin(), names.end(), current.toStdString());
    if (named != names.end()) {
        filter.kind = 1;
        filter.ink = int(named - names.begin());
    } else {
        for (int kind = 0; kind <= 2; ++kind)
            if (filterText(kind) == current) {
                filter.kind = kind;
                break;
            }
    }

    // Sorting is off while filling so that the rows keep their places.
    m_samples->setSortingEnabled(false);
    const int m = int(names.size());
    QTreeWidgetItem* first = nullptr;
    for (std::size_t i = 0; i < m_data.histories.size(); ++i) {
        const RecalibrationSampleHistory& h = m_data.histories[i];
        if (!filter.accepts(h.channels))
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString("%1").arg(int(i) + 1, 4));
        if (m == int(h.channels.size()))
            for (int c = 0; c < m; ++c)
                item->setText(c + 1, format51(h.channels[std::size_t(c)]));
        if (!h.steps.empty()) {
            double best = differenceToTarget(h.steps[0].lab, h.target);
            for (const auto& step : h.steps)
                best = std::min(best, differenceToTarget(step.lab, h.target));
            item->setText(m + 1, format62(differenceToTarget(h.steps[0].lab, h.target)));
            item->setText(m + 2, format62(best));
        }
        const char* state = sampleStateKey(h.state);
        item->setText(m + 3, state ? translateToQString(state) : QString());
        m_samples->addTopLevelItem(item);
        if (i == 0)
            first = item;
    }
    if (first)
        first->setSelected(true);
    m_samples->setSortingEnabled(true);
    m_samples->sortByColumn(0, Qt::AscendingOrder);
}

int RecalibrationReportDialog::selectedSample() const
{
    const QList<QTreeWidgetItem*> selected = m_samples->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->text(0).trimmed().toInt() - 1;
}

void RecalibrationReportDialog::updateSampleDetails()
{
    m_iterations->clear();
    const int sample = selectedSample();
    if (sample < 0 || sample >= int(m_data.histories.size()))
        return;
    const RecalibrationSampleHistory& h = m_data.histories[std::size_t(sample)];
    const int c = int(h.channels.size());
    const int l = int(h.target.size());
    const int a = int(m_data.inkAbbreviations().size());
    const int action = c + l + 2;
    auto setChannels = [](QTreeWidgetItem* item, const std::vector<double>& channels) {
        for (std::size_t i = 0; i < channels.size(); ++i)
            item->setText(int(i) + 1, format51(channels[i]));
    };
    auto setLab = [&](QTreeWidgetItem* item, const std::vector<double>& lab, bool withDifference) {
        for (std::size_t i = 0; i < lab.size(); ++i)
            item->setText(a + 1 + int(i), format62(lab[i]));
        if (withDifference)
            item->setText(a + l + 1, format62(differenceToTarget(lab, h.target)));
    };

    auto* target = new QTreeWidgetItem;
    target->setText(action, translateToQString("TARGET"));
    setLab(target, h.target, false);
    m_iterations->addTopLevelItem(target);
    for (std::size_t j = 0; j < h.steps.size(); ++j) {
        const auto& step = h.steps[j];
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString("%1").arg(int(j) + 1));
        setChannels(item, step.channels);
        setLab(item, step.lab, true);
        const char* key = stepActionKey(step.action);
        item->setText(action, key ? translateToQString(key) : QString());
        for (const auto& point : step.gridPoints) {
            auto* child = new QTreeWidgetItem(item);
            setChannels(child, point.channels);
            setLab(child, point.lab, true);
            child->setText(action, "(" + translateToQString("GRID POINT") + ")");
            for (int column = 0; column <= action; ++column)
                child->setForeground(column, Qt::darkGray);
            for (std::size_t i = 0; i < point.channels.size() && i < step.channels.size(); ++i)
                if (std::fabs(point.channels[i] - step.channels[i]) >= 0.001)
                    child->setForeground(int(i) + 1, Qt::red);
        }
        m_iterations->addTopLevelItem(item);
    }
    if (!h.steps.empty() && h.steps.back().action == 4) {
        auto* reverted = new QTreeWidgetItem;
        reverted->setText(0, QString("%1").arg(int(h.steps.size()) + 1));
        setChannels(reverted, h.revertedChannels);
        m_iterations->addTopLevelItem(reverted);
    }
}

void RecalibrationReportDialog::updateFilter()
{
    m_samples->clear();
    fillSamples();
    updateSampleDetails();
}
