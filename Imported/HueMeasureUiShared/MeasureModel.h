// A measurement chart as the measuring GUI sees it: its samples (patches)
// with their device values, grouped into pages, and the measurements taken
// of each sample by measurement type. Page measurements go to and come from
// CGATS text (SAMPLE_ID and LAB_L, LAB_A, LAB_B per measured sample).
#pragma once

#include "Imported/HueMeasureUiShared/Measurement.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TCgats;

namespace Measure {

// The codes a controller reports with its messages.
using Message = int;

class Sample
{
public:
    // The number of no sample (a view without selection).
    static constexpr unsigned int sInvalidNr = 0xFFFFFFFFu;

    Sample(std::string id, std::vector<double> device) : m_id(std::move(id)), m_device(std::move(device)) {}

    const std::string& id() const { return m_id; }
    // Device values in percent, in the chart's field order.
    const std::vector<double>& device() const { return m_device; }
    const std::vector<double>& deviceCoordinates() const { return m_device; }
    // The device values as the colour library encodes them (0..1).
    std::vector<double> cmsDevice() const;
    // The device values inverted as the profile tables take them: 1 - v/100
    // per channel, so an empty channel is exactly 1.0.
    std::vector<double> deviceCoordinatesCMSEncoded() const;
    // The measurement of a type; made (not valid) on first use. Type 1 is
    // a stored or corrected measurement, type 4 one taken of the printed
    // chart; type 0 is the sample's measurement as it stands: its type-1
    // measurement when it has one, else its type-4 one.
    Measurement* measurement(int type);
    // A named measurement set (type 5); made (not valid) on first use.
    Measurement* measurement(const std::string& key) { return &m_keyed[key]; }
    bool hasMeasurement(const std::string& key) const;
    void clearMeasurements(const std::set<int>& types);

private:
    std::string m_id;
    std::vector<double> m_device;
    std::map<int, Measurement> m_measurements;
    std::map<std::string, Measurement> m_keyed;
};

class Model;

class Model
{
public:
    // Reads a chart (a CGATS chart reference file: NUMBER_OF_SETS,
    // PATCHES_PER_PAGE, NUMBER_OF_COLS and device fields), given by path or
    // as a layout name of the colour-management database. Always gives a
    // model; loadError tells whether the chart was read. When a profile
    // name is given and the profile has measurement data, each sample takes
    // the profile's measurement of the same device values as a type-2
    // measurement.
    static boost::shared_ptr<Model> newFromLayout(std::string path, std::string profileName);
    // The measured patches of a profile of the colour-settings database
    // (the measurement data kept beside it), each with its Lab values as a
    // type-1 measurement. Null when the library is not started with a
    // colour library or the profile has no readable measurement data.
    static boost::shared_ptr<Model> newFromProfile(const std::string& profileName);

    bool loadError() const { return !m_errorText.empty(); }
    // The chart's identity in the print world: its CHART_ID keyword, else
    // the name it was read by without the extension.
    const std::string& chartId() const { return m_chartId; }
    const std::string& loadErrorText() const { return m_errorText; }

    // Layout type 1 is the samples' own order, which every read model has;
    // type 2 is the chart layout the samples were printed in, known to a
    // model read from a chart and to one given a layout with addLayout.
    bool hasLayoutType(int layoutType) const { return m_layoutTypes.count(layoutType) != 0; }
    // Gives the model the chart layout of the colour-management database
    // named layoutName as layout type 2, paging the samples as the chart
    // does. 0 when done (also when the type is already known); 1 for
    // another layout type or a layout that cannot be read; 2 when the
    // chart's patch count is more than one off the model's sample count.
    int addLayout(int layoutType, const std::string& layoutName);

    // Every known layout type pages the chart the same way here.
    int nrPages(int layoutType) const;
    int nrSamples() const { return int(m_samples.size()); }
    int nrColumns() const { return m_columns; }
    const std::vector<std::string>& deviceFields() const { return m_deviceFields; }
    // The ink of each device field, as book and ink name: the chart's
    // INK_NAMES, else the inks of its INK_SET, else the process inks its
    // CMYK_ fields name; empty names for a field whose ink is not known.
    const std::vector<std::pair<std::string, std::string>>& channelInks() const { return m_channelInks; }
    // The samples of a page in chart order; empty for a page out of range.
    std::vector<Sample*> pageIterator(int layoutType, int page);
    // True when a sample of the page has a measurement of type 4.
    bool pageHasMeasurements(int page);
    // The sample of a chart number; null when out of range.
    Sample* sample(unsigned int index);
    // The chart number of a sample of this model; Sample::sInvalidNr for
    // any other.
    unsigned int sampleNr(const Sample* sample) const;
    // Every sample in chart order with its number; the layout type is
    // accepted for the callers' sake, the order is the same for all.
    struct Entry
    {
        unsigned int number;
        Sample* sample;
    };
    using Iterator = std::vector<Entry>;
    Iterator iterator(int layoutType);
    // The index of a sample on its page, with the page in page; -1 (page
    // -1) for a sample out of range.
    int position(unsigned int sample, int layoutType, int& page) const;
    // Stores a measurement of a sample (replacing one of that type when
    // replace is set, else only when there is none; type 0 is stored as
    // type 1); false when the sample does not exist or the measurement is
    // empty. Type 5 stores a named set
    // under the key.
    bool addMeasurement(unsigned int sample, int type, const Measurement& measurement, bool replace,
                        const std::string& key);

    // Takes the measurements of the page's samples from CGATS (rows matched
    // by SAMPLE_ID) as type-4 measurements; missing counts the page's
    // samples still without one. False for text that is not CGATS, has no
    // LAB fields or matches no sample of the page; nothing changes then.
    bool loadPageMeasurementsFromCgats(const TCgats& cgats, int page, int& missing, const std::string& unused);
    // The page's measurements of a type as CGATS, each row with the sample's
    // device values; samples without one are left out. Page -1 writes every
    // measured sample of the chart. With patchesOnly the page's patches are
    // written instead: every sample with its device values, no measurement.
    // The result reports an error when the page is out of range.
    boost::shared_ptr<TCgats> saveMeasurementsToCgats(int page, int type, bool patchesOnly,
                                                      const std::string& unusedText);
    // The device values of a page's samples (page -1: of the whole chart)
    // as CGATS with SAMPLE_ID and the chart's device fields; the descriptor,
    // when not empty, becomes the DESCRIPTOR keyword. Null when there are no
    // samples or the page is out of range.
    boost::shared_ptr<TCgats> saveDeviceCoordinatesToCgats(int page, const std::string& descriptor);

private:
    // Reads the chart into this model; false (with the error text) when it
    // is not a chart.
    bool readChart(const std::string& text);
    void fillFromProfile(const std::string& profileName);

    std::vector<Sample> m_samples;
    std::vector<std::string> m_deviceFields;
    int m_perPage = 0;
    int m_columns = 0;
    std::set<int> m_layoutTypes;
    std::string m_errorText;
    std::string m_chartId;
    // The chart's INK_SET and INK_NAMES keywords, written with its
    // measurements.
    std::vector<std::pair<std::string, std::string>> m_inkKeywords;
    std::vector<std::pair<std::string, std::string>> m_channelInks;
};

} // namespace Measure
