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
#include <iterator>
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

// The forms of a cross-reference chain that a scan of its bytes alone
// would miss: each one's streams are bounded before qpdf decodes them, the
// valid file at the bound read.
TEST_F(PdfInksBounds, EveryFormOfTheCrossReferenceChainIsBoundedBeforeItIsDecoded)
{
    const std::string bigDictionary = " /Pad (" + std::string(70000, 'x') + ")";
    const struct
    {
        const char* name;
        hostilepdf::XrefLayout layout;
    } cases[] = {
        {"plain.pdf", {}},
        {"comment-after-startxref.pdf", {"", "\n% a comment\n", "", 0}},
        {"bytes-before-header.pdf", {"garbage before the header\n", "\n", "", 0}},
        {"stream-in-dictionary.pdf", {"", "\n", " /Note (stream endstream)", 0}},
        {"dictionary-over-64k.pdf", {"", "\n", bigDictionary, 0}},
        {"updates.pdf", {"", "\n", "", 3}},
    };
    for (const auto& c : cases) {
        RawPdf job = hostilepdf::pageTree(1);
        const fs::path path = file(c.name, job.bytesWithStreams(1, {}, 0, 5000, c.layout));
        std::string refusal;
        huechart::PdfInkLimits limits;
        limits.maxExpandedBytes = job.decodedBytes();
        EXPECT_EQ(names(path, refusal, limits), std::vector<std::string>{"Deep Ink"}) << c.name << ": " << refusal;
        limits.maxExpandedBytes = job.decodedBytes() - 1;
        EXPECT_TRUE(names(path, refusal, limits).empty()) << c.name;
        // Only the pre-scan counts what streams decode to: this reason
        // tells that qpdf decoded nothing past the bound.
        EXPECT_NE(refusal.find(std::string(c.name) + ": object and cross-reference streams expand to more than "
                               + std::to_string(job.decodedBytes() - 1) + " bytes"),
                  std::string::npos)
            << c.name << ": " << refusal;
    }
}

TEST_F(PdfInksBounds, AChainOfMoreSectionsThanTheBoundIsRefusedWhole)
{
    huechart::PdfInkLimits limits;
    limits.maxCrossReferenceSections = 4;
    std::string refusal;
    RawPdf inside = hostilepdf::pageTree(1);
    const fs::path four = file("four.pdf", inside.bytesWithStreams(1, {}, 0, 0, {"", "\n", "", 3}));
    EXPECT_EQ(names(four, refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    RawPdf past = hostilepdf::pageTree(1);
    const fs::path five = file("five.pdf", past.bytesWithStreams(1, {}, 0, 0, {"", "\n", "", 4}));
    EXPECT_TRUE(names(five, refusal, limits).empty());
    EXPECT_NE(refusal.find("five.pdf: more than 4 cross-reference sections"), std::string::npos) << refusal;

    // At the default bound, the oldest section a stream that expands past
    // the bound on what streams decode to: refused by the chain's length.
    RawPdf bomb = hostilepdf::pageTree(1);
    const huechart::PdfInkLimits defaults;
    const fs::path chain =
        file("chain.pdf", bomb.bytesWithStreams(1, {}, 0, defaults.maxExpandedBytes / 7 + 1,
                                                {"", "\n", "", int(defaults.maxCrossReferenceSections)}));
    EXPECT_TRUE(names(chain, refusal).empty());
    EXPECT_NE(refusal.find("chain.pdf: more than 4096 cross-reference sections"), std::string::npos) << refusal;
}

// What the pre-scan cannot follow as qpdf would is refused before qpdf
// reads the file: qpdf could resolve a reference, or find a stream, that
// the pre-scan does not see.
TEST_F(PdfInksBounds, AChainThePreScanCannotFollowIsRefused)
{
    auto replaced = [](std::string bytes, const std::string& from, const std::string& to) {
        const std::size_t at = bytes.rfind(from);
        return at == std::string::npos ? std::string() : bytes.replace(at, from.size(), to);
    };
    auto streams = [](const hostilepdf::XrefLayout& layout) {
        return hostilepdf::pageTree(1).bytesWithStreams(1, {}, 0, 100, layout);
    };
    const std::string plain = streams({});
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"indirect-prev.pdf", streams({"", "\n", " /Prev 1 0 R", 0}), "its Prev is no offset"},
        // A reference to an object the pre-scan knows nothing of.
        {"indirect-prev-unknown.pdf", streams({"", "\n", " /Prev 99 0 R", 0}), "its Prev is no offset"},
        {"indirect-xrefstm-unknown.pdf", streams({"", "\n", " /XRefStm 99 0 R", 0}), "its XRefStm is no offset"},
        {"indirect-filter-unknown.pdf", replaced(plain, "/Filter /FlateDecode", "/Filter 99 0 R"),
         "its stream's filters are not given directly"},
        {"indirect-parameters-unknown.pdf",
         replaced(plain, "/Filter /FlateDecode", "/Filter /FlateDecode /DecodeParms << /Predictor 99 0 R >>"),
         "its stream's filters are not given directly"},
        {"prev-not-a-number.pdf", streams({"", "\n", " /Prev (12)", 0}), "its Prev is no offset"},
        {"prev-nowhere.pdf", streams({"", "\n", " /Prev 3", 0}), "neither a table nor a stream object"},
        {"prev-past-end.pdf", streams({"", "\n", " /Prev 99999999", 0}), "lies outside the file"},
        {"indirect-length.pdf", replaced(plain, "/Length ", "/Length 4 0 R /Foo "),
         "its stream length is no direct number"},
        {"indirect-filter.pdf", replaced(plain, "/Filter /FlateDecode", "/Filter [4 0 R]"),
         "its stream's filters are not given directly"},
        {"indirect-widths.pdf", replaced(plain, "/W [1 4 2]", "/W 4 0 R"), "its entry widths"},
        {"stream-then-cr.pdf", replaced(plain, ">>\nstream\n", ">>\nstream\r"), "not followed by a line end"},
        {"undecodable.pdf", replaced(plain, "/Filter /FlateDecode", "/Filter /NoSuchDecode"),
         "its stream cannot be decoded"},
        {"no-startxref.pdf", replaced(plain, "startxref", "startxrex"), "no startxref at its end"},
        {"startxref-no-number.pdf", replaced(plain, "startxref\n", "startxref\n/Name "), "no startxref at its end"},
        {"header-past-first-kilobyte.pdf", streams({std::string(1024, ' '), "", "", 0}),
         "no PDF header in its first kilobyte"},
        {"header-without-version.pdf", replaced(plain, "%PDF-1.7", "%PDF-x.7"), "no PDF header"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::string refusal;
        EXPECT_TRUE(names(file(c.name, c.bytes), refusal).empty()) << c.name;
        EXPECT_NE(refusal.find(c.name), std::string::npos) << c.name << ": " << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.name << ": [" << refusal << "]";
    }
    // The header that starts in the first kilobyte's last byte is still
    // the header.
    std::string refusal;
    EXPECT_EQ(names(file("header-at-1023.pdf", streams({std::string(1023, ' '), "\n", "", 0})), refusal),
              std::vector<std::string>{"Deep Ink"})
        << refusal;
}

// qpdf reads the encryption dictionary while it opens the file, before an
// object stream can be bounded: one in an object stream, or naming other
// objects, is refused; files qpdf encrypts are read.
TEST_F(PdfInksBounds, AnEncryptionDictionaryIsAPlainObjectOrTheFileIsRefused)
{
    std::string refusal;
    RawPdf packed = hostilepdf::pageTree(1);
    // The catalogue, packed in an object stream that expands past the
    // bound, named as the encryption dictionary.
    const fs::path inStream =
        file("in-object-stream.pdf", packed.bytesWithStreams(1, {1, 2, 3}, huechart::PdfInkLimits{}.maxExpandedBytes, 0,
                                                             {"", "\n", " /Encrypt 1 0 R /ID [<00> <00>]", 0}));
    EXPECT_TRUE(names(inStream, refusal).empty());
    EXPECT_NE(refusal.find("in-object-stream.pdf: a cross-reference the reader cannot follow: its encryption "
                           "dictionary lies in an object stream"),
              std::string::npos)
        << refusal;

    auto encrypted = [](const std::string& encryption, const std::string& id) {
        RawPdf pdf = hostilepdf::pageTree(1);
        pdf.add(encryption);
        std::string bytes = pdf.bytes(1);
        const std::size_t trailer = bytes.find("trailer\n<< ");
        return bytes.insert(trailer + 11, "/Encrypt 5 0 R /ID " + id + " ");
    };
    const std::string standard = "<< /Filter /Standard /V 1 /R 2 /O <00> /U <00> /P -4 >>";
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"names-others.pdf", encrypted("<< /Filter /Standard /V 1 /R 2 /O 4 0 R /U <00> /P -4 >>", "[<00> <00>]"),
         "its encryption dictionary names other objects"},
        {"indirect-id.pdf", encrypted(standard, "4 0 R"), "its file identifier is not given directly"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(names(file(c.name, c.bytes), refusal).empty()) << c.name;
        EXPECT_NE(refusal.find(std::string(c.name) + ": a cross-reference the reader cannot follow: " + c.reason),
                  std::string::npos)
            << c.name << ": " << refusal;
    }

    // Encrypted by qpdf's own program (no user password), with and
    // without object streams.
    const fs::path plain = file("plain.pdf", hostilepdf::pageTree(1).bytes(1));
    for (const char* streams : {"preserve", "generate"}) {
        const fs::path out = m_dir / (std::string("encrypted-") + streams + ".pdf");
        ASSERT_EQ(std::system(("qpdf --object-streams=" + std::string(streams) + " --encrypt '' owner 256 -- '"
                               + plain.string() + "' '" + out.string() + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        EXPECT_EQ(names(out, refusal), std::vector<std::string>{"Deep Ink"}) << out << ": " << refusal;
    }
}

// Reading an object stream's own object must decode no other whole before
// it is bounded: its length is a number or a plain object holding one, its
// filters are given directly, and it is a plain object itself.
TEST_F(PdfInksBounds, AnObjectStreamThatWouldDecodeAnotherFirstIsRefused)
{
    std::string refusal;
    // Lengths in plain objects of their own: read.
    EXPECT_EQ(names(file("lengths-apart.pdf", hostilepdf::oneObjectStreams(2, true)), refusal),
              std::vector<std::string>{"Packed Ink"})
        << refusal;
    // Objects 1 to 4 plain, 5 a stream holding 6, 7 one holding 8.
    const std::string two = hostilepdf::oneObjectStreams(2);
    // Changed in place, so that every offset stays.
    const std::string original = "/Type /ObjStm /N 1 /First 4 /Length 5";
    auto replaced = [](std::string bytes, const std::string& from, const std::string& to) {
        EXPECT_EQ(from.size(), to.size()) << to;
        const std::size_t at = bytes.find(from);
        return at == std::string::npos ? std::string() : bytes.replace(at, from.size(), to);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"length-in-object-stream.pdf", replaced(two, original, "/Type/ObjStm/N 1/First 4/Length 8 0 R"),
         "an object stream's length is no plain object"},
        {"length-not-a-number.pdf", replaced(two, original, "/Type/ObjStm/N 1/First 4/Length 2 0 R"),
         "an object stream's length is no number"},
        {"indirect-filter.pdf", replaced(two, original, "/N 1/First 4/Length 5/Filter 1 0 R   "),
         "an object stream's filters are not given directly"},
        // Object 6, packed in 5, named as the stream holding 8.
        {"stream-in-stream.pdf",
         replaced(two, std::string("\x02\x00\x00\x00\x07\x00\x00", 7), std::string("\x02\x00\x00\x00\x06\x00\x00", 7)),
         "an object stream is no plain object"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        EXPECT_TRUE(names(file(c.name, c.bytes), refusal).empty()) << c.name;
        EXPECT_NE(refusal.find(std::string(c.name) + ": a cross-reference the reader cannot follow: " + c.reason),
                  std::string::npos)
            << c.name << ": " << refusal;
    }
}

// What qpdf would parse out of object streams is bounded by the values
// they hold, not their bytes: a few kilobytes of packed zeros would take
// gigabytes. The bound grows with the file, as written-out values would.
TEST_F(PdfInksBounds, ObjectStreamsHoldingMoreValuesThanTheBoundAreRefusedBeforeTheyAreParsed)
{
    huechart::PdfInkLimits limits;
    limits.maxPackedValues = 100000;
    std::string refusal;
    const fs::path fewer = file("fewer.pdf", hostilepdf::packedZeros(50000));
    EXPECT_EQ(names(fewer, refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    const std::string bytes = hostilepdf::packedZeros(300000);
    const fs::path more = file("more.pdf", bytes);
    EXPECT_TRUE(names(more, refusal, limits).empty());
    EXPECT_NE(refusal.find("more.pdf: its object streams hold more than " + std::to_string(100000 + bytes.size() / 2)
                           + " values"),
              std::string::npos)
        << refusal;
    // Past the default bound: a file of a few kilobytes.
    const std::string bomb = hostilepdf::packedZeros(huechart::PdfInkLimits{}.maxPackedValues + 10000);
    EXPECT_LT(bomb.size(), std::size_t(16) << 10);
    EXPECT_TRUE(names(file("bomb.pdf", bomb), refusal).empty());
    EXPECT_NE(refusal.find("bomb.pdf: its object streams hold more than"), std::string::npos) << refusal;
}

// A predictor sets two rows aside before it decodes a byte: a /Columns of
// 10^9 in a file of a few hundred bytes asked for gigabytes. Rows past the
// bound are refused before the pre-scan or qpdf decodes the stream, on the
// cross-reference stream and on an object stream; rows at the bound read.
TEST_F(PdfInksBounds, APredictorsRowsPastTheBoundAreRefusedBeforeTheStreamIsDecoded)
{
    const std::size_t bound = huechart::PdfInkLimits{}.maxPredictorRowBytes;
    ASSERT_EQ(bound, std::size_t(1) << 20);
    const std::string xrefPast = "the predictor of a cross-reference stream has rows of ";
    const std::string objectPast = "the predictor of an object stream has rows of ";
    // Flate through a PNG predictor of the parameters given, with rows of
    // 8 bytes as written.
    const auto predictor = [](const std::string& parameters) {
        return " /Filter /FlateDecode /DecodeParms << /Predictor 12 " + parameters + " >>";
    };
    const auto columns = [&](std::size_t n) { return predictor("/Columns " + std::to_string(n)); };
    const std::string plain = hostilepdf::predictedStreams(8, 8);
    const struct
    {
        const char* name;
        std::string bytes;
        std::string refusal; // empty: read
    } cases[] = {
        {"rows-of-one-entry.pdf", plain, ""},
        {"xref-at-bound.pdf", hostilepdf::predictedStreams(bound, 0), ""},
        {"objects-at-bound.pdf", hostilepdf::predictedStreams(8, bound), ""},
        {"xref-past-bound.pdf", hostilepdf::predictedStreams(8, 0, columns(bound + 1)),
         xrefPast + std::to_string(bound + 1) + " bytes, more than " + std::to_string(bound)},
        {"objects-past-bound.pdf", hostilepdf::predictedStreams(8, 8, "", columns(bound + 1)),
         objectPast + std::to_string(bound + 1) + " bytes, more than " + std::to_string(bound)},
        {"xref-columns-1e9.pdf", hostilepdf::predictedStreams(8, 0, columns(1000000000)),
         xrefPast + "1000000000 bytes"},
        {"objects-columns-1e9.pdf", hostilepdf::predictedStreams(8, 8, "", columns(1000000000)),
         objectPast + "1000000000 bytes"},
        // The row is columns, colours and bits together.
        {"xref-colours-and-bits.pdf",
         hostilepdf::predictedStreams(8, 0, predictor("/Columns 1000 /Colors 1000 /BitsPerComponent 16")),
         xrefPast + "2000000 bytes"},
        {"objects-colours-at-bound.pdf",
         hostilepdf::predictedStreams(
             8, bound, "", predictor("/Columns " + std::to_string(bound / 4) + " /Colors 2 /BitsPerComponent 16")),
         ""},
        // A TIFF predictor too, and parameters given per filter.
        {"xref-tiff-predictor.pdf",
         hostilepdf::predictedStreams(8, 0,
                                      " /Filter /FlateDecode /DecodeParms << /Predictor 2 /Columns 1000000000 >>"),
         xrefPast + "1000000000 bytes"},
        {"objects-parameters-array.pdf",
         hostilepdf::predictedStreams(8, 8, "",
                                      " /Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 /Columns 1000000000 >>]"),
         objectPast + "1000000000 bytes"},
        // Without a predictor the columns ask for nothing.
        {"no-predictor.pdf",
         hostilepdf::predictedStreams(0, 0,
                                      " /Filter /FlateDecode /DecodeParms << /Predictor 1 /Columns 1000000000 >>"),
         ""},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::string refusal;
        const std::vector<std::string> read = names(file(c.name, c.bytes), refusal);
        if (c.refusal.empty()) {
            EXPECT_EQ(read, std::vector<std::string>{"Deep Ink"}) << c.name << ": " << refusal;
            continue;
        }
        EXPECT_TRUE(read.empty()) << c.name;
        EXPECT_NE(refusal.find(std::string(c.name) + ": " + c.refusal), std::string::npos) << c.name << ": " << refusal;
    }
    // The files that asked for gigabytes are a few hundred bytes.
    EXPECT_LT(hostilepdf::predictedStreams(8, 8, "", columns(1000000000)).size(), 1024u);
    // A bound of the caller's holds as given.
    huechart::PdfInkLimits limits;
    limits.maxPredictorRowBytes = 8;
    std::string refusal;
    EXPECT_EQ(names(file("eight.pdf", plain), refusal, limits), std::vector<std::string>{"Deep Ink"}) << refusal;
    limits.maxPredictorRowBytes = 7;
    EXPECT_TRUE(names(file("seven.pdf", plain), refusal, limits).empty());
    EXPECT_NE(refusal.find("seven.pdf: " + xrefPast + "8 bytes, more than 7"), std::string::npos) << refusal;
}

TEST_F(PdfInksBounds, AFileOfMoreObjectsOrObjectStreamsThanTheBoundsIsRefusedBeforeItsWalk)
{
    std::string refusal;
    huechart::PdfInkLimits limits;
    // Entries 0 to 6 of a stream's table (the catalogue, the node, the
    // page, its contents, an object stream's number left free, the table
    // itself), 0 to 4 of a classic table.
    RawPdf job = hostilepdf::pageTree(1);
    const fs::path streams = file("streams.pdf", job.bytesWithStreams(1, {}, 0));
    const fs::path table = file("table.pdf", hostilepdf::pageTree(1).bytes(1));
    for (const auto& [path, count] : {std::pair{streams, 7}, std::pair{table, 5}}) {
        limits.maxObjects = std::size_t(count);
        EXPECT_EQ(names(path, refusal, limits), std::vector<std::string>{"Deep Ink"})
            << path << ": [" << refusal << "]";
        limits.maxObjects = std::size_t(count - 1);
        EXPECT_TRUE(names(path, refusal, limits).empty()) << path;
        EXPECT_NE(refusal.find("more than " + std::to_string(count - 1) + " objects"), std::string::npos) << refusal;
    }

    // Object streams of one object each.
    limits = {};
    limits.maxObjectStreams = 11;
    const fs::path eleven = file("eleven.pdf", hostilepdf::oneObjectStreams(11));
    EXPECT_EQ(names(eleven, refusal, limits), std::vector<std::string>{"Packed Ink"}) << refusal;
    limits.maxObjectStreams = 10;
    EXPECT_TRUE(names(eleven, refusal, limits).empty());
    EXPECT_NE(refusal.find("eleven.pdf: more than 10 object streams"), std::string::npos) << refusal;
    const huechart::PdfInkLimits defaults;
    const fs::path many = file("many.pdf", hostilepdf::oneObjectStreams(int(defaults.maxObjectStreams) + 1));
    EXPECT_TRUE(names(many, refusal).empty());
    EXPECT_NE(refusal.find("many.pdf: more than 10000 object streams"), std::string::npos) << refusal;
}

TEST_F(PdfInksBounds, APageTreeOfMorePagesThanTheBoundIsRefusedBeforeOrWhileItIsWalked)
{
    std::string refusal;
    huechart::PdfInkLimits limits;
    // Twenty pages under four nodes under the root: 25 nodes.
    const fs::path twenty = file("twenty.pdf", hostilepdf::manyPages(20, 5).bytes(1));
    limits.maxPageTreeNodes = 25;
    EXPECT_EQ(names(twenty, refusal, limits), std::vector<std::string>{"Many Ink"}) << refusal;
    limits.maxPageTreeNodes = 24;
    EXPECT_TRUE(names(twenty, refusal, limits).empty());
    EXPECT_NE(refusal.find("more than 24 page tree nodes"), std::string::npos) << refusal;
    // A root that counts more pages than the bound is refused before a
    // page is read.
    limits.maxPageTreeNodes = 19;
    EXPECT_TRUE(names(twenty, refusal, limits).empty());
    EXPECT_NE(refusal.find("twenty.pdf: the page tree counts more than 19 pages"), std::string::npos) << refusal;
    // One whose root undercounts is refused by its nodes.
    RawPdf lying = hostilepdf::manyPages(20, 5);
    std::string bytes = lying.bytes(1);
    const std::size_t count = bytes.find("/Count 20");
    ASSERT_NE(count, std::string::npos);
    bytes.replace(count, 9, "/Count 1 ");
    EXPECT_TRUE(names(file("undercounted.pdf", bytes), refusal, limits).empty());
    EXPECT_NE(refusal.find("more than 19 page tree nodes"), std::string::npos) << refusal;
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
    // A page's content stream whose length is short of its data, told as
    // a form's is.
    RawPdf lyingContents = hostilepdf::pageTree(1);
    lyingContents.set(4, "<< /Length 2 >>\nstream\n0 0 10 10 re f\nendstream");
    for (const auto& [name, bytes] :
         {std::pair{"lying-length.pdf", lying.bytes(1)}, std::pair{"nested-indexed.pdf", nested.bytes(1)},
          std::pair{"lying-contents-length.pdf", lyingContents.bytes(1)}}) {
        const fs::path path = file(name, bytes);
        std::string refusal;
        EXPECT_TRUE(names(path, refusal).empty()) << name;
        EXPECT_NE(refusal.find(std::string(name) + ": "), std::string::npos) << refusal;
        if (std::string(name) != "nested-indexed.pdf")
            EXPECT_NE(refusal.find(": the file is damaged: expected endstream"), std::string::npos) << refusal;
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
        // Controls past ASCII: C1 (NEL), the line and paragraph separators,
        // the bidirectional marks, embeddings, overrides and isolates.
        {"/Warm#C2#85Sand", "an ink name holds a control character: Warm\\xC2\\x85Sand", ""},
        {"/Warm#C2#80Sand", "an ink name holds a control character: Warm\\xC2\\x80Sand", ""},
        {"/Warm#C2#9FSand", "an ink name holds a control character: Warm\\xC2\\x9FSand", ""},
        {"/Warm#E2#80#A8Sand", "an ink name holds a control character: Warm\\xE2\\x80\\xA8Sand", ""},
        {"/Warm#E2#80#A9Sand", "an ink name holds a control character", ""},
        {"/Warm#E2#80#AESand", "an ink name holds a control character: Warm\\xE2\\x80\\xAESand", ""},
        {"/Warm#E2#80#AASand", "an ink name holds a control character", ""},
        {"/Warm#E2#80#8ESand", "an ink name holds a control character", ""},
        {"/Warm#E2#80#8FSand", "an ink name holds a control character", ""},
        {"/Warm#D8#9CSand", "an ink name holds a control character", ""},
        {"/Warm#E2#81#A6Sand", "an ink name holds a control character", ""},
        {"/Warm#E2#81#A9Sand", "an ink name holds a control character", ""},
        // Format characters: invisible, they make two names that look
        // alike (a zero-width space or joiner, a byte order mark, a tag).
        {"/Warm#E2#80#8BSand", "an ink name holds a control character: Warm\\xE2\\x80\\x8BSand", ""},
        {"/Warm#E2#80#8DSand", "an ink name holds a control character", ""},
        {"/Warm#EF#BB#BFSand", "an ink name holds a control character: Warm\\xEF\\xBB\\xBFSand", ""},
        {"/Warm#D8#80Sand", "an ink name holds a control character", ""},
        {"/Warm#E2#81#AASand", "an ink name holds a control character", ""},
        {"/Warm#F3#A0#80#81Sand", "an ink name holds a control character: Warm\\xF3\\xA0\\x80\\x81Sand", ""},
        // Their neighbours are text.
        {"/Warm#C2#A0Sand", "", "Warm\xC2\xA0Sand"},
        {"/Warm#E2#80#A7Sand", "", "Warm\xE2\x80\xA7Sand"},
        {"/Warm#E2#80#AFSand", "", "Warm\xE2\x80\xAFSand"},
        {"/Warm#E2#80#8ASand", "", "Warm\xE2\x80\x8ASand"},
        {"/Warm#E2#81#B0Sand", "", "Warm\xE2\x81\xB0Sand"},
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

// Every format character (Unicode's category Cf, Unicode 15, the tag block
// whole) refuses the name, at each end of each range; the code points just
// outside each range are text unless they are controls themselves.
TEST_F(PdfInksBounds, EveryFormatCharacterInAnInkNameIsRefusedAndItsNeighboursAreRead)
{
    // From the Unicode Character Database (DerivedGeneralCategory, Cf).
    const unsigned long formats[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F},
    };
    // A neighbour refused for another reason: the paragraph separator.
    const unsigned long otherwiseRefused[] = {0x2029};
    const auto utf8 = [](unsigned long code) {
        std::string out;
        if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
        }
        out += char(0x80 | (code & 0x3F));
        return out;
    };
    const auto pdfName = [](const std::string& bytes) {
        std::string name = "/Warm";
        for (unsigned char b : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", b);
            name += hex;
        }
        return name + "Sand";
    };
    const auto isRefused = [&](unsigned long code) {
        for (const auto& r : formats)
            if (code >= r[0] && code <= r[1])
                return true;
        return std::find(std::begin(otherwiseRefused), std::end(otherwiseRefused), code) != std::end(otherwiseRefused);
    };
    int n = 0;
    for (const auto& range : formats) {
        for (const unsigned long code : {range[0], range[1], range[0] - 1, range[1] + 1}) {
            const std::string bytes = utf8(code);
            const fs::path path = file("format" + std::to_string(++n) + ".pdf",
                                       hostilepdf::pageTree(1, hostilepdf::separation(pdfName(bytes))).bytes(1));
            std::string refusal;
            const std::vector<std::string> read = names(path, refusal);
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04lX", code);
            if (isRefused(code)) {
                EXPECT_TRUE(read.empty()) << hex;
                EXPECT_NE(refusal.find("an ink name holds a control character: Warm\\x"), std::string::npos)
                    << hex << ": " << refusal;
            } else {
                EXPECT_EQ(read, std::vector<std::string>{"Warm" + bytes + "Sand"}) << hex << ": " << refusal;
            }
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
