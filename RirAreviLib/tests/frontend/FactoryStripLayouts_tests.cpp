// The factory's objects for the strip and mark layouts: made through the front
// end, they draw their pages in every writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/tests/support/StripLayoutSupport.h"

using namespace strip_test;

// The factory's objects for every identifier of these layouts draw their
// pages in every writer.
TEST(StripLayouts, FactoryObjectsDrawTheirPages)
{
    const int32_t ids[] = {5, 11, 13, 15, 20, 28, 31, 32, 33, 34, 35, 36};
    for (int32_t id : ids) {
        for (int32_t mode : {0, 1, 2, 3, 4, 5, 104}) {
            SCOPED_TRACE("id " + std::to_string(id) + ", mode " + std::to_string(mode));
            ScopedPageTables tables;
            ChartInstrument* made = nullptr;
            CreateRirArevi(id, "factory", &made, mode);
            ASSERT_NE(made, nullptr);
            Chart chart = kLayouts[0].chart;
            for (const LayoutCase& l : kLayouts)
                if (l.id == id)
                    chart = l.chart;
            chart.pages = {{70.0, 200.0, 3, 2}};
            withWriterForMode(mode, [&](auto writer) {
                using W = decltype(writer);
                auto* layout = dynamic_cast<MeasureInstrument<W>*>(made);
                ASSERT_NE(layout, nullptr);
                ChartParams params = chartParams(chart, 0, id);
                std::vector<typename W::Color> colours(6, blackColor<W>());
                EXPECT_NO_THROW(layout->writePage(params, colours, -1));
            });
            EXPECT_EQ(countOf("newPage"), 1);
            EXPECT_EQ(countOf("save"), 1);
            EXPECT_GE(countOf("fillRect"), 6);
            DestroyRirArevi(&made, mode);
            EXPECT_EQ(made, nullptr);
        }
    }
}
