// Preview of one chart page: padding, page slicing and the calls made.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

using chartdata_test::TempFolder;

namespace {

// Records what the preview hands to the page writer.
template <class W>
class RecordingLayout : public Io<W>
{
public:
    using Color = typename W::Color;
    using Io<W>::Io;
    // Keeps a copy of the page and draws nothing, so the tests see exactly the list that a real
    // writer would receive.
    void writePage(ChartParams&, std::vector<Color>& colors, int32_t index) override
    {
        pages.push_back(colors);
        indexes.push_back(index);
    }
    // Stores the sizes it was called with, then reverses the colours. The reversal makes it
    // visible in the recorded page that reordering ran before the page was written.
    void raiseNeighbourContrast(int32_t columns, std::vector<Color>& colors, std::vector<int32_t>& positions,
                                int32_t patchCount) override
    {
        reorderedWith = {columns, static_cast<int32_t>(colors.size()), static_cast<int32_t>(positions.size()),
                         patchCount};
        std::reverse(colors.begin(), colors.end());
    }
    std::vector<std::vector<Color>> pages;
    std::vector<int32_t> indexes;
    // Stays empty as long as reordering was not called, which is how the tests prove its absence.
    std::vector<int32_t> reorderedWith;
};

// Patch i has i percent cyan and no other ink, so a colour also tells its place in the file.
// Returns the path for refDataName.
std::string reference(const TempFolder& folder, int n)
{
    std::string text = "NUMBER_OF_SETS " + std::to_string(n)
                       + "\nBEGIN_DATA_FORMAT\nCMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + " 0 0 0\n";
    return folder.write("ref.it8", text + "END_DATA\n");
}

// Cyan byte of a 1..n percentage colour, 0 for the white padding.
int cyanOf(int percent) { return static_cast<int>(percent * 255 / 100.0 + 0.5); }

TEST(PreviewData, PadsToRowsOrPagesAndSlicesTheRequestedPage)
{
    struct Case
    {
        int colors;
        bool wholePages;
        int page;
        std::vector<int> cyanPercents;
    };
    // A page holds 4 columns by 3 rows, 12 patches. With 13 colours, padding to rows gives 16 and
    // leaves 4 for page 1, while padding to whole pages gives 24 and leaves 12. With 10 colours,
    // page 2 would start at 24, past the padded list, and comes out empty.
    const Case cases[] = {
        {10, false, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}},
        {10, true, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}},
        {13, false, 1, {13, 0, 0, 0}},
        {13, true, 1, {13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {10, false, 2, {}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        RecordingLayout<WriteCMYK> layout("");
        ChartParams params;
        params.refDataName = reference(folder, c.colors);
        params.autoLayout = c.wholePages;
        params.pages = {{0, 0, 4, 3}, {0, 0, 4, 3}, {0, 0, 4, 3}};
        layout.getPreviewData(params, c.page);
        // Even the empty page is handed to the writer once, so an empty slice is not treated as an
        // error.
        ASSERT_EQ(layout.pages.size(), 1u);
        // The writer gets -1 whichever page was asked for, not the page number.
        EXPECT_EQ(layout.indexes[0], -1);
        std::vector<int> cyan;
        for (const auto& colour : layout.pages[0])
            cyan.push_back(colour.C);
        std::vector<int> want;
        for (int p : c.cyanPercents)
            want.push_back(cyanOf(p));
        EXPECT_EQ(cyan, want) << c.colors << (c.wholePages ? " whole pages" : "") << " page " << c.page;
        EXPECT_TRUE(layout.reorderedWith.empty());
    }
}

TEST(PreviewData, ShorterLastPageAndReordering)
{
    TempFolder folder;
    RecordingLayout<WriteRGB> rgbLayout("");
    ChartParams params;
    params.refDataName =
        folder.write("rgb.it8", "NUMBER_OF_SETS 5\nBEGIN_DATA_FORMAT\nRGB_R RGB_G RGB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                "1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\nEND_DATA\n");
    // The pages hold 4 and 2 patches, so page 1 starts at the fifth colour and needs one white to
    // complete its row. RGB values are taken as they are, not as percentages.
    params.pages = {{0, 0, 2, 2}, {0, 0, 2, 1}};
    rgbLayout.getPreviewData(params, 1);
    ASSERT_EQ(rgbLayout.pages.size(), 1u);
    ASSERT_EQ(rgbLayout.pages[0].size(), 2u);
    EXPECT_EQ(rgbLayout.pages[0][0].R, 5);
    EXPECT_EQ(rgbLayout.pages[0][1].R, 255); // the writer's white

    RecordingLayout<WriteCMYK> layout("");
    params.refDataName = reference(folder, 4);
    params.pages = {{0, 0, 2, 2}};
    params.randomizedPatches = true;
    params.patchCount = 4;
    layout.getPreviewData(params, 0);
    // Columns, colours, positions and patch count, in the order recorded. After the reversal the
    // fourth colour comes first.
    EXPECT_EQ(layout.reorderedWith, (std::vector<int32_t>{2, 4, 4, 4}));
    EXPECT_EQ(layout.pages[0][0].C, cyanOf(4));
    // With the sorted reference chart the list is never reordered.
    RecordingLayout<WriteCMYK> sorted("");
    // randomizedPatches is still set here, so this shows that useRandomizedReference takes
    // precedence.
    params.useRandomizedReference = true;
    sorted.getPreviewData(params, 0);
    EXPECT_TRUE(sorted.reorderedWith.empty());
    EXPECT_EQ(sorted.pages[0][0].C, cyanOf(1));
}

TEST(PreviewData, FailuresAndTheEmptyLayout)
{
    TempFolder folder;
    RecordingLayout<WriteCMYK> layout("");
    ChartParams params;
    params.refDataName = reference(folder, 4);
    layout.getPreviewData(params, 0); // no page layout: traced only
    EXPECT_TRUE(layout.pages.empty());
    params.pages = {{0, 0, 2, 2}};
    // An index outside the page list throws, unlike a listed page that merely has no colours left.
    EXPECT_THROW(layout.getPreviewData(params, 1), std::out_of_range);
    EXPECT_THROW(layout.getPreviewData(params, -1), std::out_of_range);
    params.pages = {{0, 0, 0, 2}}; // a page without columns never pads
    EXPECT_THROW(layout.getPreviewData(params, 0), eColorCtrlErrors);
    params.pages = {{0, 0, 2, 2}};
    params.refDataName = folder.path("missing.it8");
    // The error is an enum value thrown as such, not a std::exception, so it has to be caught by
    // its own type.
    try {
        layout.getPreviewData(params, 0);
        FAIL();
    } catch (eColorCtrlErrors code) {
        EXPECT_EQ(code, eCannotOpenData);
    }
    // The same object served all the failing calls, so this shows that none of them got as far as
    // writing a page.
    EXPECT_TRUE(layout.pages.empty());
}

} // namespace
