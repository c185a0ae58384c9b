#pragma once
// Page gathering of the layouts that always write one vector document: the
// page-by-page calls of the raster output mode are collected until the last
// page arrives, so every page still lands in a single document (under the
// first page's file name) instead of one broken document per page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"

template <class Color>
class OneDocumentPages
{
public:
    struct Ready
    {
        std::vector<Color> colours;
        std::string documentName;
    };

    // The colours and document name to draw every page with, or nothing while
    // further pages are to come. A page index below 0 means the caller hands
    // the whole chart at once.
    std::optional<Ready> take(const ChartParams& params, const std::vector<Color>& colours, int32_t pageIndex)
    {
        if (pageIndex < 0) {
            reset();
            return Ready{colours, params.chartName};
        }
        if (pageIndex == 0) {
            reset();
            documentName_ = params.chartName;
        } else if (pageIndex != nextPage_) {
            reset();
            throw std::out_of_range("page of a one-document chart out of order");
        }
        pending_.insert(pending_.end(), colours.begin(), colours.end());
        nextPage_ = pageIndex + 1;
        if (static_cast<std::size_t>(nextPage_) < params.pages.size())
            return std::nullopt;
        Ready ready{std::move(pending_), std::move(documentName_)};
        reset();
        return ready;
    }

    bool waiting() const { return nextPage_ > 0; }

private:
    void reset()
    {
        pending_.clear();
        documentName_.clear();
        nextPage_ = 0;
    }

    std::vector<Color> pending_;
    std::string documentName_;
    int32_t nextPage_ = 0;
};
