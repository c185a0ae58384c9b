/*
 * Checks the dialog that lists a layout's files under their folder, and the functions that hand a
 * path to the desktop's opener. The fixture puts a recording function in place of the launcher, so
 * a click on the folder button leaves the program and its arguments in a vector and starts
 * nothing. A helper turns the dialog's grid into rows of text that the tests compare. The launcher
 * is shared by the process, so the code that sets it also empties it again at the end.
 */
#include "WizardParts/LayoutFileInfoDialog.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/UiExtrasShared/PlatformOpen.h"
#include "Models/LayoutModel.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class LayoutFileInfoTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        std::filesystem::create_directories(m_dir / "cms" / "layouts");
        // The layout file stays empty: the tests give the PDF names with setPdfFileNames(), and
        // the PDFs themselves are not created.
        std::ofstream(m_dir / "cms" / "layouts" / "Overprint 4.layout") << "";
        m_pdfFolder = (m_dir / "pdf").string();
        // This folder does have to exist, because the opener starts nothing for a missing path and
        // the click on the folder button would then record nothing.
        std::filesystem::create_directories(m_pdfFolder);
        UiExtras::setLauncher([this](const std::string& program, const std::vector<std::string>& arguments) {
            // Program and arguments go into one flat list, so opening a folder /x is recorded as
            // "xdg-open", "/x". Returning true reports a successful start.
            m_launched.push_back(program);
            m_launched.insert(m_launched.end(), arguments.begin(), arguments.end());
            return true;
        });
    }
    void TearDown() override
    {
        // The launcher holds the fixture's address, so it is emptied before the fixture is
        // destroyed; a later call would otherwise write to a vector that is gone.
        UiExtras::setLauncher({});
        TCMS_MeasureEnd();
        RefinementModelTest::TearDown();
    }
    // The texts of the grid by row and column ("" where nothing is).
    // An item spanning both columns counts in the first.
    static std::vector<std::vector<std::string>> gridTexts(const LayoutFileInfoDialog& dialog)
    {
        auto* grid = dialog.findChild<QGridLayout*>();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 2; ++c) {
                QLayoutItem* item = grid->itemAtPosition(r, c);
                // itemAtPosition() returns the same item for each cell it spans, so without this
                // check a heading over both columns would appear twice in its row.
                if (c == 1 && item == grid->itemAtPosition(r, 0))
                    item = nullptr;
                // An empty cell, or an item whose widget is not a label, becomes an empty string.
                auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
                row.push_back(label ? label->text().toStdString() : std::string());
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::string m_pdfFolder;
    std::vector<std::string> m_launched;
};

TEST_F(LayoutFileInfoTest, ListsTheFilesUnderTheFolderAndShowsTheFirst)
{
    LayoutModelPtr layout = createLayoutModel("Overprint 4", false);
    ASSERT_TRUE(layout->exists());
    layout->setPdfFileNames(m_pdfFolder, {"p1.pdf", "p2.pdf", "p3.pdf"});
    LayoutFileInfoDialog dialog(nullptr, layout, Qt::WindowFlags());
    EXPECT_EQ(dialog.windowTitle(), "FILE INFO");
    EXPECT_EQ(dialog.folder(), m_pdfFolder);
    const QString folder = QString::fromStdString(m_pdfFolder);
    // clang-format off
    const std::vector<std::vector<std::string>> expected = {
        {"OVERPRINT FILES FOR CHART:", ""},
        {"Overprint 4", ""},
        {"", ""},
        {"LOCATION:", m_pdfFolder},
        {"NAME:", "p1.pdf"},
        {"", "p2.pdf"},
        {"", "p3.pdf"},
    };
    // clang-format on
    EXPECT_EQ(gridTexts(dialog), expected);
    auto* heading = dialog.findChild<QGridLayout*>()->itemAtPosition(0, 0)->widget();
    EXPECT_EQ(heading->font().weight(), QFont::Bold);
    // The dialog gives the path with the platform's separators, so the expected path goes through
    // the same conversion.
    EXPECT_EQ(dialog.firstFilePath(), QDir::toNativeSeparators(folder + "/p1.pdf").toStdString());
    EXPECT_EQ(dialog.openFolderButton()->text(), "OPEN FOLDER");
    dialog.openFolderButton()->click();
    EXPECT_EQ(m_launched, (std::vector<std::string>{"xdg-open", m_pdfFolder}));
    EXPECT_EQ(dialog.closeButton()->text(), "CLOSE");
    // exec() blocks in its own event loop, so the click is queued first and runs inside that loop;
    // without it the test would hang.
    QTimer::singleShot(0, [&] { dialog.closeButton()->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST_F(LayoutFileInfoTest, ALayoutWithoutFilesShowsTheFolderOnly)
{
    LayoutModelPtr layout = createLayoutModel("Overprint 4", false);
    layout->setPdfFileNames(m_pdfFolder, {});
    LayoutFileInfoDialog dialog(nullptr, layout, Qt::WindowFlags());
    const auto rows = gridTexts(dialog);
    // Heading, chart name, blank line and location make four rows, and the name row stays with an
    // empty value, hence five. The size is asserted because rows[4] is read next.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4], (std::vector<std::string>{"NAME:", ""}));
    EXPECT_TRUE(dialog.firstFilePath().empty());
    dialog.openFolderButton()->click();
    EXPECT_EQ(m_launched, (std::vector<std::string>{"xdg-open", m_pdfFolder}));
}

TEST(PlatformOpen, MissingPathsStartNothing)
{
    std::vector<std::string> launched;
    UiExtras::setLauncher([&](const std::string&, const std::vector<std::string>& arguments) {
        // The program's name is left out, so the checks below depend on the path alone.
        launched.insert(launched.end(), arguments.begin(), arguments.end());
        return true;
    });
    EXPECT_FALSE(UiExtras::ShowInPlatformFileManager(""));
    EXPECT_FALSE(UiExtras::ShowInPlatformFileManager("/nonexistent-folder/file.pdf"));
    EXPECT_FALSE(UiExtras::OpenInDefaultApplication("/nonexistent-folder/file.pdf"));
    EXPECT_FALSE(UiExtras::OpenInDefaultApplication(""));
    EXPECT_TRUE(launched.empty());
    // The path goes to the opener as one argument, whatever it holds.
    const std::string existing = std::string(ZQ_SOURCE_DIR) + "/tests/LayoutFileInfoDialog_tests.cpp";
    EXPECT_TRUE(UiExtras::OpenInDefaultApplication(existing));
    EXPECT_EQ(launched,
              (std::vector<std::string>{QFileInfo(QString::fromStdString(existing)).absoluteFilePath().toStdString()}));
    // The launcher refers to the local vector, which ends with this test.
    UiExtras::setLauncher({});
}

} // namespace
