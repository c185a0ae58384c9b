// Which kind of chart layout a CGATS chart records. The kernel library
// marks the layouts of the maker's own charts, whose layout information
// names columns before rows, with an instrument value of 1 in the layout
// keywords that TCgats::AddLayoutInfo writes.
#pragma once

class TCgats;

// True when the chart's recorded layout is one of the maker's own (the
// LAYOUT_INSTRUMENT keyword holds 1); false without layout information.
bool TCgatsIsVantrelLayout(const TCgats& chart);
