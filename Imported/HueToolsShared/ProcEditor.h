// The measurement editor of the colour tools: the measurements of a chart
// (CGATS with SAMPLE_ID, device fields and LAB_L/A/B, optionally
// SPECTRAL_NM* fields), by sample number in file order, with the repair of
// a bad measurement from the others.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class TCgats;
class TOneMeasurement;
struct TCMSLibrary;

class TProcEditor
{
public:
    // The library is accepted and not used here.
    TProcEditor(const TCgats& measurements, const boost::shared_ptr<TCMSLibrary>& library);
    ~TProcEditor();

    int GetNrSamples() const { return int(m_samples.size()); }
    // True when the chart holds spectral measurements.
    bool IsSpectral() const { return m_spectral; }
    // The stored measurement of a sample; null when out of range.
    boost::shared_ptr<TOneMeasurement> GetSample(unsigned int index) const;
    // Replaces the measurement of a sample, taking the pointer over; an
    // index out of range deletes it and changes nothing.
    void SetSample(unsigned int index, TOneMeasurement* measurement);
    // A measurement for device values (0..1 each) interpolated from the
    // samples of other device values, weighted by the inverse square of
    // their device distance; the two vectors receive the weights and the
    // sample numbers used. Null (with nothing used) when no other sample
    // has device values of the same number of channels.
    TOneMeasurement* InterpolateBadMeasurement(const std::vector<double>& device, std::vector<double>& weights,
                                               std::vector<double>& used) const;

private:
    struct Entry
    {
        std::vector<double> device; // 0..1
        boost::shared_ptr<TOneMeasurement> measurement;
    };
    std::vector<Entry> m_samples;
    bool m_spectral = false;
};
