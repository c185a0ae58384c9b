// The PDF files an overprint chart is printed from: generating them into a
// folder (recorded with the layout) and saving them under a name the user
// picks, generating them first when the layout has none yet.
#pragma once

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class QWidget;

// An empty ink list stands for the inks of the layout's ink set; otherwise
// it must hold as many inks as that ink set. The written paths in page
// order, empty (after telling the user) when nothing was written.
std::vector<std::string> createChartPdfFiles(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& layout,
                                             const std::vector<TCMS::InkSetInk>& inks, const std::string& folder);

// Asks for the target (the suffix appended to the proposed name) and copies
// the layout's PDF files there, one per page. A null layout does nothing.
void saveChartAsPdf(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& layout,
                    const std::vector<TCMS::InkSetInk>& inks, const std::string& suffix);

// The file name of page index (from 0) of a chart of pageCount files.
std::string chartPdfTargetName(const std::string& baseName, std::size_t index, std::size_t pageCount);
