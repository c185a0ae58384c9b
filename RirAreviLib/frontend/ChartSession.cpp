// The chart session's operations over the front-end functions.
#include "RirAreviLib/frontend/ChartSession.h"

ChartSession::~ChartSession() { destroyChart(); }

bool ChartSession::selectInstrument(int32_t instrumentId, const std::string& name, int32_t colorMode)
{
    if (chart) {
        DestroyRirArevi(&chart, history.current().colorMode);
        chart = nullptr;
        history.reset();
    }
    history.current() = ChartParams(colorMode);
    history.current().instrumentId = instrumentId;
    CreateRirArevi(instrumentId, name.c_str(), &chart, colorMode);
    return chart != nullptr;
}

void ChartSession::destroyChart() { DestroyRirArevi(&chart, history.current().colorMode); }

void ChartSession::setReferenceData(const std::string& path)
{
    history.commit();
    history.entry(0).refDataName = path;
    // The file is read again at the next initialisation, as it may have changed.
    history.entry(0).reference.reset();
}

void ChartSession::setChartId(const std::string& id)
{
    history.commit();
    history.entry(0).chartId = id;
}

template <class F>
int ChartSession::undoable(F&& change)
{
    history.push();
    change(history.current());
    return applyParams();
}

int ChartSession::setMarginTop(double v)
{
    return undoable([v](ChartParams& p) { p.marginTop = v; });
}
int ChartSession::setMarginLeft(double v)
{
    return undoable([v](ChartParams& p) { p.marginLeft = v; });
}
int ChartSession::setMarginBottom(double v)
{
    return undoable([v](ChartParams& p) { p.marginBottom = v; });
}
int ChartSession::setMarginRight(double v)
{
    return undoable([v](ChartParams& p) { p.marginRight = v; });
}
int ChartSession::setPatchSizeY(double v)
{
    return undoable([v](ChartParams& p) { p.patchSizeY = v; });
}
int ChartSession::setPatchSizeX(double v)
{
    return undoable([v](ChartParams& p) { p.patchSizeX = v; });
}
int ChartSession::setGapSizeY(double v)
{
    return undoable([v](ChartParams& p) { p.gapSizeY = v; });
}
int ChartSession::setGapSizeX(double v)
{
    return undoable([v](ChartParams& p) { p.gapSizeX = v; });
}
int ChartSession::setColumns(int32_t v)
{
    return undoable([v](ChartParams& p) {
        if (!p.pages.empty())
            p.pages[0].columns = v;
    });
}
void ChartSession::setRandomizedPatches(bool v)
{
    undoable([v](ChartParams& p) { p.randomizedPatches = v; });
}

int ChartSession::applyParams()
{
    if (history.currentIndex() == 0)
        return 0;
    return SetChartParams(&chart, history.previous(), history.current());
}

int ChartSession::initChartParams()
{
    const int r = InitChartParams(&chart, history.current());
    if (r == 0)
        history.commit();
    return r;
}

int ChartSession::writeChart() { return WriteChart(&chart, history.current()); }

int ChartSession::preview(void* previewRecord, int32_t pageIndex)
{
    history.push();
    history.current().previewData = previewRecord;
    applyParams();
    return GetPreviewData(&chart, history.current(), pageIndex);
}

int ChartSession::rowsOfFirstPage() const
{
    const auto& p = history.current().pages;
    return p.empty() ? 0 : p[0].rows;
}
int ChartSession::columnsOfFirstPage() const
{
    const auto& p = history.current().pages;
    return p.empty() ? 0 : p[0].columns;
}
int ChartSession::numberOfPages() const { return static_cast<int>(history.current().pages.size()); }
double ChartSession::firstPageHeight() const
{
    const auto& p = history.current().pages;
    return p.empty() ? 0 : p[0].chartHeight;
}
double ChartSession::firstPageWidth() const
{
    const auto& p = history.current().pages;
    return p.empty() ? 0 : p[0].chartWidth;
}

int ChartSession::pageSizeInfo(PageSizeInfo& out) { return GetPageSizeInfo(&chart, out, history.current()); }
int ChartSession::patchSizeInfo(PatchSizeInfo& out)
{
    return GetPatchSizeInfo(&chart, out, history.current().colorMode);
}
int ChartSession::gapSizeInfo(GapSizeInfo& out) { return GetGapSizeInfo(&chart, history.current(), out); }
int ChartSession::marginInfo(MarginInfo& a, MarginInfo& b, MarginInfo& c)
{
    return GetMarginInfo(&chart, a, b, c, history.current());
}
