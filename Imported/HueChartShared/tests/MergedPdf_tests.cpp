#include "Imported/HueChartShared/MergedPdf.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Imported/HueChartShared/InkBookChart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool qpdfAccepts(const fs::path& path)
{
    return std::system(("qpdf --check " + quoted(path) + " >/dev/null 2>&1").c_str()) == 0;
}

int pageCount(const fs::path& path)
{
    return std::atoi(commandOutput("qpdf --show-npages " + quoted(path) + " 2>/dev/null").c_str());
}

// A classic PDF file of the given object bodies (object n is bodies[n-1]),
// with a correct cross-reference table; trailerExtra goes into the trailer.
std::string classicPdf(const std::vector<std::string>& bodies, const std::string& trailerExtra = std::string())
{
    std::string file = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R" + trailerExtra
            + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Media box and font on the page tree's node, a tree of two levels, a
// content stream whose length is an object of its own, and a string that
// looks like a reference and like the end of an object.
std::string inheritingPdf(const std::string& text)
{
    const std::string content = "BT /F1 12 Tf 20 200 Td (" + text + " 9 0 R endobj) Tj ET";
    return classicPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 400] /Resources << /Font << /F1 6 0 R >> >> >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 3 0 R /Contents 5 0 R >>",
        "<< /Length 7 0 R >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        std::to_string(content.size()),
    });
}

class MergedPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::path(ZQ_BIN_DIR) / "MergedPdfTest";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The sheets of a grid chart of 40 x 40 mm pages, written as PDF files.
    std::vector<std::string> gridChartFiles(const std::string& name, double width, double height)
    {
        const char* names[2] = {"Cyan", "Orange"};
        const char* books[2] = {"process", "Spot"};
        int axes[3] = {0, 1, -1};
        double values[2] = {0.6, 0.3};
        int up[3] = {2, 1, 1};
        int down[3] = {1, 1, 1};
        double steps[3] = {0.02, 0.05, 0.1};
        const auto charts = TCMS_GridChartCreate("dummyFileName", "dummyLogoFileName", 2, names, books, "++", 0,
                                                 nullptr, nullptr, 10.0, 5.0, width, height, 10.0, 10.0, 10.0, 10.0,
                                                 "Orange", 2, axes, values, up, down, steps, 0, nullptr, 3, "", "T");
        const auto pages = TCMS_MergedChartNew(charts, (m_dir / name).string(), width, height);
        std::vector<std::string> files;
        for (const auto& page : pages) {
            EXPECT_EQ(TCMS_ChartWrite(page.get(), nullptr, false, {}), 0);
            for (const auto& file : TCMS_ChartGetFileList(page.get()))
                files.push_back(file);
        }
        return files;
    }

    fs::path m_dir;
};

TEST_F(MergedPdfTest, ChartFilesBecomeOneDocumentInTheGivenOrder)
{
    auto files = gridChartFiles("a4", 210.0, 297.0);
    const auto landscape = gridChartFiles("landscape", 297.0, 210.0);
    ASSERT_FALSE(files.empty());
    ASSERT_FALSE(landscape.empty());
    files.insert(files.end(), landscape.begin(), landscape.end());
    const fs::path target = m_dir / "profiling_chart.pdf";
    int error = -1;
    ASSERT_EQ(TCMS_ChartMakeMergedPdf(target.c_str(), files, &error), 0) << error_get();
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(qpdfAccepts(target));
    EXPECT_EQ(pageCount(target), int(files.size()));
    int pages = 0;
    double width = 0.0, height = 0.0;
    ASSERT_EQ(TCMS_ChartFileGetSize(target.c_str(), &pages, &width, &height), 0);
    EXPECT_EQ(pages, int(files.size()));
    EXPECT_NEAR(width, 210.0, 0.01); // the first page's
    EXPECT_NEAR(height, 297.0, 0.01);
    // The last page keeps its own size.
    const std::string last = std::to_string(files.size());
    const std::string info = commandOutput("pdfinfo -f " + last + " -l " + last + " " + quoted(target));
    EXPECT_NE(info.find("841.89 x 595.276 pts"), std::string::npos) << info;
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().extension().string().find("part"), std::string::npos) << entry.path();
}

TEST_F(MergedPdfTest, InheritedPageSettingsAndIndirectLengthsSurvive)
{
    writeFile(m_dir / "one.pdf", inheritingPdf("First sheet"));
    writeFile(m_dir / "two.pdf", inheritingPdf("Second sheet"));
    ASSERT_TRUE(qpdfAccepts(m_dir / "one.pdf"));
    const fs::path target = m_dir / "merged.pdf";
    ASSERT_EQ(
        TCMS_ChartMakeMergedPdf(target.c_str(), {(m_dir / "one.pdf").string(), (m_dir / "two.pdf").string()}, nullptr),
        0)
        << error_get();
    EXPECT_TRUE(qpdfAccepts(target));
    EXPECT_EQ(pageCount(target), 2);
    const std::string text = commandOutput("pdftotext " + quoted(target) + " - 2>/dev/null");
    const auto first = text.find("First sheet 9 0 R endobj");
    const auto second = text.find("Second sheet 9 0 R endobj");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    const std::string info = commandOutput("pdfinfo -f 2 -l 2 " + quoted(target));
    EXPECT_NE(info.find("300 x 400 pts"), std::string::npos) << info;
}

// Pages chosen from a chart file of several pages make a file of their own
// with those pages only, counted over the sources' pages in order.
TEST_F(MergedPdfTest, ChosenPagesOfAFileOfSeveralPagesMakeAFileOfTheirOwn)
{
    writeFile(m_dir / "a.pdf", inheritingPdf("Sheet A"));
    writeFile(m_dir / "b.pdf", inheritingPdf("Sheet B"));
    writeFile(m_dir / "c.pdf", inheritingPdf("Sheet C"));
    const fs::path three = m_dir / "three.pdf";
    ASSERT_EQ(TCMS_ChartMakeMergedPdf(
                  three.c_str(), {(m_dir / "a.pdf").string(), (m_dir / "b.pdf").string(), (m_dir / "c.pdf").string()},
                  nullptr),
              0)
        << error_get();
    // clang-format off
    const struct { std::vector<std::string> sources; std::vector<int> pages; int code; std::vector<std::string> shown; } cases[] = {
        {{"three.pdf"},          {1},    MergedPdfOk,      {"Sheet B"}},
        {{"three.pdf"},          {0, 2}, MergedPdfOk,      {"Sheet A", "Sheet C"}},
        {{"three.pdf"},          {2},    MergedPdfOk,      {"Sheet C"}},
        {{"a.pdf", "three.pdf"}, {3},    MergedPdfOk,      {"Sheet C"}},
        {{"three.pdf"},          {3},    MergedPdfNoInput, {}},
        {{"three.pdf"},          {},     MergedPdfNoInput, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pages));
        std::vector<std::string> sources;
        for (const auto& name : c.sources)
            sources.push_back((m_dir / name).string());
        const fs::path target = m_dir / "chosen.pdf";
        fs::remove(target);
        int error = -1;
        EXPECT_EQ(TCMS_ChartMakePdfOfPages(target.c_str(), sources, c.pages, &error), c.code);
        EXPECT_EQ(error, c.code);
        if (c.code != MergedPdfOk) {
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        EXPECT_TRUE(qpdfAccepts(target));
        EXPECT_EQ(pageCount(target), int(c.shown.size()));
        const std::string text = commandOutput("pdftotext " + quoted(target) + " - 2>/dev/null");
        for (const char* sheet : {"Sheet A", "Sheet B", "Sheet C"}) {
            const bool chosen = std::find(c.shown.begin(), c.shown.end(), sheet) != c.shown.end();
            EXPECT_EQ(text.find(sheet) != std::string::npos, chosen) << sheet << " in " << text;
        }
    }
}

TEST_F(MergedPdfTest, RefusesWhatItCannotMergeAndLeavesTheTargetAlone)
{
    writeFile(m_dir / "good.pdf", inheritingPdf("Good"));
    writeFile(m_dir / "text.pdf", "just some text\n");
    writeFile(m_dir / "truncated.pdf", inheritingPdf("Cut").substr(0, 200));
    writeFile(m_dir / "encrypted.pdf",
              classicPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>", "<< >>"},
                         " /Encrypt 3 0 R"));
    writeFile(m_dir / "nopages.pdf",
              classicPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}));
    writeFile(m_dir / "loop.pdf",
              classicPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}));
    std::string xrefStream = "%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\n"
                             "endobj\nstartxref\n9\n%%EOF\n";
    writeFile(m_dir / "xrefstream.pdf", xrefStream);
    const std::string good = (m_dir / "good.pdf").string();
    const fs::path target = m_dir / "target.pdf";
    writeFile(target, "earlier content");
    // clang-format off
    const struct { std::vector<std::string> sources; const char* target; int code; } cases[] = {
        {{}, target.c_str(), MergedPdfNoInput},
        {{good}, nullptr, MergedPdfNoInput},
        {{good}, "", MergedPdfNoInput},
        {{good, (m_dir / "missing.pdf").string()}, target.c_str(), MergedPdfUnreadable},
        {{good, (m_dir / "text.pdf").string()}, target.c_str(), MergedPdfUnreadable},
        {{(m_dir / "truncated.pdf").string()}, target.c_str(), MergedPdfUnsupported},
        {{(m_dir / "encrypted.pdf").string()}, target.c_str(), MergedPdfUnsupported},
        {{(m_dir / "nopages.pdf").string()}, target.c_str(), MergedPdfUnsupported},
        {{(m_dir / "loop.pdf").string()}, target.c_str(), MergedPdfUnsupported},
        {{(m_dir / "xrefstream.pdf").string()}, target.c_str(), MergedPdfUnsupported},
    };
    // clang-format on
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int error = -1;
        EXPECT_EQ(TCMS_ChartMakeMergedPdf(cases[i].target, cases[i].sources, &error), cases[i].code) << i;
        EXPECT_EQ(error, cases[i].code) << i;
        EXPECT_EQ(readFile(target), "earlier content") << i;
    }
    const fs::path lost = m_dir / "missing" / "merged.pdf";
    EXPECT_EQ(TCMS_ChartMakeMergedPdf(lost.c_str(), {good}, nullptr), MergedPdfWriteFailed);
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// Values nested far deeper than any chart writes: the merge refuses the file
// with its name and the reason instead of running out of stack, and keeps
// nesting of an ordinary depth.
TEST_F(MergedPdfTest, RefusesValuesNestedTooDeepAndNamesTheFile)
{
    const auto nested = [](const char* open, const char* close, int depth, const std::string& inner) {
        std::string value;
        value.reserve(std::size_t(depth) * (std::strlen(open) + std::strlen(close)) + inner.size());
        for (int i = 0; i < depth; ++i)
            value += open;
        value += inner;
        for (int i = 0; i < depth; ++i)
            value += close;
        return value;
    };
    const auto pageWith = [](const std::string& key, const std::string& value) {
        return classicPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] " + key + " " + value + " >>",
        });
    };
    const fs::path target = m_dir / "target.pdf";
    // clang-format off
    const struct { const char* name; std::string file; int code; } cases[] = {
        {"arrays.pdf", pageWith("/Extra", nested("[", "]", 100000, "1")), MergedPdfUnsupported},
        {"dictionaries.pdf", pageWith("/Extra", nested("<< /A ", " >>", 50000, "1")), MergedPdfUnsupported},
        {"mixed.pdf", pageWith("/Extra", nested("[<< /A ", ">>]", 30000, "1")), MergedPdfUnsupported},
        {"unclosed.pdf", pageWith("/Extra", std::string(100000, '[')), MergedPdfUnsupported},
        {"trailer.pdf", classicPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>"},
                                   " /Extra " + nested("[", "]", 100000, "1")), MergedPdfUnsupported},
        {"ordinary.pdf", pageWith("/Extra", nested("[<< /A ", ">>]", 60, "1")), MergedPdfOk},
    };
    // clang-format on
    for (const auto& c : cases) {
        const fs::path source = m_dir / c.name;
        writeFile(source, c.file);
        writeFile(target, "earlier content");
        int error = -1;
        EXPECT_EQ(TCMS_ChartMakeMergedPdf(target.c_str(), {source.string()}, &error), c.code) << c.name;
        EXPECT_EQ(error, c.code) << c.name;
        if (c.code == MergedPdfOk) {
            EXPECT_TRUE(qpdfAccepts(target)) << c.name;
            EXPECT_EQ(pageCount(target), 1) << c.name;
            continue;
        }
        EXPECT_EQ(readFile(target), "earlier content") << c.name;
        ASSERT_NE(error_get(), nullptr) << c.name;
        EXPECT_EQ(std::string(error_get()), source.string() + ": arrays or dictionaries nested more than 256 deep")
            << c.name;
    }
}

} // namespace
