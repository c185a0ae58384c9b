/*
 * Runs the printer functions against scratch data in the temporary folder. One test writes a
 * printer registry and follows it through listing, lookup and the DEVMODE record; the other prints
 * the same file twice and looks at the copies in the spool folder. Each points an environment
 * variable at its own path before the first call, then unsets it and deletes the path at the end.
 * The process id in the paths keeps simultaneous runs apart.
 */
#include "Imported/devprinter/DevPrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(DevPrinter, ListsPrintersByKindAndReportsShares)
{
    const auto file = std::filesystem::temp_directory_path() / ("printers-" + std::to_string(::getpid()) + ".ini");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // registry is read.
    std::ofstream(file)
        << "[Proofer 1]\nshare = P1\ndriver = Drv\ndriverversion = 3\ncopies = 2\nscale = 90\ncolor = 1\n"
           "[Remote]\nserver = other\nshare = R\n[Unshared]\n";
    ::setenv("ZQ_PRINTER_REGISTRY", file.c_str(), 1);
    int count = 0;
    // 6 is both flags together (2 | 4), so local printers and connections are listed.
    char** names = Prntr_GetInstalledPrinters(&count, 6);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names[1], "Remote");
    Prntr_FreePrinterList(names, count);
    // Flag 2 alone drops Remote, the one section with a server.
    names = Prntr_GetInstalledPrinters(&count, 2);
    EXPECT_EQ(count, 2);
    Prntr_FreePrinterList(names, count);

    PRNTR_INFO info{};
    ASSERT_NE(Prntr_GetPrinterInfo("proofer 1", &info), 0);
    EXPECT_STREQ(info.printerName, "Proofer 1");
    EXPECT_STREQ(info.shareName, "P1");
    // info still holds P1 from the call before, so the empty share name must have been written
    // over it.
    ASSERT_NE(Prntr_GetPrinterInfo("Unshared", &info), 0);
    EXPECT_STREQ(info.shareName, "");
    EXPECT_EQ(Prntr_GetPrinterInfo("Missing", &info), 0);

    const auto block = devprinter::devMode(*devprinter::findPrinter("Proofer 1"));
    ASSERT_EQ(block.size(), 156u);
    struct Field
    {
        std::size_t offset;
        int value;
    } fields[] = {{36, 156}, {52, 90}, {54, 2}, {60, 1}, {62, 1}};
    // The fields are 16-bit with the low byte first: 156 is stored as 0x9C, 0x00.
    for (const auto& f : fields)
        EXPECT_EQ(block[f.offset] | (block[f.offset + 1] << 8), f.value) << f.offset;
    ::unsetenv("ZQ_PRINTER_REGISTRY");
    std::filesystem::remove(file);
}

TEST(DevPrinter, PrintFileSpoolsCopiesThatNeverReplaceEachOther)
{
    const auto root = std::filesystem::temp_directory_path() / ("spool-" + std::to_string(::getpid()));
    // Leftovers of an earlier run would shift the numbers 1 and 2 expected below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    ::setenv("ZQ_PRINTER_SPOOL", (root / "spool").c_str(), 1);
    std::ofstream(root / "proof.ps") << "%!PS";
    ::testing::internal::CaptureStdout();
    EXPECT_NE(Prntr_PrintFile((root / "proof.ps").c_str(), "\\\\host\\P1", "Tessalin"), 0);
    EXPECT_NE(Prntr_PrintFile((root / "proof.ps").c_str(), "\\\\host\\P1", "Tessalin"), 0);
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Spooled proof.ps to printer queue \\\\host\\P1"), std::string::npos) << said;
    const auto queue = root / "spool" / "__host_P1";
    EXPECT_TRUE(std::filesystem::exists(queue / "1-proof.ps"));
    EXPECT_TRUE(std::filesystem::exists(queue / "2-proof.ps"));
    // Queues that would leave the spool folder, and missing files, are refused.
    EXPECT_EQ(Prntr_PrintFile((root / "proof.ps").c_str(), "..", "Tessalin"), 0);
    EXPECT_EQ(Prntr_PrintFile((root / "proof.ps").c_str(), "\\\\", "Tessalin"), 0);
    EXPECT_EQ(Prntr_PrintFile((root / "missing.ps").c_str(), "\\\\host\\P1", "Tessalin"), 0);
    ::unsetenv("ZQ_PRINTER_SPOOL");
    std::filesystem::remove_all(root);
}
