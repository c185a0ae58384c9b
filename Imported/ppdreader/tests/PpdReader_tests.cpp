/*
 * Runs the PPD reader against the files under ZQ_TEST_DATA_DIR. A well-formed file has its papers
 * checked value by value, and the files of the bad folder must be refused with a message that
 * holds the expected text. The option interface is then taken through one life: empty set,
 * successful parse, failed parse, release. Table and folder must agree in number, so another bad
 * .ppd file needs a row in the table as well.
 */
#include "Imported/ppdreader/PpdReader.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PpdReader, ReadsPaperFormatsSizesAndImageableAreas)
{
    std::string error;
    const auto file = ppd::read(std::string(ZQ_TEST_DATA_DIR) + "/good.ppd", &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->defaultPageSize, "A4");
    ASSERT_EQ(file->papers.size(), 2u);
    const ppd::Paper* a4 = file->find("A4");
    ASSERT_NE(a4, nullptr);
    EXPECT_EQ(a4->translation, "A4 210 x 297 mm");
    EXPECT_EQ(a4->width, 595.0);
    EXPECT_EQ(a4->height, 842.0);
    // Index 2 is the right edge of the area: 583 on a width of 595 leaves a margin of 12 points.
    EXPECT_EQ(a4->imageable[2], 583.0);
    const ppd::Paper* letter = file->find("Letter");
    ASSERT_NE(letter, nullptr);
    EXPECT_TRUE(letter->hasDimension);
    EXPECT_EQ(letter->imageable[3], 774.0);
    EXPECT_EQ(file->find("A3"), nullptr);
}

TEST(PpdReader, RefusesDamagedFilesNamingTheLine)
{
    struct Case
    {
        const char* file;
        // Text searched for inside the error, so the path in front of it does not matter.
        const char* where;
    } cases[] = {
        {"no-header.ppd", ":0: not a PPD"},
        {"bad-dimension.ppd", ":2: bad *PaperDimension"},
        {"inverted-area.ppd", ":2: bad *ImageableArea"},
        {"unterminated-quote.ppd", "unterminated quoted value"},
        {"no-option.ppd", ":2: *PaperDimension without an option"},
        {"long-line.ppd", ":2: line too long"},
        {"nul-byte.ppd", ":2: NUL byte"},
        {"empty.ppd", "not a PPD"},
    };
    const std::string bad = std::string(ZQ_TEST_DATA_DIR) + "/bad/";
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(bad))
        seen += entry.path().extension() == ".ppd";
    // Catches a data file that was added or removed without its table row.
    EXPECT_EQ(seen, std::size(cases));
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ppd::read(bad + c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.file << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ppd::read(bad + "missing.ppd", &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(PpdReader, OptionSetsAreFilledFromAFileAndReleased)
{
    PPDOptions* options = PPDInitOpt();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(PPDOptFile(options), nullptr); // nothing read yet
    ASSERT_EQ(PPDParseOpt(options, (std::string(ZQ_TEST_DATA_DIR) + "/good.ppd").c_str(), ""), 0);
    ASSERT_NE(PPDOptFile(options), nullptr);
    EXPECT_FALSE(PPDOptFile(options)->papers.empty());
    // A file that cannot be read leaves the set empty and says why.
    EXPECT_EQ(PPDParseOpt(options, (std::string(ZQ_TEST_DATA_DIR) + "/bad/missing.ppd").c_str(), ""), -1);
    EXPECT_EQ(PPDOptFile(options), nullptr);
    EXPECT_NE(std::string(PPDOptError(options)), "");
    // A null set is refused with the same code as an unreadable file.
    EXPECT_EQ(PPDParseOpt(nullptr, "x", ""), -1);
    PPDFreeOpt(options);
}
