// A test chart made from one set of patch values: its CGATS with the page
// layout, the measurement layout the measure pages read, and the printable
// chart files written on demand into a folder (a proofer's hot folder).
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class PrintDeviceInfo;
class ProfileModel;
class RefinementChart;
struct TChart;
class TCgats;
class TemporaryLayout;

// The CGATS a chart is printed from and the one its measurement layout is
// registered from; both may be the same object.
class ChartCgatsPair
{
public:
    ChartCgatsPair() = default;
    // An empty layout CGATS becomes the chart CGATS.
    ChartCgatsPair(boost::shared_ptr<TCgats> chartCgats, boost::shared_ptr<TCgats> layoutCgats);

    // A copy of cgats, shared by both members.
    static ChartCgatsPair fromCgats(const TCgats& cgats);
    // The chart's patch values with their predicted Lab, shared by both
    // members; both empty for a chart without patches.
    static ChartCgatsPair fromRefinementChart(const RefinementChart& chart);

    boost::shared_ptr<TCgats> chartCgats;
    boost::shared_ptr<TCgats> layoutCgats;
};

// A CGATS of device values in per cent, one row per patch, with Lab
// fields when every patch has three Lab values.
boost::shared_ptr<TCgats> makePatchCgats(const std::vector<std::vector<double>>& percentValues,
                                         const std::vector<std::vector<double>>& labs);

class ChartInstance;

// The measurement chart of the CGATS's patches for the instrument, laid out
// in the CGATS's grid or, with useMaximumGrid, in as many rows and columns
// as the page holds; its inks are the profile's, or without one the ink-set
// inks (the set's own when none are given). Null when the chart library
// refuses it. Each step is told on the information log.
std::shared_ptr<TChart> createMeasureChart(const TCgats& cgats, int meterType,
                                           const boost::shared_ptr<PrintDeviceInfo>& printDevice,
                                           const boost::shared_ptr<ProfileModel>& profile, int inkSet,
                                           const std::vector<int>& inkSetInks, const std::string& text1,
                                           const std::string& title, const std::string& chartName, bool optimumLayout,
                                           bool useMaximumGrid, bool chartOption);

// The parameters instances are made from.
class ChartDescription
{
public:
    ChartDescription() = default;
    ChartDescription(int meterType, boost::shared_ptr<PrintDeviceInfo> printDevice, int inkSet,
                     const std::string& text1, const std::string& title, const std::string& chartName,
                     bool optimumLayout, bool chartOption);

    // Empty on failure with the reason in errorText (cleared first). The
    // instance is the chart of the identity given, a chart printed before
    // made again, or of a new one when it is empty.
    boost::shared_ptr<ChartInstance> createInstance(const ChartCgatsPair& pair, std::string* errorText,
                                                    const std::string& chartId = std::string()) const;
    // An instance of a stored measurement layout; inkSetInks, when not
    // empty, must have as many inks as the layout and replaces its inks.
    static boost::shared_ptr<ChartInstance> fromLayout(const std::string& layoutName,
                                                       const std::vector<int>& inkSetInks, std::string* errorText);

    int meterType = 0;
    boost::shared_ptr<PrintDeviceInfo> printDevice;
    // When set, the chart's inks are the profile's.
    boost::shared_ptr<ProfileModel> profile;
    int inkSet = -1;
    std::vector<int> inkSetInks;
    std::string text1;
    std::string title;
    std::string chartName;
    bool optimumLayout = false;
    bool autoLayout = false;
    bool chartOption = false;
};

class ChartInstance
{
public:
    ChartInstance(const ChartDescription& description, boost::shared_ptr<TCgats> cgats,
                  boost::shared_ptr<TemporaryLayout> temporaryLayout, std::string chartId = std::string(),
                  std::shared_ptr<TChart> chartObject = nullptr);

    boost::shared_ptr<TCgats> cgats() const { return m_cgats; }
    boost::shared_ptr<TemporaryLayout> temporaryLayout() const { return m_temporaryLayout; }
    // The chart laid out when the instance was made.
    std::shared_ptr<TChart> chartObject() const { return m_chartObject; }
    std::string name() const { return m_description.chartName; }
    // The identity the print world knows the chart's sheets by.
    const std::string& chartId() const { return m_chartId; }
    const ChartDescription& description() const { return m_description; }
    bool writeOption() const { return m_writeOption; }
    void setWriteOption(bool writeOption) { m_writeOption = writeOption; }

    // The printed size of the chart in millimetres; false when the chart's
    // layout cannot be worked out.
    bool getSize(double& width, double& height) const;
    // Writes the chart's reference file and its printable page beside it
    // under fileName (the chart name when empty, with characters that a
    // file name cannot hold encoded); the printable files, or an empty list
    // with the reason in errorText.
    std::vector<std::string> write(const std::string& folder, const std::string& fileName,
                                   std::string* errorText) const;
    std::vector<std::string> writeToFolder(const std::string& folder, std::string* errorText) const
    {
        return write(folder, std::string(), errorText);
    }

private:
    ChartDescription m_description;
    boost::shared_ptr<TCgats> m_cgats;
    boost::shared_ptr<TemporaryLayout> m_temporaryLayout;
    std::shared_ptr<TChart> m_chartObject;
    std::string m_chartId;
    bool m_writeOption = false;
};
