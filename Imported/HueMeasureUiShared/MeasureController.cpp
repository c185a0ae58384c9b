// A page's measuring with the simulated instrument: readings are scheduled on
// the event loop of the controller's thread, one patch at a time.
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueKernelShared/CNumbers.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/GuardedCalls.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "Imported/ComPanel/ComPanelFiles.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/PrintWorld/Drawdowns.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <mutex>
#include <utility>
#include <locale.h>

namespace Measure {

namespace {

using huemeasure::guarded;
using huemeasure::singleShotGuarded;

// Without a reading interval the simulated instrument reads a page in about
// this many turns, this far apart: a user sees the patches being read on a
// small page, and a page of thousands of patches takes no longer.
constexpr int kTurnsPerPage = 30;
constexpr int kTurnMs = 30;

// The simulated proofer the engines' tests print single patches on: a
// device of the print world kept in this process.
struct DummyProofer
{
    std::mutex lock;
    printworld::DeviceSpec spec;
    std::shared_ptr<printworld::PrintingModel> model;
} gProofer;

std::shared_ptr<printworld::PrintingModel> dummyModel()
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    if (!gProofer.model)
        gProofer.model = std::make_shared<printworld::PrintingModel>(gProofer.spec);
    return gProofer.model;
}

// The chart's identity in the print world: the file's CHART_ID keyword, else
// its name.
std::string chartIdOf(const std::string& chartPath)
{
    std::string error;
    const auto text = companel::readRegularFile(chartPath, std::size_t(16) << 20, error);
    return printworld::chartId(text ? *text : std::string(), chartPath);
}

} // namespace

void setDummyProoferProfile(const std::string& iccPath)
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    gProofer.spec.name = "simulated proofer";
    gProofer.spec.profile = iccPath;
    gProofer.model.reset();
}

void setDummyProoferDrift(std::uint32_t seed, double amplitude)
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    gProofer.spec.seed = seed;
    gProofer.spec.drift = std::max(amplitude, 0.0);
    gProofer.model.reset();
}

void dummyReading(const std::vector<double>& device, const std::string& sampleId, double lab[3])
{
    const auto model = dummyModel();
    const printworld::Lab printed = model->colour(model->laidDown(device, 0.0, 0));
    const printworld::Lab noise = printworld::instrumentNoise("simulated proofer", sampleId);
    lab[0] = printed.L + noise.L, lab[1] = printed.a + noise.a, lab[2] = printed.b + noise.b;
}

bool simulatedPatchReading(const std::string& chartId, const std::string& sampleId, double lab[3])
{
    try {
        printworld::World world;
        printworld::ChartReader reader(world, chartId);
        const printworld::Lab read = reader.read(sampleId);
        lab[0] = read.L, lab[1] = read.a, lab[2] = read.b;
        return reader.printed();
    } catch (const printworld::WorldFileError& e) {
        std::fprintf(stderr, "The simulated instrument cannot read: %s\n", e.what());
        return false;
    }
}

namespace {

// How far (percent, on any channel) a printed patch may lie from the values
// asked for and still be their print: what rounding them to a chart file's
// digits leaves, far less than any two recipes of a test chart differ.
constexpr double kSameValues = 0.05;

bool printedValuesReading(const std::string& device, const std::vector<double>& percent, double lab[3])
{
    namespace fs = std::filesystem;
    printworld::World world;
    if (!world.hasDevice(device))
        return false;
    // A sheet keeps the values as the drifted device laid them down: the
    // wanted values are compared as the device laid them down on that sheet.
    const printworld::DeviceSpec spec = world.device(device);
    const printworld::PrintingModel model(spec);
    const auto offBy = [&](const printworld::PrintedSheet& sheet, const std::vector<double>& values) {
        const double lived = spec.since > 0 ? std::max(double(sheet.timeMs / 1000 - spec.since) / 3600.0, 0.0) : 0.0;
        const std::vector<double> laid = model.laidDown(percent, lived + spec.ageHours, sheet.printNumber);
        double off = 0.0;
        for (std::size_t i = 0; i < std::max(values.size(), laid.size()); ++i) {
            const double printed = i < values.size() ? values[i] : 0.0;
            const double wanted = i < laid.size() ? laid[i] : 0.0;
            const double d = std::fabs(printed - wanted);
            off = std::isnan(d) ? std::numeric_limits<double>::infinity() : std::max(off, d);
        }
        return off;
    };
    // Each chart's sheets lie in a folder of their own; a sheet names its
    // chart on its "chart" line.
    std::optional<printworld::PrintedSheet> best;
    std::string bestSample;
    std::error_code ec;
    for (const auto& folder : fs::directory_iterator(fs::path(world.path()) / "sheets", ec)) {
        std::string chart;
        std::error_code inner;
        for (const auto& file : fs::directory_iterator(folder.path(), inner)) {
            if (file.path().extension() != ".sheet")
                continue;
            std::string error;
            const auto text = companel::readRegularFile(file.path(), std::size_t(64) << 20, error);
            const std::string::size_type at = text ? text->find("\nchart\t") : std::string::npos;
            if (at != std::string::npos) {
                const std::string::size_type start = at + 7;
                chart = text->substr(start, text->find('\n', start) - start);
                break;
            }
        }
        if (chart.empty())
            continue;
        for (const printworld::PrintedSheet& sheet : world.sheets(chart)) {
            // A sheet of another paper or ink set of the device is no print
            // of these values as the device prints them now.
            if (sheet.device != device || sheet.configuration != spec.configuration
                || (best && sheet.timeMs < best->timeMs))
                continue;
            // A test chart holds variations a fraction of a percent apart:
            // only the patch of these very values is their print.
            double closest = kSameValues;
            std::optional<std::size_t> found;
            for (std::size_t k = 0; k < sheet.samples.size() && k < sheet.values.size(); ++k)
                if (const double off = offBy(sheet, sheet.values[k]); off <= closest) {
                    closest = off;
                    found = k;
                }
            if (found) {
                best = sheet;
                bestSample = sheet.samples[*found];
            }
        }
    }
    if (!best)
        return false;
    const printworld::Lab read = world.measure(*best, bestSample);
    lab[0] = read.L, lab[1] = read.a, lab[2] = read.b;
    return true;
}

} // namespace

bool simulatedPrintedValuesReading(const std::string& device, const std::vector<double>& percent, double lab[3])
{
    try {
        return printedValuesReading(device, percent, lab);
    } catch (const printworld::WorldFileError& e) {
        std::fprintf(stderr, "The simulated instrument cannot read: %s\n", e.what());
        return false;
    }
}

bool simulatedSampleReading(const std::string& device, const std::vector<double>& percent, double lab[3])
{
    if (device.empty())
        return false;
    printworld::World world;
    printworld::PrintedSheet sheet;
    sheet.chart = "sample " + printworld::newChartId();
    sheet.device = device;
    sheet.samples = {"1"};
    sheet.values = {percent};
    std::string error;
    const std::optional<printworld::PrintedSheet> printed = world.print(sheet, &error);
    if (!printed) {
        std::fprintf(stderr, "The simulated press cannot print: %s\n", error.c_str());
        return false;
    }
    try {
        const printworld::Lab read = world.measure(*printed, "1");
        lab[0] = read.L, lab[1] = read.a, lab[2] = read.b;
    } catch (const printworld::WorldFileError& e) {
        std::fprintf(stderr, "The simulated instrument cannot read: %s\n", e.what());
        return false;
    }
    return true;
}

bool simulatedDrawdownReading(const std::string& drawdown, const double stated[3], double lab[3])
{
    printworld::World world;
    std::string error;
    const std::optional<printworld::Lab> read =
        printworld::measureDrawdown(world, drawdown, printworld::Lab{stated[0], stated[1], stated[2]}, &error);
    if (!read) {
        std::fprintf(stderr, "The simulated instrument cannot read the drawdown: %s\n", error.c_str());
        return false;
    }
    lab[0] = read->L, lab[1] = read->a, lab[2] = read->b;
    return true;
}

void simulatedBlankReading(const std::string& what, double lab[3])
{
    const printworld::Lab paper = printworld::blankPaper();
    const printworld::Lab n = printworld::instrumentNoise("blank " + what, std::string());
    lab[0] = paper.L + n.L, lab[1] = paper.a + n.a, lab[2] = paper.b + n.b;
}

bool simulatedWorldExists()
{
    std::error_code ignored;
    return std::filesystem::is_directory(printworld::folder(), ignored);
}

Controller::Controller() = default;

Controller::Controller(const std::string& chartPath, View* view, const boost::shared_ptr<Model>& model)
    : m_chartPath(chartPath), m_view(view), m_model(model)
{}

Controller::~Controller()
{
    if (m_waitContext) {
        delete m_waitContext;
        Meter::instance()->setListenForMeasurement(false);
    }
    m_runContext.reset();
    if (m_state != 4 && m_state != 5)
        Meter::instance()->setMeasuring(false);
    if (m_active)
        deactivate();
}

void Controller::activate()
{
    m_active = true;
    if (m_state == 1)
        Meter::instance()->setListenForMeasurement(true);
}

void Controller::deactivate()
{
    m_active = false;
    Meter::instance()->setListenForMeasurement(false);
}

void Controller::setView(View* view) { m_view = view; }

void Controller::setPage(int page)
{
    m_page = page;
    m_next = 0;
    // A page measured through is measured again only when the user asks.
    bool measured = m_model != nullptr;
    for (Sample* sample : m_model ? m_model->pageIterator(2, page) : std::vector<Sample*>())
        measured = measured && sample->measurement(4)->measurement() != nullptr;
    m_pageFresh = !measured;
}

void Controller::report(Message message, const std::string& text) { messageReported(message, text); }

void Controller::start()
{
    if (m_state == 2)
        return;
    endWaiting();
    m_runContext.reset(); // a stop still ending is overtaken
    if (!m_model || m_model->pageIterator(2, m_page).empty()) {
        report(0, "NO CHART PAGE TO MEASURE");
        return;
    }
    // Only the first start of a page waits for the user: a start after an
    // error, a stop or a pause is the user's own.
    const bool fresh = m_pageFresh;
    m_pageFresh = false;
    Meter* meter = Meter::instance();
    if (!meter->connected() && meter->getDummy() != 0) {
        report(8, std::string());
        meter->reconnect(true);
    }
    if (!meter->connected() || meter->meterType() == 0) {
        report(0, "NO SPECTROPHOTOMETER CONNECTED");
        buttonsChanged(true, false, true);
        return;
    }
    if (fresh && meter->meterType() != Meter::Inline) {
        waitForStart();
        return;
    }
    const std::vector<Sample*> samples = m_model->pageIterator(2, m_page);
    // The instrument reads the sheet of this chart printed last before the
    // run starts.
    m_world = std::make_unique<printworld::World>();
    try {
        m_reader = std::make_unique<printworld::ChartReader>(
            *m_world, m_model->chartId().empty() ? chartIdOf(m_chartPath) : m_model->chartId());
    } catch (const printworld::WorldFileError& e) {
        m_reader.reset();
        report(0, e.what());
        buttonsChanged(true, false, true);
        return;
    }
    m_next = -1;
    if (m_state == 5 && m_view && m_view->selectedSample() >= 0 && m_view->selectedSample() < int(samples.size()))
        m_next = m_view->selectedSample();
    for (int i = 0; m_next < 0 && i < int(samples.size()); ++i)
        if (!samples[std::size_t(i)]->measurement(4)->measurement())
            m_next = i;
    if (m_next < 0)
        m_next = 0; // a measured page is measured again from its start
    m_state = 2;
    m_turns = 0;
    m_runContext = std::make_unique<QObject>();
    Meter::instance()->setMeasuring(true);
    buttonsChanged(false, true, false);
    report(2, std::string());
    singleShotGuarded(m_interval, m_runContext.get(), [this] { readNext(); });
}

void Controller::readNext()
{
    // A reading queued before a pause or stop may still arrive: it is
    // dropped.
    if (m_state != 2)
        return;
    std::vector<Sample*> samples = m_model ? m_model->pageIterator(2, m_page) : std::vector<Sample*>();
    if (m_next < 0 || m_next >= int(samples.size())) {
        finishRun(16);
        return;
    }
    // The first turn reads one patch, so that a run never ends in the turn
    // that showed its page; later turns read a share of the page.
    const int perTurn =
        m_interval == 0 && m_turns > 0 ? std::max(1, (int(samples.size()) + kTurnsPerPage - 1) / kTurnsPerPage) : 1;
    int taken = 0;
    int last = m_next;
    do {
        Sample* sample = samples[std::size_t(m_next)];
        double lab[3] = {0.0, 0.0, 0.0};
        auto fed = m_dummyValues.find(sample->id());
        const std::array<double, 3>* dummy = fed != m_dummyValues.end() ? &fed->second : dummyOfPosition(sample);
        if (dummy) {
            for (int i = 0; i < 3; ++i)
                lab[i] = (*dummy)[std::size_t(i)];
        } else if (m_reader) {
            try {
                const printworld::Lab read = m_reader->read(sample->id());
                lab[0] = read.L, lab[1] = read.a, lab[2] = read.b;
            } catch (const printworld::WorldFileError& e) {
                // The run ends where the world cannot be read; nothing is
                // measured as a guess.
                finishRun(14);
                report(0, e.what());
                return;
            }
        }
        sample->measurement(4)->set(lab);
        last = m_next;
        ++m_next;
        // Patches measured before (a resumed page) are passed over.
        while (m_next < int(samples.size()) && samples[std::size_t(m_next)]->measurement(4)->measurement())
            ++m_next;
        ++taken;
    } while (taken < perTurn && m_next < int(samples.size()));
    ++m_turns;
    if (m_view) {
        m_view->setSelectedSample(last);
        m_view->viewport()->update();
    }
    if (m_next >= int(samples.size())) {
        finishRun(16);
        return;
    }
    singleShotGuarded(m_interval == 0 ? kTurnMs : m_interval, m_runContext.get(), [this] { readNext(); });
}

void Controller::waitForStart()
{
    Meter* meter = Meter::instance();
    m_state = 1;
    m_waitContext = new QObject;
    // Queued: the reading starts from the event loop, not inside the
    // instrument's announcement.
    QObject::connect(
        meter, &Meter::simulatedStartPressed, m_waitContext,
        [this] {
            guarded([this] {
                if (m_state == 1)
                    start();
            });
        },
        Qt::QueuedConnection);
    meter->setListenForMeasurement(true);
    buttonsChanged(true, false, true);
    // A hand-held or strip instrument is put on the row; a table reads the
    // page placed on it (the page's own instruction).
    const int meterClass = meter->meterClass();
    report(meterClass == Meter::HandheldClass || meterClass == Meter::StripClass ? 7 : 3, std::string());
}

void Controller::endWaiting()
{
    if (!m_waitContext)
        return;
    // May be the receiver of the start that ends the wait.
    QObject::disconnect(Meter::instance(), nullptr, m_waitContext, nullptr);
    m_waitContext->deleteLater();
    m_waitContext = nullptr;
    Meter::instance()->setListenForMeasurement(false);
    if (m_state == 1)
        m_state = 4;
}

void Controller::finishRun(Message message)
{
    endWaiting();
    QObject* context = m_runContext.release();
    if (context)
        context->deleteLater(); // may be the sender of the reading that ends here
    Meter::instance()->setMeasuring(false);
    m_state = message == 14 ? 5 : 4;
    if (m_view)
        m_view->resetSelection();
    buttonsChanged(true, false, true);
    report(message, std::string());
}

void Controller::pause()
{
    if (m_state != 1 && m_state != 2)
        return;
    finishRun(14);
}

void Controller::stop()
{
    Meter::instance()->setMeasuring(false);
    if (m_state == 5) {
        finishRun(12);
        return;
    }
    if (m_state == 1 || m_state == 2) {
        // An instrument takes a moment to stop: the end is reported from the
        // event loop, and the controller is neither busy nor stopped until
        // then.
        m_runContext = std::make_unique<QObject>();
        m_state = 3;
        report(11, std::string());
        singleShotGuarded(0, m_runContext.get(), [this] { finishRun(12); });
        return;
    }
    Meter::instance()->setMeasuring(false);
}

void Controller::enterMeasuredState()
{
    endWaiting();
    m_runContext.reset();
    m_state = 4;
    buttonsChanged(true, false, true);
    report(16, std::string());
}

const std::array<double, 3>* Controller::dummyOfPosition(const Sample* sample)
{
    if (m_dummyRows.empty() || !m_model)
        return nullptr;
    // Rows stand for the patches by position only when none of them names
    // a patch of the chart.
    for (int i = 0; !m_dummyRowsChecked && i < m_model->nrSamples(); ++i)
        if (m_dummyValues.count(m_model->sample(unsigned(i))->id())) {
            m_dummyRows.clear();
            return nullptr;
        }
    m_dummyRowsChecked = true;
    for (int i = 0; i < m_model->nrSamples() && i < int(m_dummyRows.size()); ++i)
        if (m_model->sample(unsigned(i)) == sample)
            return &m_dummyRows[std::size_t(i)];
    return nullptr;
}

void Controller::setDummyMeasurements(const boost::shared_ptr<TCgats>& cgats)
{
    m_dummyValues.clear();
    m_dummyRows.clear();
    m_dummyRowsChecked = false;
    if (!cgats || cgats->GetErrorCode() != 0)
        return;
    const std::string& text = cgats->GetText();
    const InCNumbers inC;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (!it8)
        return;
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    const int lField = cmsIT8FindDataFormat(it8, "LAB_L");
    const int aField = cmsIT8FindDataFormat(it8, "LAB_A");
    const int bField = cmsIT8FindDataFormat(it8, "LAB_B");
    for (int row = 0; lField >= 0 && aField >= 0 && bField >= 0 && row < rows && row < 100000; ++row) {
        const char* id = cmsIT8GetDataRowCol(it8, row, 0);
        const std::array<double, 3> lab = {cmsIT8GetDataRowColDbl(it8, row, lField),
                                           cmsIT8GetDataRowColDbl(it8, row, aField),
                                           cmsIT8GetDataRowColDbl(it8, row, bField)};
        m_dummyRows.push_back(lab);
        if (id)
            m_dummyValues[id] = lab;
    }
    cmsIT8Free(it8);
}

} // namespace Measure
