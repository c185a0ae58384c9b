// The printable measurement chart of a layout CGATS: its patches laid out
// in the CGATS's rows and columns of its patch size for an instrument type.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ProfileModel;
class TCgats;
struct TChart;

// The page a chart is made for; without one the page is 1000 x 1000 mm.
struct MeasurementChartPage
{
    double width = 1000.0;
    double height = 1000.0;
};

// Null when the instrument type is unknown, the CGATS holds no layout or
// no patches, or the grid does not suit the instrument (the reason on the
// error stream). withGaps goes to the chart library; fitToPage recomputes
// rows and columns as the most the page takes; the profile and the inks
// name the chart's inks, the texts title it.
boost::shared_ptr<TChart> createMeasurementChart(const TCgats& layout, int meterType,
                                                 const boost::shared_ptr<MeasurementChartPage>& page,
                                                 const boost::shared_ptr<ProfileModel>& profile,
                                                 const std::vector<TCMS::InkSetInk>& inks, const std::string& text,
                                                 const std::string& title, const std::string& secondText, int withGaps,
                                                 bool fitToPage, char option);
