// Front-end functions: handle check, colour-mode dispatch and the error guard
// that turns every exception into the function's code.
#include "RirAreviLib/frontend/RirArevi.h"

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/ChartReference.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/ReferenceColorModes.h"

namespace {

// format names the unit and the function: "RirArevi/WriteChart: %s", one of
// this file's fixed texts, handed to the sink as it stands.
void trace(const char* format, int code)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    traceMessage(format, 0, 0, GetColorCtrlErrorText(code));
#pragma GCC diagnostic pop
}

// Runs op on the instrument as MeasureInstrument<W> of the mode's writer.
// A library code or any other exception destroys the object and empties the
// handle: the object may be half-changed and nothing else owns it.
template <class Op>
int dispatch(ChartHandle chart, int32_t colorMode, const char* format, int ownCode, Op&& op)
{
    if (!chart || !*chart) {
        trace(format, eInvalidMeasurementHandle);
        return eInvalidMeasurementHandle;
    }
    if (!isChartColorMode(colorMode))
        return 0;
    try {
        bool matched = false;
        withWriterForMode(colorMode, [&](auto w) {
            using W = decltype(w);
            if (auto* inst = dynamic_cast<MeasureInstrument<W>*>(*chart)) {
                matched = true;
                op(*inst);
            }
        });
        // A record whose colour mode names another writer than the object's
        // cannot be served by it.
        if (!matched) {
            trace(format, eInvalidMeasurementHandle);
            return eInvalidMeasurementHandle;
        }
    } catch (eColorCtrlErrors code) {
        delete *chart;
        *chart = nullptr;
        trace(format, code);
        return code;
    } catch (...) {
        delete *chart;
        *chart = nullptr;
        trace(format, ownCode);
        return ownCode;
    }
    return 0;
}

// Reads the chart's reference once, for every later stage of the chart. A
// file that cannot be read is left to the stage that needs it, which reports
// it as it always has (a warm-up page needs none).
void readReference(ChartParams& params)
{
    if (params.refDataName.empty() || (params.reference && params.reference->path() == params.refDataName))
        return;
    try {
        params.reference = ChartReference::read(params.refDataName);
    } catch (...) {
        params.reference.reset();
    }
}

template <size_t N>
void copyOut(double (&dst)[N], const double (&src)[N])
{
    for (size_t i = 0; i < N; ++i)
        dst[i] = src[i];
}

} // namespace

void DestroyRirArevi(ChartHandle chart, int32_t)
{
    if (!chart)
        return;
    try {
        delete *chart;
    } catch (...) {
        trace("RirArevi/DestroyRirArevi: %s", eInvalidDestroyRirArevi);
    }
    *chart = nullptr;
}

int InitChartParams(ChartHandle chart, ChartParams& params)
{
    return dispatch(chart, params.colorMode, "RirArevi/InitChartParams: %s", eInvalidInitChartParams, [&](auto& inst) {
        params.autoLayout = true;
        readReference(params);
        inst.initChartParams(params);
    });
}

int SetChartParams(ChartHandle chart, ChartParams& previous, ChartParams& current)
{
    return dispatch(chart, current.colorMode, "RirArevi/SetChartParams: %s", eInvalidSetChartParams,
                    [&](auto& inst) { inst.setChartParams(previous, current); });
}

int WriteChart(ChartHandle chart, ChartParams& params)
{
    if (chart && *chart && params.chartName.empty()) {
        trace("RirArevi/WriteChart: %s", eInvalidChartName);
        return eInvalidChartName;
    }
    return dispatch(chart, params.colorMode, "RirArevi/WriteChart: %s", eInvalidWriteChart,
                    [&](auto& inst) { inst.writeChart(params); });
}

int GetPreviewData(ChartHandle chart, ChartParams& params, int32_t pageIndex)
{
    return dispatch(chart, params.colorMode, "RirArevi/GetPreviewData: %s", eInvalidGetPreviewData, [&](auto& inst) {
        params.previewRequested = 1;
        inst.getPreviewData(params, pageIndex);
    });
}

int GetPageSizeInfo(ChartHandle chart, PageSizeInfo& out, ChartParams& params)
{
    return dispatch(chart, params.colorMode, "RirArevi/GetPageSizeInfo: %s", eInvalidPageSize,
                    [&](auto& inst) { copyOut(out.v, inst.getPageSizeInfo(params).v); });
}

int GetPatchSizeInfo(ChartHandle chart, PatchSizeInfo& out, int32_t colorMode)
{
    return dispatch(chart, colorMode, "RirArevi/GetPatchSizeInfo: %s", eInvalidSetPatchInfo,
                    [&](auto& inst) { copyOut(out.v, inst.getPatchSizeInfo().v); });
}

int GetGapSizeInfo(ChartHandle chart, ChartParams& params, GapSizeInfo& out)
{
    return dispatch(chart, params.colorMode, "RirArevi/GetGapSizeInfo: %s", eInvalidSetGapSizeInfo, [&](auto& inst) {
        ChartParams defaults;
        copyOut(out.v, inst.getGapSizeInfo(defaults).v);
    });
}

int GetMarginInfo(ChartHandle chart, MarginInfo& first, MarginInfo& second, MarginInfo& third, ChartParams& params)
{
    return dispatch(chart, params.colorMode, "RirArevi/GetMarginInfo: %s", eInvalidSetMarginInfo,
                    [&](auto& inst) { inst.getMarginInfo(first, second, third, params); });
}

int GetColorModes(const std::string& referencePath, ColorModeSet& out)
{
    for (auto& f : out.flags)
        f = 0;
    try {
        auto reference = std::make_unique<IT8Data>();
        reference->readFile(referencePath.c_str());
        ColorModeSet found;
        detectColorModeFlags(*reference, found.flags);
        out = found;
    } catch (eColorCtrlErrors code) {
        trace("RirArevi/GetColorModes: %s", code);
        return code;
    } catch (...) {
        trace("RirArevi/GetColorModes: %s", eInvalidGetColorMode);
        return eInvalidGetColorMode;
    }
    return 0;
}
