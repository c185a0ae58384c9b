#pragma once
// Pages of a raster chart collected call by call by a layout that writes
// only vector documents: the chart writer hands it one page per call, and
// the whole chart must still become one document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"

namespace page_frame {

// The pages of a raster chart that a layout writing only vector documents
// collects call by call, so that the whole chart becomes one document under
// the first page's file name when the last page arrives.
enum class CollectedState {
    Pending,  // more pages of the chart are to come
    Complete, // pages() holds every page of the chart
    Alone,    // not the next page of a chart (or no page at all): draw it by itself
};

template <class Color>
class CollectedPages
{
public:
    CollectedState add(const ChartParams& params, const std::vector<Color>& colours, int32_t pageIndex)
    {
        const int64_t layouts = static_cast<int64_t>(params.pages.size());
        if (pageIndex < 0 || pageIndex >= layouts
            || (pageIndex != 0 && static_cast<std::size_t>(pageIndex) != pages_.size())) {
            clear();
            return CollectedState::Alone;
        }
        if (pageIndex == 0) {
            clear();
            firstName_ = params.chartName;
        }
        pages_.push_back(colours);
        return static_cast<int64_t>(pages_.size()) == layouts ? CollectedState::Complete : CollectedState::Pending;
    }
    const std::vector<std::vector<Color>>& pages() const { return pages_; }
    const std::string& firstName() const { return firstName_; }
    void clear()
    {
        pages_.clear();
        firstName_.clear();
    }

private:
    std::vector<std::vector<Color>> pages_;
    std::string firstName_;
};

} // namespace page_frame
