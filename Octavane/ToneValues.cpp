// Ramp tone values from measured charts.
#include "Octavane/ToneValues.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"
#include "Preferences/ColorSettingsPreferences.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The sample's first four process values (C, M, Y, K), missing ones 0; empty
// when the sample cannot be read. The chart may hold more process colours.
std::vector<double> deviceValues(const TCgats& chart, int sample)
{
    std::vector<double> values(std::size_t(std::max(4, chart.GetNrProcessColors(0))), 0.0);
    if (chart.GetCoordinates(0, sample, values.data()) != 0)
        return {};
    values.resize(4);
    return values;
}

} // namespace

std::vector<int> singleInkRampSamples(const boost::shared_ptr<TCgats>& chart, int channel)
{
    std::map<double, int> ramp;
    if (!chart || channel < 0 || channel > 3)
        return {};
    for (int sample = 0; sample < chart->GetNrSamples(0); ++sample) {
        const std::vector<double> values = deviceValues(*chart, sample);
        if (values.empty())
            continue;
        bool others = false;
        for (int i = 0; i < 4; ++i)
            others = others || (i != channel && values[i] != 0.0);
        if (!others)
            ramp[values[channel]] = sample;
    }
    std::vector<int> samples;
    for (const auto& entry : ramp)
        samples.push_back(entry.second);
    return samples;
}

namespace {

double tintOf(const TCgats& chart, int sample, int channel)
{
    const std::vector<double> values = deviceValues(chart, sample);
    return values.empty() ? 0.0 : values[std::size_t(channel)];
}

// The ramp of a channel and the library's default viewing conditions; the
// lists are emptied first and stay empty unless the ramp has a sample.
struct RampContext
{
    // Density readings take the first geometry; colour differences the
    // library's default one.
    RampContext(const boost::shared_ptr<TCgats>& c, int ch, std::vector<double>* in, std::vector<double>* out,
                bool defaultGeometry = false)
        : chart(c), channel(ch)
    {
        if (!in || !out)
            return;
        in->clear();
        out->clear();
        ramp = singleInkRampSamples(chart, channel);
        const TCMSLibraryPtr library = colorLibrary();
        illuminant = TCMS_GetDefaultIlluminant(library);
        observer = TCMS_GetDefaultObserver(library);
        if (defaultGeometry)
            geometry = TMeasGeom(std::max(TCMS_GetDefaultGeometry(library), 0));
    }
    std::unique_ptr<TOneMeasurement> measurement(int sample) const
    {
        return std::unique_ptr<TOneMeasurement>(chart->GetMeasurement(0, sample, illuminant, observer, geometry));
    }
    double tint(int sample) const { return tintOf(*chart, sample, channel); }

    boost::shared_ptr<TCgats> chart;
    int channel;
    std::vector<int> ramp;
    int illuminant = 0;
    int observer = 0;
    TMeasGeom geometry{0};
};

} // namespace

void densityToneValues(const boost::shared_ptr<TCgats>& chart, int channel, std::vector<double>* inputs,
                       std::vector<double>* outputs, int densityFilter)
{
    const RampContext context(chart, channel, inputs, outputs);
    const std::vector<int>& ramp = context.ramp;
    if (ramp.empty())
        return;
    const int illuminant = context.illuminant, observer = context.observer;
    const int function = ColorSettingsPreferences::instance()->densityFunction();
    const std::unique_ptr<TOneMeasurement> paper(context.measurement(ramp.front()));
    if (!paper)
        return;
    std::vector<double> tints{context.tint(ramp.front())}, values{0.0};
    int filter = densityFilter;
    if (filter > 3) {
        const std::unique_ptr<TOneMeasurement> solid = context.measurement(ramp.back());
        double densities[4] = {0, 0, 0, 0};
        int densest = 3;
        if (solid)
            solid->GetDensities(function, solid.get(), illuminant, observer, densities, &densest);
        filter = densest;
    }
    filter = std::clamp(filter, 0, 3);
    for (size_t i = 1; i < ramp.size(); ++i) {
        const std::unique_ptr<TOneMeasurement> measured = context.measurement(ramp[i]);
        double densities[4] = {0, 0, 0, 0};
        if (!measured || measured->GetDensities(function, paper.get(), illuminant, observer, densities, nullptr) != 0)
            logErrorStream() << "Error getting densities " << std::endl;
        tints.push_back(context.tint(ramp[i]));
        values.push_back(densities[filter]);
    }
    const double solidFactor = 1.0 - std::pow(10.0, -values.back());
    // A solid no denser than paper gives no tone scale.
    if (values.size() < 2 || !(solidFactor > 1e-12))
        return;
    for (size_t i = 1; i < values.size(); ++i)
        values[i] = std::min((1.0 - std::pow(10.0, -values[i])) * 100.0 / solidFactor, 100.0);
    *inputs = std::move(tints);
    *outputs = std::move(values);
}

void deltaEToneValues(const boost::shared_ptr<TCgats>& chart, int channel, std::vector<double>* inputs,
                      std::vector<double>* outputs)
{
    const RampContext context(chart, channel, inputs, outputs, true);
    const std::vector<int>& ramp = context.ramp;
    if (ramp.empty())
        return;
    const int illuminant = context.illuminant, observer = context.observer;
    double white[3];
    TCMS_IllumGetXYZ(illuminant, white);
    auto labOf = [&](int sample, double lab[3]) {
        const std::unique_ptr<TOneMeasurement> m = context.measurement(sample);
        if (!m)
            return false;
        m->GetLab(illuminant, observer, white, lab);
        return true;
    };
    double paper[3];
    if (!labOf(ramp.front(), paper))
        return;
    std::vector<double> tints{context.tint(ramp.front())}, values{0.0};
    double largest = 0.0;
    for (size_t i = 1; i < ramp.size(); ++i) {
        double lab[3];
        if (!labOf(ramp[i], lab))
            return;
        const double difference = ColorLibraryContext::instance().deltaE(paper, lab, 0);
        tints.push_back(context.tint(ramp[i]));
        values.push_back(difference);
        largest = std::max(largest, difference);
    }
    // A ramp that never leaves paper has no scale.
    if (!(largest > 0.0))
        return;
    for (size_t i = 1; i < values.size(); ++i)
        values[i] *= 100.0 / largest;
    *inputs = std::move(tints);
    *outputs = std::move(values);
}
