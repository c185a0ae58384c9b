// The measurement editor of the colour tools: the measurements of a chart
// (CGATS with SAMPLE_ID, device fields and LAB_L/A/B, optionally
// SPECTRAL_NM* fields), by sample number in file order, with the repair of
// a bad measurement from the others. Opened on a profile of the database it
// edits the measurement data kept beside the profile (linearization and
// gamut reduction included) and saves it back; the stand-in leaves the
// profile's colour tables as they are.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class TCgats;
class TOneMeasurement;
struct CCurveResource;
struct TCMSLibrary;

class TProcEditor
{
public:
    // The library is accepted and not used here.
    TProcEditor(const TCgats& measurements, const boost::shared_ptr<TCMSLibrary>& library);
    // Opens the measurement data of the named profile of the library's
    // database; GetOpenResult tells whether that worked.
    TProcEditor(const std::string& profileName, const boost::shared_ptr<TCMSLibrary>& library);
    ~TProcEditor();

    // Error codes of the profile operations (0 is success).
    enum {
        NoProfile = 1,
        NoMeasurements = 2,
        WriteFailed = 3,
        NoRamps = 4,
        NotOnProfile = 5,
        BadCurves = 6,
        BadWhitePoint = 7
    };

    // Tone curves for the channels of the chart: names and flag are kept
    // for the caller; the curves are taken in channel order, a missing or
    // null one leaves its channel as it is.
    struct CurveSet
    {
        std::vector<std::string> names;
        std::vector<CCurveResource*> curves;
        bool flag = false;
    };

    int GetOpenResult() const { return m_openResult; }
    // The state of the editor: after construction 0 when it holds data
    // (NoMeasurements, NoProfile otherwise), after an operation its result.
    int GetErrorCode() const { return m_error; }
    // The text of an error code the editor returned.
    std::string GetError(int error) const;
    // Called with the percentage done, on the thread running the edit.
    void SetProgressCallback(void (*callback)(int percent)) { m_progress = callback; }
    // Re-spaces the device values of every ink so that the colour
    // difference to the paper grows evenly along its single-ink ramp.
    int Linearize();
    // Moves every measurement toward the paper by the product over the inks
    // of 1 - (1 - factor) * coverage; an ink without a factor keeps 1. The
    // saved profile becomes canonical.
    int ReduceGamut(const std::vector<double>& factors);
    // Puts every sample's device values through the channel curves (percent
    // in, percent out) and gives it the measurement the chart holds at the
    // resulting values, interpolated over the samples as they were before.
    // The device values stay; only the measurements change. Spectra are
    // dropped. BadCurves for an empty list, a curve that cannot be
    // evaluated or more curves than channels; NoMeasurements without data.
    int ApplyCurves(const std::vector<CurveSet>& curveSets);
    // Moves every measurement to a new paper white by scaling XYZ with the
    // ratio of the new paper to the chart's own (the sample without ink;
    // the perfect white when there is none), so that the paper measures
    // the given Lab (D50) afterwards. BadWhitePoint for a Lab whose XYZ is
    // not positive; NoMeasurements without data. Spectra are dropped.
    int ChangeWhitePoint(const double lab[3]);
    // Writes the measurement data into the named profile (empty: the one
    // opened).
    int Save(const std::string& name);

    int GetNrSamples() const { return int(m_samples.size()); }
    // The editor's data as CGATS (the source chart's keywords, SAMPLE_ID,
    // device fields, LAB_L/A/B); with
    // a layout, only the layout's patches in its order, found by their
    // device values. Null when there is no data or a patch is missing.
    boost::shared_ptr<TCgats> GetCgats(const TCgats* layout) const;
    // True when the chart holds spectral measurements.
    bool IsSpectral() const { return m_spectral; }
    // The stored measurement of a sample; null when out of range.
    boost::shared_ptr<TOneMeasurement> GetSample(unsigned int index) const;
    // Replaces the measurement of a sample, taking the pointer over; an
    // index out of range deletes it and changes nothing.
    void SetSample(unsigned int index, TOneMeasurement* measurement);
    // A measurement for device values in the colour library's encoding
    // (1 - percent / 100 per channel: 1.0 no ink, 0.0 full ink)
    // interpolated from the samples of other device values, weighted by the
    // inverse square of their device distance; the two vectors receive the
    // weights and the sample numbers used. Null (with nothing used) when no
    // other sample has device values of the same number of channels.
    TOneMeasurement* InterpolateBadMeasurement(const std::vector<double>& device, std::vector<double>& weights,
                                               std::vector<double>& used) const;

private:
    struct Entry
    {
        std::vector<double> device; // 0..1
        boost::shared_ptr<TOneMeasurement> measurement;
    };
    void load(const TCgats& measurements);
    std::string dataText() const;
    void report(int percent) const;
    // The measured paper (the sample without ink); L* 100 when none.
    void paperLab(double lab[3]) const;
    // XYZ (D50, Y of the white = 1) at device values, from the stored samples.
    bool measurementAt(const std::vector<double>& device, double xyz[3]) const;

    std::vector<Entry> m_samples;
    bool m_spectral = false;
    std::vector<std::string> m_deviceFields;
    // Keywords of the chart the data came from, kept in the CGATS handed out.
    std::string m_header;
    std::string m_profileName;
    boost::shared_ptr<TCMSLibrary> m_library;
    int m_openResult = NotOnProfile;
    int m_error = 0;
    bool m_reduced = false;
    std::string m_lastError;
    void (*m_progress)(int) = nullptr;
};
