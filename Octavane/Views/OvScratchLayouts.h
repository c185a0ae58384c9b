// Chart layouts for the measurement view made from the charts of data sets:
// each chart is written to a scratch folder of its own that lives as long
// as this object, and the file's path serves as the layout's name (the
// view's patch models read a layout from a chart file as well as from the
// database).
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class QTemporaryDir;
class TCgats;

class OvScratchLayouts
{
public:
    OvScratchLayouts();
    ~OvScratchLayouts();
    OvScratchLayouts(const OvScratchLayouts&) = delete;
    OvScratchLayouts& operator=(const OvScratchLayouts&) = delete;

    // The layout of the chart as it is now; "" for no chart or when it
    // cannot be written.
    std::string layoutNameOf(const boost::shared_ptr<TCgats>& chart);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_next = 0;
};
