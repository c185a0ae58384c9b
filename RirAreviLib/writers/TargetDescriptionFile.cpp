// The IT8.7/3 target description: sheet size and margins, the patch grid,
// two alignment marks and the measurement script, in mm with three decimals.
// Separators (tab or blank) differ by line and are part of the format.
#include <stdexcept>

#include "RirAreviLib/writers/DescriptionFiles.h"
#include "RirAreviLib/writers/DescriptionLines.h"

namespace {
std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
} // namespace

std::string targetDescriptionText(const ChartParams& params)
{
    // Checked before any line, so a chart without pages leaves no partial file.
    if (params.pages.empty())
        throw std::out_of_range("target description: no page layout");
    const PageLayout& first = params.pages.front();
    const auto f = [](double v) { return formatFixed3(v); };

    DescriptionLines out;
    out.line("IT8.7/3");
    (out << "DESCRIPTOR\t" << quoted(targetDescriptor(params.chartName))).end();
    (out << "SAMPLE_BACKING\t" << quoted("white")).end();
    out.line("FORMAT_UNITS\t001.000");
    out.line("FORMAT_VERSION\t1.00");
    out.line("BEGIN_TARGET_FORMAT");
    (out << "\t"
         << "NUMBER_OF_FIELDS " << 2)
        .end();
    (out << "\t"
         << "BEGIN_DATA_FORMAT")
        .end();
    out.line("\t\tSHEET_LENGTH\tSHEET_WIDTH");
    out.line("\tEND_DATA_FORMAT");
    out.line("\tNUMBER_OF_SETS\t1");
    out.line("\tBEGIN_DATA");
    (out << "\t\t" << f(first.chartHeight) << " " << f(first.chartWidth)).end();
    out.line("\tEND_DATA");
    out.line("\tBEGIN_SHEET_FORMAT");
    out.line("\t\tNUMBER_OF_FIELDS 4");
    out.line("\t\tBEGIN_DATA_FORMAT");
    out.line("\t\t\tTOP_MARGIN LEFT_MARGIN BOTTOM_MARGIN RIGHT_MARGIN");
    out.line("\t\tEND_DATA_FORMAT");
    out.line("\t\tNUMBER_OF_SETS\t1");
    out.line("\t\tBEGIN_DATA");
    (out << "\t\t\t" << f(params.marginTop) << " " << f(params.marginLeft) << " " << f(params.marginBottom) << " "
         << f(params.marginRight))
        .end();
    out.line("\t\tEND_DATA");
    out.line("\t\tBEGIN_GRID_FORMAT");
    out.line("\t\t\tNUMBER_OF_FIELDS 9");
    out.line("\t\t\tBEGIN_DATA_FORMAT");
    out.line("\t\t\t\tTOP_GRID LEFT_GRID NUM_ROWS NUM_COLS PATCH_HEIGHT PATCH_WIDTH STRIP_GAP PATCH_GAP XR_NAME");
    out.line("\t\t\tEND_DATA_FORMAT");
    out.line("\t\t\tNUMBER_OF_SETS\t1");
    out.line("\t\t\tBEGIN_DATA");
    (out << "\t\t\t\t" << f(params.marginTop) << " " << f(params.marginLeft + params.patchSizeX) << " " << first.rows
         << " " << first.columns << " " << f(params.patchSizeY) << " " << f(params.patchSizeX) << " "
         << f(params.gapSizeX) << " " << f(params.gapSizeY) << " " << quoted("P1"))
        .end();
    out.line("\t\t\tEND_DATA");
    out.line("\t\tEND_GRID_FORMAT");
    out.line("\t\tBEGIN_ALIGNMENT_FORMAT");
    out.line("\t\t\tNUMBER_OF_FIELDS 6");
    out.line("\t\t\tBEGIN_DATA_FORMAT");
    out.line("\t\t\t\tALIGNMENT_TYPE TOP_ALIGNMENT LEFT_ALIGNMENT ALIGNMENT_HEIGHT ALIGNMENT_WIDTH XR_NAME");
    out.line("\t\t\tEND_DATA_FORMAT");
    out.line("\t\t\tNUMBER_OF_SETS 2");
    out.line("\t\t\tBEGIN_DATA");
    (out << "\t\t\t\t" << quoted("PATCH_BAR") << " " << f(params.marginTop) << " " << f(params.marginLeft) << " "
         << f(params.patchSizeY) << " " << f(params.patchSizeX) << " " << quoted("LeftMark11mm"))
        .end();
    (out << "\t\t\t\t" << quoted("PATCH_BAR") << " " << f(params.marginTop) << " "
         << f(first.chartWidth - params.marginRight - params.patchSizeX) << " " << f(params.patchSizeY) << " "
         << f(params.patchSizeX) << " " << quoted("RightMark11mm") << " ")
        .end();
    out.line("\t\t\tEND_DATA");
    out.line("\t\tEND_ALIGNMENT_FORMAT");
    out.line("\t\tBEGIN_BARCODE_FORMAT");
    out.line("\t\t\tNUMBER_OF_FIELDS 6");
    out.line("\t\t\tBEGIN_DATA_FORMAT");
    out.line("\t\t\t\tBARCODE_TYPE TOP_BARCODE LEFT_BARCODE BARCODE_HEIGHT BARCODE_WIDTH XR_NAME");
    out.line("\t\t\tEND_DATA_FORMAT");
    out.line("\t\t\tNUMBER_OF_SETS 0");
    out.line("\t\t\tBEGIN_DATA");
    out.line("\t\t\tEND_DATA");
    out.line("\t\tEND_BARCODE_FORMAT");
    out.line("\tEND_SHEET_FORMAT");
    out.line("END_TARGET_FORMAT");
    out.line("BEGIN_REPORTING_FORMAT");
    (out << "\tREPORT_STYLE" << quoted("")).end();
    out.line("\tNUMBER_OF_FIELDS 0");
    out.line("\tBEGIN_DATA_FORMAT");
    out.end();
    out.line("\tEND_DATA_FORMAT");
    out.line("END_REPORTING_FORMAT");
    out.line("BEGIN_MEASUREMENT_SCRIPT");
    (out << "\tAlignOnMarks " << quoted("LeftMark11mm") << " " << quoted("RightMark11mm")).end();
    (out << "\tScanGridAlign " << quoted("P1")).end();
    out.line("END_MEASUREMENT_SCRIPT");
    out.end();
    return out.take();
}
