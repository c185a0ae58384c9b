#pragma once
// A chart's reference file, read and parsed once when the chart is set up
// and handed to every stage that needs its colours, keywords or header: the
// layout, the preview, the sort match and the chart writer. Immutable once
// read, so copies of the parameter record share it.
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/cgats/IT8Data.h"

struct ChartParams;

class ChartReference
{
public:
    // Reads the file once (throws eCannotOpenData when it cannot be read,
    // and what IT8Data::readFile throws for a malformed file).
    static std::shared_ptr<const ChartReference> read(const std::string& path);

    const std::string& path() const { return path_; }
    const IT8Data& data() const { return data_; }
    // The file's header as IT8Data::readHeader gives it.
    const std::string& header() const { return header_; }
    const std::vector<std::string>& headerValueLines() const { return headerValueLines_; }

    template <class Writer>
    std::vector<typename Writer::Value> colors() const
    {
        std::vector<typename Writer::Value> list;
        data_.referenceColors<Writer>(list);
        return list;
    }

private:
    ChartReference() = default;

    std::string path_;
    IT8Data data_;
    std::string header_;
    std::vector<std::string> headerValueLines_;
};

// The reference of params.refDataName: the one the front end read, or, for a
// stage called without the front end, the file read now.
std::shared_ptr<const ChartReference> chartReference(const ChartParams& params);
