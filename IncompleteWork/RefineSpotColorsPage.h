// The page ids of the refine-spot-colours wizard, one list for the wizard
// and its task records: a record of version 0 stored no page and resumes at
// the leading page of its method. The values are stored: never renumber.
#pragma once

// clang-format off
enum RefineSpotColorsPage {
    SelectSpotColorsPageId = 0,
    SelectStrategyPageId = 1,
    SelectRefiningMethodPageId = 2,
    RefineManuallyPageId = 3,
    // The visual method's own pages start here.
    FirstVariationPageId = 4,
    FirstMethodPageId = 105,
    ChooseVariationsPageId = 105,
    PrintVariationsPageId = 106,
    SelectBestVariationPageId = 107,
    RefineVisuallySummaryPageId = 108,
    SelectOutOfGamutColorsPageId = 109,
    ChooseNumberOfChartPagesPageId = 110,
    PrintTargetPageId = 111,
    // One page per page of the test chart, within the range.
    FirstMeasurePageId = 112,
    MeasurePageIdRange = 101,
    IterationResultPageId = 213,
    MeasureSampleSummaryPageId = 214,
    SummaryPageId = 215
};
// clang-format on
