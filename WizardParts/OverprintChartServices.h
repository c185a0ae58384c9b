// What the select-profile-layout page needs of the layouts code: the dialog
// that creates an overprint chart, writing a chart's PDF files and saving a
// chart as PDF. The layouts module installs them at start-up; while none
// are installed the page offers nothing of them.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class LayoutModel;
class QWidget;

struct OverprintChartServices
{
    // Runs the create-overprint-chart dialog modally for the ink set and its
    // inks; true when accepted, with the new chart's name (UTF-8).
    std::function<bool(QWidget* parent, int inkSet, const std::vector<TCMS::InkSetInk>& inks, std::string& chartName)>
        createOverprintChart;
    // Writes the layout's chart as PDF files into the folder, records them
    // with the layout and returns their paths; empty (after telling the
    // user) on failure.
    std::function<std::vector<std::string>(QWidget* parent, const boost::shared_ptr<LayoutModel>& layout,
                                           const std::vector<TCMS::InkSetInk>& inks, const std::string& folder)>
        createChartPdfFiles;
    // Asks for a PDF file name (the suffix appended to the suggestion) and
    // writes the chart there, reporting its own errors.
    std::function<void(QWidget* parent, const boost::shared_ptr<LayoutModel>& layout,
                       const std::vector<TCMS::InkSetInk>& inks, const std::string& nameSuffix)>
        saveChartAsPdf;
};

void setOverprintChartServices(const OverprintChartServices& services);
const OverprintChartServices& overprintChartServices();
