// The ICColor page: a gapless patch grid between a small and a large black
// position bar, the colours running down the columns. The instrument's
// charts are always vector documents, also in raster output, where the
// chart writer's pages are gathered into one document.
#include <algorithm>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/pages/PageFrame.h"
#include "RirAreviLib/documents/PdfDocument.h"

namespace {

// One page of the document: its layout and the colours it shows.
template <class Color>
struct ICColorPageJob
{
    // Index into params.pages, which can differ from the page's position in the document: a raster
    // page drawn alone may use layout 2 and still be the document's first page.
    std::size_t layout;
    std::vector<Color> colours;
};

} // namespace

// Works in three steps: gather one job per page, pad and arrange each job's colours, then draw all
// jobs into a single document. The caller's list is replaced at the end by the arranged colours.
template <class W>
void ICColor<W>::writePage(ChartParams& params, std::vector<typename W::Color>& colours, int32_t pageIndex)
{
    using Color = typename W::Color;
    using page_frame::extent;
    using page_frame::tenths;
    if (page_frame::emptyListTraced(colours.size(), "ICColor/writePage: %s"))
        return;
    // The drawing below reads params.pages.front() without a further check.
    if (params.pages.empty())
        throw std::out_of_range("writePage: chart without page layouts");

    std::vector<ICColorPageJob<Color>> jobs;
    std::string name = params.chartName;
    // Stays true unless a raster case below has filled the jobs itself. It also decides at the end
    // whether the caller gets one page's list back or all of them joined.
    bool eachPageFromList = true;
    if (!page_frame::isVectorOutput(params)) {
        switch (collectedPages.add(params, colours, pageIndex)) {
        // No document is made yet; the pages wait in collectedPages for a later call.
        case page_frame::CollectedState::Pending: return;
        case page_frame::CollectedState::Complete:
            // Collected page i is paired with layout i. The lists are copied and the name is read
            // before clear(), which ends the collection so that the next chart starts with an
            // empty one.
            for (std::size_t i = 0; i < collectedPages.pages().size(); ++i)
                jobs.push_back({i, collectedPages.pages()[i]});
            name = collectedPages.firstName();
            collectedPages.clear();
            eachPageFromList = false;
            break;
        case page_frame::CollectedState::Alone:
            // An index outside the layouts adds no job and leaves the flag set, so the list is
            // then shared out over all layouts as in vector output.
            if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < params.pages.size()) {
                jobs.push_back({static_cast<std::size_t>(pageIndex), colours});
                eachPageFromList = false;
            }
            break;
        }
    }
    if (eachPageFromList) {
        // Each layout takes the next page's worth of colours; the last takes the rest.
        std::size_t next = 0;
        for (std::size_t i = 0; i < params.pages.size(); ++i) {
            const PageLayout& layout = params.pages[i];
            // Negative counts are raised to 0 first; cast directly to size_t they would become
            // huge.
            const std::size_t cells = static_cast<std::size_t>(std::max(layout.rows, 0))
                                      * static_cast<std::size_t>(std::max(layout.columns, 0));
            // With two layouts of 100 cells, 250 colours split into 0-99 and 100-249, while 60
            // colours all go to the first layout and leave the second an empty list.
            const std::size_t end =
                i + 1 == params.pages.size() ? colours.size() : std::min(colours.size(), next + cells);
            jobs.push_back({i, std::vector<Color>(colours.begin() + static_cast<std::ptrdiff_t>(std::min(next, end)),
                                                  colours.begin() + static_cast<std::ptrdiff_t>(end))});
            next = end;
        }
    }
    // A later page's empty places are paper, as on the first page; the first
    // page's list must fill its grid.
    for (auto& job : jobs) {
        const PageLayout& layout = params.pages.at(job.layout);
        if (job.layout > 0) {
            const std::size_t cells = static_cast<std::size_t>(std::max(layout.rows, 0))
                                      * static_cast<std::size_t>(std::max(layout.columns, 0));
            // Only fills up: a list longer than its grid keeps its surplus. The padding must come
            // before the arranging, which works on the finished list.
            while (job.colours.size() < cells)
                job.colours.push_back(whiteColor<W>());
        }
        arrangeByColumns(layout, job.colours);
    }

    const int32_t T = tenths(params.marginTop), L = tenths(params.marginLeft);
    const int32_t PH = tenths(params.patchSizeY), PW = tenths(params.patchSizeX);
    // The first layout sets the page size for every page of the document, and its column count
    // sets the length of both bars.
    const int32_t CW = tenths(params.pages.front().chartWidth), CH = tenths(params.pages.front().chartHeight);
    const int64_t C0 = params.pages.front().columns;
    const int32_t smallBar = tenths(frameWidths[0]), largeBar = tenths(frameWidths[1]);
    const int32_t inset = tenths(frameWidths[2]), distance = tenths(frameWidths[3]);
    const Color black = blackColor<W>();
    // The bars are shortened by the inset at both ends: 10 columns of 60 with an inset of 5 give
    // 590, starting 5 right of the grid's edge.
    const uint32_t barWidth = extent(static_cast<int32_t>(C0 * PW - 2 * inset));
    const int64_t gridTop = int64_t{T} + smallBar + distance;

    PdfDocument<W> document(params);
    for (std::size_t p = 0; p < jobs.size(); ++p) {
        const PageLayout& layout = params.pages.at(jobs[p].layout);
        const std::vector<Color>& arranged = jobs[p].colours;
        document.newPage(extent(CW), extent(CH), -17);
        document.fillRectNoFlag(ChartPoint(L + inset, T), barWidth, extent(smallBar), black);
        for (int64_t j = 0; j < layout.rows; ++j) {
            for (int64_t c = 0; c < layout.columns; ++c) {
                const ChartPoint origin(static_cast<int32_t>(L + c * PW), static_cast<int32_t>(gridTop + j * PH));
                // The arranged list is read row by row. at() throws std::out_of_range if the list
                // is shorter than the grid, so no document is saved in that case.
                document.fillRect(origin, extent(PW), extent(PH),
                                  arranged.at(static_cast<std::size_t>(j * layout.columns + c)));
            }
        }
        // Uses this page's own row count, so the large bar keeps the same distance below the grid
        // on a page with fewer rows.
        const int64_t largeTop = gridTop + int64_t{layout.rows} * PH + distance;
        document.fillRectNoFlag(ChartPoint(L + inset, static_cast<int32_t>(largeTop)), barWidth, extent(largeBar),
                                black);
        document.writeJpegPreview(name, static_cast<int32_t>(p), static_cast<int32_t>(params.pages.size()));
    }
    document.save(name);

    // The jobs are done with: their lists move into the caller's.
    if (!eachPageFromList) {
        // Only the last job's list goes back, in its arranged order and with any white padding.
        colours = std::move(jobs.back().colours);
        return;
    }
    // Counted from the jobs because padding can make the result longer than the list that came in.
    std::size_t total = 0;
    for (const auto& job : jobs)
        total += job.colours.size();
    std::vector<Color> result;
    result.reserve(total);
    for (auto& job : jobs)
        for (Color& c : job.colours)
            result.push_back(std::move(c));
    colours = std::move(result);
}

#define RIRAREVI_INSTANTIATE_ICCOLOR_PAGE(W)                                                                           \
    template void ICColor<W>::writePage(ChartParams&, std::vector<typename W::Color>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_ICCOLOR_PAGE)
