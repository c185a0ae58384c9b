// MakeChartDocument <reference.it8> <page.pdf>: draws the chart of a CGATS
// reference file as one vector document for the given page size in
// millimetres (A4 by default), patches in the file's order. The reference
// file is left as it is, so it can stand beside the page and tell what the
// page shows. Exit status 0 when the document stands, 1 on any failure.
#include "RirAreviLib/frontend/ChartSession.h"
#include "RirAreviLib/VynChartInterface.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: MakeChartDocument <reference.it8> <page.pdf> [<width mm> <height mm>]\n");
        return 2;
    }
    const std::string reference = argv[1];
    const fs::path page = argv[2];
    const double width = argc == 5 ? std::atof(argv[3]) : 210.0;
    const double height = argc == 5 ? std::atof(argv[4]) : 297.0;
    try {
        ChartSession session;
        if (!session.selectInstrument(IdDTP41, "", ColorModeCMYK))
            return 1;
        session.setQualityMode(0);
        session.setPageWidth(width);
        session.setPageHeight(height);
        session.setReferenceData(reference);
        // One vector document rather than raster pages.
        session.setOutputMode(0);
        if (session.initChartParams() != 0)
            return 1;
        session.setChartName(page.string());
        session.setRandomizedPatches(false);
        session.applyParams();
        if (session.writeChart() != 0)
            return 1;
    } catch (...) {
        std::fprintf(stderr, "MakeChartDocument: could not draw %s\n", reference.c_str());
        return 1;
    }
    // The writer's page preview is not part of the document.
    std::error_code ignored;
    fs::remove(fs::path(page).replace_extension(".jpg"), ignored);
    if (!fs::is_regular_file(page)) {
        std::fprintf(stderr, "MakeChartDocument: %s was not written\n", page.string().c_str());
        return 1;
    }
    return 0;
}
