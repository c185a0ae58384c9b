// The PDF ink reader at its bounds: hostile files made here, each refused
// by name, and the valid file just inside each bound read.
#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueChartShared/PdfInks.h"
#include "Imported/HueChartShared/tests/HostilePdf.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hostilepdf::RawPdf;

class PdfInksBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir =
            fs::path(ZQ_BIN_DIR) / "PdfInksBounds" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path file(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    // The ink names the reader gives, or its reason when it refuses.
    static std::vector<std::string> names(const fs::path& path, std::string& refusal,
                                          const huechart::PdfInkLimits& limits = {})
    {
        refusal.clear();
        std::vector<std::string> out;
        try {
            for (const auto& ink : huechart::readPdfInks(path.string(), limits))
                out.push_back(ink.name);
        } catch (const std::runtime_error& e) {
            refusal = e.what();
        }
        return out;
    }

    // The chart library's answer: what the ink dialogs turn into their box.
    static int libraryError(const fs::path& path, std::size_t& inks)
    {
        int error = -1;
        error_clear();
        inks = TCMS_ChartFileGetInkInfo(path.string().c_str(), &error, {}).size();
        return error;
    }

    static std::size_t openDescriptors()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    fs::path m_dir;
};

TEST_F(PdfInksBounds, APageTreePastItsDepthIsRefusedByNameAndOneAtItIsRead)
{
    std::string refusal;
    // Fifty thousand levels: the file that ended the program.
    const fs::path deepest = file("deepest.pdf", hostilepdf::pageTree(50000).bytes(1));
    EXPECT_TRUE(names(deepest, refusal).empty());
    EXPECT_NE(refusal.find("deepest.pdf: page tree nested more than 256 deep"), std::string::npos) << refusal;
    std::size_t inks = 99;
    EXPECT_EQ(libraryError(deepest, inks), 1);
    EXPECT_EQ(inks, 0u);

    const huechart::PdfInkLimits defaults;
    const fs::path atBound = file("at.pdf", hostilepdf::pageTree(defaults.maxPageTreeDepth).bytes(1));
    EXPECT_EQ(names(atBound, refusal), std::vector<std::string>{"Deep Ink"}) << refusal;
    const fs::path past = file("past.pdf", hostilepdf::pageTree(defaults.maxPageTreeDepth + 1).bytes(1));
    EXPECT_TRUE(names(past, refusal).empty());
    EXPECT_NE(refusal.find("page tree nested more than"), std::string::npos) << refusal;

    // Nodes, counted apart from resources: one level is the root and the page.
    huechart::PdfInkLimits limits;
    const fs::path three = file("three.pdf", hostilepdf::pageTree(3).bytes(1));
    limits.maxPageTreeNodes = 4;
    EXPECT_EQ(names(three, refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    limits.maxPageTreeNodes = 3;
    EXPECT_TRUE(names(three, refusal, limits).empty());
    EXPECT_NE(refusal.find("more than 3 page tree nodes"), std::string::npos) << refusal;
}

TEST_F(PdfInksBounds, APageTreeThatLoopsIsWalkedOnce)
{
    RawPdf pdf = hostilepdf::pageTree(2);
    // The lower node names the upper one as a second kid.
    pdf.set(3, "<< /Type /Pages /Kids [4 0 R 2 0 R] /Count 1 /Parent 2 0 R >>");
    std::string refusal;
    EXPECT_EQ(names(file("loop.pdf", pdf.bytes(1)), refusal), std::vector<std::string>{"Deep Ink"}) << refusal;
}

// A catalogue, its page tree and a page, all in one object stream padded
// with spaces, and a cross-reference stream with free entries to spare.
RawPdf packedJob() { return hostilepdf::pageTree(1); }

TEST_F(PdfInksBounds, StreamsThatExpandPastTheBoundAreRefusedByName)
{
    std::string refusal;
    RawPdf job = packedJob();
    const fs::path packed = file("packed.pdf", job.bytesWithStreams(1, {1, 2, 3}, 100000, 20000));
    const std::size_t decoded = job.decodedBytes();
    EXPECT_EQ(names(packed, refusal), std::vector<std::string>{"Deep Ink"}) << refusal;
    EXPECT_EQ(std::system(("qpdf --check '" + packed.string() + "' >/dev/null 2>&1").c_str()), 0);

    huechart::PdfInkLimits limits;
    limits.maxExpandedBytes = decoded;
    EXPECT_EQ(names(packed, refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    limits.maxExpandedBytes = decoded - 1;
    EXPECT_TRUE(names(packed, refusal, limits).empty());
    EXPECT_NE(refusal.find("packed.pdf: object and cross-reference streams expand to more than "
                           + std::to_string(decoded - 1) + " bytes"),
              std::string::npos)
        << refusal;

    // A cross-reference stream alone past the bound, refused before qpdf
    // decodes it.
    RawPdf plain = packedJob();
    const fs::path table = file("table.pdf", plain.bytesWithStreams(1, {}, 0, 50000));
    limits.maxExpandedBytes = plain.decodedBytes();
    EXPECT_EQ(names(table, refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    limits.maxExpandedBytes = plain.decodedBytes() - 1;
    const std::size_t open = openDescriptors();
    EXPECT_TRUE(names(table, refusal, limits).empty());
    EXPECT_NE(refusal.find("expand to more than"), std::string::npos) << refusal;
    EXPECT_EQ(openDescriptors(), open) << "the refused file is closed";

    // Past the default bound: a file of a few hundred kilobytes.
    RawPdf bomb = packedJob();
    const huechart::PdfInkLimits defaults;
    const std::string bytes = bomb.bytesWithStreams(1, {1, 2, 3}, defaults.maxExpandedBytes);
    EXPECT_LT(bytes.size(), std::size_t(1) << 20);
    const fs::path big = file("bomb.pdf", bytes);
    EXPECT_TRUE(names(big, refusal).empty());
    EXPECT_NE(refusal.find("expand to more than " + std::to_string(defaults.maxExpandedBytes)), std::string::npos)
        << refusal;
    std::size_t inks = 99;
    EXPECT_EQ(libraryError(big, inks), 1);
    EXPECT_EQ(inks, 0u);
}

TEST_F(PdfInksBounds, AFileReadOnlyInPartIsRefusedNotAnsweredAsInkless)
{
    // A form whose length is short of its data.
    RawPdf lying = hostilepdf::pageTree(1);
    const int form = lying.next();
    lying.add("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /ColorSpace << /CS0 "
              + hostilepdf::separation("/Hidden#20Ink") + " >> >> /Length 5 >>\nstream\n0 0 10 10 re f\nendstream");
    lying.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << "
                 "/Fm "
                     + std::to_string(form) + " 0 R >> >> >>");
    // Colour spaces nested past what the parser takes.
    RawPdf nested = hostilepdf::pageTree(1);
    std::string space;
    for (int i = 0; i < 100000; ++i)
        space += "[/Indexed ";
    space += hostilepdf::separation("/Deep#20Ink");
    for (int i = 0; i < 100000; ++i)
        space += " 0 <00>]";
    nested.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace "
                  "<< /CS0 "
                      + space + " >> >> >>");
    for (const auto& [name, bytes] :
         {std::pair{"lying-length.pdf", lying.bytes(1)}, std::pair{"nested-indexed.pdf", nested.bytes(1)}}) {
        const fs::path path = file(name, bytes);
        std::string refusal;
        EXPECT_TRUE(names(path, refusal).empty()) << name;
        EXPECT_NE(refusal.find(std::string(name) + ": "), std::string::npos) << refusal;
        std::size_t inks = 99;
        EXPECT_EQ(libraryError(path, inks), 1) << name;
        EXPECT_EQ(inks, 0u) << name;
    }

    // Just inside: spaces nested within the reader's own depth.
    RawPdf inside = hostilepdf::pageTree(1);
    space.clear();
    for (int i = 0; i < 100; ++i)
        space += "[/Indexed ";
    space += hostilepdf::separation("/Deep#20Ink");
    for (int i = 0; i < 100; ++i)
        space += " 0 <00>]";
    inside.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace "
                  "<< /CS0 "
                      + space + " >> >> >>");
    std::string refusal;
    EXPECT_EQ(names(file("inside.pdf", inside.bytes(1)), refusal), std::vector<std::string>{"Deep Ink"}) << refusal;
}

TEST_F(PdfInksBounds, AnInkNameThatIsNoPrintableUtf8TextIsRefusedAndShownEscaped)
{
    const struct
    {
        const char* pdfName;
        const char* refusal; // empty: read as the name
        const char* name;
    } cases[] = {
        {"/Warm#0ASand", "an ink name holds a control character: Warm\\x0ASand", ""},
        {"/Warm#0DSand", "an ink name holds a control character: Warm\\x0DSand", ""},
        {"/Warm#09Sand", "an ink name holds a control character: Warm\\x09Sand", ""},
        {"/Warm#FFSand", "an ink name is not UTF-8 text: Warm\\xFFSand", ""},
        {"/Warm#C3#28Sand", "an ink name is not UTF-8 text: Warm\\xC3(Sand", ""},
        {"/Warm#C0#AFSand", "an ink name is not UTF-8 text", ""},
        {"/Warm#ED#A0#80Sand", "an ink name is not UTF-8 text", ""},
        {"/Warm#00Sand", "the file is damaged: null character not allowed in name token", ""},
        {"/Caf#C3#A9", "", "Caf\xC3\xA9"},
        {"/#E2#82#AC#20Ink", "", "\xE2\x82\xAC Ink"},
        {"/#F0#9F#8E#A8", "", "\xF0\x9F\x8E\xA8"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path path = file("name" + std::to_string(++n) + ".pdf",
                                   hostilepdf::pageTree(1, hostilepdf::separation(c.pdfName)).bytes(1));
        std::string refusal;
        const auto read = names(path, refusal);
        if (*c.refusal) {
            EXPECT_TRUE(read.empty()) << c.pdfName;
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.pdfName << ": " << refusal;
            for (char b : refusal)
                EXPECT_TRUE(b >= 0x20 && b < 0x7f) << c.pdfName << ": " << refusal;
        } else {
            EXPECT_EQ(read, std::vector<std::string>{c.name}) << c.pdfName << ": " << refusal;
        }
    }
}

// What users bring: jobs written by other programs.
TEST_F(PdfInksBounds, JobsMadeByOtherToolsAreRead)
{
    const fs::path ps = file("job.ps", "%!PS-Adobe-3.0\n"
                                       "<< /PageSize [200 200] >> setpagedevice\n"
                                       "[/Separation (Warm Sand) /DeviceCMYK {0 exch dup 0.3 mul exch 0.6 mul 0}] "
                                       "setcolorspace 1 setcolor 10 10 80 80 rectfill\n"
                                       "[/Separation (Dusty Rose) /DeviceCMYK {0 0 3 -1 roll dup 0.5 mul exch 0.2 "
                                       "mul}] setcolorspace 0.5 setcolor 100 100 80 80 rectfill\n"
                                       "showpage\n");
    const fs::path fromPs = m_dir / "from-ps.pdf";
    ASSERT_EQ(std::system(("ps2pdf '" + ps.string() + "' '" + fromPs.string() + "' >/dev/null 2>&1").c_str()), 0);
    std::string refusal;
    std::vector<std::string> read = names(fromPs, refusal);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"Dusty Rose", "Warm Sand"})) << refusal;

    // Repacked by qpdf's own program into object and cross-reference streams.
    RawPdf plain = hostilepdf::pageTree(3);
    const fs::path raw = file("plain.pdf", plain.bytes(1));
    const fs::path repacked = m_dir / "repacked.pdf";
    ASSERT_EQ(std::system(("qpdf --object-streams=generate --compress-streams=y '" + raw.string() + "' '"
                           + repacked.string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(names(repacked, refusal), std::vector<std::string>{"Deep Ink"}) << refusal;
    // Pages added to an empty file by qpdf, from the ps2pdf job.
    const fs::path merged = m_dir / "merged.pdf";
    ASSERT_EQ(std::system(("qpdf --empty --pages '" + fromPs.string() + "' '" + repacked.string() + "' -- '"
                           + merged.string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    read = names(merged, refusal);
    EXPECT_EQ(read.size(), 3u) << refusal;
    EXPECT_NE(std::find(read.begin(), read.end(), "Deep Ink"), read.end()) << refusal;
}

} // namespace
