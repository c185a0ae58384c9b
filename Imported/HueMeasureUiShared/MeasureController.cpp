// A page's measuring with the simulated instrument: readings are scheduled on
// the event loop of the controller's thread, one patch at a time.
#include "Imported/HueMeasureUiShared/MeasureController.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>

namespace Measure {

namespace {

struct DummyProofer
{
    std::mutex lock;
    std::string path;
    cmsHTRANSFORM transform = nullptr;
    int channels = 0;
    double scale = 1.0; // device percent to the transform's input range
    // Seeded tone drift per channel: coverage c prints as gain * c^gamma.
    std::vector<std::pair<double, double>> drift;
} gProofer;

// A small generator of its own, so that a seed gives the same drift on
// every platform.
double unitFromSeed(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
}

double drifted(int channel, double percent)
{
    if (std::size_t(channel) >= gProofer.drift.size())
        return percent;
    const auto [gain, gamma] = gProofer.drift[std::size_t(channel)];
    return std::fmin(std::fmax(gain * std::pow(percent / 100.0, gamma) * 100.0, 0.0), 100.0);
}

// Device values to Lab through the proofer profile, or through sRGB from a
// subtractive approximation of the device values when there is none.
void deviceToLab(const std::vector<double>& device, double lab[3])
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    if (gProofer.transform && int(device.size()) == gProofer.channels) {
        double in[cmsMAXCHANNELS] = {};
        for (int i = 0; i < gProofer.channels; ++i)
            in[i] = drifted(i, std::fmin(std::fmax(device[std::size_t(i)], 0.0), 100.0)) * gProofer.scale;
        cmsCIELab out{};
        cmsDoTransform(gProofer.transform, in, &out, 1);
        lab[0] = out.L, lab[1] = out.a, lab[2] = out.b;
        return;
    }
    auto at = [&](std::size_t i) { return i < device.size() ? std::fmin(std::fmax(device[i], 0.0), 100.0) / 100 : 0; };
    const double k = 1.0 - at(3);
    double rgb[3] = {(1.0 - at(0)) * k, (1.0 - at(1)) * k, (1.0 - at(2)) * k};
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCIELab out{};
    if (t) {
        cmsDoTransform(t, rgb, &out, 1);
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(srgb);
    cmsCloseProfile(labProfile);
    lab[0] = out.L, lab[1] = out.a, lab[2] = out.b;
}

// A small, repeatable instrument noise per patch.
double noise(const std::string& id, int channel)
{
    unsigned h = 2166136261u + unsigned(channel) * 16777619u;
    for (char c : id)
        h = (h ^ unsigned(char(c))) * 16777619u;
    return (double(h % 1000) / 1000.0 - 0.5) * 0.4;
}

} // namespace

void setDummyProoferProfile(const std::string& iccPath)
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    if (gProofer.transform)
        cmsDeleteTransform(gProofer.transform);
    gProofer.transform = nullptr;
    gProofer.channels = 0;
    gProofer.path = iccPath;
    if (iccPath.empty())
        return;
    cmsHPROFILE device = cmsOpenProfileFromFile(iccPath.c_str(), "r");
    if (!device)
        return;
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    const cmsColorSpaceSignature space = cmsGetColorSpace(device);
    const int channels = int(cmsChannelsOf(space));
    const cmsUInt32Number format =
        COLORSPACE_SH(_cmsLCMScolorSpace(space)) | CHANNELS_SH(channels) | BYTES_SH(0) | FLOAT_SH(1);
    gProofer.transform = cmsCreateTransform(device, format, labProfile, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    gProofer.channels = gProofer.transform ? channels : 0;
    // Little CMS takes ink spaces in percent and the others as fractions.
    const bool inks = space == cmsSigCmykData || space == cmsSigCmyData || channels > 4;
    gProofer.scale = inks ? 1.0 : 0.01;
    cmsCloseProfile(labProfile);
    cmsCloseProfile(device);
}

void setDummyProoferDrift(std::uint32_t seed, double amplitude)
{
    std::lock_guard<std::mutex> guard(gProofer.lock);
    gProofer.drift.clear();
    if (amplitude <= 0.0)
        return;
    std::uint32_t state = seed ^ 0x9e3779b9u;
    for (int channel = 0; channel < 16; ++channel) {
        const double gain = 1.0 + 0.12 * amplitude * unitFromSeed(state);
        const double gamma = 1.0 + 0.25 * amplitude * unitFromSeed(state);
        gProofer.drift.emplace_back(gain, gamma);
    }
}

void dummyReading(const std::vector<double>& device, const std::string& sampleId, double lab[3])
{
    deviceToLab(device, lab);
    for (int i = 0; i < 3; ++i)
        lab[i] += noise(sampleId, i);
}

Controller::Controller() = default;

Controller::Controller(const std::string& chartPath, View* view, const boost::shared_ptr<Model>& model)
    : m_chartPath(chartPath), m_view(view), m_model(model)
{}

Controller::~Controller()
{
    m_runContext.reset();
    if (m_state != 4 && m_state != 5)
        Meter::instance()->setMeasuring(false);
    if (m_active)
        deactivate();
}

void Controller::activate() { m_active = true; }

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
}

void Controller::report(Message message, const std::string& text) { messageReported(message, text); }

void Controller::start()
{
    if (m_state == 1 || m_state == 2)
        return;
    m_runContext.reset(); // a stop still ending is overtaken
    if (!m_model || m_model->pageIterator(2, m_page).empty()) {
        report(0, "NO CHART PAGE TO MEASURE");
        return;
    }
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
    const std::vector<Sample*> samples = m_model->pageIterator(2, m_page);
    m_next = -1;
    if (m_state == 5 && m_view && m_view->selectedSample() >= 0 && m_view->selectedSample() < int(samples.size()))
        m_next = m_view->selectedSample();
    for (int i = 0; m_next < 0 && i < int(samples.size()); ++i)
        if (!samples[std::size_t(i)]->measurement(4)->measurement())
            m_next = i;
    if (m_next < 0)
        m_next = 0; // a measured page is measured again from its start
    m_state = 2;
    m_runContext = std::make_unique<QObject>();
    Meter::instance()->setMeasuring(true);
    buttonsChanged(false, true, false);
    report(2, std::string());
    QTimer::singleShot(m_interval, m_runContext.get(), [this] { readNext(); });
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
    Sample* sample = samples[std::size_t(m_next)];
    double lab[3];
    auto fed = m_dummyValues.find(sample->id());
    if (fed != m_dummyValues.end()) {
        for (int i = 0; i < 3; ++i)
            lab[i] = fed->second[std::size_t(i)];
    } else {
        dummyReading(sample->device(), sample->id(), lab);
    }
    sample->measurement(4)->set(lab);
    if (m_view) {
        m_view->setSelectedSample(m_next);
        m_view->viewport()->update();
    }
    ++m_next;
    // Patches measured before (a resumed page) are passed over.
    while (m_next < int(samples.size()) && samples[std::size_t(m_next)]->measurement(4)->measurement())
        ++m_next;
    if (m_next >= int(samples.size())) {
        finishRun(16);
        return;
    }
    QTimer::singleShot(m_interval, m_runContext.get(), [this] { readNext(); });
}

void Controller::finishRun(Message message)
{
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
        QTimer::singleShot(0, m_runContext.get(), [this] { finishRun(12); });
        return;
    }
    Meter::instance()->setMeasuring(false);
}

void Controller::enterMeasuredState()
{
    m_runContext.reset();
    m_state = 4;
    buttonsChanged(true, false, true);
    report(16, std::string());
}

void Controller::setDummyMeasurements(const boost::shared_ptr<TCgats>& cgats)
{
    m_dummyValues.clear();
    if (!cgats || cgats->GetErrorCode() != 0)
        return;
    const std::string& text = cgats->GetText();
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
    if (!it8)
        return;
    const int rows = int(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
    const int lField = cmsIT8FindDataFormat(it8, "LAB_L");
    const int aField = cmsIT8FindDataFormat(it8, "LAB_A");
    const int bField = cmsIT8FindDataFormat(it8, "LAB_B");
    for (int row = 0; lField >= 0 && aField >= 0 && bField >= 0 && row < rows && row < 100000; ++row) {
        const char* id = cmsIT8GetDataRowCol(it8, row, 0);
        if (id)
            m_dummyValues[id] = {cmsIT8GetDataRowColDbl(it8, row, lField), cmsIT8GetDataRowColDbl(it8, row, aField),
                                 cmsIT8GetDataRowColDbl(it8, row, bField)};
    }
    cmsIT8Free(it8);
}

} // namespace Measure
