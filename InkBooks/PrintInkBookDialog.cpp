#include "InkBooks/PrintInkBookDialog.h"

#include "InkBooks/PIDPressTab.h"
#include "InkBooks/PrintInkBookInkSelectionTab.h"
#include "InkBooks/PrintInkBookLayoutTab.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/AutoDefaultStealer.h"
#include "Widgets/WidgetHolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

const char* const kJobName = "Print Ink Book Chart";

// Runs the work on a worker thread while the GUI thread keeps handling
// events, looking every 100 ms whether the worker is done; rethrows what
// the work threw. The dialog is modal and locked but for its close, which
// cancels. The application's exit ends the loop before the work: the work
// is still waited for to its end, and exitAsked is set.
template <class Result>
Result runWhileProcessingEvents(std::function<Result()> work, bool& exitAsked)
{
    std::future<Result> result = std::async(std::launch::async, std::move(work));
    QEventLoop loop;
    QTimer poll;
    bool done = false;
    sigfwd::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            done = true;
            loop.quit();
        }
    });
    poll.start(100);
    if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        loop.exec();
        if (!done)
            exitAsked = true;
    }
    return result.get();
}

struct StyleValues
{
    double values[3];
    int count;
};

StyleValues styleValues(int layoutStyle)
{
    if (layoutStyle == 1)
        return {{30.0, 7.0, 3.0}, 2};
    return {{42.0, 20.0, 9.0}, 3};
}

// -1 when the strategy keeps its own values or measurement for the ink, or
// a channel prints twice; else the difference between the Lab the strategy
// aims at and the Lab of the values.
double expectedDeltaE(const StrategyModelPtr& strategy, const InkModelPtr& ink, const std::vector<double>& values)
{
    const int exception = strategy->exceptionInkIndex(ink);
    if (exception >= 0) {
        const int option = strategy->exceptionOption(exception);
        if (option == 1 || option == 4 || (option == 2 && strategy->exceptionMeasuredLab(exception).kind != 0))
            return -1.0;
    }
    if (std::any_of(values.begin(), values.end(), [](double v) { return v > 1.0; }))
        return -1.0;
    double reference[3] = {0, 0, 0};
    double printed[3] = {0, 0, 0};
    if (!strategy->referenceLab(ink, reference) || !strategy->exceptionLab(values, printed, ink))
        return -1.0;
    return ColorLibraryContext::instance().deltaE(reference, printed);
}

template <class T>
std::vector<T> spread(const std::vector<T>& items, const std::vector<int>& positions, int slots, const T& empty)
{
    if (items.size() != positions.size())
        return {};
    std::vector<T> out(static_cast<size_t>(std::max(slots, 0)), empty);
    for (size_t i = 0; i < items.size(); ++i) {
        if (positions[i] < 0 || positions[i] >= slots)
            return {};
        out[static_cast<size_t>(positions[i])] = items[i];
    }
    return out;
}

std::vector<const char*> pointers(const std::vector<std::string>& texts)
{
    std::vector<const char*> out;
    for (const auto& text : texts)
        out.push_back(text.c_str());
    return out;
}

} // namespace

PrintInkBookRequest PrintInkBookRequest::fromInkBooks(const PrintInkBookData::InkBooks& books,
                                                      const PrintInkBookData::Entries& entries, PIBSelectionMode mode)
{
    return {{}, {}, entries, books, mode};
}

PrintInkBookRequest
PrintInkBookRequest::fromConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                       const PrintInkBookData::InkBooks& books,
                                       const PrintInkBookData::Entries& entries, PIBSelectionMode mode)
{
    return {{}, configuration, entries, books, mode};
}

std::vector<int> inkBookPatchPositions(const PrintInkBookData::Entries& entries, int rowsPerPage, int columnsPerPage,
                                       int patchesPerStrip)
{
    if (patchesPerStrip < 1)
        return {};
    std::vector<int> positions;
    long long previousSlot = -1;
    long long previousPosition = -1;
    const long long p = patchesPerStrip;
    for (const auto& entry : entries) {
        if (!entry)
            return {};
        const long long slot =
            (static_cast<long long>(entry->page()) * columnsPerPage + entry->column()) * rowsPerPage + entry->row();
        if (!positions.empty() && slot <= previousSlot)
            return {};
        const long long u = previousPosition < 0 ? p - 1 : previousPosition % p;
        long long d = slot - previousSlot;
        long long t = previousPosition + d;
        if (d > 2 * p - u - 1) {
            // Whole strips that would stay empty are left out.
            const long long strips = (d - (2 * p - u - 1) + p - 1) / p;
            d -= strips * p;
            t -= strips * p;
        }
        if (t > INT_MAX)
            return {};
        positions.push_back(static_cast<int>(t));
        previousPosition = t;
        previousSlot = slot;
    }
    return positions;
}

std::vector<std::pair<int, int>> inkBookStripLabels(const PrintInkBookData::Entries& entries, int strips,
                                                    bool pageAndColumnNumbers)
{
    std::vector<std::pair<int, int>> labels;
    for (int k = 0; k < strips; ++k)
        labels.emplace_back(k + 1, 0);
    if (!pageAndColumnNumbers)
        return labels;
    std::pair<int, int> previous(-1, -1);
    size_t next = 0;
    for (const auto& entry : entries) {
        if (!entry || entry->page() < 0 || entry->column() < 0 || entry->page() == INT_MAX
            || entry->column() == INT_MAX) {
            next = labels.size() + 1;
            break;
        }
        const std::pair<int, int> label(entry->page() + 1, entry->column() + 1);
        if (label == previous)
            continue;
        if (next >= labels.size()) {
            next = labels.size() + 1;
            break;
        }
        labels[next++] = label;
        previous = label;
    }
    if (next > labels.size()) {
        logErrorStream() << "Error while getting page and column numbers in generateAndOutputChart()\n";
        for (int k = 0; k < strips; ++k)
            labels[static_cast<size_t>(k)] = {k + 1, 0};
    }
    return labels;
}

PrintInkBookDialog::PrintInkBookDialog(const PrintInkBookRequest& request, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_data(boost::make_shared<PrintInkBookData>())
{
    qRegisterMetaType<std::string>();
    m_data->setEntries(request.entries);
    m_data->setInkBooks(request.inkBooks);
    m_data->setSelectionMode(request.selectionMode);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translateToQString("PRINT INK BOOK"));

    m_buttons = new QDialogButtonBox(this);
    m_print = new QPushButton(translateToQString("PRINT"), this);
    m_print->setObjectName(QStringLiteral("PRINT INKBOOK BUTTON"));
    m_buttons->addButton(m_print, QDialogButtonBox::AcceptRole);
    m_cancel = new QPushButton(translateToQString("CANCEL"), this);
    m_cancel->setObjectName(QStringLiteral("PRINT INKBOOK CANCEL BUTTON"));
    m_buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_stealer = new AutoDefaultStealer(this);
    m_tabs = new QTabWidget(this);
    m_inkSelectionTab = new PrintInkBookInkSelectionTab(m_stealer, m_data, this);
    m_layoutTab = new PrintInkBookLayoutTab(m_data, this);
    for (QPushButton* button : {m_print, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        m_stealer->addButton(button);
    }

    m_action = new QLabel(this);
    m_action->setObjectName(QStringLiteral("PRINT INKBOOK ACTION LABEL"));
    m_busy = new WidgetHolder<UiExtras::BusyIndicator>(this);
    m_busy->setWidget(new UiExtras::BusyIndicator);
    m_busy->widget()->Stop();
    m_busy->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PRINT INKBOOK STATUS LABEL"));
    int widest = 0;
    for (const char* key : {"GATHERING DATA...", "GENERATING CHART...", "THERE WAS AN ERROR, CLEANING UP...",
                            "CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS", "MOVING PDF FILES TO HOT FOLDER...",
                            "CREATING PDF FILES...", "PRINTING WAS CANCELLED, CLEANING UP..."})
        widest = std::max(widest, QFontMetrics(m_status->font()).horizontalAdvance(translateToQString(key)));
    m_status->setMinimumWidth(widest);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* row = new QHBoxLayout;
    row->addWidget(m_busy);
    row->addWidget(m_action);
    row->addWidget(m_status);
    row->addStretch();
    row->addWidget(m_buttons);
    layout->addLayout(row);

    auto* pressPage = new QWidget(this);
    auto* pressLayout = new QVBoxLayout(pressPage);
    pressLayout->setContentsMargins(0, 0, 0, 0);
    m_pressTab = new PIDPressTab(request, m_data, pressPage);
    pressLayout->addWidget(m_pressTab);
    m_tabs->addTab(pressPage, translateToQString("PRESS"));
    m_tabs->addTab(m_inkSelectionTab, translateToQString("INKBOOK"));
    m_tabs->addTab(m_layoutTab, translateToQString("LAYOUT"));

    updatePrintButton();
    m_connections.emplace_back(m_pressTab->changed.connect([this] { updatePrintButton(); }));
    m_connections.emplace_back(
        m_data->entriesChanged.connect([this](const PrintInkBookData::Entries&) { updatePrintButton(); }));
    sigfwd::connect(m_print, &QPushButton::clicked, this, [this] { onPrint(); });
    sigfwd::connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    sigfwd::connect(this, &PrintInkBookDialog::_signalMessageSet, this, &PrintInkBookDialog::onMessageSet,
                    Qt::QueuedConnection);
}

PrintInkBookDialog::~PrintInkBookDialog() = default;

bool PrintInkBookDialog::updatePrintButton()
{
    const bool possible = m_pressTab && m_pressTab->isComplete() && !m_data->entries().empty();
    m_print->setEnabled(possible);
    return possible;
}

void PrintInkBookDialog::returnToIdle()
{
    m_tabs->setEnabled(true);
    m_print->setEnabled(true);
    m_cancel->setEnabled(true);
    m_action->clear();
    m_action->show();
    m_status->clear();
    m_busy->widget()->Stop();
    m_busy->hide();
    updatePrintButton();
}

void PrintInkBookDialog::onPrint()
{
    if (!updatePrintButton())
        return;
    m_tabs->setEnabled(false);
    m_print->setEnabled(false);
    m_cancel->setEnabled(false);
    m_action->setText(translateToQString("PRINTING INKBOOK: "));
    m_status->setText(translateToQString("GATHERING DATA..."));
    m_busy->show();
    m_busy->widget()->Start();
    repaint();
    m_cancelled = false;
    m_exitAsked = false;
    m_printing = true;
    const std::unique_ptr<bool, void (*)(bool*)> printEnds(&m_printing, [](bool* printing) { *printing = false; });

    ProgressQObject progress(static_cast<QObject*>(nullptr));
    sigfwd::connect(&progress, &ProgressQObject::_signalMessageSet, this, &PrintInkBookDialog::onProgressText);
    std::vector<std::string> files;
    try {
        const boost::shared_ptr<PrintInkBookData> data = m_data;
        files = runWhileProcessingEvents<std::vector<std::string>>(
            [this, &progress, data] { return generateAndOutputChart(&progress, data); }, m_exitAsked);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("ERROR GENERATING CHART: %1").arg(QString::fromUtf8(e.what())),
                             QMessageBox::Ok);
        returnToIdle();
        return;
    }
    // A failure was reported through _signalMessageSet; a chart that wrote
    // no file leaves nothing to hand over either way.
    if (files.empty()) {
        returnToIdle();
        return;
    }
    // Let a failure message queued by the worker arrive before going on.
    if (!processEventsHoldingUserInput(this))
        m_exitAsked = true;
    const DigitalPressCalibrationModelPtr configuration = m_data->configuration();
    // A chart made while the application's exit was asked is not sent to a
    // press for a run that is ending: it goes as a cancelled one does.
    if (m_cancelled || m_exitAsked) {
        std::string cold;
        try {
            const DigitalPressModelPtr press = m_data->press();
            cold = press ? appendPath(press->hotfolderPath(), "cold") : std::string();
        } catch (const std::exception&) {
        }
        for (const auto& file : files)
            if (!cold.empty() && std::filesystem::path(file).parent_path() == std::filesystem::path(cold))
                removePath(file);
        m_tabs->setEnabled(true);
        reject();
        return;
    }
    std::vector<double> sizes;
    for (const auto& file : files) {
        int pages = 0;
        double width = 0.0, height = 0.0;
        TCMS_ChartFileGetSize(file.c_str(), &pages, &width, &height);
        sizes.push_back(height);
    }
    progress.setText(translateToQString("MOVING PDF FILES TO HOT FOLDER...").toStdString());
    auto preferences = boost::make_shared<PrintingPreferences>(
        m_data->printingPreferences() ? *m_data->printingPreferences() : PrintingPreferences());
    preferences->setOffsets(m_data->stepAndRepeat(), 10.0, 10.0);
    bool sent = false;
    try {
        runWhileProcessingEvents<bool>(
            [&] {
                return configuration->moveChartToHotfolder(files, kJobName, true, preferences, sizes, nullptr, 0,
                                                           false);
            },
            m_exitAsked);
        sent = true;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("ERROR SENDING CHART: %1").arg(QString::fromUtf8(e.what())),
                             QMessageBox::Ok);
    }
    m_busy->widget()->Stop();
    m_busy->hide();
    if (!sent) {
        returnToIdle();
        return;
    }
    m_status->clear();
    if (GeneralPreferences* general = GeneralPreferences::instance()) {
        const DigitalPressModelPtr press = m_data->press();
        general->setPitPressId(press ? press->pressId() : configuration->pressId());
        general->setPitCmsId(configuration->cmsId());
        general->setPitStrategyName(m_data->strategy() ? m_data->strategy()->name() : std::string());
        GeneralPreferences::save();
    }
    accept();
}

void PrintInkBookDialog::onProgressText(std::string text)
{
    if (!m_cancelled)
        m_status->setText(QString::fromUtf8(text.c_str()));
    // The dialog's own Cancel goes through; the other windows' input waits.
    if (!processEventsHoldingUserInput(this))
        m_exitAsked = true;
}

void PrintInkBookDialog::reject()
{
    if (m_tabs->isEnabled()) {
        QDialog::reject();
        return;
    }
    m_cancelled = true;
    m_status->setText(translateToQString("PRINTING WAS CANCELLED, CLEANING UP..."));
    m_action->hide();
}

void PrintInkBookDialog::onMessageSet(std::string message)
{
    // Told while the print still waits for its worker: the print's own end
    // makes the dialog idle again, and Print must not start a second one
    // inside this one's wait.
    if (!m_printing)
        returnToIdle();
    // The library's texts and the translations are UTF-8.
    QMessageBox::warning(
        this, translateToQString("CHROMAPLAN"),
        translateToQString("THERE WAS AN ERROR WHEN ATTEMPTING TO PRINT: %1").arg(QString::fromUtf8(message.c_str())),
        QMessageBox::Ok);
}

std::vector<std::string> PrintInkBookDialog::generateAndOutputChart(Progress* progress,
                                                                    const boost::shared_ptr<PrintInkBookData>& data)
{
    const PrintInkBookData::Entries entries = data->entries();
    std::vector<InkModelPtr> inks;
    for (const auto& entry : entries)
        inks.push_back(entry ? entry->ink() : InkModelPtr());
    const DigitalPressCalibrationModelPtr configuration = data->configuration();
    const StrategyModelPtr strategy = data->strategy();
    const DigitalPressModelPtr press = configuration ? configuration->press() : DigitalPressModelPtr();
    if (!configuration || !strategy || !press)
        throw std::runtime_error("No press configuration or color strategy chosen");
    const int perStrip = std::max(1, data->patchesPerStrip());
    const bool numbers = data->columnAndPageNumbers();
    const int style = data->layoutStyle();
    const bool preserve = data->preserveLayout();
    const InkBookModelPtr book = data->inkBooks().empty() ? InkBookModelPtr() : data->inkBooks().front();
    int patches = static_cast<int>(entries.size());

    std::vector<int> positions(entries.size(), 0);
    int strips = (patches + perStrip - 1) / perStrip;
    if (preserve) {
        positions =
            book ? inkBookPatchPositions(entries, book->numRows(), book->numColumns(), perStrip) : std::vector<int>();
        // Printing an empty chart would only waste the press's sheet.
        if (positions.size() != entries.size() || positions.empty())
            throw std::runtime_error("The ink book positions of the inks cannot be laid out");
        const int slots = positions.back() + 1;
        strips = (slots + perStrip - 1) / perStrip;
    }
    std::vector<std::pair<int, int>> labels;
    if (numbers)
        labels = inkBookStripLabels(entries, strips, preserve && book && book->numColumns() > 1);

    const bool outputValues = data->outputValues();
    const bool markOutOfGamut = data->markOutOfGamut();
    const bool showDeltaE = data->expectedDeltaE();
    const GeneralPreferences* general = GeneralPreferences::instance();
    const double threshold = general ? general->rscOutOfGamutDeltaE() : 2.0;

    const std::string cold = appendPath(press->hotfolderPath(), "cold");
    std::error_code ec;
    if (!std::filesystem::is_directory(cold, ec) && !std::filesystem::create_directories(cold, ec))
        throw std::runtime_error("Could not create cold folder");
    const std::string chartPath = appendPath(cold, kJobName);

    const int outputCount = strategy->numOutputInks();
    const std::vector<InkModelPtr> outputInks = strategy->outputInks();
    std::vector<std::string> outputNames, outputBooks;
    for (int i = 0; i < outputCount && i < static_cast<int>(outputInks.size()); ++i) {
        outputNames.push_back(outputInks[static_cast<size_t>(i)]->inkName());
        outputBooks.push_back(outputInks[static_cast<size_t>(i)]->bookName());
    }
    // '-' marks an ink the strategy keeps out of its multicolour separation.
    std::string mask;
    if (strategy->effectiveProfile()) {
        const std::set<InkModelPtr> forMC = strategy->inksForMC();
        for (const auto& ink : strategy->profileInks())
            mask += forMC.count(ink) ? '-' : '+';
    }

    std::vector<std::vector<double>> values;
    strategy->convertSpotColors(inks, values, nullptr);
    if (values.size() != inks.size())
        throw std::runtime_error("The color strategy could not convert the inks");
    const size_t channels = values.empty() ? 0 : values.front().size();
    std::vector<int> doubleStrike;
    for (size_t c = 0; c < channels; ++c)
        if (std::any_of(values.begin(), values.end(), [c](const auto& row) { return c < row.size() && row[c] > 1.0; }))
            doubleStrike.push_back(static_cast<int>(c));

    std::vector<std::string> names;
    std::vector<double> deltaEs;
    std::vector<int> inGamut;
    for (size_t i = 0; i < inks.size(); ++i) {
        names.push_back(inks[i] ? inks[i]->inkName() : std::string());
        double deltaE = 0.0;
        int flag = 0;
        if (showDeltaE || markOutOfGamut) {
            deltaE = inks[i] ? expectedDeltaE(strategy, inks[i], values[i]) : -1.0;
            if (markOutOfGamut)
                flag = deltaE <= threshold ? 1 : 0;
        }
        deltaEs.push_back(deltaE);
        inGamut.push_back(flag);
    }
    for (auto& row : values)
        for (double& v : row)
            v = 1.0 - v;

    std::vector<std::string> abbreviations;
    for (const auto& abbreviation : strategy->outputInkAbbreviations())
        abbreviations.push_back(localizedInkAbbreviation(abbreviation).substr(0, 1));
    const StyleValues styleSet = styleValues(style);
    const std::pair<double, double> maxSize = configuration->printDimensions();
    const double margin = data->stepAndRepeat() ? 0.0 : 10.0;
    const std::string font = general ? general->availableChartFont() : std::string();

    std::vector<bool> present(inks.size(), true);
    if (preserve) {
        const int slots = positions.back() + 1;
        values = spread(values, positions, slots, std::vector<double>());
        names = spread(names, positions, slots, std::string());
        deltaEs = spread(deltaEs, positions, slots, 0.0);
        inGamut = spread(inGamut, positions, slots, 0);
        present = spread(present, positions, slots, false);
        patches = slots;
    }

    const std::vector<const char*> outputNamePointers = pointers(outputNames);
    const std::vector<const char*> outputBookPointers = pointers(outputBooks);
    const std::vector<const char*> abbreviationPointers = pointers(abbreviations);
    std::vector<const char*> namePointers;
    std::vector<const double*> valuePointers;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool filled = i < present.size() && present[i];
        namePointers.push_back(filled ? names[i].c_str() : nullptr);
        valuePointers.push_back(filled && i < values.size() ? values[i].data() : nullptr);
    }
    std::vector<int> labelPairs;
    for (const auto& label : labels) {
        labelPairs.push_back(label.first);
        labelPairs.push_back(label.second);
    }
    auto orNull = [](const auto& list) { return list.empty() ? nullptr : list.data(); };
    const int layoutFlag = (style == 0 || style == 1) ? 1 : 0;

    progress->setText(translateToQString("GENERATING CHART...").toStdString());
    // The chart library hands out a std::shared_ptr.
    const std::shared_ptr<TChart> chart = TCMS_InkBookChartNew(
        chartPath.c_str(), "Logo File Name", outputCount, orNull(outputNamePointers), orNull(outputBookPointers),
        mask.empty() ? nullptr : mask.c_str(), static_cast<int>(doubleStrike.size()), orNull(doubleStrike),
        orNull(abbreviationPointers), patches, strips, perStrip, layoutFlag, numbers ? 1 : 0, layoutFlag,
        outputValues ? 1 : 0, markOutOfGamut ? 1 : 0, showDeltaE ? 1 : 0, orNull(namePointers), orNull(valuePointers),
        orNull(inGamut), orNull(deltaEs),
        labelPairs.empty() ? nullptr : reinterpret_cast<const int(*)[2]>(labelPairs.data()), styleSet.values[0],
        styleSet.values[1], styleSet.values[2], maxSize.first, maxSize.second, margin, margin, margin, margin, nullptr,
        styleSet.count, font.c_str(), data->stepAndRepeat());
    if (!chart) {
        progress->setText(translateToQString("THERE WAS AN ERROR, CLEANING UP...").toStdString());
        Q_EMIT _signalMessageSet(lastErrorText());
        return {};
    }
    if (const int error = TCMS_ChartGetError(chart.get())) {
        progress->setText(translateToQString("THERE WAS AN ERROR, CLEANING UP...").toStdString());
        Q_EMIT _signalMessageSet(error == 2
                                     ? translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS").toStdString()
                                     : lastErrorText());
        return {};
    }
    double width = 0.0, height = 0.0;
    TCMS_ChartGetSize(chart.get(), &width, &height);
    progress->setText(translateToQString("CREATING PDF FILES...").toStdString());
    const ColorSettingsControl* control = ColorSettingsControl::instance();
    if (TCMS_ChartWrite(chart.get(), control ? control->cmsLibrary() : TCMSLibraryPtr(), false, {}) != 0)
        throw std::runtime_error(lastErrorText());
    return TCMS_ChartGetFileList(chart.get());
}
